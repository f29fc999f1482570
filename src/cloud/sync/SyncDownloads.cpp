// Attached files that pulled records name and this machine lacks. Files live under the account's
// path so that every member finds what another uploaded; the signed-in user's own path is tried
// when the account's has no such object. A missing object never clears a record's reference.

#include "cloud/SupabaseClient.h"
#include "cloud/SyncLog.h"
#include "cloud/rows/RowCoding.h"
#include "cloud/sync/SyncErrors.h"
#include "cloud/sync/SyncSteps.h"
#include "cloud/sync/SyncStore.h"
#include "cloud/sync/WindowTurns.h"
#include "model/AwayWork.h"
#include "model/CrewMember.h"
#include "model/GuestProfile.h"
#include "model/MaintenanceTask.h"
#include "model/ShipDocument.h"
#include "model/VesselProfile.h"
#include "platform/AttachmentStore.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>

#include <tuple>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {
// The name under which a document is kept: its id and the extension of the name it was attached
// with (else of the stored name; "bin" when neither has one).
QString idWithExtension(const QUuid &id, const QString &attachedName, const QString &storedName)
{
    const QString source = attachedName.isEmpty() ? storedName : attachedName;
    QString extension = QFileInfo(source).suffix();
    if (extension.isEmpty())
        extension = u"bin"_s;
    return RowCoding::uuidText(id) + u'.' + extension;
}

using Requests = QList<SyncSteps::FileRequest>;

// Checking that the files of a pulled table are here already waits for nothing: for a fleet's
// hundreds of photos it held the window for longer than a frame, just after the table was applied.
// The check starts on a later turn of the event loop and gives the window a turn every few
// milliseconds; false once the engine is gone (a download it waited for may end after it).
class FileTurns {
public:
    explicit FileTurns(std::shared_ptr<bool> alive) : m_alive(std::move(alive)) {}

    QCoro::Task<bool> next()
    {
        if (m_started && !m_turns.due())
            co_return *m_alive;
        co_await m_turns.give();
        m_started = true;
        co_return *m_alive;
    }

private:
    std::shared_ptr<bool> m_alive;
    WindowTurns m_turns;
    bool m_started = false;
};

QCoro::Task<> fetchAll(SyncManager *m, std::shared_ptr<bool> alive, Requests requests, QString account,
    QString userID, QString success)
{
    // Looked for on a later turn: the table was applied in this one.
    FileTurns turns(std::move(alive));
    if (!co_await turns.next())
        co_return;
    requests = co_await SyncSteps::missingFiles(*m, std::move(requests));
    for (const SyncSteps::FileRequest &request : requests) {
        if (!co_await turns.next())
            co_return;
        const bool fetched = co_await SyncSteps::fetchIfMissing(*m, request, account, userID);
        if (fetched && !success.isEmpty())
            qCInfo(syncLog).noquote() << success + request.objectName;
    }
}

// The photos the tasks name, walked for on a later turn as well: a fleet's tasks are tens of
// thousands, and the walk made the table's apply the longest stretch of a pull on the window.
QCoro::Task<> fetchTaskPhotos(
    SyncManager *m, std::shared_ptr<bool> alive, QList<MaintenanceTask> tasks, QString account, QString userID)
{
    FileTurns turns(alive);
    if (!co_await turns.next())
        co_return;
    Requests requests;
    for (const MaintenanceTask &task : std::as_const(tasks)) {
        for (const QString &name : task.photoPaths) {
            if (!name.isEmpty())
                requests.append({u"task_photos"_s, RowCoding::uuidText(task.id), name, name});
        }
    }
    // The collection's own list, shared: let go at once, so that an edit does not copy it. A list
    // the collection no longer shares is freed away from the window.
    if (tasks.isDetached())
        AwayWork::releaseAway(std::move(tasks));
    else
        tasks = {};
    co_await fetchAll(m, std::move(alive), std::move(requests), std::move(account), std::move(userID), QString());
}

