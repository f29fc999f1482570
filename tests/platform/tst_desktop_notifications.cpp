#include "platform/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;
} // namespace

// A desktop's notification service, answering on a private session bus from the test's own main
// thread: a notifier that called the bus from that thread and waited would never hear it answer.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString application;
        uint replaces;
        QString title;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Call> calls;
    QList<uint> closed;
    QStringList capabilities {u"body"_s, u"actions"_s};
    uint lastID = 40;

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &application, uint replaces, const QString &, const QString &title, const QString &body,
        const QStringList &actions, const QVariantMap &hints, int)
    {
        calls.append({application, replaces, title, body, actions, hints});
        return replaces ? replaces : ++lastID;
    }
    void CloseNotification(uint id) { closed.append(id); }
};

class TestDesktopNotifications : public QObject {
    Q_OBJECT

    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<FakeNotificationService> m_service;

    QDBusConnection serverBus() const { return QDBusConnection(u"fake-notifications"_s); }

    static LocalNotification alert(const QString &identifier, const QString &body = u"Vessel: Aurora"_s)
    {
        return {identifier, u"Maintenance due: "_s + identifier, body, true};
    }

    void emitSignal(const QString &name, const QVariantList &arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, service, name);
        signal.setArguments(arguments);
        QVERIFY(serverBus().send(signal));
    }

private slots:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        if (daemon.isEmpty())
            QSKIP("no dbus-daemon to run a private session bus");
        m_daemon.start(daemon, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        QVERIFY(m_daemon.waitForStarted());
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        // Read when the notifier first reaches for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        QVERIFY(QDBusConnection::connectToBus(m_address, u"fake-notifications"_s).isConnected());
    }

    void init()
    {
        m_service = std::make_unique<FakeNotificationService>();
        QVERIFY(serverBus().registerObject(path, m_service.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(serverBus().registerService(service));
    }

    void cleanup()
    {
        serverBus().unregisterService(service);
        serverBus().unregisterObject(path);
        m_service.reset();
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(u"fake-notifications"_s);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // Posted without waiting, replaced under the same identifier, clicked, and closed at sign-out.
    void postsReplacesReportsClicksAndWithdraws()
    {
        DesktopNotifications desktop;
        QSignalSpy activated(&desktop, &DesktopNotifications::activated);
        desktop.show(alert(u"Impeller"_s, u"Vessel: <Aurora> & Co"_s));
        QTRY_COMPARE(m_service->calls.size(), 1);
        const FakeNotificationService::Call first = m_service->calls.first();
        QCOMPARE(first.application, u"Corvanta"_s);
        QCOMPARE(first.replaces, 0u);
        QCOMPARE(first.title, u"Maintenance due: Impeller"_s);
        QCOMPARE(first.body, u"Vessel: <Aurora> & Co"_s); // this service reads no markup
        QVERIFY(first.actions.contains(u"default"_s));
        QCOMPARE(first.hints.value(u"desktop-entry"_s).toString(), u"corvanta"_s);
        const uint id = m_service->lastID;

        // The service's answer and its signals reach this thread in the order it sent them.
        emitSignal(u"ActionInvoked"_s, {id + 100, u"default"_s}); // another application's
        emitSignal(u"ActionInvoked"_s, {id, u"default"_s});
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), u"Impeller"_s);

        desktop.show(alert(u"Impeller"_s, u"moved"_s));
        QTRY_COMPARE(m_service->calls.size(), 2);
        QCOMPARE(m_service->calls.last().replaces, id);
        QCOMPARE(m_service->calls.last().body, u"moved"_s);

        desktop.show(alert(u"Anodes"_s));
        QTRY_COMPARE(m_service->calls.size(), 3);
        const uint anodes = m_service->lastID;
        emitSignal(u"NotificationClosed"_s, {anodes, 2u}); // dismissed: forgotten
        emitSignal(u"ActionInvoked"_s, {anodes, u"default"_s});
        emitSignal(u"ActionInvoked"_s, {id, u"default"_s});
        QTRY_COMPARE(activated.size(), 2);
        QCOMPARE(activated.last().first().toString(), u"Impeller"_s);

        desktop.withdrawAll();
        QTRY_COMPARE(m_service->closed, QList<uint>({id}));
    }

    // Record text never reads as markup where the service would take it so.
    void escapesTheBodyForAServiceThatReadsMarkup()
    {
        m_service->capabilities.append(u"body-markup"_s);
        DesktopNotifications desktop;
        desktop.show(alert(u"Pump"_s, u"Vessel: <b>Aurora</b> & Co"_s));
        QTRY_COMPARE(m_service->calls.size(), 1);
        QCOMPARE(m_service->calls.first().body, u"Vessel: &lt;b&gt;Aurora&lt;/b&gt; &amp; Co"_s);
        QCOMPARE(m_service->calls.first().title, u"Maintenance due: Pump"_s);
    }

    // An alert posted before a sign-out and answered after it leaves the desktop too.
    void anAnswerAfterTheWithdrawalIsClosed()
    {
        DesktopNotifications desktop;
        desktop.show(alert(u"Late"_s));
        desktop.withdrawAll();
        QTRY_COMPARE(m_service->closed, QList<uint>({m_service->lastID}));
    }

    void withoutAServiceTheFallbackShowsIt()
    {
        cleanup();
        DesktopNotifications desktop;
        QStringList fallback;
        bool fallbackShows = true;
        desktop.setFallbackPresenter([&](const LocalNotification &notification) {
            fallback.append(notification.identifier);
            return fallbackShows;
        });
        desktop.show(alert(u"a"_s));
        QTRY_COMPARE(fallback, QStringList({u"a"_s}));

        fallbackShows = false;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"no notification service: alert b dropped"_s));
        desktop.show(alert(u"b"_s));
        QTRY_COMPARE(fallback.size(), 2);
        init();
    }

    void aPresenterShowsAtOnce()
    {
        QList<LocalNotification> shown;
        DesktopNotifications desktop([&](const LocalNotification &notification) {
            shown.append(notification);
            return notification.identifier != u"refused"_s;
        });
        int fallback = 0;
        desktop.setFallbackPresenter([&](const LocalNotification &) { return ++fallback > 0; });
        desktop.show(alert(u"a"_s));
        desktop.show(alert(u"refused"_s));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.first(), alert(u"a"_s));
        QCOMPARE(fallback, 1);
        QVERIFY(m_service->calls.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktop_notifications.moc"
