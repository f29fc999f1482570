#include "features/ships_log/ShipsLogModels.h"

#include "features/ships_log/ShipsLogValues.h"
#include "model/Formatting.h"

using namespace Qt::Literals::StringLiterals;

ShipsLogColumns::ShipsLogColumns(RecordListModel<ShipsLogEntry> &log, QObject *parent)
    : ShipsLogColumns(log, ShipsLogValues::columnTitles(), &ShipsLogValues::cells, parent)
{
}

ShipsLogColumns::ShipsLogColumns(RecordListModel<ShipsLogEntry> &log, QStringList titles, Cells cells, QObject *parent)
    : QIdentityProxyModel(parent), m_log(log), m_titles(std::move(titles)), m_cells(std::move(cells))
{
    setSourceModel(&log);
    // The collection tells of a changed record in its one column; the whole row shows it.
    connect(&log, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        emit dataChanged(index(from.row(), 0), index(to.row(), int(m_titles.size()) - 1));
    });
}

int ShipsLogColumns::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QModelIndex ShipsLogColumns::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_log.rowCount() || column < 0 || column >= m_titles.size())
        return {};
    return createIndex(row, column);
}

QModelIndex ShipsLogColumns::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex ShipsLogColumns::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

QModelIndex ShipsLogColumns::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid())
        return {};
    return m_log.index(proxyIndex.row(), 0);
}

QModelIndex ShipsLogColumns::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    return index(sourceIndex.row(), 0);
}

QVariant ShipsLogColumns::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_log.count())
        return {};
    if (role == Qt::DisplayRole)
        return m_cells(m_log.at(index.row())).value(index.column());
    return m_log.data(m_log.index(index.row(), 0), role);
}

QVariant ShipsLogColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    return {};
}

ShipsLogFilter::ShipsLogFilter(ShipsLogColumns &columns, QObject *parent)
    : QSortFilterProxyModel(parent), m_columns(columns)
{
    setSourceModel(&columns);
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

void ShipsLogFilter::setVessel(std::optional<QUuid> vesselID)
{
    if (vesselID == m_vessel)
        return;
    m_vessel = vesselID;
    invalidateRowsFilter();
}

void ShipsLogFilter::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    invalidateRowsFilter();
}

const ShipsLogEntry &ShipsLogFilter::entryAt(int row) const
{
    return m_columns.entryAt(mapToSource(index(row, 0)).row());
}

bool ShipsLogFilter::matches(const ShipsLogEntry &entry, const QString &search)
{
    if (search.isEmpty())
        return true;
    for (const QString *field : {&entry.departurePort, &entry.arrivalPort, &entry.notes, &entry.skipper}) {
        if (field->contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool ShipsLogFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_vessel)
        return false;
    const ShipsLogEntry &entry = m_columns.entryAt(sourceRow);
    return entry.vesselID == *m_vessel && matches(entry, m_search);
}

bool ShipsLogFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Newest first; the sort is stable, so passages of the same moment keep their stored order.
    return m_columns.entryAt(left.row()).date > m_columns.entryAt(right.row()).date;
}

ShipsLogTotals ShipsLogTotals::of(const ShipsLogFilter &shown)
{
    ShipsLogTotals totals;
    totals.passages = shown.rowCount();
    for (int row = 0; row < totals.passages; ++row) {
        const ShipsLogEntry &entry = shown.entryAt(row);
        totals.distance += entry.distanceNM.value_or(0);
        totals.fuelGallons += entry.fuelUsedGallons.value_or(0);
    }
    return totals;
}

QString ShipsLogTotals::distanceText() const
{
    return distance > 0 ? Formatting::number(distance, 0) + u" nm"_s : u"—"_s;
}

QString ShipsLogTotals::fuelText() const
{
    return fuelGallons > 0 ? Formatting::number(fuelGallons, 0) + u" gal"_s : u"—"_s;
}
