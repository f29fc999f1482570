#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/ServiceLog.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "service_logs", in order. vessel_id comes after task_id here.
enum class SBServiceLogColumn {
    id,
    userId,
    accountId,
    taskId,
    vesselId,
    taskTitle,
    category,
    completedDate,
    engineHoursAtService,
    technicianNotes,
    cost,
    completedBy,
    equipmentId,
    partsUsed,
    kind,
    updatedAt,
};

template <>
struct RawEnumTable<SBServiceLogColumn> {
    using C = SBServiceLogColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::taskId, "task_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::taskTitle, "task_title", R},
        Row {C::category, "category", R},
        Row {C::completedDate, "completed_date", R},
        Row {C::engineHoursAtService, "engine_hours_at_service", R},
        Row {C::technicianNotes, "technician_notes", R},
        Row {C::cost, "cost", O},
        Row {C::completedBy, "completed_by", O},
        Row {C::equipmentId, "equipment_id", O},
        Row {C::partsUsed, "parts_used", O},
        Row {C::kind, "kind", O},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "service_logs": the cloud form of a ServiceLog. Every field of the record has a
// column; the parts used travel as a JSON array in the cache form of PartUsage.
struct SBServiceLogRow {
    using Column = SBServiceLogColumn;
    using Record = ServiceLog;
    static constexpr QLatin1StringView tableName {"service_logs"};

    QString id;
    QString userId;
    QString accountId;
    QString taskId;
    QString vesselId;
    QString taskTitle;
    QString category;
    QDateTime completedDate;
    double engineHoursAtService = 0;
    QString technicianNotes;
    std::optional<double> cost;
    std::optional<QString> completedBy;
    std::optional<QString> equipmentId;
    std::optional<QString> partsUsed;
    std::optional<QString> kind;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBServiceLogRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBServiceLogRow &, const SBServiceLogRow &) = default;
};

// The row pushed for a service record, stamped now. An empty completed-by is sent as null and an
// empty parts list as "[]". Fails when a number (the record's or a part's) is not finite.
RowResult<SBServiceLogRow> toRow(const ServiceLog &log, const QString &userId, const QString &accountId);
// The record a pulled row describes. Category `other` and kind `plannedMaintenance` for unknown
// texts; an equipment id that is not a UUID gives none. The parts list is read strictly: a text
// that is not an array of complete parts gives no parts. `existing` is accepted for symmetry with
// the other rows; every field travels, so nothing is taken from it.
ServiceLog fromRow(const SBServiceLogRow &row, const ServiceLog *existing = nullptr);
