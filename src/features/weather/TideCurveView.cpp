/*
 * Draws tide heights over time as a filled curve with a labelled dot at each event and a dashed
 * line at the present moment, and a separate strip of event times. Both views sort a copy of their
 * events when painting and go on only if isDrawable() accepts them. The scale, interpolation and
 * point functions rely on that order and on a time span above zero. Both views place times through
 * the same Scale, so at equal widths the strip's times line up with the dots.
 */
#include "features/weather/TideCurveView.h"

#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

double secondsOf(const QDateTime &time)
{
    return time.toMSecsSinceEpoch() / 1000.0;
}

struct Scale {
    double t0 = 0;
    double span = 1;
    double minH = 0;
    double range = 1;
    QSizeF size;
    double x(double t) const { return (t - t0) / span * size.width(); }
    double y(double h) const { return size.height() - (h - minH) / range * size.height(); }
};

// Needs sorted events and at least one of them. A single moment would give a span of zero, and x()
// divides by it, so callers check isDrawable() first.
Scale scaleOf(const QList<TideEvent> &sorted, const QSizeF &size)
{
    Scale s;
    s.size = size;
    s.t0 = secondsOf(sorted.first().time);
    s.span = secondsOf(sorted.last().time) - s.t0;
    double low = sorted.first().height;
    double high = low;
    for (const TideEvent &event : sorted) {
        low = std::min(low, event.height);
        high = std::max(high, event.height);
    }
    // The margin of 0.3 above and below keeps the curve off the edges. It also keeps the range at
    // 0.6 or more, so equal heights do not lead to a division by zero.
    s.minH = low - 0.3;
    s.range = (high + 0.3) - s.minH;
    return s;
}

QString shortTime(const QDateTime &time)
{
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Drops seconds where the locale's short format has them: "HH:mm:ss" becomes "HH:mm".
    format.remove(u":ss"_s);
    return locale.toString(time.toTimeZone(Clock::timeZone()).time(), format);
}

QFont fontOf(int pixels, QFont::Weight weight, bool monospaced = false)
{
    QFont font = ui::font(ui::TextStyle {pixels, weight});
    if (monospaced)
        font.setStyleHint(QFont::Monospace);
    return font;
}

// Measures with the painter's current font, so callers set the font first.
void drawCentred(QPainter &painter, const QPointF &centre, const QString &text)
{
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(text);
    // drawText() places the baseline at the point, so the baseline goes below the centre. With an
    // ascent of 8 and a descent of 2 it lies 3 lower, and the text reaches 5 either side of the
    // centre.
    painter.drawText(QPointF(centre.x() - width / 2, centre.y() + (metrics.ascent() - metrics.descent()) / 2), text);
}

} // namespace

TideCurveView::TideCurveView(QList<TideEvent> tides, QWidget *parent) : QWidget(parent), m_tides(std::move(tides))
{
    setFixedHeight(52);
}

QList<TideEvent> TideCurveView::sorted(const QList<TideEvent> &tides)
{
    QList<TideEvent> out = tides;
    // Stable, so events at the same time keep the order they came in and repeated paints look the
    // same.
    std::stable_sort(out.begin(), out.end(), [](const TideEvent &a, const TideEvent &b) { return a.time < b.time; });
    return out;
}

bool TideCurveView::isDrawable(const QList<TideEvent> &sortedTides)
{
    // Counting is not enough: two events at the same time have no span to spread over the width.
    return sortedTides.size() >= 2 && sortedTides.last().time > sortedTides.first().time;
}

// Needs at least two sorted events and a time between the first and the last. Follows half a
// cosine wave from one event to the next, so the curve is level at both. From 1.0 up to 3.0 in six
// hours, it gives 1.5 after two hours and 2.0 after three.
double TideCurveView::heightAt(const QList<TideEvent> &sortedTides, double t)
{
    qsizetype k = 0;
    // Finds the last event at or before t but stops short of the final one, so k + 1 always
    // exists. At the final event's time the last pair is used with f = 1.
    for (qsizetype i = 0; i + 1 < sortedTides.size(); ++i) {
        if (secondsOf(sortedTides[i].time) <= t)
            k = i;
    }
    const double ta = secondsOf(sortedTides[k].time);
    const double tb = secondsOf(sortedTides[k + 1].time);
    const double ha = sortedTides[k].height;
    const double hb = sortedTides[k + 1].height;
    // Neighbouring events at the same time would divide by zero; the earlier one's height is used
    // instead.
    const double f = ta < tb ? (1 - std::cos(std::numbers::pi * (t - ta) / (tb - ta))) / 2 : 0;
    return ha * (1 - f) + hb * f;
}

QList<QPointF> TideCurveView::curvePoints(const QList<TideEvent> &sortedTides, const QSizeF &size)
{
    const Scale s = scaleOf(sortedTides, size);
    // Three points for every two pixels keep the curve smooth: a width of 200 gives 300 intervals
    // and 301 points. The minimum of one avoids dividing by zero in a view without width.
    const int intervals = std::max(1, int(1.5 * size.width()));
    QList<QPointF> points;
    points.reserve(intervals + 1);
    for (int v = 0; v <= intervals; ++v) {
        const double t = s.t0 + double(v) / intervals * s.span;
        points.append({s.x(t), s.y(heightAt(sortedTides, t))});
    }
    return points;
}

QPointF TideCurveView::eventPoint(const QList<TideEvent> &sortedTides, const TideEvent &event, const QSizeF &size)
{
    const Scale s = scaleOf(sortedTides, size);
    return {s.x(secondsOf(event.time)), s.y(event.height)};
}

