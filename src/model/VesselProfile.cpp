/*
 * Converts a vessel profile to and from JSON, with one table driving the many text fields in both
 * directions. toJSON and fromJSON handle the ids, photo and history by name and loop over the
 * table for the rest, so the two cannot disagree on a text key. profileJSONText and
 * fromProfileJSONText wrap them for the cloud row, using the same cache coding on both sides.
 */
#include "model/VesselProfile.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pairs a JSON key with a pointer to a QString member. The pointer belongs to no particular
// profile; it is applied to one with ->* or .*, which lets the same row serve writing and reading.
// The key only views a string literal, which lives as long as the program.
struct TextField {
    QLatin1StringView key;
    QString VesselProfile::*member;
};

// The text fields in declaration order; each key is the member's own name.
#define TEXT_FIELD(name)                                                                                               \
    TextField                                                                                                          \
    {                                                                                                                  \
        QLatin1StringView(#name), &VesselProfile::name                                                                 \
    }
// TEXT_FIELD(loaFt) expands to the key "loaFt" and &VesselProfile::loaFt, so renaming a member
// also renames its stored key, and older profiles then fail to read. A text member added to the
// struct without a row here still compiles but is neither saved nor loaded. The size must equal
// the number of rows: one row too many does not compile, while one too few leaves a last entry
// with a null member pointer, which the loops would dereference.
const std::array<TextField, 106> textFields {{
    TEXT_FIELD(mmsi),
    TEXT_FIELD(registrationNumber),
    TEXT_FIELD(homePort),
    TEXT_FIELD(ceCertificate),
    TEXT_FIELD(commissioned),
    TEXT_FIELD(launched),
    TEXT_FIELD(designer),
    TEXT_FIELD(builder),
    TEXT_FIELD(construction),
    TEXT_FIELD(loaFt),
    TEXT_FIELD(lwlFt),
    TEXT_FIELD(beamFt),
    TEXT_FIELD(draftFt),
    TEXT_FIELD(deadriseDeg),
    TEXT_FIELD(freeboardFt),
    TEXT_FIELD(heightAboveWaterline),
    TEXT_FIELD(displacementLbs),
    TEXT_FIELD(ballastLbs),
    TEXT_FIELD(hullSpeedKts),
    TEXT_FIELD(fuelCapacityGal),
    TEXT_FIELD(waterCapacityGal),
    TEXT_FIELD(blackWaterCapacityGal),
    TEXT_FIELD(blackWaterCrew),
    TEXT_FIELD(engineFamily),
    TEXT_FIELD(engineModel),
    TEXT_FIELD(engineYearBuilt),
    TEXT_FIELD(engineCylinders),
    TEXT_FIELD(engineBore),
    TEXT_FIELD(engineStroke),
    TEXT_FIELD(engineDisplacement),
    TEXT_FIELD(engineSpeedRPM),
    TEXT_FIELD(engineHP),
    TEXT_FIELD(engineKW),
    TEXT_FIELD(engineMaxTorque),
    TEXT_FIELD(engineWeightDry),
    TEXT_FIELD(rawWaterPump),
    TEXT_FIELD(engineStarter),
    TEXT_FIELD(engineSerialPort),
    TEXT_FIELD(engineSerialCenter),
    TEXT_FIELD(engineSerialStarboard),
    TEXT_FIELD(transmission),
    TEXT_FIELD(transmissionSerialPort),
    TEXT_FIELD(transmissionSerialCenter),
    TEXT_FIELD(transmissionSerialStarboard),
    TEXT_FIELD(engineOilFilter),
    TEXT_FIELD(fuelFilterPrimaryOilWaterSep),
    TEXT_FIELD(fuelFilterSecondary),
    TEXT_FIELD(fuelWaterBlockFilter),
    TEXT_FIELD(fuelTransferFilter),
    TEXT_FIELD(fuelPolisher),
    TEXT_FIELD(transmissionFilter),
    TEXT_FIELD(engineOilType),
    TEXT_FIELD(engineOilQty),
    TEXT_FIELD(engineCoolantQty),
    TEXT_FIELD(transOilType),
    TEXT_FIELD(transOilQty),
    TEXT_FIELD(gen1Make),
    TEXT_FIELD(gen1Model),
    TEXT_FIELD(gen1Serial),
    TEXT_FIELD(gen1Controller),
    TEXT_FIELD(gen1Phase),
    TEXT_FIELD(gen1EngineHP),
    TEXT_FIELD(gen1Battery),
    TEXT_FIELD(gen1RPMRating),
    TEXT_FIELD(gen1Fuel),
    TEXT_FIELD(gen1Weight),
    TEXT_FIELD(gen1KW),
    TEXT_FIELD(gen1Voltage),
    TEXT_FIELD(gen1Amps),
    TEXT_FIELD(gen1Hz),
    TEXT_FIELD(gen1OilFilter),
    TEXT_FIELD(gen1FuelFilterPrimary),
    TEXT_FIELD(gen1FuelFilterSecondary),
    TEXT_FIELD(gen1Impeller),
    TEXT_FIELD(gen1Belt),
    TEXT_FIELD(gen1Anode),
    TEXT_FIELD(gen1AirIntakeFilter),
    TEXT_FIELD(gen1OilType),
    TEXT_FIELD(gen1OilQty),
    TEXT_FIELD(gen1Coolant),
    TEXT_FIELD(gen1CoolantQty),
    TEXT_FIELD(gen2Make),
    TEXT_FIELD(gen2Model),
    TEXT_FIELD(gen2Serial),
    TEXT_FIELD(gen2Controller),
    TEXT_FIELD(gen2Phase),
    TEXT_FIELD(gen2EngineHP),
    TEXT_FIELD(gen2Battery),
    TEXT_FIELD(gen2RPMRating),
    TEXT_FIELD(gen2Fuel),
    TEXT_FIELD(gen2Weight),
    TEXT_FIELD(gen2KW),
    TEXT_FIELD(gen2Voltage),
    TEXT_FIELD(gen2Amps),
    TEXT_FIELD(gen2Hz),
    TEXT_FIELD(gen2OilFilter),
    TEXT_FIELD(gen2FuelFilterPrimary),
    TEXT_FIELD(gen2FuelFilterSecondary),
    TEXT_FIELD(gen2Impeller),
    TEXT_FIELD(gen2Belt),
    TEXT_FIELD(gen2Anode),
    TEXT_FIELD(gen2AirIntakeFilter),
    TEXT_FIELD(gen2OilType),
    TEXT_FIELD(gen2OilQty),
    TEXT_FIELD(gen2Coolant),
    TEXT_FIELD(gen2CoolantQty),
}};
#undef TEXT_FIELD

} // namespace

