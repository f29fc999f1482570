#pragma once

#include "features/voyage/WaypointLibrary.h"

#include <QDialog>

#include <functional>

class AppViewModel;
class QListView;
class QStackedWidget;
namespace ui {
class EmptyState;
class SearchField;
} // namespace ui

// The route planner's short list of the waypoint library: a search over names and categories and
// one row per waypoint; a click hands the waypoint over. It never closes itself: the route
// planner decides what a pick and Cancel do.
class LibraryPickerForRoute : public QDialog {
    Q_OBJECT
public:
    using Pick = std::function<void(const SavedWaypoint &)>;
    LibraryPickerForRoute(AppViewModel &vm, Pick onPick, std::function<void()> onCancel, QWidget *parent = nullptr);

    WaypointLibraryFilter &shown() const { return *m_filter; }
    void setSearchText(const QString &text);
    void pick(int row);
    QListView *list() const { return m_list; }
    ui::EmptyState *emptyState() const { return m_empty; }
    QString coordinateFormat() const;

    // Escape is Cancel, which leaves closing to the route planner.
    void reject() override;

private:
    void refresh();

    AppViewModel &m_vm;
    Pick m_onPick;
    std::function<void()> m_onCancel;
    WaypointLibraryFilter *m_filter;
    ui::SearchField *m_search;
    QStackedWidget *m_stack;
    QListView *m_list;
    ui::EmptyState *m_empty;
};
