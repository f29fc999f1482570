#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/Vessel.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "vessels", in order. The row has no vessel_id: its id is the
// vessel's own, which the other tables' vessel_id columns refer to.
enum class SBVesselColumn {
    id,
    userId,
    accountId,
    name,
    type,
    lengthFeet,
    engineHours,
    engine2Hours,
    engine3Hours,
    generator1Hours,
    generator2Hours,
    hydraulicHours,
    useIsm,
    sortOrder,
    engineHoursUpdatedAt,
    numberOfEngines,
    hasGenerator,
    numberOfGenerators,
    hasHydraulic,
    updatedAt,
};

template <>
struct RawEnumTable<SBVesselColumn> {
    using C = SBVesselColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::name, "name", R},
        Row {C::type, "type", R},
        Row {C::lengthFeet, "length_feet", R},
        Row {C::engineHours, "engine_hours", R},
        Row {C::engine2Hours, "engine2_hours", R},
        Row {C::engine3Hours, "engine3_hours", R},
        Row {C::generator1Hours, "generator1_hours", R},
        Row {C::generator2Hours, "generator2_hours", R},
        Row {C::hydraulicHours, "hydraulic_hours", R},
        Row {C::useIsm, "use_ism", O},
        Row {C::sortOrder, "sort_order", O},
        Row {C::engineHoursUpdatedAt, "engine_hours_updated_at", O},
        Row {C::numberOfEngines, "number_of_engines", O},
        Row {C::hasGenerator, "has_generator", O},
        Row {C::numberOfGenerators, "number_of_generators", O},
        Row {C::hasHydraulic, "has_hydraulic", O},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "vessels": the cloud form of a Vessel. The vessel's notes have no column and never
// leave the device.
struct SBVesselRow {
    using Column = SBVesselColumn;
    using Record = Vessel;
    static constexpr QLatin1StringView tableName {"vessels"};

    QString id;
    QString userId;
    QString accountId;
    QString name;
    QString type;
    double lengthFeet = 0;
    double engineHours = 0;
    double engine2Hours = 0;
    double engine3Hours = 0;
    double generator1Hours = 0;
    double generator2Hours = 0;
    double hydraulicHours = 0;
    // Optional in the table although a vessel always has them: older rows may lack them.
    std::optional<bool> useIsm;
    std::optional<qint64> sortOrder;
    std::optional<QDateTime> engineHoursUpdatedAt;
    std::optional<qint64> numberOfEngines;
    std::optional<bool> hasGenerator;
    std::optional<qint64> numberOfGenerators;
    std::optional<bool> hasHydraulic;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBVesselRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBVesselRow &, const SBVesselRow &) = default;
};

// The row pushed for a vessel, stamped now. Fails when a meter reading or the length is not a
// finite number.
RowResult<SBVesselRow> toRow(const Vessel &vessel, const QString &userId, const QString &accountId);
// The vessel a pulled row describes. Missing optional columns take the defaults of a new vessel
// (ISM in use, sort order 0, three engines, two generators, hydraulics). The notes are those of
// `existing` (the local vessel with the same id), else empty.
Vessel fromRow(const SBVesselRow &row, const Vessel *existing = nullptr);
