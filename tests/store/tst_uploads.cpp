/*
 * Exercises the upload service from a file being named in a record to the object arriving in cloud
 * storage. Most tests queue answers on a fake transport, let the store or the service send, then
 * compare the recorded requests with the pending list kept per user; one test uses a real server
 * process and downloads the objects again. Answers have to be queued before the call that sends,
 * and attachment files have to be on disk before an upload or a retry reads them. The last test
 * needs no cloud and checks when photo bytes leave the record.
 */
#include "store/UploadService.h"
#include "store/TeamService.h"
#include "CloudServerProcess.h"
#include "CloudTestSupport.h"
#include "StoreFixture.h"

#include "cloud/SupabaseClient.h"
#include "model/JsonCoding.h"
#include "store/ShipDocuments.h"
#include "store/TaskCompletion.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString email = u"crew@example.com"_s;
const QString password = u"correct horse battery"_s;
const QString userID = u"0A1B2C3D-0000-4000-8000-000000000001"_s;
const QString accountID = u"ACC0FFEE-0000-4000-8000-000000000002"_s;

// A store whose cloud client talks to a fake transport, signed in as userID.
struct FakeCloudStore {
    // Members are initialised in this order, and the session is built from f.defaults, so the
    // fixture has to stay first.
    StoreFixture f {userID};
    std::unique_ptr<SessionStore> session = SessionStore::inMemory(f.defaults.get());
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::unique_ptr<SupabaseClient> client;

    FakeCloudStore()
    {
        client = std::make_unique<SupabaseClient>(CloudConfig {testProjectURL, testAnonKey}, transport, session.get());
        // The replacement sleeper finishes at once, so a wait the client asks for between attempts
        // costs the test no time.
        client->setSleeper([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
        // Token and user id go into the session before connect(), so the store is told it is
        // authenticated only when the session can already name the user.
        session->write(SessionStore::accessTokenKey, tokenFor(userID));
        session->write(SessionStore::userIDKey, userID);
        connect();
    }
    // Kept apart from the constructor because makeStore() gives the fixture a new store, which has
    // to be handed the client and the signed-in state again.
    void connect()
    {
        f.store->setCloudClient(client.get());
        f.store->setAuthenticated(true);
    }
    // Reduces the recorded storage POSTs to the part after the fixed prefix, in the order they
    // were sent: "/storage/v1/object/task_photos/A/B/c.jpg" becomes "task_photos/A/B/c.jpg".
    // Requests of other kinds are left out.
    QStringList uploadedPaths() const
    {
        QStringList paths;
        for (const HttpRequest &request : transport->requests) {
            if (request.method == "POST" && request.url.path().startsWith(u"/storage/v1/object/"_s))
                paths.append(request.url.path().mid(QStringLiteral("/storage/v1/object/").size()));
        }
        return paths;
    }
};

// Has content and an original file name but no filePath, so adding it makes the store write the
// file and choose its name. The upper-case extension shows whether its case is carried over.
ShipDocument documentWithBytes()
{
    ShipDocument document;
    document.fileName = u"Survey.PDF"_s;
    document.fileData = QByteArray("%PDF-1.4 survey");
    return document;
}
} // namespace

// Copying attached files to cloud storage: object paths, the pending list and its retry.
class TestUploads : public QObject {
    Q_OBJECT
private slots:
    void failedUploadsWaitForTheNextRunAndSurviveARestart()
    {
        FakeCloudStore c;
        c.f.store->setAccountID(accountID);
        // Queued before the document is added, because adding it already starts the upload.
        c.transport->fail(TransportError::Kind::other, u"offline"_s);
        addShipDocument(*c.f.store, documentWithBytes());
        const ShipDocument stored = c.f.store->documents().first();
        // The stored name is the document's id followed by the extension as the user's file had
        // it: "Survey.PDF" gives "<id>.PDF", not ".pdf".
        const QString name = JsonValues::uuidText(stored.id) + u".PDF"_s;
        QCOMPARE(stored.filePath, name);
        // The upload runs on after addShipDocument() has returned, so the pending list is polled
        // through the event loop and not read just once.
        QTRY_COMPARE(c.f.store->uploads().pendingUploads(userID).size(), 1);
        QCOMPARE(c.f.store->documents().first().filePath, name); // the reference stays

        // A restart keeps the list; the next run sends it, under the account.
        c.f.makeStore();
        c.connect();
        c.f.store->setAccountID(accountID);
        QCOMPARE(c.f.store->uploads().pendingUploads(userID).size(), 1);
        c.transport->reply(200, R"({"Key":"k","Id":"i"})");
        run(c.f.store->uploads().retryPendingUploads());
        QVERIFY(c.f.store->uploads().pendingUploads(userID).isEmpty());
        // The object path is bucket, account id, document id and file name. The account heads it
        // although the pending list itself is kept under the user id.
        QCOMPARE(c.uploadedPaths().last(),
            u"ship_documents/%1/%2/%3"_s.arg(accountID, JsonValues::uuidText(stored.id), name));
    }

