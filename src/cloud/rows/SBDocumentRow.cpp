/*
 * Maps a ship document to its cloud row and back, carrying the description of the file but not its
 * content. Empty strings in the record and nulls in the row stand for each other: toRow turns an
 * empty file name or path into null, and fromRow turns null back into an empty string. What the
 * row cannot carry, the date added and the bytes in memory, fromRow takes from the local document
 * when it is given one.
 */
#include "cloud/rows/SBDocumentRow.h"

#include "model/Clock.h"

void SBDocumentRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::title, title);
    w.put(C::category, category);
    w.put(C::documentNumber, documentNumber);
    w.put(C::issuingAuthority, issuingAuthority);
    w.put(C::issueDate, issueDate);
    w.put(C::expiryDate, expiryDate);
    w.put(C::notes, notes);
    w.put(C::fileName, fileName);
    w.put(C::fileType, fileType);
    w.put(C::filePath, filePath);
    w.put(C::updatedAt, updatedAt);
}

Result<SBDocumentRow> SBDocumentRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBDocumentRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.title = r.text(C::title);
    row.category = r.text(C::category);
    row.documentNumber = r.text(C::documentNumber);
    row.issuingAuthority = r.text(C::issuingAuthority);
    row.issueDate = r.optionalDate(C::issueDate);
    row.expiryDate = r.optionalDate(C::expiryDate);
    row.notes = r.text(C::notes);
    row.fileName = r.optionalText(C::fileName);
    row.fileType = r.optionalText(C::fileType);
    row.filePath = r.optionalText(C::filePath);
    row.updatedAt = r.date(C::updatedAt);
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBDocumentRow> toRow(const ShipDocument &document, const QString &userId, const QString &accountId)
{
    SBDocumentRow row;
    row.id = RowCoding::uuidText(document.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(document.vesselID);
    row.title = document.title;
    row.category = rawValue(document.category);
    row.documentNumber = document.documentNumber;
    row.issuingAuthority = document.issuingAuthority;
    row.issueDate = document.issueDate;
    row.expiryDate = document.expiryDate;
    row.notes = document.notes;
    // This has to come before the type, which is set only if the name has a value.
    row.fileName = RowCoding::nonEmpty(document.fileName);
    // A type without a file says nothing.
    if (row.fileName)
        row.fileType = rawValue(document.fileType);
    // The path does not depend on the name: a document with a path but an empty name still sends
    // its path, with name and type null.
    row.filePath = RowCoding::nonEmpty(document.filePath);
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

ShipDocument fromRow(const SBDocumentRow &row, const ShipDocument *existing)
{
    ShipDocument d;
    d.id = RowCoding::uuidOrNew(row.id);
    d.vesselID = RowCoding::uuidOrNew(row.vesselId);
    d.title = row.title;
    d.category = RowCoding::enumOr(row.category, DocumentCategory::other);
    d.documentNumber = row.documentNumber;
    d.issuingAuthority = row.issuingAuthority;
    d.issueDate = row.issueDate;
    d.expiryDate = row.expiryDate;
    d.notes = row.notes;
    d.fileName = row.fileName.value_or(QString());
    // The type may not survive a round trip: a pdf document with an empty file name is pushed with
    // a null type and comes back as `other`.
    d.fileType = RowCoding::enumOr(row.fileType, DocFileType::other);
    d.filePath = row.filePath.value_or(QString());
    // No column for the date added; bytes still held in memory belong to the local file only.
    d.dateAdded = existing ? existing->dateAdded : Clock::now();
    // The path must already be set from the row. A local document with bytes but an empty path
    // keeps them when the row's path is null, since both sides are then empty; if the row names a
    // new path, the bytes are left out.
    if (existing && existing->filePath == d.filePath)
        d.fileData = existing->fileData;
    return d;
}
