// Moving content embedded in records into attachment files. The bytes leave a record only once
// they have reached their file: a failed write keeps them in the record (and in the local copy)
// so that the next save or load tries again, never sets a reference to a file that is not there,
// and is posted as an AttachmentWriteFailure for the screen that handed the bytes over.

#include "store/AppViewModel.h"

#include "platform/AttachmentStore.h"
#include "store/AttachmentWriteFailure.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {
QString extensionOf(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix();
    return suffix.isEmpty() ? u"bin"_s : suffix;
}

// Writes one attachment; a failure is posted with its reason.
bool writeFile(AttachmentStore &files, const QString &name, const QString &folder, const QString &user,
    const QByteArray &bytes, const QUuid &recordID)
{
    QString reason;
    if (files.writeAttachmentFile(name, folder, user, bytes, &reason))
        return true;
    AttachmentWriteFailure {folder, recordID, name, reason}.post();
    return false;
}
} // namespace

void AppViewModel::persistTaskPhotos(MaintenanceTask &task)
{
    if (task.photoData.isEmpty())
        return;
    const QString user = currentStorageUserKey();
    QList<QString> written;
    bool allWritten = true;
    for (qsizetype n = 0; n < task.photoData.size(); ++n) {
        if (task.photoData[n].isEmpty())
            continue;
        const QString name = u"%1_%2.jpg"_s.arg(JsonValues::uuidText(task.id)).arg(n);
        if (writeFile(*m_attachments, name, u"task_photos"_s, user, task.photoData[n], task.id))
            written.append(name);
        else
            allWritten = false;
    }
    if (!allWritten)
        return; // the whole new set stays embedded; the old files and names stay valid
    // The new set replaces the old one; old files not overwritten by it go.
    for (const QString &old : std::as_const(task.photoPaths)) {
        if (!written.contains(old))
            m_attachments->deleteAttachmentFile(old, u"task_photos"_s, user);
    }
    task.photoPaths = written;
    task.photoData.clear();
}

void AppViewModel::persistShipDocumentFile(ShipDocument &document)
{
    if (!document.fileData || document.fileData->isEmpty())
        return;
    const QString name = JsonValues::uuidText(document.id) + u'.'
        + extensionOf(document.fileName.isEmpty() ? u"document.bin"_s : document.fileName);
    if (!writeFile(*m_attachments, name, u"ship_documents"_s, currentStorageUserKey(), *document.fileData, document.id))
        return;
    document.filePath = name;
    document.fileData.reset();
}

void AppViewModel::persistGuestPhoto(GuestProfile &guest)
{
    if (!guest.photoData || guest.photoData->isEmpty())
        return;
    const QString name = JsonValues::uuidText(guest.id) + u".jpg"_s;
    if (writeFile(*m_attachments, name, u"guest_photos"_s, currentStorageUserKey(), *guest.photoData, guest.id))
        guest.photoData.reset();
}

void AppViewModel::persistVesselPhoto(VesselProfile &profile)
{
    if (!profile.photoData || profile.photoData->isEmpty())
        return;
    const QString name = profile.vesselID.toString(QUuid::WithoutBraces).toLower() + u".jpg"_s;
    if (!writeFile(*m_attachments, name, u"vessel_photos"_s, currentStorageUserKey(), *profile.photoData, profile.id))
        return;
    profile.photoPath = name;
    profile.photoData.reset();
}

// An attached document's bytes go to "<id>.<extension of its name>" in the kind's folder.
template <typename Doc>
bool AppViewModel::moveDocumentBytes(Doc &document, const QString &folder)
{
    if (!document.documentData || document.documentData->isEmpty())
        return false;
    const QString name = JsonValues::uuidText(document.id) + u'.'
        + extensionOf(document.documentName.isEmpty() ? u"attachment.bin"_s : document.documentName);
    if (!writeFile(*m_attachments, name, folder, currentStorageUserKey(), *document.documentData, document.id))
        return false;
    document.documentPath = name;
    document.documentData.reset();
    return true;
}

template bool AppViewModel::moveDocumentBytes<CrewCertification>(CrewCertification &, const QString &);
template bool AppViewModel::moveDocumentBytes<GuestDocument>(GuestDocument &, const QString &);
template bool AppViewModel::moveDocumentBytes<VendorComplianceDocument>(VendorComplianceDocument &, const QString &);
