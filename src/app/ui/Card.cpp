/*
 * Holds a panel's fill, outline and radius, and copies them into a new KitOption at each paint for
 * the style to draw.
 */
#include "app/ui/Card.h"

#include "app/ui/Label.h"
#include "app/ui/Style.h"

#include <QPainter>

namespace ui {

Card::Card(QWidget *parent) : QFrame(parent)
{
    // Keeps frameWidth at 0, so the outline drawn in paintEvent takes no room from the contents.
    setFrameShape(QFrame::NoFrame);
}

void Card::setFill(const Ink &fill)
{
    // An equal fill stops here, which spares the recursive search for labels below.
    if (fill == m_fill)
        return;
    m_fill = fill;
    // Tinted text inside is made readable on the fill.
    for (Label *label : findChildren<Label *>())
        label->refreshColor();
    update();
}

void Card::setOutline(std::optional<Ink> outline, double width)
{
    m_outline = std::move(outline);
    m_outlineWidth = width;
    update();
}

void Card::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitOption option;
    option.initFrom(this);
    option.cardFill = m_fill;
    option.cardOutline = m_outline;
    option.outlineWidth = m_outlineWidth;
    option.radius = m_radius;
    Style::of(this)->drawControl(QStyle::ControlElement(CE_KitCard), &option, &painter, this);
}

} // namespace ui
