#pragma once

#include "model/MaintenanceTask.h"

#include <QList>

#include <algorithm>
#include <utility>

// Sorts tasks by a key computed once per task. The sort is stable in both directions: tasks with
// equal keys keep their input order, so "descending" is not the reverse of "ascending".
template <typename KeyOf>
QList<MaintenanceTask> stableSortedByKey(const QList<MaintenanceTask> &tasks, KeyOf keyOf, bool ascending)
{
    using Key = decltype(keyOf(tasks.first()));
    QList<std::pair<Key, qsizetype>> keyed;
    keyed.reserve(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i)
        keyed.append({keyOf(tasks[i]), i});
    std::stable_sort(keyed.begin(), keyed.end(),
        [ascending](const auto &a, const auto &b) { return ascending ? a.first < b.first : b.first < a.first; });
    QList<MaintenanceTask> sorted;
    sorted.reserve(tasks.size());
    for (const auto &entry : keyed)
        sorted.append(tasks[entry.second]);
    return sorted;
}
