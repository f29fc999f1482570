/*
 * Draws text, row washes, badges and check boxes straight onto a painter, for rows that have no
 * widgets of their own. Text and washes are painted here; badges and check boxes are described in
 * a style option and handed to the kit's style.
 */
#include "app/ui/Painting.h"

#include "app/ui/Style.h"
#include "app/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace ui {

void paintText(QPainter &painter, const QRectF &rect, const QString &text, const TextStyle &style, const QColor &color,
    Qt::Alignment alignment)
{
    const QFont f = font(style);
    painter.setFont(f);
    painter.setPen(color);
    // Measured with the font it is drawn in, or the cut would miss the rectangle's edge. The
    // painter keeps this font and pen afterwards.
    painter.drawText(rect, int(alignment), QFontMetricsF(f).elidedText(text, Qt::ElideRight, rect.width()));
}

bool paintRowWash(QPainter &painter, const QStyleOptionViewItem &option)
{
    const Theme theme = Theme::of(option.widget);
    // Selection wins over hover when a row has both.
    if (option.state & QStyle::State_Selected)
        painter.fillRect(option.rect, withAlpha(theme.color(ColorRole::accent), 0.18));
    else if (option.state & QStyle::State_MouseOver)
        painter.fillRect(option.rect, theme.color(ColorRole::hover));
    else
        return false;
    return true;
}

QSizeF badgeSize(const QString &text, const TextStyle &style, QSizeF padding)
{
    const QFontMetricsF metrics(font(style));
    // Padding counts on both sides: text 30 wide and 14 high with padding 8 and 3 gives 46 by 20.
    return {metrics.horizontalAdvance(text) + 2 * padding.width(), metrics.height() + 2 * padding.height()};
}

void paintBadge(QPainter &painter, const QRectF &rect, const QString &text, const TextStyle &style, const Ink &ink,
    const QWidget *widget, double radius, double washAlpha)
{
    KitOption option;
    if (widget)
        option.initFrom(widget);
    // Set after initFrom(), which fills in the widget's own rectangle.
    option.rect = rect.toAlignedRect();
    option.text = text;
    option.textStyle = style;
    option.ink = ink;
    option.fill = Fill::tinted;
    option.washAlpha = washAlpha;
    option.radius = radius;
    option.padding = QSize(0, 0);
    Style::of(widget)->drawControl(QStyle::ControlElement(CE_KitBadge), &option, &painter, widget);
}

void paintCheckBox(QPainter &painter, const QRectF &box, bool ticked, const QWidget *widget)
{
    QStyleOption option;
    if (widget)
        option.initFrom(widget);
    option.rect = box.toAlignedRect();
    // Replaces the state taken from the widget, so its focus or hover does not show in the row's
    // box.
    option.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    Style::of(widget)->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
}

} // namespace ui
