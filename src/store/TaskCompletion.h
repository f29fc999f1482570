#pragma once

#include "model/MaintenanceTask.h"
#include "model/ServiceLog.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class AppViewModel;

// Completing a task: the task is marked done, the meter readings taken at completion raise the
// vessel's meters, a service-log entry records the work (with the parts that have a name), and a
// recurring task gets its next occurrence (next due date and/or hour target, its own copies of
// the photos). Every record goes through its collection, so each costs one row.

// Completes `task` (nothing happens when the store does not hold it). `readings` are keyed by the
// completion form's meter keys ("engine1", "engine2", "generator1", ...).
void completeTask(AppViewModel &store, const MaintenanceTask &task, const QString &notes, std::optional<double> cost,
    std::optional<QUuid> equipmentID, const QString &completedBy, const QList<PartUsage> &parts,
    const QHash<QString, double> &readings);

// Raises the meters of the vessel at `vesselIndex` to the readings that are higher; a meter is
// never lowered, and unknown keys and an index out of range change nothing.
void applyMeterReadings(AppViewModel &store, const QHash<QString, double> &readings, qsizetype vesselIndex);

// `days` calendar days after `date` in the calendar's zone (a day is 23 or 25 hours across a
// daylight-saving change).
QDateTime addCalendarDays(const QDateTime &date, int days);
