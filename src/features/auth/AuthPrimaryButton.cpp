/*
 * Draws a push button entirely by hand: gradient, press shade and title. setLoading shows the
 * spinner child and asks for a repaint, and paintEvent then shifts the title and places the
 * spinner beside it.
 */
#include "features/auth/AuthPrimaryButton.h"

#include "app/ui/Spinner.h"
#include "app/ui/Typography.h"

#include <QPainter>
#include <QPainterPath>

AuthPrimaryButton::AuthPrimaryButton(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    ui::setTextStyle(this, ui::Text::headline);
    setDefault(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The spinner is scaled to 0.8 of the platform's small indicator (about 16 points).
    m_spinner = new ui::Spinner(13, ui::ColorRole::onBrand, this);
    m_spinner->hide();
}

void AuthPrimaryButton::setLoading(bool loading)
{
    m_loading = loading;
    m_spinner->setVisible(loading);
    update();
}

QSize AuthPrimaryButton::sizeHint() const
{
    // 20 pixels at each side and 13 above and below: a title 100 wide and 18 high gives 140 by 44.
    // The spinner is not counted in the width.
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 40, metrics.height() + 26);
}

void AuthPrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keep these values equal to those in drawnOpacity(), which states them separately. They apply
    // to what this painter draws, not to the spinner, which is a child widget.
    painter.setOpacity(isEnabled() ? 1.0 : 0.6);
    const ui::Theme theme = ui::Theme::of(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, theme.color(ui::ColorRole::brandButtonLeading));
    gradient.setColorAt(1, theme.color(ui::ColorRole::brandButtonTrailing));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, gradient);
    if (isDown())
        painter.fillPath(path, QColor(0, 0, 0, 40));

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int spinnerWidth = m_loading ? m_spinner->width() + 8 : 0;
    // Spinner, gap and title are centred as one group: when idle, an 80-pixel title in a 300-pixel
    // button starts at 110.
    const int left = (width() - textWidth - spinnerWidth) / 2;
    if (m_loading)
        m_spinner->move(left, (height() - m_spinner->height()) / 2);
    painter.setFont(font());
    painter.setPen(theme.color(ui::ColorRole::onBrand));
    painter.drawText(QRect(left + spinnerWidth, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
