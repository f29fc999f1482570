// A full sync run against corvanta-cloud on loopback: with 10,000 dirty tasks, and with nothing
// dirty over 20,000 tasks and 100,000 service records (times `--scale N`, default 1). The device
// keeps its local copy in a file, as the application does. Prints the time of each run and the
// number of HTTP requests it made. Never fails on time.

#include "SyncDevices.h"

#include "cloud/HttpTransport.h"
#include "cloud/rows/SBServiceLogRow.h"
#include "cloud/rows/SBTaskRow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
// Counts the requests that pass through it.
class CountingTransport final : public HttpTransport {
public:
    explicit CountingTransport(std::shared_ptr<HttpTransport> inner) : m_inner(std::move(inner)) { }
    QCoro::Task<HttpReply> send(HttpRequest request) override
    {
        ++count;
        const QString path = request.url.path();
        if (request.method == "POST" && path.contains(u"/rest/v1/"_s) && !path.contains(u"/rpc/"_s))
            ++upserts;
        co_return co_await m_inner->send(std::move(request));
    }
    qint64 count = 0;
    qint64 upserts = 0;

private:
    std::shared_ptr<HttpTransport> m_inner;
};

// Writes rows straight to the server, a thousand per request, so that the seeding does not take
// longer than the runs it prepares.
template <typename Record>
bool seed(SupabaseClient &client, const QString &table, const QList<Record> &records, const QString &user,
    const QString &account)
{
    for (qsizetype start = 0; start < records.size(); start += 1000) {
        QByteArray body = "[";
        for (qsizetype i = start; i < std::min(records.size(), start + 1000); ++i) {
            auto row = toRow(records[i], user, account);
            if (!row)
                return false;
            if (i > start)
                body += ',';
            body += SupabaseClient::encodeCloud(*row);
        }
        body += ']';
        if (run(client.upsertJSON(body, table)).error)
            return false;
    }
    return true;
}

