#pragma once

#include "model/HourSource.h"
#include "model/JsonCoding.h"
#include "model/Result.h"
#include "model/TaskCategory.h"
#include "model/TaskDueStatus.h"
#include "model/TaskEnums.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// One item of a vessel's maintenance schedule: planned maintenance, a deficiency found on board
// or a warranty item, falling due at a date, at a reading of one hour meter, or at whichever
// comes first.
//
// A plain value: the view model owns the list and changes it. The cache form is read leniently,
// key by key, so one damaged task never costs the user the rest of the schedule; reading must
// never fail for anything but a value that is not an object.
struct MaintenanceTask {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QString title;
    QString notes;
    TaskCategory category = TaskCategory::other;
    TriggerType triggerType = TriggerType::date;
    // The meter that dueAtEngineHours and recurringEngineHours refer to.
    HourSource hourSource = HourSource::engine;
    std::optional<QDateTime> dueDate;
    std::optional<int> recurringDays;
    std::optional<double> dueAtEngineHours;
    std::optional<double> recurringEngineHours;
    TaskPriority priority = TaskPriority::medium;
    TaskKind kind = TaskKind::plannedMaintenance;
    // Only a reminder for the user; the due status ignores it.
    std::optional<QDateTime> snoozedUntil;
    bool isCompleted = false;
    // Photos held inside the record by older data; current photos are files named in photoPaths.
    QList<QByteArray> photoData;
    QList<QString> photoPaths;

    // The urgency of the task, given the current reading of its hour meter. Looks at which
    // targets are present, not at triggerType.
    TaskDueStatus dueStatus(double currentReading) const;
    // Whole calendar days from now to dueDate (remainder dropped toward zero); nothing without a
    // due date.
    std::optional<int> daysUntilDue() const;

    void toJSON(JsonWriter &writer) const;
    static Result<MaintenanceTask> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const MaintenanceTask &, const MaintenanceTask &) = default;
};

// Every member moves by a copy of its bytes (Qt's strings, lists and dates, plain values), so the
// store's long lists of these records shift and grow by moving memory, not record by record.
Q_DECLARE_TYPEINFO(MaintenanceTask, Q_RELOCATABLE_TYPE);
