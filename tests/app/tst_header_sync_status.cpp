#include "SyncDevices.h"

#include "app/HeaderBar.h"
#include "app/SyncStatus.h"
#include "cloud/UserSentences.h"
#include "store/support/NumberedTasks.h"

#include <QLabel>
#include <QLocale>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString email = u"crew@example.com"_s;
const QString password = u"correct horse battery"_s;

QString plain(const QString &toolTip)
{
    return QTextDocumentFragment::fromHtml(toolTip).toPlainText();
}

QString syncedText(const SyncManager &sync)
{
    return u"Synced "_s + HeaderBar::syncTimeText(sync.lastSyncDate()->toLocalTime().time(), QLocale());
}
} // namespace

// The header's sync status as a user sees it, driven by the real engine against corvanta-cloud.
class TestHeaderSyncStatus : public QObject {
    Q_OBJECT
private slots:
    // "Synced 14:05", never with seconds, whatever the locale's short form holds.
    void syncTimeHasNoSeconds_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("C (its short form has seconds)") << QLocale::c() << u"14:05"_s;
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << u"2:05\u202FPM"_s;
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << u"14:05"_s;
        QTest::newRow("fi_FI") << QLocale(QLocale::Finnish, QLocale::Finland) << u"14.05"_s;
    }
    void syncTimeHasNoSeconds()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        const QString shown = HeaderBar::syncTimeText(QTime(14, 5, 37), locale);
        QVERIFY2(!shown.contains(u"37"_s), qPrintable(shown));
        // The space before AM/PM differs between CLDR versions.
        QCOMPARE(QString(shown).replace(u'\u202F', u' '), QString(text).replace(u'\u202F', u' '));
    }

    void progressNamesTheRecords_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                               << u"Syncing… 120,000 of 480,000 records"_s;
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << u"Syncing… 120.000 of 480.000 records"_s;
    }
    void progressNamesTheRecords()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(HeaderBar::syncingText(SyncStatus::Rows {120'000, 480'000}, locale), text);
        QCOMPARE(HeaderBar::syncingText(std::nullopt, locale), u"Syncing…"_s);
    }

    // A run that fetches rows says how many it has of those it wants so far, page by page of a large
    // pull, and nothing of it once it has ended.
    void aPullShowsTheRowsItHasOfThoseItWants()
    {
        SyncCloud cloud;
        if (!cloud.start(email, password))
            QSKIP(qPrintable(cloud.why()));
        NotificationCenter::resetShared();
        SyncDevice other;
        QVERIFY(other.signIn(cloud, email, password));
        Vessel vessel;
        other.store->addVessel(vessel);
        other.store->setTasks(numberedTasks(vessel.id, 1'200));
        other.syncNow();
        QCOMPARE(other.sync->syncError(), std::nullopt);

        SyncDevice device;
        QVERIFY(device.signIn(cloud, email, password));
        device.sync->setPageRows(500);
        SyncStatus status;
        status.follow(*device.sync);
        HeaderBar header(*device.store, status);
        QList<SyncStatus::Rows> seen;
        QStringList shown;
        connect(&status, &SyncStatus::changed, this, [&] {
            if (const std::optional<SyncStatus::Rows> rows = status.rows()) {
                seen.append(*rows);
                shown.append(header.syncStatusText());
            }
        });
        device.syncNow();
        QCOMPARE(device.sync->syncError(), std::nullopt);
        QVERIFY(!seen.isEmpty());
        for (qsizetype i = 0; i < seen.size(); ++i) {
            QVERIFY(seen[i].received <= seen[i].wanted);
            QCOMPARE(shown[i], HeaderBar::syncingText(seen[i], QLocale()));
            if (i > 0)
                QVERIFY(seen[i].received >= seen[i - 1].received && seen[i].wanted >= seen[i - 1].wanted);
        }
        QCOMPARE(seen.last().received, seen.last().wanted);
        QCOMPARE(seen.last().wanted, 1'201); // the vessel and the tasks
        // Every page of the tasks was told of: 500, 1,000 and 1,200 of them.
        for (const qsizetype tasksIn : {500, 1'000, 1'200}) {
            QVERIFY(std::any_of(
                seen.begin(), seen.end(), [&](const SyncStatus::Rows &r) { return r.received == tasksIn + 1; }));
        }
        QCOMPARE(status.rows(), std::nullopt);
        QVERIFY(!header.syncStatusText().startsWith(u"Syncing"_s));
    }

    void failureShowsUntilARunSucceeds()
    {
        SyncCloud cloud;
        if (!cloud.start(email, password))
            QSKIP(qPrintable(cloud.why()));
        NotificationCenter::resetShared();
        SyncDevice device;
        QVERIFY(device.signIn(cloud, email, password));
        SyncStatus status;
        status.follow(*device.sync);
        HeaderBar header(*device.store, status);

        device.syncNow();
        QCOMPARE(device.sync->syncError(), std::nullopt);
        const QString synced = syncedText(*device.sync);
        QCOMPARE(header.syncStatusText(), synced);

        // The server goes away: every step fails, and the header says so; "Synced" is not shown
        // beside a failure, the last good time is told in the failure's tooltip, with the failure in
        // plain words, once for all the steps.
        const QString lastTime = HeaderBar::syncTimeText(device.sync->lastSyncDate()->toLocalTime().time(), QLocale());
        cloud.stop();
        device.syncNow();
        QVERIFY(device.sync->syncError().has_value());
        QCOMPARE(header.syncStatusText(), u"Sync failed"_s);
        QCOMPARE(*device.sync->shownSyncError(),
            u"The cloud server is not answering.\nYour changes are kept on this computer and sent at the next sync."_s);
        QCOMPARE(plain(header.syncFailedLabel()->toolTip()),
            *device.sync->shownSyncError() + u"\n"_s + UserSentences::lastSynced(lastTime));

        // The next run clears the engine's error as it starts; the header shows the run, and the
        // failure again when the run fails too.
        QStringList duringRun;
        const QMetaObject::Connection watch = connect(
            device.sync.get(), &SyncManager::stepFinished, this, [&] { duringRun.append(header.syncStatusText()); });
        device.syncNow();
        disconnect(watch);
        QVERIFY(!duringRun.isEmpty());
        QCOMPARE(duringRun.first(), u"Syncing…"_s);
        QCOMPARE(header.syncStatusText(), u"Sync failed"_s);

        // A refused session fails the run before any step.
        QVERIFY(cloud.restart());
        device.session->write(
            SessionStore::accessTokenKey, tokenFor(device.userID(), QDateTime::currentSecsSinceEpoch() + 10));
        device.session->write(SessionStore::refreshTokenKey, u"not-a-refresh-token"_s);
        device.syncNow();
        QCOMPARE(header.syncStatusText(), u"Sync failed"_s);
        QVERIFY2(device.sync->syncError()->startsWith(u"Token refresh failed"_s), qPrintable(*device.sync->syncError()));
        QCOMPARE(plain(header.syncFailedLabel()->toolTip()),
            u"Your session has ended. Sign in again to keep your data in the cloud.\n"_s
                + UserSentences::lastSynced(lastTime));

        // Signed in again, a good run ends the failure and shows its own time.
        QVERIFY(!run(device.client->signIn(email, password)).error);
        device.syncNow();
        QCOMPARE(device.sync->syncError(), std::nullopt);
        QCOMPARE(header.syncStatusText(), syncedText(*device.sync));
        QVERIFY(header.syncFailedLabel()->isHidden());
        QVERIFY(header.syncFailedLabel()->toolTip().isEmpty());
    }
};

QTEST_MAIN(TestHeaderSyncStatus)
#include "tst_header_sync_status.moc"
