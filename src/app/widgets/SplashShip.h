#pragma once

#include <QSizeF>

class QPainter;

// The three-masted ship of the splash card, drawn from vector paths into a canvas of any size.
// Coordinates scale with the canvas; the sail bulges and the 12 x 5 point mastheads do not.
// Parts of the masts and the last wave run past the canvas on purpose.
void paintSplashShip(QPainter &painter, const QSizeF &size);
