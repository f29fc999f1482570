// A ship document's file taken off the record: the record is stored without it first, then the
// local file and the uploaded object go. The object lives at the path its upload used.

#include "store/AppViewModel.h"

#include "cloud/CloudError.h"
#include "cloud/SupabaseClient.h"
#include "model/JsonCoding.h"
#include "platform/AttachmentStore.h"

using namespace Qt::Literals::StringLiterals;

void AppViewModel::updateDocumentDetachingFile(const ShipDocument &document)
{
    const ShipDocument *found = m_documents.find(document.id);
    if (!found)
        return;
    const QString oldName = found->filePath;
    ShipDocument detached = document;
    detached.filePath.clear();
    updateDocument(detached);
    if (oldName.isEmpty())
        return;
    const QString userKey = currentStorageUserKey();
    m_attachments->deleteAttachmentFile(oldName, u"ship_documents"_s, userKey);
    if (m_isAuthenticated && m_cloud)
        removeShipDocumentObject(document.id, oldName, userKey);
}

QCoro::Task<> AppViewModel::removeShipDocumentObject(QUuid documentID, QString fileName, QString userKey)
{
    if (!m_cloud || !AttachmentStore::isPlainFileName(fileName))
        co_return;
    const QString path = storageObjectPrefix(userKey) + u'/' + JsonValues::uuidText(documentID) + u'/' + fileName;
    const QString bucket = u"ship_documents"_s;
    try {
        co_await m_cloud->removeFile(bucket, path);
        qInfo().noquote() << u"🗑️ ship document object removed: "_s + path;
    } catch (const CloudError &error) {
        qWarning().noquote() << u"⚠️ ship document object not removed: %1 — path=%2"_s.arg(
            error.errorDescription(), path);
    }
}
