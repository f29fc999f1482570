/*
 * Damages or blocks the two SQLite files used here, the local cache and the settings store, then
 * checks what survives and what the user is told. Each test works in its own temporary directory.
 * The cache tests open a ShellFixture's store on a file there and look at the main window or the
 * header; the settings tests call UserDefaults directly and hand the problem it reports to
 * LocalDataAlerts, which builds the dialog. Expected log messages are announced before the call
 * that emits them, because Qt Test matches later messages only and fails a test whose announced
 * message never comes.
 */
#include "ShellFixture.h"

#include "app/HeaderBar.h"
#include "app/LocalDataAlerts.h"
#include "platform/support/DamagedSqlite.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>

using namespace Qt::Literals::StringLiterals;

// addColumn and QFETCH carry a row's value in a QVariant, which needs the enum as a metatype.
Q_DECLARE_METATYPE(DamagedSqlite::Kind)

namespace {
// Reduces rich text to the words a user reads, so the comparison does not depend on the tooltip's
// markup.
QString plain(const QString &toolTip)
{
    return QTextDocumentFragment::fromHtml(toolTip).toPlainText();
}
} // namespace

class TestLocalDataAlerts : public QObject {
    Q_OBJECT
private slots:
    // The store's load meets the damage: the window says so once, the damaged file is kept whole,
    // and the store goes on with a fresh copy that keeps what is saved next.
    void damagedLocalCopyIsShownOnceAndReplaced()
    {
        // Declared before the fixture and the window, so it is destroyed after them and the
        // directory is removed last.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"local-cache.sqlite"_s);
        ShellFixture f;
        f.makeStore(LocalCacheDatabase::open(path));
        for (int i = 0; i < 60; ++i)
            f.addVessel(u"Vessel %1"_s.arg(i));
        // The store and cache are let go before the bytes change, so the second makeStore has to
        // read the damaged file from disk instead of going on with what was loaded.
        f.store.reset();
        f.tracker.reset();
        f.cache.reset();
        // Returns the file's bytes as they are after the damage; comparing them with keptAs shows
        // that the kept file is this one, byte for byte.
        const QByteArray damaged = DamagedSqlite::damage(path, DamagedSqlite::Kind::damagedPages);

        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(u"cache read of .* failed: database disk image is malformed"_s));
        f.makeStore(LocalCacheDatabase::open(path));
        // The damage is on record before a window exists, so the window made below has to take it
        // from the status.
        QCOMPARE(f.cache->status().damageCount(), 1);
        const QString keptAs = f.cache->status().damage()->keptAs;
        QCOMPARE(DamagedSqlite::bytesOf(keptAs), damaged);

        MainWindow window(f.windowParts());
        window.show();
        QTRY_COMPARE(window.findChildren<QMessageBox *>(u"localCopyDamaged"_s).size(), 1);
        QMessageBox *alert = window.findChild<QMessageBox *>(u"localCopyDamaged"_s);
        QCOMPARE(alert->text(), u"The copy of your data kept on this computer is damaged and could not be read."_s);
        QCOMPARE(alert->informativeText(),
            u"Nothing was overwritten: the damaged file was kept as “%1”. A fresh local copy has been started, and "
            u"your data will be pulled from the cloud at the next sync."_s.arg(QDir::toNativeSeparators(keptAs)));
        QVERIFY(alert->isVisible());

