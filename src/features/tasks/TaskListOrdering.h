#pragma once

#include "model/MaintenanceTask.h"
#include "model/RawEnum.h"
#include "model/TaskCategory.h"
#include "model/TaskEnums.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The field the flat task list is ordered by. The raw text is also the menu label.
enum class TaskSortField { name, category, due, status };

struct TaskSortFieldRow {
    TaskSortField value;
    const char *raw;
    const char *symbol;
};

template <>
struct RawEnumTable<TaskSortField> {
    static constexpr std::array rows {
        TaskSortFieldRow {TaskSortField::name, "Name", "textformat"},
        TaskSortFieldRow {TaskSortField::category, "Category", "tag"},
        TaskSortFieldRow {TaskSortField::due, "Due", "calendar"},
        TaskSortFieldRow {TaskSortField::status, "Status", "flag"},
    };
};

inline QString label(TaskSortField field)
{
    return rawValue(field);
}

inline QString symbol(TaskSortField field)
{
    return QString::fromUtf8(enumRow(field).symbol);
}

inline size_t qHash(TaskSortField field, size_t seed = 0)
{
    return ::qHash(rawValue(field), seed);
}

// One category's part of the grouped task list; never empty.
struct TaskCategorySection {
    TaskCategory category;
    QList<MaintenanceTask> tasks;
};

// How the task list narrows, orders and groups the tasks it is given. Plain functions of the
// tasks and the moment they are ordered at, so the screen and its tests share one rule; they
// never change a task.
namespace TaskListOrdering {

// 0 overdue, 1 due within a week, 2 later or undated, 3 completed. Only the due date counts (not
// the hour target, the snooze or the priority), and the week is 604,800 seconds, not calendar days.
int urgencyRank(const MaintenanceTask &task, const QDateTime &now);
// The same, with `nowMs` being `now` in milliseconds since the epoch: for passes over many tasks,
// each judged by two comparisons.
int urgencyRank(const MaintenanceTask &task, const QDateTime &now, qint64 nowMs);

// What the orders below compare of one task, read once per task for a whole sort rather than
// twice per comparison. Points into the task, which must outlive it.
struct OrderKey {
    const MaintenanceTask *task = nullptr;
    qint64 due = 0; // the due date in milliseconds since the epoch, when it is set and valid
    int rank = 0; // urgencyRank at the moment the key was read
    TaskCategory category = TaskCategory::engine;
    bool dated = false;
    bool datedValid = false;
};

// The key of `task` at `now` (`nowMs` being `now` in milliseconds since the epoch).
OrderKey orderKey(const MaintenanceTask &task, const QDateTime &now, qint64 nowMs);

// Three-way (negative: a first; 0: a tie), in the flat order of one field, before any reversal.
int compare(const OrderKey &a, const OrderKey &b, TaskSortField field);
// Three-way within a category section: rank, then the earlier due date, dated before undated,
// then the title.
int compareUrgency(const OrderKey &a, const OrderKey &b);
// Three-way in the grouped order: category (declaration order), then compareUrgency.
int compareGrouped(const OrderKey &a, const OrderKey &b);

// "a before b" in the flat order of one field, before any reversal.
bool before(const MaintenanceTask &a, const MaintenanceTask &b, TaskSortField field, const QDateTime &now);

// "a before b" within a category section (compareUrgency).
bool urgencyBefore(const MaintenanceTask &a, const MaintenanceTask &b, const QDateTime &now);

// Localized, case-insensitive title order; titles differing only in case are not separated.
int compareTitles(const QString &a, const QString &b);

// The tasks of one kind (all of them without a kind), in their order.
QList<MaintenanceTask> ofKind(QList<MaintenanceTask> tasks, std::optional<TaskKind> kind);

// The flat order: a stable sort by the field, the whole sequence reversed when descending (ties,
// secondary keys and undated tasks included).
QList<MaintenanceTask> sorted(QList<MaintenanceTask> tasks, TaskSortField field, bool ascending, const QDateTime &now);

// One section per category that has tasks, in category declaration order; each section in
// urgency order (rank, then the earlier due date, dated before undated, then the title).
QList<TaskCategorySection> sections(const QList<MaintenanceTask> &tasks, const QDateTime &now);

} // namespace TaskListOrdering
