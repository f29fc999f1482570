/*
 * Orders maintenance tasks by a chosen field, by urgency, or by category and then urgency, and
 * filters them by kind. Each sort first turns a task into an OrderKey, which holds its urgency
 * rank, category and due moment worked out once for a single `now`, and the comparisons then read
 * keys instead of dates. The comparisons are three-way, and 0 means a tie that the stable sorts
 * leave in input order. A key points at its task rather than copying it, so the tasks must stay in
 * place while their keys are in use.
 */
#include "features/tasks/TaskListOrdering.h"

#include <QCollator>

#include <algorithm>

namespace TaskListOrdering {

namespace {

constexpr qint64 weekSeconds = 604'800;

} // namespace

namespace {

// Three-way: the earlier due date first, dated before undated; 0 when neither says (both undated
// or the same moment). Dates that are not valid compare as QDateTime compares them.
int dueOrder(const OrderKey &a, const OrderKey &b)
{
    if (a.dated && b.dated) {
        if (a.datedValid && b.datedValid)
            return a.due < b.due ? -1 : (a.due > b.due ? 1 : 0);
        if (*a.task->dueDate == *b.task->dueDate)
            return 0;
        return *a.task->dueDate < *b.task->dueDate ? -1 : 1;
    }
    if (a.dated != b.dated)
        return a.dated ? -1 : 1;
    return 0;
}

int sign(int value)
{
    // Reduces a difference of any size to -1, 0 or 1: -5 gives 0 - 1 = -1.
    return (value > 0) - (value < 0);
}

} // namespace

OrderKey orderKey(const MaintenanceTask &task, const QDateTime &now, qint64 nowMs)
{
    OrderKey key;
    key.task = &task;
    key.rank = urgencyRank(task, now, nowMs);
    key.category = task.category;
    key.dated = task.dueDate.has_value();
    key.datedValid = key.dated && task.dueDate->isValid();
    // The 0 stored for an undated or invalid date is also a real moment, the epoch, so `due` means
    // something only when `datedValid` is set.
    key.due = key.datedValid ? task.dueDate->toMSecsSinceEpoch() : 0;
    return key;
}

int compare(const OrderKey &a, const OrderKey &b, TaskSortField field)
{
    switch (field) {
    case TaskSortField::name: return sign(compareTitles(a.task->title, b.task->title));
    case TaskSortField::category:
        if (a.category == b.category)
            return sign(compareTitles(a.task->title, b.task->title));
        // Categories sort by their raw text here, whereas compareGrouped() follows the enum's
        // numeric order, so the two can place the same categories differently.
        return sign(compareTitles(rawValue(a.category), rawValue(b.category)));
    case TaskSortField::due: {
        const int order = dueOrder(a, b);
        if (order != 0 || a.dated || b.dated)
            return order; // due at the same moment: a tie
        return sign(compareTitles(a.task->title, b.task->title));
    }
    // Rank alone decides: two overdue tasks tie however far apart their due dates are.
    case TaskSortField::status: return sign(a.rank - b.rank);
    }
    return 0;
}

int compareUrgency(const OrderKey &a, const OrderKey &b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    // Rank 2 holds both undated tasks and those due in a week or more; this step puts the dated
    // ones first.
    if (const int order = dueOrder(a, b))
        return order;
    // Both undated, or due at the same moment.
    return sign(compareTitles(a.task->title, b.task->title));
}

int compareGrouped(const OrderKey &a, const OrderKey &b)
{
    if (a.category != b.category)
        return int(a.category) < int(b.category) ? -1 : 1;
    return compareUrgency(a, b);
}

bool before(const MaintenanceTask &a, const MaintenanceTask &b, TaskSortField field, const QDateTime &now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    return compare(orderKey(a, now, nowMs), orderKey(b, now, nowMs), field) < 0;
}

bool urgencyBefore(const MaintenanceTask &a, const MaintenanceTask &b, const QDateTime &now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    return compareUrgency(orderKey(a, now, nowMs), orderKey(b, now, nowMs)) < 0;
}

// Ranks run 0 for past due, 1 for due in under a week, 2 for later or undated, 3 for completed.
// Completion is tested first, so a finished task with a past date is still 3.
int urgencyRank(const MaintenanceTask &task, const QDateTime &now)
{
    if (task.isCompleted)
        return 3;
    if (!task.dueDate)
        return 2;
    if (*task.dueDate < now)
        return 0;
    if (now.secsTo(*task.dueDate) < weekSeconds)
        return 1;
    return 2;
}

// Gives the same rank from plain milliseconds, leaving missing or invalid dates to the QDateTime
// overload. `nowMs` must be the same moment as `now`. A task due exactly 604,800,000 ms ahead gets
// 2, one millisecond less gets 1.
int urgencyRank(const MaintenanceTask &task, const QDateTime &now, qint64 nowMs)
{
    if (task.isCompleted || !task.dueDate || !task.dueDate->isValid() || !now.isValid())
        return urgencyRank(task, now);
    const qint64 due = task.dueDate->toMSecsSinceEpoch();
    if (due < nowMs)
        return 0;
    // secsTo() counts whole seconds towards zero: under a week exactly when the milliseconds are.
    return due - nowMs < weekSeconds * 1000 ? 1 : 2;
}

int compareTitles(const QString &a, const QString &b)
{
    // Built on the first call and reused by every later comparison. Titles differing only in case
    // compare as equal.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

QList<MaintenanceTask> ofKind(QList<MaintenanceTask> tasks, std::optional<TaskKind> kind)
{
    if (kind)
        tasks.removeIf([&](const MaintenanceTask &task) { return task.kind != *kind; });
    return tasks;
}

namespace {

// `tasks` stably sorted by `order` over their keys at `now`.
template <typename Order>
QList<MaintenanceTask> sortedByKeys(const QList<MaintenanceTask> &tasks, const QDateTime &now, Order order)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    QList<OrderKey> keys;
    keys.reserve(tasks.size());
    for (const MaintenanceTask &task : tasks)
        keys.append(orderKey(task, now, nowMs));
    // The keys are sorted, not the tasks, so each task is copied just once, into the result below.
    std::stable_sort(keys.begin(), keys.end(), [&](const OrderKey &a, const OrderKey &b) { return order(a, b) < 0; });
    QList<MaintenanceTask> result;
    result.reserve(tasks.size());
    for (const OrderKey &key : keys)
        result.append(*key.task);
    return result;
}

} // namespace

QList<MaintenanceTask> sorted(QList<MaintenanceTask> tasks, TaskSortField field, bool ascending, const QDateTime &now)
{
    tasks = sortedByKeys(tasks, now, [field](const OrderKey &a, const OrderKey &b) { return compare(a, b, field); });
    // Reversing the finished order also reverses ties: A and B tied before C become C, B, A.
    if (!ascending)
        std::reverse(tasks.begin(), tasks.end());
    return tasks;
}

QList<TaskCategorySection> sections(const QList<MaintenanceTask> &tasks, const QDateTime &now)
{
    QList<TaskCategorySection> result;
    for (TaskCategory category : allCases<TaskCategory>()) {
        TaskCategorySection section {category, {}};
        for (const MaintenanceTask &task : tasks) {
            if (task.category == category)
                section.tasks.append(task);
        }
        // A category without tasks gets no section.
        if (section.tasks.isEmpty())
            continue;
        section.tasks = sortedByKeys(section.tasks, now, compareUrgency);
        result.append(std::move(section));
    }
    return result;
}

} // namespace TaskListOrdering
