#pragma once

#include "model/MaintenanceTask.h"

#include <QList>
#include <QString>
#include <QUuid>

// `count` open tasks of `vesselID` named "Task 0", "Task 1", …: a list long enough to be pulled in
// pages or counted in thousands.
inline QList<MaintenanceTask> numberedTasks(const QUuid &vesselID, int count)
{
    QList<MaintenanceTask> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        MaintenanceTask task;
        task.vesselID = vesselID;
        task.title = QStringLiteral("Task %1").arg(i);
        tasks.append(task);
    }
    return tasks;
}
