#include "SyncDevices.h"

#include "cloud/rows/SBTaskRow.h"
#include "cloud/sync/SyncErrors.h"
#include "store/AttachedDocuments.h"
#include "store/DueAlerts.h"
#include "store/ShipDocuments.h"
#include "store/TaskCSVImport.h"
#include "store/TaskCompletion.h"
#include "store/UploadService.h"

#include <QCoroTimer>
#include <QtTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString email = u"crew@example.com"_s;
const QString password = u"correct horse battery"_s;
const QString memberEmail = u"mate@example.com"_s;
const QString memberPassword = u"another horse battery"_s;
const QString tasksTable = u"maintenance_tasks"_s;

// A refusal of the row itself (not of the member's rights, which the run would put back).
const QByteArray refusal = "{\"code\":\"23514\",\"details\":null,\"hint\":null,\"message\":\"new row for relation "
                           "maintenance_tasks violates check constraint\"}";

// The server's transport, but a task upsert whose body names `poison` is refused as the server
// refuses a row it will not store: the whole request, with a PostgREST error.
class RefusingTransport final : public HttpTransport {
public:
    explicit RefusingTransport(std::shared_ptr<HttpTransport> inner) : m_inner(std::move(inner)) { }
    QCoro::Task<HttpReply> send(HttpRequest request) override
    {
        if (request.method == "POST" && request.url.path().endsWith(u"/rest/v1/maintenance_tasks"_s)) {
            ++upserts;
            if (request.body.startsWith('['))
                ++batches;
            if (!poison.isEmpty() && request.body.contains(poison))
                co_return HttpReply {400, refusal};
        }
        co_return co_await m_inner->send(std::move(request));
    }
    QByteArray poison;
    int upserts = 0;
    int batches = 0;

private:
    std::shared_ptr<HttpTransport> m_inner;
};

// The server's transport, keeping the query of every task select that asks for whole rows (a
// listing asks for ids and stamps only). With `taskDelay` set, every task request waits that long
// first, as on a slow link; `onTaskFetch`, when set, is called as such a select leaves.
class RecordingTransport final : public HttpTransport {
public:
    explicit RecordingTransport(std::shared_ptr<HttpTransport> inner) : m_inner(std::move(inner)) { }
    QCoro::Task<HttpReply> send(HttpRequest request) override
    {
        if (request.url.path().endsWith(u"/rest/v1/maintenance_tasks"_s)) {
            if (request.method == "GET") {
                const QString query = request.url.query(QUrl::FullyDecoded);
                if (!query.startsWith(u"select=id,updated_at"_s)) {
                    taskFetches.append(query);
                    if (onTaskFetch)
                        onTaskFetch();
                }
            }
            if (taskDelay.count() > 0) {
                const std::chrono::milliseconds delay = taskDelay;
                co_await QCoro::sleepFor(delay);
            }
        }
        co_return co_await m_inner->send(std::move(request));
    }
    QStringList taskFetches;
    std::chrono::milliseconds taskDelay {0};
    std::function<void()> onTaskFetch;

private:
    std::shared_ptr<HttpTransport> m_inner;
};

QStringList titles(const AppViewModel &store)
{
    QStringList list;
    for (const MaintenanceTask &task : store.tasks())
        list.append(task.title);
    list.sort();
    return list;
}
} // namespace

// Two machines of one account against one corvanta-cloud: nothing is lost, nothing comes back.
// The machines are either two devices of one user or the devices of two members of the account
// (the owner and a user the owner invited): the cases that concern both run for each pair.
class TestSyncTwoDevices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addsReachTheOtherDeviceAndStay_data() { pairs(); }
    void addsReachTheOtherDeviceAndStay();
    void deletesReachEveryDeviceIncludingTheLast_data() { pairs(); }
    void deletesReachEveryDeviceIncludingTheLast();
    void editsOfDifferentRecordsBothSurvive_data() { pairs(); }
    void editsOfDifferentRecordsBothSurvive();
    void editDuringRunSurvives();
    void recordMadeHereWhileItsRowIsFetchedIsKept();
    void runStopsWhenItsUserIsGone();
    void onlyRowsChangedElsewhereAreFetched();
    void firstPullOfALargeTableComesPageByPage();
    void alertsFollowTheOtherDevicesChanges();
    void clearedDueDateStaysCleared();
    void generatorTaskKeepsItsMeter();
    void serverStoppedMidRun();
    void refusedRefreshAppliesNothing();
    void stepThatNeverAnswersIsCut();
    void stepWhoseAnswersKeepComingIsNotCut();
    void unencodableRecordStaysDirtyAndIsReported();
    void refusedRowKeepsItsMarkTheOthersGoUp();
    void attachmentsOfOneDeviceReachTheOther();
    void photosOfOneDeviceReachTheOther();
    void everyFileARecordNamesReachesTheCloud();

