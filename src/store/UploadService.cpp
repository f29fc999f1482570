// Copies attached files from the local attachment folders to cloud storage.

#include "store/UploadService.h"

#include "store/AppViewModel.h"

#include "cloud/SupabaseClient.h"
#include "cloud/UserSentences.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "platform/AttachmentStore.h"
#include "platform/UserDefaults.h"
#include "store/CloudErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString jpeg = u"image/jpeg"_s;
const QString octetStream = u"application/octet-stream"_s;

// Each user key has its own defaults entry, so one user's waiting files never mix with another's:
// the key "u1" gives "pendingUploads_u1".
QString pendingKey(const QString &userKey)
{
    return u"pendingUploads_"_s + userKey;
}
} // namespace

UploadService::UploadService(AppViewModel &store) : QObject(&store), m_store(store)
{
}

// Parses the list from the defaults at every call and keeps no copy in memory, so callers see what
// was last written. No entry, or bytes that are not a JSON array, give an empty list.
QList<UploadService::PendingUpload> UploadService::pendingUploads(const QString &userKey) const
{
    QList<PendingUpload> uploads;
    const std::optional<QByteArray> stored = m_store.defaults().data(pendingKey(userKey));
    if (!stored)
        return uploads;
    const QJsonArray array = QJsonDocument::fromJson(*stored).array();
    for (const QJsonValue &value : array) {
        const QJsonObject o = value.toObject();
        // The values are positional and must follow the order of the StoredFile members. An array
        // element that is not an object reads as an empty one, so all six strings come out empty
        // and the check below drops it.
        PendingUpload upload {o.value("folder"_L1).toString(), o.value("bucket"_L1).toString(),
            o.value("recordSegment"_L1).toString(), o.value("fileName"_L1).toString(),
            o.value("objectName"_L1).toString(), o.value("contentType"_L1).toString()};
        if (!upload.bucket.isEmpty() && !upload.fileName.isEmpty())
            uploads.append(upload);
    }
    return uploads;
}

// Replaces the user's whole list, so a caller must pass every entry it wants kept. The signal goes
// out on each call, which is why the callers below first check that there is something to change.
void UploadService::setPendingUploads(const QString &userKey, const QList<PendingUpload> &uploads)
{
    if (uploads.isEmpty()) {
        m_store.defaults().remove(pendingKey(userKey));
    } else {
        JsonWriter w(JsonCoding::cache());
        w.beginArray();
        for (const PendingUpload &u : uploads) {
            w.beginObject();
            // These names must stay the same as those pendingUploads() reads. A name changed on
            // one side reads back as an empty string, and an entry without bucket or file name is
            // then skipped.
            w.field("folder"_L1, u.folder);
            w.field("bucket"_L1, u.bucket);
            w.field("recordSegment"_L1, u.recordSegment);
            w.field("fileName"_L1, u.fileName);
            w.field("objectName"_L1, u.objectName);
            w.field("contentType"_L1, u.contentType);
            w.endObject();
        }
        w.endArray();
        m_store.defaults().setData(pendingKey(userKey), w.data());
    }
    emit pendingUploadsChanged();
}

void UploadService::queue(const QList<PendingUpload> &uploads, const QString &userKey)
{
    QList<PendingUpload> pending = pendingUploads(userKey);
    const qsizetype before = pending.size();
    for (const PendingUpload &upload : uploads) {
        // Testing against the growing list also catches duplicates within the request itself: with
        // A listed, queueing A, B, B leaves A, B.
        if (!upload.fileName.isEmpty() && !pending.contains(upload))
            pending.append(upload);
    }
    // The loop only appends, so an unchanged size means an unchanged list, and neither a write nor
    // a signal is needed.
    if (pending.size() != before)
        setPendingUploads(userKey, pending);
}

