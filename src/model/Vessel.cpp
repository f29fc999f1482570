/*
 * Gives a vessel access to its hour meters by HourSource, its JSON form in both directions, and
 * its hash. toJSON and fromJSON name the same keys, so a key renamed in one alone makes stored
 * vessels unreadable. A field added to the struct has to be entered by hand in toJSON, fromJSON
 * and qHash, while the defaulted operator== picks it up by itself.
 */
#include "model/Vessel.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

// In the initialiser list the inner names are the parameters, which hide the members of the same
// name. The id is not passed in: the member initialiser creates a fresh one.
Vessel::Vessel(QString name, QString type, double lengthFeet, double engineHours)
    : name(std::move(name)), type(std::move(type)), lengthFeet(lengthFeet), engineHours(engineHours)
{
}

double Vessel::hours(HourSource source) const
{
    // There is no default label, so a compiler that checks enum switches can point out a
    // HourSource added later and left out here.
    switch (source) {
    case HourSource::engine: return engineHours;
    case HourSource::engine2: return engine2Hours;
    case HourSource::engine3: return engine3Hours;
    case HourSource::generator1: return generator1Hours;
    case HourSource::generator2: return generator2Hours;
    case HourSource::hydraulic: return hydraulicHours;
    }
    // Reached only with a value outside the listed sources; it keeps the function from running off
    // its end without a return value.
    return 0;
}

// Stores the reading as given, without comparing it with the previous one. engineHoursUpdatedAt is
// not touched, even for the main engine, so a caller that wants a new time stamp sets it
// separately.
void Vessel::setHours(HourSource source, double reading)
{
    switch (source) {
    case HourSource::engine: engineHours = reading; break;
    case HourSource::engine2: engine2Hours = reading; break;
    case HourSource::engine3: engine3Hours = reading; break;
    case HourSource::generator1: generator1Hours = reading; break;
    case HourSource::generator2: generator2Hours = reading; break;
    case HourSource::hydraulic: hydraulicHours = reading; break;
    }
}

void Vessel::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("name"_L1, name);
    w.field("type"_L1, type);
    w.field("lengthFeet"_L1, lengthFeet);
    w.field("engineHours"_L1, engineHours);
    w.optionalField("engineHoursUpdatedAt"_L1, engineHoursUpdatedAt);
    w.field("engine2Hours"_L1, engine2Hours);
    w.field("engine3Hours"_L1, engine3Hours);
    w.field("generator1Hours"_L1, generator1Hours);
    w.field("generator2Hours"_L1, generator2Hours);
    w.field("hydraulicHours"_L1, hydraulicHours);
    w.field("notes"_L1, notes);
    w.field("numberOfEngines"_L1, numberOfEngines);
    w.field("hasGenerator"_L1, hasGenerator);
    w.field("numberOfGenerators"_L1, numberOfGenerators);
    w.field("hasHydraulic"_L1, hasHydraulic);
    w.field("useISM"_L1, useISM);
    w.field("sortOrder"_L1, sortOrder);
    w.endObject();
}

Result<Vessel> Vessel::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    // Starts with a random id and the construction defaults, such as three engines, but each field
    // is overwritten below, so no default reaches a successful result.
    Vessel v;
    v.id = r.uuid("id"_L1);
    v.name = r.text("name"_L1);
    v.type = r.text("type"_L1);
    v.lengthFeet = r.number("lengthFeet"_L1);
    v.engineHours = r.number("engineHours"_L1);
    v.engineHoursUpdatedAt = r.optionalDate("engineHoursUpdatedAt"_L1);
    v.engine2Hours = r.number("engine2Hours"_L1);
    v.engine3Hours = r.number("engine3Hours"_L1);
    v.generator1Hours = r.number("generator1Hours"_L1);
    v.generator2Hours = r.number("generator2Hours"_L1);
    v.hydraulicHours = r.number("hydraulicHours"_L1);
    v.notes = r.text("notes"_L1);
    v.numberOfEngines = int(r.integer("numberOfEngines"_L1));
    v.hasGenerator = r.boolean("hasGenerator"_L1);
    v.numberOfGenerators = int(r.integer("numberOfGenerators"_L1));
    v.hasHydraulic = r.boolean("hasHydraulic"_L1);
    v.useISM = r.boolean("useISM"_L1);
    v.sortOrder = int(r.integer("sortOrder"_L1));
    // Errors collect in the reader and are tested once, after the last key; a partly filled vessel
    // is dropped here.
    if (r.failed())
        return r.error();
    return v;
}

size_t qHash(const Vessel &v, size_t seed)
{
    // The flag is hashed beside the date, so an absent date differs from a present but invalid
    // one, although both supply an invalid QDateTime.
    const bool hasUpdate = v.engineHoursUpdatedAt.has_value();
    seed = qHashMulti(seed, v.id, v.name, v.type, v.lengthFeet, v.engineHours, hasUpdate,
        hasUpdate ? *v.engineHoursUpdatedAt : QDateTime());
    // The first result is the seed of this call, which chains both groups into one hash.
    return qHashMulti(seed, v.engine2Hours, v.engine3Hours, v.generator1Hours, v.generator2Hours, v.hydraulicHours,
        v.notes, v.numberOfEngines, v.hasGenerator, v.numberOfGenerators, v.hasHydraulic, v.useISM, v.sortOrder);
}
