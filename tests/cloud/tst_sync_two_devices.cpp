#include "SyncDevices.h"

#include "cloud/rows/SBTaskRow.h"
#include "cloud/sync/SyncErrors.h"

#include <QCoroTimer>
#include <QtTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString email = u"crew@example.com"_s;
const QString password = u"correct horse battery"_s;
const QString tasksTable = u"maintenance_tasks"_s;

MaintenanceTask makeTask(const QUuid &vessel, const QString &title)
{
    MaintenanceTask task;
    task.vesselID = vessel;
    task.title = title;
    task.dueDate = QDateTime(QDate(2030, 5, 1), QTime(12, 0), Qt::UTC);
    return task;
}

std::optional<MaintenanceTask> findTask(const AppViewModel &store, const QUuid &id)
{
    for (const MaintenanceTask &task : store.tasks()) {
        if (task.id == id)
            return task;
    }
    return std::nullopt;
}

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
class TestSyncTwoDevices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addsReachTheOtherDeviceAndStay();
    void deletesReachEveryDeviceIncludingTheLast();
    void editsOfDifferentRecordsBothSurvive();
    void editDuringRunSurvives();
    void clearedDueDateStaysCleared();
    void generatorTaskKeepsItsMeter();
    void serverStoppedMidRun();
    void refusedRefreshAppliesNothing();
    void stepThatNeverAnswersIsCut();
    void unencodableRecordStaysDirtyAndIsReported();
    void attachmentsOfOneDeviceReachTheOther();

private:
    // Both devices empty their task lists through the server before each test.
    void clearServerTasks();

    std::unique_ptr<SyncCloud> m_cloud;
    std::unique_ptr<SyncDevice> a;
    std::unique_ptr<SyncDevice> b;
    QUuid m_vessel;
};

// The two devices sign in once: the server limits sign-ins per minute.
void TestSyncTwoDevices::initTestCase()
{
    m_cloud = std::make_unique<SyncCloud>();
    if (!m_cloud->start(email, password))
        QSKIP(qPrintable(m_cloud->why()));
    NotificationCenter::resetShared();
    a = std::make_unique<SyncDevice>();
    b = std::make_unique<SyncDevice>();
    QVERIFY(a->signIn(*m_cloud, email, password));
    QVERIFY(b->signIn(*m_cloud, email, password));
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
    b->syncNow();
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QVERIFY(!b->store->vessels().isEmpty());
}

// Both devices end each test with no tasks and no service records, here and on the server.
void TestSyncTwoDevices::cleanup()
{
    a->downloadsDone();
    b->downloadsDone();
    a->sync->setStepHook({});
    a->sync->setStepTimeout(std::chrono::seconds(60));
    a->syncNow();
    a->store->setTasks({});
    a->store->setLogs({});
    a->syncNow();
    b->syncNow();
    QVERIFY(b->store->tasks().isEmpty());
}

void TestSyncTwoDevices::addsReachTheOtherDeviceAndStay()
{
    // B holds a task of its own already, so its collection is not empty when A's arrives.
    const MaintenanceTask mine = makeTask(m_vessel, u"B: bilge pump"_s);
    b->store->addTask(mine);
    b->syncNow();
    const MaintenanceTask theirs = makeTask(m_vessel, u"A: impeller"_s);
    a->store->addTask(theirs);
    a->syncNow();

    b->syncNow();
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QCOMPARE(titles(*b->store), (QStringList {u"A: impeller"_s, u"B: bilge pump"_s}));
    a->syncNow();
    QCOMPARE(titles(*a->store), (QStringList {u"A: impeller"_s, u"B: bilge pump"_s}));
    QVERIFY(b->sync->lastSyncDate().has_value());
}

void TestSyncTwoDevices::deletesReachEveryDeviceIncludingTheLast()
{
    const MaintenanceTask first = makeTask(m_vessel, u"oil change"_s);
    const MaintenanceTask last = makeTask(m_vessel, u"zincs"_s);
    a->store->addTask(first);
    a->store->addTask(last);
    a->syncNow();
    b->syncNow();
    QCOMPARE(b->store->tasks().size(), 2);

    b->store->deleteTask(first.id);
    b->syncNow();
    QVERIFY(b->tracker->deletedIds(tasksTable).isEmpty()); // confirmed, so cleared
    a->syncNow();
    QCOMPARE(titles(*a->store), QStringList {u"zincs"_s});

    // The last record of the collection goes the same way.
    a->store->deleteTask(last.id);
    a->syncNow();
    b->syncNow();
    QVERIFY(a->store->tasks().isEmpty());
    QVERIFY(b->store->tasks().isEmpty());
    a->syncNow();
    QVERIFY(a->store->tasks().isEmpty()); // nothing comes back
}

void TestSyncTwoDevices::editsOfDifferentRecordsBothSurvive()
{
    MaintenanceTask one = makeTask(m_vessel, u"one"_s);
    MaintenanceTask two = makeTask(m_vessel, u"two"_s);
    a->store->addTask(one);
    a->store->addTask(two);
    a->syncNow();
    b->syncNow();

    one.notes = u"edited on A"_s;
    a->store->updateTask(one);
    two.notes = u"edited on B"_s;
    b->store->updateTask(two);
    a->syncNow();
    b->syncNow();
    a->syncNow();
    for (SyncDevice *device : {a.get(), b.get()}) {
        QCOMPARE(findTask(*device->store, one.id)->notes, u"edited on A"_s);
        QCOMPARE(findTask(*device->store, two.id)->notes, u"edited on B"_s);
    }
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
    QVERIFY(a->isDirty(tasksTable, task.id));

    a->syncNow();
    b->syncNow();
    QCOMPARE(findTask(*b->store, task.id)->notes, u"second edit"_s);
    QVERIFY(findTask(*b->store, added.id).has_value());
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

#include "tst_sync_two_devices.moc"

QTEST_GUILESS_MAIN(TestSyncTwoDevices)
