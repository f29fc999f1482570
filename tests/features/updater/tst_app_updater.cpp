/*
 * Follows an update from the feed record to the saved file: strict decoding of the record, the
 * preferences set at start, the menu command, the alert and the check of the download against its
 * signature. AppUpdater does the checking and downloading and reports through UpdateChecker, whose
 * state UpdateCheckerModifier turns into an alert over the window. The smaller tests set the
 * UpdateChecker's state by hand and record downloads in a list or counter. The last test wires up
 * the whole chain against a local HTTP server with a freshly made key pair.
 */
#include "app/MenuBar.h"
#include "app/Shell.h"
#include "app/support/ShellFixture.h"
#include "features/updater/AppUpdater.h"
#include "features/updater/UpdateChecker.h"
#include "features/updater/UpdateCheckerModifier.h"
#include "features/updater/UpdaterFeature.h"
#include "model/AppVersion.h"
#include "model/JsonWriter.h"
#include "platform/UserDefaults.h"
#include "platform/support/LoopbackHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A complete version record, which the tests then extend, cut or spoil. buildNumber is text here,
// and one row below depends on that.
QJsonObject versionObject(bool mandatory)
{
    return {{u"version"_s, u"2.0"_s}, {u"buildNumber"_s, u"200"_s}, {u"releaseDate"_s, u"2026-12-01"_s},
        {u"releaseNotes"_s, u"Crew board filters."_s}, {u"downloadURL"_s, u"https://example.com/c-2.0"_s},
        {u"mandatory"_s, mandatory}};
}

// Dereferences the decoded result without a check, so it is usable only as long as versionObject()
// decodes.
AppVersion version(bool mandatory)
{
    return *AppVersion::fromJSON(versionObject(mandatory));
}

QStringList buttonTexts(QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *button : box->buttons())
        texts << button->text();
    // Sorted so that the comparison does not depend on the order in which the message box returns
    // its buttons. Expected lists therefore have to be in alphabetical order too.
    texts.sort();
    return texts;
}

// Returns null when no button has exactly this text. The callers click the result at once, so a
// changed caption ends in a crash rather than a failed comparison.
QAbstractButton *button(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Makes a new key pair for each instance, so no key has to be stored with the tests. sodium_init()
// must have run before one is created.
struct Signer {
    // The arrays get their full size first, because crypto_sign_keypair() writes into them through
    // raw pointers and cannot make them grow.
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');
    Signer()
    {
        crypto_sign_keypair(
            reinterpret_cast<unsigned char *>(publicKey.data()), reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    QString sign(const QByteArray &bytes) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        // A detached signature leaves the signed bytes as they are. Its length is fixed at
        // crypto_sign_BYTES, so the length output can be null.
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
            reinterpret_cast<const unsigned char *>(bytes.constData()), quint64(bytes.size()),
            reinterpret_cast<const unsigned char *>(secretKey.constData()));
        // Base64, because the signature travels as text in the JSON feed.
        return QString::fromLatin1(signature.toBase64());
    }
};

} // namespace

