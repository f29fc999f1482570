/*
 * Converts a punch-list item to and from JSON and hashes it for use in sets. Reading fails only
 * when the value is not an object; past that check an item is returned whatever its keys hold. The
 * writer, the reader and the hash each name the fields by hand, so a new field has to be added to
 * each.
 */
#include "model/PunchListItem.h"

#include "model/BlankRecord.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

void PunchListItem::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("yardPeriodID"_L1, yardPeriodID);
    w.field("title"_L1, title);
    w.field("description"_L1, description);
    w.field("assignedTo"_L1, assignedTo);
    w.field("trade"_L1, trade);
    w.field("priority"_L1, priority);
    w.field("isResolved"_L1, isResolved);
    w.optionalField("resolvedDate"_L1, resolvedDate);
    w.field("resolvedNotes"_L1, resolvedNotes);
    w.arrayField("photoPaths"_L1, photoPaths);
    w.arrayField("documentPaths"_L1, documentPaths);
    w.field("updatedAt"_L1, updatedAt);
    w.endObject();
}

Result<PunchListItem> PunchListItem::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    PunchListItem p = blankRecord<PunchListItem>();
    p.id = r.uuidOrNew("id"_L1);
    p.vesselID = r.uuidOrNew("vesselID"_L1);
    p.yardPeriodID = r.uuidOrNew("yardPeriodID"_L1);
    p.title = r.text("title"_L1);
    p.description = r.text("description"_L1);
    p.assignedTo = r.text("assignedTo"_L1);
    // The fallbacks here repeat the struct's own defaults, general trade and medium priority, so
    // keep the two in step.
    p.trade = r.enumeration("trade"_L1, WorkOrderTrade::general);
    p.priority = r.enumeration("priority"_L1, PunchListPriority::medium);
    p.isResolved = r.boolean("isResolved"_L1, false);
    // Read independently of isResolved: neither is derived from the other, so an item can be
    // resolved and have no date.
    p.resolvedDate = r.optionalDate("resolvedDate"_L1);
    p.resolvedNotes = r.text("resolvedNotes"_L1);
    p.photoPaths = r.textList("photoPaths"_L1);
    p.documentPaths = r.textList("documentPaths"_L1);
    p.updatedAt = r.date("updatedAt"_L1, Clock::now());
    return p;
}

size_t qHash(const PunchListItem &p, size_t seed)
{
    // Whether a date is present is hashed as a flag of its own, and the date itself is added only
    // when there is one, since an empty optional must not be dereferenced. Only fields that take
    // part in operator== may go in here, or equal items could hash differently.
    const bool hasResolvedDate = p.resolvedDate.has_value();
    seed = qHashMulti(seed, p.id, p.vesselID, p.yardPeriodID, p.title, p.description, p.assignedTo, rawValue(p.trade),
        rawValue(p.priority), p.isResolved, hasResolvedDate);
    if (hasResolvedDate)
        seed = qHashMulti(seed, *p.resolvedDate);
    return qHashMulti(seed, p.resolvedNotes, p.photoPaths, p.documentPaths, p.updatedAt);
}