// Only vesselID is set here; the profile's own id is generated by its member initialiser and is a
// different value.
VesselProfile::VesselProfile(const QUuid &vesselID) : vesselID(vesselID)
{
}

void VesselProfile::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    // The photo bytes are written whenever the profile holds them, so a caller that must keep them
    // out of the output resets photoData beforehand.
    w.optionalField("photoData"_L1, photoData);
    w.optionalField("photoPath"_L1, photoPath);
    // The table order is also the order in which the keys are handed to the writer.
    for (const TextField &f : textFields)
        w.field(f.key, this->*f.member);
    w.objectArrayField("operatingHistory"_L1, operatingHistory);
    w.endObject();
}

Result<VesselProfile> VesselProfile::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    // The struct has no default constructor, so a null id fills the place until the stored
    // vesselID is read two lines below.
    VesselProfile p {QUuid()};
    p.id = r.uuid("id"_L1);
    p.vesselID = r.uuid("vesselID"_L1);
    p.photoData = r.optionalBytes("photoData"_L1);
    p.photoPath = r.optionalText("photoPath"_L1);
    // Runs through the whole table without testing for errors in between; a missing key shows up
    // in the single check after the history.
    for (const TextField &f : textFields)
        p.*f.member = r.text(f.key);
    p.operatingHistory = r.records<VesselHistoryEvent>("operatingHistory"_L1);
    if (r.failed())
        return r.error();
    return p;
}

std::optional<QByteArray> VesselProfile::profileJSONText() const
{
    // The method is const and the caller's profile must keep its photo, so the bytes are removed
    // from a copy. Qt's strings, byte arrays and lists share their data, so the copy does not
    // duplicate the photo. photoPath stays in and still names the stored file.
    VesselProfile stored = *this;
    stored.photoData.reset();
    return encodeJSON(stored, JsonCoding::cache());
}

// Must use the same coding as profileJSONText, or the dates in the history might not be read as
// they were written. Text made by that method yields a profile without photoData.
Result<VesselProfile> VesselProfile::fromProfileJSONText(const QByteArray &text)
{
    return decodeJSON<VesselProfile>(text, JsonCoding::cache());
}