    // A file a record newly names waits in the pending list whichever operation named it: here
    // complete-and-log's copy for the next occurrence, and a certificate saved with its member.
    // The next run sends them under the account.
    void newlyNamedFilesWaitForTheNextRun()
    {
        FakeCloudStore c;
        c.f.store->setAccountID(accountID);
        MaintenanceTask task;
        task.title = u"Impeller"_s;
        task.dueDate = QDateTime(QDate(2030, 1, 1), QTime(12, 0), Qt::UTC);
        task.recurringDays = 90;
        task.photoPaths = {JsonValues::uuidText(task.id) + u"_0.jpg"_s};
        // The photo has to exist on disk: the next occurrence gets a copy of it, and the retry
        // drops entries whose file is gone.
        QVERIFY(c.f.files->writeAttachmentFile(task.photoPaths[0], u"task_photos"_s, userID, "impeller"));
        c.f.store->setTasks({task});
        completeTask(*c.f.store, task, QString(), std::nullopt, std::nullopt, QString(), {}, {});
        QCOMPARE(c.f.store->tasks().size(), 2);
        const MaintenanceTask next = c.f.store->tasks().last();

        CrewMember member(QUuid::createUuid(), u"Ana"_s, u"Silva"_s, CrewRole::captain);
        // The member is stored without a certificate first, so the later update is the operation
        // that newly names the document.
        c.f.store->setCrewMembers({member});
        CrewCertification certificate;
        certificate.documentPath = JsonValues::uuidText(certificate.id) + u".pdf"_s;
        QVERIFY(c.f.files->writeAttachmentFile(certificate.documentPath, u"cert_attachments"_s, userID, "%PDF"));
        member.certifications = {certificate};
        c.f.store->updateCrewMember(member);

        // The list comparison also checks order: the task's own photo, then the copy made for the
        // next occurrence, then the certificate.
        const QList<StoredFile> expected {StoredFiles::taskPhoto(task.id, task.photoPaths[0]),
            StoredFiles::taskPhoto(next.id, next.photoPaths.value(0)), StoredFiles::certificate(certificate)};
        QCOMPARE(c.f.store->uploads().pendingUploads(userID), expected);
        // Naming a file only records it here; no request leaves until the retry is run.
        QVERIFY(c.transport->requests.isEmpty());

        // One answer for each expected file, three in all, since each upload is a request of its
        // own.
        for (qsizetype n = 0; n < expected.size(); ++n)
            c.transport->reply(200, R"({"Key":"k","Id":"i"})");
        run(c.f.store->uploads().retryPendingUploads());
        QVERIFY(c.f.store->uploads().pendingUploads(userID).isEmpty());
        // The copied photo is filed under the id of the next task, not under the task it was
        // copied from.
        QVERIFY(c.uploadedPaths().contains(
            u"task_photos/%1/%2/%3"_s.arg(accountID, JsonValues::uuidText(next.id), next.photoPaths.value(0))));
        QVERIFY(c.uploadedPaths().contains(u"cert_attachments/%1/%2/%3"_s.arg(
            accountID, JsonValues::uuidText(certificate.id), certificate.documentPath)));
    }

    // The file disappears between the failed upload and the retry. The entry must then leave the
    // list, or each later run would meet it again.
    void aPendingUploadWhoseFileIsGoneIsDropped()
    {
        FakeCloudStore c;
        c.transport->fail(TransportError::Kind::other, u"offline"_s);
        GuestDocument document;
        document.documentPath = u"gone.pdf"_s;
        QVERIFY(c.f.files->writeAttachmentFile(u"gone.pdf"_s, u"guest_documents"_s, userID, "pdf"));
        run(c.f.store->uploads().uploadGuestDocument(document, userID));
        QCOMPARE(c.f.store->uploads().pendingUploads(userID).size(), 1);
        c.f.files->deleteAttachmentFile(u"gone.pdf"_s, u"guest_documents"_s, userID);
        // Counted after the failed attempt, so an equal count later proves that the retry dropped
        // the entry without sending anything. No answer is queued for it either.
        const qsizetype sent = c.transport->requests.size();
        run(c.f.store->uploads().retryPendingUploads());
        QVERIFY(c.f.store->uploads().pendingUploads(userID).isEmpty());
        QCOMPARE(c.transport->requests.size(), sent);
    }

    // The first two rows name no existing file; the last two contain a slash and are refused as
    // file names before any file is looked for.
    void unsafeOrMissingFilesSendNothing_data()
    {
        QTest::addColumn<QString>("filePath");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing") << u"missing.pdf"_s;
        QTest::newRow("parent") << u"../../defaults.sqlite"_s;
        QTest::newRow("slash") << u"a/b.pdf"_s;
    }

