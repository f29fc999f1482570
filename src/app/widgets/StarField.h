#pragma once

#include <QList>
#include <QSizeF>

class QPainter;

// The splash screen's fixed field of 80 stars. The positions come from a formula, not a random
// source, so the sky is the same on every build of the card and every launch.
struct Star {
    double x = 0; // fraction of the canvas width
    double y = 0; // fraction of the canvas height, from the top; always below 0.65
    double r = 0; // radius in points
};

QList<Star> makeStarField();

// Fills each star as a white disc at 55 % opacity on a canvas of `size`.
void paintStarField(QPainter &painter, const QSizeF &size, const QList<Star> &stars);