// Checks the names, finds and reads the local file, sends it, then brings the pending list in line
// with the result. The early returns for a missing or unreadable file leave the list alone;
// retryPendingUploads() removes such entries itself. The upload and key are taken by value because
// they are still needed after the suspension, while `before` is used only ahead of it.
QCoro::Task<UploadService::UploadOutcome> UploadService::uploadOne(
    PendingUpload upload, QString userKey, const Announcement *before)
{
    // The kind starts as failed, so the paths without a client or with an exception only have to
    // fill in the error text.
    UploadOutcome outcome;
    // Set before any check, so that each outcome carries the path for the log. With prefix "acct",
    // segment "r1" and object name "a.pdf" it is "acct/r1/a.pdf".
    outcome.objectPath = m_store.storageObjectPrefix(userKey) + u'/' + upload.recordSegment + u'/' + upload.objectName;
    // A name that is not plain never reaches a local path nor an object path.
    const QStringList names {upload.fileName, upload.objectName, upload.recordSegment};
    for (const QString &name : names) {
        if (!AttachmentStore::isPlainFileName(name)) {
            qCritical().noquote() << u"❌ refused file name \"%1\" for storage"_s.arg(name.left(80));
            // Reported as missing rather than failed, so that a retry drops the entry instead of
            // trying the same name at every run.
            outcome.kind = UploadOutcome::missing;
            co_return outcome;
        }
    }
    const std::optional<QString> folder = m_store.attachments().attachmentDirectory(upload.folder, userKey);
    if (!folder) {
        outcome.kind = UploadOutcome::missing;
        co_return outcome;
    }
    outcome.localPath = QDir(*folder).filePath(upload.fileName);
    // Tested apart from the read below, so that a file that is gone can be told from one that is
    // there but could not be loaded.
    if (!QFileInfo::exists(outcome.localPath)) {
        outcome.kind = UploadOutcome::missing;
        co_return outcome;
    }
    const std::optional<QByteArray> bytes = m_store.attachments().loadAttachmentFile(upload.fileName, upload.folder, userKey);
    if (!bytes) {
        outcome.kind = UploadOutcome::unreadable;
        co_return outcome;
    }
    // Both tests are needed: the pointer may be null, and calling an empty std::function would
    // throw.
    if (before && *before)
        (*before)(bytes->size(), outcome.objectPath);

    // The store owns this object, and both may be destroyed while the upload is suspended. After
    // the co_await, neither a member nor `cloud` may be used until `self` has been checked.
    QPointer<UploadService> self(this);
    SupabaseClient *cloud = m_store.cloudClient();
    bool refusedForRights = false;
    if (!cloud) {
        outcome.error = u"Not signed in."_s;
    } else {
        try {
            co_await cloud->uploadFile(upload.bucket, outcome.objectPath, *bytes, upload.contentType);
            outcome.kind = UploadOutcome::sent;
        } catch (const std::exception &error) {
            outcome.error = cloudErrorText(error);
            // Has to be asked inside the handler, since std::current_exception() is null once the
            // handler is left.
            refusedForRights = UserSentences::isRightsRefusal(std::current_exception());
        }
    }
    // The outcome is a local and can still be returned, but the list stays as it was, so a listed
    // file that did arrive is sent again by a later run.
    if (!self)
        co_return outcome;
    // Read only now, because other uploads or queue() may have changed the list during the
    // suspension. Writing back a copy taken earlier would lose their changes.
    QList<PendingUpload> pending = self->pendingUploads(userKey);
    const bool listed = pending.contains(upload);
    // Comes first because a rights refusal also has the kind failed; the last branch would
    // otherwise put the upload on the list.
    if (refusedForRights) {
        // The member may not store files here: sent again at every run it would be refused at
        // every run. The record's own push is refused and put back likewise.
        if (listed) {
            pending.removeAll(upload);
            self->setPendingUploads(userKey, pending);
        }
        qInfo().noquote() << u"⏭ upload refused for the member's rights, not kept for later: %1/%2"_s.arg(
            upload.bucket, outcome.objectPath);
    } else if (outcome.kind == UploadOutcome::sent && listed) {
        pending.removeAll(upload);
        self->setPendingUploads(userKey, pending);
    } else if (outcome.kind != UploadOutcome::sent && !listed) {
        // Reached when there is no client or the send failed for a reason other than rights. An
        // upload already listed simply stays, without another write.
        pending.append(upload);
        self->setPendingUploads(userKey, pending);
    }
    co_return outcome;
}

QCoro::Task<> UploadService::retryPendingUploads()
{
    const QString userKey = m_store.currentStorageUserKey();
    // Without a client, or under the "local" key, the list is left untouched for a later run.
    if (!m_store.cloudClient() || userKey == u"local"_s)
        co_return;
    // The loop walks this copy while uploadOne() rewrites the stored list. Files queued in the
    // meantime wait for the next run.
    const QList<PendingUpload> pending = pendingUploads(userKey);
    if (pending.isEmpty())
        co_return;
    QPointer<UploadService> self(this);
    int sent = 0;
    for (const PendingUpload &upload : pending) {
        if (!self)
            co_return;
        const UploadOutcome outcome = co_await self->uploadOne(upload, userKey);
        if (!self)
            co_return;
        // uploadOne() has already taken a sent entry off the list, so only the count is left to
        // do.
        if (outcome.kind == UploadOutcome::sent) {
            ++sent;
        } else if (outcome.kind == UploadOutcome::failed) {
            qInfo().noquote() << u"⚠️ pending upload failed again (%1/%2): %3"_s.arg(
                upload.bucket, outcome.objectPath, outcome.error);
        } else {
            // The file left the disk (record deleted or replaced): nothing is left to send.
            QList<PendingUpload> list = self->pendingUploads(userKey);
            list.removeAll(upload);
            self->setPendingUploads(userKey, list);
            qInfo().noquote() << u"⚠️ pending upload dropped, no local file: %1/%2"_s.arg(
                upload.folder, upload.fileName);
        }
    }
    // The total is that of the copy taken at the start: three entries with one sent, one failed
    // and one gone log "1 of 3 sent".
    qInfo().noquote() << u"📤 pending uploads: %1 of %2 sent"_s.arg(sent).arg(pending.size());
}

