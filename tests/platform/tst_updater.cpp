/*
 * Runs the updater against a loopback HTTP server and also tests the parts it rests on: version
 * ordering, the rule for acceptable addresses, and settings. One key pair, generated with the test
 * object, signs the release bytes and supplies the public key in the settings, so a signature made
 * here matches only those exact bytes. The network tests serve a feed, and sometimes a release
 * file, then build an updater over in-memory defaults and a temporary folder. Two helpers start a
 * check or an install and wait for its finishing signal, and the update a check returns is what
 * the install test passes on.
 */
#include "platform/UpdateSettings.h"
#include "platform/Updater.h"
#include "platform/UserDefaults.h"
#include "platform/VersionCompare.h"
#include "support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both buffers get their full size from the member initialisers, which run before the constructor
// body. This matters because libsodium writes straight into them and does not resize anything.
struct KeyPair {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');
    KeyPair()
    {
        crypto_sign_keypair(
            reinterpret_cast<unsigned char *>(publicKey.data()), reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    // Returns a detached signature: the fixed-length signature alone, without the signed bytes.
    // That is the form the feed carries, while the release file is served separately and
    // unchanged.
    QByteArray sign(const QByteArray &bytes) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        // The null argument is where libsodium would report the signature's length. It is not
        // needed, because the buffer already has the fixed size crypto_sign_BYTES.
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
            reinterpret_cast<const unsigned char *>(bytes.constData()), quint64(bytes.size()),
            reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return signature;
    }
};

// Builds a complete feed in which only the version, address and signature vary. Without a
// signature the key is left out altogether, not written as an empty string, so the tests can tell
// an unsigned offer from a malformed one. The signature is about the release file, not about this
// JSON.
QByteArray feed(const QString &version, const QString &downloadURL, const std::optional<QByteArray> &signature)
{
    QJsonObject object {{u"version"_s, version}, {u"buildNumber"_s, u"42"_s}, {u"releaseDate"_s, u"2026-12-01"_s},
        {u"releaseNotes"_s, u"Faster sync."_s}, {u"downloadURL"_s, downloadURL}, {u"mandatory"_s, false}};
    if (signature)
        object.insert(u"signature"_s, QString::fromLatin1(signature->toBase64()));
    return QJsonDocument(object).toJson();
}

// 28 bytes repeated 50 times make 1400 bytes. The content is long enough to be cut short, and it
// contains the text "2.0", which one test replaces to imitate an altered file.
const QByteArray releaseBytes = QByteArray("#!/bin/sh\necho corvanta 2.0\n").repeated(50);

} // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private:
    // Shared by all the test functions, so the key in the settings and the key that signs the
    // feeds belong together.
    KeyPair keys;

    // Fills the settings directly instead of going through fromSettings, so the updater tests do
    // not depend on how options and environment are read.
    UpdateSettings settingsFor(const QUrl &feedURL) const { return UpdateSettings {feedURL, keys.publicKey}; }

    // Turns the asynchronous check into a call that returns its result. The connection is made
    // before the check starts, so a result signalled during the call itself is caught too.
    Updater::CheckResult check(Updater &updater)
    {
        std::optional<Updater::CheckResult> result;
        connect(&updater, &Updater::checkFinished, this, [&](const Updater::CheckResult &r) { result = r; });
        updater.checkForUpdates();
        // On failure the QTRY macro executes a plain return, which is not allowed in a function
        // that returns a value. Inside this lambda it leaves only the lambda. After a timeout the
        // test is already marked as failed, and the caller gets a default result. The macro also
        // runs the event loop while it waits.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000); }();
        return result.value_or(Updater::CheckResult {});
    }

    // Works like check(), but waits for installFinished. The update is the caller's choice, so a
    // test can pass one that no check has offered.
    Updater::InstallResult install(Updater &updater, const OfferedUpdate &update)
    {
        std::optional<Updater::InstallResult> result;
        connect(&updater, &Updater::installFinished, this, [&](const Updater::InstallResult &r) { result = r; });
        updater.installUpdate(update);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000); }();
        return result.value_or(Updater::InstallResult {});
    }

