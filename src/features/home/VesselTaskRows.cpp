#include "features/home/VesselTaskRows.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "model/LocaleFormat.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;
using ui::ColorRole;
using ui::Tint;

namespace {
constexpr int rowHeight = 44;
constexpr int padding = 14;
constexpr int badgeWidth = 56;
constexpr int badgeSpacing = 10;
} // namespace

VesselTaskRows::VesselTaskRows(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void VesselTaskRows::setRows(QList<Row> rows)
{
    if (rows == m_rows)
        return;
    const bool resized = rows.size() != m_rows.size();
    m_rows = std::move(rows);
    if (resized)
        updateGeometry();
    update();
}

QSize VesselTaskRows::sizeHint() const
{
    return {minimumSizeHint().width(), int(m_rows.size()) * (rowHeight + 1)};
}

QSize VesselTaskRows::minimumSizeHint() const
{
    const int width = m_kind == Kind::counts ? 2 * padding + 80 + 3 * (badgeWidth + badgeSpacing) : 2 * padding + 80;
    return {width, int(m_rows.size()) * (rowHeight + 1)};
}

void VesselTaskRows::paintEvent(QPaintEvent *)
{
    const ui::Theme theme = ui::Theme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = theme.color(ColorRole::text);
    const QColor divider = ui::withAlpha(theme.color(ColorRole::separator), 0.4);
    int y = 0;
    for (const Row &entry : m_rows) {
        const QRect row(0, y, width(), rowHeight);
        if (m_kind == Kind::counts) {
            paintCounts(painter, row, entry);
        } else {
            // The name and the bar, 6 points apart, inside 8 points above and below.
            const QRectF name(padding, y + 8, width() - 2 * padding, 16);
            ui::paintText(painter, name, entry.name, ui::Text::body.semibold(), text);
            paintBar(painter, QRectF(padding, y + rowHeight - 8 - 8, width() - 2 * padding, 8), entry.counts);
        }
        y += rowHeight;
        painter.fillRect(QRect(0, y, width(), 1), divider);
        y += 1;
    }
}

void VesselTaskRows::paintCounts(QPainter &painter, const QRect &row, const Row &entry) const
{
    const ui::Theme theme = ui::Theme::of(this);
    const QColor background = theme.color(ColorRole::window);
    const HomeFigures::TaskCounts &c = entry.counts;
    const std::array<std::tuple<int, ui::Ink, QString>, 3> badges {
        std::tuple {c.total, c.total > 0 ? ui::Ink(Tint::statusAmber) : ui::Ink(ColorRole::secondaryText), u"OPEN"_s},
        std::tuple {
            c.overdue, c.overdue > 0 ? ui::Ink(Tint::statusRed) : ui::Ink(ColorRole::secondaryText), u"OVERDUE"_s},
        std::tuple {
            c.dueSoon, c.dueSoon > 0 ? ui::Ink(Tint::statusAmber) : ui::Ink(ColorRole::secondaryText), u"DUE SOON"_s}};
    int right = row.right() + 1 - padding;
    const int badgesLeft = right - 3 * badgeWidth - 2 * badgeSpacing;
    const QRectF name(padding, row.top(), std::max(0, badgesLeft - badgeSpacing - padding), row.height());
    ui::paintText(painter, name, entry.name, ui::Text::body.semibold(), theme.color(ColorRole::text));
    // Value over caption, 1 point apart, 4 points inside the badge above and below.
    const QFontMetricsF valueMetrics(ui::font(ui::Text::headline.bold()));
    const ui::TextStyle captionStyle = ui::Text::caption2.semibold().spaced(0.3);
    const QFontMetricsF captionMetrics(ui::font(captionStyle));
    const double badgeHeight = 4 + valueMetrics.height() + 1 + captionMetrics.height() + 4;
    const double top = row.top() + (row.height() - badgeHeight) / 2;
    for (qsizetype i = badges.size() - 1; i >= 0; --i) {
        const auto &[value, ink, caption] = badges[size_t(i)];
        const QRectF badge(right - badgeWidth, top, badgeWidth, badgeHeight);
        QPainterPath shape;
        shape.addRoundedRect(badge, 5, 5);
        painter.fillPath(shape, ink.withAlpha(0.08).in(theme));
        ui::paintText(painter, QRectF(badge.left(), badge.top() + 4, badgeWidth, valueMetrics.height()),
            LocaleFormat::number(double(value), 0), ui::Text::headline.bold(), ink.textIn(theme, background), Qt::AlignCenter);
        ui::paintText(painter,
            QRectF(badge.left(), badge.top() + 4 + valueMetrics.height() + 1, badgeWidth, captionMetrics.height()),
            caption, captionStyle, theme.color(ColorRole::secondaryText), Qt::AlignCenter);
        right -= badgeWidth + badgeSpacing;
    }
}

void VesselTaskRows::paintBar(QPainter &painter, const QRectF &bar, const HomeFigures::TaskCounts &counts) const
{
    const ui::Theme theme = ui::Theme::of(this);
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(bar, 3, 3);
    painter.setClipPath(clip);
    if (counts.total == 0) {
        painter.fillRect(bar, ui::withAlpha(theme.color(ColorRole::secondaryText), 0.12));
        painter.restore();
        return;
    }
    const double m = std::max(counts.total, 1);
    double x = bar.left();
    const std::array<std::pair<int, QColor>, 3> parts {std::pair {counts.overdue, theme.tint(Tint::statusRed)},
        std::pair {counts.dueSoon, theme.tint(Tint::statusAmber)},
        std::pair {counts.onTrack, theme.color(ColorRole::accent)}};
    for (const auto &[count, colour] : parts) {
        if (count <= 0)
            continue;
        const double segment = count * bar.width() / m;
        painter.fillRect(QRectF(x, bar.top(), segment, bar.height()), colour);
        x += segment + 1;
    }
    painter.restore();
}
