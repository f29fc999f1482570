/*
 * Measures, paints and hit-tests the rows of one board section on a single widget. setSection()
 * stores the posts and lays them out at the current width, and resizeEvent() lays them out again;
 * painting, hovering and clicking all read the resulting rectangles in m_rows. rowHeight() and
 * paintRow() are a pair: the first adds up the paddings and line heights that the second draws
 * with, so a number changed in one has to change in the other. m_rows[i] belongs to
 * m_section.posts[i], and m_hovered indexes both.
 */
#include "features/crew_board/CrewBoardSectionCard.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"
#include "model/Clock.h"
#include "store/CrewBoardLoad.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;
namespace Text = ui::Text;

namespace {

constexpr double rowsInsetX = 12;
constexpr double rowsBottom = 14;
constexpr double rowSpacing = 8;
constexpr double cardRadius = 14;

double lineHeight(const ui::TextStyle &style)
{
    return QFontMetricsF(ui::font(style)).height();
}

bool showsBody(const CrewBoardPost &post)
{
    return !post.title.isEmpty() && !post.body.isEmpty();
}

bool hasDepartmentCaption(const CrewBoardPost &post)
{
    return post.department != CrewBoardPost::Department::all;
}

// The height of a heading laid out in lines no wider than `width`.
double wrappedHeight(const QString &text, const ui::TextStyle &style, double width)
{
    const QFontMetricsF metrics(ui::font(style));
    // Text that fits on one line skips the costlier wrapped layout; a line break forces it even
    // when the text is short.
    if (!text.contains(u'\n') && metrics.horizontalAdvance(text) <= width)
        return metrics.height();
    // The width is kept at 10 or more so that a very narrow or negative column still gives a box
    // to wrap in, and 1e6 leaves the height practically unbounded.
    return std::max(metrics.height(),
        metrics.boundingRect(QRectF(0, 0, std::max(width, 10.0), 1e6), Qt::TextWordWrap, text).height());
}

QColor tintColor(const ui::Theme &theme, const QString &name)
{
    return theme.tint(ui::tintNamed(name));
}

} // namespace

CrewBoardSectionCard::CrewBoardSectionCard(QWidget *parent) : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and rows would not light
    // up under a passing pointer.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CrewBoardSectionCard::setSection(const BoardSection &section, const QString &userID, const QDateTime &now)
{
    m_section = section;
    m_userID = userID;
    m_now = now;
    // The old index may now point at another post, so the highlight is dropped until the next
    // mouse move finds the row again.
    m_hovered = -1;
    double total = 0;
    m_rows = layoutRows(width(), &total);
    // The new rows may need another height, so the layout is told to ask heightForWidth() again;
    // update() covers the case where the size stays the same.
    updateGeometry();
    update();
}

double CrewBoardSectionCard::headerHeight() const
{
    return 14 + lineHeight(Text::subheadline.semibold()) + 10;
}

// Measuring and painting both take the age's width from here, so the heading wraps at the same
// column in both. The extra 2 is slack beside the measured text.
double CrewBoardSectionCard::noteAgeWidth(const CrewBoardPost &post) const
{
    return QFontMetricsF(ui::font(Text::caption)).horizontalAdvance(CrewBoardLists::relativeAge(post.createdAt, m_now)) + 2;
}

// Fills row->bodyLines, and row->headingHeight for the two styles whose heading wraps, and returns
// the height with paddings. `width` is the row's width, not the card's, and `row` must not be
// null.
double CrewBoardSectionCard::rowHeight(const CrewBoardPost &post, double width, Row *row) const
{
    int *bodyLines = &row->bodyLines;
    *bodyLines = 0;
    switch (m_section.style) {
    // Padding, first line, optional body after a gap of 4, age after another 4, padding. With
    // lines of 18, 16 and 13 and a two-line body that is 10 + 18 + 4 + 32 + 4 + 13 + 10 = 91.
    case BoardRowStyle::announcementCard: {
        double height = 10 + std::max(lineHeight(Text::body.semibold()), 14.0);
        if (showsBody(post)) {
            // The card's padding takes 10 from each side, so the body is measured against width -
            // 20.
            const QFontMetricsF metrics(ui::font(Text::subheadline));
            *bodyLines = metrics.horizontalAdvance(post.body) > width - 20 || post.body.contains(u'\n') ? 2 : 1;
            height += 4 + *bodyLines * metrics.height();
        }
        return height + 4 + lineHeight(Text::caption) + 10;
    }
    case BoardRowStyle::scheduleRow: {
        // The time takes 52 and a gap of 10 follows, which leaves width - 62 for the heading.
        // paintRow() starts its text column at the same 62.
        row->headingHeight = wrappedHeight(CrewBoardLists::heading(post), Text::subheadline.medium(), width - 62);
        double text = row->headingHeight;
        if (hasDepartmentCaption(post))
            text += 1 + lineHeight(Text::caption);
        return 4 + text + 4;
    }
    // The heading stays on one line and is cut when too long, so no headingHeight is recorded. The
    // check box needs 18: with a 16-high heading and no caption the row is 4 + 18 + 4 = 26 high.
    case BoardRowStyle::taskRow: {
        double text = lineHeight(Text::subheadline.medium());
        if (hasDepartmentCaption(post))
            text += 1 + lineHeight(Text::caption);
        if (m_section.style == BoardRowStyle::taskRow)
            text = std::max(text, 18.0);
        return 4 + text + 4;
    }
    case BoardRowStyle::noteRow: {
        row->headingHeight
            = wrappedHeight(CrewBoardLists::heading(post), Text::subheadline.medium(), width - noteAgeWidth(post) - 8);
        double text = row->headingHeight;
        if (showsBody(post)) {
            text += 1 + lineHeight(Text::footnote);
            *bodyLines = 1;
        }
        return 4 + text + 4;
    }
    }
    return 0;
}

