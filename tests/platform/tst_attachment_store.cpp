/*
 * Drives a folder-backed store through writes, reads, deletes and lookups inside temporary
 * directories, then checks the disk directly so that the store's own answers are not the sole
 * evidence. A path is built as root, user, folder, file name, and the tests probe both ends of
 * that rule: ordinary names land there, while names that would climb out are refused with a logged
 * message and leave planted files unchanged. Each test makes its own root, so no order between
 * them is needed.
 */
#include "platform/AttachmentStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {
// Puts a file on disk without going through the store. It makes no folders, so the parent must
// already exist; a short write counts as failure because the returned byte count is compared with
// the full size.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty file both give an empty array, so the comparisons here
// use non-empty contents to tell a kept file from a lost one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The folder tree of attached files: one folder per user and kind, names confined to it.
class TestAttachmentStore : public QObject {
    Q_OBJECT
private slots:
    void filesLiveInTheFolderOfTheirUserAndKind()
    {
        QTemporaryDir root;
        FolderAttachmentStore store(root.path());
        QVERIFY(store.writeAttachmentFile(u"A.jpg"_s, u"task_photos"_s, u"user-1"_s, "one"));
        QVERIFY(store.writeAttachmentFile(u"A.jpg"_s, u"task_photos"_s, u"local"_s, "two"));
        QCOMPARE(readFile(root.filePath(u"user-1/task_photos/A.jpg"_s)), QByteArray("one"));
        // Same file name and kind as the write for user-1, but the other user's bytes come back:
        // the user part alone keeps the two apart.
        QCOMPARE(store.loadAttachmentFile(u"A.jpg"_s, u"task_photos"_s, u"local"_s), std::optional(QByteArray("two")));

        // A later write replaces the whole file.
        QVERIFY(store.writeAttachmentFile(u"A.jpg"_s, u"task_photos"_s, u"user-1"_s, "3"));
        QCOMPARE(store.loadAttachmentFile(u"A.jpg"_s, u"task_photos"_s, u"user-1"_s), std::optional(QByteArray("3")));

        // Asked before the file is written, so the answer must be empty; the same question after
        // the write yields the path.
        const std::optional<QString> url = store.certificateAttachmentURL(u"C.pdf"_s, u"user-1"_s);
        QVERIFY(!url);
        QVERIFY(store.writeAttachmentFile(u"C.pdf"_s, u"cert_attachments"_s, u"user-1"_s, "pdf"));
        // Both sides pass through QDir, so the comparison is between absolute paths and not
        // between two spellings of one path.
        QCOMPARE(QDir(*store.certificateAttachmentURL(u"C.pdf"_s, u"user-1"_s)).absolutePath(),
            QDir(root.filePath(u"user-1/cert_attachments/C.pdf"_s)).absolutePath());

        store.deleteAttachmentFile(u"A.jpg"_s, u"task_photos"_s, u"user-1"_s);
        store.deleteAttachmentFile(u"A.jpg"_s, u"task_photos"_s, u"user-1"_s); // gone already: nothing
        QVERIFY(!store.loadAttachmentFile(u"A.jpg"_s, u"task_photos"_s, u"user-1"_s));
        QVERIFY(store.loadAttachmentFile(u"A.jpg"_s, u"task_photos"_s, u"local"_s));
    }

    // A write made ready for another thread writes what the store would and refuses what it
    // would, and needs nothing of the store once made.
    void aDetachedWriteNeedsNothingOfItsStore()
    {
        QTemporaryDir root;
        // Declared outside the block below so that both callables outlive the store, which is
        // destroyed at the closing brace before either one runs.
        AttachmentStore::DetachedWrite write;
        AttachmentStore::DetachedWrite refused;
        {
            FolderAttachmentStore store(root.path());
            write = store.detachedAttachmentWrite(u"P.jpg"_s, u"task_photos"_s, u"user-1"_s, "photo");
            // A bad name still yields a callable one; the refusal comes out when it is called, as
            // a false result and an error text.
            refused = store.detachedAttachmentWrite(u"../P.jpg"_s, u"task_photos"_s, u"user-1"_s, "photo");
        }
        QVERIFY(write && refused);
        QString error;
        bool written = false;
        // The join must come before the result is read: the lambda writes to locals of this thread
        // by reference, and joining ends the worker and makes its writes visible here.
        std::thread([&] { written = write(&error); }).join();
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(readFile(root.filePath(u"user-1/task_photos/P.jpg"_s)), QByteArray("photo"));
        QVERIFY(!refused(&error));
        QVERIFY(error.startsWith(u"refused file name"_s));
        QVERIFY(!QFile::exists(root.filePath(u"user-1/P.jpg"_s)));
    }

