#pragma once

#include "app/ui/Ink.h"

#include <QList>
#include <QPair>
#include <QString>

class QWidget;
namespace ui {
class Card;
class Label;
} // namespace ui

// A strip of figures across an ISM screen: one cell of equal width per caption, the figure (bold,
// in the caption's ink) centred over its caption, dividers between the cells, on a band of the
// control colour. The screen sets the figures' texts.
struct ISMFigureStrip {
    struct Look {
        double fillAlpha; // of the control colour behind the cells
        int dividerHeight;
        int padding; // above and below each cell
        int spacing; // between a figure and its caption
        int figureSize; // points
    };

    // Each figure is named `namePrefix` + its caption.
    ISMFigureStrip(
        QWidget *parent, const QList<QPair<QString, ui::Ink>> &captions, const Look &look, const QString &namePrefix);

    ui::Card *strip;
    QList<ui::Label *> figures;
};
