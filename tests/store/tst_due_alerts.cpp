#include "StoreFixture.h"

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "store/DueAlerts.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString userA = u"6f1c0a9e-0000-4000-8000-00000000000a"_s;

QTimeZone berlin()
{
    return QTimeZone("Europe/Berlin");
}

QDateTime utc(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc());
}

// The start of a day in Berlin, when that day's alerts fire.
QDateTime dayStart(int y, int m, int d)
{
    return QDate(y, m, d).startOfDay(berlin());
}

MaintenanceTask makeTask(const Vessel &vessel, const QString &title, std::optional<QDateTime> due)
{
    MaintenanceTask task;
    task.vesselID = vessel.id;
    task.title = title;
    task.dueDate = std::move(due);
    return task;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}
} // namespace

class TestDueAlerts : public QObject {
    Q_OBJECT
private slots:
    // Added, moved, removed or pulled: what is pending is there again after a restart, and fires
    // once then.
    void restartKeepsTheAlert()
    {
        Clock::Override clock(utc(2031, 3, 10), berlin());
        StoreFixture f(userA);
        const Vessel vessel = f.addVessel(u"Aurora"_s);
        const MaintenanceTask impeller = makeTask(vessel, u"Impeller"_s, utc(2031, 4, 2));
        const MaintenanceTask gone = makeTask(vessel, u"Gone"_s, utc(2031, 4, 3));
        f.store->addTask(impeller);
        f.store->addTask(gone);
        f.makeStore();
        QCOMPARE(f.store->dueAlerts().pendingDay(impeller.id), QDate(2031, 4, 2));
        QCOMPARE(f.store->dueAlerts().nextMoment(), std::optional(dayStart(2031, 4, 2)));

        MaintenanceTask moved = *f.store->collection<MaintenanceTask>().find(impeller.id);
        moved.dueDate = utc(2031, 5, 1);
        f.store->updateTask(moved);
        f.store->deleteTask(gone.id);
        const MaintenanceTask pulled = makeTask(vessel, u"Pulled"_s, utc(2031, 6, 1));
        QList<MaintenanceTask> withPulled = f.store->tasks();
        withPulled.append(pulled);
        f.store->applyRemote([&] { f.store->setTasks(withPulled); });
        f.store->saveLocal(); // as the sync run saves what it pulled
        f.makeStore();
        const DueAlerts &alerts = f.store->dueAlerts();
        QCOMPARE(alerts.pendingDay(impeller.id), QDate(2031, 5, 1));
        QVERIFY(!alerts.isPending(gone.id));
        QCOMPARE(alerts.pendingDay(pulled.id), QDate(2031, 6, 1));
        QCOMPARE(alerts.pendingCount(), 2);
        QVERIFY(f.alerts.shown.isEmpty());

        clock.setNow(dayStart(2031, 5, 1));
        f.store->dueAlerts().showDue();
        QCOMPARE(f.alerts.shownTitles(), QStringList({u"Maintenance due: Impeller"_s}));
        QCOMPARE(f.alerts.shown.first().body, u"Vessel: Aurora"_s);
        f.store->dueAlerts().showDue();
        f.makeStore();
        QCOMPARE(f.alerts.shown.size(), 1); // once, not again at the next start
        QCOMPARE(f.store->dueAlerts().pendingIDs(), QList<QUuid>({pulled.id}));
    }

