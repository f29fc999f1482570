#include "features/ships_log/ShipsLogSearch.h"

#include "model/RawEnum.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString trimmedBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

} // namespace

bool ShipsLogQuery::matches(const ShipsLogEntry &entry) const
{
    return Prepared(*this).matches(entry);
}

ShipsLogQuery::Prepared::Prepared(const ShipsLogQuery &query)
    : m_query(&query), m_needle(trimmedBlanks(query.text).toLower())
{
    m_matcher = QStringMatcher(m_needle, Qt::CaseInsensitive);
    m_needleHasBlank = m_needle.contains(u' ');
    if (query.useDateRange) {
        m_from = std::min(query.start, query.end).startOfDay();
        m_to = std::max(query.start, query.end).endOfDay();
    }
}

bool ShipsLogQuery::Prepared::matches(const ShipsLogEntry &entry) const
{
    const ShipsLogQuery &q = *m_query;
    // The cheap tests first: most passages of a fleet fail one of them.
    if (q.vessel && entry.vesselID != *q.vessel)
        return false;
    if (!q.weather.isEmpty() && !q.weather.contains(entry.weather))
        return false;
    if (!q.sea.isEmpty() && !q.sea.contains(entry.seaState))
        return false;
    if (!q.captain.isEmpty() && entry.skipper != q.captain)
        return false;
    // Instants compare across time zones: no conversion of the passage's date is needed.
    if (q.useDateRange && (entry.date < m_from || entry.date > m_to))
        return false;
    if (m_needle.isEmpty())
        return true;
    const QString weather = rawValue(entry.weather);
    const QString sea = rawValue(entry.seaState);
    if (m_needleHasBlank) {
        // A text with a blank may run from one field into the next, as in the joined line.
        const QString haystack
            = QStringList {entry.departurePort, entry.arrivalPort, entry.skipper, entry.notes, weather, sea}
                  .join(u' ')
                  .toLower();
        return haystack.contains(m_needle);
    }
    for (const QString *field : {&entry.departurePort, &entry.arrivalPort, &entry.skipper, &entry.notes, &weather, &sea})
        if (m_matcher.indexIn(*field) >= 0)
            return true;
    return false;
}

void sortShipsLogNewestFirst(QList<ShipsLogEntry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(),
        [](const ShipsLogEntry &a, const ShipsLogEntry &b) { return a.date > b.date; });
}

QStringList captainOptions(const QList<ShipsLogEntry> &log)
{
    QStringList names;
    for (const ShipsLogEntry &entry : log) {
        if (!entry.skipper.isEmpty() && !names.contains(entry.skipper))
            names.append(entry.skipper);
    }
    std::sort(names.begin(), names.end());
    return names;
}

ShipsLogSearchFilter::ShipsLogSearchFilter(ShipsLogColumns &columns, QObject *parent)
    : TickedRowsFilter(parent), m_columns(columns), m_newestFirst(columns)
{
    setSourceModel(&m_newestFirst);
    setDynamicSortFilter(true);
}

void ShipsLogSearchFilter::setQuery(const ShipsLogQuery &query)
{
    // As in the log's filter: a new query is one reset and one pass over the sorted log, not a
    // removal or insertion announced for every run of rows it changes.
    beginResetModel();
    m_query = query;
    m_prepared = ShipsLogQuery::Prepared(m_query);
    endResetModel();
    emit ticksChanged(); // the ticked rows shown may have changed
}

const ShipsLogEntry &ShipsLogSearchFilter::entryAt(int row) const
{
    return m_columns.entryAt(m_newestFirst.columnsRow(mapToSource(index(row, 0)).row()));
}

QList<ShipsLogEntry> ShipsLogSearchFilter::tickedShown() const
{
    QList<ShipsLogEntry> entries;
    for (const int row : tickedRows())
        entries.append(entryAt(row));
    return entries;
}

bool ShipsLogSearchFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_prepared.matches(m_columns.entryAt(m_newestFirst.columnsRow(sourceRow)));
}
