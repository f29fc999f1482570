/*
 * First drops the widgets that are not wanted, then walks the wanted list and inserts or moves
 * only those out of place.
 */
#include "app/ui/CardColumn.h"

#include <QVBoxLayout>
#include <QWidget>

void ui::placeCards(QVBoxLayout &column, const QList<QWidget *> &cards, const std::function<void(QWidget *)> &discard)
{
    // Backwards, because takeAt shifts later items down; only the layout item is deleted here.
    for (int i = column.count() - 1; i >= 0; --i) {
        QWidget *widget = column.itemAt(i)->widget();
        if (widget && !cards.contains(widget)) {
            delete column.takeAt(i);
            discard(widget);
        }
    }
    QWidget *pane = column.parentWidget();
    for (int i = 0; i < cards.size(); ++i) {
        QWidget *card = cards.at(i);
        QLayoutItem *there = column.itemAt(i);
        if (there && there->widget() == card)
            continue;
        // Going from A, B, C to C, A, B moves only C; A and B then match.
        if (const int at = column.indexOf(card); at >= 0)
            delete column.takeAt(at);
        column.insertWidget(i, card);
        // Shown now, as the rest of a shown pane is, not on the event loop's next pass.
        if (pane && pane->isVisible())
            card->show();
    }
}
