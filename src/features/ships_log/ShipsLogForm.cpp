#include "features/ships_log/ShipsLogForm.h"

#include "model/CrewDutyRole.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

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
    return form;
}

ShipsLogForm ShipsLogForm::forEdit(const ShipsLogEntry &entry)
{
    ShipsLogForm form;
    form.editing = entry;
    form.vesselID = entry.vesselID;
    form.date = entry.date;
    form.hoursUnderway = entry.hoursUnderway;
    form.hoursFilled = entry.hoursUnderway.has_value();
    form.distance = entry.distanceNM;
    form.fuelGallons = entry.fuelUsedGallons;
    form.waveHeight = entry.waveHeightFeet;
    form.windSpeed = entry.windSpeedKnots;
    form.departure = entry.departurePort;
    form.arrival = entry.arrivalPort;
    form.windDirection = entry.windDirection;
    form.skipper = entry.skipper;
    form.notes = entry.notes;
    form.seaState = entry.seaState;
    form.weather = entry.weather;
    form.crew = entry.crewCount;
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
    if (!crew || std::trunc(*crew) != *crew || *crew > std::numeric_limits<int>::max()
        || *crew < std::numeric_limits<int>::min())
        return 1;
    return int(*crew);
}

std::optional<ShipsLogEntry> ShipsLogForm::newEntry() const
{
    if (editing || !vesselID)
        return std::nullopt;
    ShipsLogEntry entry;
    entry.vesselID = *vesselID;
    entry.date = date;
    entry.engineHours = vesselEngineHours;
    entry.hoursUnderway = hoursUnderway;
    entry.distanceNM = distance;
    entry.fuelUsedGallons = fuelGallons;
    entry.windSpeedKnots = windSpeed;
    entry.waveHeightFeet = waveHeight;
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
    writeChanged(entry.hoursUnderway, hoursUnderway, was.hoursUnderway);
    writeChanged(entry.distanceNM, distance, was.distanceNM);
    writeChanged(entry.fuelUsedGallons, fuelGallons, was.fuelUsedGallons);
    writeChanged(entry.windSpeedKnots, windSpeed, was.windSpeedKnots);
    writeChanged(entry.waveHeightFeet, waveHeight, was.waveHeightFeet);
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
