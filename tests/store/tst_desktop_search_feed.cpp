#include "StoreFixture.h"

#include "platform/SearchIndex.h"
#include "platform/support/DesktopShell.h"
#include "store/SearchIndexFeed.h"

#include <QDBusConnection>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ann = u"6f1c0a9e-0000-4000-8000-0000000000a1"_s;
const QString bob = u"6f1c0a9e-0000-4000-8000-0000000000b2"_s;

// The longest a change may take to reach the desktop's search.
constexpr int withinMs = 5000;

// Edits of one collection made here (one record through the collection's own calls) or by a pull
// (the whole collection handed over as the sync engine hands it, with the hooks suspended).
template <typename T>
void addRecord(AppViewModel &store, bool pulled, const T &record)
{
    RecordListModel<T> &records = store.collection<T>();
    if (!pulled) {
        records.add(record);
        return;
    }
    QList<T> all = records.items();
    all.append(record);
    store.applyRemote([&] { records.assign(all); });
}

template <typename T, typename Edit>
void editRecord(AppViewModel &store, bool pulled, const QUuid &id, Edit edit)
{
    RecordListModel<T> &records = store.collection<T>();
    if (!pulled) {
        records.modify(id, edit);
        return;
    }
    QList<T> all = records.items();
    for (T &record : all) {
        if (record.id == id)
            edit(record);
    }
    store.applyRemote([&] { records.assign(all); });
}

template <typename T>
void deleteRecord(AppViewModel &store, bool pulled, const QUuid &id)
{
    RecordListModel<T> &records = store.collection<T>();
    if (!pulled) {
        records.remove(id);
        return;
    }
    QList<T> all = records.items();
    all.removeIf([&](const T &record) { return record.id == id; });
    store.applyRemote([&] { records.assign(all); });
}

MaintenanceTask task(const Vessel &vessel, const QString &title)
{
    MaintenanceTask t;
    t.vesselID = vessel.id;
    t.title = title;
    t.category = TaskCategory::engine;
    return t;
}

// A store signed in as Ann, its search index following it and answering the desktop's shells on
// the session bus, as the application's is when it runs (with a window or without).
struct Searched {
    StoreFixture f {ann};
    QTemporaryDir folder;
    SearchIndex index {folder.filePath(u"search-index.sqlite"_s)};
    SearchIndexFeed feed {*f.store, index, [this] { return f.defaults->string(u"sb_user_id"_s); }};
    DesktopSearchService service {index, [this] { return f.defaults->string(u"sb_user_id"_s); }};
    const DesktopShell shell;

    bool answer()
    {
        QString why;
        const bool registered = DesktopShell::registerService(service, QDBusConnection::sessionBus(), &why);
        if (!registered)
            qWarning("%s", qPrintable(why));
        return registered;
    }
    // Both shells find exactly `expected` for `words`.
    bool finds(const QString &words, const QStringList &expected) const
    {
        return shell.initialResults(words.split(u' ')) == expected && DesktopShell::ids(shell.match(words)) == expected;
    }
    bool indexed()
    {
        feed.flush();
        return QTest::qWaitFor([this] { return !index.isReindexing(); }, 10'000);
    }
};

} // namespace

