/*
 * Keeps a ship document's record, its local file and its uploaded object in step. Adding and
 * updating first let the store persist the file, then change the record, then request an upload
 * when signed in. Deleting and detaching change the record first and remove the local file and the
 * object afterwards. Removal of the object runs as a coroutine that the callers do not wait for,
 * so its outcome shows up in the log and does not undo the earlier steps.
 */
#include "store/ShipDocuments.h"

#include "store/AppViewModel.h"

#include "cloud/CloudError.h"
#include "cloud/SupabaseClient.h"
#include "model/JsonCoding.h"
#include "platform/AttachmentStore.h"
#include "store/CollectionEdits.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString documentsFolder = u"ship_documents"_s;
} // namespace

void addShipDocument(AppViewModel &store, const ShipDocument &document)
{
    // Persisting works on a copy because it may change the document, such as its filePath; the
    // record and the upload must both use the resulting values.
    ShipDocument copy = document;
    store.persistShipDocumentFile(copy);
    store.collection<ShipDocument>().add(copy);
    qInfo().noquote() << u"📄 addDocument: filePath='%1', authenticated=%2"_s.arg(
        copy.filePath, store.isAuthenticated() ? u"true"_s : u"false"_s);
    // Being signed out with a file path is no error: the record is added, no upload is requested
    // here and no warning is logged.
    if (store.isAuthenticated() && !copy.filePath.isEmpty()) {
        qInfo().noquote() << u"📤 addDocument: queuing Storage upload for doc "_s + JsonValues::uuidText(copy.id);
        store.requestUpload({documentsFolder, copy.id, copy.id, copy.filePath});
    } else if (copy.filePath.isEmpty()) {
        qWarning().noquote()
            << "⚠️ addDocument: no filePath — file may not have been picked or persistShipDocumentFile failed";
    }
}

void updateShipDocument(AppViewModel &store, const ShipDocument &document)
{
    RecordListModel<ShipDocument> &documents = store.collection<ShipDocument>();
    // Checked before persisting, so that an unknown id leaves no file behind.
    if (!documents.find(document.id))
        return;
    ShipDocument copy = document;
    store.persistShipDocumentFile(copy);
    editAndAnnounce(documents, [&] { documents.update(copy); });
    // The bytes are looked for in the caller's document, not in the copy that went through
    // persisting. An edit of a title alone carries none and requests no upload.
    if (store.isAuthenticated() && !copy.filePath.isEmpty() && document.fileData) {
        qInfo().noquote() << u"📤 updateDocument: queuing Storage upload for doc "_s + JsonValues::uuidText(copy.id);
        store.requestUpload({documentsFolder, copy.id, copy.id, copy.filePath});
    }
}

void deleteShipDocument(AppViewModel &store, const ShipDocument &document)
{
    RecordListModel<ShipDocument> &documents = store.collection<ShipDocument>();
    editAndAnnounce(documents, [&] { documents.remove(document.id); });
    if (document.filePath.isEmpty())
        return;
    store.attachments().deleteAttachmentFile(document.filePath, documentsFolder, store.currentStorageUserKey());
    if (store.isAuthenticated() && store.cloudClient())
        removeShipDocumentObject(store, document.id, document.filePath, store.currentStorageUserKey());
}

// The record is stored without its file first; then the local file and the uploaded object go.
void updateShipDocumentDetachingFile(AppViewModel &store, const ShipDocument &document)
{
    const ShipDocument *found = store.collection<ShipDocument>().find(document.id);
    if (!found)
        return;
    // The name is copied out before the update, because found points into the collection and the
    // update replaces that record.
    const QString oldName = found->filePath;
    ShipDocument detached = document;
    detached.filePath.clear();
    updateShipDocument(store, detached);
    if (oldName.isEmpty())
        return;
    // One key serves both removals, so the local file and the object belong to the same user.
    const QString userKey = store.currentStorageUserKey();
    store.attachments().deleteAttachmentFile(oldName, documentsFolder, userKey);
    if (store.isAuthenticated() && store.cloudClient())
        removeShipDocumentObject(store, document.id, oldName, userKey);
}

// The object lives at the path its upload used. The store is read only before the request goes
// out: it may be gone when the answer comes.
QCoro::Task<> removeShipDocumentObject(AppViewModel &store, QUuid documentID, QString fileName, QString userKey)
{
    // Document id, file name and user key are taken by value, so they live in the coroutine's
    // frame and outlast the caller, which drops the returned task.
    SupabaseClient *cloud = store.cloudClient();
    // The name becomes the last segment of the object path; one that is not a plain file name ends
    // the call before any request.
    if (!cloud || !AttachmentStore::isPlainFileName(fileName))
        co_return;
    const QString path = store.storageObjectPrefix(userKey) + u'/' + JsonValues::uuidText(documentID) + u'/' + fileName;
    const QString bucket = documentsFolder;
    try {
        co_await cloud->removeFile(bucket, path);
        qInfo().noquote() << u"🗑️ ship document object removed: "_s + path;
    } catch (const CloudError &error) {
        qWarning().noquote() << u"⚠️ ship document object not removed: %1 — path=%2"_s.arg(
            error.errorDescription(), path);
    }
}
