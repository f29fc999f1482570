/*
 * Sums the legs of a voyage into distance, time and fuel, sets the fuel against the tanks, and
 * converts the plan to and from JSON. Each total is computed anew from the legs at every call, so
 * there is no cached value to refresh after an edit. The leg itself decides its distance and
 * hours, and the totals build on those answers.
 */
#include "model/VoyagePlan.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

double VoyagePlan::totalDistanceNM() const
{
    double total = 0;
    // A leg without a speed still adds its distance here, though it adds nothing to the hours or
    // the burned fuel.
    for (const VoyageLeg &leg : legs)
        total += leg.legDistanceNM();
    return total;
}

double VoyagePlan::totalHours() const
{
    double total = 0;
    for (const VoyageLeg &leg : legs)
        total += leg.legHours();
    return total;
}

double VoyagePlan::totalMinutes() const
{
    return totalHours() * 60;
}

// Together with totalGeneratorFuel this makes up totalFuelNeeded, apart from floating-point
// rounding.
double VoyagePlan::totalEngineFuel() const
{
    double total = 0;
    for (const VoyageLeg &leg : legs)
        total += leg.engineBurnGPH * leg.legHours();
    return total;
}

double VoyagePlan::totalGeneratorFuel() const
{
    double total = 0;
    for (const VoyageLeg &leg : legs)
        total += leg.generatorGPH * leg.legHours();
    return total;
}

double VoyagePlan::totalFuelNeeded() const
{
    double total = 0;
    for (const VoyageLeg &leg : legs) {
        const double hours = leg.legHours();
        // The same formula as VoyageLeg::fuelConsumed; a change to one has to be made in the
        // other, or the plan's total no longer matches its legs.
        total += hours * leg.generatorGPH + leg.engineBurnGPH * hours;
    }
    return total;
}

double VoyagePlan::fuelSurplus() const
{
    // The unusable share is taken from tank and bladder together. With 1000 + 200 gallons and both
    // fractions 0.05, usable is 1140 and the reserve 57; with 100 gallons added and 900 needed,
    // the surplus is 1240 - 900 - 57 = 283.
    const double capacity = fuelTankGallons + bladderGallons;
    const double usable = capacity - unusablePct * capacity;
    double added = 0;
    for (const VoyageLeg &leg : legs)
        added += leg.fuelAdded;
    // The reserve is a share of the usable tank fuel only, so fuel added on the way does not raise
    // it.
    return (added + usable) - totalFuelNeeded() - usable * contingencyPct;
}

void VoyagePlan::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vessel_id"_L1, vesselID);
    w.field("plan_name"_L1, planName);
    w.field("date_created"_L1, dateCreated);
    w.field("fuel_tank_gallons"_L1, fuelTankGallons);
    w.field("bladder_gallons"_L1, bladderGallons);
    w.field("unusable_pct"_L1, unusablePct);
    w.field("contingency_pct"_L1, contingencyPct);
    w.field("fuel_price_per_gallon"_L1, fuelPricePerGallon);
    w.field("default_engine_burn_gph"_L1, defaultEngineBurnGPH);
    w.field("default_generator_gph"_L1, defaultGeneratorGPH);
    w.objectArrayField("legs"_L1, legs);
    w.field("notes"_L1, notes);
    w.endObject();
}

Result<VoyagePlan> VoyagePlan::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    // A new plan starts with one blank leg, but the list read below replaces it, so a stored plan
    // with an empty array comes back with no legs.
    VoyagePlan p;
    p.id = r.uuid("id"_L1);
    p.vesselID = r.uuid("vessel_id"_L1);
    p.planName = r.text("plan_name"_L1);
    p.dateCreated = r.date("date_created"_L1);
    p.fuelTankGallons = r.number("fuel_tank_gallons"_L1);
    p.bladderGallons = r.number("bladder_gallons"_L1);
    p.unusablePct = r.number("unusable_pct"_L1);
    p.contingencyPct = r.number("contingency_pct"_L1);
    p.fuelPricePerGallon = r.number("fuel_price_per_gallon"_L1);
    p.defaultEngineBurnGPH = r.number("default_engine_burn_gph"_L1);
    p.defaultGeneratorGPH = r.number("default_generator_gph"_L1);
    p.legs = r.records<VoyageLeg>("legs"_L1);
    p.notes = r.text("notes"_L1);
    if (r.failed())
        return r.error();
    return p;
}

// Dates are coded differently here than in the cache form, so this text has to be read with
// fromPlanJSON and not with fromJSON's default coding.
std::optional<QByteArray> VoyagePlan::planJSON() const
{
    return encodeJSON(*this, JsonCoding::isoDates());
}

Result<VoyagePlan> VoyagePlan::fromPlanJSON(const QByteArray &text)
{
    return decodeJSON<VoyagePlan>(text, JsonCoding::isoDates());
}