private slots:
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    void versionsCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected"); // -1, 0, 1; 2 = cannot compare
        // Compared as text, "1.2.10" would come before "1.2.9", because '1' sorts before '9'.
        QTest::newRow("numeric, not text") << u"1.2.10"_s << u"1.2.9"_s << 1;
        QTest::newRow("missing parts are zero") << u"1.2"_s << u"1.2.0"_s << 0;
        QTest::newRow("major wins") << u"2.0"_s << u"1.99.99"_s << 1;
        QTest::newRow("older") << u"0.9.9"_s << u"1.0"_s << -1;
        QTest::newRow("leading v") << u"v1.3"_s << u"1.3.0"_s << 0;
        // Semantic Versioning order: a pre-release comes before the release with the same numbers.
        QTest::newRow("pre-release before release") << u"1.3.0-beta.2"_s << u"1.3.0"_s << -1;
        QTest::newRow("pre-release numbers") << u"1.3.0-beta.10"_s << u"1.3.0-beta.9"_s << 1;
        // Also from Semantic Versioning: a purely numeric pre-release part ranks below one with
        // letters, so "1" comes before "alpha".
        QTest::newRow("numbers before text") << u"1.3.0-1"_s << u"1.3.0-alpha"_s << -1;
        QTest::newRow("longer pre-release later") << u"1.3.0-alpha.1"_s << u"1.3.0-alpha"_s << 1;
        QTest::newRow("build metadata ignored") << u"1.3.0+7"_s << u"1.3.0+8"_s << 0;
        QTest::newRow("garbage") << u"latest"_s << u"1.0"_s << 2;
        QTest::newRow("empty") << QString() << u"1.0"_s << 2;
        // A part missing at the end counts as zero, as in "1.2" above, but an empty part between
        // two dots makes the whole version unreadable.
        QTest::newRow("empty part") << u"1..2"_s << u"1.0"_s << 2;
        QTest::newRow("negative") << u"-1.0"_s << u"1.0"_s << 2;
    }
    void versionsCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        const std::optional<std::strong_ordering> order = compareVersions(a, b);
        // For an unreadable version the result must be empty. Returning here keeps the code below
        // from dereferencing it.
        if (expected == 2) {
            QVERIFY(!order);
            return;
        }
        QVERIFY(order);
        // Folds the ordering into -1, 0 or 1, so that it can be compared with the table's number
        // and printed on failure.
        QCOMPARE(*order < 0 ? -1 : (*order > 0 ? 1 : 0), expected);
        // Swapping the arguments must flip the sign: "0.9.9" against "1.0" gives -1, so "1.0"
        // against "0.9.9" must give 1. Equal versions stay 0 both ways.
        const std::optional<std::strong_ordering> reverse = compareVersions(b, a);
        QCOMPARE(*reverse < 0 ? -1 : (*reverse > 0 ? 1 : 0), -expected);
    }

    void onlyHttpsOrLoopbackHttpIsAllowed_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << u"https://updates.example.com/feed.json"_s << true;
        QTest::newRow("http elsewhere") << u"http://updates.example.com/feed.json"_s << false;
        QTest::newRow("http loopback v4") << u"http://127.0.0.1:8080/feed.json"_s << true;
        QTest::newRow("http loopback v6") << u"http://[::1]:8080/feed.json"_s << true;
        QTest::newRow("http localhost") << u"http://localhost/feed.json"_s << true;
        // An address on a private network is still another machine, so it does not count as
        // loopback.
        QTest::newRow("http private network") << u"http://192.168.1.5/feed.json"_s << false;
        // The host starts with the loopback address but is a name under example.com. A test that
        // looked only at the beginning of the host would let it through.
        QTest::newRow("look-alike host") << u"http://127.0.0.1.example.com/feed.json"_s << false;
        QTest::newRow("file") << u"file:///tmp/feed.json"_s << false;
        QTest::newRow("ftp") << u"ftp://example.com/feed.json"_s << false;
    }
    void onlyHttpsOrLoopbackHttpIsAllowed()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(isUpdateURLAllowed(QUrl(url)), allowed);
    }

    void settingsComeFromOptionsThenEnvironment()
    {
        const QString key = QString::fromLatin1(keys.publicKey.toBase64());
        QProcessEnvironment env;
        env.insert(u"CORVANTA_UPDATE_FEED"_s, u"https://env.example.com/feed.json"_s);
        env.insert(u"CORVANTA_UPDATE_PUBLIC_KEY"_s, key);
        QStringList problems;
        UpdateSettings s = UpdateSettings::fromSettings({u"corvanta"_s}, env, &problems);
        QVERIFY(s.isComplete());
        QCOMPARE(s.feedURL, QUrl(u"https://env.example.com/feed.json"_s));
        QCOMPARE(s.publicKey, keys.publicKey);
        // Both sources now name a feed, and the option must win over the environment. This call
        // uses the "--name=value" form, and the one further down passes name and value as separate
        // arguments.
        s = UpdateSettings::fromSettings(
            {u"corvanta"_s, u"--update-feed=https://cli.example.com/f.json"_s}, env, &problems);
        QCOMPARE(s.feedURL, QUrl(u"https://cli.example.com/f.json"_s));
        // The list is passed to both calls above, so this covers the two of them, and it also
        // makes the count below start from zero.
        QVERIFY(problems.isEmpty());

        // A plain-HTTP feed elsewhere, or a key that is not 32 bytes: refused, checking stays off.
        s = UpdateSettings::fromSettings({u"corvanta"_s, u"--update-feed"_s, u"http://example.com/f.json"_s,
                                             u"--update-public-key"_s, u"c2hvcnQ="_s},
            {}, &problems);
        QVERIFY(!s.isComplete());
        QVERIFY(s.feedURL.isEmpty());
        QVERIFY(s.publicKey.isEmpty());
        // One problem for each refused setting. The environment passed in is empty, so neither
        // setting has another source to fall back on.
        QCOMPARE(problems.size(), 2);
    }

    void withoutAFeedNothingIsRequestedOrOffered()
    {
        LoopbackHttpServer server;
        auto defaults = UserDefaults::inMemory();
        // Automatic checks are switched on, so the missing schedule below comes from the missing
        // feed and not from this setting.
        defaults->setBoolean(Updater::automaticChecksKey, true);
        QTemporaryDir dir;
        Updater updater(UpdateSettings {}, *defaults, dir.filePath(u"updates"_s), u"1.0.0"_s);
        QVERIFY(!updater.isConfigured());
        QVERIFY(!updater.canCheckForUpdates());
        updater.startUpdater();
        QVERIFY(!updater.nextScheduledCheck().isValid());
        // Even without a feed, a requested check must end with its signal, reporting failure, so
        // that whoever waits for it is not left waiting.
        const Updater::CheckResult result = check(updater);
        QCOMPARE(result.outcome, Updater::CheckOutcome::failed);
        QVERIFY(!result.update);
        QVERIFY(server.requests().isEmpty());
    }

    void checkAgainstALocalFeed_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("downloadURL"); // "" = the local release file
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<int>("outcome");
        // Outcomes travel through the table as plain integers and are compared as integers in the
        // test.
        const int available = int(Updater::CheckOutcome::updateAvailable);
        const int upToDate = int(Updater::CheckOutcome::upToDate);
        const int failed = int(Updater::CheckOutcome::failed);
        QTest::newRow("newer") << u"1.4.0"_s << QString() << true << available;
        QTest::newRow("same") << u"1.3.2"_s << QString() << true << upToDate;
        QTest::newRow("same, with a trailing zero") << u"1.3.2.0"_s << QString() << true << upToDate;
        QTest::newRow("older") << u"1.2.9"_s << QString() << true << upToDate;
        QTest::newRow("newer without signature") << u"1.4.0"_s << QString() << false << failed;
        // The feed itself comes from an allowed loopback address. The download address is judged
        // separately, and a bad one turns the offer into a failure.
        QTest::newRow("newer over plain HTTP elsewhere")
            << u"1.4.0"_s << u"http://downloads.example.com/corvanta-1.4.0"_s << true << failed;
        // A single space stands for the missing address, because an empty string in this column
        // already means the local release file.
        QTest::newRow("newer without a download address") << u"1.4.0"_s << u" "_s << true << failed;
        QTest::newRow("unreadable version") << u"next"_s << QString() << true << failed;
    }
    void checkAgainstALocalFeed()
    {
        QFETCH(QString, offered);
        QFETCH(QString, downloadURL);
        QFETCH(bool, isSigned);
        QFETCH(int, outcome);
        LoopbackHttpServer server;
        const QString url = downloadURL.isEmpty() ? server.url("/corvanta-1.4.0").toString() : downloadURL;
        const QUrl resolved = server.url("/feed.json").resolved(QUrl(url));
        // The signature is made over the release bytes, but no release file is served: a check
        // reads the feed only, so the signature cannot be verified until the install.
        server.serve("/feed.json",
            {200, feed(offered, url, isSigned ? std::optional(keys.sign(releaseBytes)) : std::nullopt), {}});
        // Declared before the updater, so it is destroyed after it. The updater goes on using
        // these defaults once it is built, both to read settings and to store the time of the
        // check.
        auto defaults = UserDefaults::inMemory();
        QTemporaryDir dir;
        Updater updater(settingsFor(server.url("/feed.json")), *defaults, dir.filePath(u"updates"_s), u"1.3.2"_s);
        QVERIFY(updater.canCheckForUpdates());
        // Created after the updater is built, so it counts only the changes that the check causes.
        QSignalSpy canCheck(&updater, &Updater::canCheckForUpdatesChanged);

        const Updater::CheckResult result = check(updater);
        QCOMPARE(int(result.outcome), outcome);
        QVERIFY(result.userInitiated);
        // Busy while the request ran, free again after.
        QCOMPARE(canCheck.size(), 2);
        QCOMPARE(canCheck.at(0).at(0).toBool(), false);
        QVERIFY(updater.canCheckForUpdates());
        if (result.outcome == Updater::CheckOutcome::updateAvailable) {
            QCOMPARE(result.update->version.version, offered);
            QCOMPARE(result.update->downloadURL, resolved);
            // The feed carries the signature as Base64 text, and the offer must hold the decoded
            // bytes at their exact length.
            QCOMPARE(result.update->signature.size(), int(crypto_sign_BYTES));
        } else if (result.outcome == Updater::CheckOutcome::failed) {
            QVERIFY(!result.error.isEmpty());
        }
        // The time is stored for each outcome in the table, failures included. The store starts
        // empty, and a missing integer reads as 0, so a positive value was written by this check.
        QVERIFY(defaults->integer(Updater::lastCheckTimeKey) > 0);
        QCOMPARE(server.requests().size(), 1); // the check alone downloads nothing
    }

    void unreadableFeedsFail_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray("{}");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>");
        // The version is newer than the running 1.0, so the check must fail on the missing keys
        // and cannot end as up to date.
        QTest::newRow("missing key") << 200 << QByteArray("{\"version\":\"9.0\"}");
        // Starts from a complete feed with a newer version, an HTTPS address and a signature of
        // the right length, then changes one field. Only the type of "mandatory" is left to cause
        // the failure.
        QJsonObject textual = QJsonDocument::fromJson(feed(u"9.0"_s, u"https://x/y"_s, QByteArray(64, 'x'))).object();
        textual.insert(u"mandatory"_s, u"yes"_s);
        QTest::newRow("mandatory as text") << 200 << QJsonDocument(textual).toJson();
        QTest::newRow("too large") << 200 << QByteArray(Updater::maximumFeedBytes + 10, ' ');
    }
    void unreadableFeedsFail()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        LoopbackHttpServer server;
        server.serve("/feed.json", {status, body, {}});
        auto defaults = UserDefaults::inMemory();
        QTemporaryDir dir;
        Updater updater(settingsFor(server.url("/feed.json")), *defaults, dir.filePath(u"updates"_s), u"1.0"_s);
        const Updater::CheckResult result = check(updater);
        QCOMPARE(result.outcome, Updater::CheckOutcome::failed);
        QVERIFY(!result.error.isEmpty());
    }

    // The feed's own address is allowed, and only the redirect's target is not, so the address
    // rule has to be applied to redirects as well. The error text is checked because the failed
    // outcome alone would not tell a refusal from other failures.
    void aRedirectAwayFromHttpsOrLoopbackIsRefused()
    {
        LoopbackHttpServer server;
        server.serve("/feed.json", {302, {}, "http://updates.example.com/feed.json"});
        auto defaults = UserDefaults::inMemory();
        QTemporaryDir dir;
        Updater updater(settingsFor(server.url("/feed.json")), *defaults, dir.filePath(u"updates"_s), u"1.0"_s);
        const Updater::CheckResult result = check(updater);
        QCOMPARE(result.outcome, Updater::CheckOutcome::failed);
        QVERIFY2(result.error.contains(u"refused"_s), qPrintable(result.error));
    }

    void onlyAVerifiedReleaseIsSaved_data()
    {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<bool>("installed");
        QTest::newRow("signature matches") << releaseBytes << true;
        // The replacement has the same length, so the altered file still has 1400 bytes and its
        // size gives nothing away.
        QTest::newRow("file changed after signing") << QByteArray(releaseBytes).replace("2.0", "6.6") << false;
        // The first 100 of 1400 bytes are a true beginning of the signed file, yet the signature
        // covers the whole.
        QTest::newRow("truncated") << releaseBytes.left(100) << false;
    }
    void onlyAVerifiedReleaseIsSaved()
    {
        QFETCH(QByteArray, served);
        QFETCH(bool, installed);
        LoopbackHttpServer server;
        // The feed is the same in each row and its signature is made over the genuine bytes. The
        // check therefore offers the update even when the served file is bad, and the difference
        // shows only on installing.
        server.serve("/feed.json", {200, feed(u"2.0"_s, u"corvanta-2.0.AppImage"_s, keys.sign(releaseBytes)), {}});
        server.serve("/corvanta-2.0.AppImage", {200, served, {}});
        auto defaults = UserDefaults::inMemory();
        QTemporaryDir dir;
        const QString updates = dir.filePath(u"updates"_s);
        Updater updater(settingsFor(server.url("/feed.json")), *defaults, updates, u"1.0"_s);
        const Updater::CheckResult result = check(updater);
        QCOMPARE(result.outcome, Updater::CheckOutcome::updateAvailable);
        // A relative download address is read against the feed's.
        QCOMPARE(result.update->downloadURL, server.url("/corvanta-2.0.AppImage"));

        const Updater::InstallResult outcome = install(updater, *result.update);
        QCOMPARE(outcome.installed, installed);
        // Hidden files are listed too, so a partial download left under a dotted name would be
        // noticed. For a folder that does not exist the list is empty.
        const QStringList saved = QDir(updates).entryList(QDir::Files | QDir::Hidden);
        if (installed) {
            QCOMPARE(outcome.path, QDir(updates).filePath(u"corvanta-2.0.AppImage"_s));
            QFile file(outcome.path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), releaseBytes);
            QVERIFY(!(file.permissions() & QFileDevice::ExeUser)); // never made runnable
        } else {
            QVERIFY2(outcome.error.contains(u"signature"_s), qPrintable(outcome.error));
            QVERIFY(saved.isEmpty());
        }
        // A finished install, whether it saved the file or refused it, must leave the updater free
        // for another check.
        QVERIFY(updater.canCheckForUpdates());
    }

    // Each row breaks a single condition and keeps the other two: a signature, an allowed address,
    // and a version above the running 1.0.
    void installRefusesWhatWasNotOfferedSafely_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("withSignature");
        QTest::newRow("no signature") << u"2.0"_s << u"https://example.com/c"_s << false;
        QTest::newRow("plain HTTP elsewhere") << u"2.0"_s << u"http://example.com/c"_s << true;
        QTest::newRow("not newer") << u"1.0"_s << u"https://example.com/c"_s << true;
    }
    void installRefusesWhatWasNotOfferedSafely()
    {
        QFETCH(QString, version);
        QFETCH(QString, url);
        QFETCH(bool, withSignature);
        auto defaults = UserDefaults::inMemory();
        QTemporaryDir dir;
        Updater updater(
            settingsFor(QUrl(u"https://example.com/feed.json"_s)), *defaults, dir.filePath(u"u"_s), u"1.0"_s);
        // Filled in by hand, without a check before it. The install must apply the conditions
        // itself and not rely on the check having done so.
        OfferedUpdate update;
        update.version.version = version;
        update.downloadURL = QUrl(url);
        if (withSignature)
            update.signature = keys.sign(releaseBytes);
        const Updater::InstallResult result = install(updater, update);
        QVERIFY(!result.installed);
        QVERIFY(!result.error.isEmpty());
        // The updates folder must not even have been created, so the refusal comes before anything
        // is written there.
        QVERIFY(!QDir(dir.filePath(u"u"_s)).exists());
    }

    void scheduledChecksFollowTheStoredInterval()
    {
        auto defaults = UserDefaults::inMemory();
        QTemporaryDir dir;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        defaults->setBoolean(Updater::automaticChecksKey, true);
        defaults->setInteger(Updater::checkIntervalKey, 7200);
        // The last check was 600 seconds ago and the interval is 7200, so the next one is due in
        // 6600 seconds.
        defaults->setInteger(Updater::lastCheckTimeKey, now - 600);
        Updater updater(settingsFor(QUrl(u"https://example.com/feed.json"_s)), *defaults, dir.path(), u"1.0"_s);
        QCOMPARE(updater.updateCheckInterval(), qint64(7200));
        updater.startUpdater();
        const qint64 wait = QDateTime::currentDateTimeUtc().secsTo(updater.nextScheduledCheck());
        // Time only passes between reading the clock and this line, so the wait can be at most
        // 6600. The lower bound leaves about 100 seconds for a slow machine.
        QVERIFY2(wait > 6500 && wait <= 6600, qPrintable(QString::number(wait)));

        // A tiny stored interval is read as the shortest allowed one; automatic checks off: none.
        defaults->setInteger(Updater::checkIntervalKey, 1);
        // Asked of the updater that already exists, so the interval has to follow the stored value
        // and not a copy taken at construction.
        QCOMPARE(updater.updateCheckInterval(), Updater::shortestCheckInterval);
        defaults->setBoolean(Updater::automaticChecksKey, false);
        // A second updater, started when automatic checks are already off. An invalid time means
        // that no check is scheduled.
        Updater off(settingsFor(QUrl(u"https://example.com/feed.json"_s)), *defaults, dir.path(), u"1.0"_s);
        off.startUpdater();
        QVERIFY(!off.nextScheduledCheck().isValid());
    }
};

// Supplies a main function with a QCoreApplication: the event loop that the waits and network
// replies need, without a display. The moc output is included after it because the Q_OBJECT class
// is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