    void unsafeOrMissingFilesSendNothing()
    {
        QFETCH(QString, filePath);
        FakeCloudStore c;
        ShipDocument document;
        document.filePath = filePath;
        // Expected messages are registered before the call, and the test fails if one does not
        // appear. So this also checks that the reason is logged.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"no disk URL for filePath"_s));
        if (filePath.contains(u'/'))
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"refused file name"_s));
        run(c.f.store->uploads().uploadShipDocumentFile(document, userID));
        QVERIFY(c.transport->requests.isEmpty());
        // Unlike an upload the transport failed, one without a usable file is not remembered for a
        // retry.
        QVERIFY(c.f.store->uploads().pendingUploads(userID).isEmpty());
    }

    void objectsGoUnderTheAccountOnceItIsKnown()
    {
        CloudServerProcess server;
        // Without a server that starts, the test is skipped with the reason and does not fail.
        if (!server.start(email, password))
            QSKIP(qPrintable(server.why()));
        StoreFixture f;
        std::unique_ptr<SessionStore> session = SessionStore::inMemory(f.defaults.get());
        SupabaseClient client(
            CloudConfig {server.url(), server.anonKey()}, SupabaseClient::makeSession(), session.get());
        QVERIFY(!run(client.signIn(email, password)).error);
        const QString user = *session->userID();
        f.store->setCloudClient(&client);
        f.store->setAuthenticated(true);

        // While no account is known the user's own id heads the path.
        MaintenanceTask task;
        const QString taskID = JsonValues::uuidText(task.id);
        // Two photos are named but only the second is ever written, so one call covers both a
        // present and a missing file.
        task.photoPaths = {taskID + u"_0.jpg"_s, taskID + u"_1.jpg"_s};
        QVERIFY(f.files->writeAttachmentFile(task.photoPaths[1], u"task_photos"_s, user, "jpeg-1"));
        run(f.store->uploads().uploadTaskPhotos(task, user));
        QCOMPARE(run(client.downloadFile(u"task_photos"_s, u"%1/%2/%3"_s.arg(user, taskID, task.photoPaths[1]))).value,
            std::optional(QByteArray("jpeg-1")));

        // Resolving the membership fills accountID(). The same upload call made again below then
        // puts the account id, no longer the user id, at the head of the path.
        run(f.store->team().resolveAccountAndMembership());
        const QString account = f.store->accountID();
        QVERIFY(!account.isEmpty());
        // New bytes tell the two uploads apart: "jpeg-1" lies under the user, "jpeg-2" has to be
        // found under the account.
        QVERIFY(f.files->writeAttachmentFile(task.photoPaths[1], u"task_photos"_s, user, "jpeg-2"));
        run(f.store->uploads().uploadTaskPhotos(task, user));
        QCOMPARE(
            run(client.downloadFile(u"task_photos"_s, u"%1/%2/%3"_s.arg(account, taskID, task.photoPaths[1]))).value,
            std::optional(QByteArray("jpeg-2")));
        // The missing first photo was skipped, not sent and not remembered.
        QVERIFY(
            run(client.downloadFile(u"task_photos"_s, u"%1/%2/%3"_s.arg(account, taskID, task.photoPaths[0]))).error);
        QVERIFY(f.store->uploads().pendingUploads(user).isEmpty());

        // The vessel photo's object is always photo.jpg under the vessel id in lower case.
        VesselProfile profile(QUuid::createUuid());
        // On disk the photo is named after the vessel, "<id>.jpg"; only the object in the cloud is
        // called photo.jpg.
        profile.photoPath = profile.vesselID.toString(QUuid::WithoutBraces).toLower() + u".jpg"_s;
        QVERIFY(f.files->writeAttachmentFile(*profile.photoPath, u"vessel_photos"_s, user, "vessel"));
        run(f.store->uploads().uploadVesselPhoto(profile, user));
        QCOMPARE(run(client.downloadFile(u"vessel_photos"_s,
                         u"%1/%2/photo.jpg"_s.arg(account, profile.vesselID.toString(QUuid::WithoutBraces).toLower())))
                     .value,
            std::optional(QByteArray("vessel")));
    }

    // Content leaves a record only once it reached its file; a failed write keeps the old reference.
    void bytesStayInTheRecordUntilTheyReachAFile()
    {
        StoreFixture f(userID);
        // A file where the user's folder should be: no attachment folder can be made.
        QFile blocker(f.folder.filePath(userID));
        // Opening for writing creates the empty file, and a folder of the same name cannot be made
        // while it exists.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot create the attachment folder"_s));

        VesselProfile profile(QUuid::createUuid());
        profile.photoPath = u"old.jpg"_s;
        profile.photoData = QByteArray("new photo");
        // The profile is passed by reference and changed in place, so the checks read the same
        // object: after a failed write both path and bytes are as before.
        f.store->persistVesselPhoto(profile);
        QCOMPARE(profile.photoPath, std::optional(u"old.jpg"_s));
        QCOMPARE(profile.photoData, std::optional(QByteArray("new photo")));

        // With the blocker gone the same profile can simply be persisted again, because the first
        // attempt left its bytes in it.
        blocker.remove();
        f.store->persistVesselPhoto(profile);
        QCOMPARE(
            profile.photoPath, std::optional(profile.vesselID.toString(QUuid::WithoutBraces).toLower() + u".jpg"_s));
        QVERIFY(!profile.photoData);
        QCOMPARE(f.files->loadAttachmentFile(*profile.photoPath, u"vessel_photos"_s, userID),
            std::optional(QByteArray("new photo")));
    }
};

QTEST_GUILESS_MAIN(TestUploads)
#include "tst_uploads.moc"
