/*
 * Drives the yard period store through its three paths: the per-vessel cache entry in the
 * defaults, the load that joins child rows to periods, and the pushes of saved periods. Loads run
 * against a fake transport with answers queued in the order the store asks, while the push test
 * needs a real server process. In each store test the vessel is selected and loadCache() called
 * before anything is saved or loaded. Saves made with nobody signed in stay pending, which later
 * loads have to respect.
 */
#include "CloudServerProcess.h"
#include "CloudTestSupport.h"
#include "FakeTransport.h"
#include "StoreFixture.h"

#include "cloud/SupabaseClient.h"
#include "cloud/rows/SBPunchListItemRow.h"
#include "cloud/rows/SBWorkOrderRow.h"
#include "cloud/rows/SBYardLogEntryRow.h"
#include "cloud/rows/SBYardPeriodRow.h"
#include "model/JsonWriter.h"
#include "platform/UnreadableBlob.h"
#include "store/YardPeriodStore.h"
#include "store/YardCloud.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString user = u"0A1B2C3D-0000-4000-8000-000000000001"_s;
const QString email = u"bosun@example.com"_s;
const QString password = u"correct horse battery"_s;

// The start, when given, is 09:00 UTC on that day; without one the period is undated, which the
// cache and the load sort ahead of dated ones.
YardPeriod period(const QUuid &vessel, const QString &name, std::optional<QDate> start = std::nullopt)
{
    YardPeriod p;
    p.vesselID = vessel;
    p.name = name;
    if (start)
        p.startDate = QDateTime(*start, QTime(9, 0), Qt::UTC);
    return p;
}

// Builds the body of a select answer from rows encoded with the cloud's JSON settings. An empty
// list gives "[]", which is a valid answer and not a failure.
template <typename Row>
QByteArray rowsJSON(const QList<Row> &rows)
{
    QByteArrayList parts;
    for (const Row &row : rows)
        parts.append(*encodeJSON(row, JsonCoding::cloud()));
    return '[' + parts.join(',') + ']';
}

// The four answers of a load: periods, then work orders, punch list and log.
void answerLoad(FakeTransport &transport, const QList<YardPeriod> &periods, const QList<WorkOrder> &orders = {},
    std::optional<int> orderStatus = std::nullopt)
{
    QList<SBYardPeriodRow> periodRows;
    for (const YardPeriod &p : periods)
        periodRows.append(*toRow(p, user, u"acct"_s));
    transport.reply(200, rowsJSON(periodRows));
    // With no periods there are no children to ask for, so a single answer is queued.
    if (periods.isEmpty())
        return;
    QList<SBWorkOrderRow> orderRows;
    for (const WorkOrder &o : orders)
        orderRows.append(*toRow(o, user, u"acct"_s));
    // A given status replaces the work order rows with an error body. The two answers after it are
    // queued all the same, so only the work order select fails.
    transport.reply(orderStatus.value_or(200), orderStatus ? QByteArray(R"({"message":"down"})") : rowsJSON(orderRows));
    transport.reply(200, "[]");
    transport.reply(200, "[]");
}
} // namespace

