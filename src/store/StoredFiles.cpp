/*
 * Maps each record kind to the files it names, giving both the local place and the storage object
 * of each. The single-file functions fix folder, bucket, path segment and content type; the of
 * overloads call them for every non-empty name in a record. Nothing here touches the disk or the
 * network, so the results can be compared, as added does to find new files.
 */
#include "store/StoredFiles.h"

#include "model/JsonCoding.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString jpeg = u"image/jpeg"_s;
const QString octetStream = u"application/octet-stream"_s;

// A document kept under its own name in the object path of its record.
StoredFile document(const QString &folder, const QString &bucket, const QUuid &id, const QString &name)
{
    return {folder, bucket, JsonValues::uuidText(id), name, name, octetStream};
}

// The function pointer chooses the folder and bucket, so crew, guest and contact documents share
// this loop. Entries without a path are skipped, and the list's order is kept.
template <typename Doc>
QList<StoredFile> documents(const QList<Doc> &list, StoredFile (*file)(const Doc &))
{
    QList<StoredFile> files;
    for (const Doc &doc : list) {
        if (!doc.documentPath.isEmpty())
            files.append(file(doc));
    }
    return files;
}
} // namespace

namespace StoredFiles {

StoredFile taskPhoto(const QUuid &taskID, const QString &name)
{
    return {u"task_photos"_s, u"task_photos"_s, JsonValues::uuidText(taskID), name, name, jpeg};
}

// One photo per vessel, whatever the local name: "<vessel id, lower case>/photo.jpg".
StoredFile vesselPhoto(const VesselProfile &profile)
{
    // The object name is fixed while fileName follows the profile: going from a1.jpg to b2.jpg
    // keeps the object path, yet the two values differ, so added still reports the new photo. An
    // absent photoPath gives an empty fileName, which of rules out beforehand.
    return {u"vessel_photos"_s, u"vessel_photos"_s, profile.vesselID.toString(QUuid::WithoutBraces).toLower(),
        profile.photoPath.value_or(QString()), u"photo.jpg"_s, jpeg};
}

StoredFile shipDocument(const ShipDocument &doc)
{
    return document(u"ship_documents"_s, u"ship_documents"_s, doc.id, doc.filePath);
}

StoredFile certificate(const CrewCertification &certification)
{
    // The path segment is the certification's own id, not the crew member's, so two certificates
    // with equal file names do not collide.
    return document(u"cert_attachments"_s, u"cert_attachments"_s, certification.id, certification.documentPath);
}

StoredFile guestDocument(const GuestDocument &doc)
{
    return document(u"guest_documents"_s, u"guest_documents"_s, doc.id, doc.documentPath);
}

StoredFile complianceDocument(const VendorComplianceDocument &doc)
{
    // Folder and bucket differ here, unlike in the other kinds, and must not be swapped.
    return document(u"vendor_compliance"_s, u"vendor_compliance_documents"_s, doc.id, doc.documentPath);
}

QList<StoredFile> of(const MaintenanceTask &task)
{
    QList<StoredFile> files;
    // All photos of a task share its id as segment, so their names alone tell the objects apart.
    for (const QString &name : task.photoPaths) {
        if (!name.isEmpty())
            files.append(taskPhoto(task.id, name));
    }
    return files;
}

QList<StoredFile> of(const VesselProfile &profile)
{
    // An absent path and an empty one both mean that there is no photo.
    if (!profile.photoPath || profile.photoPath->isEmpty())
        return {};
    return {vesselPhoto(profile)};
}

QList<StoredFile> of(const ShipDocument &doc)
{
    if (doc.filePath.isEmpty())
        return {};
    return {shipDocument(doc)};
}

QList<StoredFile> of(const CrewMember &member)
{
    return documents(member.certifications, &certificate);
}

QList<StoredFile> of(const GuestProfile &guest)
{
    return documents(guest.documents, &guestDocument);
}

QList<StoredFile> of(const ShipContact &contact)
{
    return documents(contact.complianceDocuments, &complianceDocument);
}

} // namespace StoredFiles
