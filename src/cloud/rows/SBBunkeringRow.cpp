/*
 * Moves a fuel purchase between the local record and its cloud row. Going out, toRow fills the row
 * from the record and the caller's ids, stamps it and tests that it can be written, and toJSON
 * produces the object. Coming in, fromJSON reads every column strictly and fromRow builds the
 * record, taking from the existing one what the row cannot carry. Each function lists its fields
 * by hand, so a new column has to be added to each one it concerns.
 */
#include "cloud/rows/SBBunkeringRow.h"

#include "model/Clock.h"

// toRow runs this as well, through encodable(), on a writer whose output is thrown away, so it
// must have no effect beyond the writer.
void SBBunkeringRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::vesselName, vesselName);
    w.put(C::date, date);
    w.put(C::supplierName, supplierName);
    w.put(C::port, port);
    w.put(C::location, location);
    w.put(C::fuelType, fuelType);
    w.put(C::quantityGallons, quantityGallons);
    w.put(C::pricePerGallon, pricePerGallon);
    w.put(C::totalCharge, totalCharge);
    w.put(C::currency, currency);
    w.put(C::invoiceNumber, invoiceNumber);
    w.put(C::notes, notes);
    w.put(C::updatedAt, updatedAt);
}

Result<SBBunkeringRow> SBBunkeringRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBBunkeringRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.vesselName = r.text(C::vesselName);
    row.date = r.date(C::date);
    row.supplierName = r.text(C::supplierName);
    row.port = r.text(C::port);
    row.location = r.text(C::location);
    row.fuelType = r.text(C::fuelType);
    row.quantityGallons = r.number(C::quantityGallons);
    row.pricePerGallon = r.number(C::pricePerGallon);
    row.totalCharge = r.number(C::totalCharge);
    row.currency = r.text(C::currency);
    row.invoiceNumber = r.text(C::invoiceNumber);
    row.notes = r.text(C::notes);
    row.updatedAt = r.date(C::updatedAt);
    // One check covers all the reads above: a null in notes alone rejects the whole row, and the
    // values read so far go with it.
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBBunkeringRow> toRow(const BunkeringRecord &record, const QString &userId, const QString &accountId)
{
    SBBunkeringRow row;
    row.id = RowCoding::uuidText(record.id);
    // Both ids are copied as the caller spelled them, unlike the record's own ids, which are
    // written in upper case.
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(record.vesselID);
    row.vesselName = record.vesselName;
    row.date = record.date;
    row.supplierName = record.supplierName;
    row.port = record.port;
    row.location = record.location;
    row.fuelType = rawValue(record.fuelType);
    row.quantityGallons = record.quantityGallons;
    row.pricePerGallon = record.pricePerGallon;
    // Sent as entered: a total of 0 means "not entered" and is worked out on display, never here.
    row.totalCharge = record.totalCharge;
    row.currency = record.currency;
    row.invoiceNumber = record.invoiceNumber;
    row.notes = record.notes;
    // The time is that of the conversion and not taken from the record, so two rows made from one
    // unchanged record can compare unequal.
    row.updatedAt = Clock::now();
    // A NaN price makes the trial write fail, and the caller gets an error instead of a row. That
    // error names no column, so its message() is the reason alone.
    return RowCoding::encodable(std::move(row));
}

BunkeringRecord fromRow(const SBBunkeringRow &row, const BunkeringRecord *existing)
{
    // The row's user id, account id and update time are not copied into the record.
    BunkeringRecord b;
    b.id = RowCoding::uuidOrNew(row.id);
    b.vesselID = RowCoding::uuidOrNew(row.vesselId);
    b.vesselName = row.vesselName;
    b.supplierName = row.supplierName;
    b.date = row.date;
    b.port = row.port;
    b.location = row.location;
    // The match is exact, so a text differing from a known one only in letter case also becomes
    // diesel, and the text received is not kept.
    b.fuelType = RowCoding::enumOr(QStringView(row.fuelType), FuelType::diesel);
    b.quantityGallons = row.quantityGallons;
    b.pricePerGallon = row.pricePerGallon;
    b.totalCharge = row.totalCharge;
    b.currency = row.currency;
    b.invoiceNumber = row.invoiceNumber;
    b.notes = row.notes;
    // No columns: these stay on this device.
    b.vesselIMO = existing ? existing->vesselIMO : QString();
    b.supplierContact = existing ? existing->supplierContact : QString();
    return b;
}
