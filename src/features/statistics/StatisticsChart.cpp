/*
 * Paints one chart from a Content fixed at construction. Work is split in two: place() turns axis
 * values into pixel rectangles and points, and paintEvent() draws those lists, calling place()
 * first when m_placed is false. A resize only clears that flag, so several resizes before a paint
 * cost one layout. The placed lists hold tints, not colours; colours come from the theme at each
 * paint, so a change of theme needs no new layout. Legend, axis texts and margins are measured
 * first, because the plot gets whatever room they leave.
 */
#include "features/statistics/StatisticsChart.h"

#include "app/ui/Typography.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <cmath>

using ui::ColorRole;
namespace Text = ui::Text;

namespace {

constexpr double edge = 2; // around the whole chart
constexpr double tickLength = 5;
constexpr double gap = 4;
constexpr double legendMark = 9;
constexpr double legendSpacing = 12;

// place() measures with these three fonts and paintEvent() draws with them. Both must go through
// the same function, or texts would no longer fit the boxes worked out for them.
QFont labelFont()
{
    return ui::font(Text::footnote);
}
QFont titleFont()
{
    return ui::font(Text::footnote.medium());
}
QFont legendFont()
{
    return ui::font(Text::subheadline);
}

// A filled circle of `diameter` in `colour`, drawn once and stamped on every point of its series.
QPixmap markerStamp(const QColor &colour, double diameter, qreal ratio)
{
    // The extra 2 leaves one logical pixel around the circle, so its antialiased rim is not cut
    // off. With diameter 7 and ratio 2 the side is (7 + 2) * 2 = 18 device pixels, 9 logical ones,
    // and the centre falls at 4.5.
    const int side = int(std::ceil((diameter + 2) * ratio));
    QPixmap stamp(side, side);
    stamp.setDevicePixelRatio(ratio);
    stamp.fill(Qt::transparent);
    QPainter painter(&stamp);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double logical = side / ratio;
    painter.drawEllipse(QPointF(logical / 2, logical / 2), diameter / 2, diameter / 2);
    return stamp;
}

} // namespace

StatisticsChart::StatisticsChart(Content content, int height, QWidget *parent)
    : QWidget(parent), m_content(std::move(content))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The chart paints no background of its own, so Qt has to keep clearing behind it; with this
    // attribute on, old pixels could remain between the marks.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void StatisticsChart::resizeEvent(QResizeEvent *event)
{
    m_placed = false;
    QWidget::resizeEvent(event);
}

