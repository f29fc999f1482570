#include "model/CrewDutyEntry.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

void CrewDutyEntry::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("name"_L1, name);
    w.field("role"_L1, role);
    w.field("watch"_L1, watch);
    w.endObject();
}

Result<CrewDutyEntry> CrewDutyEntry::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    CrewDutyEntry e;
    e.id = r.uuid("id"_L1);
    e.name = r.text("name"_L1);
    e.role = r.enumeration<CrewDutyRole>("role"_L1);
    e.watch = r.text("watch"_L1);
    if (r.failed())
        return r.error();
    return e;
}

size_t qHash(const CrewDutyEntry &e, size_t seed)
{
    return qHashMulti(seed, e.id, e.name, rawValue(e.role), e.watch);
}