// Vessel photos also tell the store when any arrived, so that the screens showing them redraw. A
// reference whose object is not found is left as it is: the object may still be on its way.
QCoro::Task<> fetchVesselPhotos(
    SyncManager *m, SyncStore *store, std::shared_ptr<bool> alive, Requests requests, QString account, QString userID)
{
    bool any = false;
    FileTurns turns(alive);
    if (!co_await turns.next())
        co_return;
    requests = co_await SyncSteps::missingFiles(*m, std::move(requests));
    for (const SyncSteps::FileRequest &request : requests) {
        if (!*alive || !co_await turns.next())
            co_return;
        if (co_await SyncSteps::fetchIfMissing(*m, request, account, userID)) {
            any = true;
            qCInfo(syncLog).noquote() << u"⬇️ downloaded vessel photo: "_s
                    + request.recordSegment.left(8).toUpper();
        }
    }
    if (any && *alive)
        store->vesselPhotosDownloaded();
}
} // namespace

// At every run each pulled table's files are looked for, a fleet's hundreds of them, nearly all
// there already: looked for one by one on the window's thread (the user's key read from the
// defaults and the disk asked, for each), they held it for frames at a time with nothing to fetch.
QCoro::Task<Requests> SyncSteps::missingFiles(SyncManager &m, Requests requests)
{
    // The folders (made where missing) here, once per bucket; the names and the looks away.
    AttachmentStore &files = m.m_store.attachments();
    const QString userKey = m.m_store.userKey();
    QHash<QString, QString> folders; // by bucket; empty where it cannot be had
    for (const FileRequest &request : std::as_const(requests)) {
        if (!folders.contains(request.bucket))
            folders.insert(request.bucket, files.attachmentDirectory(request.bucket, userKey).value_or(QString()));
    }
    QFuture<std::shared_ptr<AwayWork::DoneAway<Requests>>> looking
        = AwayWork::runAway([requests = std::move(requests), folders = std::move(folders)] {
              Requests missing;
              for (const FileRequest &request : requests) {
                  const QString folder = folders.value(request.bucket);
                  if (request.objectName.isEmpty() || !AttachmentStore::isPlainFileName(request.localName)
                      || folder.isEmpty() || !QFileInfo::exists(QDir(folder).filePath(request.localName)))
                      missing.append(request);
              }
              return missing;
          });
    const std::shared_ptr<AwayWork::DoneAway<Requests>> done = co_await looking;
    co_return done->take();
}

QCoro::Task<bool> SyncSteps::fetchIfMissing(SyncManager &m, FileRequest request, QString account, QString userID)
{
    if (request.objectName.isEmpty() || !AttachmentStore::isPlainFileName(request.localName))
        co_return false;
    AttachmentStore &files = m.m_store.attachments();
    const QString userKey = m.m_store.userKey();
    if (const std::optional<QString> folder = files.attachmentDirectory(request.bucket, userKey)) {
        if (QFileInfo::exists(QDir(*folder).filePath(request.localName)))
            co_return false;
    }
    QStringList owners {account};
    if (!userID.isEmpty() && !RowCoding::sameId(userID, account))
        owners.append(userID);
    for (const QString &owner : owners) {
        if (owner.isEmpty())
            continue;
        const QString path = owner + u'/' + request.recordSegment + u'/' + request.objectName;
        std::exception_ptr failure;
        QByteArray bytes;
        try {
            bytes = co_await m.m_client.downloadFile(request.bucket, path);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (isNotFound(failure))
                continue;
            qCWarning(syncLog).noquote() << u"⚠️ %1 download failed (%2): %3"_s.arg(
                request.bucket, request.objectName, syncErrorDescription(failure));
            co_return false;
        }
        QString error;
        bool written = false;
        if (AttachmentStore::DetachedWrite write
            = files.detachedAttachmentWrite(request.localName, request.bucket, userKey, bytes)) {
            // Making a file waits on the disk, for a long while when the local copy's writer is
            // saving a large pull beside it; the window must not wait with it. The bytes go with
            // the write and are freed where it ran.
            bytes = QByteArray();
            QFuture<std::shared_ptr<AwayWork::DoneAway<std::pair<bool, QString>>>> writing
                = AwayWork::runAway([write = std::move(write)] {
                      QString why;
                      const bool ok = write(&why);
                      return std::pair(ok, why);
                  });
            const std::shared_ptr<AwayWork::DoneAway<std::pair<bool, QString>>> done = co_await writing;
            std::tie(written, error) = done->take();
        } else {
            written = files.writeAttachmentFile(request.localName, request.bucket, userKey, bytes, &error);
        }
        if (!written) {
            qCWarning(syncLog).noquote() << u"⚠️ %1 not written (%2): %3"_s.arg(
                request.bucket, request.localName, error);
            co_return false;
        }
        co_return true;
    }
    co_return false;
}

