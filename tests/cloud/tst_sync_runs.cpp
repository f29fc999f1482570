#include "SyncDevices.h"

#include "model/Clock.h"

#include <QCoroTimer>
#include <QtTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString email = u"purser@example.com"_s;
const QString password = u"correct horse battery"_s;
constexpr qint64 stuckLimitSeconds = 300;

// The server's transport; `onTaskAnswer`, when set, is called as each answer to a read of the task
// table comes back, before the step sees it.
class WatchedTransport final : public HttpTransport {
public:
    explicit WatchedTransport(std::shared_ptr<HttpTransport> inner) : m_inner(std::move(inner)) { }
    QCoro::Task<HttpReply> send(HttpRequest request) override
    {
        const bool taskRead = request.method == "GET" && request.url.path().endsWith(u"/rest/v1/maintenance_tasks"_s);
        HttpReply reply = co_await m_inner->send(std::move(request));
        if (taskRead && onTaskAnswer)
            onTaskAnswer();
        co_return reply;
    }
    std::function<void()> onTaskAnswer;

private:
    std::shared_ptr<HttpTransport> m_inner;
};

} // namespace

// One synchronisation run at a time: a run that has gone silent for longer than the limit is
// told to stop and replaced only once it has stopped; a run that is long but keeps making
// progress is never replaced. Time passes on the clock the engine reads, not on the wall.
class TestSyncRuns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void stuckRunStopsBeforeTheNextBegins();
    void longFirstPullWhoseAnswersKeepComingIsNotReplaced();

private:
    std::unique_ptr<SyncCloud> m_cloud;
    std::unique_ptr<SyncDevice> m_device;
    QUuid m_vessel;
};

void TestSyncRuns::initTestCase()
{
    m_cloud = std::make_unique<SyncCloud>();
    if (!m_cloud->start(email, password))
        QSKIP(qPrintable(m_cloud->why()));
    NotificationCenter::resetShared();
    m_device = std::make_unique<SyncDevice>();
    QVERIFY(m_device->signIn(*m_cloud, email, password));
    Vessel vessel;
    vessel.name = u"Sea Breeze"_s;
    m_vessel = vessel.id;
    m_device->store->addVessel(vessel);
    m_device->syncNow();
    QCOMPARE(m_device->sync->syncError(), std::nullopt);
}

// The tasks step of a run hangs past the limit without a word from the server; the next call
// finds the run stuck. The stuck run stops at once, records no failure, and the new run's first
// step begins only after the stuck run has ended. The hung step wakes later and changes nothing.
void TestSyncRuns::stuckRunStopsBeforeTheNextBegins()
{
    SyncManager &sync = *m_device->sync;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    Clock::Override clock(start);
    const MaintenanceTask task = makeTask(m_vessel, u"bilge pump"_s);
    m_device->store->addTask(task);

    QStringList events;
    bool hung = false;
    bool woke = false;
    sync.setStepHook([&](QString label) -> QCoro::Task<> {
        events << label;
        if (label != u"tasks"_s || std::exchange(hung, true))
            co_return;
        clock.setNow(start.addSecs(stuckLimitSeconds + 1));
        sync.requestFullSync([&] { events << u"second call over"_s; });
        co_await QCoro::sleepFor(std::chrono::milliseconds(400));
        woke = true;
    });
    const QMetaObject::Connection ended
        = connect(&sync, &SyncManager::runFinished, this, [&] { events << u"run ended"_s; });
    QTest::ignoreMessage(QtWarningMsg, "⚠️ isSyncing stuck for >5 min — force resetting");

    sync.requestFullSync([&] { events << u"first call over"_s; });
    QTRY_VERIFY_WITH_TIMEOUT(events.contains(u"second call over"_s), 20000);
    QTRY_VERIFY(woke);
    disconnect(ended);
    sync.setStepHook({});

    const QStringList labels = SyncManager::stepLabels();
    const QStringList expected
        = QStringList {u"vessels"_s, u"vesselprofiles"_s, u"tasks"_s, u"run ended"_s, u"first call over"_s} + labels
        + QStringList {u"run ended"_s, u"second call over"_s};
    QCOMPARE(events, expected);
    QVERIFY(!sync.isSyncing());
    QCOMPARE(sync.syncError(), std::nullopt);
    // The new run pushed the task; the hung step, woken after the new run had begun, undid nothing.
    QVERIFY(!m_device->isDirty(u"maintenance_tasks"_s, task.id));
    QCOMPARE(m_device->store->tasks().size(), 1);

    // The engine is free again: the next call runs.
    m_device->syncNow();
    QCOMPARE(sync.syncError(), std::nullopt);
    m_device->store->collection<MaintenanceTask>().remove(task.id);
    m_device->syncNow();
}

// A first pull of many rows, page after page, passes the limit; each page comes well within it.
// A call made meanwhile is turned away, and the pull finishes with every row.
void TestSyncRuns::longFirstPullWhoseAnswersKeepComingIsNotReplaced()
{
    QList<MaintenanceTask> tasks;
    for (int i = 0; i < 250; ++i)
        tasks.append(makeTask(m_vessel, u"task %1"_s.arg(i)));
    m_device->store->setTasks(tasks);
    m_device->syncNow();
    QCOMPARE(m_device->sync->syncError(), std::nullopt);

    const QDateTime start = QDateTime::currentDateTimeUtc();
    Clock::Override clock(start);
    auto transport = std::make_shared<WatchedTransport>(SupabaseClient::makeSession());
    SyncDevice newcomer;
    QVERIFY(newcomer.signIn(m_cloud->url(), m_cloud->anonKey(), email, password, transport));
    int answers = 0;
    int runsEnded = 0;
    connect(newcomer.sync.get(), &SyncManager::runFinished, this, [&] { ++runsEnded; });
    // Each answer takes two minutes; the listing and three pages take eight.
    transport->onTaskAnswer = [&] {
        clock.setNow(start.addSecs(120 * ++answers));
        if (answers == 3)
            newcomer.sync->requestFullSync();
    };
    QTest::ignoreMessage(QtInfoMsg, "⏭ syncAll skipped — already syncing");
    newcomer.syncNow();
    transport->onTaskAnswer = {};

    QVERIFY2(answers >= 4, qPrintable(QString::number(answers)));
    QVERIFY(120 * answers > stuckLimitSeconds);
    QCOMPARE(runsEnded, 1);
    QCOMPARE(newcomer.sync->syncError(), std::nullopt);
    QCOMPARE(newcomer.store->tasks().size(), tasks.size());

    m_device->store->setTasks({});
    m_device->syncNow();
}

QTEST_GUILESS_MAIN(TestSyncRuns)
#include "tst_sync_runs.moc"