private:
    // The rows of the cases that run for both pairs; the test picks its pair with machines().
    static void pairs()
    {
        QTest::addColumn<bool>("members");
        QTest::newRow("two devices of one user") << false;
        QTest::newRow("two members of one account") << true;
    }
    std::pair<SyncDevice *, SyncDevice *> machines()
    {
        QFETCH(bool, members);
        return {a.get(), members ? mate.get() : b.get()};
    }

    std::unique_ptr<SyncCloud> m_cloud;
    std::unique_ptr<SyncDevice> a;
    std::unique_ptr<SyncDevice> b;
    QTemporaryDir m_bFiles;
    std::unique_ptr<SyncDevice> mate; // the member the owner (user of a and b) invited
    std::shared_ptr<RecordingTransport> m_bRequests; // what b asks of the server
    QUuid m_vessel;
};

// The devices sign in once: the server limits sign-ins per minute.
void TestSyncTwoDevices::initTestCase()
{
    m_cloud = std::make_unique<SyncCloud>();
    if (!m_cloud->addUser(memberEmail, memberPassword) || !m_cloud->start(email, password))
        QSKIP(qPrintable(m_cloud->why()));
    NotificationCenter::resetShared();
    a = std::make_unique<SyncDevice>();
    b = std::make_unique<SyncDevice>();
    // B keeps its local copy in a file, as the application does: its runs read the stamps they
    // kept on another thread, over a connection of their own.
    b->cache = LocalCacheDatabase::open(m_bFiles.filePath(u"b-local-cache.sqlite"_s));
    QVERIFY(b->cache);
    QVERIFY(a->signIn(*m_cloud, email, password));
    m_bRequests = std::make_shared<RecordingTransport>(SupabaseClient::makeSession());
    QVERIFY(b->signIn(m_cloud->url(), m_cloud->anonKey(), email, password, m_bRequests));

    // The owner invites the second user as an administrator (who may delete), who then signs in
    // and takes the invitation up.
    const QByteArray invitation = R"({"p_email":")" + memberEmail.toUtf8() + R"(","p_name":"Mate","p_role":"admin"})";
    QVERIFY(!run(a->client->rpcJSON(u"invite_team_member"_s, invitation)).error);
    mate = std::make_unique<SyncDevice>();
    QVERIFY(mate->signIn(*m_cloud, memberEmail, memberPassword));
    QCOMPARE(mate->account, a->account);
    QVERIFY(mate->userID() != a->userID());
}

void TestSyncTwoDevices::init()
{
    if (!a->store->vessels().isEmpty()) {
        m_vessel = a->store->vessels().first().id;
        return;
    }
    // One vessel both devices know.
    Vessel vessel;
    vessel.name = u"Sea Breeze"_s;
    m_vessel = vessel.id;
    a->store->addVessel(vessel);
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    for (SyncDevice *other : {b.get(), mate.get()}) {
        other->syncNow();
        QCOMPARE(other->sync->syncError(), std::nullopt);
        QVERIFY(!other->store->vessels().isEmpty());
    }
}

// Every device ends each test with no tasks and no service records, here and on the server.
void TestSyncTwoDevices::cleanup()
{
    a->downloadsDone();
    b->downloadsDone();
    mate->downloadsDone();
    a->sync->setStepHook({});
    a->sync->setStepTimeout(std::chrono::seconds(60));
    m_bRequests->taskDelay = std::chrono::milliseconds(0);
    m_bRequests->onTaskFetch = {};
    b->sync->setStepTimeout(std::chrono::seconds(60));
    a->syncNow();
    a->store->setTasks({});
    a->store->setLogs({});
    a->syncNow();
    b->syncNow();
    mate->syncNow();
    QVERIFY(b->store->tasks().isEmpty());
    QVERIFY(mate->store->tasks().isEmpty());
}

void TestSyncTwoDevices::addsReachTheOtherDeviceAndStay()
{
    const auto [first, second] = machines();
    // The second holds a task of its own already, so its collection is not empty when the first
    // one's arrives: the record it has not seen yet must not be taken for one it deleted.
    const MaintenanceTask mine = makeTask(m_vessel, u"B: bilge pump"_s);
    second->store->addTask(mine);
    second->syncNow();
    const MaintenanceTask theirs = makeTask(m_vessel, u"A: impeller"_s);
    first->store->addTask(theirs);
    first->syncNow();

    second->syncNow();
    QCOMPARE(second->sync->syncError(), std::nullopt);
    QCOMPARE(titles(*second->store), (QStringList {u"A: impeller"_s, u"B: bilge pump"_s}));
    first->syncNow();
    QCOMPARE(first->sync->syncError(), std::nullopt);
    QCOMPARE(titles(*first->store), (QStringList {u"A: impeller"_s, u"B: bilge pump"_s}));
    QVERIFY(second->sync->lastSyncDate().has_value());
}

