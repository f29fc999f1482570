/*
 * Runs one add, edit, archive and remove scenario over three kinds of document list, each nested
 * in a different parent record. A Nest holds the callbacks that bind the scenario to one parent
 * and document type; exercise() drives them against a fresh store and checks the stored list, the
 * attachment file on disk and the recorded uploads along the way. The last test leaves that scheme
 * and counts change signals for operations that end with the record as it was.
 */
#include "StoreFixture.h"

#include "store/AttachedDocuments.h"
#include "store/ShipDocuments.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What differs between the three attachment lists nested in a parent record.
template <typename Parent, typename Doc>
struct Nest {
    // Attachment folder the add operation writes to. exercise() looks for the file there, so a
    // wrong name fails the existence check.
    QString folder;
    std::function<void(AppViewModel &, const Parent &)> addParent;
    // Reads the list of the first parent in the store, so addParent must have run before. The list
    // is returned by value, so each check calls it again to see the current state.
    std::function<QList<Doc>(const AppViewModel &)> stored;
    std::function<void(AppViewModel &, const Doc &, const QUuid &)> add;
    std::function<void(AppViewModel &, const Doc &, const QUuid &)> update; // none: no edit operation
    std::function<void(AppViewModel &, const Doc &, const QUuid &)> remove;
    std::function<void(AppViewModel &, const QUuid &, bool, const QUuid &)> archive; // none: not archivable
};

// A failed QVERIFY or QCOMPARE returns from exercise() alone, not from the test slot that called
// it. The slots below do nothing after the call; one that went on would have to ask
// QTest::currentTestFailed() first.
template <typename Parent, typename Doc>
void exercise(const Nest<Parent, Doc> &nest)
{
    StoreFixture f(u"user-1"_s);
    f.store->setAuthenticated(true);
    QList<AppViewModel::UploadRequest> uploads;
    // Records the request and calls then() at once, so the step that waits for the upload runs
    // without an event loop.
    f.store->setUploader([&](const AppViewModel::UploadRequest &request, std::function<void()> then) {
        uploads.append(request);
        then();
    });
    Parent parent;
    nest.addParent(*f.store, parent);

    Doc document;
    document.documentName = u"survey.pdf"_s;
    document.documentData = QByteArray("%PDF-1.4 bytes");
    nest.add(*f.store, document, QUuid::createUuid()); // unknown parent: nothing happens
    QVERIFY(nest.stored(*f.store).isEmpty());
    nest.add(*f.store, document, parent.id);

    // The bytes moved into the attachment folder; the upload runs before the sync.
    QCOMPARE(nest.stored(*f.store).size(), 1);
    // Read back from the store because this copy carries the documentPath given on adding, which
    // the file checks and the later calls need.
    Doc stored = nest.stored(*f.store).first();
    QVERIFY(!stored.documentData);
    QVERIFY(stored.documentPath.endsWith(u".pdf"_s));
    const std::optional<QString> folder = f.files->attachmentDirectory(nest.folder, u"user-1"_s);
    QVERIFY(folder);
    const std::optional<QString> path = *folder + u'/' + stored.documentPath;
    QVERIFY(path && QFile::exists(*path));
    // The list has been filling since before the add with the unknown parent, so a count of one
    // also shows that the rejected add uploaded nothing.
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads.first().fileName, stored.documentPath);

    // An empty std::function tests as false, so a Nest with {} here skips the step; calling it
    // would throw std::bad_function_call.
    if (nest.update) {
        // An edit without new bytes keeps the file and uploads nothing.
        Doc edited = stored;
        edited.documentName = u"renamed.pdf"_s;
        nest.update(*f.store, edited, parent.id);
        QCOMPARE(nest.stored(*f.store).first().documentName, u"renamed.pdf"_s);
        QCOMPARE(nest.stored(*f.store).first().documentPath, stored.documentPath);
        QCOMPARE(uploads.size(), 1);
    }
    if (nest.archive) {
        nest.archive(*f.store, stored.id, true, parent.id);
        QVERIFY(nest.stored(*f.store).first().isArchived);
    }
    // This copy predates the rename and the archiving, so a removal that compared whole records
    // would find no match after those steps.
    nest.remove(*f.store, stored, parent.id);
    QVERIFY(nest.stored(*f.store).isEmpty());
    QVERIFY(!QFile::exists(*path));
}

} // namespace

