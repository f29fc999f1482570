/*
 * Provides the geometry and painting that register tables share, and a list view that tracks the
 * row under the pointer. The free functions keep no state: cell rectangles are worked out from the
 * row on each call, so headers, rows and hit tests agree when they pass the same widths. The view
 * keeps the hovered row, or -1 for none, and repaints when it changes.
 */
#include "features/equipment_documents/RegisterTable.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "platform/gui/Symbols.h"

#include <QMouseEvent>
#include <QPainter>

#include <numeric>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;

namespace RegisterTable {

// The flexible column's own entry is part of the sum, so it should be 0 to take all the space
// left. With widths 20, 0, 100, 100, inset 12 and a row of 500, it gets 500 - 24 - 220 = 256, and
// column 2 starts at 288. In a row of 300 it keeps the minimum of 80, and the columns run past the
// right edge. An index outside the widths gives an empty rectangle.
QRect cell(std::span<const int> widths, int flexible, int inset, int index, const QRect &row)
{
    const int fixed = std::accumulate(widths.begin(), widths.end(), 0);
    const int flexibleWidth = std::max(80, row.width() - 2 * inset - fixed);
    int x = row.left() + inset;
    for (int each = 0; each < int(widths.size()); ++each) {
        const int width = each == flexible ? flexibleWidth : widths[each];
        if (each == index)
            return QRect(x, row.top(), width, row.height());
        x += width;
    }
    return {};
}

QRect actionButton(const QRect &cell, int index, int count)
{
    constexpr int size = 18;
    constexpr int gap = 6;
    // Buttons are placed from the right edge, 24 apart: with right() at 199 and a count of 3, they
    // start at 133, 157 and 181.
    const int x = cell.right() - (count - index) * size - (count - 1 - index) * gap;
    return QRect(x, cell.center().y() - size / 2, size, size);
}

void paintRowBackground(
    QPainter &painter, const QRect &row, const ui::Theme &theme, bool hovered, bool even, double hoverAlpha)
{
    if (hovered)
        painter.fillRect(row, ui::withAlpha(theme.color(ColorRole::accent), hoverAlpha));
    else if (even)
        painter.fillRect(row, ui::withAlpha(theme.color(ColorRole::surface), 0.35));
    // Drawn last, over the wash, on the row's own bottom pixel line.
    painter.fillRect(
        QRect(row.left(), row.bottom(), row.width(), 1), ui::withAlpha(theme.color(ColorRole::separator), 0.4));
}

void paintSortTitle(
    QPainter &painter, const QRect &cell, const QString &title, bool current, bool ascending, const ui::Theme &theme)
{
    const ui::TextStyle style = ui::Text::footnote.semibold();
    const QColor accent = theme.color(ColorRole::accentText);
    ui::paintText(painter, cell, title, style, current ? accent : theme.color(ColorRole::secondaryText));
    if (current) {
        // Measured in the style the title is painted in, so the arrow sits 3 pixels after its end.
        const int advance = QFontMetrics(ui::font(style)).horizontalAdvance(title);
        Symbols::paint(painter, QRectF(cell.left() + advance + 3, cell.center().y() - 4.5, 9, 9),
            ascending ? u"chevron.up"_s : u"chevron.down"_s, accent);
    }
}

} // namespace RegisterTable

RegisterRowList::RegisterRowList(QAbstractItemModel &model, QWidget *parent) : ui::RowList(parent)
{
    setModel(&model);
    // The view may take one row's size for all, so every row must have the same height.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Window);
    // After a sort or a removal the same number may mean another record, so the hover is cleared
    // until the pointer next moves.
    connect(&model, &QAbstractItemModel::layoutChanged, this, [this] { setHoveredRow(-1); });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { setHoveredRow(-1); });
}

void RegisterRowList::setHoveredRow(int row)
{
    // Moves within one row arrive often and need no repaint.
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    viewport()->update();
}

void RegisterRowList::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setHoveredRow(index.isValid() ? index.row() : -1);
    ui::RowList::mouseMoveEvent(event);
}

void RegisterRowList::leaveEvent(QEvent *event)
{
    // No further move arrives once the pointer has left, so the last row would stay lit.
    setHoveredRow(-1);
    ui::RowList::leaveEvent(event);
}