    void emptyAndMissingNamesReadAsNothing()
    {
        QTemporaryDir root;
        FolderAttachmentStore store(root.path());
        QVERIFY(!store.loadAttachmentFile(QString(), u"yard_docs"_s, u"local"_s));
        QVERIFY(!QDir(root.filePath(u"local/yard_docs"_s)).exists()); // an empty name touches nothing
        QVERIFY(!store.loadAttachmentFile(u"X.pdf"_s, u"yard_docs"_s, u"local"_s));
        // A usable name creates the folder on the way even though the file is missing, unlike the
        // empty name above.
        QVERIFY(QDir(root.filePath(u"local/yard_docs"_s)).exists());
    }

    void unsafeNamesAreRefusedAndLogged_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("user");
        const QString folder = u"ship_documents"_s;
        const QString user = u"local"_s;
        // From data/local/ship_documents this climbs one level to data/local/outside.txt, one of
        // the two files the test plants as a sentinel.
        QTest::newRow("parent") << u"../outside.txt"_s << folder << user;
        QTest::newRow("two levels") << u"../../outside.txt"_s << folder << user;
        QTest::newRow("dot dot") << u".."_s << folder << user;
        QTest::newRow("slash") << u"sub/outside.txt"_s << folder << user;
        QTest::newRow("absolute") << u"/tmp/outside.txt"_s << folder << user;
        QTest::newRow("backslash") << u"..\\outside.txt"_s << folder << user;
        QTest::newRow("hidden") << u".outside.txt"_s << folder << user;
        QTest::newRow("control") << u"out\u0001side.txt"_s << folder << user;
        QTest::newRow("newline") << u"out\nside.txt"_s << folder << user;
        // From here the file name is harmless and another path part is bad, so checking the file
        // name alone would not pass these rows.
        QTest::newRow("user part") << u"outside.txt"_s << folder << u".."_s;
        QTest::newRow("folder") << u"outside.txt"_s << u"../ship_documents"_s << user;
    }

    void unsafeNamesAreRefusedAndLogged()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, folder);
        QFETCH(QString, user);
        QTemporaryDir root;
        const QString inner = root.filePath(u"data"_s);
        FolderAttachmentStore store(inner);
        // The planted files need their folders first, and the store has not been asked to make any
        // yet.
        QVERIFY(QDir().mkpath(inner + u"/local/ship_documents"_s));
        QVERIFY(writeFile(root.filePath(u"outside.txt"_s), "keep"));
        QVERIFY(writeFile(inner + u"/local/outside.txt"_s, "keep"));
        const QRegularExpression refused(u"refused .* name"_s);

        // One expectation covers one message, and an expected message that does not arrive fails
        // the test. It is therefore repeated before the write, the load and the delete, which
        // proves that each of them logs its refusal.
        QTest::ignoreMessage(QtCriticalMsg, refused);
        QString error;
        QVERIFY(!store.writeAttachmentFile(fileName, folder, user, "overwritten", &error));
        QVERIFY(!error.isEmpty());
        QTest::ignoreMessage(QtCriticalMsg, refused);
        QVERIFY(!store.loadAttachmentFile(fileName, folder, user));
        QTest::ignoreMessage(QtCriticalMsg, refused);
        store.deleteAttachmentFile(fileName, folder, user);
        QCOMPARE(readFile(root.filePath(u"outside.txt"_s)), QByteArray("keep"));
        QCOMPARE(readFile(inner + u"/local/outside.txt"_s), QByteArray("keep"));
    }

    void aLinkOutOfTheFolderIsRefused()
    {
        QTemporaryDir root;
        FolderAttachmentStore store(root.filePath(u"data"_s));
        // Asking for the directory also gives the place in which the link is put; the link itself
        // has a harmless name, so a check of the name's characters alone would let it through.
        const std::optional<QString> folder = store.attachmentDirectory(u"task_photos"_s, u"local"_s);
        QVERIFY(folder);
        const QString outside = root.filePath(u"secret.txt"_s);
        QVERIFY(writeFile(outside, "secret"));
        QVERIFY(QFile::link(outside, *folder + u"/photo.jpg"_s));
        const QRegularExpression refused(u"refused .* name"_s);

        QTest::ignoreMessage(QtCriticalMsg, refused);
        QVERIFY(!store.loadAttachmentFile(u"photo.jpg"_s, u"task_photos"_s, u"local"_s));
        QTest::ignoreMessage(QtCriticalMsg, refused);
        // Writing through the link would replace the outside file, so its contents are compared
        // afterwards.
        QVERIFY(!store.writeAttachmentFile(u"photo.jpg"_s, u"task_photos"_s, u"local"_s, "overwritten"));
        QCOMPARE(readFile(outside), QByteArray("secret"));
    }

    void aFailedWriteIsReported()
    {
        QTemporaryDir root;
        FolderAttachmentStore store(root.path());
        // A file where the user's folder should be: the folder cannot be made.
        QVERIFY(writeFile(root.filePath(u"local"_s), "blocker"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot create the attachment folder"_s));
        QString error;
        QVERIFY(!store.writeAttachmentFile(u"A.jpg"_s, u"task_photos"_s, u"local"_s, "bytes", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAttachmentStore)
#include "tst_attachment_store.moc"
