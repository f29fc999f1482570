/*
 * Turns a task's due date and engine-hour target into one urgency verdict, by two routes.
 * MaintenanceTask::dueStatus counts the days to the due date on each call, while DueStatusJudge
 * works out three instants once, from a given time and zone, and then only compares milliseconds.
 * Both share hoursVerdict and the day windows, and both let moreUrgent pick the result, so a
 * change to one date rule must be mirrored in the other.
 */
#include "model/TaskDueStatus.h"

#include "model/Clock.h"
#include "model/DueStatusJudge.h"
#include "model/MaintenanceTask.h"
#include "model/WholeDayBoundary.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

QString label(TaskDueStatus status)
{
    switch (status) {
    case TaskDueStatus::overdue: return u"Overdue"_s;
    case TaskDueStatus::dueSoon: return u"Due Soon"_s;
    case TaskDueStatus::onTrack:
    case TaskDueStatus::notDue: return u"On Track"_s;
    case TaskDueStatus::completed: return u"Completed"_s;
    }
    return QString();
}

namespace {

// Windows of the two verdicts: a week (and a month) by date, 10 (and 50) hours by meter.
constexpr int dueSoonDays = 7;
constexpr int onTrackDays = 30;
constexpr double dueSoonHours = 10;
constexpr double onTrackHours = 50;

std::optional<int> dayCount(const QDateTime &due)
{
    if (!due.isValid())
        return std::nullopt;
    return daysFromNow(due);
}

TaskDueStatus dateVerdict(const std::optional<QDateTime> &dueDate)
{
    if (!dueDate)
        return TaskDueStatus::notDue;
    // An invalid date has no day count and is taken as 0 days, which yields dueSoon.
    const int days = dayCount(*dueDate).value_or(0);
    if (days < 0)
        return TaskDueStatus::overdue;
    // Both windows include their last day: 7 days is dueSoon, 8 and 30 are onTrack, 31 is notDue.
    if (days <= dueSoonDays)
        return TaskDueStatus::dueSoon;
    if (days <= onTrackDays)
        return TaskDueStatus::onTrack;
    return TaskDueStatus::notDue;
}

TaskDueStatus hoursVerdict(const std::optional<double> &target, double reading)
{
    if (!target)
        return TaskDueStatus::notDue;
    // With a target of 500, a reading of 490 leaves 10 and is dueSoon; a reading of 500 leaves 0
    // and is already overdue, unlike a date 0 days away.
    const double remaining = *target - reading;
    // Written so that a remaining value that is not a number falls through to notDue.
    if (remaining <= 0)
        return TaskDueStatus::overdue;
    if (remaining <= dueSoonHours)
        return TaskDueStatus::dueSoon;
    if (remaining <= onTrackHours)
        return TaskDueStatus::onTrack;
    return TaskDueStatus::notDue;
}

} // namespace

TaskDueStatus MaintenanceTask::dueStatus(double currentReading) const
{
    // Must come first: completed is the last case, so moreUrgent would never choose it over
    // another verdict.
    if (isCompleted)
        return TaskDueStatus::completed;
    return moreUrgent(dateVerdict(dueDate), hoursVerdict(dueAtEngineHours, currentReading));
}

// Each boundary is the first instant of the next verdict, hence the + 1: day 7 is still dueSoon,
// so onTrack starts at day 8.
DueStatusJudge::DueStatusJudge(const QDateTime &now, const QTimeZone &zone)
    : m_dueSoonFrom(wholeDaysBoundary(now, 0, zone).toMSecsSinceEpoch()),
      m_onTrackFrom(wholeDaysBoundary(now, dueSoonDays + 1, zone).toMSecsSinceEpoch()),
      m_notDueFrom(wholeDaysBoundary(now, onTrackDays + 1, zone).toMSecsSinceEpoch())
{
}

TaskDueStatus DueStatusJudge::status(const MaintenanceTask &task, double currentReading) const
{
    if (task.isCompleted)
        return TaskDueStatus::completed;
    TaskDueStatus byDate = TaskDueStatus::notDue;
    if (task.dueDate) {
        if (!task.dueDate->isValid()) {
            byDate = TaskDueStatus::dueSoon; // no day count reads as 0 days, as dateVerdict has it
        } else {
            const qint64 due = task.dueDate->toMSecsSinceEpoch();
            if (due < m_dueSoonFrom)
                byDate = TaskDueStatus::overdue;
            else if (due < m_onTrackFrom)
                byDate = TaskDueStatus::dueSoon;
            else if (due < m_notDueFrom)
                byDate = TaskDueStatus::onTrack;
        }
    }
    return moreUrgent(byDate, hoursVerdict(task.dueAtEngineHours, currentReading));
}

std::optional<int> MaintenanceTask::daysUntilDue() const
{
    // An absent and an invalid date both give no count here, though dueStatus rates them
    // differently.
    if (!dueDate)
        return std::nullopt;
    return dayCount(*dueDate);
}
