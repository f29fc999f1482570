#pragma once

#include "model/SavedWaypoint.h"
#include "store/RecordListModel.h"

#include <QSortFilterProxyModel>
#include <QStringList>

#include <optional>

class UserDefaults;

// The library's rows: the saved waypoints a search and a category let through, by name as one
// alphabet (ignoring case, in the user's locale); equal names keep their stored order.
class WaypointLibraryFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // `searchNotes` is off for the route planner's short list, which searches names and categories.
    explicit WaypointLibraryFilter(
        RecordListModel<SavedWaypoint> &waypoints, bool searchNotes = true, QObject *parent = nullptr);

    void setSearch(const QString &text);
    void setCategory(const std::optional<QString> &category);
    const std::optional<QString> &category() const { return m_category; }
    const SavedWaypoint &waypointAt(int row) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    RecordListModel<SavedWaypoint> &m_waypoints;
    bool m_searchNotes;
    QString m_query;
    std::optional<QString> m_category;
};

namespace WaypointLibrary {
// Every category once, blanks kept, in plain code-point order (upper case first).
QStringList categories(const QList<SavedWaypoint> &waypoints);
// The stored format setting as the views read it ("decimal" when unset).
QString formatRaw(const QString &stored);
// The coordinate format the user chose, as formatRaw reads it.
QString coordinateFormat(const UserDefaults &defaults);
} // namespace WaypointLibrary
