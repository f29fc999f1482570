#pragma once

#include "model/Clock.h"
#include "model/CrewDutyEntry.h"
#include "model/GuestManifestEntry.h"
#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/Result.h"
#include "model/TripLogEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// The state of the sea logged with an entry. The raw text is stored and shown.
enum class SeaState { calm, slight, moderate, rough, veryRough };

struct SeaStateRow {
    SeaState value;
    const char *raw;
};

template <>
struct RawEnumTable<SeaState> {
    static constexpr std::array rows {
        SeaStateRow {SeaState::calm, "Calm"},
        SeaStateRow {SeaState::slight, "Slight"},
        SeaStateRow {SeaState::moderate, "Moderate"},
        SeaStateRow {SeaState::rough, "Rough"},
        SeaStateRow {SeaState::veryRough, "Very Rough"},
    };
};

// The weather logged with an entry. The raw text is stored and shown.
enum class WeatherCondition { sunny, partCloud, overcast, rain, storm, fog };

struct WeatherConditionRow {
    WeatherCondition value;
    const char *raw;
};

template <>
struct RawEnumTable<WeatherCondition> {
    static constexpr std::array rows {
        WeatherConditionRow {WeatherCondition::sunny, "Sunny"},
        WeatherConditionRow {WeatherCondition::partCloud, "Partly Cloudy"},
        WeatherConditionRow {WeatherCondition::overcast, "Overcast"},
        WeatherConditionRow {WeatherCondition::rain, "Rain"},
        WeatherConditionRow {WeatherCondition::storm, "Storm"},
        WeatherConditionRow {WeatherCondition::fog, "Fog"},
    };
};

// One entry of a vessel's ship's log: a passage or a day under way, with the guests aboard, the
// duty roster and the trip journal travelling inside it.
//
// An absent optional number means nothing was recorded, which is not the same as 0; the two fuel
// figures are independent and never converted into each other.
//
// The cache form is read leniently, key by key: a key that is missing, null, of the wrong type or
// an unknown enumeration text takes its default and reading goes on; only a value that is not an
// object fails. In the three lists an element that cannot be read is dropped and the others kept,
// so one damaged journal note never costs the whole journal.
//
// Every member has an initialiser, so a designated initialiser may give only the fields it sets.
struct ShipsLogEntry {
    QUuid id = QUuid::createUuid();
    QUuid vesselID {};
    QDateTime date = Clock::now();
    double engineHours = 0;
    std::optional<double> hoursUnderway {};
    QString departurePort {};
    QString arrivalPort {};
    std::optional<double> distanceNM {};
    std::optional<double> fuelUsedGallons {};
    std::optional<double> fuelUsedLitres {};
    std::optional<double> windSpeedKnots {};
    QString windDirection {}; // as typed, e.g. a compass point
    std::optional<double> waveHeightFeet {};
    SeaState seaState = SeaState::calm;
    WeatherCondition weather = WeatherCondition::sunny;
    int crewCount = 1;
    QString notes {};
    QString skipper {};
    QList<GuestManifestEntry> guests {};
    QList<CrewDutyEntry> crewRoster {};
    QList<TripLogEntry> tripLog {};

    void toJSON(JsonWriter &writer) const;
    static Result<ShipsLogEntry> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    // The JSON texts of the cloud row's three list columns: an array of element objects in the
    // cache form. Nothing when a list cannot be encoded.
    std::optional<QByteArray> guestsJSONText() const;
    std::optional<QByteArray> crewRosterJSONText() const;
    std::optional<QByteArray> tripLogJSONText() const;
    // Reads a list column back: a text that is not a JSON array gives an empty list; an element
    // that cannot be read is dropped and the others kept in order.
    static QList<GuestManifestEntry> guestsFromJSONText(const QByteArray &text);
    static QList<CrewDutyEntry> crewRosterFromJSONText(const QByteArray &text);
    static QList<TripLogEntry> tripLogFromJSONText(const QByteArray &text);

    // All 21 fields in order; a NaN equals nothing, and list order matters.
    friend bool operator==(const ShipsLogEntry &, const ShipsLogEntry &) = default;
};

// Every member moves by a copy of its bytes (Qt's strings, lists and dates, plain values), so the
// store's long lists of these records shift and grow by moving memory, not record by record.
Q_DECLARE_TYPEINFO(ShipsLogEntry, Q_RELOCATABLE_TYPE);
