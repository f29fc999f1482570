/*
 * Writes a journal note to JSON, reads it back strictly and hashes it, over the same five fields
 * that equality compares.
 */
#include "model/TripLogEntry.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

void TripLogEntry::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("timestamp"_L1, timestamp);
    w.field("category"_L1, category);
    w.field("author"_L1, author);
    w.field("text"_L1, text);
    w.endObject();
}

Result<TripLogEntry> TripLogEntry::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    TripLogEntry e;
    e.id = r.uuid("id"_L1);
    e.timestamp = r.date("timestamp"_L1);
    e.category = r.enumeration<TripLogCategory>("category"_L1);
    e.author = r.text("author"_L1);
    e.text = r.text("text"_L1);
    // One check after all the reads covers every field, so a partly filled entry is never
    // returned.
    if (r.failed())
        return r.error();
    return e;
}

size_t qHash(const TripLogEntry &e, size_t seed)
{
    // Has to use only fields that equality compares, or equal entries could hash differently.
    return qHashMulti(seed, e.id, e.timestamp, rawValue(e.category), e.author, e.text);
}
