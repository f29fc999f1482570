/*
 * Converts a yard period to its cloud row and back, and puts pulled periods together with their
 * children. A period's row holds none of its work orders, punch list items or log entries, so a
 * pull has two stages: fromRow turns each row into a period, then attachYardChildren hands out the
 * separately converted children by period id.
 */
#include "cloud/rows/SBYardPeriodRow.h"

#include "model/Clock.h"

void SBYardPeriodRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::name, name);
    w.put(C::yardName, yardName);
    w.put(C::location, location);
    w.put(C::status, status);
    w.put(C::startDate, startDate);
    w.put(C::endDate, endDate);
    w.put(C::estimatedCost, estimatedCost);
    w.put(C::actualCost, actualCost);
    w.put(C::currency, currency);
    w.put(C::notes, notes);
    w.put(C::updatedAt, updatedAt);
}

Result<SBYardPeriodRow> SBYardPeriodRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBYardPeriodRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.name = r.text(C::name);
    row.yardName = r.text(C::yardName);
    row.location = r.text(C::location);
    row.status = r.text(C::status);
    row.startDate = r.optionalDate(C::startDate);
    row.endDate = r.optionalDate(C::endDate);
    row.estimatedCost = r.optionalNumber(C::estimatedCost);
    row.actualCost = r.optionalNumber(C::actualCost);
    row.currency = r.text(C::currency);
    row.notes = r.text(C::notes);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBYardPeriodRow> toRow(const YardPeriod &period, const QString &userId, const QString &accountId)
{
    SBYardPeriodRow row;
    row.id = RowCoding::uuidText(period.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(period.vesselID);
    row.name = period.name;
    row.yardName = period.yardName;
    row.location = period.location;
    // Written as raw text, so the status keeps its meaning only while the raw values stay the
    // same.
    row.status = rawValue(period.status);
    row.startDate = period.startDate;
    row.endDate = period.endDate;
    row.estimatedCost = period.estimatedCost;
    row.actualCost = period.actualCost;
    row.currency = period.currency;
    row.notes = period.notes;
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

YardPeriod fromRow(const SBYardPeriodRow &row)
{
    YardPeriod p;
    p.id = RowCoding::uuidOrNew(row.id);
    p.vesselID = RowCoding::uuidOrNew(row.vesselId);
    p.name = row.name;
    p.yardName = row.yardName;
    p.location = row.location;
    // A status text that matches no known value becomes `planning`; the text itself is lost, and
    // toRow would write `planning` in its place.
    p.status = RowCoding::enumOr(row.status, YardPeriodStatus::planning);
    p.startDate = row.startDate;
    p.endDate = row.endDate;
    p.estimatedCost = row.estimatedCost;
    p.actualCost = row.actualCost;
    p.currency = row.currency;
    p.notes = row.notes;
    p.updatedAt = Clock::now();
    return p;
}

// Appends without clearing, so it is meant to run once on freshly converted periods; a second run
// would list each child twice. Every child is compared with every period: 10 periods and 200
// orders take 2000 comparisons.
void attachYardChildren(QList<YardPeriod> &periods, const QList<WorkOrder> &workOrders,
    const QList<PunchListItem> &punchList, const QList<YardLogEntry> &logEntries)
{
    // Taken by reference so that the children land in the caller's list and not in a copy.
    for (YardPeriod &period : periods) {
        for (const WorkOrder &order : workOrders) {
            // With orders for periods A, B, A, period A receives the first and third in that
            // order, and B the second.
            if (order.yardPeriodID == period.id)
                period.workOrders.append(order);
        }
        for (const PunchListItem &item : punchList) {
            if (item.yardPeriodID == period.id)
                period.punchList.append(item);
        }
        for (const YardLogEntry &entry : logEntries) {
            if (entry.yardPeriodID == period.id)
                period.logEntries.append(entry);
        }
    }
}