// Places the label above a high and below a low, or on the other side if it does not fit there. In
// a view 52 tall, a high dot at y = 6 would put the centre at -8, so it goes to 20; one at y = 30
// keeps its label above, at 16.
double TideCurveView::labelCentreY(double dotY, bool high, double height)
{
    // Two lines of 7 and 8 points, 10 apart: the block reaches 10 either side of its middle, and
    // its near edge stands 4 points off the dot.
    constexpr double half = 10;
    constexpr double offset = half + 4;
    const auto fits = [&](double centre) { return centre - half >= 0 && centre + half <= height; };
    double centre = dotY + (high ? -offset : offset);
    if (!fits(centre))
        centre = dotY + (high ? offset : -offset);
    // If neither side fits, the label is pushed inside, even over the dot. The inner max keeps the
    // upper limit from falling below the lower one in views less than 20 tall, which std::clamp
    // does not allow.
    return std::clamp(centre, half, std::max(half, height - half));
}

void TideCurveView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    const QList<TideEvent> events = sorted(m_tides);
    const QSizeF size = this->size();
    if (!isDrawable(events)) {
        painter.setFont(fontOf(10, QFont::Normal));
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.5f));
        painter.drawText(rect(), Qt::AlignCenter, u"Insufficient tide data"_s);
        return;
    }
    const QList<QPointF> points = curvePoints(events, size);
    QPainterPath line;
    line.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        line.lineTo(points[i]);
    // A copy is extended to the bottom edge and closed for the fill. The line itself stays open,
    // so the stroke does not run down the sides and along the bottom.
    QPainterPath area = line;
    area.lineTo(points.last().x(), size.height());
    area.lineTo(points.first().x(), size.height());
    area.closeSubpath();
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor::fromRgbF(0.2f, 0.6f, 0.9f, 0.55f));
    fill.setColorAt(1, QColor::fromRgbF(0.1f, 0.35f, 0.65f, 0.15f));
    painter.fillPath(area, fill);
    QPen pen(QColor::fromRgbF(0.4f, 0.75f, 1.0f, 0.9f), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(line, pen);

    for (const TideEvent &event : events) {
        const QPointF dot = eventPoint(events, event, size);
        const bool high = event.type == u"H"_s;
        painter.setPen(Qt::NoPen);
        painter.setBrush(high ? QColor::fromRgbF(0.2f, 0.65f, 1.0f) : QColor::fromRgbF(0.4f, 0.85f, 0.7f));
        painter.drawEllipse(dot, 2.5, 2.5);
        // The labels stay inside the view: beside the curve's highest and lowest dots there is no
        // room beyond them, and the first and last dots stand on its edges.
        const double centreY = labelCentreY(dot.y(), high, size.height());
        const double labelX = heldInside(dot.x(), size.width());
        const QString heightText = LocaleFormat::number(event.height, 1);
        const QString timeText = shortTime(event.time);
        // The time sits next to the dot, the height beyond it.
        const bool above = centreY < dot.y();
        const double heightY = above ? centreY - 5 : centreY + 5;
        const double timeY = above ? centreY + 5 : centreY - 5;
        painter.setFont(fontOf(8, QFont::DemiBold));
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.9f));
        drawCentred(painter, {labelX, heightY}, heightText);
        painter.setFont(fontOf(7, QFont::Normal));
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.65f));
        drawCentred(painter, {labelX, timeY}, timeText);
    }

    const Scale s = scaleOf(events, size);
    const double nowX = s.x(secondsOf(Clock::now()));
    // The mark appears only while the present lies between the first and last event. It is drawn
    // last, over the curve and the labels.
    if (nowX >= 0 && nowX <= size.width()) {
        const QColor yellow = ui::Theme::of(this).tint(ui::Tint::yellow);
        QPen dashed(ui::withAlpha(yellow, 0.7), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Dash lengths count in pen widths, so at a width of 1 this is 3 pixels drawn and 2 left
        // out.
        dashed.setDashPattern({3, 2});
        painter.setPen(dashed);
        painter.drawLine(QPointF(nowX, 0), QPointF(nowX, size.height()));
        painter.setFont(fontOf(7, QFont::Bold, true));
        painter.setPen(ui::withAlpha(yellow, 0.85));
        drawCentred(painter, {heldInside(nowX, size.width()), 6}, u"NOW"_s);
    }
}

TideTimeAxisView::TideTimeAxisView(QList<TideEvent> tides, QWidget *parent) : QWidget(parent), m_tides(std::move(tides))
{
    setFixedHeight(14);
}

void TideTimeAxisView::paintEvent(QPaintEvent *)
{
    const QList<TideEvent> events = TideCurveView::sorted(m_tides);
    // Leaves the strip blank, since the curve view already shows a message for such data.
    if (!TideCurveView::isDrawable(events))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(fontOf(7, QFont::Medium, true));
    // Built from this strip's own size. Only x() is used, so the strip's small height does not
    // matter.
    const Scale s = scaleOf(events, size());
    for (const TideEvent &event : events) {
        painter.setPen(event.type == u"H"_s ? QColor::fromRgbF(0.4f, 0.75f, 1.0f, 0.85f)
                                            : QColor::fromRgbF(0.4f, 0.85f, 0.7f, 0.85f));
        drawCentred(painter, {TideCurveView::heldInside(s.x(secondsOf(event.time)), width()), 7}, shortTime(event.time));
    }
}
