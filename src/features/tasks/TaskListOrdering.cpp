#include "features/tasks/TaskListOrdering.h"

#include <QCollator>

#include <algorithm>

namespace TaskListOrdering {

namespace {

constexpr qint64 weekSeconds = 604'800;

} // namespace

bool before(const MaintenanceTask &a, const MaintenanceTask &b, TaskSortField field, const QDateTime &now)
{
    switch (field) {
    case TaskSortField::name: return compareTitles(a.title, b.title) < 0;
    case TaskSortField::category: {
        const int byCategory = compareTitles(rawValue(a.category), rawValue(b.category));
        if (rawValue(a.category) == rawValue(b.category))
            return compareTitles(a.title, b.title) < 0;
        return byCategory < 0;
    }
    case TaskSortField::due:
        if (a.dueDate && b.dueDate)
            return *a.dueDate < *b.dueDate;
        if (a.dueDate || b.dueDate)
            return bool(a.dueDate);
        return compareTitles(a.title, b.title) < 0;
    case TaskSortField::status: return urgencyRank(a, now) < urgencyRank(b, now);
    }
    return false;
}

bool urgencyBefore(const MaintenanceTask &a, const MaintenanceTask &b, const QDateTime &now)
{
    const int rankA = urgencyRank(a, now);
    const int rankB = urgencyRank(b, now);
    if (rankA != rankB)
        return rankA < rankB;
    if (a.dueDate && b.dueDate && *a.dueDate != *b.dueDate)
        return *a.dueDate < *b.dueDate;
    if (bool(a.dueDate) != bool(b.dueDate))
        return bool(a.dueDate);
    return compareTitles(a.title, b.title) < 0;
}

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

QList<MaintenanceTask> sorted(QList<MaintenanceTask> tasks, TaskSortField field, bool ascending, const QDateTime &now)
{
    std::stable_sort(tasks.begin(), tasks.end(),
        [&](const MaintenanceTask &a, const MaintenanceTask &b) { return before(a, b, field, now); });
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
        if (section.tasks.isEmpty())
            continue;
        std::stable_sort(section.tasks.begin(), section.tasks.end(),
            [&](const MaintenanceTask &a, const MaintenanceTask &b) { return urgencyBefore(a, b, now); });
        result.append(std::move(section));
    }
    return result;
}

} // namespace TaskListOrdering
