/*
 * Plays the opening animation and then swaps the card for the main content. The first show event
 * starts it; from then on timed animations write opacity, scale and offset into the view's fields
 * and ask for a repaint, and the card's paint handler reads those fields and draws the whole
 * picture anew. The card keeps no animation state of its own, so the test jump can set a moment by
 * filling the same fields. The last timer leads to the hand-over, which takes effect once.
 */
#include "app/widgets/SplashView.h"

#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "app/widgets/SplashShip.h"

#include <QCoreApplication>
#include <QDate>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVariantAnimation>

using namespace Qt::Literals::StringLiterals;

namespace {

// The card's type is set in points, so it keeps its proportions to the ship on any screen.
QFont cardFont(double pointSize, QFont::Weight weight, double tracking)
{
    QFont f(ui::fontFamily());
    f.setPointSizeF(pointSize);
    f.setWeight(weight);
    f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}

// Runs `apply` from `from` to `to` over `ms` with `curve`, after `delayMs`.
void animate(QObject *owner, double from, double to, int ms, QEasingCurve::Type curve, int delayMs,
    std::function<void(double)> apply)
{
    auto *anim = new QVariantAnimation(owner);
    // Both ends are doubles, so the value moves in fractions; with integer ends a run from 0 to 1
    // would jump in whole steps.
    anim->setStartValue(from);
    anim->setEndValue(to);
    anim->setDuration(ms);
    anim->setEasingCurve(curve);
    QObject::connect(anim, &QVariantAnimation::valueChanged, owner,
        [apply = std::move(apply)](const QVariant &v) { apply(v.toDouble()); });
    // The animation is the timer's context object: if the owner is destroyed during the delay, its
    // child goes too and the start is dropped. After its run the animation deletes itself.
    QTimer::singleShot(delayMs, anim, [anim] { anim->start(QAbstractAnimation::DeleteWhenStopped); });
}

} // namespace

