#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/VoyagePlan.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

class JsonWriter;

// The columns of the cloud table "voyage_plans", in order. Every column is required.
enum class SBVoyagePlanColumn {
    id,
    userId,
    accountId,
    vesselId,
    planName,
    dateCreated,
    planJson,
    updatedAt,
};

template <>
struct RawEnumTable<SBVoyagePlanColumn> {
    using C = SBVoyagePlanColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::planName, "plan_name", R},
        Row {C::dateCreated, "date_created", R},
        Row {C::planJson, "plan_json", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "voyage_plans". The whole plan, legs and waypoints included, travels as one JSON text
// (the plan's own snake_case keys, ISO-8601 dates); its name and creation date are repeated as
// columns, and on reading the columns win.
struct SBVoyagePlanRow {
    using Column = SBVoyagePlanColumn;
    using Record = VoyagePlan;
    static constexpr QLatin1StringView tableName {"voyage_plans"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString planName;
    QDateTime dateCreated;
    QString planJson;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBVoyagePlanRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBVoyagePlanRow &, const SBVoyagePlanRow &) = default;
};

// The row pushed for a plan, stamped now. Fails when the plan cannot be written (a number that is
// not finite), rather than sending an empty plan over the stored one.
RowResult<SBVoyagePlanRow> toRow(const VoyagePlan &plan, const QString &userId, const QString &accountId);
// The plan a pulled row describes: the plan text with id, vessel, name and creation date from the
// columns (an id column that is not a UUID leaves the text's id). The plan text is read strictly:
// one bad value anywhere rejects all of it, logs two lines, and gives the body of `existing` (the
// local plan with the same id) or, without one, the blank plan of one empty leg.
VoyagePlan fromRow(const SBVoyagePlanRow &row, const VoyagePlan *existing = nullptr);
