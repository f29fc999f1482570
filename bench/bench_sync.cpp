// A full sync run against corvanta-cloud on loopback: with 10,000 dirty tasks, and with nothing
// dirty over 20,000 tasks (two in three with a due date) and 100,000 service records (times
// `--scale N`, default 1). The device
// keeps its local copy in a file, as the application does. Prints the time of each run and the
// number of HTTP requests it made. Never fails on time.
//
// The push of the first run is compared with the server's own insert of the same rows: the
// requests the tasks step sent are kept, the rows removed from the server, and the same requests
// sent again one after another with nothing of the client in between. Both are taken in several
// rounds of fresh tasks, and the medians printed: one round alone swings with the machine's load.
//
// Last, a run pulls what another device changed (1% of the tasks edited, a few added and removed)
// while a 2 ms timer beats: the longest gap between beats is the longest the window would freeze.
// The first run of the second device, which pulls every row, beats the same way.
//
// usage: bench_sync [--scale N] [--push-only] [--first-pull-only] [--rounds N]
//   --scale N          N times the rows (the dirty tasks of the first run as well)
//   --push-only        the first run and its comparison alone (for profiling the push)
//   --first-pull-only  the second device's first run alone (its rows seeded, then pulled once)
//   --rounds N     how many times the push is taken and compared, default 5; the medians are printed

#include "Heartbeat.h"
#include "SyncDevices.h"

#include "cloud/HttpTransport.h"
#include "cloud/rows/SBServiceLogRow.h"
#include "cloud/rows/SBTaskRow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
bool isUpsert(const HttpRequest &request)
{
    const QString path = request.url.path();
    return request.method == "POST" && path.contains(u"/rest/v1/"_s) && !path.contains(u"/rpc/"_s);
}

// Counts the requests that pass through it. While `keepUpsertsTo` names a table, it also keeps a
// copy of each upsert to that table with the times it left and its answer came back.
class CountingTransport final : public HttpTransport {
public:
    struct Kept {
        HttpRequest request;
        qint64 sentNs = 0; // on `clock`
        qint64 answeredNs = -1; // -1 while in flight, or when no answer came
    };

    explicit CountingTransport(std::shared_ptr<HttpTransport> inner) : m_inner(std::move(inner)) { clock.start(); }
    QCoro::Task<HttpReply> send(HttpRequest request) override
    {
        ++count;
        if (!isUpsert(request))
            co_return co_await m_inner->send(std::move(request));
        ++upserts;
        if (keepUpsertsTo.isEmpty() || !request.url.path().endsWith(u'/' + keepUpsertsTo))
            co_return co_await m_inner->send(std::move(request));
        const qsizetype at = kept.size();
        kept.append({request, clock.nsecsElapsed()});
        HttpReply reply = co_await m_inner->send(std::move(request));
        if (at < kept.size()) // not taken away meanwhile
            kept[at].answeredNs = clock.nsecsElapsed();
        co_return reply;
    }
    qint64 count = 0;
    qint64 upserts = 0;
    QString keepUpsertsTo;
    QList<Kept> kept;
    QElapsedTimer clock;

private:
    std::shared_ptr<HttpTransport> m_inner;
};

// What the kept upserts of a run show: the time from the first leaving to the last answer, and how
// much of it had no upsert on its way (the client working between two batches).
struct PushWindow {
    qint64 spanNs = 0;
    qint64 idleNs = 0;
    int mostInFlight = 0;
    bool complete = true; // every upsert answered
};