void StatisticsChart::place()
{
    // Set before any early return, so a size too small for a plot is not worked out again at each
    // paint.
    m_placed = true;
    const QFontMetricsF labels(labelFont());
    const QFontMetricsF titles(titleFont());
    const QFontMetricsF legend(legendFont());
    const Axis &x = m_content.x;
    const Axis &y = m_content.y;
    const double width = this->width();
    const double height = this->height();

    // The legend's rows, each centred below the plot.
    m_legendMarks.clear();
    m_legendTexts.clear();
    double legendHeight = 0;
    if (m_content.kind == Kind::scatter && !m_content.series.isEmpty()) {
        const double rowHeight = std::max(legend.height(), legendMark) + 2;
        QList<QList<std::pair<double, const Series *>>> rows(1);
        double rowWidth = 0;
        const double room = width - 2 * edge;
        for (const Series &series : m_content.series) {
            const double item = legendMark + 4 + legend.horizontalAdvance(series.name);
            const double added = rowWidth > 0 ? legendSpacing + item : item;
            // A row takes items until the next would pass the room; an item wider than the room
            // still gets a row to itself. With room 300 and items 120 wide, two fill 120 + 12 +
            // 120 = 252, and a third would need 384, so it starts a new row.
            if (rowWidth > 0 && rowWidth + added > room) {
                rows.append(QList<std::pair<double, const Series *>>());
                rowWidth = 0;
            }
            rowWidth += rows.last().isEmpty() ? item : legendSpacing + item;
            rows.last().append({item, &series});
        }
        legendHeight = rows.size() * rowHeight + gap * 2;
        double top = height - edge - rows.size() * rowHeight;
        for (const auto &row : rows) {
            double total = 0;
            for (const auto &[item, series] : row)
                total += item;
            total += legendSpacing * double(row.size() - 1);
            double left = (width - total) / 2;
            for (const auto &[item, series] : row) {
                const double middle = top + rowHeight / 2;
                m_legendMarks.append({QRectF(left, middle - legendMark / 2, legendMark, legendMark), series->tint});
                m_legendTexts.append({QRectF(left + legendMark + 4, top, item - legendMark - 4, rowHeight),
                    series->name, Qt::AlignLeft | Qt::AlignVCenter});
                left += item + legendSpacing;
            }
            top += rowHeight;
        }
    }

    double yLabelsWidth = 0;
    for (const auto &[at, text] : y.labels)
        yLabelsWidth = std::max(yLabelsWidth, labels.horizontalAdvance(text));
    const double yTitleWidth = y.title.isEmpty() ? 0 : titles.height() + gap;
    double left = edge + yTitleWidth + yLabelsWidth + gap + tickLength;
    double right = width - edge;
    // A figure at the top of the vertical axis is centred on the plot's upper edge, so half its
    // height must fit above.
    const double top = edge + labels.height() / 2;
    const double xTitleHeight = x.title.isEmpty() ? 0 : titles.height() + gap;
    const double bottom = height - edge - legendHeight - xTitleHeight - labels.height() - gap / 2 - tickLength;
    // The horizontal axis's first and last figures are centred on their places: room for the
    // halves that reach past the plot's ends.
    const double span = x.maximum - x.minimum;
    // Moving an end also moves the centres of the figures, hence a second pass. With width 400 and
    // a figure 40 wide at the maximum, right starts at 398 and the text would reach 418, so right
    // becomes 378; on the second pass the text ends at 398 and nothing moves.
    for (int pass = 0; pass < 2 && span > 0; ++pass) {
        const double plotWidth = right - left;
        for (const auto &[at, text] : x.labels) {
            const double half = labels.horizontalAdvance(text) / 2;
            const double centre = left + (at - x.minimum) / span * plotWidth;
            left = std::max(left, left + (edge - (centre - half)));
            right = std::min(right, right - (centre + half - (width - edge)));
        }
    }
    m_plot = QRectF(QPointF(left, top), QPointF(right, bottom));
    // An empty plot or an axis without a span would make toX and toY divide by zero or turn the
    // drawing over. The null rectangle tells paintEvent() to draw nothing, so lists left from an
    // earlier size do no harm.
    if (m_plot.width() <= 0 || m_plot.height() <= 0 || span <= 0 || y.maximum <= y.minimum) {
        m_plot = QRectF();
        return;
    }

    const auto toX = [this, &x](double value) {
        return m_plot.left() + (value - x.minimum) / (x.maximum - x.minimum) * m_plot.width();
    };
    const auto toY = [this, &y](double value) {
        return m_plot.bottom() - (value - y.minimum) / (y.maximum - y.minimum) * m_plot.height();
    };

    // The plot's ends go in with the grid, so the frame is drawn by the same loops as the grid
    // lines.
    m_gridX = {m_plot.left(), m_plot.right()};
    for (double at : x.grid)
        m_gridX.append(toX(at));
    m_gridY = {m_plot.top(), m_plot.bottom()};
    for (double at : y.grid)
        m_gridY.append(toY(at));

    m_labels.clear();
    for (const auto &[at, text] : x.labels) {
        const double textWidth = labels.horizontalAdvance(text);
        m_labels.append({QRectF(toX(at) - textWidth / 2 - 1, m_plot.bottom() + tickLength + gap / 2, textWidth + 2,
                             labels.height()),
            text, Qt::AlignHCenter | Qt::AlignTop});
    }
    for (const auto &[at, text] : y.labels) {
        m_labels.append({QRectF(edge + yTitleWidth, toY(at) - labels.height() / 2, yLabelsWidth, labels.height()), text,
            Qt::AlignRight | Qt::AlignVCenter});
    }
    const double labelsBottom = m_plot.bottom() + tickLength + gap / 2 + labels.height();
    m_xTitle = {QRectF(m_plot.left(), labelsBottom + gap, m_plot.width(), titles.height()), x.title, Qt::AlignCenter};
    // Laid out before it is turned: along the plot's height, as wide as a line is high.
    m_yTitle = {
        QRectF(-m_plot.height() / 2, -titles.height() / 2, m_plot.height(), titles.height()), y.title, Qt::AlignCenter};

    m_bars.clear();
    const double half = m_content.barWidth / 2;
    // Bars start at the value 0, not at the axis minimum. For a negative value the two corners
    // change sides, and normalized() puts them back in order so that the rectangle keeps a
    // positive size. A bar at 3 with barWidth 0.5 covers 2.75 to 3.25 along its category axis.
    for (const Bar &bar : m_content.bars) {
        if (m_content.kind == Kind::rows)
            m_bars.append(
                {QRectF(QPointF(toX(0), toY(bar.at + half)), QPointF(toX(bar.value), toY(bar.at - half))).normalized(),
                    bar.tint});
        else
            m_bars.append(
                {QRectF(QPointF(toX(bar.at - half), toY(bar.value)), QPointF(toX(bar.at + half), toY(0))).normalized(),
                    bar.tint});
    }

    m_line.clear();
    m_area.clear();
    m_points.clear();
    for (const Series &series : m_content.series) {
        PlacedSeries placed {series.tint, {}};
        placed.centres.reserve(series.points.size());
        for (const QPointF &point : series.points)
            placed.centres.append(QPointF(toX(point.x()), toY(point.y())));
        m_points.append(placed);
    }
    if (m_content.kind == Kind::area && !m_points.isEmpty() && !m_points.first().centres.isEmpty()) {
        const QList<QPointF> &centres = m_points.first().centres;
        m_line = QPolygonF(centres);
        m_area = m_line;
        // From the last point the outline drops to the zero line, runs back below the first point
        // and closes there.
        m_area.append(QPointF(centres.last().x(), toY(0)));
        m_area.append(QPointF(centres.first().x(), toY(0)));
        m_area.append(centres.first());
    }
}

