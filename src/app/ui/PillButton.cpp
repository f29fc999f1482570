/*
 * Draws a push button through the kit's style from one stored option. The setters change the
 * lasting look in that option, and option() adds the button's current text and state to a copy.
 * Sizing and painting both start from that copy, so they work from the same text, symbol and
 * padding. A chip is the same button with other presets.
 */
#include "app/ui/PillButton.h"

#include "app/ui/Metrics.h"

#include <QEvent>
#include <QPainter>

namespace ui {

PillButton::PillButton(const QString &text, const Ink &ink, Fill fill, QWidget *parent) : QPushButton(text, parent)
{
    m_option.ink = ink;
    m_option.fill = fill;
    m_option.radius = Metrics::radiusPill;
    m_option.padding = {Metrics::pillPaddingX, Metrics::pillPaddingY};
    // Qualified because the member setTextStyle() hides the function of the same name.
    ui::setTextStyle(this, Text::subheadline.medium());
    m_option.textStyle = Text::subheadline.medium();
    // Makes Qt send the HoverEnter and HoverLeave events that event() repaints on.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Keeps Enter in a dialog from pressing the button merely because it is an auto-default one.
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PillButton::setInk(const Ink &ink)
{
    // Colour does not affect the size, so a repaint is enough; setters that alter symbol, text
    // style or padding also call updateGeometry() to have the layout ask for the size again.
    m_option.ink = ink;
    update();
}

void PillButton::setFill(Fill fill)
{
    m_option.fill = fill;
    update();
}

void PillButton::setSymbol(const QString &symbol, int size)
{
    m_option.symbol = symbol;
    m_option.symbolSize = size;
    updateGeometry();
    update();
}

void PillButton::setTextStyle(const TextStyle &style)
{
    ui::setTextStyle(this, style);
    m_option.textStyle = style;
    updateGeometry();
    update();
}

void PillButton::setRadius(double radius)
{
    m_option.radius = radius;
    update();
}

void PillButton::setPadding(int horizontal, int vertical)
{
    m_option.padding = {horizontal, vertical};
    updateGeometry();
    update();
}

void PillButton::setWash(double washAlpha, double outlineAlpha)
{
    m_option.washAlpha = washAlpha;
    m_option.outlineAlpha = outlineAlpha;
    update();
}

void PillButton::setOutlineWidth(double width)
{
    m_option.outlineWidth = width;
    update();
}

KitOption PillButton::option() const
{
    KitOption option = m_option;
    // Fills the base option (rectangle, palette, state) from the widget and leaves the kit's
    // fields copied above as they are.
    option.initFrom(this);
    option.text = text();
    // A style set on the widget itself takes precedence over the stored one.
    option.textStyle = ui::hasTextStyle(this) ? ui::textStyle(this) : m_option.textStyle;
    option.checked = isCheckable() && isChecked();
    option.underline = font().underline();
    option.mnemonic = true;
    option.pressed = isDown();
    option.hovered = underMouse();
    return option;
}

QSize PillButton::sizeHint() const
{
    // The contents size is passed empty: text, symbol and padding travel in the option.
    const KitOption o = option();
    return Style::of(this)->sizeFromContents(QStyle::ContentsType(CT_KitButton), &o, QSize(), this);
}

void PillButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const KitOption o = option();
    Style::of(this)->drawControl(QStyle::ControlElement(CE_KitButton), &o, &painter, this);
}

bool PillButton::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QPushButton::event(event);
}

Chip::Chip(const QString &text, const Ink &ink, QWidget *parent) : PillButton(text, ink, Fill::tinted, parent)
{
    // Runs after the base constructor and replaces its presets: padding goes from 11 by 7 to 10 by
    // 5, and the negative radius asks for a capsule.
    setCheckable(true);
    setRadius(-1);
    setPadding(Metrics::chipPaddingX, Metrics::chipPaddingY);
    setWash(Metrics::tintWash, Metrics::tintOutline);
}

} // namespace ui