        // The store holds what the fresh copy holds, and what it saves next stays.
        QVERIFY(f.store->vessels().isEmpty());
        f.addVessel(u"After the damage"_s);
        // One row, not 61: the first sixty vessels stay behind in the kept file. A failed read
        // becomes an empty list, which fails the comparison instead of reading an empty result.
        QCOMPARE(f.cache->rows(u"local_vessels"_s).value_or(QList<LocalCacheDatabase::Row>()).size(), 1);
        // Runs the event loop for a moment, so that a second alert set off by the save would be
        // counted.
        QTest::qWait(50);
        QCOMPARE(window.findChildren<QMessageBox *>(u"localCopyDamaged"_s).size(), 1);
        QCOMPARE(DamagedSqlite::bytesOf(keptAs), damaged);
        alert->accept();
    }

    // Makes saves fail in a database that is otherwise sound: with the table renamed, a write
    // finds nothing to write to, and renaming it back lets writes through again.
    void failingSavesShowInTheHeader()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"local-cache.sqlite"_s);
        ShellFixture f;
        f.makeStore(LocalCacheDatabase::open(path));
        MainWindow window(f.windowParts());
        HeaderBar header(*f.store, f.syncStatus);
        f.addVessel(u"Aurora"_s);
        // Waits until Aurora is written; otherwise the rename below could overtake her save and
        // make it fail too.
        f.cache->finishWrites();
        QCOMPARE(header.syncStatusText(), QString());

        QVERIFY(DamagedSqlite::runOnTheSide(path, u"ALTER TABLE records RENAME TO records_away"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cache write failed"_s));
        f.addVessel(u"Borealis"_s);
        // Saves are written away from the window, which hears of the failure once it is known.
        QTRY_COMPARE(header.syncStatusText(), u"Not saved"_s);
        QVERIFY2(plain(header.notSavedLabel()->toolTip())
                     .startsWith(u"Your latest changes could not be saved on this computer ("_s),
            qPrintable(header.notSavedLabel()->toolTip()));
        // A failed write is not counted as damage, so the two kinds of trouble stay apart.
        QCOMPARE(f.cache->status().damageCount(), 0);

        // Once a save goes through (the pending rows with it), the warning goes.
        QVERIFY(DamagedSqlite::runOnTheSide(path, u"ALTER TABLE records_away RENAME TO records"_s));
        f.addVessel(u"Caravel"_s);
        QTRY_COMPARE(header.syncStatusText(), QString());
        // Aurora, Borealis and Caravel: Borealis, whose own save failed, was written along with
        // Caravel.
        QCOMPARE(f.cache->rows(u"local_vessels"_s).value().size(), 3);
    }

    void damagedDefaultsStartFresh_data()
    {
        QTest::addColumn<DamagedSqlite::Kind>("kind");
        QTest::newRow("not a database") << DamagedSqlite::Kind::notADatabase;
        QTest::newRow("damaged pages") << DamagedSqlite::Kind::damagedPages;
        QTest::newRow("truncated") << DamagedSqlite::Kind::truncated;
    }
    void damagedDefaultsStartFresh()
    {
        QFETCH(DamagedSqlite::Kind, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.sqlite"_s);
        {
            std::unique_ptr<UserDefaults> defaults = UserDefaults::open(path);
            QVERIFY(defaults->setString(u"sb_user_id"_s, u"user-1"_s));
            // 200 values of 200 characters make 40,000, far more than one SQLite page of the
            // default 4096 bytes. The letters run from a to z and start over at key 26.
            for (int i = 0; i < 200; ++i)
                QVERIFY(defaults->setString(u"key %1"_s.arg(i), QString(200, QChar(u'a' + i % 26))));
        }
        const QByteArray damaged = DamagedSqlite::damage(path, kind);

        std::optional<UserDefaults::OpenProblem> problem;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"defaults store .* cannot be used"_s));
        std::unique_ptr<UserDefaults> defaults = UserDefaults::openOrStartFresh(path, &problem);
        QVERIFY(defaults);
        QVERIFY(problem);
        QCOMPARE(problem->kind, UserDefaults::OpenProblem::Kind::damaged);
        QVERIFY(!problem->inMemory);
        QCOMPARE(DamagedSqlite::bytesOf(problem->keptAs), damaged);

        // Fresh settings: signed out, and what is set now is kept.
        QVERIFY(!defaults->contains(u"sb_user_id"_s));
        QVERIFY(defaults->setString(u"appearance"_s, u"dark"_s));
        // Closes the store, so the next line reads the value from the file and not from this
        // object.
        defaults.reset();
        QCOMPARE(UserDefaults::open(path)->string(u"appearance"_s), std::optional<QString>(u"dark"_s));

        QWidget window;
        QMessageBox *box = LocalDataAlerts::defaultsProblemDialog(*problem, &window);
        QCOMPARE(box->text(), u"Corvanta’s settings file is damaged and could not be read."_s);
        QCOMPARE(box->informativeText(),
            u"The file is “%1”. Nothing in it was overwritten: it was kept as “%2”. Corvanta starts with fresh "
            u"settings. Please sign in again."_s.arg(
                QDir::toNativeSeparators(path), QDir::toNativeSeparators(problem->keptAs)));
        QVERIFY(!box->detailedText().isEmpty());
        window.show();
        // Unlike exec(), open() returns at once, so the test can go on to look at the box and
        // accept it.
        box->open();
        QVERIFY(box->isVisible());
        box->accept();
    }

    // A plain file in the folder's place blocks the path for every account, while taking away
    // write permission would not stop an administrator.
    void defaultsWithNowhereToWriteLiveInMemory()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(u"blocked"_s)); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = dir.filePath(u"blocked/defaults.sqlite"_s);

        std::optional<UserDefaults::OpenProblem> problem;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"defaults store .* cannot be used"_s));
        // The second message belongs to the second attempt: neither the old path nor a fresh file
        // can be opened, which leaves memory as the last resort.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"no fresh defaults store"_s));
        std::unique_ptr<UserDefaults> defaults = UserDefaults::openOrStartFresh(path, &problem);
        QVERIFY(defaults);
        QVERIFY(defaults->setString(u"appearance"_s, u"dark"_s));
        QCOMPARE(problem->kind, UserDefaults::OpenProblem::Kind::unwritable);
        QVERIFY(problem->inMemory);
        QVERIFY(problem->keptAs.isEmpty());
        QVERIFY(QFileInfo(blocker.fileName()).isFile()); // nothing of the user's was moved

        // Without a parent no widget deletes the box, so the test owns it; the box in
        // damagedDefaultsStartFresh belongs to its window.
        std::unique_ptr<QMessageBox> box(LocalDataAlerts::defaultsProblemDialog(*problem, nullptr));
        QCOMPARE(box->text(), u"Corvanta’s settings file could not be opened for writing."_s);
        QCOMPARE(box->informativeText(),
            u"The file is “%1”. Corvanta starts with fresh settings, which are kept only until it quits because no "
            u"new settings file can be written in “%2”. Please sign in again."_s.arg(
                QDir::toNativeSeparators(path), QDir::toNativeSeparators(dir.filePath(u"blocked"_s))));
    }
};

QTEST_MAIN(TestLocalDataAlerts)
#include "tst_local_data_alerts.moc"