void report(const char *what, qint64 ms, qint64 requests, const SyncManager &sync)
{
    std::printf("%-58s %9.2f s  %7lld requests  %s\n", what, double(ms) / 1000.0, static_cast<long long>(requests),
        sync.syncError() ? "with errors" : "ok");
    if (sync.syncError())
        std::printf("    %s\n", qPrintable(sync.syncError()->left(300)));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype scaleAt = arguments.indexOf(u"--scale"_s);
    const int scale = scaleAt > 0 && scaleAt + 1 < arguments.size() ? std::max(1, arguments[scaleAt + 1].toInt()) : 1;
    // `--push-only` runs the first scenario alone (for profiling the push).
    const bool pushOnly = arguments.contains(u"--push-only"_s);
    std::printf("scale %dx\n", scale);
    QTemporaryDir copies(QDir::currentPath() + u"/bench-sync-XXXXXX"_s);
    QLoggingCategory::setFilterRules(u"sync.info=false\nsync.warning=false"_s);
    const QString email = u"bench@example.com"_s;
    const QString password = u"bench password 1"_s;
    SyncCloud cloud;
    if (!cloud.start(email, password)) {
        std::printf("corvanta-cloud did not start: %s\n", qPrintable(cloud.why()));
        return 0;
    }

    // 1. Ten thousand new tasks pushed by one run.
    {
        auto transport = std::make_shared<CountingTransport>(SupabaseClient::makeSession());
        SyncDevice device;
        device.cache = LocalCacheDatabase::open(copies.filePath(u"first.sqlite"_s));
        if (!device.signIn(cloud.url(), cloud.anonKey(), email, password, transport)) {
            std::printf("sign-in failed\n");
            return 0;
        }
        device.sync->setStepTimeout(std::chrono::minutes(30)); // report the time, do not cut it
        Vessel vessel;
        vessel.name = u"Bench"_s;
        device.store->addVessel(vessel);
        QList<MaintenanceTask> tasks;
        tasks.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            MaintenanceTask task;
            task.vesselID = vessel.id;
            task.title = u"Task %1"_s.arg(i);
            task.dueDate = QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC).addDays(i % 700);
            tasks.append(task);
        }
        device.store->setTasks(tasks);
        QElapsedTimer tasksStep;
        qint64 tasksMs = 0;
        QObject::connect(device.sync.get(), &SyncManager::stepFinished, [&](const QString &label, const QString &) {
            if (label == u"vesselprofiles"_s)
                tasksStep.start();
            if (label == u"tasks"_s)
                tasksMs = tasksStep.elapsed();
        });
        transport->count = 0;
        transport->upserts = 0;
        QElapsedTimer clock;
        clock.start();
        device.syncNow();
        report("full run, 10,000 dirty tasks", clock.elapsed(), transport->count, *device.sync);
        std::printf("    of which the tasks step: %.2f s (the step time-out is 60 s); upsert requests: %lld; "
                    "tasks still dirty: %lld\n",
            double(tasksMs) / 1000.0, static_cast<long long>(transport->upserts),
            static_cast<long long>(device.tracker->dirtyIDs(u"maintenance_tasks"_s).size()));

        if (pushOnly)
            return 0;
        // Clear the server for the second scenario.
        device.store->setTasks({});
        device.sync->setStepTimeout(std::chrono::minutes(30));
        device.syncNow();
    }

    // 2. Nothing dirty over 20,000 tasks and 100,000 service records.
    {
        auto transport = std::make_shared<CountingTransport>(SupabaseClient::makeSession());
        SyncDevice device;
        device.cache = LocalCacheDatabase::open(copies.filePath(u"second.sqlite"_s));
        if (!device.signIn(cloud.url(), cloud.anonKey(), email, password, transport)) {
            std::printf("sign-in failed\n");
            return 0;
        }
        const QUuid vessel = QUuid::createUuid();
        QList<MaintenanceTask> tasks;
        for (int i = 0; i < 20000 * scale; ++i) {
            MaintenanceTask task;
            task.vesselID = vessel;
            task.title = u"Task %1"_s.arg(i);
            task.notes = u"Check and log"_s;
            tasks.append(task);
        }
        QList<ServiceLog> logs;
        for (int i = 0; i < 100000 * scale; ++i) {
            ServiceLog log;
            log.vesselID = vessel;
            log.taskTitle = u"Task %1"_s.arg(i % (20000 * scale));
            log.completedDate = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC).addSecs(i * 60);
            logs.append(log);
        }
        QElapsedTimer seeding;
        seeding.start();
        if (!seed(*device.client, u"maintenance_tasks"_s, tasks, device.userID(), device.account)
            || !seed(*device.client, u"service_logs"_s, logs, device.userID(), device.account)) {
            std::printf("seeding failed\n");
            return 0;
        }
        std::printf("(seeded %d rows in %.1f s)\n", 120000 * scale, double(seeding.elapsed()) / 1000.0);

        device.sync->setStepTimeout(std::chrono::minutes(30));
        QElapsedTimer first;
        first.start();
        device.syncNow(); // the first run brings everything down
        report("first run on an empty device, pulls every row", first.elapsed(), transport->count, *device.sync);
        transport->count = 0;
        // The time of each step, to compare with the step time-out.
        QList<std::pair<qint64, QString>> steps;
        QElapsedTimer step;
        QObject::connect(device.sync.get(), &SyncManager::stepFinished, [&](const QString &label, const QString &) {
            steps.append({step.restart(), label});
        });
        QElapsedTimer clock;
        clock.start();
        step.start();
        device.syncNow();
        report("run with nothing dirty (target 1.5 s at 1x, 5 s at 4x)", clock.elapsed(), transport->count, *device.sync);
        std::sort(steps.begin(), steps.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
        for (qsizetype i = 0; i < std::min<qsizetype>(3, steps.size()); ++i)
            std::printf("    step %-14s %6.2f s\n", qPrintable(steps[i].second), double(steps[i].first) / 1000.0);
        std::printf("    tasks %lld, logs %lld after the run\n", static_cast<long long>(device.store->tasks().size()),
            static_cast<long long>(device.store->logs().size()));
    }
    return 0;
}
