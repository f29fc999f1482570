#include "app/ui/RowList.h"

namespace ui {

namespace {
// More changed rows than this are laid out as QListView does; checking each would cost as much.
constexpr int rowsChecked = 32;
} // namespace

RowList::RowList(QWidget *parent) : QListView(parent)
{
}

void RowList::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (rowsKeepTheirPlaces(topLeft, bottomRight))
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    else
        QListView::dataChanged(topLeft, bottomRight, roles);
}

bool RowList::rowsKeepTheirPlaces(const QModelIndex &topLeft, const QModelIndex &bottomRight) const
{
    if (!model() || !topLeft.isValid() || !bottomRight.isValid() || topLeft.parent() != rootIndex()
        || viewMode() != ListMode || flow() != TopToBottom || isWrapping()
        || bottomRight.row() - topLeft.row() >= rowsChecked)
        return false;
    const int rows = model()->rowCount(rootIndex());
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        if (isRowHidden(row))
            continue;
        // The height a row was laid out with is the distance to the next row (the view takes a
        // row's own size from its delegate as asked, whatever the layout gave it).
        if (row + 1 >= rows)
            return false;
        const QRect place = rectForIndex(model()->index(row, modelColumn(), rootIndex()));
        const QRect next = rectForIndex(model()->index(row + 1, modelColumn(), rootIndex()));
        if (!place.isValid() || !next.isValid()
            || next.top() - place.top()
                != sizeHintForIndex(model()->index(row, modelColumn(), rootIndex())).height() + spacing())
            return false;
    }
    return true;
}

} // namespace ui
