/*
 * Turns log entries into JSON and back, whole or as the separate texts of their three lists. Both
 * entry readers, one over a parsed object and one over a row's raw text, run the same template, so
 * keys and defaults cannot drift apart between them; they differ in when they give up and how they
 * report it. The list columns are read by wrapping the array in an object and reusing the lenient
 * list reading of a whole entry.
 */
#include "model/ShipsLogEntry.h"

#include "model/BlankRecord.h"
#include "model/CachedRowReading.h"
#include "model/JsonReader.h"
#include "model/JsonRowReader.h"
#include "model/JsonWriter.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// An element list of a row column, read as the entry reads its own lists.
template <typename T>
QList<T> listFromText(const QByteArray &text)
{
    // Text that is not JSON, and JSON that is not an array, such as an object or null, both end as
    // an empty list with no error passed on.
    const Result<QJsonValue> parsed = parseJSON(text);
    if (!parsed || !parsed->isArray())
        return {};
    // The reader finds a list under a key of an object, so the bare array is put under a throwaway
    // one: [a, b] becomes {"list": [a, b]}. The name matters only in that both lines must use the
    // same.
    QJsonObject holder;
    holder.insert("list"_L1, parsed.value());
    return LenientReader(holder, JsonCoding::cache()).records<T>("list"_L1);
}

} // namespace

void ShipsLogEntry::toJSON(JsonWriter &w) const
{
    // The keys must match those in readShipsLogEntry. One spelled differently there raises no
    // error: the field just reads back as its default.
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("date"_L1, date);
    w.field("engineHours"_L1, engineHours);
    w.optionalField("hoursUnderway"_L1, hoursUnderway);
    w.field("departurePort"_L1, departurePort);
    w.field("arrivalPort"_L1, arrivalPort);
    w.optionalField("distanceNM"_L1, distanceNM);
    w.optionalField("fuelUsedGallons"_L1, fuelUsedGallons);
    w.optionalField("fuelUsedLitres"_L1, fuelUsedLitres);
    w.optionalField("windSpeedKnots"_L1, windSpeedKnots);
    w.field("windDirection"_L1, windDirection);
    w.optionalField("waveHeightFeet"_L1, waveHeightFeet);
    w.field("seaState"_L1, seaState);
    w.field("weather"_L1, weather);
    w.field("crewCount"_L1, crewCount);
    w.field("notes"_L1, notes);
    w.field("skipper"_L1, skipper);
    w.objectArrayField("guests"_L1, guests);
    w.objectArrayField("crewRoster"_L1, crewRoster);
    w.objectArrayField("tripLog"_L1, tripLog);
    w.endObject();
}

namespace {
// One reading for both readers: LenientReader over a parsed object, JsonRowLenientReader over a row's text.
template <typename Reader>
ShipsLogEntry readShipsLogEntry(const Reader &r)
{
    // All 21 fields are assigned below, so nothing of the blank record is left in the result. A
    // new field needs its own line here, or it keeps whatever the blank record holds.
    ShipsLogEntry e = blankRecord<ShipsLogEntry>();
    e.id = r.uuidOrNew("id"_L1);
    // Without a readable vessel the entry belongs to none: a fresh id matches no vessel.
    e.vesselID = r.uuidOrNew("vesselID"_L1);
    e.date = r.date("date"_L1, Clock::now());
    e.engineHours = r.number("engineHours"_L1, 0);
    e.hoursUnderway = r.optionalNumber("hoursUnderway"_L1);
    e.departurePort = r.text("departurePort"_L1);
    e.arrivalPort = r.text("arrivalPort"_L1);
    e.distanceNM = r.optionalNumber("distanceNM"_L1);
    e.fuelUsedGallons = r.optionalNumber("fuelUsedGallons"_L1);
    e.fuelUsedLitres = r.optionalNumber("fuelUsedLitres"_L1);
    e.windSpeedKnots = r.optionalNumber("windSpeedKnots"_L1);
    e.windDirection = r.text("windDirection"_L1);
    e.waveHeightFeet = r.optionalNumber("waveHeightFeet"_L1);
    e.seaState = r.enumeration("seaState"_L1, SeaState::calm);
    e.weather = r.enumeration("weather"_L1, WeatherCondition::sunny);
    // A count that does not fit an int is as unreadable as one of the wrong type.
    const qint64 crew = r.integer("crewCount"_L1, 1);
    // The range is tested on the 64-bit value before narrowing: 3000000000 does not fit and gives
    // 1, where a bare cast would wrap to -1294967296. Zero and negative counts that fit are kept
    // as read.
    e.crewCount = crew >= std::numeric_limits<int>::min() && crew <= std::numeric_limits<int>::max() ? int(crew) : 1;
    e.notes = r.text("notes"_L1);
    e.skipper = r.text("skipper"_L1);
    // The word template is required because the type of r depends on Reader; without it the
    // compiler would take the < for a comparison.
    e.guests = r.template records<GuestManifestEntry>("guests"_L1);
    e.crewRoster = r.template records<CrewDutyEntry>("crewRoster"_L1);
    e.tripLog = r.template records<TripLogEntry>("tripLog"_L1);
    return e;
}
} // namespace

Result<ShipsLogEntry> ShipsLogEntry::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    if (!value.isObject())
        return notAnObjectError();
    return readShipsLogEntry(LenientReader(value.toObject(), coding));
}

std::optional<ShipsLogEntry> readCachedRow(QByteArrayView json, JsonRowTexts &texts, std::type_identity<ShipsLogEntry>)
{
    JsonRow row;
    if (!row.parse(json))
        return std::nullopt;
    const JsonRowLenientReader r(row, &texts);
    ShipsLogEntry e = readShipsLogEntry(r);
    // Can be asked only after the reading, since the reader has looked at no key before it. A
    // declined row is given up whole, even the fields already read.
    if (r.declined())
        return std::nullopt;
    return e;
}

std::optional<QByteArray> ShipsLogEntry::guestsJSONText() const
{
    // The coding must stay the one listFromText reads with; the same holds for the other two
    // lists.
    return encodeJSONArray(guests, JsonCoding::cache());
}

std::optional<QByteArray> ShipsLogEntry::crewRosterJSONText() const
{
    return encodeJSONArray(crewRoster, JsonCoding::cache());
}

std::optional<QByteArray> ShipsLogEntry::tripLogJSONText() const
{
    return encodeJSONArray(tripLog, JsonCoding::cache());
}

QList<GuestManifestEntry> ShipsLogEntry::guestsFromJSONText(const QByteArray &text)
{
    return listFromText<GuestManifestEntry>(text);
}

QList<CrewDutyEntry> ShipsLogEntry::crewRosterFromJSONText(const QByteArray &text)
{
    return listFromText<CrewDutyEntry>(text);
}

QList<TripLogEntry> ShipsLogEntry::tripLogFromJSONText(const QByteArray &text)
{
    return listFromText<TripLogEntry>(text);
}
