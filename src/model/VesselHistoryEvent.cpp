/*
 * Writes a history event as a JSON object and reads it back under the same keys; VesselProfile
 * reads its operatingHistory entries as this type.
 */
#include "model/VesselHistoryEvent.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

void VesselHistoryEvent::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("date"_L1, date);
    w.field("type"_L1, type);
    w.field("title"_L1, title);
    w.field("description"_L1, description);
    w.field("location"_L1, location);
    w.field("contractor"_L1, contractor);
    w.optionalField("cost"_L1, cost);
    w.field("currency"_L1, currency);
    w.endObject();
}

Result<VesselHistoryEvent> VesselHistoryEvent::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    VesselHistoryEvent e;
    e.id = r.uuid("id"_L1);
    e.date = r.date("date"_L1);
    // Matches the raw text of the type table, so "Dry Dock" gives drydock. Changing a raw text
    // there makes events stored with the old one fail to read.
    e.type = r.enumeration<VesselHistoryEventType>("type"_L1);
    e.title = r.text("title"_L1);
    e.description = r.text("description"_L1);
    e.location = r.text("location"_L1);
    e.contractor = r.text("contractor"_L1);
    e.cost = r.optionalNumber("cost"_L1);
    e.currency = r.text("currency"_L1);
    // One check covers all the reads above.
    if (r.failed())
        return r.error();
    return e;
}
