#pragma once

#include <QString>

// How urgent an open maintenance task is, derived from its due date and its hour target each time
// it is asked for; never stored. The cases are in order of urgency, most urgent first: combining
// the date and the hour verdicts takes whichever comes first.
enum class TaskDueStatus {
    overdue,
    dueSoon,
    onTrack,
    notDue, // outside every window, or no target at all; appears in no status filter
    completed,
};

// The text on the task row. A task that is not yet due reads "On Track" like one that is.
QString label(TaskDueStatus status);

// The bucket of the task list, its cards and Home's task ring a verdict counts in: a task that is
// not yet due reads "On Track" on its row and is counted and listed as on track, so every open
// task is in one of the three buckets.
constexpr TaskDueStatus bucketOf(TaskDueStatus status)
{
    return status == TaskDueStatus::notDue ? TaskDueStatus::onTrack : status;
}

// The more urgent of two partial verdicts (the earlier case).
constexpr TaskDueStatus moreUrgent(TaskDueStatus a, TaskDueStatus b)
{
    return static_cast<int>(a) <= static_cast<int>(b) ? a : b;
}
