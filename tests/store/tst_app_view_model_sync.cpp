#include "StoreFixture.h"

#include "platform/NotificationNames.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestAppViewModelSync : public QObject {
    Q_OBJECT

private slots:
    void autoPushWaitsForTheLastChange()
    {
        StoreFixture f(u"user-1"_s);
        f.store->setAuthenticated(true);
        const Vessel vessel = f.addVessel();
        for (int i = 0; i < 10; ++i) {
            MaintenanceTask task;
            task.vesselID = vessel.id;
            f.store->addTask(task);
            QTest::qWait(15); // well inside the 60 ms delay each time
        }
        QCOMPARE(f.sync.pushes, 0);
        QTRY_COMPARE_WITH_TIMEOUT(f.sync.pushes, 1, 1000);
        QTest::qWait(150);
        QCOMPARE(f.sync.pushes, 1);
    }

    void noPushWhileSignedOutReloadingOrForCrew()
    {
        StoreFixture f;
        f.addVessel(); // signed out
        QTest::qWait(120);
        QCOMPARE(f.sync.pushes, 0);

        f.signIn(u"user-1"_s);
        f.store->setAuthenticated(true);
        f.store->applyRemote([&] { f.store->setVessels({}); });
        CrewMember member;
        f.store->addCrewMember(member); // syncs at once instead
        QCOMPARE(f.sync.fullSyncs, 1);
        QTest::qWait(120);
        QCOMPARE(f.sync.pushes, 0);

        // A change made while a run is in progress is tracked and pushed as usual.
        f.sync.syncing = true;
        f.addVessel();
        QVERIFY(!f.tracker->dirtyIDs(u"vessels"_s).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(f.sync.pushes, 1, 1000);
    }

    void periodicSyncRunsUntilSignedOut()
    {
        StoreFixture f(u"user-1"_s);
        f.store->setAuthenticated(true);
        f.store->startPeriodicSync();
        f.store->startPeriodicSync(); // one loop only
        QTRY_VERIFY_WITH_TIMEOUT(f.sync.fullSyncs >= 2, 1000);
        f.store->setAuthenticated(false);
        QTRY_VERIFY_WITH_TIMEOUT(!f.store->isPeriodicSyncRunning(), 1000);
        const int runs = f.sync.fullSyncs;
        QTest::qWait(150);
        QCOMPARE(f.sync.fullSyncs, runs);
    }

    // A session resumed at launch finds the user's copy already read by the store: it restores the
    // user's selection and starts the launch sync without reading the copy again. Once another
    // user's copy was read, resuming reads this one's afresh.
    void resumingAtLaunchReadsTheCopyOnce()
    {
        StoreFixture f(u"user-1"_s);
        f.addVessel(u"First"_s);
        const Vessel second = f.addVessel(u"Second"_s);
        f.store->setSelectedVesselID(second.id);
        f.store->saveLocal();
        f.makeStore(); // the next launch
        f.store->setAuthenticated(true);
        QCOMPARE(f.store->selectedVesselID(), std::optional(f.store->vessels().first().id));
        QSignalSpy resets(&f.store->collection<Vessel>(), &QAbstractItemModel::modelReset);
        QSignalSpy loaded(f.store.get(), &AppViewModel::reloadedForUser);
        const int syncs = f.sync.fullSyncs;
        f.store->resumeForUser();
        QCOMPARE(resets.size(), 0);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(f.store->selectedVesselID(), std::optional(second.id));
        QTRY_COMPARE_WITH_TIMEOUT(f.sync.fullSyncs, syncs + 1, 1000);

        f.signIn(u"user-2"_s);
        f.store->reloadForUser();
        QVERIFY(f.store->vessels().isEmpty());
        f.signIn(u"user-1"_s);
        f.store->resumeForUser();
        QCOMPARE(f.store->vessels().size(), 2);
        QCOMPARE(f.store->selectedVesselID(), std::optional(second.id));
    }

    void requestsAndSelection()
    {
        StoreFixture f;
        NotificationCenter::shared().post(NotificationName::corvantaRequestSync);
        QCOMPARE(f.sync.fullSyncs, 0); // signed out: ignored
        const Vessel vessel = f.addVessel();
        QCOMPARE(f.defaults->string(u"local_selectedVesselID"_s), std::optional(JsonValues::uuidText(vessel.id)));

        f.signIn(u"user-1"_s);
        f.store->setAuthenticated(true);
        f.store->reloadForUser();
        QTRY_COMPARE_WITH_TIMEOUT(f.sync.fullSyncs, 1, 1000); // the launch sync
        f.addVessel(u"First"_s); // selected, as nothing was: a sync is requested
        QCOMPARE(f.sync.fullSyncs, 2);
        const Vessel other = f.addVessel(u"Other"_s);
        QCOMPARE(f.sync.fullSyncs, 2);
        f.store->setSelectedVesselID(other.id); // persisted, and a sync requested
        QCOMPARE(f.sync.fullSyncs, 3);
        QCOMPARE(f.store->savedSelectedVesselID(), std::optional(other.id));

        ShipsLogEntry entry;
        f.store->updateShipsLogEntry(entry); // unknown: nothing
        QCOMPARE(f.sync.fullSyncs, 3);
        f.store->addShipsLogEntry(entry);
        f.store->updateShipsLogEntry(entry);
        QCOMPARE(f.sync.fullSyncs, 4);

        CalendarEvent event;
        f.store->updateCalendarEvent(event); // unknown: nothing
        QCOMPARE(f.sync.fullSyncs, 4);
        f.store->deleteCalendarEvent(event.id); // unknown: still saves and syncs
        QCOMPARE(f.sync.fullSyncs, 5);
    }
};

QTEST_GUILESS_MAIN(TestAppViewModelSync)
#include "tst_app_view_model_sync.moc"
