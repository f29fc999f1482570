/*
 * Paints one slot of a month grid and reports a click on it as a date. setDay() takes in the day
 * and the meter callback, works out the task statuses and asks for a repaint only when something
 * drawn could differ. paintEvent() and itemLines() both get their cut-offs from plan(), and both
 * must walk the four groups in its order: tasks, ISM checks, birthdays, events. The row measures
 * below feed minimumHeight(), plan() and the drawing alike, so changing one shifts the room
 * reserved and has to be matched by what is painted.
 */
#include "features/calendar/FullCalendarDayCell.h"

#include "app/ui/Painting.h"
#include "features/calendar/CalendarCards.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "model/Clock.h"
#include "model/DueStatusJudge.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
namespace Text = ui::Text;
using ui::Tint;

namespace {

// Caps on the markers per group: the first group may show 4, the other three 2 each, so a cell
// draws at most 10.
constexpr int maxTasks = 4;
constexpr int maxOthers = 2;

// The groups of the item list, in their order: tasks, ISM checks, birthdays, events.
constexpr int groupCount = 4;

// A rounded rectangle whose left and right corners are rounded or square independently.
QPainterPath chipPath(const QRectF &r, bool roundLeft, bool roundRight, double radius)
{
    // The outline runs clockwise from the top edge, each line ending where the next arc begins. Qt
    // counts angles counter-clockwise from three o'clock, hence the sweeps of -90. A square corner
    // has radius 0: its lines meet in the corner and the arc is skipped.
    QPainterPath path;
    const double left = roundLeft ? radius : 0;
    const double right = roundRight ? radius : 0;
    path.moveTo(r.left() + left, r.top());
    path.lineTo(r.right() - right, r.top());
    if (right > 0)
        path.arcTo(QRectF(r.right() - 2 * right, r.top(), 2 * right, 2 * right), 90, -90);
    path.lineTo(r.right(), r.bottom() - right);
    if (right > 0)
        path.arcTo(QRectF(r.right() - 2 * right, r.bottom() - 2 * right, 2 * right, 2 * right), 0, -90);
    path.lineTo(r.left() + left, r.bottom());
    if (left > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * left, 2 * left, 2 * left), 270, -90);
    path.lineTo(r.left(), r.top() + left);
    if (left > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * left, 2 * left), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

namespace {
// The day number's row, from the cell's top to the first marker.
constexpr double headerHeight = 6 + 24 + 3;
// Below the last line.
constexpr double bottomGap = 2;

double lineHeight()
{
    // Measured in the font of the marker titles. Overflow lines are drawn in caption2 but are
    // given this same height.
    return QFontMetricsF(ui::font(Text::caption.medium())).height();
}
double markerStep()
{
    // 4 is the padding inside a marker and 2 the gap below it. paintEvent() draws markers of line
    // + 4, so the two must be changed together or the plan reserves the wrong room.
    return lineHeight() + 4 + 2;
}
double overflowStep()
{
    return lineHeight() + 2;
}
} // namespace

FullCalendarDayCell::FullCalendarDayCell(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(40, minimumHeight());
}

// Hides QWidget's accessor of the same name. With a line height of 15 the sum is 33 + 21 + 17 + 2
// = 73; plan() then has 73 - 33 - 2 = 38 to lay out, exactly one marker and one overflow line.
// Rounding up keeps a fractional font height from falling just short of that.
int FullCalendarDayCell::minimumHeight()
{
    // The day number, one marker and the line that counts the rest: a busy day in the shortest
    // cell still says what it holds.
    return int(std::ceil(headerHeight + markerStep() + overflowStep() + bottomGap));
}

namespace {
// Whether two days draw alike, as far as their contents go (the tasks' statuses aside). The lists
// of a part of the month not worked out again are the very lists the cell holds.
bool drawAlike(const FullCalendarDayCell::Day &a, const FullCalendarDayCell::Day &b)
{
    // The sharing test comes first because it is cheap, and tasks are compared one by one only if
    // it fails. ISM items count as alike only when shared or both empty, so equal lists built
    // separately cost a repaint but never leave an old drawing standing.
    return a.date == b.date && a.displayedMonth == b.displayedMonth && a.selectedDate == b.selectedDate
        && a.today == b.today && (a.tasks.isSharedWith(b.tasks) || a.tasks == b.tasks)
        && (a.ismItems.isSharedWith(b.ismItems) || (a.ismItems.isEmpty() && b.ismItems.isEmpty()))
        && a.birthdays == b.birthdays && a.eventChips == b.eventChips;
}
} // namespace

void FullCalendarDayCell::setDay(Day day, std::function<double(HourSource)> hours)
{
    m_hours = std::move(hours);
    // Judged at one moment, each meter read once: a month holds thousands of a fleet's tasks.
    const DueStatusJudge judge(Clock::now(), Clock::timeZone());
    // One slot per meter, indexed by the enum's own value, so those values must stay below the
    // number of rows. An empty slot means the meter has not been read yet in this call.
    std::array<std::optional<double>, RawEnumTable<HourSource>::rows.size()> readings;
    QList<TaskDueStatus> statuses;
    statuses.reserve(day.tasks.size());
    for (const MaintenanceTask &task : std::as_const(day.tasks)) {
        // A reference into the array, so the reading stored for the first task of a meter serves
        // the later ones. Without a callback the reading is 0 hours.
        std::optional<double> &reading = readings[std::size_t(task.hourSource)];
        if (!reading)
            reading = m_hours ? m_hours(task.hourSource) : 0.0;
        statuses.append(judge.status(task, *reading));
    }
    // The month is refreshed whole after any change: a day that draws as it did is not painted
    // again, so an edit repaints the days it touched.
    const bool unchanged = drawAlike(m_day, day) && statuses == m_statuses;
    // The moves come after the comparison above, which needs the old day and the new one intact.
    // Comparing statuses as well catches a task that became due although the list itself is the
    // same.
    m_day = std::move(day);
    m_statuses = std::move(statuses);
    // The hand appears under the same condition as mouseReleaseEvent() uses for a click.
    setCursor(isInDisplayedMonth() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!unchanged)
        update();
}

FullCalendarDayCell::Plan FullCalendarDayCell::plan(
    const std::array<qsizetype, 4> &sizes, double room, double markerStep, double overflowStep)
{
    // Works from its arguments alone, without the widget. Example: sizes {6, 1, 0, 3} with steps
    // 21 and 17 show 4, 1, 0 and 2, which needs 7 * 21 + 2 * 17 = 181. A room of 181 or more keeps
    // this layout.
    Plan plan;
    double needed = 0;
    qsizetype total = 0;
    for (int g = 0; g < groupCount; ++g) {
        const qsizetype cap = g == 0 ? maxTasks : maxOthers;
        plan.shown[g] = std::min(sizes[g], cap);
        needed += double(plan.shown[g]) * markerStep + (sizes[g] > cap ? overflowStep : 0);
        total += sizes[g];
    }
    // Each group with its own overflow line where the day has room for them all, or too little
    // room to lay out (a cell not yet placed).
    if (needed <= room || room < markerStep + overflowStep)
        return plan;
    // A busy day in a short cell: one marker of each group first, so that no group is hidden
    // whole, then more of each in order, and one line that counts everything left out.
    plan.combined = true;
    // The return above guarantees room for at least one marker besides the overflow line, so rows
    // starts at 1 or more. In the example a room of 150 gives (150 - 17) / 21 = 6.3, cut to 6
    // rows.
    qsizetype rows = qsizetype((room - overflowStep) / markerStep);
    plan.shown = {};
    // The first pass gives one row to each group that has entries, the second fills groups up to
    // their caps in order. With 6 rows and sizes {6, 1, 0, 3} the first pass takes 1, 1, 0, 1 and
    // the second gives the 3 left to the tasks: 4, 1, 0, 1. Both loops stop when the rows run out.
    for (int pass = 0; pass < 2 && rows > 0; ++pass) {
        for (int g = 0; g < groupCount && rows > 0; ++g) {
            const qsizetype cap = std::min(sizes[g], qsizetype(g == 0 ? maxTasks : maxOthers));
            const qsizetype more = pass == 0 ? std::min<qsizetype>(cap, 1) : cap - plan.shown[g];
            const qsizetype taken = std::min(more, rows);
            plan.shown[g] += taken;
            rows -= taken;
        }
    }
    // Counts from the full sizes, so entries beyond a cap are included: 10 - 6 = 4 in the example.
    // It is at least 1 here, since a day whose entries all fit has returned above.
    plan.hidden = total - (plan.shown[0] + plan.shown[1] + plan.shown[2] + plan.shown[3]);
    return plan;
}

FullCalendarDayCell::Plan FullCalendarDayCell::plan() const
{
    // Worked out from the current height on each call, so a resized cell needs no stored plan
    // renewed. The order of the sizes fixes the group numbers used by the callers.
    return plan({m_day.tasks.size(), m_day.ismItems.size(), m_day.birthdays.size(), m_day.eventChips.size()},
        height() - headerHeight - bottomGap, markerStep(), overflowStep());
}

bool FullCalendarDayCell::isSelected() const
{
    return m_day.date && m_day.selectedDate && *m_day.date == *m_day.selectedDate;
}

bool FullCalendarDayCell::isInDisplayedMonth() const
{
    // An empty slot is never in the month, so a true result also means that the date is set.
    // mouseReleaseEvent() relies on this when it dereferences the date.
    return m_day.date && m_day.date->month() == m_day.displayedMonth.month();
}

bool FullCalendarDayCell::isToday() const
{
    return m_day.date && *m_day.date == m_day.today;
}

QString FullCalendarDayCell::dayNumberText() const
{
    return m_day.date ? QString::number(m_day.date->day()) : QString();
}

TaskDueStatus FullCalendarDayCell::statusOf(const MaintenanceTask &task) const
{
    // Asks the meter again on each call. The stored m_statuses serve only the comparison in
    // setDay().
    return task.dueStatus(m_hours ? m_hours(task.hourSource) : 0.0);
}

QString FullCalendarDayCell::badgeColor() const
{
    // Two passes let one overdue task win wherever it stands in the list, even behind several that
    // are due soon. An empty list gives blue, but paintEvent() draws no badge then.
    for (const MaintenanceTask &task : m_day.tasks) {
        if (statusOf(task) == TaskDueStatus::overdue)
            return u"red"_s;
    }
    for (const MaintenanceTask &task : m_day.tasks) {
        if (statusOf(task) == TaskDueStatus::dueSoon)
            return u"orange"_s;
    }
    return u"blue"_s;
}

QStringList FullCalendarDayCell::itemLines() const
{
    QStringList lines;
    // Matches paintEvent(), which draws no items on days outside the shown month.
    if (!isInDisplayedMonth())
        return lines;
    const Plan shown = plan();
    // Adds a group's own count, such as "+ 2 more" for 6 tasks of which 4 are shown. It stays
    // silent in a combined plan, where the last line counts all groups at once.
    const auto overflow = [&](qsizetype size, int group, const QString &text) {
        if (!shown.combined && size > shown.shown[group])
            lines.append(text.arg(LocaleFormat::count(size - shown.shown[group])));
    };
    for (qsizetype i = 0; i < shown.shown[0]; ++i)
        lines.append(m_day.tasks[i].title);
    overflow(m_day.tasks.size(), 0, u"+ %1 more"_s);
    for (qsizetype i = 0; i < shown.shown[1]; ++i)
        lines.append(m_day.ismItems[i].definition.title);
    overflow(m_day.ismItems.size(), 1, u"+ %1 ISM"_s);
    for (qsizetype i = 0; i < shown.shown[2]; ++i)
        lines.append(m_day.birthdays[i].name);
    overflow(m_day.birthdays.size(), 2, u"+ %1 🎂"_s);
    for (qsizetype i = 0; i < shown.shown[3]; ++i) {
        const EventChipInfo &chip = m_day.eventChips[i];
        // A chip that continues from the day before has no title drawn, so it yields an empty
        // line. The list thus keeps one entry per row on screen.
        lines.append(chip.isStartOfRun || chip.isStartOfWeek ? chip.event.title : QString());
    }
    overflow(m_day.eventChips.size(), 3, u"+ %1 events"_s);
    if (shown.combined && shown.hidden > 0)
        lines.append(u"+ %1 more"_s.arg(LocaleFormat::count(shown.hidden)));
    return lines;
}

void FullCalendarDayCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isInDisplayedMonth())
        emit clicked(*m_day.date);
}

void FullCalendarDayCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::Theme theme = ui::Theme::of(this);
    const QColor accent = theme.color(ui::ColorRole::accent);
    const QColor text = theme.color(ui::ColorRole::text);
    const QColor secondary = theme.color(ui::ColorRole::secondaryText);
    const QColor window = theme.color(ui::ColorRole::window);
    const QRectF bounds = rect();
    // Read through a const view: the day's lists are shared with the month's index, and a
    // non-const element access would copy a busy day's tasks on every paint.
    const Day &day = m_day;

    // The first match wins: today, when selected, gets the selection's fill and not both.
    if (isSelected())
        p.fillRect(bounds, ui::withAlpha(accent, 0.10));
    else if (isToday())
        p.fillRect(bounds, ui::withAlpha(accent, 0.05));
    else if (!isInDisplayedMonth())
        p.fillRect(bounds, ui::withAlpha(theme.color(ui::ColorRole::control), 0.5));

    // Header: the day number and the task badge.
    const QRectF header(6, 6, width() - 12, 24);
    if (day.date) {
        // Today keeps its filled circle even when selected; the selection then shows in the cell's
        // fill and border.
        if (isToday()) {
            const QRectF circle(header.left(), header.top(), 24, 24);
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawEllipse(circle);
            ui::paintText(p, circle, dayNumberText(), Text::subheadline.bold(), theme.color(ui::ColorRole::onAccent),
                Qt::AlignCenter);
        } else {
            const QColor color = isSelected() ? theme.color(ui::ColorRole::accentText)
                : isInDisplayedMonth()        ? text
                                              : theme.color(ui::ColorRole::placeholder);
            ui::paintText(p, QRectF(header.left(), header.top(), 30, 24), dayNumberText(),
                isInDisplayedMonth() ? Text::subheadline.semibold() : Text::subheadline, color);
        }
    }
    if (!day.tasks.isEmpty() && isInDisplayedMonth()) {
        // Right-aligned in the header and centred on its height, so it stands level with the day
        // number.
        const QRectF badge(header.right() - 16, header.center().y() - 8, 16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(theme.solidFill(theme.tint(ui::tintNamed(badgeColor()))));
        p.drawEllipse(badge);
        ui::paintText(
            p, badge, LocaleFormat::count(day.tasks.size()), Text::caption2.bold(), Qt::white, Qt::AlignCenter);
    }

    if (isInDisplayedMonth()) {
        p.setClipRect(bounds);
        const double line = lineHeight();
        const double markerHeight = line + 4;
        // The running top of the next row. The lambdas below capture it by reference and advance
        // it, so the order of their calls is the order on screen.
        double y = headerHeight;
        const auto marker = [&](const QString &title, Tint tint, const QString &symbol) {
            const QColor color = theme.tint(tint);
            const QRectF r(4, y, width() - 8, markerHeight);
            QPainterPath path;
            path.addRoundedRect(r, 4, 4);
            p.fillPath(path, ui::withAlpha(color, 0.12));
            double x = r.left() + 5;
            // Without a symbol a 5 pixel dot is drawn and the title starts 9 in; a symbol is 8
            // wide and moves the title to 12.
            if (symbol.isEmpty()) {
                p.setPen(Qt::NoPen);
                p.setBrush(color);
                p.drawEllipse(QRectF(x, r.center().y() - 2.5, 5, 5));
                x += 9;
            } else {
                Symbols::paint(p, QRectF(x, r.center().y() - 4, 8, 8), symbol, color);
                x += 12;
            }
            ui::paintText(p, QRectF(x, r.top(), r.right() - 5 - x, r.height()), title, Text::caption.medium(),
                theme.readable(color, window));
            y += markerStep();
        };
        const auto overflow = [&](const QString &text, const QColor &color) {
            ui::paintText(p, QRectF(8, y, width() - 16, line), text, Text::caption2, color);
            y += overflowStep();
        };
        const Plan shown = plan();
        // A group's own overflow line, where the day has room for each group's.
        const auto groupOverflow = [&](qsizetype size, int group, const QString &text, const QColor &color) {
            if (!shown.combined && size > shown.shown[group])
                overflow(text.arg(LocaleFormat::count(size - shown.shown[group])), color);
        };
        for (qsizetype i = 0; i < shown.shown[0]; ++i)
            marker(day.tasks[i].title, CalendarLooks::taskTint(statusOf(day.tasks[i])), QString());
        groupOverflow(day.tasks.size(), 0, u"+ %1 more"_s, secondary);
        for (qsizetype i = 0; i < shown.shown[1]; ++i)
            marker(day.ismItems[i].definition.title, CalendarLooks::ismTint(day.ismItems[i].daysDue), QString());
        groupOverflow(day.ismItems.size(), 1, u"+ %1 ISM"_s, theme.readable(theme.tint(Tint::purple), window));
        for (qsizetype i = 0; i < shown.shown[2]; ++i)
            marker(day.birthdays[i].name, Tint::pink, u"birthday.cake.fill"_s);
        groupOverflow(day.birthdays.size(), 2, u"+ %1 🎂"_s, theme.readable(theme.tint(Tint::pink), window));
        const QColor green = theme.tint(Tint::green);
        for (qsizetype i = 0; i < shown.shown[3]; ++i) {
            const EventChipInfo &chip = day.eventChips[i];
            const bool opens = chip.isStartOfRun || chip.isStartOfWeek;
            const bool closes = chip.isEndOfRun || chip.isEndOfWeek;
            // The 4 pixel inset applies only at an end of the bar; elsewhere the chip reaches the
            // cell's edge to meet its neighbour. In a cell 100 wide an opening chip spans 4 to
            // 100, a middle one 0 to 100 and a closing one 0 to 96. The edges of a week count as
            // ends, so a run that wraps is rounded there and shows its title again in the next
            // row.
            const QRectF r(opens ? 4 : 0, y, width() - (opens ? 4 : 0) - (closes ? 4 : 0), markerHeight);
            p.fillPath(chipPath(r, opens, closes, 4), ui::withAlpha(green, 0.12));
            if (opens) {
                Symbols::paint(p, QRectF(r.left() + 5, r.center().y() - 4, 8, 8), u"calendar.badge.clock"_s, green);
                ui::paintText(p, QRectF(r.left() + 17, r.top(), r.right() - 5 - r.left() - 17, r.height()),
                    chip.event.title, Text::caption.medium(), theme.readable(green, window));
            }
            // The same advance as markerStep(), which plan() reserved for event chips too.
            y += markerHeight + 2;
        }
        groupOverflow(day.eventChips.size(), 3, u"+ %1 events"_s, theme.readable(green, window));
        if (shown.combined && shown.hidden > 0)
            overflow(u"+ %1 more"_s.arg(LocaleFormat::count(shown.hidden)), secondary);
        p.setClipping(false);
    }

    // Drawn last so that the fills and chips do not cover it. A pen 2 wide is centred on its path,
    // so the inset of 1 keeps the whole stroke inside the cell.
    if (isSelected()) {
        p.setPen(QPen(accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(bounds.adjusted(1, 1, -1, -1));
    }
}
