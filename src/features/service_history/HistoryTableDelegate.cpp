#include "features/service_history/HistoryTableDelegate.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "features/service_history/HistoryTableModel.h"

#include <QPainter>

namespace {

struct KindLook {
    const char *symbol;
    const char *label;
    ui::Ink ink;
};

KindLook kindLook(TaskKind kind)
{
    switch (kind) {
    case TaskKind::deficiencySquawk: return {"exclamationmark.triangle.fill", "Squawk", ui::Tint::red};
    case TaskKind::warranty: return {"shield.checkered", "Warranty", ui::Tint::blue};
    case TaskKind::plannedMaintenance: break;
    }
    return {"calendar.badge.clock", "Planned", ui::ColorRole::secondaryText};
}

} // namespace

void HistoryTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    base.text.clear();
    const QWidget *widget = option.widget;
    widget->style()->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);
    const ui::Theme theme = ui::Theme::of(widget);
    const QRectF rect = QRectF(option.rect).adjusted(6, 0, -6, 0);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor text
        = selected ? option.palette.color(QPalette::HighlightedText) : theme.color(ui::ColorRole::text);
    const QColor secondary
        = selected ? option.palette.color(QPalette::HighlightedText) : theme.color(ui::ColorRole::secondaryText);
    const QString value = index.data(Qt::DisplayRole).toString();
    painter->save();
    switch (index.column()) {
    case ServiceLogTable::type: {
        const auto kind = fromRawValue<TaskKind>(value).value_or(TaskKind::plannedMaintenance);
        const KindLook look = kindLook(kind);
        const QString label = QString::fromUtf8(look.label);
        const QSizeF size = ui::badgeSize(label, ui::Text::footnote.medium(), {7, 2});
        const QRectF badge(rect.left(), rect.center().y() - size.height() / 2, size.width(), size.height());
        ui::paintBadge(*painter, badge, label, ui::Text::footnote.medium(), look.ink, widget, -1, 0.12);
        break;
    }
    case ServiceLogTable::task: ui::paintText(*painter, rect, value, ui::Text::body.medium(), text); break;
    default:
        ui::paintText(*painter, rect, value, ui::Text::body,
            index.data(ServiceLogTable::SecondaryRole).toBool() ? secondary : text);
    }
    painter->restore();
}

QSize HistoryTableDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), 26));
    return size;
}
