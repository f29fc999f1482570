/*
 * Holds the display name, expiry check, JSON form and hash of a vendor's compliance document. The
 * defaulted equality picks up a new field by itself, but toJSON, fromJSON and qHash list the
 * fields by hand and must be extended together. The keys written and read have to match exactly.
 */
#include "model/VendorComplianceDocument.h"

#include "model/Clock.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

QString VendorComplianceDocument::displayName() const
{
    return customName.isEmpty() ? label(docType) : customName;
}

bool VendorComplianceDocument::isExpiringSoon() const
{
    // No date and an invalid date both count as not expiring soon, and neither reaches the day
    // count.
    if (!expiryDate || !expiryDate->isValid())
        return false;
    const int days = daysFromNow(*expiryDate);
    // Both ends are included: 0 and 30 days count, -1 and 31 do not.
    return days >= 0 && days <= expiringWithinDays;
}

void VendorComplianceDocument::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("docType"_L1, docType);
    w.field("customName"_L1, customName);
    // The two dates and the file bytes are the only optional values; the other keys are written
    // unconditionally, even for empty text.
    w.optionalField("issueDate"_L1, issueDate);
    w.optionalField("expiryDate"_L1, expiryDate);
    w.field("issuingBody"_L1, issuingBody);
    w.field("documentNumber"_L1, documentNumber);
    w.field("notes"_L1, notes);
    w.optionalField("documentData"_L1, documentData);
    w.field("documentPath"_L1, documentPath);
    w.field("documentName"_L1, documentName);
    w.field("isArchived"_L1, isArchived);
    w.endObject();
}

Result<VendorComplianceDocument> VendorComplianceDocument::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    VendorComplianceDocument d;
    d.id = r.uuid("id"_L1);
    d.docType = r.enumeration<VendorComplianceDocType>("docType"_L1);
    d.customName = r.text("customName"_L1);
    d.issueDate = r.optionalDate("issueDate"_L1);
    d.expiryDate = r.optionalDate("expiryDate"_L1);
    d.issuingBody = r.text("issuingBody"_L1);
    d.documentNumber = r.text("documentNumber"_L1);
    d.notes = r.text("notes"_L1);
    d.documentData = r.optionalBytes("documentData"_L1);
    d.documentPath = r.text("documentPath"_L1);
    d.documentName = r.text("documentName"_L1);
    d.isArchived = r.boolean("isArchived"_L1);
    // Checked once after the last read and before the document is handed out, so a failure in any
    // field rejects the whole document.
    if (r.failed())
        return r.error();
    return d;
}

size_t qHash(const VendorComplianceDocument &d, size_t seed)
{
    // Absent and present are hashed apart, so an absent date never hashes like a present one.
    const auto optionalDate
        = [](const std::optional<QDateTime> &date) { return date ? qHashMulti(1, *date) : size_t(0); };
    const size_t bytes = d.documentData ? qHashMulti(1, *d.documentData) : size_t(0);
    // The first half's result becomes the seed of the second, so the final hash depends on all
    // twelve fields.
    seed = qHashMulti(seed, d.id, int(d.docType), d.customName, optionalDate(d.issueDate), optionalDate(d.expiryDate));
    return qHashMulti(
        seed, d.issuingBody, d.documentNumber, d.notes, bytes, d.documentPath, d.documentName, d.isArchived);
}
