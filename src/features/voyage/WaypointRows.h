#pragma once

#include "app/ui/Typography.h"

class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;
class QPainter;
class QRectF;
class QStackedWidget;
class QWidget;
struct SavedWaypoint;
namespace ui {
class Theme;
}

// The rows of saved waypoints that the library and the route planner's picker show.
namespace WaypointRows {

// A list of `rows` painted by `delegate`, without frame or selection, following the pointer so
// that the delegate paints hover, its rows of one height; the first page of `stack`, where the
// screen's empty state follows it.
QListView *list(QAbstractItemModel *rows, QAbstractItemDelegate *delegate, QStackedWidget *stack);

// The waypoint's name in `nameStyle` on `line` and, when it has one, its category as an accent chip
// `gap` pixels after the name, kept inside the line.
void paintName(QPainter &painter, const QRectF &line, const SavedWaypoint &waypoint, const ui::TextStyle &nameStyle,
    double gap, const ui::Theme &theme, const QWidget *widget);

} // namespace WaypointRows
