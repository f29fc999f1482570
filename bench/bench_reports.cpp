// The reports centre on a large fleet: 100,000 maintenance tasks and 100,000 service records of
// five vessels. The centre recounts the chosen report on every filter change, so the count of the
// task report (status, categories, trigger, date range), of the service history (categories, date
// range) and of the squawk report are measured, each the median of 25 runs; and the selections
// the files are written from (copies, the history sorted by cost).
// Target: each count under 20 ms. Reports only; it never fails on time.

#include "BenchHeadless.h"
#include "BenchStore.h"
#include "features/reports/ReportCounts.h"
#include "features/reports/ReportSelection.h"
#include "features/reports/ReportsState.h"
#include "platform/AttachmentStore.h"
#include "store/AppViewModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int recordCount = 100'000;
constexpr int runs = 25;

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median time of `runs` calls, and what the last call returned.
std::pair<double, qint64> median(const std::function<qint64()> &work)
{
    std::vector<double> times;
    qint64 result = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        result = work();
        times.push_back(milliseconds(timer));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], result};
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessAsked();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    FolderAttachmentStore files(folder.path());
    BenchStore bench(&files);
    AppViewModel &vm = bench.store;

    QList<Vessel> vessels;
    for (int i = 0; i < 5; ++i)
        vessels << Vessel(u"Vessel %1"_s.arg(i), u"Motor yacht"_s, 80, 1000);
    const QList<TaskCategory> categories = allCases<TaskCategory>();
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC);
    QList<MaintenanceTask> tasks;
    QList<ServiceLog> logs;
    tasks.reserve(recordCount);
    logs.reserve(recordCount);
    for (int i = 0; i < recordCount; ++i) {
        MaintenanceTask task;
        task.vesselID = vessels[i % 5].id;
        task.title = u"Task %1"_s.arg(i);
        task.category = categories[i % categories.size()];
        task.triggerType = TriggerType(i % 3);
        task.kind = TaskKind(i % 3);
        task.isCompleted = i % 4 == 0;
        if (i % 10 != 0)
            task.dueDate = start.addSecs(qint64(i) * 1700);
        tasks << task;

        ServiceLog log;
        log.vesselID = vessels[i % 5].id;
        log.taskTitle = u"Service %1"_s.arg(i);
        log.category = categories[i % categories.size()];
        log.kind = TaskKind(i % 3);
        log.completedDate = start.addSecs(qint64(i) * 1700);
        if (i % 2 == 0)
            log.cost = 50 + i % 700;
        logs << log;
    }
    vm.applyRemote([&] {
        vm.setVessels(vessels);
        vm.setTasks(tasks);
        vm.setLogs(logs);
    });
    vm.setSelectedVesselID(vessels[0].id);

    reports::ReportsState state(QDateTime(QDate(2022, 6, 1), QTime(12, 0), Qt::UTC));
    state.useDateFilter = true;
    state.selectedCategories = {categories[0], categories[1], categories[5], categories[9]};
    state.taskTrigger = u"date"_s;
    state.sortBy = u"costDesc"_s;

    const auto [taskCount, tasksCounted]
        = median([&] { return reports::recordCount(reports::ReportType::maintenanceTasks, state, vm); });
    const auto [historyCount, logsCounted]
        = median([&] { return reports::recordCount(reports::ReportType::serviceHistory, state, vm); });
    const auto [squawkCount, squawksCounted]
        = median([&] { return reports::recordCount(reports::ReportType::squawkReport, state, vm); });
    const auto [unfilteredCount, unfilteredCounted] = median([&] {
        reports::ReportsState plain(QDateTime::currentDateTime());
        return reports::recordCount(reports::ReportType::maintenanceTasks, plain, vm);
    });
    const auto [taskSelection, tasksSelected]
        = median([&] { return qint64(reports::selectMaintenanceTasks(state, vm, vessels[0].id).size()); });
    const auto [historySelection, logsSelected]
        = median([&] { return qint64(reports::selectServiceLogs(state, vm, vessels[0].id).size()); });

    std::printf("reports over %d tasks and %d service records of 5 vessels (median of %d runs)\n", recordCount,
        recordCount, runs);
    std::printf(
        "  count, tasks with every filter:     %8.2f ms (%lld)  target 20 ms\n", taskCount, qlonglong(tasksCounted));
    std::printf("  count, tasks without filters:       %8.2f ms (%lld)  target 20 ms\n", unfilteredCount,
        qlonglong(unfilteredCounted));
    std::printf(
        "  count, service history:             %8.2f ms (%lld)  target 20 ms\n", historyCount, qlonglong(logsCounted));
    std::printf("  count, squawks (tasks and logs):    %8.2f ms (%lld)  target 20 ms\n", squawkCount,
        qlonglong(squawksCounted));
    std::printf("  selection, tasks:                   %8.2f ms (%lld)\n", taskSelection, qlonglong(tasksSelected));
    std::printf("  selection, history sorted by cost:  %8.2f ms (%lld)\n", historySelection, qlonglong(logsSelected));
    return 0;
}
