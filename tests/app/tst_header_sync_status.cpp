#include "SyncDevices.h"

#include "app/HeaderBar.h"
#include "app/SyncStatus.h"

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
    return u"Synced "_s + QLocale().toString(sync.lastSyncDate()->toLocalTime().time(), QLocale::ShortFormat);
}
} // namespace

// The header's sync status as a user sees it, driven by the real engine against corvanta-cloud.
class TestHeaderSyncStatus : public QObject {
    Q_OBJECT
private slots:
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

        // The server goes away: every step fails, and the header says so beside the last good time.
        cloud.stop();
        device.syncNow();
        QVERIFY(device.sync->syncError().has_value());
        QCOMPARE(header.syncStatusText(), u"Sync failed  "_s + synced);
        QCOMPARE(plain(header.syncFailedLabel()->toolTip()), *device.sync->syncError());

        // The next run clears the engine's error as it starts; the header shows the run, and the
        // failure again when the run fails too.
        QStringList duringRun;
        const QMetaObject::Connection watch = connect(
            device.sync.get(), &SyncManager::stepFinished, this, [&] { duringRun.append(header.syncStatusText()); });
        device.syncNow();
        disconnect(watch);
        QVERIFY(!duringRun.isEmpty());
        QCOMPARE(duringRun.first(), u"Syncing…"_s);
        QCOMPARE(header.syncStatusText(), u"Sync failed  "_s + synced);

        // A refused session fails the run before any step.
        QVERIFY(cloud.restart());
        device.session->write(
            SessionStore::accessTokenKey, tokenFor(device.userID(), QDateTime::currentSecsSinceEpoch() + 10));
        device.session->write(SessionStore::refreshTokenKey, u"not-a-refresh-token"_s);
        device.syncNow();
        QCOMPARE(header.syncStatusText(), u"Sync failed  "_s + synced);
        QVERIFY2(plain(header.syncFailedLabel()->toolTip()).startsWith(u"Token refresh failed"_s),
            qPrintable(header.syncFailedLabel()->toolTip()));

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
