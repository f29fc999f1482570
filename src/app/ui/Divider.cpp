/*
 * Fixes the line's thickness on one axis, lets the other expand, and passes the ink to the style
 * at each paint.
 */
#include "app/ui/Divider.h"

#include "app/ui/Metrics.h"
#include "app/ui/Style.h"

#include <QPainter>

namespace ui {

Divider::Divider(QWidget *parent, Qt::Orientation orientation) : QFrame(parent)
{
    // The shape draws nothing itself, since paintEvent replaces QFrame's.
    setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    if (orientation == Qt::Horizontal) {
        setFixedHeight(Metrics::divider);
        // QFrame gives a line shape a Minimum policy along its length; Expanding makes it claim
        // spare room.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(Metrics::divider);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Divider::setInk(const Ink &ink)
{
    m_ink = ink;
    update();
}

void Divider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitOption option;
    option.initFrom(this);
    option.ink = m_ink;
    Style::of(this)->drawControl(QStyle::ControlElement(CE_KitDivider), &option, &painter, this);
}

} // namespace ui
