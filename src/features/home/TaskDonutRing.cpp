/*
 * Paints up to three coloured arcs over a full faint circle. setCounts keeps the numbers, and
 * spans turns them into fractions of the outline, which paintEvent converts to Qt angles at each
 * repaint.
 */
#include "features/home/TaskDonutRing.h"

#include "app/ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

TaskDonutRing::TaskDonutRing(HomeFigures::TaskCounts counts, QWidget *parent) : QWidget(parent), m_counts(counts)
{
    setFixedSize(110, 110);
}

void TaskDonutRing::setCounts(const HomeFigures::TaskCounts &counts)
{
    if (counts == m_counts)
        return;
    m_counts = counts;
    update();
}

std::array<TaskDonutRing::Span, 3> TaskDonutRing::spans(const HomeFigures::TaskCounts &counts)
{
    // A double, so that the divisions below keep their fractions. Counts of 1, 1 and 2 with a
    // total of 4 give 0 to 0.25, 0.25 to 0.5 and 0.5 to 1.
    const double divisor = counts.total >= 2 ? counts.total : 1;
    const double red = counts.overdue / divisor;
    const double orange = counts.dueSoon / divisor;
    const double green = counts.onTrack / divisor;
    return {Span {0, red}, Span {red, red + orange}, Span {red + orange, red + orange + green}};
}

void TaskDonutRing::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::Theme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    // The stroke is centred on the circle's outline; keep its outer half inside the widget.
    const QRectF circle(
        (width() - side) / 2 + lineWidth / 2, (height() - side) / 2 + lineWidth / 2, side - lineWidth, side - lineWidth);
    // Flat caps end each arc exactly at its angle; other caps would reach over the neighbouring
    // colour.
    QPen pen(ui::withAlpha(theme.color(ui::ColorRole::secondaryText), 0.08), lineWidth, Qt::SolidLine, Qt::FlatCap,
        Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.drawEllipse(circle);
    // Same order as the spans, since both are read with one index.
    const std::array colours {theme.tint(ui::Tint::red), theme.tint(ui::Tint::orange), theme.tint(ui::Tint::green)};
    const auto shares = spans(m_counts);
    for (size_t i = 0; i < shares.size(); ++i) {
        const double sweep = shares[i].end - shares[i].start;
        if (sweep <= 0)
            continue;
        pen.setColor(colours[i]);
        painter.setPen(pen);
        // Qt's angles run counter-clockwise from three o'clock in 1/16 degrees; start at twelve and
        // go clockwise.
        const int start = qRound((90.0 - shares[i].start * 360.0) * 16);
        // Negative is clockwise: the span 0.25 to 0.5 starts at 0, three o'clock, and sweeps
        // -1440, a quarter turn.
        const int span = -qRound(sweep * 360.0 * 16);
        painter.drawArc(circle, start, span);
    }
}
