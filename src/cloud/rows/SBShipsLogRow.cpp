#include "cloud/rows/SBShipsLogRow.h"

#include "model/Clock.h"

using namespace Qt::Literals::StringLiterals;

void SBShipsLogRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::date, date);
    w.put(C::engineHours, engineHours);
    w.put(C::hoursUnderway, hoursUnderway);
    w.put(C::departurePort, departurePort);
    w.put(C::arrivalPort, arrivalPort);
    w.put(C::distanceNm, distanceNm);
    w.put(C::fuelUsedGallons, fuelUsedGallons);
    w.put(C::weather, weather);
    w.put(C::seaState, seaState);
    w.put(C::crewCount, crewCount);
    w.put(C::notes, notes);
    w.put(C::skipper, skipper);
    w.put(C::guests, guests);
    w.put(C::crewRoster, crewRoster);
    w.put(C::tripLog, tripLog);
    w.put(C::windSpeedKnots, windSpeedKnots);
    w.put(C::windDirection, windDirection);
    w.put(C::waveHeightFeet, waveHeightFeet);
    w.put(C::updatedAt, updatedAt);
}

Result<SBShipsLogRow> SBShipsLogRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBShipsLogRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.date = r.date(C::date);
    row.engineHours = r.number(C::engineHours);
    row.hoursUnderway = r.optionalNumber(C::hoursUnderway);
    row.departurePort = r.text(C::departurePort);
    row.arrivalPort = r.text(C::arrivalPort);
    row.distanceNm = r.optionalNumber(C::distanceNm);
    row.fuelUsedGallons = r.optionalNumber(C::fuelUsedGallons);
    row.weather = r.text(C::weather);
    row.seaState = r.text(C::seaState);
    row.crewCount = r.integer(C::crewCount);
    row.notes = r.text(C::notes);
    row.skipper = r.text(C::skipper);
    row.guests = r.optionalText(C::guests);
    row.crewRoster = r.optionalText(C::crewRoster);
    row.tripLog = r.optionalText(C::tripLog);
    row.windSpeedKnots = r.optionalNumber(C::windSpeedKnots);
    row.windDirection = r.optionalText(C::windDirection);
    row.waveHeightFeet = r.optionalNumber(C::waveHeightFeet);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBShipsLogRow> toRow(const ShipsLogEntry &entry, const QString &userId, const QString &accountId)
{
    using C = SBShipsLogColumn;
    auto guests = RowCoding::jsonTextColumn(columnName(C::guests), entry.guestsJSONText());
    if (!guests)
        return guests.error();
    auto roster = RowCoding::jsonTextColumn(columnName(C::crewRoster), entry.crewRosterJSONText());
    if (!roster)
        return roster.error();
    auto journal = RowCoding::jsonTextColumn(columnName(C::tripLog), entry.tripLogJSONText());
    if (!journal)
        return journal.error();

    SBShipsLogRow row;
    row.id = RowCoding::uuidText(entry.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(entry.vesselID);
    row.date = entry.date;
    row.engineHours = entry.engineHours;
    row.hoursUnderway = entry.hoursUnderway;
    row.departurePort = entry.departurePort;
    row.arrivalPort = entry.arrivalPort;
    row.distanceNm = entry.distanceNM;
    row.fuelUsedGallons = entry.fuelUsedGallons;
    row.weather = rawValue(entry.weather);
    row.seaState = rawValue(entry.seaState);
    row.crewCount = entry.crewCount;
    row.notes = entry.notes;
    row.skipper = entry.skipper;
    row.guests = guests.value();
    row.crewRoster = roster.value();
    row.tripLog = journal.value();
    row.windSpeedKnots = entry.windSpeedKnots;
    row.windDirection = RowCoding::nonEmpty(entry.windDirection);
    row.waveHeightFeet = entry.waveHeightFeet;
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

ShipsLogEntry fromRow(const SBShipsLogRow &row, const ShipsLogEntry *existing)
{
    ShipsLogEntry e;
    e.id = RowCoding::uuidOrNew(row.id);
    e.vesselID = RowCoding::uuidOrNew(row.vesselId);
    e.date = row.date;
    e.engineHours = row.engineHours;
    e.hoursUnderway = row.hoursUnderway;
    e.departurePort = row.departurePort;
    e.arrivalPort = row.arrivalPort;
    e.distanceNM = row.distanceNm;
    e.fuelUsedGallons = row.fuelUsedGallons;
    // No column: the litres figure stays on the device that recorded it.
    e.fuelUsedLitres = existing ? existing->fuelUsedLitres : std::nullopt;
    e.windSpeedKnots = row.windSpeedKnots;
    e.windDirection = row.windDirection.value_or(QString());
    e.waveHeightFeet = row.waveHeightFeet;
    e.seaState = RowCoding::enumOr(row.seaState, SeaState::calm);
    e.weather = RowCoding::enumOr(row.weather, WeatherCondition::sunny);
    e.crewCount = int(row.crewCount);
    e.notes = row.notes;
    e.skipper = row.skipper;
    if (row.guests)
        e.guests = ShipsLogEntry::guestsFromJSONText(row.guests->toUtf8());
    if (row.crewRoster)
        e.crewRoster = ShipsLogEntry::crewRosterFromJSONText(row.crewRoster->toUtf8());
    if (row.tripLog)
        e.tripLog = ShipsLogEntry::tripLogFromJSONText(row.tripLog->toUtf8());
    return e;
}