void StatisticsChart::paintEvent(QPaintEvent *)
{
    if (!m_placed)
        place();
    if (m_plot.isNull())
        return;
    const ui::Theme theme = ui::Theme::of(this);
    QPainter painter(this);
    const QColor lines = theme.color(ColorRole::separator);
    const QColor figures = theme.color(ColorRole::secondaryText);

    QPen grid(lines, 1);
    grid.setCosmetic(true);
    painter.setPen(grid);
    for (double at : std::as_const(m_gridX)) {
        // A line one pixel wide is sharp when its centre lies in the middle of a pixel: 41.3 is
        // rounded to 41 and drawn at 41.5. Antialiasing is still off at this stage.
        const double snapped = std::round(at) + 0.5;
        painter.drawLine(QPointF(snapped, m_plot.top()), QPointF(snapped, m_plot.bottom() + tickLength));
    }
    for (double at : std::as_const(m_gridY)) {
        const double snapped = std::round(at) + 0.5;
        painter.drawLine(QPointF(m_plot.left() - tickLength, snapped), QPointF(m_plot.right(), snapped));
    }

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto &[rect, tint] : std::as_const(m_bars)) {
        painter.setBrush(theme.tint(tint));
        painter.drawRect(rect);
    }
    if (!m_area.isEmpty()) {
        // m_area is filled only when the first series has points, so first() is valid here.
        const QColor colour = theme.tint(m_points.first().tint);
        painter.setBrush(ui::withAlpha(colour, 0.12));
        QPen outline(colour, 2);
        outline.setJoinStyle(Qt::RoundJoin);
        painter.setPen(outline);
        painter.drawPolygon(m_area);
        painter.setPen(Qt::NoPen);
    }
    if (m_content.kind == Kind::area || m_content.kind == Kind::scatter) {
        const qreal ratio = devicePixelRatioF();
        const double diameter = m_content.markerSize;
        for (const PlacedSeries &series : std::as_const(m_points)) {
            const QPixmap stamp = markerStamp(theme.tint(series.tint), diameter, ratio);
            // Half the stamp's logical width, taken from the pixmap since its side was rounded up:
            // at ratio 1.25 a marker of 7 gives 12 device pixels, 9.6 logical, so the offset is
            // 4.8.
            const double offset = stamp.width() / ratio / 2;
            for (const QPointF &centre : series.centres)
                painter.drawPixmap(QPointF(centre.x() - offset, centre.y() - offset), stamp);
        }
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(figures);
    painter.setFont(labelFont());
    for (const PlacedText &text : std::as_const(m_labels))
        painter.drawText(text.rect, int(text.alignment), text.text);
    painter.setFont(titleFont());
    if (!m_xTitle.text.isEmpty())
        painter.drawText(m_xTitle.rect, int(m_xTitle.alignment), m_xTitle.text);
    if (!m_yTitle.text.isEmpty()) {
        painter.save();
        // The title's box is centred on the origin, so moving the origin to the title's centre
        // before turning is enough. A plot 200 high with a line of 14 has the box (-100, -7, 200,
        // 14), which after the turn stands 14 wide and 200 high.
        painter.translate(edge + m_yTitle.rect.height() / 2, m_plot.center().y());
        painter.rotate(-90);
        painter.drawText(m_yTitle.rect, int(m_yTitle.alignment), m_yTitle.text);
        painter.restore();
    }
    if (!m_legendTexts.isEmpty()) {
        for (const auto &[rect, tint] : std::as_const(m_legendMarks))
            painter.fillRect(rect, theme.tint(tint));
        painter.setFont(legendFont());
        for (const PlacedText &text : std::as_const(m_legendTexts))
            painter.drawText(text.rect, int(text.alignment), text.text);
    }
}
