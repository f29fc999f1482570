/*
 * Converts GMDSS test logs between three forms: the model record, a flat row of cloud columns, and
 * JSON. On the way out toRow builds the row and toJSON writes it; on the way in fromJSON reads a
 * row and fromRow turns it into a record. Ids and enums are held as text in the row, so toRow and
 * fromRow do that translation while the JSON methods only move fields.
 */
#include "cloud/rows/SBGMDSSTestLogRow.h"

#include "model/Clock.h"

void SBGMDSSTestLogRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::testType, testType);
    w.put(C::date, date);
    w.put(C::result, result);
    w.put(C::performedBy, performedBy);
    w.put(C::notes, notes);
    w.put(C::createdAt, createdAt);
    w.put(C::updatedAt, updatedAt);
}

// Reads every column first and asks the reader for failure once at the end, so the caller gets
// either a complete row or an error, never a half-filled row.
Result<SBGMDSSTestLogRow> SBGMDSSTestLogRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBGMDSSTestLogRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.testType = r.text(C::testType);
    row.date = r.date(C::date);
    row.result = r.text(C::result);
    row.performedBy = r.text(C::performedBy);
    row.notes = r.text(C::notes);
    row.createdAt = r.date(C::createdAt);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

// The user and account ids come from the caller and go only into the row; fromRow does not carry
// them back into the log.
RowResult<SBGMDSSTestLogRow> toRow(const GMDSSTestLog &log, const QString &userId, const QString &accountId)
{
    SBGMDSSTestLogRow row;
    row.id = RowCoding::uuidText(log.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(log.vesselID);
    row.testType = rawValue(log.testType);
    row.date = log.date;
    row.result = rawValue(log.result);
    row.performedBy = log.performedBy;
    row.notes = log.notes;
    row.createdAt = log.createdAt;
    // Stamped at conversion, so converting the same log at two different moments gives rows that
    // differ in this field.
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

GMDSSTestLog fromRow(const SBGMDSSTestLogRow &row)
{
    GMDSSTestLog g;
    g.id = RowCoding::uuidOrNew(row.id);
    g.vesselID = RowCoding::uuidOrNew(row.vesselId);
    g.testType = RowCoding::enumOr(row.testType, GMDSSTestType::dailyBatteryCheck);
    g.date = row.date;
    g.result = RowCoding::enumOr(row.result, GMDSSTestResult::pass);
    g.performedBy = row.performedBy;
    g.notes = row.notes;
    g.createdAt = row.createdAt;
    return g;
}
