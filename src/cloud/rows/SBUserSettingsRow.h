#pragma once

#include "cloud/rows/RowCoding.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "user_settings", in order. One row per user, keyed by user_id;
// there is no id, account_id or vessel_id.
enum class SBUserSettingsColumn {
    userId,
    selectedVesselId,
    weatherLocation,
    tideStationId,
    tideStationName,
    onboardingComplete,
    displayName,
    appVersion,
    updatedAt,
};

template <>
struct RawEnumTable<SBUserSettingsColumn> {
    using C = SBUserSettingsColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::userId, "user_id", R},
        Row {C::selectedVesselId, "selected_vessel_id", O},
        Row {C::weatherLocation, "weather_location", O},
        Row {C::tideStationId, "tide_station_id", O},
        Row {C::tideStationName, "tide_station_name", O},
        Row {C::onboardingComplete, "onboarding_complete", R},
        Row {C::displayName, "display_name", O},
        Row {C::appVersion, "app_version", O},
        Row {C::updatedAt, "updated_at", R},
    };
};

// The row of "user_settings": the preferences that follow a user from device to device. The view
// model builds it from its state and the user defaults and applies a pulled one.
//
// Unlike the record rows, an absent optional column is left out of the pushed object rather than
// sent as null: the row is built from whatever this device has stored, and "nothing stored here"
// (a fresh install) must not erase what another device set. The tide station id is a station
// code, not a UUID.
struct SBUserSettingsRow {
    using Column = SBUserSettingsColumn;
    static constexpr QLatin1StringView tableName {"user_settings"};

    QString userId;
    std::optional<QString> selectedVesselId;
    std::optional<QString> weatherLocation;
    std::optional<QString> tideStationId;
    std::optional<QString> tideStationName;
    bool onboardingComplete = false;
    std::optional<QString> displayName;
    std::optional<QString> appVersion;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBUserSettingsRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    // The selected vessel's id as upper-case UUID text; absent when none is selected.
    static std::optional<QString> vesselIdText(const std::optional<QUuid> &selectedVesselID);
    // The vessel this row selects: its selected_vessel_id read as a UUID in either case; nothing
    // when absent or not a UUID.
    std::optional<QUuid> selectedVessel() const;

    friend bool operator==(const SBUserSettingsRow &, const SBUserSettingsRow &) = default;
};
