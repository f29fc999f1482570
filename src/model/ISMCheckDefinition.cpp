/*
 * Writes one check definition as a JSON object, reads it back strictly and hashes it over all its
 * fields. Reading notes failures in the reader and hands out a definition only when none was
 * recorded.
 */
#include "model/ISMCheckDefinition.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>

#include <limits>

using namespace Qt::Literals::StringLiterals;

void ISMCheckDefinition::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("title"_L1, title);
    w.field("category"_L1, category);
    w.field("icon"_L1, icon);
    w.field("intervalDays"_L1, intervalDays);
    w.field("isEnabled"_L1, isEnabled);
    w.field("isBuiltIn"_L1, isBuiltIn);
    w.field("notes"_L1, notes);
    w.endObject();
}

Result<ISMCheckDefinition> ISMCheckDefinition::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    if (r.failed())
        return r.error();
    ISMCheckDefinition d;
    // The reads run on without a test after each one; a failure stays in the reader until failed()
    // is asked at the end.
    d.id = r.uuid("id"_L1);
    d.title = r.text("title"_L1);
    d.category = r.text("category"_L1);
    d.icon = r.text("icon"_L1);
    // Read as 64 bits so the range can be tested before narrowing: 3000000000 exceeds 2147483647
    // and is refused.
    const qint64 interval = r.integer("intervalDays"_L1);
    // An interval that does not fit an int is damage, not a very long interval: refuse it rather
    // than let it wrap into a different number of days.
    if (interval < std::numeric_limits<int>::min() || interval > std::numeric_limits<int>::max())
        r.fail("intervalDays"_L1, u"out of range"_s);
    // Still runs after an out-of-range failure, but that value is never returned.
    d.intervalDays = int(interval);
    d.isEnabled = r.boolean("isEnabled"_L1);
    d.isBuiltIn = r.boolean("isBuiltIn"_L1);
    d.notes = r.text("notes"_L1);
    if (r.failed())
        return r.error();
    return d;
}

size_t qHash(const ISMCheckDefinition &d, size_t seed)
{
    return qHashMulti(seed, d.id, d.title, d.category, d.icon, d.intervalDays, d.isEnabled, d.isBuiltIn, d.notes);
}
