#include "features/marpol_gmdss/LogRowDelegate.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "platform/gui/Symbols.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QAbstractItemView>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

LogRowDelegate::LogRowDelegate(Look look, QObject *parent) : QStyledItemDelegate(parent), m_look(std::move(look)) { }

void LogRowDelegate::setRights(bool canEdit, bool canDelete)
{
    m_canEdit = canEdit;
    m_canDelete = canDelete;
}

QRect LogRowDelegate::buttonRect(const QRect &row, Button button) const
{
    // From the trailing edge: delete, edit, pdf; a button not offered takes no place.
    int right = row.right() - 20;
    const auto take = [&right, &row](bool shown) {
        if (!shown)
            return QRect();
        const QRect rect(right - 22, row.center().y() - 11, 22, 22);
        right -= 30;
        return rect;
    };
    const QRect remove = take(m_canDelete);
    const QRect edit = take(m_canEdit);
    const QRect pdf = take(true);
    switch (button) {
    case Button::pdf:
        return pdf;
    case Button::edit:
        return edit;
    case Button::remove:
        return remove;
    }
    return {};
}

void LogRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ui::Theme theme = ui::Theme::of(option.widget);
    const LogRowLook look = m_look(index);
    const QColor secondary = theme.color(ColorRole::secondaryText);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, theme.color(ColorRole::hover));

    const QRect row = option.rect;
    Symbols::paint(*painter, QRectF(row.left() + 20 + 6, row.center().y() - 8, 16, 16), look.symbol,
        look.symbolInk.in(theme));
    const int left = row.left() + 20 + 28 + 14;
    const int right = buttonRect(row, Button::pdf).left() - 14;
    const bool hasExtra = !look.extra.isEmpty();
    int y = row.center().y() - (hasExtra ? 26 : 19);

    // Title and badge.
    const QFontMetrics titleMetrics(ui::font(Text::body.medium()));
    const int titleWidth = std::min(titleMetrics.horizontalAdvance(look.title) + 2, std::max(0, right - left - 160));
    ui::paintText(*painter, QRectF(left, y, titleWidth, 18), look.title, Text::body.medium(),
        theme.color(ColorRole::text));
    if (!look.badge.isEmpty()) {
        const QSizeF badge = ui::badgeSize(look.badge, Text::caption2.semibold(), {6, 2});
        ui::paintBadge(*painter, QRectF(QPointF(left + titleWidth + 6, y + (18 - badge.height()) / 2), badge),
            look.badge, Text::caption2.semibold(), look.badgeInk, option.widget, -1, 0.12);
    }
    y += 21;

    // Details, each after its symbol.
    int x = left;
    const QFontMetrics detailMetrics(ui::font(Text::caption));
    for (const auto &[symbol, text] : look.details) {
        if (x >= right)
            break;
        Symbols::paint(*painter, QRectF(x, y + 3, 10, 10), symbol, secondary);
        const int width = std::min(detailMetrics.horizontalAdvance(text) + 2, right - x - 14);
        ui::paintText(*painter, QRectF(x + 14, y, width, 16), text, Text::caption, secondary);
        x += 14 + width + 10;
    }
    y += 19;
    if (hasExtra)
        ui::paintText(*painter, QRectF(left, y, right - left, 14), look.extra, Text::caption, secondary);

    const auto paintButton = [&](Button button, const QString &symbol, int size) {
        const QRect rect = buttonRect(row, button);
        if (!rect.isEmpty())
            Symbols::paint(*painter, QRectF(rect.center().x() - size / 2.0, rect.center().y() - size / 2.0, size, size),
                symbol, secondary);
    };
    paintButton(Button::pdf, u"printer.fill"_s, 14);
    paintButton(Button::edit, u"pencil.circle"_s, 15);
    paintButton(Button::remove, u"trash.circle"_s, 15);

    // The divider under the row, indented past the symbol.
    painter->setPen(QPen(theme.color(ColorRole::separator), 1));
    painter->drawLine(QPointF(row.left() + 56, row.bottom() + 0.5), QPointF(row.right(), row.bottom() + 0.5));
    painter->restore();
}

QSize LogRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
}

bool LogRowDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        for (const Button button : {Button::pdf, Button::edit, Button::remove}) {
            const QRect rect = buttonRect(option.rect, button);
            if (!rect.isEmpty() && rect.adjusted(-3, -3, 3, 3).contains(at)) {
                emit buttonClicked(index, button);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool LogRowDelegate::helpEvent(
    QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && buttonRect(option.rect, Button::pdf).adjusted(-3, -3, 3, 3).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), u"Save/print this entry as PDF"_s, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