// The yard screen's store: its per-vessel cache, the cloud load and the pushes.
class TestYardPeriodStore : public QObject {
    Q_OBJECT
private slots:
    void cacheRoundTripUnderTheUpperCaseKey()
    {
        StoreFixture f;
        const QUuid vessel = QUuid::createUuid();
        const QList<YardPeriod> periods {period(vessel, u"Older"_s, QDate(2024, 11, 15)),
            period(vessel, u"Undated"_s), period(vessel, u"Newer"_s, QDate(2025, 5, 1))};
        QVERIFY(YardCache::write(*f.defaults, vessel, periods));
        // The key is the vessel id in upper case followed by "_yard_periods"; reading it directly
        // pins the format apart from YardCache's own functions.
        QVERIFY(f.defaults->data(vessel.toString(QUuid::WithoutBraces).toUpper() + u"_yard_periods"_s));
        const auto read = YardCache::read(*f.defaults, vessel);
        QVERIFY(read);
        // Undated first, then the latest start.
        QCOMPARE(read->at(0).name, u"Undated"_s);
        QCOMPARE(read->at(1).name, u"Newer"_s);
        QCOMPARE(read->at(2).name, u"Older"_s);

        // A lower-case entry is another entry.
        const QUuid other = QUuid::createUuid();
        // "[{}]" would load under the proper key, as the next step shows, so the failed read is
        // due to the key's case alone.
        f.defaults->setData(other.toString(QUuid::WithoutBraces).toLower() + u"_yard_periods"_s, "[{}]");
        QVERIFY(!YardCache::read(*f.defaults, other));

        // Elements missing every key load with their defaults.
        f.defaults->setData(YardCache::cacheKey(other), "[{}, {\"name\": \"Haul-out\"}]");
        const auto lenient = YardCache::read(*f.defaults, other);
        QVERIFY(lenient);
        QCOMPARE(lenient->size(), 2);
        // The name was given but the currency was not, so "USD" is the default filled in for a
        // missing key.
        QCOMPARE(lenient->at(1).currency, u"USD"_s);
    }

    void anUnreadableEntryIsKeptAsideAndTheListStays()
    {
        StoreFixture f;
        const Vessel vessel = f.addVessel();
        f.store->setSelectedVesselID(vessel.id);
        const QString key = YardCache::cacheKey(vessel.id);
        f.defaults->setData(key, R"({"not": "an array"})");
        YardPeriodStore store(*f.store);
        // Loading leaves the unreadable entry in place and only shows an empty list; the copy is
        // made by the first save.
        store.loadCache();
        QVERIFY(store.periods().isEmpty());
        // Still there, and copied aside before a save writes over it.
        QCOMPARE(f.defaults->data(key), std::optional(QByteArray(R"({"not": "an array"})")));
        store.savePeriod(period(vessel.id, u"Refit"_s));
        QCOMPARE(f.defaults->data(UnreadableBlob::backupKey(key)), std::optional(QByteArray(R"({"not": "an array"})")));
        // The entry now holds just the new period, since nothing could be taken over from the old
        // bytes.
        QCOMPARE(YardCache::read(*f.defaults, vessel.id)->size(), 1);
    }

    void saveInsertsAtTheFrontAndReplacesInPlace()
    {
        StoreFixture f;
        const Vessel vessel = f.addVessel();
        f.store->setSelectedVesselID(vessel.id);
        YardPeriodStore store(*f.store);
        store.loadCache();
        // A starts in 2026 and B in 2020, so sorting by date would put A first. B at the front
        // therefore shows that a new period is inserted there and the list is not sorted on save.
        const YardPeriod a = period(vessel.id, u"A"_s, QDate(2026, 1, 1));
        YardPeriod b = period(vessel.id, u"B"_s, QDate(2020, 1, 1));
        store.savePeriod(a);
        store.savePeriod(b);
        QCOMPARE(store.periods().first().name, u"B"_s); // at the top, not in date order
        b.name = u"B2"_s;
        store.savePeriod(b);
        QCOMPARE(store.periods().first().name, u"B2"_s);
        QCOMPARE(store.periods().size(), 2);
        // Nobody is signed in: both stay pending for the next sync run.
        QVERIFY(store.isPending(a.id) && store.isPending(b.id));

        // Removed children and a deleted period's children are recorded for the server.
        YardPeriod withChild = a;
        // Saved once with the work order and once without: the deletion is found by comparing the
        // new state with the period as it was last saved, so the first save is needed.
        WorkOrder order(vessel.id, a.id);
        withChild.workOrders = {order};
        store.savePeriod(withChild);
        withChild.workOrders.clear();
        store.savePeriod(withChild);
        // Deletions are recorded as "table/id", with the id as uuidText() writes it.
        QVERIFY(pendingYardDeletions(*f.store).contains(u"work_orders/"_s + JsonValues::uuidText(order.id)));
        store.deletePeriod(a.id);
        QVERIFY(pendingYardDeletions(*f.store).contains(u"yard_periods/"_s + JsonValues::uuidText(a.id)));
        // A deleted period must not stay marked for pushing as well; what remains for the server
        // is its recorded deletion.
        QVERIFY(!store.isPending(a.id));
        store.deletePeriod(b.id);
        QVERIFY(store.periods().isEmpty());
        // Deleting the last period writes an empty list. That differs from a missing entry, for
        // which read() gives no value.
        QCOMPARE(YardCache::read(*f.defaults, vessel.id), std::optional(QList<YardPeriod>()));
    }

