/*
 * Works out a yard period's card figures and converts periods to and from JSON, singly or as the
 * whole per-vessel cache. Nested records write and read themselves through their own toJSON and
 * fromJSON. decodeCache tries the quick byte reader first and falls back to the general one, so
 * both must agree on keys and date form.
 */
#include "model/YardPeriod.h"

#include "model/BlankRecord.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "model/YardCacheReader.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

int YardPeriod::openPunchItemCount() const
{
    return int(
        std::count_if(punchList.cbegin(), punchList.cend(), [](const PunchListItem &p) { return !p.isResolved; }));
}

int YardPeriod::openWorkOrderCount() const
{
    return int(std::count_if(workOrders.cbegin(), workOrders.cend(), [](const WorkOrder &o) { return o.isOpen(); }));
}

// Cancelled orders count as well, since only the presence of a cost is tested: quotes of 100, none
// and a cancelled 50 give 150. With no quotes the result is 0, the same as for quotes of zero.
double YardPeriod::totalQuotedCost() const
{
    double sum = 0;
    for (const WorkOrder &o : workOrders)
        if (o.quotedCost)
            sum += *o.quotedCost;
    return sum;
}

double YardPeriod::totalActualCost() const
{
    double sum = 0;
    for (const WorkOrder &o : workOrders)
        if (o.actualCost)
            sum += *o.actualCost;
    return sum;
}

void YardPeriod::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("name"_L1, name);
    w.field("yardName"_L1, yardName);
    w.field("location"_L1, location);
    w.field("status"_L1, status);
    w.optionalField("startDate"_L1, startDate);
    w.optionalField("endDate"_L1, endDate);
    w.optionalField("estimatedCost"_L1, estimatedCost);
    w.optionalField("actualCost"_L1, actualCost);
    w.field("currency"_L1, currency);
    w.field("notes"_L1, notes);
    w.field("updatedAt"_L1, updatedAt);
    // Empty lists must still be written, as the quick reader requires all three keys.
    w.objectArrayField("workOrders"_L1, workOrders);
    w.objectArrayField("punchList"_L1, punchList);
    w.objectArrayField("logEntries"_L1, logEntries);
    w.endObject();
}

Result<YardPeriod> YardPeriod::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    YardPeriod p = blankRecord<YardPeriod>();
    p.id = r.uuidOrNew("id"_L1);
    p.vesselID = r.uuidOrNew("vesselID"_L1);
    p.name = r.text("name"_L1);
    p.yardName = r.text("yardName"_L1);
    p.location = r.text("location"_L1);
    p.status = r.enumeration("status"_L1, YardPeriodStatus::planning);
    p.startDate = r.optionalDate("startDate"_L1);
    p.endDate = r.optionalDate("endDate"_L1);
    p.estimatedCost = r.optionalNumber("estimatedCost"_L1);
    p.actualCost = r.optionalNumber("actualCost"_L1);
    p.currency = r.text("currency"_L1, u"USD"_s);
    p.notes = r.text("notes"_L1);
    p.updatedAt = r.date("updatedAt"_L1, Clock::now());
    p.workOrders = r.records<WorkOrder>("workOrders"_L1);
    p.punchList = r.records<PunchListItem>("punchList"_L1);
    p.logEntries = r.records<YardLogEntry>("logEntries"_L1);
    return p;
}

// Uses the same date coding as decodeCache; another form would not read back.
std::optional<QByteArray> YardPeriod::encodeCache(const QList<YardPeriod> &periods)
{
    return encodeJSONArray(periods, JsonCoding::isoDates());
}

// The views put in texts point into json, so the caller must keep those bytes alive and unchanged
// while using them.
Result<QList<YardPeriod>> YardPeriod::decodeCache(const QByteArray &json, QList<QByteArrayView> *texts)
{
    // Text in the writer's own form is read straight from its bytes; anything else by the
    // general reader, which gives the same records for that form.
    if (texts)
        texts->clear();
    // A refused read does not touch texts, so only the clear above rids it of views from an
    // earlier call. Moving out of quick saves copying the list.
    if (std::optional<QList<YardPeriod>> quick = YardCacheReader::read(json, texts))
        return *std::move(quick);
    return decodeJSONArray<YardPeriod>(json, JsonCoding::isoDates());
}