// Changes no member, so heightForWidth() can try widths the card does not have. `total` receives
// the height of the whole card and must not be null. With a header of 41 and two rows of 30, the
// rows start at 41 and 79 and the total is 109 + 14 = 123.
QList<CrewBoardSectionCard::Row> CrewBoardSectionCard::layoutRows(double width, double *total) const
{
    QList<Row> rows;
    rows.reserve(m_section.posts.size());
    const double rowWidth = std::max(10.0, width - 2 * rowsInsetX);
    double y = headerHeight();
    for (qsizetype i = 0; i < m_section.posts.size(); ++i) {
        if (i > 0)
            y += rowSpacing;
        Row row;
        const double height = rowHeight(m_section.posts[i], rowWidth, &row);
        row.rect = QRectF(rowsInsetX, y, rowWidth, height);
        y += height;
        rows.append(row);
    }
    *total = y + rowsBottom;
    return rows;
}

int CrewBoardSectionCard::heightForWidth(int width) const
{
    double total = 0;
    layoutRows(width, &total);
    // Rounded up, since cutting 122.4 to 122 would take a fraction off the bottom margin.
    return static_cast<int>(std::ceil(total));
}

QSize CrewBoardSectionCard::sizeHint() const
{
    return {280, heightForWidth(280)};
}

QSize CrewBoardSectionCard::minimumSizeHint() const
{
    return {10, static_cast<int>(headerHeight())};
}

void CrewBoardSectionCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    double total = 0;
    // Wrapped headings change height with the width, so rectangles kept from the old width would
    // misplace both painting and clicks.
    m_rows = layoutRows(width(), &total);
}

QRectF CrewBoardSectionCard::rowRect(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_section.posts.size() && i < m_rows.size(); ++i) {
        if (m_section.posts[i].id == id)
            return m_rows[i].rect;
    }
    return {};
}

// The box is centred in the row's height: a row from 100 to 126 has its box from 104 to 122.
// paintRow() computes the same rectangle, and the two must stay equal for clicks to land on the
// drawn box.
QRectF CrewBoardSectionCard::checkBoxRect(const QUuid &id) const
{
    if (m_section.style != BoardRowStyle::taskRow)
        return {};
    const QRectF row = rowRect(id);
    if (row.isEmpty())
        return {};
    return QRectF(row.left(), row.center().y() - 9, 18, 18);
}

int CrewBoardSectionCard::rowAt(const QPointF &point) const
{
    // Rows are laid out top to bottom: find the first one whose bottom is below the point.
    const auto it = std::lower_bound(m_rows.cbegin(), m_rows.cend(), point.y(),
        [](const Row &row, double y) { return row.rect.bottom() < y; });
    // The row found may lie below the point or beside it, so its rectangle is checked too. With
    // rows at 41 to 71 and 79 to 109, y = 75 finds the second row, which does not contain it.
    if (it == m_rows.cend() || !it->rect.contains(point))
        return -1;
    return static_cast<int>(it - m_rows.cbegin());
}

void CrewBoardSectionCard::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position());
    if (row != m_hovered) {
        m_hovered = row;
        setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void CrewBoardSectionCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = -1;
    update();
}

void CrewBoardSectionCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAt(event->position());
    if (row < 0 || row >= m_section.posts.size())
        return;
    const CrewBoardPost &post = m_section.posts[row];
    // The hit area reaches 4 beyond the box, and the text starts 8 beyond it. For the other styles
    // the empty rectangle grows to -4 to 4 around the widget's corner, which no row reaches
    // because rows start at x = 12, so those clicks open the post.
    if (checkBoxRect(post.id).adjusted(-4, -4, 4, 4).contains(event->position()))
        emit acknowledgeClicked(post.id);
    else
        emit postClicked(post.id);
}

void CrewBoardSectionCard::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::Theme theme = ui::Theme::of(this);
    // Half a pixel in, the 1-wide outline falls on whole pixels and is not cut at the widget's
    // edge.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, cardRadius, cardRadius);
    p.fillPath(shape, theme.color(ui::ColorRole::surface));
    p.setPen(QPen(ui::withAlpha(theme.color(ui::ColorRole::secondaryText), 0.12), 1));
    p.drawPath(shape);

    const QColor sectionColor = tintColor(theme, m_section.color);
    const QColor titleColor = theme.readable(sectionColor, theme.color(ui::ColorRole::surface));
    const double titleHeight = lineHeight(Text::subheadline.semibold());
    const QRectF titleRow(16, 14, width() - 32, titleHeight);
    Symbols::paint(p, QRectF(titleRow.left(), titleRow.top() + (titleHeight - 13) / 2, 13, 13), m_section.icon,
        sectionColor);
    ui::paintText(p, titleRow.adjusted(19, 0, 0, 0), m_section.title, Text::subheadline.semibold(), titleColor);

    const QRectF exposed = event->rect();
    for (qsizetype i = 0; i < m_rows.size() && i < m_section.posts.size(); ++i) {
        if (m_rows[i].rect.bottom() < exposed.top())
            continue;
        // Rows run from top to bottom, so after the first one below the exposed area no later one
        // needs painting.
        if (m_rows[i].rect.top() > exposed.bottom())
            break;
        paintRow(p, m_section.posts[i], m_rows[i], i == m_hovered);
    }
}