// The card: everything is painted, nothing is a bitmap.
class SplashView::Card : public QWidget {
public:
    explicit Card(SplashView *view) : QWidget(view), m_view(view), m_stars(makeStarField())
    {
        // Its layers are centred: it holds them on a 1280 × 720 screen at 125 % too.
        setMinimumSize(900, 480);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRectF r = rect();

        using ui::ColorRole;
        const ui::Theme theme = ui::Theme::of(this);
        QLinearGradient sky(r.topLeft(), r.bottomLeft());
        sky.setColorAt(0.0, theme.color(ColorRole::brandSkyTop));
        sky.setColorAt(0.5, theme.color(ColorRole::brandSkyMiddle));
        sky.setColorAt(1.0, theme.color(ColorRole::brandSkyBottom));
        p.fillRect(r, sky);
        paintStarField(p, r.size(), m_stars);
        paintGlow(p, r);

        // The column: [space, ship, 28, title block, space, footer, 28].
        const QFont brandFont = cardFont(13, QFont::Light, 8);
        const QFont titleFont = cardFont(36, QFont::Thin, 2);
        const QFont taglineFont = cardFont(13, QFont::Light, 0.5);
        const QFont footerFont = cardFont(10, QFont::Normal, 0);
        const double brandH = QFontMetricsF(brandFont).height();
        const double titleH = QFontMetricsF(titleFont).height();
        const double taglineH = QFontMetricsF(taglineFont).height();
        const double footerLineH = QFontMetricsF(footerFont).height();
        const double titleBlockH = brandH + 6 + titleH + 6 + taglineH;
        const double footerH = footerLineH * 2 + 5;
        // What the ship (260), the gaps and the text leave over is split evenly above the ship and
        // below the titles: with 200 left, the ship starts at 100. On a low card the clamp keeps
        // the ship's top from going negative.
        const double free = std::max(0.0, r.height() - 260 - 28 - titleBlockH - footerH - 28);
        const double shipTop = free / 2;
        const double cx = r.center().x();

        // Ship, scaled about its frame's centre, faded and moved down.
        p.save();
        p.setOpacity(m_view->m_opacity);
        const QRectF shipFrame(cx - 160, shipTop + m_view->m_shipOffset, 320, 260);
        // Moving the origin to the frame's centre, scaling, then stepping back by half the frame
        // makes the ship grow around its middle. At scale 0.88 the frame, 320 wide, covers 281.6,
        // or 140.8 to each side.
        p.translate(shipFrame.center());
        p.scale(m_view->m_scale, m_view->m_scale);
        p.translate(-160, -130);
        paintSplashShip(p, QSizeF(320, 260));
        p.restore();

        double y = shipTop + 260 + 28;
        // Brand line: rule, "CORVANTA", rule.
        p.save();
        p.setOpacity(m_view->m_taglineOpacity);
        const QString brand = u"CORVANTA"_s;
        const double brandW
            = QFontMetricsF(brandFont).horizontalAdvance(brand) - 8; // no tracking after the last letter
        const double lineW = 40 + 10 + brandW + 10 + 40;
        double x = cx - lineW / 2;
        const double mid = y + brandH / 2;
        const QColor rule = ui::withAlpha(theme.color(ColorRole::onBrand), 0.25);
        p.fillRect(QRectF(x, mid - 0.25, 40, 0.5), rule);
        p.setFont(brandFont);
        p.setPen(theme.color(ColorRole::onBrandTertiary));
        p.drawText(QRectF(x + 50, y, brandW + 8, brandH), Qt::AlignLeft | Qt::AlignVCenter, brand);
        p.fillRect(QRectF(x + 50 + brandW + 10, mid - 0.25, 40, 0.5), rule);
        p.restore();
        y += brandH + 6;

        p.save();
        p.setOpacity(m_view->m_opacity);
        p.setFont(titleFont);
        p.setPen(theme.color(ColorRole::onBrand));
        p.drawText(QRectF(0, y, r.width(), titleH), Qt::AlignHCenter | Qt::AlignVCenter, u"Corvanta"_s);
        p.restore();
        y += titleH + 6;

        p.save();
        p.setOpacity(m_view->m_taglineOpacity);
        p.setFont(taglineFont);
        p.setPen(theme.color(ColorRole::onBrandTertiary));
        p.drawText(QRectF(0, y, r.width(), taglineH), Qt::AlignHCenter | Qt::AlignVCenter,
            QCoreApplication::translate("SplashView", "Navigate your maintenance with confidence"));
        // Footer.
        const double footerTop = r.height() - 28 - footerH;
        p.setFont(footerFont);
        p.setPen(theme.color(ColorRole::onBrandTertiary));
        p.drawText(QRectF(0, footerTop, r.width(), footerLineH), Qt::AlignCenter, SplashView::versionLine());
        p.drawText(QRectF(0, footerTop + footerLineH + 5, r.width(), footerLineH), Qt::AlignCenter,
            SplashView::copyrightLine());
        p.restore();
    }

private:
    // A faint 2-point line 60 points below the centre, softened as a blur of radius 8 would.
    static void paintGlow(QPainter &p, const QRectF &r)
    {
        const double y = r.center().y() + 60;
        QImage glow(int(r.width()), 20, QImage::Format_ARGB32_Premultiplied);
        glow.fill(Qt::transparent);
        {
            // This painter has its own block so that it has finished with the image before the
            // image is drawn onto the card.
            QPainter g(&glow);
            QLinearGradient across(0, 0, r.width(), 0);
            QColor blue = QColor::fromRgbF(0.12f, 0.35f, 0.60f);
            QColor clear = blue;
            clear.setAlphaF(0);
            blue.setAlphaF(0.25f);
            across.setColorAt(0, clear);
            across.setColorAt(0.5, blue);
            across.setColorAt(1, clear);
            // Vertical falloff standing in for the blur: full strength on the line, fading over 8.
            for (int row = 0; row < 20; ++row) {
                // Distance from the row's middle to the line at the image's centre. Rows 9 and 10
                // lie 0.5 away and get the full 0.45; row 12 lies 2.5 away and gets 0.45 * (1 -
                // 1.5 / 9) = 0.375; row 0, at 9.5, is left with 0.025.
                const double d = std::abs(row + 0.5 - 10.0);
                const double strength = d <= 1 ? 0.45 : std::max(0.0, 0.45 * (1 - (d - 1) / 9.0));
                g.setOpacity(strength);
                g.fillRect(QRectF(0, row, r.width(), 1), across);
            }
        }
        p.drawImage(QPointF(0, y - 10), glow);
    }

