#include "features/ships_log/ShipsLogForm.h"

#include "features/ships_log/ShipsLogValues.h"
#include "model/CrewDutyRole.h"
#include "model/Formatting.h"

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

QString seeded(std::optional<double> value, int decimals)
{
    return value ? Formatting::number(*value, decimals) : QString();
}

// The number a field stands for: what was stored while its text is the one it was seeded with,
// else what the text reads as (none when it is no number).
std::optional<double> fieldValue(const QString &text, std::optional<double> stored, int decimals)
{
    if (text == seeded(stored, decimals))
        return stored;
    return ShipsLogValues::decimal(text);
}

template <typename Row>
QList<Row> keptRows(const QList<Row> &rows)
{
    QList<Row> kept;
    for (const Row &row : rows) {
        if (!ShipsLogForm::isBlankName(row.name))
            kept.append(row);
    }
    return kept;
}

// Writes `value` over `field` when it differs from what the form was seeded with.
template <typename T>
void writeChanged(T &field, const T &value, const T &original)
{
    if (!(value == original))
        field = value;
}

} // namespace

ShipsLogForm ShipsLogForm::forNew(const std::optional<Vessel> &selected, const QDateTime &now)
{
    ShipsLogForm form;
    form.date = now;
    if (selected) {
        form.vesselID = selected->id;
        form.vesselEngineHours = selected->engineHours;
    }
    form.engineHours = Formatting::number(form.vesselEngineHours, 1);
    return form;
}

ShipsLogForm ShipsLogForm::forEdit(const ShipsLogEntry &entry)
{
    ShipsLogForm form;
    form.editing = entry;
    form.vesselID = entry.vesselID;
    form.date = entry.date;
    form.engineHours = Formatting::number(entry.engineHours, 1);
    form.hoursUnderway = seeded(entry.hoursUnderway, 1);
    form.distance = seeded(entry.distanceNM, 1);
    form.fuelGallons = seeded(entry.fuelUsedGallons, 1);
    form.fuelLitres = seeded(entry.fuelUsedLitres, 1);
    form.waveHeight = seeded(entry.waveHeightFeet, 1);
    form.windSpeed = seeded(entry.windSpeedKnots, 0);
    form.departure = entry.departurePort;
    form.arrival = entry.arrivalPort;
    form.windDirection = entry.windDirection;
    form.skipper = entry.skipper;
    form.notes = entry.notes;
    form.seaState = entry.seaState;
    form.weather = entry.weather;
    form.crew = QString::number(entry.crewCount);
    form.guests = entry.guests;
    form.crewRoster = entry.crewRoster;
    return form;
}

