#include "features/voyage/WaypointLibrary.h"

#include "model/Coordinates.h"
#include "platform/UserDefaults.h"

#include <QCollator>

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

const QCollator &nameOrder()
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

WaypointLibraryFilter::WaypointLibraryFilter(
    RecordListModel<SavedWaypoint> &waypoints, bool searchNotes, QObject *parent)
    : QSortFilterProxyModel(parent), m_waypoints(waypoints), m_searchNotes(searchNotes)
{
    setSourceModel(&waypoints);
    setDynamicSortFilter(true);
    sort(0);
}

void WaypointLibraryFilter::setSearch(const QString &text)
{
    const QString query = trimmedBlanks(text).toLower();
    if (query == m_query)
        return;
    m_query = query;
    invalidateRowsFilter();
}

void WaypointLibraryFilter::setCategory(const std::optional<QString> &category)
{
    if (category == m_category)
        return;
    m_category = category;
    invalidateRowsFilter();
}

const SavedWaypoint &WaypointLibraryFilter::waypointAt(int row) const
{
    return m_waypoints.at(mapToSource(index(row, 0)).row());
}

bool WaypointLibraryFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const SavedWaypoint &w = m_waypoints.at(sourceRow);
    if (m_category && w.category != *m_category)
        return false;
    if (m_query.isEmpty())
        return true;
    return w.name.toLower().contains(m_query) || w.category.toLower().contains(m_query)
        || (m_searchNotes && w.notes.toLower().contains(m_query));
}

bool WaypointLibraryFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return nameOrder().compare(m_waypoints.at(left.row()).name, m_waypoints.at(right.row()).name) < 0;
}

namespace WaypointLibrary {

QStringList categories(const QList<SavedWaypoint> &waypoints)
{
    QStringList names;
    for (const SavedWaypoint &w : waypoints)
        if (!w.category.isEmpty())
            names << w.category;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QString formatRaw(const QString &stored)
{
    return stored.isEmpty() ? u"decimal"_s : stored;
}

QString coordinateFormat(const UserDefaults &defaults)
{
    return formatRaw(defaults.string(QString::fromLatin1(Coordinates::formatKey)).value_or(QString()));
}

} // namespace WaypointLibrary