void TestSyncTwoDevices::deletesReachEveryDeviceIncludingTheLast()
{
    const auto [first, second] = machines();
    const MaintenanceTask one = makeTask(m_vessel, u"oil change"_s);
    const MaintenanceTask last = makeTask(m_vessel, u"zincs"_s);
    first->store->addTask(one);
    first->store->addTask(last);
    first->syncNow();
    second->syncNow();
    QCOMPARE(second->store->tasks().size(), 2);

    second->store->deleteTask(one.id);
    second->syncNow();
    QCOMPARE(second->sync->syncError(), std::nullopt);
    QVERIFY(second->tracker->deletedIds(tasksTable).isEmpty()); // confirmed, so cleared
    first->syncNow();
    QCOMPARE(titles(*first->store), QStringList {u"zincs"_s});
    QCOMPARE(titles(*second->store), QStringList {u"zincs"_s});

    // The last record of the collection goes the same way.
    first->store->deleteTask(last.id);
    first->syncNow();
    second->syncNow();
    QVERIFY(first->store->tasks().isEmpty());
    QVERIFY(second->store->tasks().isEmpty());
    first->syncNow();
    QVERIFY(first->store->tasks().isEmpty()); // nothing comes back
}

void TestSyncTwoDevices::editsOfDifferentRecordsBothSurvive()
{
    const auto [first, second] = machines();
    MaintenanceTask one = makeTask(m_vessel, u"one"_s);
    MaintenanceTask two = makeTask(m_vessel, u"two"_s);
    first->store->addTask(one);
    first->store->addTask(two);
    first->syncNow();
    second->syncNow();

    one.notes = u"edited on A"_s;
    first->store->updateTask(one);
    two.notes = u"edited on B"_s;
    second->store->updateTask(two);
    first->syncNow();
    second->syncNow();
    first->syncNow();
    for (SyncDevice *device : {first, second}) {
        QCOMPARE(findTask(*device->store, one.id)->notes, u"edited on A"_s);
        QCOMPARE(findTask(*device->store, two.id)->notes, u"edited on B"_s);
    }
}

// A run fetches whole rows only for what changed on the server since this device last pulled:
// nothing when nothing changed, the one row edited elsewhere, and a row whose stamp differs from
// the one kept here even when the server's is older. A row deleted elsewhere leaves.
void TestSyncTwoDevices::onlyRowsChangedElsewhereAreFetched()
{
    MaintenanceTask kept = makeTask(m_vessel, u"kept"_s);
    MaintenanceTask edited = makeTask(m_vessel, u"edited"_s);
    const MaintenanceTask removed = makeTask(m_vessel, u"removed"_s);
    for (const MaintenanceTask &task : {kept, edited, removed})
        a->store->addTask(task);
    a->syncNow();
    b->syncNow();
    QCOMPARE(b->store->tasks().size(), 3);

    m_bRequests->taskFetches.clear();
    b->syncNow();
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QCOMPARE(m_bRequests->taskFetches, QStringList());
    QCOMPARE(b->store->tasks().size(), 3);

    edited.notes = u"changed on A"_s;
    a->store->updateTask(edited);
    a->store->deleteTask(removed.id);
    a->syncNow();
    m_bRequests->taskFetches.clear();
    b->syncNow();
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QCOMPARE(m_bRequests->taskFetches.size(), 1);
    QVERIFY(m_bRequests->taskFetches.first().contains(SyncDirtyTracker::idText(edited.id), Qt::CaseInsensitive));
    QVERIFY(!m_bRequests->taskFetches.first().contains(SyncDirtyTracker::idText(kept.id), Qt::CaseInsensitive));
    QCOMPARE(findTask(*b->store, edited.id)->notes, u"changed on A"_s);
    QVERIFY(!findTask(*b->store, removed.id));
    QCOMPARE(b->store->tasks().size(), 2);

    // The stamp kept here is later than the server's: still a change.
    QVERIFY(b->cache->writeStamps(
        b->tracker->userPart(), tasksTable, {{SyncDirtyTracker::idText(kept.id), u"2099-01-01T00:00:00Z"_s}}));
    m_bRequests->taskFetches.clear();
    b->syncNow();
    QCOMPARE(m_bRequests->taskFetches.size(), 1);
    QVERIFY(m_bRequests->taskFetches.first().contains(SyncDirtyTracker::idText(kept.id), Qt::CaseInsensitive));
    QCOMPARE(findTask(*b->store, kept.id)->title, u"kept"_s);
    m_bRequests->taskFetches.clear();
    b->syncNow();
    QCOMPARE(m_bRequests->taskFetches, QStringList());
}

