/*
 * Maps a crew member to a cloud row and back. Roster fields get a column each, while certificates
 * and the extended profile are each encoded into a JSON text by CrewMember and stored as plain
 * strings in the row. toRow encodes both texts before it builds the row, so either failure stops
 * the push. fromRow is lenient instead: it fills a fresh member from the columns, then decodes the
 * two texts separately, and trouble in one does not stop the other or the return of the member.
 */
#include "cloud/rows/SBCrewMemberRow.h"

#include "cloud/SyncLog.h"
#include "model/Clock.h"

using namespace Qt::Literals::StringLiterals;

void SBCrewMemberRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    w.put(C::vesselId, vesselId);
    w.put(C::firstName, firstName);
    w.put(C::lastName, lastName);
    w.put(C::role, role);
    w.put(C::nationality, nationality);
    w.put(C::phone, phone);
    w.put(C::email, email);
    w.put(C::emergencyName, emergencyName);
    w.put(C::emergencyPhone, emergencyPhone);
    w.put(C::embarkDate, embarkDate);
    w.put(C::disembarkDate, disembarkDate);
    w.put(C::isActive, isActive);
    w.put(C::notes, notes);
    w.put(C::certificationsJson, certificationsJson);
    w.put(C::extendedJson, extendedJson);
    w.put(C::updatedAt, updatedAt);
}

Result<SBCrewMemberRow> SBCrewMemberRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBCrewMemberRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.text(C::vesselId);
    row.firstName = r.text(C::firstName);
    row.lastName = r.text(C::lastName);
    row.role = r.text(C::role);
    row.nationality = r.text(C::nationality);
    row.phone = r.text(C::phone);
    row.email = r.text(C::email);
    row.emergencyName = r.text(C::emergencyName);
    row.emergencyPhone = r.text(C::emergencyPhone);
    row.embarkDate = r.optionalDate(C::embarkDate);
    row.disembarkDate = r.optionalDate(C::disembarkDate);
    row.isActive = r.boolean(C::isActive);
    row.notes = r.text(C::notes);
    row.certificationsJson = r.text(C::certificationsJson);
    row.extendedJson = r.text(C::extendedJson);
    row.updatedAt = r.date(C::updatedAt);
    // This covers only the columns themselves. The two JSON texts are taken as strings here and
    // are first parsed in fromRow, so a row with a malformed text can still pass.
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBCrewMemberRow> toRow(const CrewMember &member, const QString &userId, const QString &accountId)
{
    using C = SBCrewMemberColumn;
    // The column name is handed over along with the encoded text, so each of the two calls is tied
    // to its own column. Keep name and text paired when changing them.
    auto certifications
        = RowCoding::jsonTextColumn(columnName(C::certificationsJson), member.certificationsCloudJSON());
    if (!certifications)
        return certifications.error();
    auto extended
        = RowCoding::jsonTextColumn(columnName(C::extendedJson), member.extendedProfileJSON(JsonCoding::cloud()));
    if (!extended)
        return extended.error();

    SBCrewMemberRow row;
    row.id = RowCoding::uuidText(member.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(member.vesselID);
    row.firstName = member.firstName;
    row.lastName = member.lastName;
    row.role = rawValue(member.role);
    row.nationality = member.nationality;
    row.phone = member.phone;
    row.email = member.email;
    row.emergencyName = member.emergencyName;
    row.emergencyPhone = member.emergencyPhone;
    row.embarkDate = member.embarkDate;
    row.disembarkDate = member.disembarkDate;
    row.isActive = member.isActive;
    row.notes = member.notes;
    row.certificationsJson = certifications.value();
    row.extendedJson = extended.value();
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

namespace {
// Attachment bytes held in memory never travel; keep them for the certificates that still name the
// same stored file.
void keepLocalAttachments(QList<CrewCertification> &certifications, const QList<CrewCertification> &local)
{
    // For each pulled certificate the first local one with the same id and path supplies the
    // bytes. A certificate with no match is left as decoded, and a local one that the row no
    // longer lists is not added back.
    for (CrewCertification &c : certifications) {
        for (const CrewCertification &l : local) {
            if (l.id == c.id && l.documentPath == c.documentPath) {
                c.documentData = l.documentData;
                break;
            }
        }
    }
}
} // namespace

CrewMember fromRow(const SBCrewMemberRow &row, const CrewMember *existing)
{
    // The member starts from defaults, not from the local copy. A field that neither a column nor
    // the extended profile carries has to be copied from the local member explicitly, or a pull
    // resets it.
    CrewMember m;
    m.vesselID = RowCoding::uuidOrNew(row.vesselId);
    m.id = RowCoding::uuidOrNew(row.id);
    m.firstName = row.firstName;
    m.lastName = row.lastName;
    m.role = RowCoding::enumOr(row.role, CrewRole::deckhand);
    m.nationality = row.nationality;
    m.phone = row.phone;
    m.email = row.email;
    m.emergencyName = row.emergencyName;
    m.emergencyPhone = row.emergencyPhone;
    m.embarkDate = row.embarkDate;
    m.disembarkDate = row.disembarkDate;
    m.isActive = row.isActive;
    m.notes = row.notes;
    if (auto certifications = CrewMember::certificationsFromCloudJSON(row.certificationsJson.toUtf8()))
        m.certifications = std::move(certifications).value();
    // This must follow the decode above, as it matches against the new list; run earlier, it would
    // find no certificates to fill.
    if (existing)
        keepLocalAttachments(m.certifications, existing->certifications);
    // The test is the reverse of the one for certificates: here a value means failure. The profile
    // is read straight into the member, and after an error the member is still returned with its
    // roster columns and certificates.
    if (const auto error = m.readExtendedProfile(row.extendedJson.toUtf8(), JsonCoding::cloud())) {
        // The reason only: the text holds passport, tax and bank numbers.
        qCInfo(syncLog).noquote() << u"❌ crew extended_json decode for "_s + row.firstName + u" "_s + row.lastName
                + u": "_s + error->message();
    }
    return m;
}
