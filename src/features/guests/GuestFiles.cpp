#include "features/guests/GuestFiles.h"

#include "cloud/CloudError.h"
#include "cloud/SupabaseClient.h"
#include "cloud/SupabaseStorage.h"
#include "model/JsonCoding.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/PhotoImport.h"
#include "store/AppViewModel.h"
#include "store/AttachedDocuments.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <QCoroTask>

using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<> removeObject(SupabaseClient *cloud, QString bucket, QString path)
{
    try {
        co_await cloud->removeFile(bucket, path);
        qInfo().noquote() << u"🗑️ guest file object removed: "_s + path;
    } catch (const CloudError &error) {
        qWarning().noquote() << u"⚠️ guest file object not removed: %1 — path=%2"_s.arg(error.errorDescription(), path);
    }
}

QCoro::Task<> removePhotoObject(QString path)
{
    try {
        co_await SupabaseStorage::shared().remove(path);
        qInfo().noquote() << u"🗑️ guest photo object removed: "_s + path;
    } catch (const CloudError &error) {
        qWarning().noquote() << u"⚠️ guest photo object not removed: %1 — path=%2"_s.arg(error.errorDescription(), path);
    }
}

std::function<void(const QString &)> &photoRemover()
{
    static std::function<void(const QString &)> remover;
    return remover;
}

void removeDocumentObject(AppViewModel &vm, const GuestDocument &document)
{
    if (document.documentPath.isEmpty() || !AttachmentStore::isPlainFileName(document.documentPath)
        || !vm.isAuthenticated() || !vm.cloudClient())
        return;
    const QString path = vm.storageObjectPrefix(vm.currentStorageUserKey()) + u'/' + JsonValues::uuidText(document.id)
        + u'/' + document.documentPath;
    removeObject(vm.cloudClient(), GuestFiles::documentBucket, path);
}

} // namespace

QString GuestFiles::photoFileName(const QUuid &guestID)
{
    return JsonValues::uuidText(guestID) + u".jpg"_s;
}

std::optional<QByteArray> GuestFiles::photoBytes(const AppViewModel &vm, const GuestProfile &guest)
{
    if (guest.photoData)
        return guest.photoData;
    return vm.attachments().loadAttachmentFile(photoFileName(guest.id), photoFolder, vm.currentStorageUserKey());
}

std::optional<QImage> GuestFiles::photo(const AppViewModel &vm, const GuestProfile &guest)
{
    return photo(photoBytes(vm, guest));
}

std::optional<QImage> GuestFiles::photo(const std::optional<QByteArray> &bytes)
{
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return PhotoImport::readImage(*bytes);
}

std::optional<QString> GuestFiles::localDocumentPath(const AppViewModel &vm, const GuestDocument &document)
{
    if (document.documentPath.isEmpty() || !AttachmentStore::isPlainFileName(document.documentPath))
        return std::nullopt;
    const std::optional<QString> folder = vm.attachments().attachmentDirectory(documentFolder, vm.currentStorageUserKey());
    if (!folder)
        return std::nullopt;
    const QString path = QDir(*folder).filePath(document.documentPath);
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

void GuestFiles::deleteGuest(AppViewModel &vm, const QUuid &guestID)
{
    const GuestProfile *stored = vm.collection<GuestProfile>().find(guestID);
    const std::optional<GuestProfile> guest = stored ? std::optional(*stored) : std::nullopt;
    vm.deleteGuestProfile(guestID);
    if (!guest)
        return;
    const QString userKey = vm.currentStorageUserKey();
    vm.attachments().deleteAttachmentFile(photoFileName(guest->id), photoFolder, userKey);
    for (const GuestDocument &document : guest->documents) {
        if (!document.documentPath.isEmpty())
            vm.attachments().deleteAttachmentFile(document.documentPath, documentFolder, userKey);
        removeDocumentObject(vm, document);
    }
    deleteCloudPhoto(vm, guest->photoPath);
}

void GuestFiles::deleteDocument(AppViewModel &vm, const GuestDocument &document, const QUuid &guestID)
{
    if (!vm.collection<GuestProfile>().find(guestID))
        return;
    deleteGuestDocument(vm, document, guestID);
    removeDocumentObject(vm, document);
}

void GuestFiles::deleteCloudPhoto(AppViewModel &vm, const QString &photoPath)
{
    if (photoPath.isEmpty() || !vm.isAuthenticated())
        return;
    if (photoRemover())
        photoRemover()(photoPath);
    else
        removePhotoObject(photoPath);
}

void GuestFiles::setPhotoRemover(std::function<void(const QString &path)> remover)
{
    photoRemover() = std::move(remover);
}
