#include "model/CrewCertification.h"

#include "model/Clock.h"
#include "model/HashSupport.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

QString CrewCertification::displayName() const
{
    if (type == CertificationType::custom && !customName.isEmpty())
        return customName;
    return rawValue(type);
}

std::optional<int> CrewCertification::daysUntilExpiry() const
{
    if (!expiryDate)
        return std::nullopt;
    return daysFromNow(*expiryDate);
}

bool CrewCertification::hasAttachment() const
{
    return documentData.has_value() || !documentPath.isEmpty();
}

void CrewCertification::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("type"_L1, type);
    w.field("customName"_L1, customName);
    w.optionalField("issueDate"_L1, issueDate);
    w.optionalField("expiryDate"_L1, expiryDate);
    w.field("issuingBody"_L1, issuingBody);
    w.field("certNumber"_L1, certNumber);
    w.field("notes"_L1, notes);
    w.optionalField("documentData"_L1, documentData);
    w.field("documentPath"_L1, documentPath);
    w.field("documentName"_L1, documentName);
    w.field("isArchived"_L1, isArchived);
    w.endObject();
}

Result<CrewCertification> CrewCertification::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    CrewCertification c;
    c.id = r.uuidOrNew("id"_L1);
    c.type = r.enumeration("type"_L1, CertificationType::custom);
    c.customName = r.text("customName"_L1);
    c.issueDate = r.optionalDate("issueDate"_L1);
    c.expiryDate = r.optionalDate("expiryDate"_L1);
    c.issuingBody = r.text("issuingBody"_L1);
    c.certNumber = r.text("certNumber"_L1);
    c.notes = r.text("notes"_L1);
    c.documentData = r.optionalBytes("documentData"_L1);
    c.documentPath = r.text("documentPath"_L1);
    c.documentName = r.text("documentName"_L1);
    c.isArchived = r.boolean("isArchived"_L1);
    return c;
}

size_t qHash(const CrewCertification &c, size_t seed)
{
    seed = qHashMulti(seed, c.id, static_cast<int>(c.type), c.customName);
    seed = hashOptional(c.issueDate, seed);
    seed = hashOptional(c.expiryDate, seed);
    seed = qHashMulti(seed, c.issuingBody, c.certNumber, c.notes);
    seed = hashOptional(c.documentData, seed);
    return qHashMulti(seed, c.documentPath, c.documentName, c.isArchived);
}
