#include "StoreFixture.h"

#include "model/AwayWork.h"
#include "platform/UnreadableBlob.h"
#include "store/AppViewModelSyncStore.h"
#include "store/ISMCheckLibrary.h"
#include "store/ShipDocuments.h"
#include "store/YardPeriodStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace {
// One record in every synchronised collection.
void fillEveryCollection(AppViewModel &store, const QUuid &vessel)
{
    MaintenanceTask task;
    task.vesselID = vessel;
    task.title = u"Impeller"_s;
    store.setTasks({task});
    ServiceLog log;
    log.vesselID = vessel;
    log.taskTitle = u"Oil change"_s;
    store.setLogs({log});
    ShipsLogEntry entry;
    entry.vesselID = vessel;
    store.setShipsLog({entry});
    store.setVesselProfiles({VesselProfile(vessel)});
    BunkeringRecord bunkering;
    bunkering.vesselID = vessel;
    store.setBunkeringRecords({bunkering});
    EquipmentItem item;
    item.vesselID = vessel;
    store.setEquipment({item});
    store.setSubscriptions({SubscriptionAccount()});
    ShipDocument document;
    document.vesselID = vessel;
    store.setDocuments({document});
    ShipContact contact;
    contact.vesselID = vessel;
    store.setContacts({contact});
    store.setVoyagePlans({VoyagePlan()});
    store.setSavedWaypoints({SavedWaypoint()});
    store.setIsmRecords({ISMRecord()});
    store.setMarpolRecords({MarpolRecord()});
    store.setGmdssTestLogs({GMDSSTestLog()});
    CrewMember member;
    member.vesselID = vessel;
    store.setCrewMembers({member});
    store.setGuestProfiles({GuestProfile()});
    store.setCalendarEvents({CalendarEvent()});
}

// The ids each collection holds, by table.
QMap<QString, QStringList> contents(const AppViewModel &store)
{
    QMap<QString, QStringList> result;
    for (const RecordListModelBase *collection : store.collections()) {
        QStringList ids;
        for (qsizetype row = 0; row < collection->count(); ++row)
            ids.append(collection->idAt(row).toString());
        result.insert(collection->spec().table, ids);
    }
    return result;
}
} // namespace

class TestAppViewModelCache : public QObject {
    Q_OBJECT

private slots:
    void keysArePerUserAndReloadSwitchesThem()
    {
        StoreFixture f;
        f.addVessel(u"Local boat"_s);
        QVERIFY(f.cache->hasCollection(u"local_vessels"_s));

        f.signIn(u"alice"_s);
        f.store->reloadForUser();
        QVERIFY(f.store->vessels().isEmpty());
        QCOMPARE(f.store->selectedVesselID(), std::optional<QUuid>());
        const Vessel alice = f.addVessel(u"Alice boat"_s);
        f.addVessel(u"Alice second"_s);
        f.store->setSelectedVesselID(f.store->vessels().last().id);

        f.signIn(u"bob"_s);
        f.store->reloadForUser();
        QVERIFY(f.store->vessels().isEmpty());

        f.signIn(u"alice"_s);
        f.makeStore(); // a restart reads the copy back
        QCOMPARE(f.store->vessels().size(), 2);
        QCOMPARE(f.store->vessels().first(), alice);
        f.store->reloadForUser();
        QCOMPARE(f.store->selectedVesselID(), std::optional(f.store->vessels().last().id)); // restored

        f.signIn({});
        f.store->reloadForUser();
        QCOMPARE(f.store->vessels().size(), 1);
        QCOMPARE(f.store->vessels().first().name, u"Local boat"_s);
    }