    SplashView *m_view;
    QList<Star> m_stars;
};

SplashView::SplashView(std::function<QWidget *()> makeContent, QWidget *parent)
    : QWidget(parent), m_makeContent(std::move(makeContent))
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_card = new Card(this);
    m_stack->addWidget(m_card);
}

QString SplashView::versionLine()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = u"1.0"_s;
    return QCoreApplication::translate("SplashView", "Version %1").arg(version);
}

QString SplashView::copyrightLine()
{
    // Plain digits: a year never shows a group separator.
    const QString year = QString::number(QDate::currentDate().year());
    return QCoreApplication::translate("SplashView", "\u00A9 %1 Corvanta. All rights reserved.").arg(year);
}

void SplashView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again when the window is restored or the view is hidden and shown; the flag
    // keeps the animation from restarting.
    if (!m_started) {
        m_started = true;
        start();
    }
}

// Times in milliseconds from the first show: ship and title 0 to 900, brand line, tagline and
// footer 500 to 1300, fade-out 3200 to 3700, hand-over 3750. The timers are tied to objects that
// go with the view, so none fires after it is destroyed.
void SplashView::start()
{
    auto repaint = [this] { m_card->update(); };
    animate(this, 0, 1, 900, QEasingCurve::OutCubic, 0, [this, repaint](double t) {
        m_opacity = t;
        m_scale = 0.88 + 0.12 * t;
        m_shipOffset = 20 * (1 - t);
        repaint();
    });
    animate(this, 0, 1, 800, QEasingCurve::OutCubic, 500, [this, repaint](double t) {
        m_taglineOpacity = t;
        repaint();
    });
    QTimer::singleShot(3200, this, [this, repaint] {
        // Taken when the fade begins, so that it starts from the values on screen rather than from
        // an assumed 1.
        const double startOpacity = m_opacity;
        const double startTagline = m_taglineOpacity;
        animate(this, 0, 1, 500, QEasingCurve::InCubic, 0, [this, repaint, startOpacity, startTagline](double t) {
            m_opacity = startOpacity * (1 - t);
            m_taglineOpacity = startTagline * (1 - t);
            repaint();
        });
        // Waits 50 ms longer than the fade lasts, to let its last step be shown before the card
        // goes.
        QTimer::singleShot(550, this, &SplashView::handOver);
    });
}

void SplashView::handOver()
{
    if (m_isFinished)
        return;
    // Set before the content is built, so a second call made while `makeContent` runs returns at
    // the guard.
    m_isFinished = true;
    if (m_makeContent) {
        if (QWidget *content = m_makeContent()) {
            m_stack->addWidget(content);
            m_stack->setCurrentWidget(content);
        }
    }
    // Matters when there is no factory or it returns null: no other widget became current, so the
    // card would stay up. `finished` is emitted in that case too.
    m_card->hide();
    emit finished();
}

// Repeats the timeline of start() in seconds, so a duration, delay or curve changed there has to
// change here as well. At 0.9 the ship has arrived and the tagline is half way through its time,
// which the curve turns into 1 - 0.5 * 0.5 * 0.5 = 0.875. Animations already running are not
// stopped, and their next step overwrites these values.
void SplashView::showMomentForTesting(double seconds)
{
    const auto outCubic = QEasingCurve(QEasingCurve::OutCubic);
    const double t1 = std::clamp(seconds / 0.9, 0.0, 1.0);
    const double t2 = std::clamp((seconds - 0.5) / 0.8, 0.0, 1.0);
    m_opacity = outCubic.valueForProgress(t1);
    m_scale = 0.88 + 0.12 * m_opacity;
    m_shipOffset = 20 * (1 - m_opacity);
    m_taglineOpacity = outCubic.valueForProgress(t2);
    if (seconds > 3.2) {
        const double fade
            = 1 - QEasingCurve(QEasingCurve::InCubic).valueForProgress(std::clamp((seconds - 3.2) / 0.5, 0.0, 1.0));
        m_opacity *= fade;
        m_taglineOpacity *= fade;
    }
    m_card->update();
}
