#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/SavedWaypoint.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

class JsonWriter;

// The columns of the cloud table "saved_waypoints", in order. Every column is required; there is
// no vessel column, the waypoint library belongs to the account.
enum class SBSavedWaypointColumn {
    id,
    userId,
    accountId,
    name,
    latitude,
    longitude,
    notes,
    category,
    createdAt,
    updatedAt,
};

template <>
struct RawEnumTable<SBSavedWaypointColumn> {
    using C = SBSavedWaypointColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::name, "name", R},
        Row {C::latitude, "latitude", R},
        Row {C::longitude, "longitude", R},
        Row {C::notes, "notes", R},
        Row {C::category, "category", R},
        Row {C::createdAt, "created_at", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "saved_waypoints": every field of a SavedWaypoint has its column.
struct SBSavedWaypointRow {
    using Column = SBSavedWaypointColumn;
    using Record = SavedWaypoint;
    static constexpr QLatin1StringView tableName {"saved_waypoints"};

    QString id;
    QString userId;
    QString accountId;
    QString name;
    double latitude = 0;
    double longitude = 0;
    QString notes;
    QString category;
    QDateTime createdAt;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBSavedWaypointRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBSavedWaypointRow &, const SBSavedWaypointRow &) = default;
};

// Fails when a coordinate is not a finite number.
RowResult<SBSavedWaypointRow> toRow(const SavedWaypoint &waypoint, const QString &userId, const QString &accountId);
SavedWaypoint fromRow(const SBSavedWaypointRow &row);
