/*
 * Carries a voyage plan to and from its cloud row. On the way out, toRow folds the whole plan into
 * one JSON text and toJSON writes the columns. On the way in, fromJSON reads the columns, then
 * fromRow decodes the text and lays the id, name and date columns over it. Ids stay plain text in
 * the row and are parsed as UUIDs only in fromRow.
 */
#include "cloud/rows/SBVoyagePlanRow.h"

#include "cloud/SyncLog.h"
#include "model/Clock.h"

using namespace Qt::Literals::StringLiterals;

void SBVoyagePlanRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::planName, planName);
    w.put(C::dateCreated, dateCreated);
    w.put(C::planJson, planJson);
    w.put(C::updatedAt, updatedAt);
}

Result<SBVoyagePlanRow> SBVoyagePlanRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBVoyagePlanRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.planName = r.text(C::planName);
    row.dateCreated = r.date(C::dateCreated);
    row.planJson = r.text(C::planJson);
    row.updatedAt = r.date(C::updatedAt);
    // Asked once, after all columns have been read, so a row with a failed column is never
    // returned.
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBVoyagePlanRow> toRow(const VoyagePlan &plan, const QString &userId, const QString &accountId)
{
    using C = SBVoyagePlanRow::Column;
    SBVoyagePlanRow row;
    row.id = RowCoding::uuidText(plan.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(plan.vesselID);
    row.planName = plan.planName;
    row.dateCreated = plan.dateCreated;
    Result<QString, RowEncodingError> text = RowCoding::jsonTextColumn(columnName(C::planJson), plan.planJSON());
    if (!text)
        return text.error();
    row.planJson = text.value();
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

VoyagePlan fromRow(const SBVoyagePlanRow &row, const VoyagePlan *existing)
{
    // Parsed ahead of the text because both branches below need them, each with its own fallback
    // for a column that is not a UUID.
    const std::optional<QUuid> rowId = JsonValues::parseUuid(row.id);
    const std::optional<QUuid> rowVessel = JsonValues::parseUuid(row.vesselId);

    Result<VoyagePlan> decoded = VoyagePlan::fromPlanJSON(row.planJson.toUtf8());
    VoyagePlan plan;
    if (decoded) {
        plan = std::move(decoded).value();
        // The ids inside the text stand in only for id columns that are not UUIDs.
        if (rowId)
            plan.id = *rowId;
        if (rowVessel)
            plan.vesselID = *rowVessel;
    } else {
        qCWarning(syncLog).noquote() << u"❌ VoyagePlan JSON decode FAILED for '"_s + row.planName + u"': "_s
                + decoded.error().message();
        qCWarning(syncLog).noquote() << u"   plan_json head: "_s + row.planJson.left(300);
        // A damaged text on the server must not wipe the plan this device still holds.
        plan = existing ? *existing : VoyagePlan {};
        plan.id = rowId.value_or(QUuid::createUuid());
        plan.vesselID = rowVessel.value_or(QUuid::createUuid());
    }
    // Runs after either branch, so a plan renamed on the server shows its new name even when its
    // text is damaged and the body comes from `existing`.
    plan.planName = row.planName;
    plan.dateCreated = row.dateCreated;
    return plan;
}
