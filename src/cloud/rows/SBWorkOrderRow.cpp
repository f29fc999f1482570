/*
 * Translates a work order between the model, a flat row and the JSON of its cloud table: toRow
 * then toJSON on the way out, fromJSON then fromRow on the way in. Ids, enums and path lists are
 * texts in the row and are interpreted only in fromRow, which falls back to defaults and cannot
 * report an error. Costs and dates stay optional throughout, so an unset cost does not turn into
 * zero.
 */
#include "cloud/rows/SBWorkOrderRow.h"

#include "cloud/rows/TextListColumn.h"
#include "model/Clock.h"

// The columns are listed by hand here, in fromJSON and in both conversions; a new column needs a
// line in each, besides its enumerator and its entry in the column table.
void SBWorkOrderRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::yardPeriodId, yardPeriodId);
    w.put(C::title, title);
    w.put(C::trade, trade);
    w.put(C::contractor, contractor);
    w.put(C::description, description);
    w.put(C::status, status);
    w.put(C::priority, priority);
    w.put(C::quotedCost, quotedCost);
    w.put(C::actualCost, actualCost);
    w.put(C::currency, currency);
    w.put(C::startDate, startDate);
    w.put(C::completionDate, completionDate);
    w.put(C::photoPathsJson, photoPathsJson);
    w.put(C::documentPathsJson, documentPathsJson);
    w.put(C::notes, notes);
    w.put(C::updatedAt, updatedAt);
}

Result<SBWorkOrderRow> SBWorkOrderRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBWorkOrderRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.yardPeriodId = r.text(C::yardPeriodId);
    row.title = r.text(C::title);
    row.trade = r.text(C::trade);
    row.contractor = r.text(C::contractor);
    row.description = r.text(C::description);
    row.status = r.text(C::status);
    row.priority = r.text(C::priority);
    // The optional getters mirror the column table, where both costs, both dates and
    // document_paths_json are marked optional.
    row.quotedCost = r.optionalNumber(C::quotedCost);
    row.actualCost = r.optionalNumber(C::actualCost);
    row.currency = r.text(C::currency);
    row.startDate = r.optionalDate(C::startDate);
    row.completionDate = r.optionalDate(C::completionDate);
    row.photoPathsJson = r.text(C::photoPathsJson);
    row.documentPathsJson = r.optionalText(C::documentPathsJson);
    row.notes = r.text(C::notes);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBWorkOrderRow> toRow(const WorkOrder &order, const QString &userId, const QString &accountId)
{
    SBWorkOrderRow row;
    row.id = RowCoding::uuidText(order.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(order.vesselID);
    row.yardPeriodId = RowCoding::uuidText(order.yardPeriodID);
    row.title = order.title;
    row.trade = rawValue(order.trade);
    row.contractor = order.contractor;
    row.description = order.description;
    row.status = rawValue(order.status);
    row.priority = rawValue(order.priority);
    row.quotedCost = order.quotedCost;
    row.actualCost = order.actualCost;
    row.currency = order.currency;
    row.startDate = order.startDate;
    row.completionDate = order.completionDate;
    row.photoPathsJson = TextListColumn::text(order.photoPaths);
    row.documentPathsJson = TextListColumn::text(order.documentPaths);
    row.notes = order.notes;
    row.updatedAt = Clock::now();
    // The check comes last, when every column is filled in, and its answer is either the row or
    // the error.
    return RowCoding::encodable(std::move(row));
}

WorkOrder fromRow(const SBWorkOrderRow &row)
{
    // The constructor takes only the vessel and the period, so the row's own id is set right after
    // it.
    WorkOrder o(RowCoding::uuidOrNew(row.vesselId), RowCoding::uuidOrNew(row.yardPeriodId));
    o.id = RowCoding::uuidOrNew(row.id);
    o.title = row.title;
    // An unknown text is not remembered: an order pulled with an unfamiliar trade becomes
    // `general`, and toRow would then write the raw text of `general`.
    o.trade = RowCoding::enumOr(row.trade, WorkOrderTrade::general);
    o.contractor = row.contractor;
    o.description = row.description;
    o.status = RowCoding::enumOr(row.status, WorkOrderStatus::pending);
    o.priority = RowCoding::enumOr(row.priority, WorkOrderPriority::medium);
    o.quotedCost = row.quotedCost;
    o.actualCost = row.actualCost;
    o.currency = row.currency;
    o.startDate = row.startDate;
    o.completionDate = row.completionDate;
    o.photoPaths = TextListColumn::read(row.photoPathsJson);
    // Picks the overload for optional texts. A null column and "[]" both end as an empty list, and
    // toRow sends "[]" for either.
    o.documentPaths = TextListColumn::read(row.documentPathsJson);
    o.notes = row.notes;
    // updatedAt stays the new order's: the time of this conversion.
    return o;
}