// A pull of most of a large table asks for it page by page (small pages here), each page from where
// the last ended, and ends with every row in the listing's order, each stamped: the next run fetches
// nothing.
void TestSyncTwoDevices::firstPullOfALargeTableComesPageByPage()
{
    QList<MaintenanceTask> tasks;
    for (int i = 0; i < 1'200; ++i)
        tasks.append(makeTask(m_vessel, u"Task %1"_s.arg(i)));
    a->store->setTasks(tasks);
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);

    b->sync->setPageRows(500);
    m_bRequests->taskFetches.clear();
    b->syncNow();
    b->sync->setPageRows(5000);
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QCOMPARE(m_bRequests->taskFetches.size(), 3);
    for (qsizetype page = 0; page < 3; ++page) {
        const QString query = m_bRequests->taskFetches[page];
        QVERIFY2(query.contains(u"limit=500"_s) && query.contains(u"order=id.asc"_s), qPrintable(query));
        QCOMPARE(query.contains(u"id=gt."_s), page > 0);
    }
    QList<QUuid> want, got;
    for (const MaintenanceTask &task : a->store->tasks())
        want.append(task.id);
    for (const MaintenanceTask &task : b->store->tasks())
        got.append(task.id);
    QCOMPARE(got, want);
    QCOMPARE(findTask(*b->store, tasks[777].id)->title, u"Task 777"_s);

    m_bRequests->taskFetches.clear();
    b->syncNow();
    QCOMPARE(m_bRequests->taskFetches, QStringList());
}

// A run that outlives its user (signed out, another user signed in while it waited) applies
// nothing more: the store holds the other user's records by then.
void TestSyncTwoDevices::runStopsWhenItsUserIsGone()
{
    const MaintenanceTask task = makeTask(m_vessel, u"added on A"_s);
    a->store->addTask(task);
    a->syncNow();

    const QString user = b->userID();
    UserDefaults *defaults = b->defaults.get();
    b->sync->setStepHook([defaults](QString label) -> QCoro::Task<> {
        if (label == u"tasks"_s)
            defaults->setString(u"sb_user_id"_s, u"another-user"_s);
        co_return;
    });
    b->syncNow();
    b->sync->setStepHook({});
    QVERIFY(!findTask(*b->store, task.id));
    QVERIFY(!b->sync->isSyncing());

    b->defaults->setString(u"sb_user_id"_s, user);
    b->syncNow();
    QVERIFY(findTask(*b->store, task.id));
}

void TestSyncTwoDevices::editDuringRunSurvives()
{
    MaintenanceTask task = makeTask(m_vessel, u"antifouling"_s);
    a->store->addTask(task);
    a->syncNow();
    task.notes = u"first edit"_s;
    a->store->updateTask(task);

    // While the tasks step waits for the server, the user edits the task again and adds one.
    const MaintenanceTask added = makeTask(m_vessel, u"added during the run"_s);
    AppViewModel *store = a->store.get();
    MaintenanceTask second = task;
    second.notes = u"second edit"_s;
    a->sync->setStepHook([store, second, added](QString label) -> QCoro::Task<> {
        if (label == u"tasks"_s) {
            QTimer::singleShot(0, store, [store, second, added] {
                store->updateTask(second);
                store->addTask(added);
            });
        }
        co_return;
    });
    a->syncNow();
    a->sync->setStepHook({});
    QCOMPARE(findTask(*a->store, task.id)->notes, u"second edit"_s);
    QVERIFY(findTask(*a->store, added.id).has_value());

    a->syncNow();
    b->syncNow();
    QCOMPARE(findTask(*b->store, task.id)->notes, u"second edit"_s);
    QVERIFY(findTask(*b->store, added.id).has_value());
}

// A task new to this device whose row is on its way when a task of the same id is made here: the
// one made here is work the server has not seen, and stays (the row it met becomes its base).
void TestSyncTwoDevices::recordMadeHereWhileItsRowIsFetchedIsKept()
{
    const MaintenanceTask task = makeTask(m_vessel, u"from the other device"_s);
    a->store->addTask(task);
    a->syncNow();

    MaintenanceTask mine = task;
    mine.notes = u"made here"_s;
    AppViewModel *store = b->store.get();
    m_bRequests->onTaskFetch = [store, mine] { QTimer::singleShot(0, store, [store, mine] { store->addTask(mine); }); };
    b->syncNow();
    m_bRequests->onTaskFetch = {};
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QCOMPARE(findTask(*b->store, task.id)->notes, u"made here"_s);
    QVERIFY(b->isDirty(u"maintenance_tasks"_s, task.id));

    b->syncNow();
    a->syncNow();
    QCOMPARE(findTask(*a->store, task.id)->notes, u"made here"_s);
}