class TestAppUpdater : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // sodium_init() returns 0 the first time, 1 if the library was already set up and -1 on
        // failure, so both 0 and 1 are accepted.
        QVERIFY(sodium_init() >= 0);
        // The version that offers are measured against: the alert quotes it as "you have 1.0", and
        // the "same version" row below offers exactly this one.
        QCoreApplication::setApplicationVersion(u"1.0"_s);
    }

    void versionRecordsDecodeStrictly_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("complete") << versionObject(true) << true;
        // Unknown keys are ignored, which lets the feed carry a signature next to the record's own
        // fields.
        QJsonObject extra = versionObject(false);
        extra.insert(u"signature"_s, u"abc"_s);
        QTest::newRow("one more key") << extra << true;
        QJsonObject missing = versionObject(false);
        missing.remove(u"mandatory"_s);
        QTest::newRow("no mandatory") << missing << false;
        // Values are not converted: the text "true" is no boolean, and in the row after this one
        // the number 200 is no build number.
        QJsonObject text = versionObject(false);
        text.insert(u"mandatory"_s, u"true"_s);
        QTest::newRow("mandatory as text") << text << false;
        QJsonObject number = versionObject(false);
        number.insert(u"buildNumber"_s, 200);
        QTest::newRow("build number as a number") << number << false;
    }
    void versionRecordsDecodeStrictly()
    {
        QFETCH(QJsonObject, object);
        QFETCH(bool, decodes);
        const Result<AppVersion> record = AppVersion::fromJSON(object);
        QCOMPARE(record.ok(), decodes);
        if (!decodes)
            return;
        // Encoding writes the six keys in field order.
        const QByteArray encoded = *encodeJSON(*record);
        const QStringList keys {
            u"version"_s, u"buildNumber"_s, u"releaseDate"_s, u"releaseNotes"_s, u"downloadURL"_s, u"mandatory"_s};
        // Starts at -1 so that the first key may be found anywhere. indexOf() also gives -1 for a
        // missing key, which is never greater than at, so one comparison catches both a missing
        // key and a wrong order.
        qsizetype at = -1;
        for (const QString &key : keys) {
            const qsizetype next = encoded.indexOf("\"" + key.toLatin1() + "\"");
            QVERIFY2(next > at, qPrintable(key));
            at = next;
        }
        QCOMPARE(*AppVersion::fromJSON(QJsonDocument::fromJson(encoded).object()), *record);
    }

    void startingTurnsAutomaticChecksOnAndKeepsTheInterval()
    {
        auto defaults = UserDefaults::inMemory();
        // Switched off beforehand, so that the check below proves the constructor turned it on.
        defaults->setBoolean(Updater::automaticChecksKey, false);
        UpdateChecker checker(u"x"_s);
        {
            AppUpdater updater(UpdateSettings {}, *defaults, QString(), checker);
            QVERIFY(defaults->boolean(Updater::automaticChecksKey));
            // With no interval stored, the updater writes 3600.
            QCOMPARE(defaults->integer(Updater::checkIntervalKey), qint64(3600));
        }
        defaults->setBoolean(Updater::automaticChecksKey, false);
        // An interval already stored is kept: 86400 must not fall back to 3600. The first updater
        // has gone out of scope by now, so the second is alone on these defaults.
        defaults->setInteger(Updater::checkIntervalKey, 86400);
        AppUpdater updater(UpdateSettings {}, *defaults, QString(), checker);
        QVERIFY(defaults->boolean(Updater::automaticChecksKey));
        QCOMPARE(defaults->integer(Updater::checkIntervalKey), qint64(86400));
    }

    void withoutAFeedTheMenuItemStaysDisabled()
    {
        ShellFixture shell;
        UpdateChecker checker(u"x"_s);
        // Empty settings hold no feed, so there is nothing to check against.
        AppUpdater updater(UpdateSettings {}, *shell.defaults, QString(), checker);
        QVERIFY(!updater.canCheckForUpdates());
        QMainWindow window;
        Shell commands(*shell.store, &window);
        UpdaterFeature(&updater).registerWith(commands);
        MenuBar menus(*window.menuBar(), commands, *shell.defaults, {});
        QAction *item = menus.action(u"Check for Updates…"_s);
        QVERIFY(item);
        QVERIFY(!item->isEnabled());
        QCOMPARE(item->toolTip(), u"No update feed is configured."_s);
        // Triggering the disabled item must have no effect, so no status window may appear.
        item->trigger();
        QVERIFY(!updater.statusWindow());
    }

    void theAlertOffersLaterOnlyForOptionalVersions_data()
    {
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("optional") << false << QStringList {u"Download Update"_s, u"Later"_s};
        QTest::newRow("mandatory") << true << QStringList {u"Download Update"_s};
    }
    void theAlertOffersLaterOnlyForOptionalVersions()
    {
        QFETCH(bool, mandatory);
        QFETCH(QStringList, buttons);
        QWidget window;
        UpdateChecker checker(u"x"_s);
        UpdateCheckerModifier modifier(checker, window);
        QStringList downloads;
        // Records the version instead of fetching anything.
        checker.setDownloadAction([&](const AppVersion &v) { downloads << v.version; });
        // The version is set before the alert is raised, because the alert's text and its choice
        // of buttons come from it.
        checker.setLatestVersion(version(mandatory));
        checker.setShowUpdateAlert(true);
        QMessageBox *alert = modifier.alert();
        QVERIFY(alert);
        QCOMPARE(alert->text(), u"Update Available"_s);
        QCOMPARE(alert->informativeText(), u"Version 2.0 is available (you have 1.0).\n\nCrew board filters."_s);
        QCOMPARE(buttonTexts(alert), buttons);

        if (!mandatory) {
            button(alert, u"Later"_s)->click();
            QVERIFY(!checker.showUpdateAlert());
            // "Later" puts away the alert but not the offer: the version stays known, so the alert
            // can be raised again.
            QCOMPARE(checker.latestVersion(), std::optional(version(false)));
            QVERIFY(downloads.isEmpty());
            checker.setShowUpdateAlert(true);
            // Asks the modifier again instead of using the pointer to the alert that was just
            // dismissed.
            alert = modifier.alert();
        }
        button(alert, u"Download Update"_s)->click();
        QVERIFY(!checker.showUpdateAlert());
        QCOMPARE(downloads, QStringList {u"2.0"_s});
    }

    void withoutAVersionTheAlertHasNoMessageAndDownloadsNothing()
    {
        QWidget window;
        UpdateChecker checker(u"x"_s);
        UpdateCheckerModifier modifier(checker, window);
        int downloads = 0;
        checker.setDownloadAction([&](const AppVersion &) { ++downloads; });
        // Raised with no version set: the alert still opens, with both buttons and an empty
        // message, and its download button must not call the action.
        checker.setShowUpdateAlert(true);
        QVERIFY(modifier.alert()->informativeText().isEmpty());
        QCOMPARE(buttonTexts(modifier.alert()), (QStringList {u"Download Update"_s, u"Later"_s}));
        button(modifier.alert(), u"Download Update"_s)->click();
        QCOMPARE(downloads, 0);

        // A download address that is no address: nothing either.
        AppVersion broken = version(false);
        // The bracket opens an IPv6 host that is never closed, which QUrl rejects as invalid.
        broken.downloadURL = u"http://[broken"_s;
        checker.setLatestVersion(broken);
        checker.openDownload();
        QCOMPARE(downloads, 0);
    }

    void theMenuCommandChecksDownloadsAndVerifies_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("tampered");
        QTest::addColumn<QString>("finalTitle");
        QTest::newRow("newer, signed") << u"2.0"_s << false << u"Update Downloaded"_s;
        // A file that fails the signature check is reported and not kept, although the server
        // delivered it without an error.
        QTest::newRow("newer, file does not match its signature") << u"2.0"_s << true << u"Update Not Installed"_s;
        QTest::newRow("same version") << u"1.0"_s << false << u"You're up to date!"_s;
    }
    void theMenuCommandChecksDownloadsAndVerifies()
    {
        QFETCH(QString, offered);
        QFETCH(bool, tampered);
        QFETCH(QString, finalTitle);
        const Signer signer;
        const QByteArray release = QByteArray("corvanta release ").repeated(100);
        LoopbackHttpServer server;
        QJsonObject feed = versionObject(false);
        // insert() replaces the values from versionObject(), so the feed names the offered version
        // and the local server's file.
        feed.insert(u"version"_s, offered);
        feed.insert(u"downloadURL"_s, server.url("/Corvanta-2.0.tar.gz").toString());
        // The signature covers the unaltered bytes. In the tampered row the server sends one byte
        // more, 1,701 instead of 1,700, and that has to be enough to fail the check.
        feed.insert(u"signature"_s, signer.sign(release));
        server.serve("/feed.json", {200, QJsonDocument(feed).toJson(), {}});
        server.serve("/Corvanta-2.0.tar.gz", {200, tampered ? release + "!" : release, {}});

        ShellFixture shell;
        QTemporaryDir data;
        UpdateChecker checker(u"x"_s);
        // The updates folder does not exist yet, as the test creates just its parent. The checker
        // and the temporary folder are declared before the updater and so outlive it.
        AppUpdater updater(UpdateSettings {server.url("/feed.json"), signer.publicKey}, *shell.defaults,
            data.filePath(u"updates"_s), checker);
        QMainWindow window;
        Shell commands(*shell.store, &window);
        UpdaterFeature(&updater).registerWith(commands);
        MenuBar menus(*window.menuBar(), commands, *shell.defaults, {});
        window.show();
        QAction *item = menus.action(u"Check for Updates…"_s);
        QVERIFY(item->isEnabled());

        item->trigger();
        // The reply needs the event loop, which does not run between trigger() and this line, so
        // the busy state can be seen reliably.
        QVERIFY(!item->isEnabled()); // busy while the check runs
        QTRY_VERIFY(item->isEnabled());
        // The test does not create the modifier itself; it finds it among the window's children.
        auto *modifier = window.findChild<UpdateCheckerModifier *>();
        QVERIFY(modifier);
        if (offered == u"2.0"_s) {
            QTRY_VERIFY(modifier->alert());
            QVERIFY(checker.updateAvailable());
            QCOMPARE(checker.latestVersion()->version, u"2.0"_s);
            button(modifier->alert(), u"Download Update"_s)->click();
        }
        // The cast gives null while there is no status window or one of another type, so this
        // waits for the closing message box.
        QTRY_VERIFY(qobject_cast<QMessageBox *>(updater.statusWindow()));
        auto *message = qobject_cast<QMessageBox *>(updater.statusWindow());
        QCOMPARE(message->windowTitle(), finalTitle);
        // The file keeps the last part of the download address as its name.
        const QString saved = QDir(data.filePath(u"updates"_s)).filePath(u"Corvanta-2.0.tar.gz"_s);
        // The file may exist in one of the three cases, the download that matched its signature.
        // With the same version nothing is fetched.
        QCOMPARE(QFile::exists(saved), finalTitle == u"Update Downloaded"_s);
        if (QFile::exists(saved))
            QVERIFY(message->text().contains(saved));
        QVERIFY(item->isEnabled());
    }
};

QTEST_MAIN(TestAppUpdater)
#include "tst_app_updater.moc"
