/*
 * Converts a yard log entry to its cloud row and back, with fromJSON and toJSON handling the row's
 * JSON form. The only errors come from fromJSON, when a column cannot be read, and from toRow,
 * when the finished row cannot be encoded; fromRow always yields an entry.
 */
#include "cloud/rows/SBYardLogEntryRow.h"

#include "model/Clock.h"

void SBYardLogEntryRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::yardPeriodId, yardPeriodId);
    w.put(C::timestamp, timestamp);
    w.put(C::author, author);
    w.put(C::category, category);
    w.put(C::title, title);
    w.put(C::notes, notes);
    w.put(C::updatedAt, updatedAt);
}

Result<SBYardLogEntryRow> SBYardLogEntryRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBYardLogEntryRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.yardPeriodId = r.text(C::yardPeriodId);
    row.timestamp = r.date(C::timestamp);
    row.author = r.text(C::author);
    row.category = r.text(C::category);
    row.title = r.text(C::title);
    row.notes = r.text(C::notes);
    row.updatedAt = r.date(C::updatedAt);
    // One check covers all the reads above, so they need no tests of their own.
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBYardLogEntryRow> toRow(const YardLogEntry &entry, const QString &userId, const QString &accountId)
{
    SBYardLogEntryRow row;
    row.id = RowCoding::uuidText(entry.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(entry.vesselID);
    row.yardPeriodId = RowCoding::uuidText(entry.yardPeriodID);
    row.timestamp = entry.timestamp;
    row.author = entry.author;
    // The category travels as its raw text; fromRow maps it back through enumOr.
    row.category = rawValue(entry.category);
    row.title = entry.title;
    row.notes = entry.notes;
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

YardLogEntry fromRow(const SBYardLogEntryRow &row)
{
    YardLogEntry e;
    e.id = RowCoding::uuidOrNew(row.id);
    e.vesselID = RowCoding::uuidOrNew(row.vesselId);
    e.yardPeriodID = RowCoding::uuidOrNew(row.yardPeriodId);
    e.timestamp = row.timestamp;
    e.author = row.author;
    e.category = RowCoding::enumOr(row.category, YardLogCategory::general);
    e.title = row.title;
    e.notes = row.notes;
    // The row's own updatedAt is not copied, so converting the same row twice can give entries
    // with different times.
    e.updatedAt = Clock::now();
    return e;
}