// Tasks another device completed, deleted or moved move this device's due-date alerts too.
void TestSyncTwoDevices::alertsFollowTheOtherDevicesChanges()
{
    const MaintenanceTask done = makeTask(m_vessel, u"done elsewhere"_s);
    const MaintenanceTask gone = makeTask(m_vessel, u"deleted elsewhere"_s);
    const MaintenanceTask moved = makeTask(m_vessel, u"moved elsewhere"_s);
    const MaintenanceTask kept = makeTask(m_vessel, u"kept"_s);
    for (const MaintenanceTask &task : {done, gone, moved, kept})
        a->store->addTask(task);
    a->syncNow();
    b->syncNow();
    const DueAlerts &alerts = a->store->dueAlerts();
    for (const MaintenanceTask &task : {done, gone, moved, kept})
        QVERIFY(alerts.isPending(task.id));

    completeTask(*b->store, *findTask(*b->store, done.id), QString(), std::nullopt, std::nullopt, u"B"_s, {}, {});
    b->store->deleteTask(gone.id);
    MaintenanceTask later = *findTask(*b->store, moved.id);
    later.dueDate = QDateTime(QDate(2031, 2, 3), QTime(12, 0), Qt::UTC);
    b->store->updateTask(later);
    b->syncNow();
    a->syncNow();

    QVERIFY(!alerts.isPending(done.id));
    QVERIFY(!alerts.isPending(gone.id));
    QCOMPARE(alerts.pendingDay(moved.id), QDate(2031, 2, 3));
    QVERIFY(alerts.isPending(kept.id));
    // The next occurrence B made when it completed the task is alerted here as well.
    QList<QUuid> mine = alerts.pendingIDs(), theirs = b->store->dueAlerts().pendingIDs();
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    QCOMPARE(mine, theirs);
    // Nothing pulled is marked to go back, and nothing was due yet.
    QVERIFY(a->tracker->dirtyIDs(tasksTable).isEmpty());
    QVERIFY(a->alerts.shown.isEmpty());
}

void TestSyncTwoDevices::clearedDueDateStaysCleared()
{
    MaintenanceTask task = makeTask(m_vessel, u"survey"_s);
    a->store->addTask(task);
    a->syncNow();
    b->syncNow();
    QVERIFY(findTask(*b->store, task.id)->dueDate.has_value());

    task.dueDate.reset();
    a->store->updateTask(task);
    a->syncNow();
    b->syncNow();
    QCOMPARE(findTask(*b->store, task.id)->dueDate, std::nullopt);
    a->syncNow();
    QCOMPARE(findTask(*a->store, task.id)->dueDate, std::nullopt);
}

void TestSyncTwoDevices::generatorTaskKeepsItsMeter()
{
    MaintenanceTask task = makeTask(m_vessel, u"generator service"_s);
    task.triggerType = TriggerType::engineHours;
    task.hourSource = HourSource::generator2;
    task.dueAtEngineHours = 1250.5;
    task.dueDate.reset();
    a->store->addTask(task);
    a->syncNow();
    b->syncNow();
    const std::optional<MaintenanceTask> pulled = findTask(*b->store, task.id);
    QVERIFY(pulled);
    QCOMPARE(pulled->hourSource, HourSource::generator2);
    QCOMPARE(pulled->dueAtEngineHours, std::optional<double>(1250.5));
    a->syncNow();
    QCOMPARE(findTask(*a->store, task.id)->hourSource, HourSource::generator2);
}

void TestSyncTwoDevices::serverStoppedMidRun()
{
    const MaintenanceTask task = makeTask(m_vessel, u"watermaker membrane"_s);
    a->store->addTask(task);
    ServiceLog log;
    log.vesselID = m_vessel;
    log.taskTitle = u"watermaker membrane"_s;
    a->store->addServiceLog(log);

    SyncCloud *cloud = m_cloud.get();
    QMetaObject::Connection stopper
        = connect(a->sync.get(), &SyncManager::stepFinished, this, [cloud](const QString &label, const QString &) {
              if (label == u"tasks"_s)
                  cloud->stop();
          });
    a->syncNow();
    disconnect(stopper);
    QVERIFY(a->sync->syncError().has_value());
    const QStringList lines = a->sync->syncError()->split(u'\n');
    QVERIFY2(lines.size() >= 10, qPrintable(*a->sync->syncError()));
    QVERIFY(lines.first().startsWith(u"logs: "_s));
    // Nothing was lost: the task went up, the log is still here and still to be pushed.
    QVERIFY(findTask(*a->store, task.id).has_value());
    QCOMPARE(a->store->logs().size(), 1);
    QVERIFY(a->isDirty(u"service_logs"_s, log.id));
    QVERIFY(!a->store->vessels().isEmpty());

    QVERIFY(m_cloud->restart());
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    QVERIFY(!a->isDirty(u"service_logs"_s, log.id));
    b->syncNow();
    QCOMPARE(b->store->logs().size(), 1);
    QVERIFY(findTask(*b->store, task.id).has_value());
}