// The task is a copy, so its photo list stays valid across the suspensions, whatever happens to
// the store's task. Photos go one after another, and a failed one does not stop the rest.
QCoro::Task<> UploadService::uploadTaskPhotos(MaintenanceTask task, QString userKey)
{
    QPointer<UploadService> self(this);
    for (const QString &name : std::as_const(task.photoPaths)) {
        if (name.isEmpty() || !self)
            continue;
        const PendingUpload upload = StoredFiles::taskPhoto(task.id, name);
        const UploadOutcome outcome = co_await self->uploadOne(upload, userKey);
        if (outcome.kind == UploadOutcome::failed)
            qInfo().noquote() << u"⚠️ task photo upload failed: "_s + outcome.error;
    }
}

QCoro::Task<> UploadService::uploadVesselPhoto(VesselProfile profile, QString userKey)
{
    if (!profile.photoPath || profile.photoPath->isEmpty())
        co_return;
    const QString name = *profile.photoPath;
    const PendingUpload upload = StoredFiles::vesselPhoto(profile);
    // A named local, since uploadOne() receives its address and this frame keeps it alive until
    // the co_await is over.
    const Announcement before = [](qsizetype bytes, const QString &path) {
        qInfo().noquote() << u"📤 uploadVesselPhoto: %1 bytes → vessel_photos/%2"_s.arg(bytes).arg(path);
    };
    // Only locals are used from here on, so this method needs no QPointer of its own.
    const UploadOutcome outcome = co_await uploadOne(upload, userKey, &before);
    switch (outcome.kind) {
    case UploadOutcome::missing:
    case UploadOutcome::unreadable: qInfo().noquote() << u"⚠️ uploadVesselPhoto: no disk file at "_s + name; break;
    case UploadOutcome::sent: qInfo().noquote() << u"✅ vessel photo uploaded: "_s + outcome.objectPath; break;
    case UploadOutcome::failed: qInfo().noquote() << u"❌ vessel photo upload failed: "_s + outcome.error; break;
    }
}

// Shared by the certificate, guest and vendor documents, which differ only in their StoredFile and
// log texts. A missing or unreadable file ends without a log line here.
QCoro::Task<> UploadService::uploadAttachment(PendingUpload upload, QString userKey, QString sentLine, QString failedLine)
{
    if (upload.fileName.isEmpty())
        co_return;
    const UploadOutcome outcome = co_await uploadOne(upload, userKey);
    if (outcome.kind == UploadOutcome::sent)
        qInfo().noquote() << sentLine + upload.fileName;
    else if (outcome.kind == UploadOutcome::failed)
        qInfo().noquote() << failedLine + outcome.error;
}

QCoro::Task<> UploadService::uploadCertAttachment(CrewCertification certification, QString userKey)
{
    const PendingUpload upload = StoredFiles::certificate(certification);
    const QString sent = u"📎 uploaded cert attachment: "_s;
    const QString failed = u"⚠️ cert upload failed: "_s;
    co_await uploadAttachment(upload, userKey, sent, failed);
}

QCoro::Task<> UploadService::uploadGuestDocument(GuestDocument document, QString userKey)
{
    const PendingUpload upload = StoredFiles::guestDocument(document);
    const QString sent = u"📎 uploaded guest document: "_s;
    const QString failed = u"⚠️ guest doc upload failed: "_s;
    co_await uploadAttachment(upload, userKey, sent, failed);
}

QCoro::Task<> UploadService::uploadVendorComplianceDocument(VendorComplianceDocument document, QString userKey)
{
    const PendingUpload upload = StoredFiles::complianceDocument(document);
    const QString sent = u"📎 uploaded vendor compliance document: "_s;
    const QString failed = u"⚠️ vendor compliance upload failed: "_s;
    co_await uploadAttachment(upload, userKey, sent, failed);
}

