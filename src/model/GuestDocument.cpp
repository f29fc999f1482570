/*
 * Derives the display facts of a guest document, converts it to and from JSON, and hashes it. The
 * writer, the reader and the hash each go through the same twelve fields, so a new field has to be
 * added to all three.
 */
#include "model/GuestDocument.h"

#include "model/Clock.h"
#include "model/HashSupport.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

QString GuestDocument::displayName() const
{
    // A name made only of spaces is not empty and is therefore shown as it stands.
    if (!customName.isEmpty())
        return customName;
    return rawValue(category);
}

std::optional<int> GuestDocument::daysUntilExpiry() const
{
    if (!expiryDate)
        return std::nullopt;
    return daysFromNow(*expiryDate);
}

bool GuestDocument::hasAttachment() const
{
    // Bytes still in memory or a stored path are each enough. Byte data that is present but empty
    // also counts, while documentName alone does not.
    return documentData.has_value() || !documentPath.isEmpty();
}

void GuestDocument::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("category"_L1, category);
    w.field("customName"_L1, customName);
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

Result<GuestDocument> GuestDocument::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    // This is the only failure; from here on the lenient reader supplies a value for each key.
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    GuestDocument d;
    d.id = r.uuidOrNew("id"_L1);
    d.category = r.enumeration("category"_L1, GuestDocumentCategory::other);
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
    return d;
}

size_t qHash(const GuestDocument &d, size_t seed)
{
    // Each step feeds its result into the next as the seed. Equality compares all fields, so the
    // hash may use all of them and equal documents still hash alike.
    seed = qHashMulti(seed, d.id, static_cast<int>(d.category), d.customName);
    seed = hashOptional(d.issueDate, seed);
    seed = hashOptional(d.expiryDate, seed);
    seed = qHashMulti(seed, d.issuingBody, d.documentNumber, d.notes);
    seed = hashOptional(d.documentData, seed);
    return qHashMulti(seed, d.documentPath, d.documentName, d.isArchived);
}