    // Every save writes the entry as encoding the whole list gives it; bytes another writer left
    // in the entry since the store read it are still read first, and kept aside when they do not.
    void savesWriteTheWholeListAsItEncodes()
    {
        StoreFixture f;
        const Vessel vessel = f.addVessel();
        f.store->setSelectedVesselID(vessel.id);
        const QString key = YardCache::cacheKey(vessel.id);
        YardPeriod a = period(vessel.id, u"A"_s, QDate(2026, 1, 1));
        a.workOrders = {WorkOrder(vessel.id, a.id)};
        // The cache is filled before the store exists, so the saves below start from periods that
        // were read and not from ones the store encoded itself.
        QVERIFY(YardCache::write(*f.defaults, vessel.id, {a, period(vessel.id, u"B"_s, QDate(2025, 1, 1))}));
        YardPeriodStore store(*f.store);
        store.loadCache();
        // Compares the stored bytes with a fresh encoding of the whole list. It is called after a
        // replacement, an insertion and a deletion, since each changes the entry in a different
        // way.
        const auto written = [&] { return f.defaults->data(key) == YardPeriod::encodeCache(store.periods()); };

        a.workOrders.first().title = u"Antifouling"_s;
        store.savePeriod(a);
        QVERIFY(written());
        YardPeriod c = period(vessel.id, u"C"_s);
        store.savePeriod(c);
        QCOMPARE(store.periods().first().id, c.id);
        QVERIFY(written());
        c.yardName = u"Chantier"_s;
        store.savePeriod(c);
        QVERIFY(written());
        store.deletePeriod(a.id);
        QVERIFY(written());

        // Changes the entry behind the store's back, so what the store remembers of its bytes no
        // longer holds.
        f.defaults->setData(key, "not a list");
        a.notes = u"Back"_s;
        // Period A was deleted above, so this save inserts it anew. The list in memory then has A,
        // C and B, and all three are written although the entry could not be read.
        store.savePeriod(a);
        QCOMPARE(f.defaults->data(UnreadableBlob::backupKey(key)), std::optional(QByteArray("not a list")));
        QVERIFY(written());
        QCOMPARE(YardCache::read(*f.defaults, vessel.id)->size(), 3);
    }

    // A save encodes the period it changed; the others are written back as they were read, each
    // still with its own period after the load's sort.
    void aSaveWritesTheOtherPeriodsAsTheyWereRead()
    {
        StoreFixture f;
        const Vessel vessel = f.addVessel();
        f.store->setSelectedVesselID(vessel.id);
        const QString key = YardCache::cacheKey(vessel.id);
        YardPeriod older = period(vessel.id, u"Older"_s, QDate(2025, 1, 1));
        YardPeriod newer = period(vessel.id, u"Newer"_s, QDate(2026, 1, 1));
        // A work order in the untouched period shows that nested children come through the save
        // too.
        newer.workOrders = {WorkOrder(vessel.id, newer.id)};
        // In the writer's form but spaced as it never spaces, and oldest first: the load puts the
        // newest first.
        const auto spaced = [](const YardPeriod &p) {
            // Turns each {" into { ", which is still the same JSON but not the bytes the writer
            // produces. A period that was encoded again would lose the space, so the spacing
            // reveals which ones were.
            return encodeJSON(p, JsonCoding::isoDates())->replace("{\"", "{ \"");
        };
        const QByteArray olderText = spaced(older), newerText = spaced(newer);
        // Stored oldest first while the list in memory is newest first, so position 0 in the entry
        // is position 1 in the list. Texts matched by their old position would end up with the
        // wrong period.
        f.defaults->setData(key, '[' + olderText + ',' + newerText + ']');
        YardPeriodStore store(*f.store);
        store.loadCache();
        QCOMPARE(store.periods().first().id, newer.id);

        older.notes = u"Hull survey"_s;
        store.savePeriod(older);
        const QByteArray stored = f.defaults->data(key).value_or(QByteArray());
        // The untouched period is found byte for byte, space included; the edited one no longer
        // appears in its old form.
        QVERIFY(stored.contains(newerText));
        QVERIFY(!stored.contains(olderText));
        const auto read = YardCache::read(*f.defaults, vessel.id);
        QVERIFY(read);
        QCOMPARE(read->size(), 2);
        // Both ids in their sorted places, with the note on the older one, show that no period was
        // written twice or replaced by the other's text.
        QCOMPARE(read->at(0).id, newer.id);
        QCOMPARE(read->at(0).workOrders.size(), 1);
        QCOMPARE(read->at(1).id, older.id);
        QCOMPARE(read->at(1).notes, u"Hull survey"_s);
    }

