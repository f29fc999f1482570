#pragma once

#include "model/TaskDueStatus.h"

#include <QDateTime>
#include <QTimeZone>

#include <array>

struct MaintenanceTask;

// The due statuses of many tasks at one moment, for passes over a whole fleet's tasks: exactly the
// verdicts of MaintenanceTask::dueStatus at that moment, with the day windows' boundaries worked
// out once (WholeDayBoundary.h), so that judging a task by its date is three comparisons.
class DueStatusJudge {
public:
    DueStatusJudge(const QDateTime &now, const QTimeZone &zone);

    // The task's status with `currentReading` as the meter reading its hour target is judged at.
    TaskDueStatus status(const MaintenanceTask &task, double currentReading) const;
    // Where the verdict by date changes, in milliseconds since the epoch, earliest first: a due date
    // before the first is overdue, before the second due soon, before the third on track, and from
    // the third on not due. They move forward with the moment judged at.
    std::array<qint64, 3> dateBoundaries() const { return {m_dueSoonFrom, m_onTrackFrom, m_notDueFrom}; }

private:
    qint64 m_dueSoonFrom; // a due date at or after this is no longer overdue
    qint64 m_onTrackFrom; // ... no longer due soon
    qint64 m_notDueFrom; // ... no longer on track
};