    // A start never writes a collection it has not loaded: the one-time migrations of older stored
    // forms (photo bytes in a task, a photo whose file write failed, arrays in the defaults) run once
    // every collection is read, and every collection keeps exactly what it held, start after start.
    void loadingNeverLosesACollection_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("photo bytes in a task") << u"photo"_s;
        QTest::newRow("photo bytes whose file cannot be written") << u"failed photo"_s;
        QTest::newRow("collections in the older array form") << u"arrays"_s;
    }
    void loadingNeverLosesACollection()
    {
        QFETCH(QString, road);
        StoreFixture f(u"user-1"_s);
        const Vessel vessel = f.addVessel();
        fillEveryCollection(*f.store, vessel.id);
        MaintenanceTask task = f.store->tasks().first();
        task.photoData = {QByteArray("\xff\xd8 photo")};
        f.store->setTasks({task}); // as an older version stored it: bytes in the record
        const QMap<QString, QStringList> before = contents(*f.store);
        QCOMPARE(before.size(), 18);
        for (const QStringList &ids : before)
            QCOMPARE(ids.size(), 1);

        if (road == u"failed photo"_s) {
            // The attachment folder cannot be made: the photo stays in the record, as it must.
            QFile blocker(f.folder.filePath(u"blocked"_s));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            f.files = std::make_unique<FolderAttachmentStore>(blocker.fileName());
        } else if (road == u"arrays"_s) {
            // Every collection only as an array in the defaults, the older form.
            for (const RecordListModelBase *collection : f.store->collections()) {
                const QString key = u"user-1"_s + collection->spec().suffix;
                QByteArray array = "[";
                const auto rows = f.cache->rows(key);
                for (qsizetype i = 0; rows && i < rows->size(); ++i)
                    array += (i ? "," : "") + rows->at(i).json;
                array += ']';
                f.defaults->setData(key, array);
                QVERIFY(f.cache->removeCollection(key));
            }
        }
        for (int start = 0; start < 2; ++start) {
            f.makeStore();
            QCOMPARE(contents(*f.store), before);
        }
        const MaintenanceTask loaded = f.store->tasks().first();
        if (road == u"failed photo"_s) {
            QCOMPARE(loaded.photoData.size(), 1); // kept until it reaches a file
        } else {
            QVERIFY(loaded.photoData.isEmpty());
            QCOMPARE(loaded.photoPaths.size(), 1);
        }
    }

    // The application's start reads the copy on the thread pool while its window shows: the vessels
    // at once, the rest in parts side by side. It must give exactly what a start before the window
    // gives (records, their rows, their index), keep unreadable rows aside and convert the older
    // array form the same way, and save nothing until every collection is in.
    void aStartInTheBackgroundLoadsWhatAStartBeforeTheWindowLoads()
    {
        StoreFixture f(u"user-1"_s);
        QVERIFY(f.keepCopyInFile());
        const Vessel vessel = f.addVessel();
        fillEveryCollection(*f.store, vessel.id);
        // Enough service records to be read in more than one part.
        QList<ServiceLog> logs;
        for (int i = 0; i < 45'000; ++i) {
            ServiceLog log;
            log.vesselID = vessel.id;
            log.taskTitle = u"Service %1"_s.arg(i);
            logs.append(log);
        }
        f.store->setLogs(logs);
        f.store->saveLocal();
        f.cache->finishWrites();
        const QMap<QString, QStringList> before = contents(*f.store);
        // A row that does not read, after the others, and a collection in the older array form.
        f.cache->apply({LocalCacheDatabase::Write {u"user-1_logs"_s, false, {}, {{1'000'000, "{\"id\": not json"}}}});
        const auto events = f.cache->rows(u"user-1_calendar_events"_s);
        QVERIFY(events && events->size() == 1);
        f.defaults->setData(u"user-1_calendar_events"_s, '[' + events->first().json + ']');
        QVERIFY(f.cache->removeCollection(u"user-1_calendar_events"_s));

        AppViewModel::Services services {
            f.defaults.get(), f.cache.get(), f.tracker.get(), &f.sync, &f.alerts, f.files.get()};
        services.loadInBackground = true;
        f.store.reset();
        AppViewModel store(services);
        QSignalSpy loaded(&store, &AppViewModel::localCopyLoaded);
        QVERIFY(store.isLoadingLocal());
        QCOMPARE(store.vessels().size(), 1); // what the shell shows, at once
        QTest::ignoreMessage(QtCriticalMsg, "❌ not saved: the local copy is still loading");
        store.saveLocal();
        QTRY_VERIFY(!store.isLoadingLocal());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(contents(store), before);
        QCOMPARE(store.logs(), logs);
        QCOMPARE(store.collection<ServiceLog>().rowOf(logs[30'000].id), 30'000);
        QCOMPARE(UnreadableBlob::keptKeys(*f.defaults, u"user-1_logs"_s).size(), 1);
        QVERIFY(f.cache->hasCollection(u"user-1_calendar_events"_s));
        QVERIFY(!f.defaults->contains(u"user-1_calendar_events"_s));

        // Each record kept its row: an edit writes its own.
        ServiceLog edited = logs[44'999];
        edited.technicianNotes = u"Edited after the start"_s;
        store.collection<ServiceLog>().update(edited);
        store.saveLocal();
        f.cache->finishWrites();
        f.makeStore();
        QCOMPARE(f.store->logs().size(), logs.size());
        QCOMPARE(f.store->logs().last(), edited);
        QCOMPARE(f.store->logs().first(), logs.first());

        // A store that goes while its reads are on their way leaves them to end on their own.
        f.store.reset();
        auto gone = std::make_unique<AppViewModel>(services);
        QVERIFY(gone->isLoadingLocal());
        gone.reset();
        AwayWork::pool().waitForDone();
    }

    // A start that reads the copy on the thread pool keeps the vessel the user chose, as a start
    // before the window does: the first vessel it selects while loading is not saved over the
    // choice, and asks for no sync.
    void aStartInTheBackgroundKeepsTheChosenVessel_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("before the window") << false;
        QTest::newRow("in the background") << true;
    }
    void aStartInTheBackgroundKeepsTheChosenVessel()
    {
        QFETCH(bool, background);
        StoreFixture f(u"user-1"_s);
        QVERIFY(f.keepCopyInFile());
        f.store->reloadForUser();
        f.addVessel(u"Aurora"_s);
        const Vessel chosen = f.addVessel(u"Borealis"_s);
        f.store->setSelectedVesselID(chosen.id);
        f.store->saveLocal();
        f.cache->finishWrites();
        const int syncs = f.sync.fullSyncs;

        AppViewModel::Services services {
            f.defaults.get(), f.cache.get(), f.tracker.get(), &f.sync, &f.alerts, f.files.get()};
        services.loadInBackground = background;
        f.store.reset();
        AppViewModel store(services);
        QTRY_VERIFY(!store.isLoadingLocal());
        QCOMPARE(store.savedSelectedVesselID(), std::optional<QUuid>(chosen.id));
        QCOMPARE(f.sync.fullSyncs, syncs);
        store.resumeForUser();
        QCOMPARE(store.selectedVesselID(), std::optional<QUuid>(chosen.id));
    }

    void editsSurviveARestart()
    {
        StoreFixture f;
        const Vessel vessel = f.addVessel();
        for (int i = 0; i < 5; ++i) {
            MaintenanceTask task;
            task.vesselID = vessel.id;
            task.title = u"Task %1"_s.arg(i);
            f.store->addTask(task);
        }
        MaintenanceTask edited = f.store->tasks()[2];
        edited.notes = u"edited"_s;
        f.store->updateTask(edited);
        f.store->deleteTask(f.store->tasks()[0].id);
        QList<MaintenanceTask> reordered = f.store->tasks();
        std::swap(reordered[0], reordered[3]);
        f.store->setTasks(reordered);
        const QList<MaintenanceTask> expected = f.store->tasks();
        f.makeStore();
        QStringList got, want;
        for (const auto &t : f.store->tasks())
            got.append(t.title + t.notes);
        for (const auto &t : expected)
            want.append(t.title + t.notes);
        QCOMPARE(got, want);
        QCOMPARE(f.store->tasks(), expected);
    }

    void dirtyMarksOnlyForChangedIdsAndDeletionsRecorded()
    {
        StoreFixture f(u"user-1"_s);
        const Vessel vessel = f.addVessel();
        QList<MaintenanceTask> tasks;
        for (int i = 0; i < 3; ++i) {
            MaintenanceTask task;
            task.vesselID = vessel.id;
            tasks.append(task);
        }
        f.store->setTasks(tasks);
        const QString table = u"maintenance_tasks"_s;
        QCOMPARE(f.tracker->dirtyIDs(table).size(), 3);
        f.tracker->clearDirty(table, {tasks[0].id, tasks[1].id, tasks[2].id});

        f.store->setTasks(f.store->tasks()); // equal list: nothing marked
        QVERIFY(f.tracker->dirtyIDs(table).isEmpty());

        QList<MaintenanceTask> edited = f.store->tasks();
        edited[1].title = u"changed"_s;
        f.store->setTasks(edited);
        QCOMPARE(f.tracker->dirtyIDs(table), QSet<QString> {SyncDirtyTracker::idText(tasks[1].id)});

        f.store->deleteTask(tasks[2].id);
        QCOMPARE(f.tracker->deletedIds(table), QSet<QString> {SyncDirtyTracker::idText(tasks[2].id)});

        // Records compared by id alone are still compared by their content.
        EquipmentItem item;
        item.vesselID = vessel.id;
        f.store->addEquipment(item);
        f.tracker->clearDirty(u"equipment"_s, {item.id});
        item.component = u"Watermaker"_s;
        f.store->updateEquipment(item);
        QCOMPARE(f.tracker->dirtyIDs(u"equipment"_s).size(), 1);

        // Pulled records applied with the hooks suspended mark, record and save nothing.
        f.tracker->clearDirty(table, {tasks[1].id});
        f.store->applyRemote([&] { f.store->setTasks({}); });
        QVERIFY(f.tracker->dirtyIDs(table).isEmpty());
        QCOMPARE(f.tracker->deletedIds(table).size(), 1);
        f.makeStore();
        QCOMPARE(f.store->tasks().size(), 2); // the copy still holds what the hook last saved
    }

    void unreadableArrayIsKeptAside()
    {
        StoreFixture f(u"user-1"_s);
        const QByteArray garbage = "[{\"id\": not json";
        f.defaults->setData(u"user-1_vessels"_s, garbage);
        f.store->reloadForUser();
        QVERIFY(f.store->vessels().isEmpty());
        QCOMPARE(f.defaults->data(u"user-1_vessels.unreadable"_s), std::optional(garbage));
        f.addVessel(); // saving afterwards loses nothing
        QCOMPARE(f.defaults->data(u"user-1_vessels.unreadable"_s), std::optional(garbage));
        QCOMPARE(f.store->vessels().size(), 1);
    }

    void oneBadElementCostsOnlyThatElement()
    {
        StoreFixture f(u"user-1"_s);
        ServiceLog good;
        const QByteArray array = "[" + *encodeJSON(good) + ",{\"id\":\"nonsense\"}]";
        f.defaults->setData(u"user-1_logs"_s, array);
        f.store->reloadForUser();
        QCOMPARE(f.store->logs().size(), 1);
        QCOMPARE(f.store->logs().first(), good);
        QCOMPARE(f.defaults->data(u"user-1_logs.unreadable"_s), std::optional(array));
        // The array form was converted to rows and then removed.
        QVERIFY(f.cache->hasCollection(u"user-1_logs"_s));
        QVERIFY(!f.defaults->contains(u"user-1_logs"_s));
    }

    void legacyEmbeddedPhotosMoveToFilesAtLoad()
    {
        StoreFixture f(u"user-1"_s);
        MaintenanceTask task;
        task.photoData = {QByteArray("jpeg")};
        f.defaults->setData(u"user-1_tasks"_s, "[" + *encodeJSON(task) + "]");
        f.store->reloadForUser();
        const MaintenanceTask loaded = f.store->tasks().first();
        QVERIFY(loaded.photoData.isEmpty());
        QCOMPARE(loaded.photoPaths.size(), 1);
        QCOMPARE(f.files->loadAttachmentFile(loaded.photoPaths.first(), u"task_photos"_s, u"user-1"_s),
            std::optional(QByteArray("jpeg")));
        f.makeStore();
        QCOMPARE(f.store->tasks().first().photoPaths, loaded.photoPaths);
    }

    void duplicateVesselIdsAreSetAside()
    {
        StoreFixture f(u"user-1"_s);
        Vessel a, b;
        const QByteArray array = "[" + *encodeJSON(a) + "," + *encodeJSON(a) + "," + *encodeJSON(b) + "]";
        f.defaults->setData(u"user-1_vessels"_s, array);
        f.store->reloadForUser();
        QVERIFY(f.store->vessels().isEmpty());
        QVERIFY(!f.cache->hasCollection(u"user-1_vessels"_s));
        QCOMPARE(UnreadableBlob::keptKeys(*f.defaults, u"user-1_vessels"_s).size(), 1);

        // A second incident is kept beside the first, never over it.
        Vessel c;
        f.defaults->setData(u"user-1_vessels"_s, "[" + *encodeJSON(c) + "," + *encodeJSON(c) + "]");
        f.store->reloadForUser();
        const QStringList kept = UnreadableBlob::keptKeys(*f.defaults, u"user-1_vessels"_s);
        QCOMPARE(kept.size(), 2);
        QVERIFY(f.defaults->data(kept.first())
                    .value_or(QByteArray())
                    .contains(a.id.toString(QUuid::WithoutBraces).toUpper().toUtf8()));
        QVERIFY(f.defaults->data(kept.last())
                    .value_or(QByteArray())
                    .contains(c.id.toString(QUuid::WithoutBraces).toUpper().toUtf8()));
    }

    void attachmentNamesAreConfined_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << u"3F2504E0.PDF"_s << true;
        QTest::newRow("parent") << u"../escape.jpg"_s << false;
        QTest::newRow("slash") << u"a/b.jpg"_s << false;
        QTest::newRow("backslash") << u"a\\b.jpg"_s << false;
        QTest::newRow("hidden") << u".bashrc"_s << false;
        QTest::newRow("control") << u"a\nb"_s << false;
    }

    void attachmentNamesAreConfined()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        StoreFixture f;
        QCOMPARE(AttachmentStore::isPlainFileName(name), plain);
        QCOMPARE(f.files->writeAttachmentFile(name, u"ship_documents"_s, u"local"_s, "x"), plain);
    }

    // The stamps of pulled rows reach the copy in the save of the records they stand for, never
    // before: a copy must not claim rows it does not hold, or the next sync would not fetch them.
    // Until that save has ended the sync reads them from memory. The check library saves its own
    // list at once, and its stamps go to the writer then. A change of user drops them with the
    // unsaved records.
    void pulledStampsGoWithTheirRecords()
    {
        StoreFixture f(u"user-1"_s);
        // In a file, as the application keeps it: the sync reads stamps on another thread then.
        QVERIFY(f.keepCopyInFile());
        ISMCheckLibrary library(f.defaults.get());
        library.load();
        AppViewModelSyncStore adapter(*f.store, *f.tracker, library);
        const QString user = f.tracker->userPart();
        const auto readAway = [&](const QString &table) {
            const auto read = adapter.pulledStampsReader(table);
            return read ? read().value_or(QHash<QString, QString>()) : QHash<QString, QString> {{u"none"_s, QString()}};
        };
        const QString tasks = u"maintenance_tasks"_s;
        const QString one = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString two = QUuid::createUuid().toString(QUuid::WithoutBraces);

        adapter.writePulledStamps(tasks, {{one, u"2026-05-01T10:00:00Z"_s}}, false);
        adapter.writePulledStamps(u"ism_check_definitions"_s, {{two, u"2026-05-02T10:00:00Z"_s}}, false);
        // The check library's stamps go to the writer without waiting for it, and read from memory
        // until they are written.
        QVERIFY(f.tracker->hasStampsSaving());
        QCOMPARE(readAway(u"ism_check_definitions"_s).value(two), u"2026-05-02T10:00:00Z"_s);
        QVERIFY(f.cache->stamps(user, tasks).isEmpty());
        QCOMPARE(f.cache->stamps(user, u"ism_check_definitions"_s).value(two), u"2026-05-02T10:00:00Z"_s);
        QCOMPARE(adapter.pulledStamps(tasks).value(one), u"2026-05-01T10:00:00Z"_s);
        QCOMPARE(readAway(tasks).value(one), u"2026-05-01T10:00:00Z"_s);
        f.store->saveLocal();
        // On their way with the records: read from memory until the save has ended, written with them.
        QVERIFY(f.tracker->hasStampsSaving());
        QCOMPARE(readAway(tasks).value(one), u"2026-05-01T10:00:00Z"_s);
        f.cache->finishWrites();
        QVERIFY(!f.tracker->hasStampsSaving());
        QCOMPARE(f.cache->stamps(user, tasks).value(one), u"2026-05-01T10:00:00Z"_s);
        QCOMPARE(readAway(tasks).value(one), u"2026-05-01T10:00:00Z"_s);

        adapter.writePulledStamps(tasks, {{one, u"2026-06-01T10:00:00Z"_s}}, false);
        f.signIn(u"user-2"_s);
        f.store->reloadForUser();
        f.signIn(u"user-1"_s);
        f.store->reloadForUser();
        f.store->saveLocal();
        f.cache->finishWrites();
        QCOMPARE(adapter.pulledStamps(tasks).value(one), u"2026-05-01T10:00:00Z"_s);
        QCOMPARE(f.cache->stamps(user, tasks).value(one), u"2026-05-01T10:00:00Z"_s);
    }

    // A pull of ten thousand records or more is written after the step that pulled it, with its
    // stamps; a smaller one waits for the run's end.
    void aLargePullIsWrittenAfterItsStep()
    {
        StoreFixture f(u"user-1"_s);
        QVERIFY(f.keepCopyInFile());
        ISMCheckLibrary library(f.defaults.get());
        AppViewModelSyncStore adapter(*f.store, *f.tracker, library);
        const QString user = f.tracker->userPart();
        const QString tasks = u"maintenance_tasks"_s;
        QList<RowStamp> stamps;
        for (int i = 0; i < 10'000; ++i)
            stamps.append({QUuid::createUuid().toString(QUuid::WithoutBraces), u"2026-05-01T10:00:00Z"_s});
        const RowStamp last = stamps.takeLast();

        adapter.writePulledStamps(tasks, stamps, true);
        adapter.saveLargePull();
        f.cache->finishWrites();
        QVERIFY(f.cache->stamps(user, tasks).isEmpty());
        QCOMPARE(f.tracker->stagedStampCount(), stamps.size());

        adapter.writePulledStamps(tasks, {last}, false);
        adapter.saveLargePull();
        f.cache->finishWrites();
        QCOMPARE(f.tracker->stagedStampCount(), 0);
        const QHash<QString, QString> written = f.cache->stamps(user, tasks);
        QCOMPARE(written.size(), stamps.size() + 1);
        QCOMPARE(written.value(last.id), last.updatedAt);
    }

    // Every pulled period and entry carries the time it was converted, new on each run; a run that
    // pulled the periods as they are kept leaves the cache alone (each write waits for the disk),
    // and one that changed anything else writes it. Unreadable bytes are kept aside first.
    void aPullOfTheKeptPeriodsLeavesTheYardCacheAlone()
    {
        StoreFixture f;
        ISMCheckLibrary library(f.defaults.get());
        AppViewModelSyncStore adapter(*f.store, *f.tracker, library);
        const QUuid vessel = QUuid::createUuid();
        const QString key = YardCache::cacheKey(vessel);
        YardPeriod period;
        period.vesselID = vessel;
        period.name = u"Refit"_s;
        WorkOrder order;
        order.yardPeriodID = period.id;
        order.title = u"Antifouling"_s;
        period.workOrders = {order};
        period.punchList = {PunchListItem()};
        period.logEntries = {YardLogEntry()};
        // The periods as a run that converted them at `at` hands them over.
        const auto pulledAt = [&](const QDateTime &at) {
            YardPeriod pulled = period;
            pulled.updatedAt = at;
            pulled.workOrders[0].updatedAt = at;
            pulled.punchList[0].updatedAt = at;
            pulled.logEntries[0].updatedAt = at;
            return QList<YardPeriod> {pulled};
        };
        const QDateTime first(QDate(2026, 12, 27), QTime(20, 27, 9), QTimeZone::utc());

        const std::optional<QByteArray> unreadable = QByteArray("[{\"id\":");
        f.defaults->setData(key, *unreadable);
        QCoro::waitFor(adapter.writeYardCache(vessel, pulledAt(first)));
        QCOMPARE(f.defaults->data(UnreadableBlob::backupKey(key)), unreadable);
        const std::optional<QByteArray> written = f.defaults->data(key);
        QCOMPARE(written, YardPeriod::encodeCache(pulledAt(first)));

        QCoro::waitFor(adapter.writeYardCache(vessel, pulledAt(first.addSecs(2))));
        QCOMPARE(f.defaults->data(key), written);

        QList<YardPeriod> changed = pulledAt(first.addSecs(4));
        changed[0].workOrders[0].title = u"Antifouling, two coats"_s;
        QCoro::waitFor(adapter.writeYardCache(vessel, changed));
        QCOMPARE(f.defaults->data(key), YardPeriod::encodeCache(changed));
    }

    void failedWriteKeepsTheBytesAndTheOldReference()
    {
        StoreFixture f;
        ShipDocument document;
        document.fileName = u"scan.PDF"_s;
        document.filePath = u"old.pdf"_s;
        document.fileData = QByteArray("pdf");
        // A file where the user's folder should be: no folder can be made.
        QFile blocker(f.folder.path() + u"/local"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        addShipDocument(*f.store, document);
        QCOMPARE(f.store->documents().first().filePath, u"old.pdf"_s);
        QCOMPARE(f.store->documents().first().fileData, std::optional(QByteArray("pdf")));
        f.makeStore();
        QCOMPARE(f.store->documents().first().fileData, std::optional(QByteArray("pdf"))); // still in the copy

        QVERIFY(QFile::remove(blocker.fileName()));
        updateShipDocument(*f.store, f.store->documents().first());
        const QString expected = JsonValues::uuidText(document.id) + u".PDF"_s;
        QCOMPARE(f.store->documents().first().filePath, expected);
        QVERIFY(!f.store->documents().first().fileData);
    }
};

QTEST_GUILESS_MAIN(TestAppViewModelCache)
#include "tst_app_view_model_cache.moc"
