/*
 * Sets up the list view for waypoint rows and paints a row's name with its category chip, so that
 * screens using them look alike; the caller brings the model, the delegate and the stack.
 */
#include "features/voyage/WaypointRows.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "model/SavedWaypoint.h"

#include <QFontMetricsF>
#include <QListView>
#include <QStackedWidget>

#include <algorithm>

namespace Text = ui::Text;

namespace WaypointRows {

QListView *list(QAbstractItemModel *rows, QAbstractItemDelegate *delegate, QStackedWidget *stack)
{
    auto *list = new QListView(stack);
    list->setModel(rows);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setMouseTracking(true);
    list->setUniformItemSizes(true);
    list->setItemDelegate(delegate);
    stack->addWidget(list);
    return list;
}

void paintName(QPainter &painter, const QRectF &line, const SavedWaypoint &waypoint, const ui::TextStyle &nameStyle,
    double gap, const ui::Theme &theme, const QWidget *widget)
{
    const QSizeF nameSize = QFontMetricsF(ui::font(nameStyle)).size(0, waypoint.name) + QSizeF(2, 0);
    ui::paintText(painter, line, waypoint.name, nameStyle, theme.color(ui::ColorRole::text));
    if (waypoint.category.isEmpty())
        return;
    const QSizeF chip = ui::badgeSize(waypoint.category, Text::caption2.semibold(), QSizeF(5, 1));
    // The chip follows the name but never passes the line's end. On a line from 14 to 452, a 100
    // wide name puts it at 14 + 102 + 6 = 122; a very long name leaves a 60 wide chip at 392,
    // painted over the name.
    const double x = std::min(line.left() + nameSize.width() + gap, line.right() - chip.width());
    ui::paintBadge(painter, QRectF(x, line.center().y() - chip.height() / 2, chip.width(), chip.height()),
        waypoint.category, Text::caption2.semibold(), ui::ColorRole::accent, widget, -1, 0.15);
}

} // namespace WaypointRows
