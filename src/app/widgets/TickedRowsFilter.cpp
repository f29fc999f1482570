/*
 * Layers a set of ticked record ids over a sorting and filtering proxy and shows it as the check
 * state of column 0. A view's click arrives in setData and ends in setTicked, while the bulk calls
 * edit the set themselves. Rows become ids through idAt at each call, so no row number is stored
 * that a new filter or order could make stale.
 */
#include "app/widgets/TickedRowsFilter.h"

void TickedRowsFilter::setTicked(const QUuid &id, bool ticked)
{
    if (ticked == m_ticked.contains(id))
        return;
    if (ticked)
        m_ticked.insert(id);
    else
        m_ticked.remove(id);
    // The scan runs to the end since several rows could hold this id; a record the filters hide
    // gets no dataChanged, yet ticksChanged still follows.
    for (int row = 0; row < rowCount(); ++row) {
        if (idAt(row) == id)
            emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    }
    emit ticksChanged();
}

void TickedRowsFilter::toggleTicked(int row)
{
    const QUuid id = idAt(row);
    setTicked(id, !m_ticked.contains(id));
}

void TickedRowsFilter::tickAllShown()
{
    // Adds to the set, so ticks on hidden records stay.
    for (int row = 0; row < rowCount(); ++row)
        m_ticked.insert(idAt(row));
    // Without rows, rowCount() - 1 would be -1 and give no valid index.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    emit ticksChanged();
}

void TickedRowsFilter::clearTicks()
{
    m_ticked.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    emit ticksChanged();
}

QList<int> TickedRowsFilter::tickedRows() const
{
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (m_ticked.contains(idAt(row)))
            rows.append(row);
    }
    return rows;
}

bool TickedRowsFilter::anyTickedShown() const
{
    if (m_ticked.isEmpty())
        return false;
    for (int row = 0; row < rowCount(); ++row) {
        if (m_ticked.contains(idAt(row)))
            return true;
    }
    return false;
}

QVariant TickedRowsFilter::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.column() == 0) {
        if (role == Qt::CheckStateRole)
            return int(m_ticked.contains(idAt(index.row())) ? Qt::Checked : Qt::Unchecked);
        // An empty text leaves the column to the box, whatever the source holds there.
        if (role == Qt::DisplayRole)
            return QString();
    }
    return QSortFilterProxyModel::data(index, role);
}

bool TickedRowsFilter::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    setTicked(idAt(index.row()), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TickedRowsFilter::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
