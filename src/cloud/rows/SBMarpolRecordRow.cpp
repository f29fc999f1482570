/*
 * Maps MARPOL records to cloud rows and back, with JSON as the outer form. toRow turns ids and
 * enums into text and stamps the row before toJSON writes it; fromJSON collects the columns and
 * fromRow turns the texts back into typed values. Unreadable columns fail the row in fromJSON,
 * while an unknown enum text is accepted there and replaced by a fixed choice in fromRow.
 */
#include "cloud/rows/SBMarpolRecordRow.h"

#include "model/Clock.h"

void SBMarpolRecordRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::recordType, recordType);
    w.put(C::date, date);
    w.put(C::operationCategory, operationCategory);
    w.put(C::quantity, quantity);
    w.put(C::disposalMethod, disposalMethod);
    w.put(C::port, port);
    w.put(C::latitude, latitude);
    w.put(C::longitude, longitude);
    w.put(C::receiptNumber, receiptNumber);
    w.put(C::signedBy, signedBy);
    w.put(C::notes, notes);
    w.put(C::createdAt, createdAt);
    w.put(C::updatedAt, updatedAt);
}

// No column is read as optional, so the row has no std::optional handling and one failed read is
// enough to return the error instead of the row.
Result<SBMarpolRecordRow> SBMarpolRecordRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBMarpolRecordRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.recordType = r.text(C::recordType);
    row.date = r.date(C::date);
    row.operationCategory = r.text(C::operationCategory);
    // Quantity, latitude and longitude are text all the way through, so they are neither parsed
    // nor rounded, and what was entered comes back character for character.
    row.quantity = r.text(C::quantity);
    row.disposalMethod = r.text(C::disposalMethod);
    row.port = r.text(C::port);
    row.latitude = r.text(C::latitude);
    row.longitude = r.text(C::longitude);
    row.receiptNumber = r.text(C::receiptNumber);
    row.signedBy = r.text(C::signedBy);
    row.notes = r.text(C::notes);
    row.createdAt = r.date(C::createdAt);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBMarpolRecordRow> toRow(const MarpolRecord &record, const QString &userId, const QString &accountId)
{
    SBMarpolRecordRow row;
    row.id = RowCoding::uuidText(record.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(record.vesselID);
    // The enum's raw text is what gets stored, so changing a raw value would make rows already
    // stored fall to the default in fromRow.
    row.recordType = rawValue(record.recordType);
    row.date = record.date;
    row.operationCategory = record.operationCategory;
    row.quantity = record.quantity;
    row.disposalMethod = rawValue(record.disposalMethod);
    row.port = record.port;
    row.latitude = record.latitude;
    row.longitude = record.longitude;
    row.receiptNumber = record.receiptNumber;
    row.signedBy = record.signedBy;
    row.notes = record.notes;
    row.createdAt = record.createdAt;
    // Taken from the clock at conversion, unlike createdAt, which is copied from the record and
    // restored by fromRow.
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

MarpolRecord fromRow(const SBMarpolRecordRow &row)
{
    MarpolRecord m;
    m.id = RowCoding::uuidOrNew(row.id);
    m.vesselID = RowCoding::uuidOrNew(row.vesselId);
    // A text that names no record type becomes oilRecordBook. The original text is not kept, so
    // sending the record again writes the raw text of the fallback.
    m.recordType = RowCoding::enumOr(row.recordType, MarpolRecordType::oilRecordBook);
    m.date = row.date;
    m.operationCategory = row.operationCategory;
    m.quantity = row.quantity;
    // Has its own fallback, independent of the record type: one unknown text does not affect how
    // the other is read.
    m.disposalMethod = RowCoding::enumOr(row.disposalMethod, MarpolDisposalMethod::portReceptionFacility);
    m.port = row.port;
    m.latitude = row.latitude;
    m.longitude = row.longitude;
    m.receiptNumber = row.receiptNumber;
    m.signedBy = row.signedBy;
    m.notes = row.notes;
    m.createdAt = row.createdAt;
    return m;
}
