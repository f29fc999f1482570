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
constexpr ui::TextStyle statusStyle = Text::footnote.semibold();
const QSizeF statusPadding {10, 5};

QString amountWithCurrency(const QString &currency, double amount)
{
    return (currency.isEmpty() ? u"USD"_s : currency) + u' ' + Yard::formatGroupedAmount(amount);
}
} // namespace

WorkOrderRowDelegate::WorkOrderRowDelegate(QListView *view, OnStatus onStatus, OnEdit onEdit)
    : QStyledItemDelegate(view), m_view(view), m_onStatus(std::move(onStatus)), m_onEdit(std::move(onEdit))
{
}

const WorkOrder *WorkOrderRowDelegate::orderAt(const QModelIndex &index) const
{
    const auto *model = dynamic_cast<const YardRecordListModel<WorkOrder> *>(index.model());
    if (!model || !index.isValid() || index.row() >= model->rowCount())
        return nullptr;
    return &model->at(index.row());
}

QRect WorkOrderRowDelegate::cardRect(const QRect &row)
{
    return row.adjusted(0, 0, 0, -8);
}

QRect WorkOrderRowDelegate::editRect(const QRect &row) const
{
    if (!m_canEdit)
        return {};
    const QRect card = cardRect(row);
    return {card.right() - 12 - 22, card.center().y() - 11, 22, 22};
}

QRect WorkOrderRowDelegate::statusRect(const QRect &row, const WorkOrder &order) const
{
    const QRect card = cardRect(row);
    const QSizeF size = ui::badgeSize(rawValue(order.status), statusStyle, statusPadding);
    const int right = m_canEdit ? editRect(row).left() - 10 : card.right() - 12;
    return QRect(QPoint(right - int(std::ceil(size.width())), card.center().y() - int(size.height() / 2)),
        QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))));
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
    if (!order)
        return;
    const ui::Theme theme = ui::Theme::of(option.widget);
    const QColor secondary = theme.color(ColorRole::secondaryText);
    const QColor surface = theme.color(ColorRole::surface);
    const ui::Tint statusTint = Yard::workOrderStatusTint(order->status);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The card: the surface in a hairline outline, as the kit's cards are drawn.
    const QRect card = cardRect(option.rect);
    QPainterPath path;
    path.addRoundedRect(QRectF(card).adjusted(0.25, 0.25, -0.25, -0.25), 10, 10);
    painter->fillPath(path, surface);
    painter->setPen(QPen(theme.color(ColorRole::separator), 0.5));
    painter->drawPath(path);

    const QRect inner = card.adjusted(12, 10, -12, -10);
    Symbols::paint(*painter, QRectF(inner.left(), inner.center().y() - 9, 18, 18), icon(order->trade),
        theme.tint(statusTint));

    // The status, and the edit button after it.
    const QRect status = statusRect(option.rect, *order);
    ui::paintBadge(*painter, status, rawValue(order->status), statusStyle,
        m_canEdit ? ui::Ink(statusTint) : ui::Ink(statusTint).withAlpha(0.5), option.widget, 7, 0.12);
    if (const QRect edit = editRect(option.rect); !edit.isEmpty())
        Symbols::paint(*painter, QRectF(edit.center().x() - 9, edit.center().y() - 9, 18, 18), u"pencil.circle"_s,
            secondary);

    const qreal left = inner.left() + 18 + 10;
    const qreal right = status.left() - 10;
    qreal y = inner.top();

    // Title, struck through when cancelled, with the quoted amount at the end of its line.
    qreal titleRight = right;
    if (order->quotedCost) {
        const QString quoted = amountWithCurrency(order->currency, *order->quotedCost);
        const qreal width = QFontMetricsF(ui::font(Text::subheadline.medium())).horizontalAdvance(quoted) + 2;
        ui::paintText(*painter, QRectF(right - width, y, width, 18), quoted, Text::subheadline.medium(),
            theme.color(ColorRole::text), Qt::AlignRight | Qt::AlignVCenter);
        titleRight = right - width - 8;
    }
    const QString title = order->title.isEmpty() ? u"Untitled"_s : order->title;
    const QColor titleColor = theme.color(order->isOpen() ? ColorRole::text : ColorRole::secondaryText);
    const QRectF titleRect(left, y, std::max<qreal>(0, titleRight - left), 18);
    ui::paintText(*painter, titleRect, title, Text::body.medium(), titleColor);
    if (order->status == WorkOrderStatus::cancelled) {
        const QFontMetricsF metrics(ui::font(Text::body.medium()));
        const qreal width = std::min(metrics.horizontalAdvance(title), titleRect.width());
        const qreal middle = titleRect.center().y() + 1;
        painter->setPen(QPen(titleColor, 1));
        painter->drawLine(QPointF(left, middle), QPointF(left + width, middle));
    }
    y += 21;

    QString tradeLine = rawValue(order->trade);
    if (!order->contractor.isEmpty())
        tradeLine += u" · "_s + order->contractor;
    ui::paintText(*painter, QRectF(left, y, std::max<qreal>(0, right - left), 15), tradeLine, Text::footnote, secondary);
    y += 18;

    // The priority badge, then the actual amount and the number of attached files.
    const QString priority = rawValue(order->priority);
    const QSizeF badge = ui::badgeSize(priority, Text::footnote.medium(), {8, 3});
    ui::paintBadge(*painter, QRectF(QPointF(left, y), badge), priority, Text::footnote.medium(),
        Yard::priorityTint(order->priority), option.widget, -1, 0.12);
    qreal x = left + badge.width() + 6;
    QStringList facts;
    if (order->actualCost)
        facts.append(amountWithCurrency(order->currency, *order->actualCost) + u" actual"_s);
    if (const qsizetype files = order->photoPaths.size() + order->documentPaths.size(); files > 0)
        facts.append(u"📎 %1"_s.arg(files));
    const QFontMetricsF factMetrics(ui::font(Text::footnote));
    for (const QString &fact : std::as_const(facts)) {
        const qreal width = std::min(factMetrics.horizontalAdvance(fact) + 2, std::max<qreal>(0, right - x));
        ui::paintText(*painter, QRectF(x, y, width, badge.height()), fact, Text::footnote, secondary);
        x += width + 6;
    }
    painter->restore();
}

void WorkOrderRowDelegate::openStatusMenu(const QUuid &id, const QPoint &globalAt) const
{
    auto *menu = new QMenu(m_view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (WorkOrderStatus option : allCases<WorkOrderStatus>()) {
        const OnStatus onStatus = m_onStatus;
        menu->addAction(rawValue(option), menu, [onStatus, id, option] { onStatus(id, option); });
    }
    menu->popup(globalAt);
}

bool WorkOrderRowDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && m_canEdit) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        if (const WorkOrder *order = orderAt(index)) {
            const QUuid id = order->id;
            const QRect status = statusRect(option.rect, *order);
            if (status.adjusted(-2, -2, 2, 2).contains(at)) {
                openStatusMenu(id, m_view->viewport()->mapToGlobal(status.bottomLeft() + QPoint(0, 2)));
                return true;
            }
            if (editRect(option.rect).adjusted(-3, -3, 3, 3).contains(at)) {
                m_onEdit(id);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool WorkOrderRowDelegate::helpEvent(
    QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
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
