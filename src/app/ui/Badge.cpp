/*
 * Keeps the badge's look in one KitOption that both sizeHint and paintEvent pass to the style, so
 * size and drawing come from the same values. Setters write to it and request a repaint; those
 * that change the text, symbol, font or padding also call updateGeometry, because the fixed size
 * policy makes the hint decide the size.
 */
#include "app/ui/Badge.h"

#include "app/ui/Metrics.h"

#include <QPainter>

namespace ui {

Badge::Badge(const QString &text, const Ink &ink, QWidget *parent) : QFrame(parent)
{
    m_option.text = text;
    m_option.ink = ink;
    m_option.fill = Fill::tinted;
    m_option.washAlpha = 0.12;
    m_option.radius = -1;
    m_option.padding = {Metrics::badgePaddingX, Metrics::badgePaddingY};
    m_option.symbolSize = 10;
    setTextStyle(Text::footnote.medium());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Badge::setText(const QString &text)
{
    m_option.text = text;
    updateGeometry();
    update();
}

void Badge::setInk(const Ink &ink)
{
    m_option.ink = ink;
    update();
}

void Badge::setSymbol(const QString &symbol, int size)
{
    m_option.symbol = symbol;
    m_option.symbolSize = size;
    updateGeometry();
    update();
}

void Badge::setTextStyle(const TextStyle &style)
{
    m_option.textStyle = style;
    ui::setTextStyle(this, style);
    updateGeometry();
    update();
}

void Badge::setSolid(bool solid)
{
    m_option.fill = solid ? Fill::solid : Fill::tinted;
    update();
}

void Badge::setBackground(const Ink &fill, std::optional<Ink> outline, double outlineWidth)
{
    // Leaves the ink's wash for the bordered fill; a later setSolid call picks solid or tinted
    // again, while these card colours stay stored.
    m_option.fill = Fill::bordered;
    m_option.cardFill = fill;
    m_option.cardOutline = std::move(outline);
    m_option.outlineWidth = outlineWidth;
    update();
}

void Badge::setWash(double alpha)
{
    m_option.washAlpha = alpha;
    update();
}

void Badge::setPadding(int horizontal, int vertical)
{
    m_option.padding = {horizontal, vertical};
    updateGeometry();
    update();
}

void Badge::setRadius(double radius)
{
    m_option.radius = radius;
    update();
}

QSize Badge::sizeHint() const
{
    return Style::of(this)->sizeFromContents(QStyle::ContentsType(CT_KitBadge), &m_option, QSize(), this);
}

void Badge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Works on a copy because initFrom writes the widget's rect, palette and state, and the member
    // is to hold only what the setters gave it.
    KitOption option = m_option;
    option.initFrom(this);
    Style::of(this)->drawControl(QStyle::ControlElement(CE_KitBadge), &option, &painter, this);
}

} // namespace ui
