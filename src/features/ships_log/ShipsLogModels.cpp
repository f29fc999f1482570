#include "features/ships_log/ShipsLogModels.h"

#include "features/ships_log/ShipsLogValues.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <limits>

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
      m_log(log), m_columnCount(RecordColumns::columnCount({}))
{
}

QModelIndex ShipsLogColumns::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_log.count() || column < 0 || column >= m_columnCount)
        return {};
    return createIndex(row, column);
}

ShipsLogNewestFirst::ShipsLogNewestFirst(ShipsLogColumns &columns, QObject *parent)
    : QSortFilterProxyModel(parent), m_columns(columns)
{
    // The keys and the order follow the columns through connections made before the proxy's own
    // (set up by setSourceModel): the keys are current whenever the proxy sorts after a change, and
    // the order is marked for reading again before the proxy updates its mapping (it updates it
    // without a signal of its own once the columns have removed rows).
    connect(&columns, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        m_keys.insert(first, last - first + 1, 0);
        m_facts.insert(first, last - first + 1, Facts {});
        readKeys(first, last);
        m_orderStale = true;
    });
    connect(&columns, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        m_keys.remove(first, last - first + 1);
        m_facts.remove(first, last - first + 1);
        m_orderStale = true;
    });
    connect(&columns, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
            if (topLeft.isValid() && bottomRight.isValid())
                readKeys(topLeft.row(), bottomRight.row());
            else
                readAllKeys();
        });
    connect(&columns, &QAbstractItemModel::rowsMoved, this, &ShipsLogNewestFirst::readAllKeys);
    connect(&columns, &QAbstractItemModel::layoutChanged, this, &ShipsLogNewestFirst::readAllKeys);
    connect(&columns, &QAbstractItemModel::modelReset, this, &ShipsLogNewestFirst::readAllKeys);
    readAllKeys();
    // Every change of the sorted rows themselves reaches the filters above through these signals.
    const auto orderChanged = [this] { m_orderStale = true; };
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, changed, this, orderChanged);
    connect(this, &QAbstractItemModel::rowsMoved, this, orderChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, orderChanged);
    connect(this, &QAbstractItemModel::modelReset, this, orderChanged);
    setSourceModel(&columns);
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);
}

void ShipsLogNewestFirst::readOrder() const
{
    const int rows = rowCount();
    m_order.resize(rows);
    for (int row = 0; row < rows; ++row)
        m_order[row] = mapToSource(index(row, 0)).row();
    m_orderStale = false;
}

qint64 ShipsLogNewestFirst::sortKey(const ShipsLogEntry &entry)
{
    // Instants compare across time zones; a date that is not valid comes before every valid one.
    return entry.date.isValid() ? entry.date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

void ShipsLogNewestFirst::readKeys(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const ShipsLogEntry &entry = m_columns.entryAt(row);
        m_keys[row] = sortKey(entry);
        m_facts[row] = {entry.vesselID, entry.distanceNM.value_or(0), entry.fuelUsedGallons.value_or(0)};
    }
}

void ShipsLogNewestFirst::readAllKeys()
{
    m_keys.resize(m_columns.rowCount());
    m_facts.resize(m_keys.size());
    readKeys(0, int(m_keys.size()) - 1);
    m_orderStale = true;
}

bool ShipsLogNewestFirst::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The sort is stable, so passages of the same moment keep their stored order.
    return m_keys.at(left.row()) > m_keys.at(right.row());
}

ShipsLogFilter::ShipsLogFilter(ShipsLogColumns &columns, QObject *parent)
    : QSortFilterProxyModel(parent), m_columns(columns), m_newestFirst(columns)
{
    setSourceModel(&m_newestFirst);
    setDynamicSortFilter(true);
}

// A new vessel or search text replaces the shown rows wholesale, so the filter tells it as a reset:
// the rows are filtered again in one pass over the sorted log and the views and the totals bar hear
// of it once. Filtered in place, every run of rows that left or came back would be announced on its
// own, thousands of times for a search over a long log, each followed by the totals over the list.
void ShipsLogFilter::setVessel(std::optional<QUuid> vesselID)
{
    if (vesselID == m_vessel)
        return;
    beginResetModel();
    m_vessel = vesselID;
    endResetModel();
}

void ShipsLogFilter::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    beginResetModel();
    m_search = text;
    m_searchMatcher = QStringMatcher(text, Qt::CaseInsensitive);
    endResetModel();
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

const ShipsLogNewestFirst::Facts &ShipsLogFilter::factsAt(int row) const
{
    return m_newestFirst.factsAt(m_newestFirst.columnsRow(mapToSource(index(row, 0)).row()));
}

bool ShipsLogFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const int row = m_newestFirst.columnsRow(sourceRow);
    if (!m_vessel || m_newestFirst.factsAt(row).vessel != *m_vessel)
        return false;
    return m_search.isEmpty() || matchesSearch(m_columns.entryAt(row));
}

bool ShipsLogFilter::matchesSearch(const ShipsLogEntry &entry) const
{
    // As matches(), with the search prepared once instead of for every field of every row.
    for (const QString *field : {&entry.departurePort, &entry.arrivalPort, &entry.notes, &entry.skipper}) {
        if (m_searchMatcher.indexIn(*field) >= 0)
            return true;
    }
    return false;
}

ShipsLogTotals ShipsLogTotals::of(const ShipsLogFilter &shown)
{
    ShipsLogTotals totals;
    totals.passages = shown.rowCount();
    for (int row = 0; row < totals.passages; ++row) {
        const ShipsLogNewestFirst::Facts &facts = shown.factsAt(row);
        totals.distance += facts.distance;
        totals.fuelGallons += facts.fuelGallons;
    }
    return totals;
}

QString ShipsLogTotals::distanceText() const
{
    return distance > 0 ? LocaleFormat::measure(distance) + u" nm"_s : u"—"_s;
}

QString ShipsLogTotals::fuelText() const
{
    return fuelGallons > 0 ? LocaleFormat::measure(fuelGallons) + u" gal"_s : u"—"_s;
}
