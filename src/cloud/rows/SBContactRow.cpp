/*
 * Maps a ship contact to its cloud row and back, with the row as the middle step between record
 * and JSON. Most fields are copied one to one; the compliance documents are packed into a single
 * text, which toRow encodes and fromRow decodes. Because the row carries less than the contact
 * does, fromRow works as a merge: it lays the row's values over the local contact and then gives
 * file bytes back to the documents that match.
 */
#include "cloud/rows/SBContactRow.h"

#include "model/Clock.h"

void SBContactRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::firstName, firstName);
    w.put(C::lastName, lastName);
    w.put(C::company, company);
    w.put(C::role, role);
    w.put(C::phone, phone);
    w.put(C::mobile, mobile);
    w.put(C::email, email);
    w.put(C::vhfChannel, vhfChannel);
    w.put(C::port, port);
    w.put(C::country, country);
    w.put(C::notes, notes);
    w.put(C::complianceDocumentsJson, complianceDocumentsJson);
    w.put(C::isAuthorizedDealer, isAuthorizedDealer);
    w.put(C::updatedAt, updatedAt);
}

Result<SBContactRow> SBContactRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBContactRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.firstName = r.text(C::firstName);
    row.lastName = r.text(C::lastName);
    row.company = r.text(C::company);
    row.role = r.text(C::role);
    row.phone = r.text(C::phone);
    row.mobile = r.text(C::mobile);
    row.email = r.text(C::email);
    row.vhfChannel = r.text(C::vhfChannel);
    row.port = r.text(C::port);
    row.country = r.text(C::country);
    row.notes = r.text(C::notes);
    row.complianceDocumentsJson = r.optionalText(C::complianceDocumentsJson);
    row.isAuthorizedDealer = r.optionalBoolean(C::isAuthorizedDealer);
    row.updatedAt = r.date(C::updatedAt);
    // Failures are asked for once, after all columns are read, so a partly filled row never leaves
    // this method.
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBContactRow> toRow(const ShipContact &contact, const QString &userId, const QString &accountId)
{
    using C = SBContactRow::Column;
    SBContactRow row;
    row.id = RowCoding::uuidText(contact.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(contact.vesselID);
    row.firstName = contact.firstName;
    row.lastName = contact.lastName;
    row.company = contact.company;
    row.role = rawValue(contact.role);
    row.phone = contact.phone;
    row.mobile = contact.mobile;
    row.email = contact.email;
    row.vhfChannel = contact.vhfChannel;
    row.port = contact.port;
    row.country = contact.country;
    row.notes = contact.notes;
    // Encoding the documents can fail, and then the error is returned in place of a row, so
    // nothing half built reaches the caller.
    Result<QString, RowEncodingError> documents
        = RowCoding::jsonTextColumn(columnName(C::complianceDocumentsJson), contact.complianceDocumentsJSON());
    if (!documents)
        return documents.error();
    row.complianceDocumentsJson = documents.value();
    row.isAuthorizedDealer = contact.isAuthorizedDealer;
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

ShipContact fromRow(const SBContactRow &row, const ShipContact *existing)
{
    // Starting from a copy of the local contact is what preserves the fields the row lacks. The
    // null vessel id given to a new contact is only a placeholder, replaced just below.
    ShipContact c = existing ? *existing : ShipContact::newForVessel(QUuid());
    c.id = RowCoding::uuidOrNew(row.id);
    c.vesselID = RowCoding::uuidOrNew(row.vesselId);
    c.firstName = row.firstName;
    c.lastName = row.lastName;
    c.company = row.company;
    c.role = RowCoding::enumOr(row.role, ContactRole::other);
    c.phone = row.phone;
    c.mobile = row.mobile;
    c.email = row.email;
    c.vhfChannel = row.vhfChannel;
    c.port = row.port;
    c.country = row.country;
    c.notes = row.notes;
    // satPhone, address, website, isFavorite and dateAdded: no columns, kept as they are above.

    QList<VendorComplianceDocument> documents;
    // A null column or a failed decode leaves the list empty, and that list still replaces the
    // local one further down.
    if (row.complianceDocumentsJson) {
        if (auto read = ShipContact::complianceDocumentsFromJSON(row.complianceDocumentsJson->toUtf8()))
            documents = std::move(read).value();
    }
    // File bytes not yet moved to a file stay with the document that still names the same file.
    for (VendorComplianceDocument &document : documents) {
        // Bytes are cleared first, so they can come only from the local contact.
        document.documentData.reset();
        if (!existing)
            continue;
        for (const VendorComplianceDocument &local : existing->complianceDocuments) {
            // Both id and path must match. If the row's document keeps its id but its path went
            // from "a.pdf" to "b.pdf", the local bytes belong to the former file and are not
            // copied. Two equal empty paths do match.
            if (local.id == document.id && local.documentPath == document.documentPath) {
                document.documentData = local.documentData;
                break;
            }
        }
    }
    // The list is replaced, not merged: a local document that the row doesn't list is gone from
    // the result.
    c.complianceDocuments = std::move(documents);
    // A null flag reads as false, even if the local contact has it set.
    c.isAuthorizedDealer = row.isAuthorizedDealer.value_or(false);
    return c;
}
