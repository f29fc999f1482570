/*
 * Derives a document's expiry state, its display and CSV texts and its JSON form from the plain
 * fields of the record. The status is not kept anywhere: csvRow asks expiryStatus, which asks
 * daysUntilExpiry, so it can change as the clock moves on without an edit to the record. The JSON
 * writer and reader mirror each other key by key, so a field added to one needs its line in the
 * other.
 */
#include "model/ShipDocument.h"

#include "model/Formatting.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>
#include <QLocale>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

std::optional<int> ShipDocument::daysUntilExpiry() const
{
    // An invalid date has no day difference to anything.
    if (!expiryDate || !expiryDate->isValid())
        return std::nullopt;
    return daysFromNow(*expiryDate);
}

DocumentExpiryStatus ShipDocument::expiryStatus() const
{
    // No date and an unusable date part ways here. A date that is present but invalid passes this
    // test, gets no day count below and ends as expiring, not as noExpiryDate.
    if (!expiryDate)
        return DocumentExpiryStatus::noExpiryDate;
    const std::optional<int> days = daysUntilExpiry();
    if (!days)
        return DocumentExpiryStatus::expiring;
    // Must come before the next test, which a negative count would also pass. With the limit of
    // 60, -1 gives expired, 0 and 60 give expiring, and 61 gives valid.
    if (*days < 0)
        return DocumentExpiryStatus::expired;
    if (*days <= expiringWithinDays)
        return DocumentExpiryStatus::expiring;
    return DocumentExpiryStatus::valid;
}

QString ShipDocument::issueDateText() const
{
    return Formatting::mediumDate(issueDate, QLocale(), Clock::timeZone());
}

QString ShipDocument::expiryDateText() const
{
    return Formatting::mediumDate(expiryDate, QLocale(), Clock::timeZone());
}

bool ShipDocument::hasAttachment() const
{
    return fileData.has_value() || !filePath.isEmpty();
}

QString ShipDocument::csvHeader()
{
    // These nine titles stand in the order of the values in csvRow; a column added or moved here
    // needs the same change there.
    return u"Title,Category,Document #,Issuing Authority,Issue Date,Expiry Date,Status,File Name,Notes"_s;
}

QString ShipDocument::csvRow() const
{
    const QStringList values {
        title, rawValue(category), documentNumber, issuingAuthority,
        Formatting::isoDate(issueDate, Clock::timeZone(), u"—"_s),
        Formatting::isoDate(expiryDate, Clock::timeZone(), u"—"_s), label(expiryStatus()), fileName,
        notes, // commas and line breaks stay: the field is quoted
    };
    return Formatting::csvLine(values);
}

void ShipDocument::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("title"_L1, title);
    w.field("category"_L1, category);
    w.field("documentNumber"_L1, documentNumber);
    w.field("issuingAuthority"_L1, issuingAuthority);
    w.optionalField("issueDate"_L1, issueDate);
    w.optionalField("expiryDate"_L1, expiryDate);
    w.field("notes"_L1, notes);
    w.field("dateAdded"_L1, dateAdded);
    w.field("fileName"_L1, fileName);
    w.field("fileType"_L1, fileType);
    w.optionalField("fileData"_L1, fileData);
    w.field("filePath"_L1, filePath);
    w.endObject();
}

Result<ShipDocument> ShipDocument::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    ShipDocument d;
    // Equality and qHash go by the id alone, so a record without a readable id gets a fresh one
    // and two reads of it compare unequal.
    d.id = r.uuidOrNew("id"_L1);
    d.vesselID = r.uuidOrNew("vesselID"_L1);
    d.title = r.text("title"_L1);
    d.category = r.enumeration("category"_L1, DocumentCategory::other);
    d.documentNumber = r.text("documentNumber"_L1);
    d.issuingAuthority = r.text("issuingAuthority"_L1);
    d.issueDate = r.optionalDate("issueDate"_L1);
    d.expiryDate = r.optionalDate("expiryDate"_L1);
    d.notes = r.text("notes"_L1);
    d.dateAdded = r.date("dateAdded"_L1, Clock::now());
    d.fileName = r.text("fileName"_L1);
    d.fileType = r.enumeration("fileType"_L1, DocFileType::other);
    d.fileData = r.optionalBytes("fileData"_L1);
    d.filePath = r.text("filePath"_L1);
    return d;
}

size_t qHash(const ShipDocument &document, size_t seed)
{
    // Hashes just what operator== compares. Mixing in another field would let equal documents hash
    // differently and break lookups in QHash and QSet.
    return qHash(document.id, seed);
}