bool ShipsLogForm::isBlankName(const QString &name)
{
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

int ShipsLogForm::crewCount() const
{
    if (!crewRoster.isEmpty())
        return int(keptRows(crewRoster).size());
    const std::optional<qint64> typed = ShipsLogValues::whole(crew);
    if (!typed || *typed > std::numeric_limits<int>::max() || *typed < std::numeric_limits<int>::min())
        return 1;
    return int(*typed);
}

std::optional<ShipsLogEntry> ShipsLogForm::newEntry() const
{
    if (editing || !vesselID)
        return std::nullopt;
    ShipsLogEntry entry;
    entry.vesselID = *vesselID;
    entry.date = date;
    // The meter as the vessel had it when the form opened, unless the text was changed.
    entry.engineHours = fieldValue(engineHours, vesselEngineHours, 1).value_or(vesselEngineHours);
    entry.hoursUnderway = ShipsLogValues::decimal(hoursUnderway);
    entry.distanceNM = ShipsLogValues::decimal(distance);
    entry.fuelUsedGallons = ShipsLogValues::decimal(fuelGallons);
    entry.fuelUsedLitres = ShipsLogValues::decimal(fuelLitres);
    entry.windSpeedKnots = ShipsLogValues::decimal(windSpeed);
    entry.waveHeightFeet = ShipsLogValues::decimal(waveHeight);
    entry.departurePort = departure;
    entry.arrivalPort = arrival;
    entry.windDirection = windDirection;
    entry.skipper = skipper;
    entry.notes = notes;
    entry.seaState = seaState;
    entry.weather = weather;
    entry.crewCount = crewCount();
    entry.guests = keptRows(guests);
    entry.crewRoster = keptRows(crewRoster);
    return entry;
}

std::optional<ShipsLogEntry> ShipsLogForm::editedEntry(const ShipsLogEntry &stored) const
{
    if (!editing)
        return std::nullopt;
    const ShipsLogEntry &was = *editing;
    const ShipsLogForm untouched = forEdit(was);
    ShipsLogEntry entry = stored;
    writeChanged(entry.date, date, was.date);
    const std::optional<double> meter = fieldValue(engineHours, was.engineHours, 1);
    writeChanged(entry.engineHours, meter.value_or(was.engineHours), was.engineHours);
    writeChanged(entry.hoursUnderway, fieldValue(hoursUnderway, was.hoursUnderway, 1), was.hoursUnderway);
    writeChanged(entry.distanceNM, fieldValue(distance, was.distanceNM, 1), was.distanceNM);
    writeChanged(entry.fuelUsedGallons, fieldValue(fuelGallons, was.fuelUsedGallons, 1), was.fuelUsedGallons);
    writeChanged(entry.fuelUsedLitres, fieldValue(fuelLitres, was.fuelUsedLitres, 1), was.fuelUsedLitres);
    writeChanged(entry.windSpeedKnots, fieldValue(windSpeed, was.windSpeedKnots, 0), was.windSpeedKnots);
    writeChanged(entry.waveHeightFeet, fieldValue(waveHeight, was.waveHeightFeet, 1), was.waveHeightFeet);
    writeChanged(entry.departurePort, departure, was.departurePort);
    writeChanged(entry.arrivalPort, arrival, was.arrivalPort);
    writeChanged(entry.windDirection, windDirection, was.windDirection);
    writeChanged(entry.skipper, skipper, was.skipper);
    writeChanged(entry.notes, notes, was.notes);
    writeChanged(entry.seaState, seaState, was.seaState);
    writeChanged(entry.weather, weather, was.weather);
    // The count, guests and roster change as a whole when their part of the form was touched.
    if (crew != untouched.crew || crewRoster != was.crewRoster)
        entry.crewCount = crewCount();
    if (guests != was.guests)
        entry.guests = keptRows(guests);
    if (crewRoster != was.crewRoster)
        entry.crewRoster = keptRows(crewRoster);
    return entry;
}

QList<CrewMember> crewCandidates(const QList<CrewMember> &library, std::optional<QUuid> vesselID)
{
    QList<CrewMember> candidates;
    for (const CrewMember &member : library) {
        if (!vesselID || member.vesselID == *vesselID)
            candidates.append(member);
    }
    return candidates;
}

QList<CrewMember> captainCandidates(const QList<CrewMember> &library, std::optional<QUuid> vesselID)
{
    QList<CrewMember> candidates = crewCandidates(library, vesselID);
    const auto group = [](const CrewMember &member) {
        return member.role == CrewRole::captain ? 0 : member.role == CrewRole::firstOfficer ? 1 : 2;
    };
    std::stable_sort(candidates.begin(), candidates.end(), [&](const CrewMember &a, const CrewMember &b) {
        if (group(a) != group(b))
            return group(a) < group(b);
        return a.fullName() < b.fullName(); // code-point order, as the Qt string compares
    });
    return candidates;
}

void pickCrewMember(CrewDutyEntry &row, const CrewMember &member)
{
    row.name = member.fullName();
    if (row.role == CrewDutyRole::deckhand)
        row.role = fromCrewRole(member.role);
}
