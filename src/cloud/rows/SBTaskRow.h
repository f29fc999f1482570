#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/MaintenanceTask.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "maintenance_tasks", in order. hour_source is ours: it carries
// the meter that an hour-based task reads, which would otherwise fall back to engine 1 on every
// other device.
enum class SBTaskColumn {
    id,
    userId,
    accountId,
    vesselId,
    title,
    notes,
    category,
    triggerType,
    isCompleted,
    dueDate,
    recurringDays,
    dueAtEngineHours,
    recurringEngineHours,
    photoPathsJson,
    priority,
    snoozedUntil,
    kind,
    hourSource,
    updatedAt,
};

template <>
struct RawEnumTable<SBTaskColumn> {
    using C = SBTaskColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::title, "title", R},
        Row {C::notes, "notes", R},
        Row {C::category, "category", R},
        Row {C::triggerType, "trigger_type", R},
        Row {C::isCompleted, "is_completed", R},
        Row {C::dueDate, "due_date", O},
        Row {C::recurringDays, "recurring_days", O},
        Row {C::dueAtEngineHours, "due_at_engine_hours", O},
        Row {C::recurringEngineHours, "recurring_engine_hours", O},
        Row {C::photoPathsJson, "photo_paths_json", O},
        Row {C::priority, "priority", O},
        Row {C::snoozedUntil, "snoozed_until", O},
        Row {C::kind, "kind", O},
        Row {C::hourSource, "hour_source", O},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "maintenance_tasks": the cloud form of a MaintenanceTask. Photo bytes never travel;
// the photos' storage paths do, as a JSON array of texts.
struct SBTaskRow {
    using Column = SBTaskColumn;
    using Record = MaintenanceTask;
    static constexpr QLatin1StringView tableName {"maintenance_tasks"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString title;
    QString notes;
    QString category;
    QString triggerType;
    bool isCompleted = false;
    std::optional<QDateTime> dueDate;
    std::optional<qint64> recurringDays;
    std::optional<double> dueAtEngineHours;
    std::optional<double> recurringEngineHours;
    std::optional<QString> photoPathsJson;
    std::optional<QString> priority;
    std::optional<QDateTime> snoozedUntil;
    std::optional<QString> kind;
    std::optional<QString> hourSource;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBTaskRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBTaskRow &, const SBTaskRow &) = default;
};

// The row pushed for a task, stamped now. Priority, kind and hour source are always sent; the
// photo paths are "[]" when there are none, so that removing the last photo reaches the server.
// Fails when a number is not finite.
RowResult<SBTaskRow> toRow(const MaintenanceTask &task, const QString &userId, const QString &accountId);
// The task a pulled row describes. Unknown texts: category `other`, trigger `date`, priority
// `medium`, kind `plannedMaintenance`. The hour source is the row's when it names a meter, else
// that of `existing`, else `engine`. Photo bytes come from `existing` (the row has none). The
// photo paths are read element by element: an element that is not a text is dropped, a text that
// is not an array gives no paths.
MaintenanceTask fromRow(const SBTaskRow &row, const MaintenanceTask *existing = nullptr);
