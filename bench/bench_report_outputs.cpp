// The reports centre's maintenance outputs on a large vessel, each measured from the request to the
// file on disk (selection, lines or rows, the write): the maintenance task CSV of 100,000 tasks
// (target under 1 s), the service history PDF of 10,000 records (target under 3 s), and for
// reference the detailed service history CSV and PDF of the same records (no photos) and the task
// PDF of 10,000 tasks.
// Reports only; it never fails on time.

#include "BenchHeadless.h"
#include "BenchStore.h"
#include "features/reports/ReportOutput.h"
#include "features/reports/ReportsState.h"
#include "model/TaskCategory.h"
#include "platform/AttachmentStore.h"
#include "store/AppViewModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int taskCount = 100'000;
constexpr int logCount = 10'000;
constexpr int taskPDFCount = 10'000;

QList<MaintenanceTask> makeTasks(const QUuid &vessel, int count)
{
    const QString titles[] = {u"Change engine oil and filters"_s, u"Replace raw-water impeller"_s,
        u"Inspect anodes, \"zincs\""_s, u"Service watermaker"_s, u"Test bilge pump float switches"_s};
    const auto categories = allCases<TaskCategory>();
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    QList<MaintenanceTask> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        MaintenanceTask task;
        task.vesselID = vessel;
        task.title = titles[i % 5] + u" #%1"_s.arg(i);
        task.category = categories[i % categories.size()];
        task.triggerType = TriggerType(i % 3);
        if (i % 4 != 0)
            task.dueDate = start.addSecs(qint64(i) * 900);
        if (i % 3 == 0)
            task.recurringDays = 30 + i % 335;
        task.isCompleted = i % 5 == 0;
        task.notes = i % 2 ? u"Check belts and hoses, then run for 10 minutes."_s : QString();
        tasks << task;
    }
    return tasks;
}

QList<ServiceLog> makeLogs(const QUuid &vessel, const QList<MaintenanceTask> &tasks, const QList<EquipmentItem> &items)
{
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC);
    QList<ServiceLog> logs;
    logs.reserve(logCount);
    for (int i = 0; i < logCount; ++i) {
        const MaintenanceTask &task = tasks[i * 7 % tasks.size()];
        ServiceLog log;
        log.vesselID = vessel;
        log.taskID = task.id;
        log.taskTitle = task.title;
        log.category = task.category;
        if (i % 3 != 0)
            log.equipmentID = items[i % items.size()].id;
        log.completedDate = start.addSecs(qint64(i) * 17'000);
        log.engineHoursAtService = 100 + (i % 5000) * 0.7;
        log.technicianNotes = i % 4 == 0 ? u"Checked belts and hoses; glazing on the oil pump belt."_s : QString();
        if (i % 2 == 0)
            log.cost = 50 + i % 700;
        logs << log;
    }
    return logs;
}

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessAsked();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    FolderAttachmentStore files(dir.filePath(u"attachments"_s));
    BenchStore bench(&files);
    AppViewModel &store = bench.store;

    Vessel aurora(u"Aurora"_s, u"Motor yacht"_s, 82, 1500);
    QList<EquipmentItem> items;
    for (int i = 0; i < 40; ++i) {
        EquipmentItem item;
        item.vesselID = aurora.id;
        item.component = u"Component %1"_s.arg(i);
        item.make = u"Make"_s;
        items << item;
    }
    const QList<MaintenanceTask> tasks = makeTasks(aurora.id, taskCount);
    const QList<ServiceLog> logs = makeLogs(aurora.id, tasks, items);
    store.applyRemote([&] {
        store.setVessels({aurora});
        store.setTasks(tasks);
        store.setLogs(logs);
        store.setEquipment(items);
    });

    const QDateTime now = QDateTime::currentDateTime();
    reports::ReportsState state(now);
    const auto run = [&](reports::ReportType report, reports::ExportFormat format, const QString &file) {
        reports::ReportRequest request;
        request.report = report;
        request.format = format;
        request.vesselID = aurora.id;
        request.vesselName = aurora.name;
        request.exportDate = now;
        request.state = &state;
        request.vm = &store;
        QElapsedTimer timer;
        timer.start();
        const reports::ReportWriter writer = reports::maintenanceFamilyReport(request);
        const double build = milliseconds(timer);
        const std::optional<QString> error = writer(dir.filePath(file));
        return std::tuple {build, milliseconds(timer), QFileInfo(dir.filePath(file)).size(), error.has_value()};
    };

    const auto [csvBuild, csvTotal, csvBytes, csvFailed]
        = run(reports::ReportType::maintenanceTasks, reports::ExportFormat::csv, u"tasks.csv"_s);
    const auto [pdfBuild, pdfTotal, pdfBytes, pdfFailed]
        = run(reports::ReportType::serviceHistory, reports::ExportFormat::pdf, u"history.pdf"_s);
    const auto [detailedBuild, detailedTotal, detailedBytes, detailedFailed]
        = run(reports::ReportType::serviceHistoryDetailed, reports::ExportFormat::csv, u"detailed.csv"_s);

    const auto [detailedPDFBuild, detailedPDFTotal, detailedPDFBytes, detailedPDFFailed]
        = run(reports::ReportType::serviceHistoryDetailed, reports::ExportFormat::pdf, u"detailed.pdf"_s);

    store.applyRemote([&] { store.setTasks(tasks.mid(0, taskPDFCount)); });
    const auto [taskPDFBuild, taskPDFTotal, taskPDFBytes, taskPDFFailed]
        = run(reports::ReportType::maintenanceTasks, reports::ExportFormat::pdf, u"tasks.pdf"_s);

    const auto line = [](const char *what, double build, double total, qint64 bytes, bool failed, const char *target) {
        std::printf("  %-44s %8.1f ms (rows %7.1f ms, %6.2f MB%s)  %s\n", what, total, build, double(bytes) / 1e6,
            failed ? ", write failed" : "", target);
    };
    std::printf("maintenance outputs of the reports centre, from request to file\n");
    line("task CSV, 100,000 tasks:", csvBuild, csvTotal, csvBytes, csvFailed, "target 1000 ms");
    line("service history PDF, 10,000 records:", pdfBuild, pdfTotal, pdfBytes, pdfFailed, "target 3000 ms");
    line("detailed service history CSV, 10,000 records:", detailedBuild, detailedTotal, detailedBytes, detailedFailed,
        "");
    line("detailed service history PDF, 10,000 records:", detailedPDFBuild, detailedPDFTotal, detailedPDFBytes,
        detailedPDFFailed, "");
    line("task PDF, 10,000 tasks:", taskPDFBuild, taskPDFTotal, taskPDFBytes, taskPDFFailed, "");
    return 0;
}