    // What a restart finds pending is what was kept, not what the loaded tasks would make: an alert
    // moved off its task's due day stays on the day it was moved to, one taken away stays away
    // although its task is open and due later, and one that fired before the restart does not come
    // back. Loaded with the records on the window's thread or on the thread pool alike.
    void restartKeepsWhatWasKeptNotWhatTheTasksWouldMake_data()
    {
        QTest::addColumn<bool>("inBackground");
        QTest::newRow("at once") << false;
        QTest::newRow("on the thread pool") << true;
    }
    void restartKeepsWhatWasKeptNotWhatTheTasksWouldMake()
    {
        QFETCH(bool, inBackground);
        Clock::Override clock(utc(2031, 3, 10), berlin());
        StoreFixture f(userA);
        QVERIFY(f.keepCopyInFile());
        const Vessel vessel = f.addVessel(u"Aurora"_s);
        const MaintenanceTask moved = makeTask(vessel, u"Moved"_s, utc(2031, 4, 2));
        const MaintenanceTask dropped = makeTask(vessel, u"Dropped"_s, utc(2031, 4, 3));
        const MaintenanceTask fired = makeTask(vessel, u"Fired"_s, utc(2031, 3, 11));
        for (const MaintenanceTask &task : {moved, dropped, fired})
            f.store->addTask(task);
        f.store->dueAlerts().schedule(moved.id, utc(2031, 7, 1));
        f.store->dueAlerts().remove({dropped.id});
        clock.setNow(dayStart(2031, 3, 11));
        f.store->dueAlerts().showDue();
        QCOMPARE(f.alerts.shownTitles(), QStringList({u"Maintenance due: Fired"_s}));
        f.store->saveLocal();
        f.store.reset();
        f.cache->finishWrites();

        AppViewModel::Services services {
            f.defaults.get(), f.cache.get(), f.tracker.get(), &f.sync, &f.alerts, f.files.get()};
        services.loadInBackground = inBackground;
        AppViewModel store(services);
        QTRY_VERIFY(!store.isLoadingLocal());
        QCOMPARE(store.tasks().size(), 3); // the tasks are there to make alerts from
        const DueAlerts &alerts = store.dueAlerts();
        QCOMPARE(alerts.pendingIDs(), QList<QUuid>({moved.id}));
        QCOMPARE(alerts.pendingDay(moved.id), QDate(2031, 7, 1));
        QCOMPARE(f.alerts.shown.size(), 1); // the fired one is not shown again as missed
    }

    // The alert that fired is taken out of the kept ones by a save of its own: a process killed
    // right after (no save at the end, no other edit) does not show it again at the next start.
    void aKillAfterAnAlertFiredShowsItNoMore()
    {
        Clock::Override clock(utc(2031, 3, 10), berlin());
        StoreFixture f(userA);
        QVERIFY(f.keepCopyInFile());
        const Vessel vessel = f.addVessel(u"Aurora"_s);
        const MaintenanceTask due = makeTask(vessel, u"Impeller"_s, utc(2031, 3, 11));
        const MaintenanceTask later = makeTask(vessel, u"Anodes"_s, utc(2031, 6, 1));
        f.store->addTask(due);
        f.store->addTask(later);
        f.store->saveLocal();
        f.cache->finishWrites();

        clock.setNow(dayStart(2031, 3, 11));
        f.store->dueAlerts().showDue(); // as its timer does at that moment
        QCOMPARE(f.alerts.shownTitles(), QStringList({u"Maintenance due: Impeller"_s}));
        f.cache->finishWrites(); // what the writer had been handed is on disk

        // The copy as a new process finds it, the first one never having ended: another connection
        // to the file, another store, another desktop.
        std::unique_ptr<LocalCacheDatabase> after = LocalCacheDatabase::open(f.folder.filePath(u"copy.sqlite"_s));
        QVERIFY(after);
        SyncDirtyTracker tracker(f.defaults.get(), after.get());
        RecordingNotifications desktop;
        AppViewModel restarted({f.defaults.get(), after.get(), &tracker, &f.sync, &desktop, f.files.get()});
        QCOMPARE(restarted.tasks().size(), 2);
        QVERIFY(desktop.shown.isEmpty());
        QCOMPARE(restarted.dueAlerts().pendingIDs(), QList<QUuid>({later.id}));
    }