void CrewBoardSectionCard::paintRow(QPainter &p, const CrewBoardPost &post, const Row &row, bool hovered) const
{
    const ui::Theme theme = ui::Theme::of(this);
    const QColor text = theme.color(ui::ColorRole::text);
    const QColor secondary = theme.color(ui::ColorRole::secondaryText);
    const QColor typeColor = tintColor(theme, color(post.type));
    const QString heading = CrewBoardLists::heading(post);
    QRectF r = row.rect;
    if (hovered && m_section.style != BoardRowStyle::announcementCard) {
        QPainterPath wash;
        wash.addRoundedRect(r.adjusted(-4, 0, 4, 0), 6, 6);
        p.fillPath(wash, theme.color(ui::ColorRole::hover));
    }

    switch (m_section.style) {
    case BoardRowStyle::announcementCard: {
        QPainterPath card;
        card.addRoundedRect(r, 9, 9);
        p.fillPath(card, ui::withAlpha(typeColor, hovered ? 0.12 : 0.06));
        const QRectF inner = r.adjusted(10, 10, -10, -10);
        const double first = std::max(lineHeight(Text::body.semibold()), 14.0);
        Symbols::paint(p, QRectF(inner.left(), inner.top() + (first - 12) / 2, 12, 12), icon(post.type), typeColor);
        double right = inner.right();
        if (post.isPinned) {
            Symbols::paint(p, QRectF(right - 10, inner.top() + (first - 10) / 2, 10, 10), u"pin.fill"_s,
                theme.tint(ui::Tint::orange));
            // The pin is 10 wide with a gap of 6, so the heading of a pinned post gives up 16.
            right -= 16;
        }
        ui::paintText(p, QRectF(inner.left() + 18, inner.top(), right - inner.left() - 18, first), heading,
            Text::body.semibold(), text);
        double y = inner.top() + first;
        if (row.bodyLines > 0) {
            const double bodyHeight = row.bodyLines * lineHeight(Text::subheadline);
            y += 4;
            p.setFont(ui::font(Text::subheadline));
            p.setPen(secondary);
            const QRectF bodyRect(inner.left(), y, inner.width(), bodyHeight);
            if (row.bodyLines == 1) {
                ui::paintText(p, bodyRect, post.body, Text::subheadline, secondary);
            } else {
                // Two lines at most: the second is cut with an ellipsis.
                const QFontMetricsF metrics(ui::font(Text::subheadline));
                QString body = post.body;
                body.replace(u'\n', u' ');
                // Wrapping at words leaves line ends unused, so the text is cut at 1.9 line widths
                // instead of 2. For an inner width of 236 that is about 448.
                const QString elided = metrics.elidedText(body, Qt::ElideRight, inner.width() * 1.9);
                p.drawText(bodyRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, elided);
            }
            y += bodyHeight;
        }
        ui::paintText(p, QRectF(inner.left(), y + 4, inner.width(), lineHeight(Text::caption)),
            CrewBoardLists::relativeAge(post.createdAt, m_now), Text::caption, secondary);
        break;
    }
    case BoardRowStyle::scheduleRow: {
        const QRectF inner = r.adjusted(0, 4, 0, -4);
        // createdAt is converted to Clock's time zone before its time of day is taken; otherwise
        // the row would show the hour of whatever zone the value carries.
        ui::paintText(p, QRectF(inner.left(), inner.top(), 52, lineHeight(Text::footnote.semibold())),
            LocaleFormat::timeText(post.createdAt.toTimeZone(Clock::timeZone()).time()), Text::footnote.semibold(),
            secondary);
        const QRectF column(inner.left() + 62, inner.top(), inner.width() - 62, inner.height());
        p.setFont(ui::font(Text::subheadline.medium()));
        p.setPen(text);
        p.drawText(QRectF(column.left(), column.top(), column.width(), row.headingHeight),
            Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, heading);
        if (hasDepartmentCaption(post))
            ui::paintText(p,
                QRectF(column.left(), column.top() + row.headingHeight + 1, column.width(),
                    lineHeight(Text::caption)),
                rawValue(post.department), Text::caption, secondary);
        break;
    }
    case BoardRowStyle::taskRow: {
        const bool acknowledged = isAcknowledgedBy(post, m_userID);
        const QRectF box(r.left(), r.center().y() - 9, 18, 18);
        Symbols::paint(p, box.adjusted(2, 2, -2, -2), acknowledged ? u"checkmark.square.fill"_s : u"square"_s,
            acknowledged ? theme.tint(ui::Tint::green) : secondary);
        double right = r.right();
        if (post.priority != CrewBoardPost::PostPriority::normal) {
            const bool urgent = post.priority == CrewBoardPost::PostPriority::urgent;
            const QString label = urgent ? u"Urgent"_s : u"Important"_s;
            const QSizeF size = ui::badgeSize(label, Text::caption2.bold(), QSizeF(6, 2));
            const QRectF badge(right - size.width(), r.center().y() - size.height() / 2, size.width(), size.height());
            ui::paintBadge(p, badge, label, Text::caption2.bold(), urgent ? ui::Tint::red : ui::Tint::orange, this);
            right = badge.left() - 8;
        }
        const double headingHeight = lineHeight(Text::subheadline.medium());
        double textHeight = headingHeight + (hasDepartmentCaption(post) ? 1 + lineHeight(Text::caption) : 0);
        // Heading and caption are centred as one block: in a row 26 high, a lone 16-high heading
        // starts 5 from the top.
        const QRectF column(box.right() + 8, r.center().y() - textHeight / 2, right - box.right() - 8, textHeight);
        QFont headingFont = ui::font(Text::subheadline.medium());
        headingFont.setStrikeOut(acknowledged);
        p.setFont(headingFont);
        p.setPen(text);
        p.drawText(QRectF(column.left(), column.top(), column.width(), headingHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(headingFont).elidedText(heading, Qt::ElideRight, column.width()));
        if (hasDepartmentCaption(post))
            ui::paintText(p,
                QRectF(column.left(), column.top() + headingHeight + 1, column.width(), lineHeight(Text::caption)),
                rawValue(post.department), Text::caption, secondary);
        break;
    }
    case BoardRowStyle::noteRow: {
        const QRectF inner = r.adjusted(0, 4, 0, -4);
        const QString age = CrewBoardLists::relativeAge(post.createdAt, m_now);
        const double ageWidth = noteAgeWidth(post);
        ui::paintText(p, QRectF(inner.right() - ageWidth, inner.top(), ageWidth, lineHeight(Text::caption)), age,
            Text::caption, secondary, Qt::AlignRight | Qt::AlignVCenter);
        // This is the width rowHeight() wrapped the heading to; `inner` is inset vertically but
        // not sideways, so the two agree.
        const double columnWidth = inner.width() - ageWidth - 8;
        p.setFont(ui::font(Text::subheadline.medium()));
        p.setPen(text);
        p.drawText(QRectF(inner.left(), inner.top(), columnWidth, row.headingHeight),
            Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, heading);
        if (row.bodyLines > 0)
            ui::paintText(p,
                QRectF(inner.left(), inner.top() + row.headingHeight + 1, columnWidth,
                    lineHeight(Text::footnote)),
                post.body, Text::footnote, secondary);
        break;
    }
    }
}