class TestNestedDocuments : public QObject {
    Q_OBJECT
private slots:
    void crewCertifications()
    {
        // The {} after the add callback leaves update empty: the rename step is skipped, the
        // archive step runs.
        exercise(Nest<CrewMember, CrewCertification> {u"cert_attachments"_s,
            [](AppViewModel &s, const CrewMember &m) { s.addCrewMember(m); },
            [](const AppViewModel &s) { return s.crewMembers().first().certifications; },
            [](AppViewModel &s, const CrewCertification &d, const QUuid &p) { addCertification(s, d, p); }, {},
            [](AppViewModel &s, const CrewCertification &d, const QUuid &p) { deleteCertification(s, d, p); },
            [](AppViewModel &s, const QUuid &d, bool a, const QUuid &p) { setCertificationArchived(s, d, a, p); }});
    }

    void guestDocuments()
    {
        // Both update and archive are given, so this run takes both optional steps.
        exercise(Nest<GuestProfile, GuestDocument> {u"guest_documents"_s,
            [](AppViewModel &s, const GuestProfile &g) { s.addGuestProfile(g); },
            [](const AppViewModel &s) { return s.guestProfiles().first().documents; },
            [](AppViewModel &s, const GuestDocument &d, const QUuid &p) { addGuestDocument(s, d, p); },
            [](AppViewModel &s, const GuestDocument &d, const QUuid &p) { updateGuestDocument(s, d, p); },
            [](AppViewModel &s, const GuestDocument &d, const QUuid &p) { deleteGuestDocument(s, d, p); },
            [](AppViewModel &s, const QUuid &d, bool a, const QUuid &p) { setGuestDocumentArchived(s, d, a, p); }});
    }

    void vendorComplianceDocuments()
    {
        // The closing {} leaves archive empty: the rename step runs, the archive step is skipped.
        exercise(Nest<ShipContact, VendorComplianceDocument> {u"vendor_compliance"_s,
            [](AppViewModel &s, const ShipContact &c) { s.addContact(c); },
            [](const AppViewModel &s) { return s.contacts().first().complianceDocuments; },
            [](AppViewModel &s, const VendorComplianceDocument &d, const QUuid &p) {
                addVendorComplianceDocument(s, d, p);
            },
            [](AppViewModel &s, const VendorComplianceDocument &d, const QUuid &p) {
                updateVendorComplianceDocument(s, d, p);
            },
            [](AppViewModel &s, const VendorComplianceDocument &d, const QUuid &p) {
                deleteVendorComplianceDocument(s, d, p);
            },
            {}});
    }

    // A file written anew under the same name leaves the record as it was; the screens that show
    // the file still hear that the operation ran.
    void editsThatLeaveTheRecordAsItWasStillAnnounceIt()
    {
        StoreFixture f;
        CrewMember member;
        f.store->addCrewMember(member);
        CrewCertification certification;
        addCertification(*f.store, certification, member.id);
        // Created after both adds, so their signals are not counted and the one expected comes
        // from the archive call.
        QSignalSpy crew(f.store.get(), &AppViewModel::crewMembersChanged);
        setCertificationArchived(*f.store, certification.id, false, member.id);
        QCOMPARE(crew.size(), 1);

        ShipDocument document;
        document.fileName = u"survey.pdf"_s;
        document.fileData = QByteArray("%PDF-1.4 first");
        addShipDocument(*f.store, document);
        // Starts from the stored record to keep its filePath; only the bytes are new, which makes
        // this a replacement under the same name.
        ShipDocument replaced = f.store->documents().first();
        replaced.fileData = QByteArray("%PDF-1.4 second");
        QSignalSpy documents(f.store.get(), &AppViewModel::documentsChanged);
        updateShipDocument(*f.store, replaced);
        QCOMPARE(f.store->documents().first().filePath, replaced.filePath);
        QCOMPARE(documents.size(), 1);
        // The path is unchanged, so reading the second bytes from it proves the file itself was
        // rewritten.
        QCOMPARE(f.files->loadAttachmentFile(replaced.filePath, u"ship_documents"_s, u"local"_s),
            std::optional(QByteArray("%PDF-1.4 second")));
    }
};

QTEST_GUILESS_MAIN(TestNestedDocuments)
#include "tst_nested_documents.moc"