    // A copy kept in a file is read on the thread pool at start, its kept alerts with it: they are
    // pending once the copy has loaded, an unreadable row is left alone, and what was due meanwhile
    // is shown then.
    void backgroundLoadKeepsTheAlerts()
    {
        Clock::Override clock(utc(2031, 3, 10), berlin());
        StoreFixture f(userA);
        QVERIFY(f.keepCopyInFile());
        const Vessel vessel = f.addVessel(u"Aurora"_s);
        const MaintenanceTask soon = makeTask(vessel, u"Impeller"_s, utc(2031, 3, 12));
        const MaintenanceTask later = makeTask(vessel, u"Anodes"_s, utc(2031, 6, 1));
        f.store->addTask(soon);
        f.store->addTask(later);
        f.store->saveLocal();
        f.cache->finishWrites();
        f.cache->apply({LocalCacheDatabase::Write {userA + DueAlerts::storedSuffix, false, {}, {{1'000'000, "{]"}}}});

        clock.setNow(utc(2031, 3, 20)); // the impeller came due while the application was closed
        AppViewModel::Services services {
            f.defaults.get(), f.cache.get(), f.tracker.get(), &f.sync, &f.alerts, f.files.get()};
        services.loadInBackground = true;
        f.store.reset();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"1 stored alerts under .* could not be read"_s));
        AppViewModel store(services);
        QTRY_VERIFY(!store.isLoadingLocal());
        QCOMPARE(store.dueAlerts().pendingIDs(), QList<QUuid>({later.id}));
        QCOMPARE(store.dueAlerts().pendingDay(later.id), QDate(2031, 6, 1));
        QCOMPARE(f.alerts.shownTitles(), QStringList({u"Maintenance due: Impeller"_s}));
        store.dueAlerts().schedule(soon.id, utc(2031, 7, 1));
        store.saveLocal();
        f.cache->finishWrites();
        const std::optional<QList<LocalCacheDatabase::Row>> rows = f.cache->rows(userA + DueAlerts::storedSuffix);
        QVERIFY(rows);
        QVERIFY(std::all_of(rows->begin(), rows->end(), [](const LocalCacheDatabase::Row &row) {
            return row.slot != 1'000'000 || row.json == "{]";
        })); // the unreadable row's slot went to no other alert
    }

    // The alert fires at the start of the due day: a request for a day that has begun never fires,
    // however it was made.
    void pastDateNeverFires_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("fires");
        // Now is 11:00 on 10 March in Berlin.
        QTest::newRow("added, due last week") << u"added"_s << utc(2031, 3, 3) << false;
        QTest::newRow("added, due earlier today") << u"added"_s << utc(2031, 3, 10, 8) << false;
        QTest::newRow("added, due later today") << u"added"_s << utc(2031, 3, 10, 20) << false;
        QTest::newRow("added, due a second before tomorrow")
            << u"added"_s << dayStart(2031, 3, 11).addSecs(-1) << false;
        QTest::newRow("added, due at the start of tomorrow") << u"added"_s << dayStart(2031, 3, 11) << true;
        QTest::newRow("edited to yesterday") << u"edited"_s << utc(2031, 3, 9) << false;
        QTest::newRow("edited to next week") << u"edited"_s << utc(2031, 3, 17) << true;
        QTest::newRow("pulled, due yesterday") << u"pulled"_s << utc(2031, 3, 9) << false;
        QTest::newRow("pulled, due tomorrow") << u"pulled"_s << utc(2031, 3, 11) << true;
    }
    void pastDateNeverFires()
    {
        QFETCH(QString, how);
        QFETCH(QDateTime, due);
        QFETCH(bool, fires);
        Clock::Override clock(utc(2031, 3, 10, 10), berlin());
        StoreFixture f(userA);
        const Vessel vessel = f.addVessel();
        MaintenanceTask task = makeTask(vessel, u"Sea strainer"_s, due);
        if (how == u"added"_s) {
            f.store->addTask(task);
        } else if (how == u"edited"_s) {
            task.dueDate = utc(2031, 4, 1);
            f.store->addTask(task);
            QVERIFY(f.store->dueAlerts().isPending(task.id));
            task.dueDate = due;
            f.store->updateTask(task);
        } else {
            f.store->applyRemote([&] { f.store->setTasks({task}); });
        }
        QCOMPARE(f.store->dueAlerts().isPending(task.id), fires);

        // A month on, and after a restart: shown once if it was to fire, else never.
        clock.setNow(utc(2031, 4, 10));
        f.store->dueAlerts().showDue();
        f.makeStore();
        QCOMPARE(f.alerts.shown.size(), fires ? 1 : 0);
    }

    // Signing in on a new computer pulls a fleet's overdue tasks: no notification for any of them,
    // then or at the next start.
    void firstPullOfOverdueTasksShowsNothing()
    {
        Clock::Override clock(utc(2031, 3, 10), berlin());
        StoreFixture f(userA);
        const Vessel vessel = f.addVessel();
        QList<MaintenanceTask> pulled;
        for (int i = 0; i < 50; ++i)
            pulled.append(makeTask(vessel, u"Overdue %1"_s.arg(i), utc(2031, 3, 10).addDays(-1 - i)));
        f.store->applyRemote([&] { f.store->setTasks(pulled); });
        f.store->saveLocal();
        QCOMPARE(f.store->dueAlerts().pendingCount(), 0);
        f.makeStore();
        clock.setNow(utc(2031, 3, 20));
        f.makeStore();
        QVERIFY(f.alerts.shown.isEmpty());
    }

    // Alerts whose moment passed while the application was closed are shown at the next start:
    // one by one up to three, else one notification that counts them.
    void missedAlerts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("one") << 1 << QStringList({u"Maintenance due: Task 0"_s});
        QTest::newRow("three") << 3
                               << QStringList({u"Maintenance due: Task 0"_s, u"Maintenance due: Task 1"_s,
                                      u"Maintenance due: Task 2"_s});
        QTest::newRow("four") << 4 << QStringList({u"4 maintenance tasks are due"_s});
        QTest::newRow("five") << 5 << QStringList({u"5 maintenance tasks are due"_s});
    }
    void missedAlerts()
    {
        QFETCH(int, count);
        QFETCH(QStringList, titles);
        Clock::Override clock(utc(2031, 3, 10), berlin());
        StoreFixture f(userA);
        const Vessel vessel = f.addVessel();
        for (int i = 0; i < count; ++i)
            f.store->addTask(makeTask(vessel, u"Task %1"_s.arg(i), utc(2031, 3, 11 + i)));
        const MaintenanceTask later = makeTask(vessel, u"Later"_s, utc(2031, 9, 1));
        f.store->addTask(later);

        clock.setNow(utc(2031, 3, 20)); // the application was closed meanwhile
        f.makeStore();
        QCOMPARE(sorted(f.alerts.shownTitles()), titles);
        if (count > DueAlerts::mostShownOneByOne) {
            QCOMPARE(f.alerts.shown.first().identifier, DueAlerts::summaryIdentifier);
        }
        QCOMPARE(f.store->dueAlerts().pendingIDs(), QList<QUuid>({later.id}));
        f.makeStore();
        QCOMPARE(f.alerts.shown.size(), titles.size());
    }

    // The store's clock reaching the moment is all it takes: the timer waits for the earliest alert.
    void firesAtItsMoment()
    {
        const QDateTime moment = dayStart(2031, 3, 11);
        Clock::Override clock(moment.addMSecs(-20), berlin());
        StoreFixture f(userA);
        const Vessel vessel = f.addVessel(u"Aurora"_s);
        const MaintenanceTask first = makeTask(vessel, u"First"_s, utc(2031, 3, 11));
        const MaintenanceTask second = makeTask(vessel, u"Second"_s, utc(2031, 3, 12));
        f.store->addTask(second);
        f.store->addTask(first);
        DueAlerts &alerts = f.store->dueAlerts();
        QCOMPARE(alerts.nextMoment(), std::optional(moment));

        clock.setNow(moment.addMSecs(-1));
        alerts.showDue();
        QVERIFY(f.alerts.shown.isEmpty());
        clock.setNow(moment);
        QTRY_COMPARE(f.alerts.shownTitles(), QStringList({u"Maintenance due: First"_s}));
        QCOMPARE(alerts.nextMoment(), std::optional(dayStart(2031, 3, 12)));
        alerts.showDue();
        QCOMPARE(f.alerts.shown.size(), 1);

        f.store->deleteTask(second.id);
        QCOMPARE(alerts.nextMoment(), std::nullopt);
    }

    // Many alerts moved and removed in any order: each fires on its day, in order, and only those.
    void manyMovesKeepTheOrder()
    {
        Clock::Override clock(utc(2031, 3, 1), berlin());
        StoreFixture f(userA);
        DueAlerts &alerts = f.store->dueAlerts();
        QRandomGenerator rng(5);
        QHash<QUuid, QDateTime> expected;
        QList<QUuid> ids;
        for (int i = 0; i < 300; ++i)
            ids.append(QUuid::createUuid());
        const auto someDay = [&] { return utc(2031, 3, 2).addSecs(rng.bounded(60 * 86400)); };
        for (int step = 0; step < 2000; ++step) {
            const QUuid &id = ids[rng.bounded(int(ids.size()))];
            if (rng.bounded(4) == 0) {
                alerts.remove({id});
                expected.remove(id);
            } else {
                const QDateTime due = someDay();
                alerts.schedule(id, due);
                expected.insert(id, due);
            }
        }
        for (QDate day(2031, 3, 2); day <= QDate(2031, 5, 2); day = day.addDays(1)) {
            const auto earliest = std::min_element(expected.cbegin(), expected.cend());
            QCOMPARE(alerts.nextMoment(),
                earliest == expected.cend() ? std::nullopt
                                            : std::optional(earliest->toTimeZone(berlin()).date().startOfDay(berlin())));
            clock.setNow(day.startOfDay(berlin()));
            alerts.showDue();
            for (auto it = expected.begin(); it != expected.end();)
                it = it->toTimeZone(berlin()).date() <= day ? expected.erase(it) : std::next(it);
            QList<QUuid> pending = alerts.pendingIDs();
            QList<QUuid> left = expected.keys();
            std::sort(pending.begin(), pending.end());
            std::sort(left.begin(), left.end());
            QCOMPARE(pending, left);
        }
        QCOMPARE(alerts.pendingCount(), 0);
    }

    // An alert shown on the desktop leaves it when its task is completed, deleted or moved to
    // another day, here or by a pull; an edit that keeps the day, and the other alerts, leave it.
    void shownAlertsLeaveWithTheirTasks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("pulled");
        QTest::addColumn<bool>("withdrawn");
        for (const bool pulled : {false, true}) {
            const QString by = pulled ? u" by a pull"_s : u" here"_s;
            QTest::newRow(qPrintable(u"completed"_s + by)) << u"completed"_s << pulled << true;
            QTest::newRow(qPrintable(u"deleted"_s + by)) << u"deleted"_s << pulled << true;
            QTest::newRow(qPrintable(u"re-dated"_s + by)) << u"re-dated"_s << pulled << true;
            QTest::newRow(qPrintable(u"renamed"_s + by)) << u"renamed"_s << pulled << false;
        }
    }
    void shownAlertsLeaveWithTheirTasks()
    {
        QFETCH(QString, change);
        QFETCH(bool, pulled);
        QFETCH(bool, withdrawn);
        Clock::Override clock(utc(2031, 3, 10), berlin());
        StoreFixture f(userA);
        const Vessel vessel = f.addVessel();
        const MaintenanceTask impeller = makeTask(vessel, u"Impeller"_s, utc(2031, 3, 11));
        const MaintenanceTask anodes = makeTask(vessel, u"Anodes"_s, utc(2031, 3, 11));
        f.store->addTask(impeller);
        f.store->addTask(anodes);
        clock.setNow(dayStart(2031, 3, 11));
        f.store->dueAlerts().showDue();
        QCOMPARE(f.alerts.shown.size(), 2);
        QVERIFY(f.store->dueAlerts().isShown(impeller.id));

        QList<MaintenanceTask> tasks = f.store->tasks();
        MaintenanceTask &edited = tasks[0];
        QCOMPARE(edited.id, impeller.id);
        if (change == u"completed")
            edited.isCompleted = true;
        else if (change == u"re-dated")
            edited.dueDate = utc(2031, 4, 2);
        else if (change == u"renamed")
            edited.title = u"Impeller and gasket"_s;
        else
            tasks.removeFirst();
        if (pulled)
            f.store->applyRemote([&] { f.store->setTasks(tasks); });
        else if (change == u"deleted")
            f.store->deleteTask(impeller.id);
        else
            f.store->updateTask(tasks[0]);
        QCOMPARE(f.alerts.withdrawn, withdrawn ? QStringList {JsonValues::uuidText(impeller.id)} : QStringList());
        QCOMPARE(f.store->dueAlerts().isShown(impeller.id), !withdrawn);
        QVERIFY(f.store->dueAlerts().isShown(anodes.id));
        // Once is enough: it is not withdrawn again.
        f.store->deleteTask(impeller.id);
        QCOMPARE(f.alerts.withdrawn.size(), 1);
    }

    // Signing out takes the alerts off the desktop; they are the user's again at the next sign-in,
    // the one missed meanwhile shown then.
    void signOutTakesTheAlertsOffTheDesktop()
    {
        Clock::Override clock(utc(2031, 3, 10), berlin());
        StoreFixture f(userA);
        const Vessel vessel = f.addVessel();
        const MaintenanceTask soon = makeTask(vessel, u"Soon"_s, utc(2031, 3, 12));
        const MaintenanceTask later = makeTask(vessel, u"Later"_s, utc(2031, 9, 1));
        f.store->addTask(soon);
        f.store->addTask(later);

        f.store->dueAlerts().unload();
        f.signIn({});
        QCOMPARE(f.alerts.withdrawals, 1);
        QCOMPARE(f.store->dueAlerts().pendingCount(), 0);
        // A pull that lands after the sign-out alerts no one.
        const MaintenanceTask pulled = makeTask(vessel, u"Pulled late"_s, utc(2031, 4, 1));
        f.store->applyRemote([&] { f.store->setTasks({soon, later, pulled}); });
        QCOMPARE(f.store->dueAlerts().pendingCount(), 0);
        clock.setNow(utc(2031, 3, 13));
        f.store->dueAlerts().showDue();
        QVERIFY(f.alerts.shown.isEmpty());

        f.signIn(userA);
        f.store->reloadForUser();
        QCOMPARE(f.alerts.shownTitles(), QStringList({u"Maintenance due: Soon"_s}));
        QCOMPARE(f.store->dueAlerts().pendingIDs(), QList<QUuid>({later.id}));
    }

    // A copy made before alerts were kept with it: its open tasks due after today get theirs.
    void earlierCopiesGetAlertsForTheirTasks()
    {
        Clock::Override clock(utc(2031, 3, 10), berlin());
        StoreFixture f(userA);
        const Vessel vessel = f.addVessel();
        MaintenanceTask done = makeTask(vessel, u"Done"_s, utc(2031, 4, 1));
        done.isCompleted = true;
        const MaintenanceTask open = makeTask(vessel, u"Open"_s, utc(2031, 4, 2));
        f.store->setTasks({makeTask(vessel, u"Overdue"_s, utc(2031, 3, 1)), done, open,
            makeTask(vessel, u"Undated"_s, std::nullopt)});
        f.store.reset();
        f.cache->finishWrites();
        QVERIFY(f.cache->removeCollection(userA + DueAlerts::storedSuffix));

        f.makeStore();
        QCOMPARE(f.store->dueAlerts().pendingIDs(), QList<QUuid>({open.id}));
        QVERIFY(f.alerts.shown.isEmpty());
        f.store.reset();
        f.cache->finishWrites();
        QVERIFY(f.cache->hasCollection(userA + DueAlerts::storedSuffix));
    }

    // A row in another JSON layout is read as well; one that cannot be read is left where it is.
    void storedRowsOfAnotherLayout()
    {
        Clock::Override clock(utc(2031, 3, 10), berlin());
        StoreFixture f(userA);
        const Vessel vessel = f.addVessel();
        const MaintenanceTask task = makeTask(vessel, u"Reordered"_s, utc(2031, 4, 2));
        f.store->addTask(task);
        f.store.reset();
        f.cache->finishWrites();
        const QString key = userA + DueAlerts::storedSuffix;
        const double seconds = JsonValues::referenceSeconds(utc(2031, 5, 6));
        const QByteArray reordered = "{ \"dueDate\": " + QByteArray::number(seconds, 'g', 17) + ", \"identifier\": \""
            + JsonValues::uuidText(task.id).toLower().toLatin1() + "\" }";
        QVERIFY(f.cache->apply({LocalCacheDatabase::Write {key, true, {}, {{7, reordered}, {8, "not json"}}}}));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"1 stored alerts under .* could not be read"_s));
        f.makeStore();
        QCOMPARE(f.store->dueAlerts().pendingDay(task.id), QDate(2031, 5, 6));
        f.store->dueAlerts().remove({task.id});
        f.store->saveLocal();
        f.cache->finishWrites();
        QCOMPARE(f.cache->rows(key).value_or(QList<LocalCacheDatabase::Row>()).size(), 1); // the unreadable one
    }
};

QTEST_GUILESS_MAIN(TestDueAlerts)
#include "tst_due_alerts.moc"