class TestDesktopSearchFeed : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
    }

    // A record added, edited, completed or deleted while the application runs, here or by a pull,
    // is found (or gone) in both shells within 5 s.
    void entriesFollowTheRecords_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("pulled");
        for (const char *change : {"task added", "task renamed", "task completed", "task deleted", "contact added",
                 "equipment renamed", "guest deleted"}) {
            const QString name = QString::fromLatin1(change);
            QTest::newRow(qPrintable(name + u" here"_s)) << name << false;
            QTest::newRow(qPrintable(name + u" by a pull"_s)) << name << true;
        }
    }
    void entriesFollowTheRecords()
    {
        QFETCH(QString, change);
        QFETCH(bool, pulled);
        Searched s;
        AppViewModel &store = *s.f.store;
        const Vessel aurora = s.f.addVessel(u"Aurora"_s);
        const MaintenanceTask impeller = task(aurora, u"Replace raw-water impeller"_s);
        store.addTask(impeller);
        EquipmentItem watermaker;
        watermaker.vesselID = aurora.id;
        watermaker.component = u"Watermaker"_s;
        store.addEquipment(watermaker);
        GuestProfile claire(aurora.id);
        claire.firstName = u"Claire"_s;
        claire.nationality = u"French"_s;
        store.addGuestProfile(claire);
        QVERIFY(s.indexed());
        QVERIFY(s.answer());
        QVERIFY(s.finds(u"impeller"_s, {SearchIndex::itemIdentifier(u"task"_s, impeller.id)}));

        QString words; // what finds the record afterwards, if anything
        QStringList found;
        QString gone; // what found it before and finds nothing afterwards
        if (change == u"task added") {
            const MaintenanceTask added = task(aurora, u"Grease the windlass"_s);
            addRecord(store, pulled, added);
            words = u"windlass"_s;
            found = {SearchIndex::itemIdentifier(u"task"_s, added.id)};
        } else if (change == u"task renamed") {
            editRecord<MaintenanceTask>(
                store, pulled, impeller.id, [](MaintenanceTask &t) { t.title = u"Replace sea-water pump"_s; });
            words = u"pump"_s;
            found = {SearchIndex::itemIdentifier(u"task"_s, impeller.id)};
            gone = u"impeller"_s;
        } else if (change == u"task completed") {
            editRecord<MaintenanceTask>(store, pulled, impeller.id, [](MaintenanceTask &t) { t.isCompleted = true; });
            gone = u"impeller"_s;
        } else if (change == u"task deleted") {
            deleteRecord<MaintenanceTask>(store, pulled, impeller.id);
            gone = u"impeller"_s;
        } else if (change == u"contact added") {
            ShipContact marco = ShipContact::newForVessel(aurora.id);
            marco.firstName = u"Marco"_s;
            marco.port = u"Portofino"_s;
            addRecord(store, pulled, marco);
            words = u"portofino"_s;
            found = {SearchIndex::itemIdentifier(u"contact"_s, marco.id)};
        } else if (change == u"equipment renamed") {
            editRecord<EquipmentItem>(
                store, pulled, watermaker.id, [](EquipmentItem &e) { e.component = u"Desalinator"_s; });
            words = u"desalinator"_s;
            found = {SearchIndex::itemIdentifier(u"equipment"_s, watermaker.id)};
            gone = u"watermaker"_s;
        } else {
            deleteRecord<GuestProfile>(store, pulled, claire.id);
            gone = u"french"_s;
        }
        if (!words.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(s.finds(words, found), withinMs);
        if (!gone.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(s.finds(gone, {}), withinMs);
        // The other records keep their entries.
        if (change != u"task deleted" && change != u"task completed" && change != u"task renamed")
            QVERIFY(s.finds(u"impeller"_s, {SearchIndex::itemIdentifier(u"task"_s, impeller.id)}));
    }

    // Every entry names its record's vessel: a renamed vessel is found by its new name.
    void aRenamedVesselIsRewrittenInItsEntries()
    {
        Searched s;
        const Vessel aurora = s.f.addVessel(u"Aurora"_s);
        const MaintenanceTask impeller = task(aurora, u"Replace raw-water impeller"_s);
        s.f.store->addTask(impeller);
        QVERIFY(s.indexed());
        QVERIFY(s.answer());
        s.f.store->collection<Vessel>().modify(aurora.id, [](Vessel &v) { v.name = u"Borealis"_s; });
        const QString identifier = SearchIndex::itemIdentifier(u"task"_s, impeller.id);
        QTRY_VERIFY_WITH_TIMEOUT(s.finds(u"borealis impeller"_s, {identifier}), withinMs);
        QCOMPARE(
            s.shell.resultMetas({identifier}).value(0).value(u"description"_s).toString(), u"Engine \u00B7 Borealis"_s);
        QVERIFY(s.finds(u"aurora"_s, {}));
    }

    // The first sign-in on a computer another user used before: the index gives up the earlier
    // user's entries, and the tasks of the new user's first pull are found, theirs alone.
    void theFirstSignInsPullIsFound()
    {
        Searched s;
        s.f.signIn(bob);
        s.f.store->reloadForUser();
        const Vessel bora = s.f.addVessel(u"Bora"_s);
        s.f.store->addTask(task(bora, u"Test the bilge alarm"_s));
        QVERIFY(s.indexed());
        QVERIFY(s.answer());
        QCOMPARE(s.shell.initialResults({u"bilge"_s}).size(), 1);

        // Bob signs out (the content view empties the index), Ann signs in: her copy is read, then
        // her first pull brings her vessel and nine tasks.
        s.index.removeAll();
        s.f.signIn({});
        QVERIFY(s.shell.initialResults({u"bilge"_s}).isEmpty());
        s.f.signIn(ann);
        s.f.store->reloadForUser();
        const Vessel aurora(u"Aurora"_s, u"Motor yacht"_s, 80, 1000);
        QList<MaintenanceTask> pulled;
        for (int i = 0; i < 9; ++i)
            pulled.append(task(aurora, u"Zinc anode %1"_s.arg(i)));
        s.f.store->applyRemote([&] {
            s.f.store->setVessels({aurora});
            s.f.store->setTasks(pulled);
        });
        QTRY_COMPARE_WITH_TIMEOUT(s.shell.initialResults({u"zinc"_s}).size(), 9, withinMs);
        QCOMPARE(s.shell.match(u"zinc anode"_s).size(), 9);
        QVERIFY(s.finds(u"bilge"_s, {}));
        QCOMPARE(s.index.owner(), std::optional(ann));
    }

    // Nothing is written for nobody, nor for a user whose copy the store does not hold.
    void onlyTheSignedInUsersCopyIsIndexed()
    {
        Searched s;
        const Vessel aurora = s.f.addVessel(u"Aurora"_s);
        s.f.store->addTask(task(aurora, u"Replace raw-water impeller"_s));
        QVERIFY(s.indexed());
        s.index.removeAll(); // a sign-out
        s.f.signIn({});
        s.f.store->addTask(task(aurora, u"Grease the windlass"_s));
        QVERIFY(s.indexed());
        QCOMPARE(s.index.count(), 0);
        QCOMPARE(s.index.owner(), std::nullopt);
        // Bob signs in while the store still holds Ann's copy: nothing until his own is read.
        s.f.signIn(bob);
        s.f.store->addTask(task(aurora, u"Check the steering"_s));
        QVERIFY(s.indexed());
        QCOMPARE(s.index.count(), 0);
    }

    // A pull that changes more records than a batch goes to the index in steps, the window's turns
    // between them; what it took away goes too.
    void aLargePullIsIndexedInSteps()
    {
        Searched s;
        const Vessel aurora = s.f.addVessel(u"Aurora"_s);
        const MaintenanceTask old = task(aurora, u"Old impeller"_s);
        s.f.store->addTask(old);
        QVERIFY(s.indexed());
        QVERIFY(s.answer());
        QList<MaintenanceTask> pulled;
        for (int i = 0; i < 3000; ++i)
            pulled.append(task(aurora, u"Pulled item %1"_s.arg(i)));
        s.f.store->applyRemote([&] { s.f.store->setTasks(pulled); });
        s.feed.flush();
        QVERIFY(s.index.isReindexing());
        QVERIFY(s.indexed());
        QCOMPARE(s.index.count(), 3000);
        QVERIFY(s.finds(u"old"_s, {}));
        QVERIFY(s.finds(u"pulled item 2999"_s, {SearchIndex::itemIdentifier(u"task"_s, pulled.last().id)}));
    }

    // A load of the copy makes the index hold exactly its records: entries of records gone while
    // the application was closed go, those of records written then are found.
    void aLoadReplacesWhatTheIndexHeld()
    {
        Searched s;
        const Vessel aurora = s.f.addVessel(u"Aurora"_s);
        const MaintenanceTask kept = task(aurora, u"Replace raw-water impeller"_s);
        s.f.store->addTask(kept);
        QVERIFY(s.indexed());
        // An entry the copy does not hold (its record was deleted by a run that left no trace).
        SearchIndex::Item stale = *SearchIndex::taskItem(task(aurora, u"Stale windlass"_s), {aurora});
        QVERIFY(s.index.update(ann, {stale}, {}));
        QVERIFY(s.indexed());
        QCOMPARE(s.index.count(), 2);
        s.f.store->reloadForUser();
        QVERIFY(s.indexed());
        QVERIFY(s.answer());
        QVERIFY(s.finds(u"windlass"_s, {}));
        QVERIFY(s.finds(u"impeller"_s, {SearchIndex::itemIdentifier(u"task"_s, kept.id)}));
    }
};

QTEST_GUILESS_MAIN(TestDesktopSearchFeed)
#include "tst_desktop_search_feed.moc"
