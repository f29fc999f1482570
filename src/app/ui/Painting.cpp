#include "app/ui/Painting.h"

#include "app/ui/Metrics.h"
#include "app/ui/Style.h"
#include "platform/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace ui {

void paintText(QPainter &painter, const QRectF &rect, const QString &text, const TextStyle &style, const QColor &color,
    Qt::Alignment alignment)
{
    const QFont f = font(style);
    painter.setFont(f);
    painter.setPen(color);
    painter.drawText(rect, int(alignment), QFontMetricsF(f).elidedText(text, Qt::ElideRight, rect.width()));
}

QSizeF badgeSize(const QString &text, const TextStyle &style, QSizeF padding)
{
    const QFontMetricsF metrics(font(style));
    return {metrics.horizontalAdvance(text) + 2 * padding.width(), metrics.height() + 2 * padding.height()};
}

void paintBadge(QPainter &painter, const QRectF &rect, const QString &text, const TextStyle &style, const Ink &ink,
    const QWidget *widget, double radius, double washAlpha)
{
    KitOption option;
    if (widget)
        option.initFrom(widget);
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
    const Theme theme = Theme::of(widget);
    const QColor accent = theme.color(ColorRole::accent);
    QPainterPath path;
    path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), Metrics::radiusBadge, Metrics::radiusBadge);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, ticked ? accent : theme.color(ColorRole::surface));
    painter.setPen(QPen(ticked ? accent : theme.color(ColorRole::outline), 1));
    painter.drawPath(path);
    if (ticked)
        Symbols::paint(painter, box.adjusted(4.5, 4.5, -4.5, -4.5), u"checkmark", theme.color(ColorRole::onAccent));
    painter.restore();
}

} // namespace ui
