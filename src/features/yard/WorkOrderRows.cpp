/*
 * Draws one work order per row as a card and turns clicks and hovers on it into callbacks and
 * tooltips. `cardRect`, `editRect` and `statusRect` hold the geometry, and painting and event
 * handling both go through them, so the areas that respond are the ones drawn. The delegate
 * changes no record itself: a status picked in the menu goes to `m_onStatus` and a click on the
 * card to `m_onOpen`, each with the order's id. `m_canEdit` decides whether the edit button and
 * the status menu exist, and it shifts the layout too.
 */
#include "features/yard/WorkOrderRows.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "features/yard/YardPeriodList.h"
#include "features/yard/YardSupport.h"
#include "platform/gui/Symbols.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {
// `statusRect` measures with this style and padding and `paint` draws with them; if the two
// differed, the badges would no longer fit their areas.
constexpr ui::TextStyle badgeStyle = Text::caption.semibold();
const QSizeF badgePadding {8, 3};
constexpr int padding = 12;
constexpr int tileSize = 40;
constexpr int editSize = 22;

// The status text, and a chevron after it where the badge opens the status menu.
constexpr qreal chevronWidth = 12;
} // namespace

// The view is the parent, so it deletes the delegate. `m_view` also supplies the viewport width,
// the mapping to screen coordinates and the parent of the status menu.
WorkOrderRowDelegate::WorkOrderRowDelegate(QListView *view, OnStatus onStatus, OnOpen onOpen)
    : QStyledItemDelegate(view), m_view(view), m_onStatus(std::move(onStatus)), m_onOpen(std::move(onOpen))
{
}

// The result points into the model's list and may be null, so callers test it and use it before
// anything can change the records.
const WorkOrder *WorkOrderRowDelegate::orderAt(const QModelIndex &index) const
{
    return YardRecordListModel<WorkOrder>::recordAt(index);
}

QRect WorkOrderRowDelegate::cardRect(const QRect &row)
{
    // The 8 left out are the gap to the next card: a 92 high row gives an 84 high card, and a
    // click in the gap opens nothing.
    return row.adjusted(0, 0, 0, -8);
}

QRect WorkOrderRowDelegate::editRect(const QRect &row) const
{
    // Without the edit right there is no button, and `paint` takes the empty rectangle as the sign
    // to draw none.
    if (!m_canEdit)
        return {};
    const QRect card = cardRect(row);
    // `QRect::right()` is the last pixel inside. For a row at 0,0 sized 400 by 92, the card ends
    // at x 399 and its centre is y 41, so the button is 22 by 22 at 365,30.
    return {card.right() - padding - editSize, card.center().y() - editSize / 2, editSize, editSize};
}

QRect WorkOrderRowDelegate::statusRect(const QRect &row, const WorkOrder &order) const
{
    // On the badge line, after the priority badge.
    const QRect card = cardRect(row);
    const QSizeF priority = ui::badgeSize(rawValue(order.priority), badgeStyle, badgePadding);
    QSizeF status = ui::badgeSize(rawValue(order.status), badgeStyle, badgePadding);
    // The area grows with the chevron, so a click on the chevron counts as one on the badge.
    if (m_canEdit)
        status.rwidth() += chevronWidth;
    // Must match the text column in `paint`: 12 + 40 + 12 puts it 64 from the card's edge. A
    // priority badge 45.3 wide is rounded up to 46, so the status starts at 64 + 46 + 6 = 116.
    const int left = card.left() + padding + tileSize + 12 + int(std::ceil(priority.width())) + 6;
    // The + 1 is there because `bottom()` is the last pixel inside: a card ending at y 83 with a
    // badge 19 high gives 53, which fills 53 to 71 and leaves 12 pixels below.
    const int top = card.bottom() - padding - int(std::ceil(status.height())) + 1;
    return {left, top, int(std::ceil(status.width())), int(std::ceil(status.height()))};
}

QSize WorkOrderRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return {m_view->viewport()->width(), rowHeight};
}

void WorkOrderRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const WorkOrder *order = orderAt(index);
    // Leaves before `save()`, so the painter's state stays balanced.
    if (!order)
        return;
    const ui::Theme theme = ui::Theme::of(option.widget);
    const QColor secondary = theme.color(ColorRole::secondaryText);
    const QColor surface = theme.color(ColorRole::surface);
    const ui::Tint statusTint = Yard::workOrderStatusTint(order->status);
    const Yard::WorkOrderRowLook look = Yard::workOrderRowLook(order->status);
    // A look without a tint of its own falls back to the secondary grey for outline, tile and
    // trade symbol.
    const QColor openTint = look.tint ? theme.tint(*look.tint) : secondary;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The card, outlined in the open tint, with the status colour as a bar along its leading edge.
    const QRect card = cardRect(option.rect);
    QPainterPath path;
    // Half a pixel in, so that a pen 1 wide covers whole pixels inside the card instead of
    // straddling its edge.
    path.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter->fillPath(path, surface);
    painter->setPen(QPen(ui::withAlpha(openTint, look.outlineOpacity), look.outlineWidth));
    painter->drawPath(path);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(card.left() + 1, card.top() + 4, 4, card.height() - 8), 3, 3);
    painter->fillPath(bar, theme.tint(statusTint));

    // The trade tile.
    const QRectF tile(card.left() + padding, card.center().y() - tileSize / 2.0, tileSize, tileSize);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 8, 8);
    painter->fillPath(tilePath, ui::withAlpha(openTint, look.tileOpacity));
    Symbols::paint(*painter, tile.adjusted(11, 11, -11, -11), icon(order->trade), openTint);

    if (const QRect edit = editRect(option.rect); !edit.isEmpty())
        Symbols::paint(*painter, QRectF(edit.center().x() - 9, edit.center().y() - 9, 18, 18), u"pencil.circle"_s,
            secondary);

    const qreal left = tile.right() + 12;
    // The text stops 12 short of the edit button, or at the card's padding when there is none;
    // `editRect` is read only where it is not empty.
    const qreal right = (m_canEdit ? editRect(option.rect).left() - 12 : card.right() - padding);
    qreal y = card.top() + padding - 2;

    // Title (struck through when cancelled), with the quoted amount at the end of its line.
    qreal titleRight = right;
    // The amount is placed first because the title gets what is left. With `right` at 353 and an
    // amount 60 wide, it takes 62 and the title ends at 353 - 62 - 8 = 283.
    if (order->quotedCost) {
        const QString quoted = Yard::amount(*order->quotedCost, order->currency);
        const qreal width = QFontMetricsF(ui::font(Text::footnote)).horizontalAdvance(quoted) + 2;
        ui::paintText(*painter, QRectF(right - width, y, width, 18), quoted, Text::footnote, secondary,
            Qt::AlignRight | Qt::AlignVCenter);
        titleRight = right - width - 8;
    }
    const QString title = order->title.isEmpty() ? u"Untitled"_s : order->title;
    const QColor titleColor = look.open ? theme.color(ColorRole::text) : secondary;
    const QRectF titleRect(left, y, std::max<qreal>(0, titleRight - left), 18);
    ui::paintText(*painter, titleRect, title, Text::body.medium(), titleColor);
    if (order->status == WorkOrderStatus::cancelled) {
        const QFontMetricsF metrics(ui::font(Text::body.medium()));
        // The line is as long as the visible text: a title 300 wide in a 200 wide space is struck
        // through for 200.
        const qreal width = std::min(metrics.horizontalAdvance(title), titleRect.width());
        const qreal middle = titleRect.center().y() + 1;
        painter->setPen(QPen(secondary, 1));
        painter->drawLine(QPointF(left, middle), QPointF(left + width, middle));
    }
    y += 20;

    QString tradeLine = rawValue(order->trade);
    if (!order->contractor.isEmpty())
        tradeLine += u" · "_s + order->contractor;
    ui::paintText(
        *painter, QRectF(left, y, std::max<qreal>(0, right - left), 15), tradeLine, Text::footnote, secondary);

    // The badge line: the priority, then the status (a menu with the edit right).
    const QRect status = statusRect(option.rect, *order);
    const QString priority = rawValue(order->priority);
    const QSizeF priorityBadge = ui::badgeSize(priority, badgeStyle, badgePadding);
    ui::paintBadge(*painter, QRectF(QPointF(left, status.top()), priorityBadge), priority, badgeStyle,
        Yard::priorityTint(order->priority), option.widget, -1, 0.1);
    if (m_canEdit) {
        // The capsule holds the text and, in the room added for it, the menu's chevron.
        ui::paintBadge(*painter, status, QString(), badgeStyle, statusTint, option.widget, -1, 0.1);
        const QColor ink = theme.readable(theme.tint(statusTint), surface);
        // Leaves the chevron's room out. The chevron starts 3 after the text and is 8 wide, so it
        // fits in the 12 that `statusRect` added.
        const QRectF text = QRectF(status).adjusted(badgePadding.width(), 0, -badgePadding.width() - chevronWidth, 0);
        ui::paintText(*painter, text, rawValue(order->status), badgeStyle, ink, Qt::AlignCenter);
        Symbols::paint(*painter, QRectF(text.right() + 3, status.center().y() - 4, 8, 8), u"chevron.down"_s, ink);
    } else {
        ui::paintBadge(*painter, status, rawValue(order->status), badgeStyle, statusTint, option.widget, -1, 0.1);
    }
    painter->restore();
}

void WorkOrderRowDelegate::openStatusMenu(const QUuid &id, const QPoint &globalAt) const
{
    // `popup` returns at once, so the menu must outlive this call; it deletes itself when closed.
    auto *menu = new QMenu(m_view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (WorkOrderStatus option : allCases<WorkOrderStatus>()) {
        // The action keeps copies of the callback and the id, so it does not depend on the row,
        // which may have moved or gone by the time a status is picked.
        const OnStatus onStatus = m_onStatus;
        menu->addAction(rawValue(option), menu, [onStatus, id, option] { onStatus(id, option); });
    }
    menu->popup(globalAt);
}

bool WorkOrderRowDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        if (const WorkOrder *order = orderAt(index)) {
            // A copy, because a callback may lead to new records in the model and `order` points
            // into the old ones.
            const QUuid id = order->id;
            const QRect status = statusRect(option.rect, *order);
            // Tested before the card, which contains the badge. The margin of 2 makes the small
            // badge easier to hit.
            if (m_canEdit && status.adjusted(-2, -2, 2, 2).contains(at)) {
                openStatusMenu(id, m_view->viewport()->mapToGlobal(status.bottomLeft() + QPoint(0, 2)));
                return true;
            }
            // The edit button, or anywhere else on the card: the order's sheet, read only for a
            // member who may not edit it.
            if (cardRect(option.rect).contains(at)) {
                m_onOpen(id);
                return true;
            }
        }
    }
    // Other events, and clicks in the gap below the card, get the default handling.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool WorkOrderRowDelegate::helpEvent(
    QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Comes before the title's tooltip, since the button lies on the same card.
    if (event->type() == QEvent::ToolTip && editRect(option.rect).adjusted(-3, -3, 3, 3).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), u"Edit"_s, view);
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        // A title cut at the end of its line is shown whole.
        if (const WorkOrder *order = orderAt(index); order && !order->title.isEmpty()) {
            QToolTip::showText(event->globalPos(), order->title, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
