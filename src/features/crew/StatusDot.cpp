/*
 * Paints the antialiased dot and looks its ink up in the widget's theme on each paint, so a
 * repaint picks up the current colour.
 */
#include "features/crew/StatusDot.h"

#include <QPainter>

StatusDot::StatusDot(const ui::Ink &ink, int diameter, QWidget *parent) : QWidget(parent), m_ink(ink), m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
}

void StatusDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_ink.in(ui::Theme::of(this)));
    painter.drawEllipse(QRectF(0, 0, m_diameter, m_diameter));
}