void TestSyncTwoDevices::refusedRefreshAppliesNothing()
{
    const MaintenanceTask task = makeTask(m_vessel, u"liferaft service"_s);
    a->store->addTask(task);
    // An access token about to expire and a refresh token the server does not know.
    a->session->write(SessionStore::accessTokenKey, tokenFor(a->userID(), QDateTime::currentSecsSinceEpoch() + 10));
    a->session->write(SessionStore::refreshTokenKey, u"not-a-refresh-token"_s);
    const auto vesselsBefore = a->store->vessels();

    a->syncNow();
    QVERIFY(a->sync->syncError().has_value());
    QVERIFY2(a->sync->syncError()->startsWith(u"Token refresh failed"_s), qPrintable(*a->sync->syncError()));
    QVERIFY(!a->sync->isSyncing());
    QCOMPARE(a->store->vessels(), vesselsBefore);
    QVERIFY(findTask(*a->store, task.id).has_value());
    QVERIFY(a->isDirty(tasksTable, task.id));

    // Signed in again, the next run pushes what waited.
    const auto again = run(a->client->signIn(email, password));
    QVERIFY(!again.error);
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    QVERIFY(!a->isDirty(tasksTable, task.id));
}

void TestSyncTwoDevices::stepThatNeverAnswersIsCut()
{
    ServiceLog log;
    log.vesselID = m_vessel;
    log.taskTitle = u"steering check"_s;
    a->store->addServiceLog(log);
    const MaintenanceTask task = makeTask(m_vessel, u"after the slow step"_s);
    a->store->addTask(task);

    a->sync->setStepTimeout(std::chrono::milliseconds(300));
    a->sync->setStepHook([](QString label) -> QCoro::Task<> {
        if (label == u"logs"_s)
            co_await QCoro::sleepFor(std::chrono::seconds(3));
    });
    QElapsedTimer clock;
    clock.start();
    a->syncNow();
    QVERIFY(clock.elapsed() < 3000); // the run did not wait for the slow step
    a->sync->setStepHook({});
    a->sync->setStepTimeout(std::chrono::seconds(60));
    QCOMPARE(a->sync->syncError(), std::optional<QString>(u"logs: logs timed out after 0.3s"_s));
    QVERIFY(!a->isDirty(tasksTable, task.id)); // the other steps ran
    QCOMPARE(a->store->logs().size(), 1);
    QVERIFY(a->isDirty(u"service_logs"_s, log.id));

    // The cut-off step wakes up later and must change nothing.
    QTest::qWait(3200);
    QCOMPARE(a->store->logs().size(), 1);
    QVERIFY(a->isDirty(u"service_logs"_s, log.id));
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    QVERIFY(!a->isDirty(u"service_logs"_s, log.id));
}

// A first pull of many rows takes page after page: each answer within the time-out, all of them
// together well beyond it. The step must finish and apply every row.
void TestSyncTwoDevices::stepWhoseAnswersKeepComingIsNotCut()
{
    QList<MaintenanceTask> tasks;
    for (int i = 0; i < 250; ++i)
        tasks.append(makeTask(m_vessel, u"task %1"_s.arg(i)));
    a->store->setTasks(tasks);
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);

    // The listing and three pages of 100 rows, 250 ms each: a second in all against a time-out of
    // 600 ms, which no single answer comes near.
    m_bRequests->taskDelay = std::chrono::milliseconds(250);
    b->sync->setStepTimeout(std::chrono::milliseconds(600));
    b->syncNow();
    m_bRequests->taskDelay = std::chrono::milliseconds(0);
    b->sync->setStepTimeout(std::chrono::seconds(60));
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QCOMPARE(b->store->tasks().size(), tasks.size());
}

