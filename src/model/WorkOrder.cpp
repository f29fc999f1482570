/*
 * Writes a work order as one JSON object and reads it back key by key. toJSON and fromJSON must
 * use the same key names, and the workOrder table in YardCacheReader.cpp must list them too: a key
 * written here but absent there makes the quick cache read give nothing, so the whole cache goes
 * through the general reader.
 */
#include "model/WorkOrder.h"

#include "model/BlankRecord.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

WorkOrder::WorkOrder(QUuid vesselID, QUuid yardPeriodID) : vesselID(vesselID), yardPeriodID(yardPeriodID)
{
}

void WorkOrder::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("yardPeriodID"_L1, yardPeriodID);
    w.field("title"_L1, title);
    w.field("trade"_L1, trade);
    w.field("contractor"_L1, contractor);
    w.field("description"_L1, description);
    w.field("status"_L1, status);
    w.field("priority"_L1, priority);
    // Absent costs and dates are left out rather than written as null, a form the quick cache
    // reader would refuse.
    w.optionalField("quotedCost"_L1, quotedCost);
    w.optionalField("actualCost"_L1, actualCost);
    w.field("currency"_L1, currency);
    w.optionalField("startDate"_L1, startDate);
    w.optionalField("completionDate"_L1, completionDate);
    w.arrayField("photoPaths"_L1, photoPaths);
    w.arrayField("documentPaths"_L1, documentPaths);
    w.field("notes"_L1, notes);
    w.field("updatedAt"_L1, updatedAt);
    w.endObject();
}

Result<WorkOrder> WorkOrder::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    // The one way this read fails; from here on a missing or bad key only costs that field its
    // default.
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    // Each member is assigned below, so a member added to WorkOrder needs its own line here or its
    // stored value is lost on reading.
    WorkOrder o = blankRecord<WorkOrder>();
    o.id = r.uuidOrNew("id"_L1);
    o.vesselID = r.uuidOrNew("vesselID"_L1);
    o.yardPeriodID = r.uuidOrNew("yardPeriodID"_L1);
    o.title = r.text("title"_L1);
    o.trade = r.enumeration("trade"_L1, WorkOrderTrade::general);
    o.contractor = r.text("contractor"_L1);
    o.description = r.text("description"_L1);
    o.status = r.enumeration("status"_L1, WorkOrderStatus::pending);
    o.priority = r.enumeration("priority"_L1, WorkOrderPriority::medium);
    o.quotedCost = r.optionalNumber("quotedCost"_L1);
    o.actualCost = r.optionalNumber("actualCost"_L1);
    o.currency = r.text("currency"_L1, u"USD"_s);
    o.startDate = r.optionalDate("startDate"_L1);
    o.completionDate = r.optionalDate("completionDate"_L1);
    o.photoPaths = r.textList("photoPaths"_L1);
    o.documentPaths = r.textList("documentPaths"_L1);
    o.notes = r.text("notes"_L1);
    o.updatedAt = r.date("updatedAt"_L1, Clock::now());
    return o;
}
