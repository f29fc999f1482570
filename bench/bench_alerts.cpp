// The due-date alerts at fleet size: 80,000 tasks with due dates over the next 400 days, on five
// vessels, in a zone with daylight saving. Reports the main thread's time for:
//  - scheduling the 80,000 alerts, one scheduleDueNotification per task (target under 50 ms);
//  - a first pull of the 80,000 tasks into an empty store, against the same pull of tasks without
//    due dates (the difference is what the alerts cost the pull), and the same for 80,000 overdue
//    tasks, which schedule nothing;
//  - handing the pending alerts' rows to the local copy's writer (the coalesced save);
//  - moving and removing one alert among 80,000 (median and worst of 2,000);
//  - reading the 80,000 kept alerts back at a start;
//  - the timer's pass over the alerts of one day.
// It never fails on time.

#include "BenchStore.h"
#include "BenchTiming.h"
#include "model/Clock.h"
#include "store/DueAlerts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int taskCount = 80'000;

QList<MaintenanceTask> makeTasks(const QList<Vessel> &vessels, const QDateTime &now, bool overdue)
{
    QRandomGenerator rng(3);
    const QString titles[] = {u"Change engine oil and filters"_s, u"Replace raw-water impeller"_s,
        u"Inspect anodes"_s, u"Service watermaker membranes"_s, u"Test bilge pump float switches"_s};
    QList<MaintenanceTask> tasks;
    tasks.reserve(taskCount);
    for (int i = 0; i < taskCount; ++i) {
        MaintenanceTask task;
        task.vesselID = vessels[rng.bounded(int(vessels.size()))].id;
        task.title = titles[rng.bounded(5)];
        const qint64 seconds = 86400 + rng.bounded(400 * 86400);
        task.dueDate = now.addSecs(overdue ? -seconds : seconds);
        tasks.append(std::move(task));
    }
    return tasks;
}

QList<MaintenanceTask> undated(QList<MaintenanceTask> tasks)
{
    for (MaintenanceTask &task : tasks)
        task.dueDate.reset();
    return tasks;
}

QList<Vessel> makeVessels()
{
    QList<Vessel> vessels;
    for (int v = 0; v < 5; ++v)
        vessels.append(Vessel(u"Vessel %1"_s.arg(v), u"Motor yacht"_s, 90, 1000 + v));
    return vessels;
}

// The median of `runs` figures, each in milliseconds, that `run` measures itself.
template <typename Run>
double medianOf(int runs, Run run)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times.append(run());
    std::sort(times.begin(), times.end());
    return times[runs / 2];
}

// A first pull of `tasks` into an empty store, the pull alone.
double pullMilliseconds(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks)
{
    return medianOf(5, [&] {
        BenchStore s;
        s.store.applyRemote([&] { s.store.setVessels(vessels); });
        QElapsedTimer t;
        t.start();
        s.store.applyRemote([&] { s.store.setTasks(tasks); });
        const double ms = t.nsecsElapsed() / 1e6;
        s.cache->finishWrites();
        return ms;
    });
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Clock::Override clock(now, QTimeZone("Europe/Berlin"));
    const QList<Vessel> vessels = makeVessels();
    const QList<MaintenanceTask> future = makeTasks(vessels, now, false);
    const QList<MaintenanceTask> overdue = makeTasks(vessels, now, true);
    std::printf("%d tasks with due dates, 5 vessels, Europe/Berlin\n", taskCount);

    BenchStore s;
    s.store.applyRemote([&] {
        s.store.setVessels(vessels);
        s.store.setTasks(future);
    });
    DueAlerts &alerts = s.store.dueAlerts();
    const QList<MaintenanceTask> &tasks = s.store.tasks();
    QList<QUuid> ids;
    ids.reserve(tasks.size());
    for (const MaintenanceTask &task : tasks)
        ids.append(task.id);

    const double scheduling = medianOf(5, [&] {
        s.store.removeDueNotifications(ids);
        QElapsedTimer t;
        t.start();
        for (const MaintenanceTask &task : tasks)
            s.store.scheduleDueNotification(task);
        return t.nsecsElapsed() / 1e6;
    });
    std::printf("scheduling %lld alerts, one scheduleDueNotification per task: %.1f ms (target under 50 ms)\n",
        static_cast<long long>(alerts.pendingCount()), scheduling);

    const double pullDated = pullMilliseconds(vessels, future);
    const double pullUndated = pullMilliseconds(vessels, undated(future));
    std::printf("first pull of the tasks into an empty store: %.1f ms with due dates, %.1f ms without: the alerts "
                "cost the pull %.1f ms\n",
        pullDated, pullUndated, pullDated - pullUndated);
    const double pullOverdue = pullMilliseconds(vessels, overdue);
    const double pullOverdueUndated = pullMilliseconds(vessels, undated(overdue));
    std::printf("first pull of %d overdue tasks: %.1f ms with due dates, %.1f ms without: %.1f ms for alerts that "
                "never fire\n",
        taskCount, pullOverdue, pullOverdueUndated, pullOverdue - pullOverdueUndated);

    {
        s.store.removeDueNotifications(ids);
        alerts.save();
        for (const MaintenanceTask &task : tasks)
            s.store.scheduleDueNotification(task);
        QElapsedTimer t;
        t.start();
        alerts.save();
        std::printf("handing the rows of %lld new alerts to the writer thread: %.1f ms\n",
            static_cast<long long>(alerts.pendingCount()), t.nsecsElapsed() / 1e6);
        s.cache->finishWrites();
    }

    {
        QRandomGenerator rng(9);
        QList<double> moves;
        QList<double> removals;
        for (int i = 0; i < 2000; ++i) {
            const MaintenanceTask &task = tasks[rng.bounded(int(tasks.size()))];
            const QDateTime moved = now.addSecs(86400 + rng.bounded(400 * 86400));
            QElapsedTimer t;
            t.start();
            alerts.schedule(task.id, moved);
            moves.append(t.nsecsElapsed() / 1e3);
            t.restart();
            alerts.remove({task.id});
            removals.append(t.nsecsElapsed() / 1e3);
            alerts.schedule(task.id, *task.dueDate);
        }
        std::sort(moves.begin(), moves.end());
        std::sort(removals.begin(), removals.end());
        std::printf("one alert among %lld: moved in %.2f µs (median; worst %.1f µs), removed in %.2f µs (worst %.1f "
                    "µs)\n",
            static_cast<long long>(alerts.pendingCount()), moves[1000], moves.last(), removals[1000], removals.last());
    }

    {
        alerts.save();
        s.store.saveLocal();
        s.cache->finishWrites();
        QElapsedTimer t;
        t.start();
        alerts.load(s.store.currentStorageUserKey());
        std::printf("reading %lld kept alerts back at a start: %.1f ms\n",
            static_cast<long long>(alerts.pendingCount()), t.nsecsElapsed() / 1e6);
    }

    {
        const std::optional<QDateTime> next = alerts.nextMoment();
        const qsizetype before = alerts.pendingCount();
        clock.setNow(next->addSecs(60));
        QElapsedTimer t;
        t.start();
        alerts.showDue();
        std::printf("the timer's pass over one day's %lld alerts: %.2f ms\n",
            static_cast<long long>(before - alerts.pendingCount()), t.nsecsElapsed() / 1e6);
    }
    s.cache->finishWrites();
    std::printf("peak resident memory: %.0f MB\n", peakResidentMB());
    return 0;
}