PushWindow pushWindow(const QList<CountingTransport::Kept> &kept)
{
    PushWindow window;
    if (kept.isEmpty())
        return window;
    // Sweep the leavings and answers in time order; an answer sorts before a leaving at the same time.
    QList<std::pair<qint64, int>> events;
    for (const CountingTransport::Kept &k : kept) {
        if (k.answeredNs < 0) {
            window.complete = false;
            continue;
        }
        events.append({k.sentNs, +1});
        events.append({k.answeredNs, -1});
    }
    std::sort(events.begin(), events.end());
    if (events.isEmpty())
        return window;
    window.spanNs = events.last().first - events.first().first;
    int inFlight = 0;
    qint64 idleSince = 0;
    for (const auto &[at, change] : std::as_const(events)) {
        if (inFlight == 0 && change > 0 && at > events.first().first)
            window.idleNs += at - idleSince;
        inFlight += change;
        window.mostInFlight = std::max(window.mostInFlight, inFlight);
        if (inFlight == 0)
            idleSince = at;
    }
    return window;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Replayed {
    qint64 ns = 0;
    int failed = 0;
    QString firstFailure;
    qsizetype rowsAnswered = 0;
};

// Sends `requests` one after another, each answered before the next leaves, and times that alone:
// the replies are read only after the clock stops.
QCoro::Task<Replayed> replay(HttpTransport &transport, QList<HttpRequest> requests)
{
    Replayed out;
    QList<HttpReply> replies;
    replies.reserve(requests.size());
    QElapsedTimer clock;
    clock.start();
    for (const HttpRequest &request : std::as_const(requests)) {
        HttpRequest copy = request; // the body is shared, not copied
        HttpReply reply = co_await transport.send(std::move(copy));
        replies.append(std::move(reply));
    }
    out.ns = clock.nsecsElapsed();
    for (const HttpReply &reply : std::as_const(replies)) {
        if (!reply.isHttp || reply.status < 200 || reply.status >= 300) {
            if (out.failed++ == 0)
                out.firstFailure = u"[%1] %2"_s.arg(reply.status).arg(QString::fromUtf8(reply.body.left(300)));
            continue;
        }
        const QJsonDocument rows = QJsonDocument::fromJson(reply.body);
        out.rowsAnswered += rows.isArray() ? rows.array().size() : (rows.isObject() ? 1 : 0);
    }
    co_return out;
}

// Removes every row of `table` in the account, as the kept request `like` was signed, in one request.
bool clearTable(HttpTransport &transport, const CloudConfig &config, const QString &table, const QString &account,
    const HttpRequest &like)
{
    HttpRequest removal;
    removal.method = "DELETE";
    removal.url = QUrl(config.restBase() + u'/' + table + u"?account_id=eq."_s + account);
    for (const auto &[name, value] : like.headers) {
        if (name.compare("prefer", Qt::CaseInsensitive) != 0 && name.compare("content-type", Qt::CaseInsensitive) != 0)
            removal.setHeader(name, value);
    }
    const auto reply = run(transport.send(std::move(removal)));
    if (reply.error || !reply.value || reply.value->status >= 300) {
        const QString why = reply.value
            ? u"[%1] %2"_s.arg(reply.value->status).arg(QString::fromUtf8(reply.value->body.left(300)))
            : u"no reply"_s;
        std::printf("clearing %s failed: %s\n", qPrintable(table), qPrintable(why));
        return false;
    }
    return true;
}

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

// A heartbeat through sync runs, with the moment each step ended on its clock, so that each freeze
// over 50 ms can be named by the step that ended next: the one that was running.
class WatchedRuns {
public:
    explicit WatchedRuns(SyncManager &sync)
    {
        m_connection
            = QObject::connect(&sync, &SyncManager::stepFinished, [this](const QString &label, const QString &) {
                  m_stepEnds.append({heartbeat.elapsedNs(), label});
              });
    }
    ~WatchedRuns() { QObject::disconnect(m_connection); }
    WatchedRuns(const WatchedRuns &) = delete;
    WatchedRuns &operator=(const WatchedRuns &) = delete;

    void start()
    {
        m_stepEnds.clear();
        heartbeat.start();
    }
    void stop() { heartbeat.stop(); }

    void printFreezes() const
    {
        for (const Heartbeat::Gap &gap : heartbeat.gaps()) {
            QString during = u"after the last step"_s;
            for (const auto &[at, label] : std::as_const(m_stepEnds)) {
                if (at >= gap.endedNs - qint64(gap.ms * 1e6)) {
                    during = u"in the step "_s + label;
                    break;
                }
            }
            std::printf("    froze %.1f ms %s\n", gap.ms, qPrintable(during));
        }
        std::fflush(stdout);
    }

    Heartbeat heartbeat;

private:
    QList<std::pair<qint64, QString>> m_stepEnds;
    QMetaObject::Connection m_connection;
};

// Runs the event loop for a moment: the work a run leaves to the next turns is done then.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(200), &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype scaleAt = arguments.indexOf(u"--scale"_s);
    const int scale = scaleAt > 0 && scaleAt + 1 < arguments.size() ? std::max(1, arguments[scaleAt + 1].toInt()) : 1;
    // `--push-only` runs the first scenario and its comparison alone (for profiling the push).
    const bool pushOnly = arguments.contains(u"--push-only"_s);
    const bool firstPullOnly = arguments.contains(u"--first-pull-only"_s);
    const qsizetype roundsAt = arguments.indexOf(u"--rounds"_s);
    const int rounds
        = roundsAt > 0 && roundsAt + 1 < arguments.size() ? std::max(1, arguments[roundsAt + 1].toInt()) : 5;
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

    // 1. Ten thousand new tasks pushed by one run, then by `rounds` - 1 more runs that each push
    // ten thousand others in their place, so that the push and its comparison are taken more than
    // once on a machine whose load comes and goes.
    if (!firstPullOnly) {
        const QString table = u"maintenance_tasks"_s;
        const int dirty = 10000 * scale;
        const QString many = QLocale(QLocale::English).toString(dirty); // "10,000"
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
        auto newTasks = [&] {
            QList<MaintenanceTask> tasks;
            tasks.reserve(dirty);
            for (int i = 0; i < dirty; ++i) {
                MaintenanceTask task;
                task.vesselID = vessel.id;
                task.title = u"Task %1"_s.arg(i);
                task.dueDate = QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC).addDays(i % 700);
                tasks.append(task);
            }
            return tasks;
        };
        QElapsedTimer tasksStep;
        qint64 tasksMs = 0;
        QObject::connect(device.sync.get(), &SyncManager::stepFinished, [&](const QString &label, const QString &) {
            if (label == u"vesselprofiles"_s)
                tasksStep.start();
            if (label == u"tasks"_s)
                tasksMs = tasksStep.elapsed();
        });

        // The push against the server's own insert of it. The step's push is timed from the first
        // of its upserts leaving to the last answer coming back: it leaves out the listing of the
        // server's rows before and the merge after, which the whole step's time (beside it) holds.
        // The replay sends the very requests (URL and query, headers, bodies) over the same kind of
        // session, each answered before the next leaves, into a table cleared of those rows, so
        // that the server inserts them as it did for the step.
        QList<double> pushTimes;
        QList<double> straightTimes;
        QList<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            if (round == 0) {
                device.store->setTasks(newTasks());
            } else {
                // The server was cleared after the last round; the tasks it had are gone here too,
                // without their removal to push.
                QList<QUuid> pushed;
                for (const MaintenanceTask &task : device.store->tasks())
                    pushed.append(task.id);
                device.store->setTasks(newTasks());
                device.tracker->clearDeleted(table, pushed);
            }
            transport->count = 0;
            transport->upserts = 0;
            transport->kept.clear();
            transport->keepUpsertsTo = table;
            QElapsedTimer clock;
            clock.start();
            device.syncNow();
            transport->keepUpsertsTo.clear();
            if (round == 0) {
                report(qPrintable(u"full run, %1 dirty tasks"_s.arg(many)), clock.elapsed(), transport->count,
                    *device.sync);
                std::printf("    of which the tasks step: %.2f s (the step time-out is 60 s); upsert requests: %lld; "
                            "tasks still dirty: %lld\n",
                    double(tasksMs) / 1000.0, static_cast<long long>(transport->upserts),
                    static_cast<long long>(device.tracker->dirtyIDs(table).size()));
            } else if (device.sync->syncError()) {
                std::printf("    round %d: the run ended with errors: %s\n", round + 1,
                    qPrintable(device.sync->syncError()->left(300)));
            }
            std::fflush(stdout);

            const QList<CountingTransport::Kept> kept = std::exchange(transport->kept, {});
            const PushWindow push = pushWindow(kept);
            if (kept.isEmpty() || !push.complete) {
                std::printf("    round %d: the push to %s was not kept whole (%lld upserts): no comparison\n",
                    round + 1, qPrintable(table), static_cast<long long>(kept.size()));
                if (kept.isEmpty())
                    break; // nothing to clear the server with
            }
            const HttpRequest &signedLike = kept.first().request;
            if (!clearTable(*transport, device.client->config(), table, device.account, signedLike))
                return 0;
            if (kept.isEmpty() || !push.complete)
                continue;
            QList<HttpRequest> requests;
            requests.reserve(kept.size());
            for (const CountingTransport::Kept &k : kept)
                requests.append(k.request);
            auto straight = SupabaseClient::makeSession();
            const auto replayed = run(replay(*straight, requests));
            // Leave the server as the next round or the second scenario expects it: without the rows.
            if (!clearTable(*transport, device.client->config(), table, device.account, signedLike))
                return 0;
            if (replayed.error || !replayed.value) {
                std::printf("    round %d: the replay did not finish\n", round + 1);
                continue;
            }
            const double pushS = double(push.spanNs) / 1e9;
            const double straightS = double(replayed.value->ns) / 1e9;
            std::printf("    round %d: the step's push %.2f s, the same requests straight %.2f s, ratio %.2f; whole "
                        "tasks step %.2f s; %lld upserts, at most %d on their way at once, none for %.3f s\n",
                round + 1, pushS, straightS, straightS > 0 ? pushS / straightS : 0.0, double(tasksMs) / 1000.0,
                static_cast<long long>(kept.size()), push.mostInFlight, double(push.idleNs) / 1e9);
            if (replayed.value->failed > 0)
                std::printf("    %d replayed requests failed, the first %s\n", replayed.value->failed,
                    qPrintable(replayed.value->firstFailure));
            if (replayed.value->rowsAnswered != dirty)
                std::printf("    the replay's answers name %lld rows, not %d\n",
                    static_cast<long long>(replayed.value->rowsAnswered), dirty);
            std::fflush(stdout);
            if (replayed.value->failed == 0 && straightS > 0) {
                pushTimes.append(pushS);
                straightTimes.append(straightS);
                ratios.append(pushS / straightS);
            }
        }
        if (!ratios.isEmpty()) {
            std::printf("push of %s tasks (median of %lld rounds): the step's push %.2f s; the same requests sent "
                        "straight to the server %.2f s; ratio %.2f (target ≤ 1.3; each round's own ratio, "
                        "%.2f to %.2f)\n",
                qPrintable(many), static_cast<long long>(ratios.size()), median(pushTimes), median(straightTimes),
                median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
            std::fflush(stdout);
        }
        if (pushOnly)
            return 0;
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
            // Due dates as a fleet's tasks have them, past and to come: their alerts are scheduled
            // as they arrive.
            if (i % 3 != 0)
                task.dueDate = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC).addDays(i % 900);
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
        {
            // The first run brings everything down, with the heartbeat of the third scenario.
            WatchedRuns watched(*device.sync);
            first.start();
            watched.start();
            device.syncNow();
            watched.stop();
            report("first run on an empty device, pulls every row", first.elapsed(), transport->count, *device.sync);
            std::printf(
                "    longest the event loop did not answer: %.1f ms (target < 50 ms)\n", watched.heartbeat.longestMs());
            watched.printFreezes();
        }
        if (firstPullOnly)
            return 0;
        // The run's save (its records and their stamps) is written on the copy's writer thread; the
        // next run starts once it is.
        QElapsedTimer writing;
        writing.start();
        device.cache->finishWrites();
        std::printf("    its save, written on the local copy's writer thread after the run: %.2f s more\n",
            double(writing.elapsed()) / 1000.0);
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
        report(
            "run with nothing dirty (target 1.5 s at 1x, 5 s at 4x)", clock.elapsed(), transport->count, *device.sync);
        std::sort(steps.begin(), steps.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
        for (qsizetype i = 0; i < std::min<qsizetype>(3, steps.size()); ++i)
            std::printf("    step %-14s %6.2f s\n", qPrintable(steps[i].second), double(steps[i].first) / 1000.0);
        std::printf("    tasks %lld, logs %lld after the run\n", static_cast<long long>(device.store->tasks().size()),
            static_cast<long long>(device.store->logs().size()));

        // 3. A run that pulls what another device did: tasks edited, added and removed on the
        // server. The merge and the apply run between two awaits, so they freeze the event loop
        // for as long as they take; a 2 ms timer beats through the whole run, and the longest gap
        // between two beats is the longest freeze (the window would not answer for that long).
        QList<MaintenanceTask> elsewhere;
        for (int i = 0; i < 200 * scale; ++i) {
            MaintenanceTask task = tasks[(qsizetype(i) * 97) % tasks.size()];
            task.notes = u"Changed elsewhere %1"_s.arg(i);
            elsewhere.append(task);
        }
        for (int i = 0; i < 20 * scale; ++i) {
            MaintenanceTask task;
            task.vesselID = vessel;
            task.title = u"Added elsewhere %1"_s.arg(i);
            elsewhere.append(task);
        }
        if (!seed(*device.client, u"maintenance_tasks"_s, elsewhere, device.userID(), device.account)) {
            std::printf("changing the tasks on the server failed\n");
            return 0;
        }
        const int removedElsewhere = 10 * scale;
        for (int i = 0; i < removedElsewhere; ++i) {
            const QUuid id = tasks[(qsizetype(i) * 389 + 7) % tasks.size()].id;
            if (run(device.client->deleteRow(u"maintenance_tasks"_s, id)).error) {
                std::printf("removing a task on the server failed\n");
                return 0;
            }
        }
        // Each freeze over 50 ms is named by the step that ended next.
        WatchedRuns watched(*device.sync);
        transport->count = 0;
        QElapsedTimer runClock;
        runClock.start();
        watched.start();
        device.syncNow();
        settle(); // what the run's save leaves for the event loop
        watched.stop();
        report(qPrintable(u"run pulling %1 changed, %2 new and %3 removed tasks"_s.arg(200 * scale).arg(20 * scale).arg(
                   removedElsewhere)),
            runClock.elapsed(), transport->count, *device.sync);
        std::printf("    longest the event loop did not answer: %.1f ms (target < 50 ms); tasks %lld after the run\n",
            watched.heartbeat.longestMs(), static_cast<long long>(device.store->tasks().size()));
        watched.printFreezes();
    }
    return 0;
}
