/*
 * Drives the yard push and the yard deletes against two back ends. The first test signs in to a
 * server process, pushes a period, reads the tables and the photo back, then pushes again and
 * deletes. The second queues replies on a fake transport to make requests fail, and looks at what
 * was sent and what stays pending. Both go through a store that must be given its client before a
 * push or flush, and a deletion counts as done once the store's pending list is empty.
 */
#include "CloudServerProcess.h"
#include "CloudTestSupport.h"
#include "StoreFixture.h"

#include "cloud/SupabaseClient.h"
#include "model/JsonCoding.h"
#include "store/YardCloud.h"

#include <QJsonArray>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString email = u"captain@example.com"_s;
const QString password = u"correct horse battery"_s;

// The children take the id the period got when it was constructed, so parent and child rows agree
// without a server. Each also carries the vessel id, which the row counts in the first test filter
// on.
YardPeriod periodWithChildren(const QUuid &vesselID)
{
    YardPeriod period;
    period.vesselID = vesselID;
    period.name = u"Winter refit"_s;
    period.status = YardPeriodStatus::inYard;
    WorkOrder order;
    order.vesselID = vesselID;
    order.yardPeriodID = period.id;
    order.title = u"Antifouling"_s;
    order.photoPaths = {u"hull.jpg"_s};
    period.workOrders = {order};
    PunchListItem item;
    item.vesselID = vesselID;
    item.yardPeriodID = period.id;
    item.title = u"Scratch on the bow"_s;
    period.punchList = {item};
    YardLogEntry entry;
    entry.vesselID = vesselID;
    entry.yardPeriodID = period.id;
    entry.title = u"Hauled out"_s;
    period.logEntries = {entry};
    return period;
}
} // namespace

// The yard screens' push of a period and its children, and the deletes of yard rows.
class TestYardPush : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip here skips the whole class, so the second test does not run either, although it
        // talks to the fake transport.
        if (!m_server.start(email, password))
            QSKIP(qPrintable(m_server.why()));
    }

    void aPeriodGoesOutWithItsChildrenAndRemovedRowsAreDeleted()
    {
        StoreFixture f;
        std::unique_ptr<SessionStore> session = SessionStore::inMemory(f.defaults.get());
        SupabaseClient client(
            CloudConfig {m_server.url(), m_server.anonKey()}, SupabaseClient::makeSession(), session.get());
        QVERIFY(!run(client.signIn(email, password)).error);
        // Dereferenced without a check because the QVERIFY above leaves the test when signing in
        // fails.
        const QString user = *session->userID();
        f.store->setCloudClient(&client);

        // A new vessel id for each run keeps rows left by earlier runs out of the counts.
        const QUuid vessel = QUuid::createUuid();
        YardPeriod period = periodWithChildren(vessel);
        // The photo must exist locally before the push, which uploads it; its four bytes are
        // compared with the download below.
        QVERIFY(f.files->writeAttachmentFile(u"hull.jpg"_s, u"yard_photos"_s, user, "hull"));
        // The account is not known yet: the push learns it before it sends anything.
        QVERIFY(f.store->accountID().isEmpty());
        run(pushYardPeriod(*f.store, period));
        const QString account = f.store->accountID();
        QVERIFY(!account.isEmpty());

        auto rows = [&](const QString &table) {
            const auto reply
                = run(client.selectJSON(table, u"vessel_id=eq."_s + vessel.toString(QUuid::WithoutBraces)));
            // A failed select gives an empty array, the same as a table without matching rows.
            return reply.value ? reply.value->toArray() : QJsonArray();
        };
        QCOMPARE(rows(u"yard_periods"_s).size(), 1);
        QCOMPARE(rows(u"yard_periods"_s).first()[u"status"_s].toString(), u"In Yard"_s);
        QCOMPARE(rows(u"work_orders"_s).size(), 1);
        QCOMPARE(rows(u"punch_list_items"_s).size(), 1);
        QCOMPARE(rows(u"yard_log_entries"_s).size(), 1);
        const QString orderID = JsonValues::uuidText(period.workOrders.first().id);
        // The file is written locally under the user, but stored remotely under the account and
        // then the work order's id.
        QCOMPARE(run(client.downloadFile(u"yard_photos"_s, u"%1/%2/hull.jpg"_s.arg(account, orderID))).value,
            std::optional(QByteArray("hull")));

        // A child removed locally is deleted on the server with the next push.
        recordYardDeletion(*f.store, u"work_orders"_s, period.workOrders.first().id);
        // Cleared after the deletion is recorded, since the id is read from this list.
        period.workOrders.clear();
        run(pushYardPeriod(*f.store, period));
        QCOMPARE(rows(u"work_orders"_s).size(), 0);
        // The item is still in the period and was pushed twice: a count of 1 shows that the second
        // push added no duplicate.
        QCOMPARE(rows(u"punch_list_items"_s).size(), 1);
        QVERIFY(pendingYardDeletions(*f.store).isEmpty());

        // Deleting the period takes the remaining children with it.
        run(deleteYardPeriodFromCloud(*f.store, period.id));
        QCOMPARE(rows(u"yard_periods"_s).size(), 0);
        QCOMPARE(rows(u"punch_list_items"_s).size(), 0);
        QCOMPARE(rows(u"yard_log_entries"_s).size(), 0);
        QVERIFY(pendingYardDeletions(*f.store).isEmpty());
    }

    void nothingIsSentWithoutAnAccountAndFailedDeletesAreKept()
    {
        const QString user = u"0A1B2C3D-0000-4000-8000-000000000001"_s;
        StoreFixture f(user);
        std::unique_ptr<SessionStore> session = SessionStore::inMemory(f.defaults.get());
        auto transport = std::make_shared<FakeTransport>();
        SupabaseClient client(CloudConfig {testProjectURL, testAnonKey}, transport, session.get());
        // Returns at once, so waits the client makes through the sleeper take no time.
        client.setSleeper([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
        // Token and user id are written straight into the session, so no sign-in request uses up a
        // queued reply.
        session->write(SessionStore::accessTokenKey, tokenFor(user));
        session->write(SessionStore::userIDKey, user);
        f.store->setCloudClient(&client);

        // The membership lookup fails: the push ends before any yard row.
        transport->reply(500, R"({"message":"down"})");
        run(pushYardPeriod(*f.store, periodWithChildren(QUuid::createUuid())));
        for (const HttpRequest &request : std::as_const(transport->requests))
            QVERIFY(!request.url.path().contains(u"yard"_s) && !request.url.path().contains(u"work_orders"_s));

        // A delete that fails stays recorded, also across a restart, until the server confirms it.
        const QUuid period = QUuid::createUuid();
        transport->reply(503, R"({"message":"busy"})");
        run(deleteYardPeriodFromCloud(*f.store, period));
        // A pending deletion is kept as text, the table name and the row's id joined by a slash.
        QCOMPARE(pendingYardDeletions(*f.store), QStringList {u"yard_periods/"_s + JsonValues::uuidText(period)});
        f.makeStore();
        // The rebuilt store needs the client again before it can flush.
        f.store->setCloudClient(&client);
        transport->reply(204);
        run(flushYardDeletions(*f.store));
        QVERIFY(pendingYardDeletions(*f.store).isEmpty());
        QCOMPARE(transport->requests.last().method, QByteArray("DELETE"));
    }

private:
    CloudServerProcess m_server;
};

QTEST_GUILESS_MAIN(TestYardPush)
#include "tst_yard_push.moc"
