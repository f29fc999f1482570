#include "ShellFixture.h"

#include "model/Clock.h"
#include "platform/DesktopNotifications.h"
#include "platform/support/FakeNotificationServer.h"
#include "store/DueAlerts.h"
#include "store/TaskCompletion.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
QTimeZone auckland()
{
    return QTimeZone("Pacific/Auckland");
}

QDateTime utc(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0), QTimeZone::utc());
}
} // namespace

// The due-date alerts as the user meets them on the desktop: the application's window over its
// store, its alerts posted to a notification service on a private session bus. An alert on the
// desktop follows its task, and a click on it opens that task.
class TestDesktopAlerts : public QObject {
    Q_OBJECT

    FakeNotificationServer m_server;

private slots:
    void initTestCase()
    {
        if (!m_server.startBus())
            QSKIP("no dbus-daemon to run a private session bus");
        QVERIFY(m_server.serve());
    }

    void cleanupTestCase() { m_server.stop(); }

    void alertsFollowTheirTasksAndOpenThem()
    {
        Clock::Override clock(utc(2031, 3, 10), auckland());
        DesktopNotifications desktop;
        ShellFixture f;
        f.notifications = &desktop;
        f.makeStore();
        f.signIn(u"user-1"_s);
        f.store->reloadForUser();
        f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
        f.defaults->setBoolean(ContentView::featureTourKey, true);
        const Vessel aurora = f.addVessel(u"Aurora"_s);
        const Vessel borealis = f.addVessel(u"Borealis"_s);
        QList<MaintenanceTask> tasks;
        for (const QString &title : {u"Impeller"_s, u"Anodes"_s, u"Watermaker"_s, u"Windlass"_s}) {
            MaintenanceTask task;
            task.vesselID = borealis.id;
            task.title = title;
            task.dueDate = utc(2031, 3, 12);
            f.store->addTask(task);
            tasks.append(task);
        }
        f.store->setSelectedVesselID(aurora.id);
        MainWindow window(f.windowParts());
        window.openTasksOnAlertClick(desktop);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.contentView()->selectTab(AppTab::crew);

        // Their day begins (in the calendar's zone): four alerts on the desktop.
        clock.setNow(utc(2031, 3, 12).toTimeZone(auckland()).date().startOfDay(auckland()));
        f.store->dueAlerts().showDue();
        QTRY_COMPARE(m_server.calls.size(), 4);
        QHash<QString, uint> ids; // by task title, as the service numbered them
        for (qsizetype i = 0; i < m_server.calls.size(); ++i)
            ids.insert(m_server.calls[i].title.section(u": "_s, 1), m_server.lastID - 3 + uint(i));

        // Completed here, re-dated here, deleted by a pull: each leaves the desktop.
        completeTask(*f.store, tasks[0], {}, std::nullopt, std::nullopt, {}, {}, {});
        QTRY_COMPARE(m_server.closed, QList<uint>({ids.value(u"Impeller"_s)}));
        MaintenanceTask later = *f.store->collection<MaintenanceTask>().find(tasks[1].id);
        later.dueDate = utc(2031, 4, 2);
        f.store->updateTask(later);
        QTRY_COMPARE(m_server.closed.size(), 2);
        QCOMPARE(m_server.closed.last(), ids.value(u"Anodes"_s));
        QList<MaintenanceTask> pulled = f.store->tasks();
        pulled.removeIf([&](const MaintenanceTask &t) { return t.id == tasks[2].id; });
        f.store->applyRemote([&] { f.store->setTasks(pulled); });
        QTRY_COMPARE(m_server.closed.size(), 3);
        QCOMPARE(m_server.closed.last(), ids.value(u"Watermaker"_s));

        // A click on the one left opens its task, on its vessel, highlighted.
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());
        QVERIFY(m_server.click(ids.value(u"Windlass"_s)));
        QTRY_COMPARE(f.store->spotlightHighlightID(), std::optional(tasks[3].id));
        QCOMPARE(window.contentView()->tab(), AppTab::tasks);
        QCOMPARE(f.store->selectedVesselID(), std::optional(borealis.id));
        QTRY_VERIFY(!window.isMinimized());
        QCOMPARE(m_server.closed.size(), 3);
    }
};

QTEST_MAIN(TestDesktopAlerts)
#include "tst_desktop_alerts.moc"
