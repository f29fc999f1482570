/*
 * Adds, replaces, archives and deletes documents that sit in a list inside a parent record. The
 * public functions at the end only choose a Nest, which tells the shared templates which list and
 * which folder to work on. A template finds the parent in its collection, moves new bytes to the
 * folder where there can be any, edits the parent and then calls saveAndSyncNow, with an upload
 * request if a file has to go up. That order matters: the saved record must already have the path
 * its file got.
 */
#include "store/AttachedDocuments.h"

#include "store/AppViewModel.h"

#include "platform/AttachmentStore.h"
#include "store/CollectionEdits.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Where one kind of attached document lives: the parent's list and the attachment folder.
template <typename Parent, typename Doc>
struct Nest {
    // A pointer to the parent's list member; `parent.*nest.documents` reaches the list of a given
    // record, which lets one template serve parents of different types.
    QList<Doc> Parent::*documents;
    // Also goes out as the kind of the upload request, so a changed name affects both the place on
    // disk and the upload.
    QString folder;
};

const Nest<CrewMember, CrewCertification> &certifications()
{
    // Built at the first call and shared from then on, which avoids depending on the order in
    // which static objects of different source files are set up.
    static const Nest<CrewMember, CrewCertification> nest {&CrewMember::certifications, u"cert_attachments"_s};
    return nest;
}

const Nest<GuestProfile, GuestDocument> &guestDocuments()
{
    static const Nest<GuestProfile, GuestDocument> nest {&GuestProfile::documents, u"guest_documents"_s};
    return nest;
}

const Nest<ShipContact, VendorComplianceDocument> &complianceDocuments()
{
    static const Nest<ShipContact, VendorComplianceDocument> nest {
        &ShipContact::complianceDocuments, u"vendor_compliance"_s};
    return nest;
}

template <typename Doc>
qsizetype indexOfDocument(const QList<Doc> &documents, const QUuid &id)
{
    // The first match counts; -1 tells the callers to leave the record alone.
    for (qsizetype i = 0; i < documents.size(); ++i) {
        if (documents[i].id == id)
            return i;
    }
    return -1;
}

// Edits the one parent record; the screens hear of it even when the record reads the same.
template <typename Parent, typename Edit>
void editParent(RecordListModel<Parent> &parents, const QUuid &parentID, Edit &&edit)
{
    editAndAnnounce(parents, [&] { parents.modify(parentID, edit); });
}

// A new entry's bytes move into the attachment folder; its file is uploaded before the run.
template <typename Parent, typename Doc>
void addDocument(AppViewModel &store, const Nest<Parent, Doc> &nest, const Doc &document, const QUuid &parentID)
{
    RecordListModel<Parent> &parents = store.collection<Parent>();
    // Checked before any bytes are moved, so an unknown parent leaves no stray file in the folder.
    if (!parents.find(parentID))
        return;
    // The caller's document is const, while moving its bytes changes the entry; the copy is what
    // gets stored.
    Doc copy = document;
    store.moveDocumentBytes(copy, nest.folder);
    parents.modify(parentID, [&](Parent &parent) { (parent.*nest.documents).append(copy); });
    // An empty path means there is no file to send, and the save and sync run without an upload.
    store.saveAndSyncNow(copy.documentPath.isEmpty()
            ? std::nullopt
            : std::optional(AppViewModel::UploadRequest {nest.folder, parentID, copy.id, copy.documentPath}));
}

