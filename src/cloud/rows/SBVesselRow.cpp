/*
 * Carries a vessel with its meter readings and equipment to and from its cloud row, and that row
 * to and from JSON. A push goes through toRow and then toJSON, a pull through fromJSON and then
 * fromRow. The meters are required columns, while the equipment columns may be missing; fromJSON
 * keeps such a gap visible as an absent value, and fromRow alone decides which default fills it.
 */
#include "cloud/rows/SBVesselRow.h"

#include "model/Clock.h"

using namespace Qt::Literals::StringLiterals;

void SBVesselRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::name, name);
    w.put(C::type, type);
    w.put(C::lengthFeet, lengthFeet);
    w.put(C::engineHours, engineHours);
    w.put(C::engine2Hours, engine2Hours);
    w.put(C::engine3Hours, engine3Hours);
    w.put(C::generator1Hours, generator1Hours);
    w.put(C::generator2Hours, generator2Hours);
    w.put(C::hydraulicHours, hydraulicHours);
    w.put(C::useIsm, useIsm);
    w.put(C::sortOrder, sortOrder);
    w.put(C::engineHoursUpdatedAt, engineHoursUpdatedAt);
    w.put(C::numberOfEngines, numberOfEngines);
    w.put(C::hasGenerator, hasGenerator);
    w.put(C::numberOfGenerators, numberOfGenerators);
    w.put(C::hasHydraulic, hasHydraulic);
    w.put(C::updatedAt, updatedAt);
}

Result<SBVesselRow> SBVesselRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBVesselRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.name = r.text(C::name);
    row.type = r.text(C::type);
    row.lengthFeet = r.number(C::lengthFeet);
    row.engineHours = r.number(C::engineHours);
    row.engine2Hours = r.number(C::engine2Hours);
    row.engine3Hours = r.number(C::engine3Hours);
    row.generator1Hours = r.number(C::generator1Hours);
    row.generator2Hours = r.number(C::generator2Hours);
    row.hydraulicHours = r.number(C::hydraulicHours);
    // Read as optional so that a missing value stays distinct from a stored false; a plain boolean
    // would leave fromRow unable to choose its default of true.
    row.useIsm = r.optionalBoolean(C::useIsm);
    row.sortOrder = r.optionalInteger(C::sortOrder);
    row.engineHoursUpdatedAt = r.optionalDate(C::engineHoursUpdatedAt);
    row.numberOfEngines = r.optionalInteger(C::numberOfEngines);
    row.hasGenerator = r.optionalBoolean(C::hasGenerator);
    row.numberOfGenerators = r.optionalInteger(C::numberOfGenerators);
    row.hasHydraulic = r.optionalBoolean(C::hasHydraulic);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBVesselRow> toRow(const Vessel &vessel, const QString &userId, const QString &accountId)
{
    SBVesselRow row;
    row.id = RowCoding::uuidText(vessel.id);
    row.userId = userId;
    row.accountId = accountId;
    row.name = vessel.name;
    row.type = vessel.type;
    row.lengthFeet = vessel.lengthFeet;
    row.engineHours = vessel.engineHours;
    row.engine2Hours = vessel.engine2Hours;
    row.engine3Hours = vessel.engine3Hours;
    row.generator1Hours = vessel.generator1Hours;
    row.generator2Hours = vessel.generator2Hours;
    row.hydraulicHours = vessel.hydraulicHours;
    // From here on the equipment columns take the vessel's own values, so pushing a vessel pulled
    // from a row with gaps writes the defaults that fromRow chose into the cloud.
    row.useIsm = vessel.useISM;
    row.sortOrder = vessel.sortOrder;
    row.engineHoursUpdatedAt = vessel.engineHoursUpdatedAt;
    row.numberOfEngines = vessel.numberOfEngines;
    row.hasGenerator = vessel.hasGenerator;
    row.numberOfGenerators = vessel.numberOfGenerators;
    row.hasHydraulic = vessel.hasHydraulic;
    // Unlike engineHoursUpdatedAt, which is copied from the vessel, this is stamped at each call:
    // pushing after a mere change of name moves this time and leaves the other alone.
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

// Pass the local vessel whenever there is one: without it the result has empty notes, and storing
// that over the local vessel would lose them.
Vessel fromRow(const SBVesselRow &row, const Vessel *existing)
{
    Vessel v;
    v.id = RowCoding::uuidOrNew(row.id);
    v.name = row.name;
    v.type = row.type;
    v.lengthFeet = row.lengthFeet;
    v.engineHours = row.engineHours;
    // No default here: an absent time stays absent, since filling in the current time would claim
    // a reading that nobody took.
    v.engineHoursUpdatedAt = row.engineHoursUpdatedAt;
    v.engine2Hours = row.engine2Hours;
    v.engine3Hours = row.engine3Hours;
    v.generator1Hours = row.generator1Hours;
    v.generator2Hours = row.generator2Hours;
    v.hydraulicHours = row.hydraulicHours;
    // The default applies only to a missing value; a stored false stays false.
    v.useISM = row.useIsm.value_or(true);
    v.sortOrder = int(row.sortOrder.value_or(0));
    // A stored count is kept as it is, so 1 stays 1 and 0 stays 0; only a missing one becomes 3.
    v.numberOfEngines = int(row.numberOfEngines.value_or(3));
    // Each equipment column is settled by itself. A row with has_generator false and no
    // number_of_generators gives a vessel with hasGenerator false and a count of 2, so the count
    // alone does not show that there is a generator.
    v.hasGenerator = row.hasGenerator.value_or(true);
    v.numberOfGenerators = int(row.numberOfGenerators.value_or(2));
    v.hasHydraulic = row.hasHydraulic.value_or(true);
    // No column: the notes stay on this device.
    v.notes = existing ? existing->notes : QString();
    return v;
}