    // The three rows are a full answer, one where the work order select fails, and one where the
    // server has no periods for the vessel.
    void loadJoinsChildrenAndKeepsPendingPeriods_data()
    {
        QTest::addColumn<bool>("childFails");
        QTest::addColumn<bool>("emptyAnswer");
        QTest::newRow("answer") << false << false;
        QTest::newRow("failed child select") << true << false;
        QTest::newRow("empty answer") << false << true;
    }

    void loadJoinsChildrenAndKeepsPendingPeriods()
    {
        QFETCH(bool, childFails);
        QFETCH(bool, emptyAnswer);
        StoreFixture f;
        std::unique_ptr<SessionStore> session = SessionStore::inMemory(f.defaults.get());
        auto transport = std::make_shared<FakeTransport>();
        SupabaseClient client(CloudConfig {testProjectURL, testAnonKey}, transport, session.get());
        client.setSleeper([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
        f.store->setCloudClient(&client);
        const Vessel vessel = f.addVessel();
        f.store->setSelectedVesselID(vessel.id);

        YardPeriodStore store(*f.store);
        store.loadCache();
        // Changed here and not pushed (nobody signed in): the load must keep it.
        YardPeriod local = period(vessel.id, u"Local edit"_s);
        store.savePeriod(local);
        // Same id as the pending period but another name, so the name in the list tells whether
        // the local or the server's copy was kept.
        const YardPeriod stale = [&] {
            YardPeriod p = local;
            p.name = u"Server copy"_s;
            return p;
        }();
        YardPeriod remote = period(vessel.id, u"Remote"_s, QDate(2025, 3, 1));
        WorkOrder joined(vessel.id, remote.id);
        joined.title = u"Antifouling"_s;
        // Its period id is a fresh one that matches no period in the answer.
        WorkOrder orphan(vessel.id, QUuid::createUuid());
        answerLoad(*transport, emptyAnswer ? QList<YardPeriod>() : QList<YardPeriod> {stale, remote}, {joined, orphan},
            childFails ? std::optional(500) : std::nullopt);
        run(store.loadFromCloud());

        // The vessel id is sent in lower case, although the cache key for the same vessel uses
        // upper case.
        QVERIFY(transport->requests.first().url.query().contains(
            u"vessel_id=eq."_s + vessel.id.toString(QUuid::WithoutBraces).toLower()));
        // One failed child select gives up the whole load. Taking the periods without their work
        // orders would show and cache them as if they had none.
        if (childFails) {
            // Nothing changes: list and cache as before.
            QCOMPARE(store.periods().size(), 1);
            QCOMPARE(YardCache::read(*f.defaults, vessel.id)->size(), 1);
            return;
        }
        // The server's copy of the pending period is replaced, not added, so a full answer gives
        // two periods and not three. An empty answer still leaves the pending one.
        const QList<YardPeriod> expected = emptyAnswer ? QList<YardPeriod> {local} : QList<YardPeriod> {local, remote};
        QCOMPARE(store.periods().size(), expected.size());
        QCOMPARE(store.periods().first().name, u"Local edit"_s);
        if (!emptyAnswer) {
            QCOMPARE(store.periods().at(1).workOrders.size(), 1); // the orphan is dropped
            QCOMPARE(store.periods().at(1).workOrders.first().title, u"Antifouling"_s);
        }
        QCOMPARE(YardCache::read(*f.defaults, vessel.id)->size(), expected.size());
    }

    void aChildRowInUpperCaseJoinsItsPeriod()
    {
        StoreFixture f;
        std::unique_ptr<SessionStore> session = SessionStore::inMemory(f.defaults.get());
        auto transport = std::make_shared<FakeTransport>();
        SupabaseClient client(CloudConfig {testProjectURL, testAnonKey}, transport, session.get());
        f.store->setCloudClient(&client);
        const Vessel vessel = f.addVessel();
        f.store->setSelectedVesselID(vessel.id);
        const YardPeriod remote = period(vessel.id, u"Remote"_s);
        WorkOrder order(vessel.id, remote.id);
        SBWorkOrderRow row = *toRow(order, user, u"acct"_s);
        // Only the child's reference is put in upper case while the period row keeps its own form,
        // so a plain text comparison of the two ids would drop the work order.
        row.yardPeriodId = row.yardPeriodId.toUpper();
        // The answers are queued by hand because answerLoad() builds its rows itself and offers no
        // way to alter one.
        transport->reply(200, rowsJSON(QList<SBYardPeriodRow> {*toRow(remote, user, u"acct"_s)}));
        transport->reply(200, rowsJSON(QList<SBWorkOrderRow> {row}));
        transport->reply(200, "[]");
        transport->reply(200, "[]");
        YardPeriodStore store(*f.store);
        store.loadCache();
        run(store.loadFromCloud());
        QCOMPARE(store.periods().size(), 1);
        QCOMPARE(store.periods().first().workOrders.size(), 1);
    }

    void pushesOfOnePeriodRunInTurnAndTheLatestStateWins()
    {
        CloudServerProcess server;
        if (!server.start(email, password))
            QSKIP(qPrintable(server.why()));
        StoreFixture f;
        std::unique_ptr<SessionStore> session = SessionStore::inMemory(f.defaults.get());
        SupabaseClient client(CloudConfig {server.url(), server.anonKey()}, SupabaseClient::makeSession(), session.get());
        // Signing in comes before the client is given to the store, so the saves below can push at
        // once and do not just stay pending.
        QVERIFY(!run(client.signIn(email, password)).error);
        f.store->setCloudClient(&client);
        const Vessel vessel = f.addVessel();
        f.store->setSelectedVesselID(vessel.id);
        YardPeriodStore store(*f.store);
        store.loadCache();
        // Connected before the first save, so no finished push can be missed in the count.
        QSignalSpy finished(&store, &YardPeriodStore::pushFinished);

        // The three saves follow each other without a return to the event loop, so the later two
        // arrive while the first push is still under way.
        YardPeriod p = period(vessel.id, u"First"_s);
        store.savePeriod(p);
        p.name = u"Second"_s;
        store.savePeriod(p);
        p.name = u"Third"_s;
        store.savePeriod(p);
        QVERIFY(store.isPushing(p.id));
        // The first push and one more for the latest state; "Second" is never sent on its own.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
        // Once the second push has ended nothing is in flight and the mark is cleared, which shows
        // that the latest state was the one confirmed.
        QVERIFY(!store.isPushing(p.id));
        QVERIFY(!store.isPending(p.id));
        // Asks the server directly, so the name checked is what it holds and not what the store
        // remembers.
        const auto rows = run(client.selectJSON(u"yard_periods"_s, u"id=eq."_s + p.id.toString(QUuid::WithoutBraces)));
        QCOMPARE(rows.value->toArray().first()[u"name"_s].toString(), u"Third"_s);

        // Another store (another screen) loads what the cloud holds.
        YardPeriodStore again(*f.store);
        again.loadCache();
        run(again.loadFromCloud());
        QCOMPARE(again.periods().size(), 1);
        QCOMPARE(again.periods().first().name, u"Third"_s);
    }
};

QTEST_GUILESS_MAIN(TestYardPeriodStore)
#include "tst_yard_period_store.moc"