void TestSyncTwoDevices::unencodableRecordStaysDirtyAndIsReported()
{
    MaintenanceTask broken = makeTask(m_vessel, u"broken meter"_s);
    broken.triggerType = TriggerType::engineHours;
    broken.dueAtEngineHours = std::nan("");
    const MaintenanceTask fine = makeTask(m_vessel, u"fine"_s);
    a->store->addTask(broken);
    a->store->addTask(fine);
    a->syncNow();

    QVERIFY(a->sync->syncError().has_value());
    QVERIFY2(a->sync->syncError()->startsWith(u"tasks: "_s), qPrintable(*a->sync->syncError()));
    QVERIFY(a->isDirty(tasksTable, broken.id));
    QVERIFY(!a->isDirty(tasksTable, fine.id));
    QVERIFY(findTask(*a->store, broken.id).has_value()); // kept, not dropped by the pull
    b->syncNow();
    QVERIFY(findTask(*b->store, fine.id).has_value());
    QVERIFY(!findTask(*b->store, broken.id).has_value());
}

void TestSyncTwoDevices::refusedRowKeepsItsMarkTheOthersGoUp()
{
    auto transport = std::make_shared<RefusingTransport>(SupabaseClient::makeSession());
    SyncDevice c;
    QVERIFY(c.signIn(m_cloud->url(), m_cloud->anonKey(), email, password, transport));
    c.syncNow();
    QList<MaintenanceTask> tasks;
    for (int i = 0; i < 5; ++i)
        tasks.append(makeTask(m_vessel, u"task %1"_s.arg(i)));
    transport->poison = RowCoding::uuidText(tasks[2].id).toUtf8();
    for (const MaintenanceTask &task : tasks)
        c.store->addTask(task);
    transport->upserts = transport->batches = 0;
    c.syncNow();

    // One request for all five, refused as a whole; then one each, of which one is refused.
    QCOMPARE(transport->batches, 1);
    QCOMPARE(transport->upserts, 1 + 5);
    QVERIFY(c.sync->syncError().has_value());
    QVERIFY2(c.sync->syncError()->startsWith(u"tasks: task 2: "_s), qPrintable(*c.sync->syncError()));
    QCOMPARE(c.sync->shownSyncError(),
        std::optional(u"The task “task 2” was not saved in the cloud. The cloud server did not accept the data that was "
                      u"sent."_s));
    for (const MaintenanceTask &task : tasks) {
        QCOMPARE(c.isDirty(tasksTable, task.id), task.id == tasks[2].id);
        QVERIFY(findTask(*c.store, task.id).has_value()); // the refused one is kept here
    }
    b->syncNow();
    QCOMPARE(titles(*b->store), (QStringList {u"task 0"_s, u"task 1"_s, u"task 3"_s, u"task 4"_s}));

    // Once the server takes it, it goes up with the next run like any other.
    transport->poison.clear();
    c.syncNow();
    QCOMPARE(c.sync->syncError(), std::nullopt);
    QVERIFY(!c.isDirty(tasksTable, tasks[2].id));
    c.downloadsDone();
}

void TestSyncTwoDevices::attachmentsOfOneDeviceReachTheOther()
{
    // The uploads part of the store is not built yet: the file goes up the way it will, under
    // the account's path.
    MaintenanceTask task = makeTask(m_vessel, u"hull photo"_s);
    task.photoPaths = {u"hull_0.jpg"_s};
    const QByteArray bytes = QByteArray("JPEG bytes of the hull");
    const QString path = a->account + u'/' + RowCoding::uuidText(task.id) + u"/hull_0.jpg"_s;
    QVERIFY(!run(a->client->uploadFile(u"task_photos"_s, path, bytes, u"image/jpeg"_s)).error);
    a->store->addTask(task);
    a->syncNow();

    b->syncNow();
    QVERIFY(b->downloadsDone());
    QCOMPARE(b->files->loadAttachmentFile(u"hull_0.jpg"_s, u"task_photos"_s, b->userID()), std::optional(bytes));
}

