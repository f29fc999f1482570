#include "platform/DesktopNotifications.h"
#include "platform/support/FakeNotificationServer.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestDesktopNotifications : public QObject {
    Q_OBJECT

    FakeNotificationServer m_server;

    static LocalNotification alert(const QString &identifier, const QString &body = u"Vessel: Aurora"_s)
    {
        return {identifier, u"Maintenance due: "_s + identifier, body, true};
    }

private slots:
    void initTestCase()
    {
        if (!m_server.startBus())
            QSKIP("no dbus-daemon to run a private session bus");
    }

    void init()
    {
        m_server.calls.clear();
        m_server.closed.clear();
        m_server.capabilities = {u"body"_s, u"actions"_s};
        m_server.answerDelayMs = 0;
        QVERIFY(m_server.serve());
    }

    void cleanup() { m_server.leave(); }

    void cleanupTestCase() { m_server.stop(); }

    // Posted without waiting, replaced under the same identifier, clicked, and closed at sign-out.
    void postsReplacesReportsClicksAndWithdraws()
    {
        DesktopNotifications desktop;
        QSignalSpy activated(&desktop, &DesktopNotifications::activated);
        desktop.show(alert(u"Impeller"_s, u"Vessel: <Aurora> & Co"_s));
        QTRY_COMPARE(m_server.calls.size(), 1);
        const FakeNotificationServer::Call first = m_server.calls.first();
        QCOMPARE(first.application, u"Corvanta"_s);
        QCOMPARE(first.replaces, 0u);
        QCOMPARE(first.title, u"Maintenance due: Impeller"_s);
        QCOMPARE(first.body, u"Vessel: <Aurora> & Co"_s); // this service reads no markup
        QVERIFY(first.actions.contains(u"default"_s));
        QCOMPARE(first.hints.value(u"desktop-entry"_s).toString(), u"corvanta"_s);
        const uint id = m_server.lastID;

        // The service's answer and its signals reach this thread in the order it sent them.
        QVERIFY(m_server.click(id + 100)); // another application's
        QVERIFY(m_server.click(id));
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), u"Impeller"_s);

        desktop.show(alert(u"Impeller"_s, u"moved"_s));
        QTRY_COMPARE(m_server.calls.size(), 2);
        QCOMPARE(m_server.calls.last().replaces, id);
        QCOMPARE(m_server.calls.last().body, u"moved"_s);

        desktop.show(alert(u"Anodes"_s));
        QTRY_COMPARE(m_server.calls.size(), 3);
        const uint anodes = m_server.lastID;
        QVERIFY(m_server.dismiss(anodes)); // dismissed: forgotten
        QVERIFY(m_server.click(anodes));
        QVERIFY(m_server.click(id));
        QTRY_COMPARE(activated.size(), 2);
        QCOMPARE(activated.last().first().toString(), u"Impeller"_s);

        desktop.withdrawAll();
        QTRY_COMPARE(m_server.closed, QList<uint>({id}));
    }

    // Record text never reads as markup where the service would take it so.
    void escapesTheBodyForAServiceThatReadsMarkup()
    {
        m_server.capabilities.append(u"body-markup"_s);
        DesktopNotifications desktop;
        desktop.show(alert(u"Pump"_s, u"Vessel: <b>Aurora</b> & Co"_s));
        QTRY_COMPARE(m_server.calls.size(), 1);
        QCOMPARE(m_server.calls.first().body, u"Vessel: &lt;b&gt;Aurora&lt;/b&gt; &amp; Co"_s);
        QCOMPARE(m_server.calls.first().title, u"Maintenance due: Pump"_s);
    }

    // An alert posted before a sign-out and answered after it leaves the desktop too.
    void anAnswerAfterTheWithdrawalIsClosed()
    {
        DesktopNotifications desktop;
        desktop.show(alert(u"Late"_s));
        desktop.withdrawAll();
        QTRY_COMPARE(m_server.closed, QList<uint>({m_server.lastID}));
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

    // One alert leaves the desktop when its task no longer needs it; the others stay, and a click
    // on the one withdrawn is nobody's.
    void withdrawClosesThatAlertOnly()
    {
        DesktopNotifications desktop;
        QSignalSpy activated(&desktop, &DesktopNotifications::activated);
        desktop.show(alert(u"Impeller"_s));
        desktop.show(alert(u"Anodes"_s));
        QTRY_COMPARE(m_server.calls.size(), 2);
        const uint impeller = m_server.lastID - 1;
        const uint anodes = m_server.lastID;
        desktop.withdraw(u"never shown"_s); // nothing to close
        desktop.withdraw(u"Impeller"_s);
        QTRY_COMPARE(m_server.closed, QList<uint>({impeller}));
        QVERIFY(m_server.click(impeller));
        QVERIFY(m_server.click(anodes));
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), u"Anodes"_s);
        desktop.withdraw(u"Impeller"_s); // once is enough
        QTest::qWait(50);
        QCOMPARE(m_server.closed, QList<uint>({impeller}));
    }

    // An alert withdrawn while its post waits for the service's answer is closed once the answer
    // comes; one shown again after the withdrawal stays.
    void withdrawnBeforeTheAnswerIsClosedWhenItComes()
    {
        m_server.answerDelayMs = 300;
        DesktopNotifications desktop;
        desktop.show(alert(u"Impeller"_s));
        desktop.withdraw(u"Impeller"_s);
        desktop.show(alert(u"Anodes"_s));
        desktop.withdraw(u"Anodes"_s);
        desktop.show(alert(u"Anodes"_s, u"again"_s));
        QTRY_COMPARE(m_server.calls.size(), 3);
        QTRY_COMPARE(m_server.closed.size(), 2);
        QCOMPARE(m_server.closed, QList<uint>({m_server.lastID - 2, m_server.lastID - 1}));
        desktop.withdraw(u"Anodes"_s);
        QTRY_COMPARE(m_server.closed.size(), 3);
        QCOMPARE(m_server.closed.last(), m_server.lastID);
    }

    // A service that answers late is slow, not missing: it is logged as such, and its answer is
    // taken when it comes (a click on the alert then reaches the application).
    void aSlowServiceIsLoggedAsSlow()
    {
        m_server.answerDelayMs = NotificationBus::slowAfterMs + 500;
        QTest::failOnWarning(QRegularExpression(u"no notification service|did not answer"_s));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(u"notification service is slow: alert Impeller not answered after 2 s"_s));
        DesktopNotifications desktop;
        QSignalSpy activated(&desktop, &DesktopNotifications::activated);
        desktop.show(alert(u"Impeller"_s));
        QTRY_COMPARE(m_server.calls.size(), 1);
        QTest::qWait(m_server.answerDelayMs + 200);
        QVERIFY(m_server.click(m_server.lastID));
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), u"Impeller"_s);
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
        QVERIFY(m_server.calls.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktop_notifications.moc"
