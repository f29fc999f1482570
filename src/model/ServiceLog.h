#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/Result.h"
#include "model/TaskCategory.h"
#include "model/TaskEnums.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// One part used in a service, with the cost of one unit.
struct PartUsage {
    QUuid id = QUuid::createUuid();
    QString name;
    double quantity = 0;
    QString partNumber;
    std::optional<double> cost;

    void toJSON(JsonWriter &writer) const;
    static Result<PartUsage> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const PartUsage &, const PartUsage &) = default;
};

size_t qHash(const PartUsage &part, size_t seed = 0);

// One entry of a vessel's service history: a maintenance task carried out, with the meter
// reading at the time, the technician's notes, who did it, its own cost and the parts used.
//
// A plain value. Its cache form is read strictly: every key but "equipmentID" and "cost" is
// required and nothing is repaired with a default, so a damaged record is reported, never passed
// off as a real service entry.
struct ServiceLog {
    QUuid id = QUuid::createUuid();
    QUuid taskID;
    QUuid vesselID;
    std::optional<QUuid> equipmentID;
    QString taskTitle;
    TaskCategory category = TaskCategory::other;
    TaskKind kind = TaskKind::plannedMaintenance;
    QDateTime completedDate = Clock::now();
    double engineHoursAtService = 0;
    QString technicianNotes;
    // The cost of the service itself, beside the parts.
    std::optional<double> cost;
    QString completedBy;
    QList<PartUsage> partsUsed;

    // The parts (quantity times unit cost; a part without a cost adds nothing) plus the record's
    // own cost. Nothing is rounded; negative values are summed as they are.
    double totalCost() const;
    // What the history table sorts its cost column by: the total when above 0, otherwise -1, so
    // records without a cost sort together before the cheapest record with one.
    double sortableCost() const;

    void toJSON(JsonWriter &writer) const;
    static Result<ServiceLog> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const ServiceLog &, const ServiceLog &) = default;
};

// Every member moves by a copy of its bytes (Qt's strings, lists and dates, plain values), so the
// store's long lists of these records shift and grow by moving memory, not record by record.
Q_DECLARE_TYPEINFO(ServiceLog, Q_RELOCATABLE_TYPE);
