#include "features/ships_log/ShipsLogModels.h"

#include "features/ships_log/ShipsLogValues.h"
#include "model/Formatting.h"

using namespace Qt::Literals::StringLiterals;

ShipsLogColumns::ShipsLogColumns(RecordListModel<ShipsLogEntry> &log, QObject *parent)
    : ShipsLogColumns(log, ShipsLogValues::columnTitles(), &ShipsLogValues::cells, parent)
{
}

ShipsLogColumns::ShipsLogColumns(RecordListModel<ShipsLogEntry> &log, QStringList titles, Cells cells, QObject *parent)
    : RecordColumns(log, std::move(titles),
          [&log, cells = std::move(cells)](int row, int column, int role) -> QVariant {
              if (role != Qt::DisplayRole)
                  return {};
              return cells(log.at(row)).value(column);
          },
          parent),
      m_log(log)
{
}

ShipsLogNewestFirst::ShipsLogNewestFirst(ShipsLogColumns &columns, QObject *parent)
    : QSortFilterProxyModel(parent), m_columns(columns)
{
    setSourceModel(&columns);
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

bool ShipsLogNewestFirst::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The sort is stable, so passages of the same moment keep their stored order.
    return m_columns.entryAt(left.row()).date > m_columns.entryAt(right.row()).date;
}

ShipsLogFilter::ShipsLogFilter(ShipsLogColumns &columns, QObject *parent)
    : QSortFilterProxyModel(parent), m_columns(columns), m_newestFirst(columns)
{
    setSourceModel(&m_newestFirst);
    setDynamicSortFilter(true);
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
    return m_columns.entryAt(m_newestFirst.columnsRow(mapToSource(index(row, 0)).row()));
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
    const ShipsLogEntry &entry = m_columns.entryAt(m_newestFirst.columnsRow(sourceRow));
    return entry.vesselID == *m_vessel && matches(entry, m_search);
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