void TestSyncTwoDevices::photosOfOneDeviceReachTheOther()
{
    // A guest's photo is stored whole under the path the guest names; a vessel's under the
    // account, the vessel's id and "photo.jpg". Both go up from A.
    GuestProfile guest(m_vessel);
    guest.firstName = u"Ana"_s;
    guest.photoPath = a->account + u'/' + RowCoding::uuidText(guest.id) + u'/'
        + RowCoding::uuidText(QUuid::createUuid()) + u"-photo.jpg"_s;
    const QByteArray guestBytes("JPEG bytes of a guest");
    QVERIFY(!run(a->guestPhotos->upload(guestBytes, guest.photoPath, u"image/jpeg"_s)).error);
    a->store->addGuestProfile(guest);

    const QString vesselKey = m_vessel.toString(QUuid::WithoutBraces).toLower();
    VesselProfile profile(m_vessel);
    profile.photoPath = vesselKey + u".jpg"_s;
    const QByteArray vesselBytes("JPEG bytes of the vessel");
    const QString vesselObject = a->account + u'/' + vesselKey + u"/photo.jpg"_s;
    QVERIFY(!run(a->client->uploadFile(u"vessel_photos"_s, vesselObject, vesselBytes, u"image/jpeg"_s)).error);
    a->store->saveVesselProfile(profile);
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);

    const int version = b->store->vesselPhotoCacheVersion();
    b->syncNow();
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QVERIFY(b->downloadsDone());
    QCOMPARE(
        b->files->loadAttachmentFile(*profile.photoPath, u"vessel_photos"_s, b->userID()), std::optional(vesselBytes));
    QCOMPARE(b->store->vesselPhotoCacheVersion(), version + 1);

    // The guest photo comes after the run, into memory only: the guest is not changed by it.
    auto photoOnB = [&]() -> std::optional<QByteArray> {
        for (const GuestProfile &g : b->store->guestProfiles()) {
            if (g.id == guest.id)
                return g.photoData;
        }
        return std::nullopt;
    };
    QTRY_COMPARE(photoOnB(), std::optional(guestBytes));
    QVERIFY(!b->isDirty(u"guest_profiles"_s, guest.id));
    QTRY_COMPARE(b->adapter->pendingGuestPhotos(), 0);

    // Both are here now: the next run fetches nothing and the screens need not redraw.
    b->syncNow();
    QVERIFY(b->downloadsDone());
    QCOMPARE(b->store->vesselPhotoCacheVersion(), version + 1);
    QCOMPARE(b->adapter->pendingGuestPhotos(), 0);
    QCOMPARE(photoOnB(), std::optional(guestBytes));

    a->store->deleteGuestProfile(guest.id);
    a->syncNow();
}

// Whichever operation names a file — a form, complete-and-log's copies for the next occurrence, the
// template library, the CSV import, the attached-document sheets — the file is in the cloud once
// the run that pushed the record is over, and the other machine gets it.
void TestSyncTwoDevices::everyFileARecordNamesReachesTheCloud()
{
    MaintenanceTask task = makeTask(m_vessel, u"Port engine oil & filter change"_s);
    task.recurringDays = 90;
    const QByteArray photo("JPEG bytes of the old filter");
    task.photoData = {photo};
    a->store->addTask(task);
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);

    completeTask(*a->store, *findTask(*a->store, task.id), u"Filter changed"_s, std::nullopt, std::nullopt,
        u"Loïc"_s, {}, {});
    const auto next = std::find_if(a->store->tasks().cbegin(), a->store->tasks().cend(),
        [&](const MaintenanceTask &t) { return t.id != task.id && t.title == task.title; });
    QVERIFY(next != a->store->tasks().cend());
    const MaintenanceTask nextTask = *next;
    QCOMPARE(nextTask.photoPaths, QList<QString> {RowCoding::uuidText(nextTask.id) + u"_0.jpg"_s});

    a->store->setSelectedVesselID(m_vessel);
    TaskTemplate fromLibrary;
    fromLibrary.title = u"Bilge pump test"_s;
    fromLibrary.recurringDays = 30;
    a->store->addTasksFromTemplates({fromLibrary}, QDateTime::currentDateTimeUtc());
    QCOMPARE(importTasksFromCSV(*a->store, u"Title,Category\nImpeller,Engine\n"_s).imported, 1);

    const CrewMember member(m_vessel, u"Émile"_s, u"Olivier"_s, CrewRole::captain);
    a->store->addCrewMember(member);
    CrewCertification certificate;
    certificate.customName = u"STCW Basic Safety"_s;
    certificate.documentName = u"stcw.pdf"_s;
    certificate.documentData = QByteArray("%PDF-1.4 certificate");
    addCertification(*a->store, certificate, member.id);

    ShipDocument document;
    document.title = u"Registry"_s;
    document.fileName = u"registry.pdf"_s;
    document.fileData = QByteArray("%PDF-1.4 registry");
    addShipDocument(*a->store, document);

    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    QCOMPARE(a->filesTheCloudLacks(), QStringList());
    QVERIFY(a->store->uploads().pendingUploads(a->userID()).isEmpty());

    b->syncNow();
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QVERIFY(b->downloadsDone());
    QCOMPARE(findTask(*b->store, nextTask.id).value_or(MaintenanceTask()).photoPaths, nextTask.photoPaths);
    QCOMPARE(b->files->loadAttachmentFile(nextTask.photoPaths.first(), u"task_photos"_s, b->userID()),
        std::optional(photo));
    QCOMPARE(b->filesTheCloudLacks(), QStringList());

    a->store->collection<CrewMember>().remove(member.id);
    const ShipDocument registry = a->store->documents().first(); // a copy: the call removes the stored one
    deleteShipDocument(*a->store, registry);
    a->syncNow();
}

#include "tst_sync_two_devices.moc"

QTEST_GUILESS_MAIN(TestSyncTwoDevices)
