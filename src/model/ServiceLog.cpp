/*
 * Reads, writes and hashes the parts of a service, reads and writes the service records that hold
 * them, and works out their cost. Each type has one field-by-field reading shared by two readers,
 * one over a parsed JSON value and one over the text of a cached row. The field templates never
 * check for failure themselves; their callers do so before letting the result out.
 */
#include "model/ServiceLog.h"

#include "model/BlankRecord.h"
#include "model/CachedRowReading.h"
#include "model/JsonReader.h"
#include "model/JsonRowReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

void PartUsage::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("name"_L1, name);
    w.field("quantity"_L1, quantity);
    w.field("partNumber"_L1, partNumber);
    w.optionalField("cost"_L1, cost);
    w.endObject();
}

namespace {
// The part that comes back is only meaningful once the caller has asked its reader whether it
// failed or declined. A Reader needs uuid, text, number and optionalNumber.
template <typename Reader>
PartUsage readPartUsage(Reader &r)
{
    PartUsage p = blankRecord<PartUsage>();
    p.id = r.uuid("id"_L1);
    p.name = r.text("name"_L1);
    p.quantity = r.number("quantity"_L1);
    p.partNumber = r.text("partNumber"_L1);
    p.cost = r.optionalNumber("cost"_L1);
    return p;
}
} // namespace

Result<PartUsage> PartUsage::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    PartUsage p = readPartUsage(r);
    if (r.failed())
        return r.error();
    return p;
}

// A part within a service record's row (JsonRowStrictReader::records).
static std::optional<PartUsage> readRowElement(const JsonRow &row, JsonRowTexts *texts, std::type_identity<PartUsage>)
{
    // The texts are handed on from the enclosing row's reader, so parts and records draw on the
    // same store.
    JsonRowStrictReader r(row, texts);
    PartUsage p = readPartUsage(r);
    if (r.declined())
        return std::nullopt;
    return p;
}

size_t qHash(const PartUsage &p, size_t seed)
{
    // The flag keeps a part with no cost apart from one that costs 0, as operator== does; without
    // it both would feed 0.0 to the hash.
    const bool hasCost = p.cost.has_value();
    return qHashMulti(seed, p.id, p.name, p.quantity, p.partNumber, hasCost, hasCost ? *p.cost : 0.0);
}

// Two units at 12.50, a part with no cost and an own cost of 40 give 25 + 0 + 40 = 65.
double ServiceLog::totalCost() const
{
    double total = 0;
    for (const PartUsage &part : partsUsed)
        total += part.quantity * part.cost.value_or(0);
    return total + cost.value_or(0);
}

// A total of 65 sorts as 65, while totals of 0 and -5 both sort as -1.
double ServiceLog::sortableCost() const
{
    const double total = totalCost();
    return total > 0 ? total : -1; // a total that is not a number is not above 0 either
}

void ServiceLog::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("taskID"_L1, taskID);
    w.field("vesselID"_L1, vesselID);
    w.optionalField("equipmentID"_L1, equipmentID);
    w.field("taskTitle"_L1, taskTitle);
    w.field("category"_L1, category);
    w.field("kind"_L1, kind);
    w.field("completedDate"_L1, completedDate);
    w.field("engineHoursAtService"_L1, engineHoursAtService);
    w.field("technicianNotes"_L1, technicianNotes);
    w.optionalField("cost"_L1, cost);
    w.field("completedBy"_L1, completedBy);
    w.objectArrayField("partsUsed"_L1, partsUsed);
    w.endObject();
}

namespace {
// One reading for both readers: StrictReader over a parsed object, JsonRowStrictReader over a row's text.
template <typename Reader>
ServiceLog readServiceLog(Reader &r)
{
    ServiceLog s = blankRecord<ServiceLog>();
    s.id = r.uuid("id"_L1);
    s.taskID = r.uuid("taskID"_L1);
    s.vesselID = r.uuid("vesselID"_L1);
    s.equipmentID = r.optionalUuid("equipmentID"_L1);
    s.taskTitle = r.text("taskTitle"_L1);
    // The word "template" is required because the reader's type is a template parameter; without
    // it the "<" would be parsed as less-than.
    s.category = r.template enumeration<TaskCategory>("category"_L1);
    s.kind = r.template enumeration<TaskKind>("kind"_L1);
    s.completedDate = r.date("completedDate"_L1);
    s.engineHoursAtService = r.number("engineHoursAtService"_L1);
    s.technicianNotes = r.text("technicianNotes"_L1);
    s.cost = r.optionalNumber("cost"_L1);
    s.completedBy = r.text("completedBy"_L1);
    s.partsUsed = r.template records<PartUsage>("partsUsed"_L1);
    return s;
}
} // namespace

Result<ServiceLog> ServiceLog::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    ServiceLog s = readServiceLog(r);
    if (r.failed())
        return r.error();
    return s;
}

// Gives no reason when it returns nothing: text that does not parse and a field the reader
// declines look the same to the caller. fromJSON is the path that reports an error.
std::optional<ServiceLog> readCachedRow(QByteArrayView json, JsonRowTexts &texts, std::type_identity<ServiceLog>)
{
    JsonRow row;
    if (!row.parse(json))
        return std::nullopt;
    // The reader works on the row parsed above, so the row is declared outside it and outlives it.
    JsonRowStrictReader r(row, &texts);
    ServiceLog s = readServiceLog(r);
    if (r.declined())
        return std::nullopt;
    return s;
}
