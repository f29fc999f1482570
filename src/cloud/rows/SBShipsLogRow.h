#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/ShipsLogEntry.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "ships_log", in order.
enum class SBShipsLogColumn {
    id,
    userId,
    accountId,
    vesselId,
    date,
    engineHours,
    hoursUnderway,
    departurePort,
    arrivalPort,
    distanceNm,
    fuelUsedGallons,
    weather,
    seaState,
    crewCount,
    notes,
    skipper,
    guests,
    crewRoster,
    tripLog,
    windSpeedKnots,
    windDirection,
    waveHeightFeet,
    updatedAt,
};

template <>
struct RawEnumTable<SBShipsLogColumn> {
    using C = SBShipsLogColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::date, "date", R},
        Row {C::engineHours, "engine_hours", R},
        Row {C::hoursUnderway, "hours_underway", O},
        Row {C::departurePort, "departure_port", R},
        Row {C::arrivalPort, "arrival_port", R},
        Row {C::distanceNm, "distance_nm", O},
        Row {C::fuelUsedGallons, "fuel_used_gallons", O},
        Row {C::weather, "weather", R},
        Row {C::seaState, "sea_state", R},
        Row {C::crewCount, "crew_count", R},
        Row {C::notes, "notes", R},
        Row {C::skipper, "skipper", R},
        Row {C::guests, "guests", O},
        Row {C::crewRoster, "crew_roster", O},
        Row {C::tripLog, "trip_log", O},
        Row {C::windSpeedKnots, "wind_speed_knots", O},
        Row {C::windDirection, "wind_direction", O},
        Row {C::waveHeightFeet, "wave_height_feet", O},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "ships_log": the cloud form of a ShipsLogEntry. The guest list, the duty roster and
// the trip journal travel as JSON arrays in the cache form of their entries. The fuel used in
// litres has no column.
struct SBShipsLogRow {
    using Column = SBShipsLogColumn;
    using Record = ShipsLogEntry;
    static constexpr QLatin1StringView tableName {"ships_log"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QDateTime date;
    double engineHours = 0;
    std::optional<double> hoursUnderway;
    QString departurePort;
    QString arrivalPort;
    std::optional<double> distanceNm;
    std::optional<double> fuelUsedGallons;
    QString weather;
    QString seaState;
    qint64 crewCount = 0;
    QString notes;
    QString skipper;
    std::optional<QString> guests;
    std::optional<QString> crewRoster;
    std::optional<QString> tripLog;
    std::optional<double> windSpeedKnots;
    std::optional<QString> windDirection;
    std::optional<double> waveHeightFeet;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBShipsLogRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBShipsLogRow &, const SBShipsLogRow &) = default;
};

// The row pushed for a log entry, stamped now. Empty lists are sent as "[]" and an empty wind
// direction as null. Fails when a number is not finite or a list cannot be written.
RowResult<SBShipsLogRow> toRow(const ShipsLogEntry &entry, const QString &userId, const QString &accountId);
// The entry a pulled row describes. Weather `sunny` and sea state `calm` for unknown texts. Each
// list is read by itself: an entry of a list that cannot be read (an unknown role or category) is
// dropped and the rest of that list kept; a text that is not an array gives an empty list. The
// fuel used in litres is that of `existing`, else none.
ShipsLogEntry fromRow(const SBShipsLogRow &row, const ShipsLogEntry *existing = nullptr);
