#pragma once

#include <QList>

#include <functional>

class QVBoxLayout;
class QWidget;

namespace ui {

// Puts `cards` at the top of a detail pane's column, in this order, keeping where they are the
// widgets the column holds already: a pane that redraws only the cards whose content changed
// leaves the others' layout and paint alone. The column's widgets that are not among `cards` are
// taken out and handed to `discard`, which owns them from then on; its other items (the closing
// stretch) stay below the cards.
void placeCards(QVBoxLayout &column, const QList<QWidget *> &cards, const std::function<void(QWidget *)> &discard);

} // namespace ui
