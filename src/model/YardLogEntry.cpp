/*
 * Writes a yard log entry as a JSON object and reads it back leniently. The keys must match the
 * logEntry table in YardCacheReader.cpp, or the quick cache read gives up on every text holding an
 * entry.
 */
#include "model/YardLogEntry.h"

#include "model/BlankRecord.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

void YardLogEntry::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("yardPeriodID"_L1, yardPeriodID);
    w.field("timestamp"_L1, timestamp);
    w.field("author"_L1, author);
    w.field("category"_L1, category);
    w.field("title"_L1, title);
    w.field("notes"_L1, notes);
    w.field("updatedAt"_L1, updatedAt);
    w.endObject();
}

Result<YardLogEntry> YardLogEntry::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    // Taken once so that an entry lacking both dates gets the same moment for timestamp and
    // updatedAt; two calls to the clock could differ.
    const QDateTime now = Clock::now();
    YardLogEntry e = blankRecord<YardLogEntry>();
    e.id = r.uuidOrNew("id"_L1);
    e.vesselID = r.uuidOrNew("vesselID"_L1);
    e.yardPeriodID = r.uuidOrNew("yardPeriodID"_L1);
    e.timestamp = r.date("timestamp"_L1, now);
    e.author = r.text("author"_L1);
    e.category = r.enumeration("category"_L1, YardLogCategory::general);
    e.title = r.text("title"_L1);
    e.notes = r.text("notes"_L1);
    e.updatedAt = r.date("updatedAt"_L1, now);
    return e;
}
