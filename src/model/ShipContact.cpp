/*
 * Builds the names and initials shown for a ship contact and converts the contact to and from
 * JSON. Reading is lenient: only a value that is not an object is refused. Compliance documents
 * can also travel alone as a JSON array, which is written without their bytes and read back one
 * document at a time.
 */
#include "model/ShipContact.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QHashFunctions>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first character (a whole code point, so an emoji or a supplementary letter is not cut in
// half), upper-cased.
QString firstLetterUpper(const QString &text)
{
    if (text.isEmpty())
        return {};
    // An emoji outside the basic plane takes two QChars, so both are kept; a lone high surrogate
    // at the end of the text counts as one. Upper-casing can lengthen the result, as "ß" becomes
    // "SS", so do not rely on a fixed width.
    const qsizetype length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(length).toUpper();
}

} // namespace

ShipContact ShipContact::newForVessel(const QUuid &vesselID)
{
    ShipContact contact;
    contact.vesselID = vesselID;
    return contact;
}

// Joining only the names that are filled in avoids a stray space when one is missing. Nothing is
// trimmed, so a name made of a single space still counts as a name.
QString ShipContact::fullName() const
{
    QStringList names;
    if (!firstName.isEmpty())
        names.append(firstName);
    if (!lastName.isEmpty())
        names.append(lastName);
    return names.join(u' ');
}

// Tries the person's name, then the company, then a fixed text, so the result is never empty.
QString ShipContact::displayName() const
{
    const QString name = fullName();
    if (!name.isEmpty())
        return name;
    if (!company.isEmpty())
        return company;
    return u"Unnamed Contact"_s;
}

// "Anna" and "Berg" give "AB", and "Anna" alone gives "A". The company's first letter is used only
// when both names are empty; with no company either, the result is empty.
QString ShipContact::initials() const
{
    if (firstName.isEmpty() && lastName.isEmpty())
        return firstLetterUpper(company);
    return firstLetterUpper(firstName) + firstLetterUpper(lastName);
}

// Counts the phone and mobile numbers only; a contact reachable just by satPhone gives false.
bool ShipContact::hasPhone() const
{
    return !phone.isEmpty() || !mobile.isEmpty();
}

void ShipContact::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("vesselID"_L1, vesselID);
    w.field("firstName"_L1, firstName);
    w.field("lastName"_L1, lastName);
    w.field("company"_L1, company);
    w.field("role"_L1, role);
    w.field("phone"_L1, phone);
    w.field("mobile"_L1, mobile);
    w.field("email"_L1, email);
    w.field("vhfChannel"_L1, vhfChannel);
    w.field("satPhone"_L1, satPhone);
    w.field("address"_L1, address);
    w.field("port"_L1, port);
    w.field("country"_L1, country);
    w.field("website"_L1, website);
    w.field("notes"_L1, notes);
    w.field("isFavorite"_L1, isFavorite);
    w.field("dateAdded"_L1, dateAdded);
    w.objectArrayField("complianceDocuments"_L1, complianceDocuments);
    w.field("isAuthorizedDealer"_L1, isAuthorizedDealer);
    w.endObject();
}

Result<ShipContact> ShipContact::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    ShipContact c;
    c.id = r.uuidOrNew("id"_L1);
    c.vesselID = r.uuidOrNew("vesselID"_L1);
    c.firstName = r.text("firstName"_L1);
    c.lastName = r.text("lastName"_L1);
    c.company = r.text("company"_L1);
    c.role = r.enumeration("role"_L1, ContactRole::other);
    c.phone = r.text("phone"_L1);
    c.mobile = r.text("mobile"_L1);
    c.email = r.text("email"_L1);
    c.vhfChannel = r.text("vhfChannel"_L1);
    c.satPhone = r.text("satPhone"_L1);
    c.address = r.text("address"_L1);
    c.port = r.text("port"_L1);
    c.country = r.text("country"_L1);
    c.website = r.text("website"_L1);
    c.notes = r.text("notes"_L1);
    c.isFavorite = r.boolean("isFavorite"_L1);
    c.dateAdded = r.date("dateAdded"_L1, Clock::now());
    // Each document is read strictly by itself; one that fails is dropped, the others are kept.
    c.complianceDocuments = r.records<VendorComplianceDocument>("complianceDocuments"_L1);
    c.isAuthorizedDealer = r.boolean("isAuthorizedDealer"_L1);
    return c;
}

std::optional<QByteArray> ShipContact::complianceDocumentsJSON() const
{
    // Works on a copy, so clearing documentData leaves the contact's own documents with their
    // bytes. toJSON, by contrast, hands the documents to the writer as they are.
    QList<VendorComplianceDocument> withoutBytes = complianceDocuments;
    for (VendorComplianceDocument &document : withoutBytes)
        document.documentData.reset();
    return encodeJSONArray(withoutBytes, JsonCoding::cache());
}

// Only text that does not parse, or whose top level is not an array, is an error. An empty array
// gives an empty list.
Result<QList<VendorComplianceDocument>> ShipContact::complianceDocumentsFromJSON(const QByteArray &text)
{
    Result<QJsonValue> parsed = parseJSON(text);
    if (!parsed)
        return parsed.error();
    if (!parsed->isArray())
        return DecodingError {QString(), u"expected an array"_s};
    QList<VendorComplianceDocument> documents;
    for (const QJsonValue &element : parsed->toArray()) {
        // An element that cannot be read is skipped without notice: three elements with one bad
        // give two documents, in their original order. The caller cannot tell from the result that
        // one was dropped.
        if (Result<VendorComplianceDocument> document = VendorComplianceDocument::fromJSON(element))
            documents.append(std::move(document).value());
    }
    return documents;
}

size_t qHash(const ShipContact &contact, size_t seed)
{
    // Hashes the id alone, so editing any other field leaves the hash unchanged, and versions of
    // one contact that share an id collide and are told apart by comparison.
    return qHash(contact.id, seed);
}
