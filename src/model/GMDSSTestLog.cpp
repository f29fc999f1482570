/*
 * Writes a radio test entry as one JSON object and reads it back under the same eight keys. A key
 * changed on one side must change on the other, because reading needs them all.
 */
#include "model/GMDSSTestLog.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

void GMDSSTestLog::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("testType"_L1, testType);
    w.field("date"_L1, date);
    w.field("result"_L1, result);
    w.field("performedBy"_L1, performedBy);
    w.field("notes"_L1, notes);
    w.field("createdAt"_L1, createdAt);
    w.endObject();
}

Result<GMDSSTestLog> GMDSSTestLog::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    if (r.failed())
        return r.error();
    GMDSSTestLog g;
    g.id = r.uuid("id"_L1);
    g.vesselID = r.uuid("vesselID"_L1);
    g.testType = r.enumeration<GMDSSTestType>("testType"_L1);
    g.date = r.date("date"_L1);
    g.result = r.enumeration<GMDSSTestResult>("result"_L1);
    g.performedBy = r.text("performedBy"_L1);
    g.notes = r.text("notes"_L1);
    g.createdAt = r.date("createdAt"_L1);
    // The reads above are not checked one by one; the reader is asked once here, before the entry
    // is handed out.
    if (r.failed())
        return r.error();
    return g;
}