template <typename Parent, typename Doc>
void updateDocument(AppViewModel &store, const Nest<Parent, Doc> &nest, const Doc &document, const QUuid &parentID)
{
    RecordListModel<Parent> &parents = store.collection<Parent>();
    const Parent *parent = parents.find(parentID);
    if (!parent)
        return;
    // The position found here is used again inside the edit below, so nothing in between may add,
    // remove or reorder the parent's documents.
    const qsizetype index = indexOfDocument(parent->*nest.documents, document.id);
    if (index < 0)
        return;
    Doc copy = document;
    store.moveDocumentBytes(copy, nest.folder);
    // The whole entry is replaced: a field the caller left unset is lost, not merged with the
    // stored one.
    editParent(parents, parentID, [&](Parent &edited) { (edited.*nest.documents)[index] = copy; });
    // Looks for bytes in the caller's document and not in the copy, because the move may have
    // changed the copy. An edit of, say, the title alone brings no bytes and so causes no upload,
    // even though the entry has a path.
    store.saveAndSyncNow(copy.documentPath.isEmpty() || !document.documentData
            ? std::nullopt
            : std::optional(AppViewModel::UploadRequest {nest.folder, parentID, copy.id, copy.documentPath}));
}

template <typename Parent, typename Doc>
void deleteDocument(AppViewModel &store, const Nest<Parent, Doc> &nest, const Doc &document, const QUuid &parentID)
{
    RecordListModel<Parent> &parents = store.collection<Parent>();
    if (!parents.find(parentID))
        return;
    editParent(parents, parentID,
        [&](Parent &parent) { (parent.*nest.documents).removeIf([&](const Doc &d) { return d.id == document.id; }); });
    // The file goes after the entry that names it, so the list at no point shows a document whose
    // file was just deleted. An entry without a path has no file to delete.
    if (!document.documentPath.isEmpty())
        store.attachments().deleteAttachmentFile(document.documentPath, nest.folder, store.currentStorageUserKey());
    store.saveAndSyncNow();
}

template <typename Parent, typename Doc>
void setDocumentArchived(
    AppViewModel &store, const Nest<Parent, Doc> &nest, const QUuid &documentID, bool archived, const QUuid &parentID)
{
    RecordListModel<Parent> &parents = store.collection<Parent>();
    const Parent *parent = parents.find(parentID);
    if (!parent)
        return;
    const qsizetype index = indexOfDocument(parent->*nest.documents, documentID);
    if (index < 0)
        return;
    // Only the flag changes; the entry keeps its place and its file, and so the sync below needs
    // no upload.
    editParent(parents, parentID, [&](Parent &edited) { (edited.*nest.documents)[index].isArchived = archived; });
    store.saveAndSyncNow();
}

} // namespace

void addCertification(AppViewModel &store, const CrewCertification &certification, const QUuid &crewMemberID)
{
    addDocument(store, certifications(), certification, crewMemberID);
}

void deleteCertification(AppViewModel &store, const CrewCertification &certification, const QUuid &crewMemberID)
{
    deleteDocument(store, certifications(), certification, crewMemberID);
}

void setCertificationArchived(
    AppViewModel &store, const QUuid &certificationID, bool archived, const QUuid &crewMemberID)
{
    setDocumentArchived(store, certifications(), certificationID, archived, crewMemberID);
}

void addGuestDocument(AppViewModel &store, const GuestDocument &document, const QUuid &guestID)
{
    addDocument(store, guestDocuments(), document, guestID);
}

void updateGuestDocument(AppViewModel &store, const GuestDocument &document, const QUuid &guestID)
{
    updateDocument(store, guestDocuments(), document, guestID);
}

void deleteGuestDocument(AppViewModel &store, const GuestDocument &document, const QUuid &guestID)
{
    deleteDocument(store, guestDocuments(), document, guestID);
}

void setGuestDocumentArchived(AppViewModel &store, const QUuid &documentID, bool archived, const QUuid &guestID)
{
    setDocumentArchived(store, guestDocuments(), documentID, archived, guestID);
}

void addVendorComplianceDocument(AppViewModel &store, const VendorComplianceDocument &document, const QUuid &contactID)
{
    addDocument(store, complianceDocuments(), document, contactID);
}

void updateVendorComplianceDocument(
    AppViewModel &store, const VendorComplianceDocument &document, const QUuid &contactID)
{
    updateDocument(store, complianceDocuments(), document, contactID);
}

void deleteVendorComplianceDocument(
    AppViewModel &store, const VendorComplianceDocument &document, const QUuid &contactID)
{
    deleteDocument(store, complianceDocuments(), document, contactID);
}