QCoro::Task<> UploadService::uploadShipDocumentFile(ShipDocument document, QString userKey)
{
    const QString name = document.filePath;
    if (name.isEmpty()) {
        qInfo().noquote() << "⚠️ uploadShipDocumentFile: no disk URL for filePath ''";
        co_return;
    }
    const PendingUpload upload = StoredFiles::shipDocument(document);
    const Announcement before = [](qsizetype bytes, const QString &path) {
        qInfo().noquote() << u"📤 uploadShipDocumentFile: uploading %1 bytes to ship_documents/%2"_s.arg(bytes).arg(
            path);
    };
    const UploadOutcome outcome = co_await uploadOne(upload, userKey, &before);
    switch (outcome.kind) {
    case UploadOutcome::missing:
        qInfo().noquote() << u"⚠️ uploadShipDocumentFile: no disk URL for filePath '%1'"_s.arg(name);
        break;
    case UploadOutcome::unreadable:
        qInfo().noquote() << u"⚠️ uploadShipDocumentFile: failed reading disk file at "_s + outcome.localPath;
        break;
    case UploadOutcome::sent: qInfo().noquote() << u"✅ ship document uploaded: "_s + outcome.objectPath; break;
    case UploadOutcome::failed:
        qInfo().noquote() << u"❌ ship document upload failed: %1 — path=%2"_s.arg(outcome.error, outcome.objectPath);
        break;
    }
}

QCoro::Task<> UploadService::uploadYardFiles(QStringList fileNames, QString kind, QString recordID, QString userKey)
{
    // Only "yard_photos" selects the photo folder and the JPEG type; any other kind reads from
    // "yard_docs" and is sent as a plain byte stream.
    const bool photos = kind == u"yard_photos"_s;
    const QString folder = photos ? u"yard_photos"_s : u"yard_docs"_s;
    QPointer<UploadService> self(this);
    for (const QString &name : std::as_const(fileNames)) {
        if (name.isEmpty() || !self)
            continue;
        // The kind itself serves as the bucket, and the file keeps its name in storage. For kind
        // "yard_photos", record "r1" and "p.jpg", the object path ends in "/r1/p.jpg".
        const PendingUpload upload {folder, kind, recordID, name, name, photos ? jpeg : octetStream};
        const UploadOutcome outcome = co_await self->uploadOne(upload, userKey);
        if (outcome.kind == UploadOutcome::failed)
            qInfo().noquote() << u"⚠️ Yard file upload failed (%1): %2"_s.arg(name, outcome.error);
    }
}

// The uploads the record operations ask for, run as a task of their own; `then` follows the
// upload's end (the operations that wait for it start their sync run there).
QCoro::Task<> UploadService::runUploadRequest(
    QString kind, QUuid parentID, QUuid recordID, QString fileName, std::function<void()> then)
{
    const QString userKey = m_store.currentStorageUserKey();
    QPointer<UploadService> self(this);
    if (kind == u"task_photos"_s) {
        // The file name of the request is not used for tasks: the task is looked up by id and all
        // its photos are sent. A task no longer in the store sends nothing.
        const auto task = std::find_if(
            m_store.tasks().cbegin(), m_store.tasks().cend(), [&](const MaintenanceTask &t) { return t.id == recordID; });
        if (task != m_store.tasks().cend())
            co_await uploadTaskPhotos(*task, userKey);
    } else if (kind == u"vessel_photos"_s) {
        // The only kind that uses parentID. Here and in the branches below, a fresh record is
        // filled with just the request's ids and file name.
        VesselProfile profile(parentID);
        profile.id = recordID;
        profile.photoPath = fileName;
        co_await uploadVesselPhoto(profile, userKey);
    } else if (kind == u"cert_attachments"_s) {
        CrewCertification certification;
        certification.id = recordID;
        certification.documentPath = fileName;
        co_await uploadCertAttachment(certification, userKey);
    } else if (kind == u"guest_documents"_s) {
        GuestDocument document;
        document.id = recordID;
        document.documentPath = fileName;
        co_await uploadGuestDocument(document, userKey);
    } else if (kind == u"vendor_compliance"_s) {
        VendorComplianceDocument document;
        document.id = recordID;
        document.documentPath = fileName;
        co_await uploadVendorComplianceDocument(document, userKey);
    } else if (kind == u"ship_documents"_s) {
        ShipDocument document;
        document.id = recordID;
        document.filePath = fileName;
        co_await uploadShipDocumentFile(document, userKey);
    }
    // Also runs after a failed upload or an unknown kind, since uploadOne() turns send errors into
    // an outcome. It is skipped only when it is empty or the service is gone.
    if (self && then)
        then();
}
