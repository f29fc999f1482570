#include "cloud/rows/SBPunchListItemRow.h"

#include "cloud/rows/TextListColumn.h"
#include "model/Clock.h"

void SBPunchListItemRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::yardPeriodId, yardPeriodId);
    w.put(C::title, title);
    w.put(C::description, description);
    w.put(C::assignedTo, assignedTo);
    w.put(C::trade, trade);
    w.put(C::priority, priority);
    w.put(C::isResolved, isResolved);
    w.put(C::resolvedDate, resolvedDate);
    w.put(C::resolvedNotes, resolvedNotes);
    w.put(C::photoPathsJson, photoPathsJson);
    w.put(C::documentPathsJson, documentPathsJson);
    w.put(C::updatedAt, updatedAt);
}

Result<SBPunchListItemRow> SBPunchListItemRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBPunchListItemRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.yardPeriodId = r.text(C::yardPeriodId);
    row.title = r.text(C::title);
    row.description = r.text(C::description);
    row.assignedTo = r.text(C::assignedTo);
    row.trade = r.text(C::trade);
    row.priority = r.text(C::priority);
    row.isResolved = r.boolean(C::isResolved);
    row.resolvedDate = r.optionalDate(C::resolvedDate);
    row.resolvedNotes = r.text(C::resolvedNotes);
    row.photoPathsJson = r.optionalText(C::photoPathsJson);
    row.documentPathsJson = r.optionalText(C::documentPathsJson);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBPunchListItemRow> toRow(const PunchListItem &item, const QString &userId, const QString &accountId)
{
    SBPunchListItemRow row;
    row.id = RowCoding::uuidText(item.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(item.vesselID);
    row.yardPeriodId = RowCoding::uuidText(item.yardPeriodID);
    row.title = item.title;
    row.description = item.description;
    row.assignedTo = item.assignedTo;
    row.trade = rawValue(item.trade);
    row.priority = rawValue(item.priority);
    row.isResolved = item.isResolved;
    row.resolvedDate = item.resolvedDate;
    row.resolvedNotes = item.resolvedNotes;
    row.photoPathsJson = TextListColumn::text(item.photoPaths);
    row.documentPathsJson = TextListColumn::text(item.documentPaths);
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

PunchListItem fromRow(const SBPunchListItemRow &row)
{
    PunchListItem p;
    p.id = RowCoding::uuidOrNew(row.id);
    p.vesselID = RowCoding::uuidOrNew(row.vesselId);
    p.yardPeriodID = RowCoding::uuidOrNew(row.yardPeriodId);
    p.title = row.title;
    p.description = row.description;
    p.assignedTo = row.assignedTo;
    p.trade = RowCoding::enumOr(row.trade, WorkOrderTrade::general);
    p.priority = RowCoding::enumOr(row.priority, PunchListPriority::medium);
    p.isResolved = row.isResolved;
    p.resolvedDate = row.resolvedDate;
    p.resolvedNotes = row.resolvedNotes;
    p.photoPaths = TextListColumn::read(row.photoPathsJson);
    p.documentPaths = TextListColumn::read(row.documentPathsJson);
    p.updatedAt = Clock::now();
    return p;
}