void SyncSteps::downloadMissingVesselPhotos(SyncManager &m, const QList<VesselProfile> &profiles)
{
    Requests requests;
    for (const VesselProfile &profile : profiles) {
        if (!profile.photoPath || profile.photoPath->isEmpty())
            continue;
        requests.append({u"vessel_photos"_s, profile.vesselID.toString(QUuid::WithoutBraces).toLower(), u"photo.jpg"_s,
            profile.photoPath->toLower()});
    }
    SyncManager *manager = &m;
    const QString account = m.currentAccountID();
    const QString user = m.m_client.sessionStore().userID().value_or(QString());
    SyncStore *store = &m.m_store;
    const std::shared_ptr<bool> alive = m.m_alive;
    m.startDownload([=] { return fetchVesselPhotos(manager, store, alive, requests, account, user); });
}

void SyncSteps::downloadMissingTaskPhotos(SyncManager &m, const QList<MaintenanceTask> &tasks)
{
    SyncManager *manager = &m;
    const std::shared_ptr<bool> alive = m.m_alive;
    const QString account = m.currentAccountID();
    const QString user = m.m_client.sessionStore().userID().value_or(QString());
    m.startDownload([=] { return fetchTaskPhotos(manager, alive, tasks, account, user); });
}

void SyncSteps::downloadMissingShipDocuments(SyncManager &m, const QList<ShipDocument> &documents)
{
    Requests requests;
    for (const ShipDocument &document : documents) {
        if (document.filePath.isEmpty())
            continue;
        // The local file is looked up under the stored name, which the store makes as id.ext.
        const QString local = AttachmentStore::isPlainFileName(document.filePath)
            ? document.filePath
            : idWithExtension(document.id, document.fileName, document.filePath);
        requests.append({u"ship_documents"_s, RowCoding::uuidText(document.id), document.filePath, local});
    }
    SyncManager *manager = &m;
    const std::shared_ptr<bool> alive = m.m_alive;
    const QString account = m.currentAccountID();
    const QString user = m.m_client.sessionStore().userID().value_or(QString());
    m.startDownload([=] { return fetchAll(manager, alive, requests, account, user, QString()); });
}

void SyncSteps::downloadMissingGuestDocuments(SyncManager &m, const QList<GuestProfile> &guests)
{
    Requests requests;
    for (const GuestProfile &guest : guests) {
        for (const GuestDocument &document : guest.documents) {
            if (document.documentPath.isEmpty())
                continue;
            const QString local = AttachmentStore::isPlainFileName(document.documentPath)
                ? document.documentPath
                : idWithExtension(document.id, document.documentName, document.documentPath);
            requests.append({u"guest_documents"_s, RowCoding::uuidText(document.id), document.documentPath, local});
        }
    }
    SyncManager *manager = &m;
    const std::shared_ptr<bool> alive = m.m_alive;
    const QString account = m.currentAccountID();
    const QString user = m.m_client.sessionStore().userID().value_or(QString());
    m.startDownload(
        [=] { return fetchAll(manager, alive, requests, account, user, u"⬇️ downloaded guest document: "_s); });
}

void SyncSteps::downloadMissingCertAttachments(SyncManager &m, const QList<CrewMember> &crew)
{
    Requests requests;
    for (const CrewMember &member : crew) {
        for (const CrewCertification &certificate : member.certifications) {
            if (certificate.documentPath.isEmpty())
                continue;
            const QString local = AttachmentStore::isPlainFileName(certificate.documentPath)
                ? certificate.documentPath
                : idWithExtension(certificate.id, certificate.documentName, certificate.documentPath);
            requests.append(
                {u"cert_attachments"_s, RowCoding::uuidText(certificate.id), certificate.documentPath, local});
        }
    }
    SyncManager *manager = &m;
    const std::shared_ptr<bool> alive = m.m_alive;
    const QString account = m.currentAccountID();
    const QString user = m.m_client.sessionStore().userID().value_or(QString());
    m.startDownload(
        [=] { return fetchAll(manager, alive, requests, account, user, u"⬇️ downloaded cert attachment: "_s); });
}
