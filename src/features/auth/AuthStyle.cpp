/*
 * Makes styled widgets for the sign-in screens from style sheets and ShellStyle colours, and
 * implements a hand-painted gradient backdrop, arc spinner and primary button. The free functions
 * that make widgets return new ones under the given parent. The button has a spinner as its child:
 * setLoading shows it, which lets its timer start, and the button's paintEvent sets its position.
 */
#include "features/auth/AuthStyle.h"

#include "app/ShellStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace AuthStyle {

QColor sheetTop()
{
    return ShellStyle::rgb(0.06, 0.12, 0.24);
}
QColor sheetBottom()
{
    return ShellStyle::rgb(0.03, 0.07, 0.16);
}
QColor primaryLeading()
{
    return ShellStyle::rgb(0.09, 0.37, 0.65);
}
QColor primaryTrailing()
{
    return ShellStyle::rgb(0.06, 0.28, 0.52);
}

QWidget *inputRow(const QString &symbol, QWidget *field, QWidget *parent)
{
    auto *row = new QFrame(parent);
    row->setObjectName(u"authInputRow"_s);
    // The selector names the row's object because QLabel is itself a QFrame: a plain QFrame rule
    // would put the same border and fill on the symbol inside.
    row->setStyleSheet(u"QFrame#authInputRow { background: %1; border: 1px solid %2; border-radius: 8px; }"_s.arg(
        ShellStyle::css(ShellStyle::white(0.07)), ShellStyle::css(ShellStyle::white(0.12))));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    QLabel *icon = ShellStyle::symbolLabel(symbol, 14, ShellStyle::white(0.4), row);
    icon->setFixedWidth(20);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    field->setParent(row);
    field->setFixedHeight(18);
    layout->addWidget(field, 1);
    return row;
}

QPushButton *plainButton(const QString &text, qreal pixels, const QColor &color, QWidget *parent, bool underline)
{
    auto *button = new QPushButton(text, parent);
    QFont f = ShellStyle::font(pixels);
    f.setUnderline(underline);
    button->setFont(f);
    button->setFlat(true);
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then press
    // it in place of the primary button.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        u"QPushButton { color: %1; background: transparent; border: none; padding: 0; }"_s.arg(ShellStyle::css(color)));
    return button;
}

QPushButton *prominentButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFont(ShellStyle::font(13, QFont::Medium));
    button->setAutoDefault(false);
    button->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 6px; "
                          "padding: 5px 14px; } QPushButton:disabled { background: %2; color: %3; }"_s.arg(
                              ShellStyle::css(ShellStyle::accent()), ShellStyle::css(QColor(128, 128, 128, 90)),
                              ShellStyle::css(QColor(255, 255, 255, 170))));
    return button;
}

} // namespace AuthStyle

GradientBackground::GradientBackground(const QColor &top, const QColor &bottom, QWidget *parent)
    : QWidget(parent), m_top(top), m_bottom(bottom)
{
    // Qt does not clear the background first, so paintEvent has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_top);
    gradient.setColorAt(1, m_bottom);
    painter.fillRect(rect(), gradient);
}

BusySpinner::BusySpinner(int size, const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color), m_timer(new QTimer(this))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer->setInterval(60);
    // 30 degrees every 60 ms makes a full turn in 12 steps, about 0.72 seconds; the modulo keeps
    // the angle under 360.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A ninth of the width, but at least 1.5: size 13 gives 1.44 and so 1.5, size 18 gives 2.
    QPen pen(m_color, qMax(1.5, width() / 9.0));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The stroke is centred on the arc's line, so an inset of one pen width keeps it from being
    // cut off at the widget's edge.
    const qreal inset = pen.widthF();
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the minus sign makes the
    // arc turn clockwise. At m_angle 30 it starts at -480 and spans 4320, three quarters of a
    // circle.
    painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The timer runs only between show and hide, so a hidden spinner causes no repaints.
    m_timer->start();
}

void BusySpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

AuthPrimaryButton::AuthPrimaryButton(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    setFont(ShellStyle::font(15, QFont::DemiBold));
    setDefault(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The spinner is scaled to 0.8 of the platform's small indicator (about 16 points).
    m_spinner = new BusySpinner(13, Qt::white, this);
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
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 40, metrics.height() + 26);
}

void AuthPrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // drawnOpacity() repeats these two values, so change them together.
    painter.setOpacity(isEnabled() ? 1.0 : 0.6);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, AuthStyle::primaryLeading());
    gradient.setColorAt(1, AuthStyle::primaryTrailing());
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, gradient);
    if (isDown())
        painter.fillPath(path, QColor(0, 0, 0, 40));

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int spinnerWidth = m_loading ? m_spinner->width() + 8 : 0;
    // With a 300-pixel button and a 79-pixel title, loading reserves 13 + 8 = 21: the spinner goes
    // to (300 - 79 - 21) / 2 = 100 and the title to 121.
    const int left = (width() - textWidth - spinnerWidth) / 2;
    if (m_loading)
        m_spinner->move(left, (height() - m_spinner->height()) / 2);
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.drawText(QRect(left + spinnerWidth, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
