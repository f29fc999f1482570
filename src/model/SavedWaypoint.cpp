/*
 * Converts a saved waypoint to and from a JSON object with the same seven keys on both sides.
 * Reading fills a local waypoint first and returns it only if the reader met no failure.
 */
#include "model/SavedWaypoint.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

void SavedWaypoint::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("name"_L1, name);
    w.field("latitude"_L1, latitude);
    w.field("longitude"_L1, longitude);
    w.field("notes"_L1, notes);
    w.field("category"_L1, category);
    w.field("created_at"_L1, createdAt);
    w.endObject();
}

Result<SavedWaypoint> SavedWaypoint::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    SavedWaypoint p;
    p.id = r.uuid("id"_L1);
    p.name = r.text("name"_L1);
    // Taken as plain numbers; no range is enforced on either coordinate here.
    p.latitude = r.number("latitude"_L1);
    p.longitude = r.number("longitude"_L1);
    p.notes = r.text("notes"_L1);
    p.category = r.text("category"_L1);
    p.createdAt = r.date("created_at"_L1);
    if (r.failed())
        return r.error();
    return p;
}
