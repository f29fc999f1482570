/*
 * Resolves both inks against the widget's current theme on every call, whether to paint the
 * gradient or to report its midpoint, so no colour is cached.
 */
#include "app/ui/Backdrop.h"

#include <QPainter>

namespace ui {

Backdrop::Backdrop(const Ink &start, const Ink &end, Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_start(start), m_end(end), m_orientation(orientation)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor Backdrop::middle() const
{
    const Theme theme = Theme::of(this);
    // An ink may be translucent, so each end is composited with the window colour before
    // averaging: channels of 0.2 and 0.6 give 0.4.
    const QColor a = composite(m_start.in(theme), theme.color(ColorRole::window));
    const QColor b = composite(m_end.in(theme), theme.color(ColorRole::window));
    return QColor::fromRgbF(
        float((a.redF() + b.redF()) / 2), float((a.greenF() + b.greenF()) / 2), float((a.blueF() + b.blueF()) / 2));
}

void Backdrop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Theme theme = Theme::of(this);
    // The axis across the gradient gets length 0: a horizontal backdrop 300 wide runs from (0, 0)
    // to (300, 0).
    QLinearGradient gradient(
        0, 0, m_orientation == Qt::Horizontal ? width() : 0, m_orientation == Qt::Vertical ? height() : 0);
    gradient.setColorAt(0, m_start.in(theme));
    gradient.setColorAt(1, m_end.in(theme));
    painter.fillRect(rect(), gradient);
}

} // namespace ui
