/*
 * Paints a three-quarter arc whose start angle a timer moves on. The timer runs only between the
 * show and hide events, and the angle is kept while hidden.
 */
#include "app/ui/Spinner.h"

#include <QPainter>
#include <QTimer>

namespace ui {

Spinner::Spinner(int size, const Ink &ink, QWidget *parent) : QWidget(parent), m_ink(ink), m_timer(new QTimer(this))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer->setInterval(60);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 60 ms make a turn in about 720 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A ninth of the width, but at least 1.5: size 18 gives 2.
    QPen pen(m_ink.in(Theme::of(this)), qMax(1.5, width() / 9.0));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const qreal inset = pen.widthF();
    // Angles are in sixteenths of a degree and grow counter-clockwise, so the negated start turns
    // the arc clockwise.
    painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

} // namespace ui
