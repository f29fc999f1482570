/*
 * Converts a manifest guest to and from JSON and hashes it over the same three fields that
 * equality compares.
 */
#include "model/GuestManifestEntry.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

void GuestManifestEntry::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("name"_L1, name);
    w.field("note"_L1, note);
    w.endObject();
}

Result<GuestManifestEntry> GuestManifestEntry::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    GuestManifestEntry e;
    e.id = r.uuid("id"_L1);
    e.name = r.text("name"_L1);
    e.note = r.text("note"_L1);
    // One check covers all three reads, so a partly read guest is never returned.
    if (r.failed())
        return r.error();
    return e;
}

size_t qHash(const GuestManifestEntry &e, size_t seed)
{
    return qHashMulti(seed, e.id, e.name, e.note);
}
