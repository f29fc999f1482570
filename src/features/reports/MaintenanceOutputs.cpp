#include "features/reports/MaintenanceLayouts.h"
#include "features/reports/ReportOutput.h"
#include "features/reports/ReportsState.h"
#include "platform/AttachmentStore.h"
#include "store/AppViewModel.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// --- Record selection (the export vessel and the centre's filters) ------------------------------

bool inRange(const ReportsState &state, const QDateTime &date)
{
    return !state.useDateFilter || (state.dateFrom <= date && date <= state.dateTo);
}

bool taskMatches(const MaintenanceTask &task, const QUuid &vessel, const ReportsState &state)
{
    if (task.vesselID != vessel)
        return false;
    if (task.isCompleted ? !state.taskShowCompleted : !state.taskShowOpen)
        return false;
    if (!state.selectedCategories.isEmpty() && !state.selectedCategories.contains(task.category))
        return false;
    if (state.taskTrigger != u"All"_s && rawValue(task.triggerType) != state.taskTrigger)
        return false;
    return !task.dueDate || inRange(state, *task.dueDate);
}

bool logMatches(const ServiceLog &log, const QUuid &vessel, const ReportsState &state)
{
    return log.vesselID == vessel
        && (state.selectedCategories.isEmpty() || state.selectedCategories.contains(log.category))
        && inRange(state, log.completedDate);
}

QList<ServiceLog> sortedLogs(QList<ServiceLog> logs, const ReportsState &state)
{
    const auto by = [&](auto less) { std::stable_sort(logs.begin(), logs.end(), less); };
    if (state.sortBy == u"dateAsc"_s)
        by([](const ServiceLog &a, const ServiceLog &b) { return a.completedDate < b.completedDate; });
    else if (state.sortBy == u"category"_s)
        by([](const ServiceLog &a, const ServiceLog &b) { return rawValue(a.category) < rawValue(b.category); });
    else if (state.sortBy == u"costDesc"_s)
        by([](const ServiceLog &a, const ServiceLog &b) { return a.cost.value_or(0) > b.cost.value_or(0); });
    else
        by([](const ServiceLog &a, const ServiceLog &b) { return a.completedDate > b.completedDate; });
    return logs;
}

template <typename T, typename Keep>
QList<T> select(const QList<T> &records, Keep keep)
{
    QList<T> kept;
    for (const T &record : records) {
        if (keep(record))
            kept.append(record);
    }
    return kept;
}

struct Selection {
    const ReportRequest &request;
    const AppViewModel &vm;
    const ReportsState &state;
    QUuid vessel; // null without an export vessel: then nothing is selected

    bool hasVessel() const { return request.vesselID.has_value(); }

    QList<MaintenanceTask> tasks() const
    {
        if (!hasVessel())
            return {};
        return select(vm.tasks(), [&](const MaintenanceTask &t) { return taskMatches(t, vessel, state); });
    }
    QList<ServiceLog> logs() const
    {
        if (!hasVessel())
            return {};
        return sortedLogs(select(vm.logs(), [&](const ServiceLog &l) { return logMatches(l, vessel, state); }), state);
    }
    QList<MaintenanceTask> openTasks(TaskKind kind) const
    {
        if (!hasVessel())
            return {};
        return select(vm.tasks(),
            [&](const MaintenanceTask &t) { return t.vesselID == vessel && t.kind == kind && !t.isCompleted; });
    }
    QList<ServiceLog> doneLogs(TaskKind kind) const
    {
        if (!hasVessel())
            return {};
        return select(vm.logs(), [&](const ServiceLog &l) { return l.vesselID == vessel && l.kind == kind; });
    }
    QList<EquipmentItem> equipment() const
    {
        if (!hasVessel())
            return {};
        return select(vm.equipment(), [&](const EquipmentItem &item) {
            return item.vesselID == vessel
                && (state.selectedEquipSystems.isEmpty() || state.selectedEquipSystems.contains(item.system))
                && (!state.criticalOnly || item.isCritical);
        });
    }
    QList<ShipDocument> documents() const
    {
        if (!hasVessel())
            return {};
        const QDateTime now = request.exportDate;
        return select(vm.documents(), [&](const ShipDocument &doc) {
            if (doc.vesselID != vessel)
                return false;
            if (!state.selectedDocCategories.isEmpty() && !state.selectedDocCategories.contains(doc.category))
                return false;
            if (state.docExpiredOnly && !(doc.expiryDate && *doc.expiryDate < now))
                return false;
            if (state.docExpiringSoon && !(doc.expiryDate && doc.daysUntilExpiry() && *doc.daysUntilExpiry() < 31))
                return false;
            return true;
        });
    }
};

// The detailed service history: entries and their photo files are taken here; the files are read
// and the document drawn when it is written.
ReportWriter detailedHistoryWriter(const QList<ServiceLog> &logs, const ReportRequest &request)
{
    const AppViewModel &vm = *request.vm;
    const MaintenanceLookups lookups(vm.equipment(), vm.tasks());
    QList<DetailedHistoryItem> items;
    items.reserve(logs.size());
    bool anyFiles = false;
    for (const ServiceLog &log : logs) {
        items.append(serviceHistoryDetailedEntry(log, lookups));
        anyFiles = anyFiles || !items.constLast().photoFiles.isEmpty();
    }
    QString folder;
    if (anyFiles)
        folder = vm.attachments().attachmentDirectory(u"task_photos"_s, vm.currentStorageUserKey()).value_or(QString());
    return [items = std::move(items), folder, vesselName = request.vesselName, exportedAt = request.exportDate](
               const QString &destination) -> std::optional<QString> {
        QList<ServiceHistoryDetailedPDFExporter::Entry> entries;
        entries.reserve(items.size());
        for (const DetailedHistoryItem &item : items) {
            entries.append(item.entry);
            if (!item.photoFiles.isEmpty())
                entries.last().photos.append(readPhotoFiles(folder, item.photoFiles));
        }
        return ServiceHistoryDetailedPDFExporter::exportPDF(vesselName, exportedAt, entries, destination);
    };
}

} // namespace

ReportWriter maintenanceFamilyReport(const ReportRequest &request)
{
    const AppViewModel &vm = *request.vm;
    const ReportsState &state = *request.state;
    const Selection selection {request, vm, state, request.vesselID.value_or(QUuid())};
    const bool csv = request.format == ExportFormat::csv;
    if (csv && !hasCSVForm(request.report))
        return csvWriter({u"Report not available in CSV format for this type."_s});

    switch (request.report) {
    case ReportType::vesselSummary: {
        const std::optional<Vessel> vessel = state.selectedVessel(vm);
        return tableWriter(vesselSummaryPDF(vessel, vessel ? vesselCounts(*vessel, vm) : VesselCounts(), request));
    }
    case ReportType::maintenanceTasks: {
        const QList<MaintenanceTask> tasks = selection.tasks();
        return csv ? csvWriter(maintenanceTasksCSV(tasks, request)) : tableWriter(maintenanceTasksPDF(tasks, request));
    }
    case ReportType::serviceHistory: {
        const QList<ServiceLog> logs = selection.logs();
        return csv ? csvWriter(serviceHistoryCSV(logs, request)) : tableWriter(serviceHistoryPDF(logs, request));
    }
    case ReportType::serviceHistoryDetailed: {
        const QList<ServiceLog> logs = selection.logs();
        if (!csv)
            return detailedHistoryWriter(logs, request);
        return csvWriter(serviceHistoryDetailedCSV(logs, MaintenanceLookups(vm.equipment(), vm.tasks()), request));
    }
    case ReportType::squawkReport:
    case ReportType::warrantyReport: {
        const TaskKind kind
            = request.report == ReportType::squawkReport ? TaskKind::deficiencySquawk : TaskKind::warranty;
        const QList<MaintenanceTask> open = selection.openTasks(kind);
        const QList<ServiceLog> done = selection.doneLogs(kind);
        if (!csv) {
            return tableWriter(kind == TaskKind::deficiencySquawk ? squawkPDF(open, done, request)
                                                                  : warrantyPDF(open, done, request));
        }
        const MaintenanceLookups lookups(vm.equipment(), vm.tasks());
        return csvWriter(kind == TaskKind::deficiencySquawk ? squawkCSV(open, done, lookups, request)
                                                            : warrantyCSV(open, done, lookups, request));
    }
    case ReportType::equipment:
        return csv ? csvWriter(equipmentCSV(selection.equipment(), request)) : tableWriter(placeholderPDF(request));
    case ReportType::documents:
        return csv ? csvWriter(documentsCSV(selection.documents(), request)) : tableWriter(placeholderPDF(request));
    case ReportType::tripReport:
    case ReportType::guestPreferences:
    case ReportType::fullFleet: return tableWriter(placeholderPDF(request));
    default: return failingWriter(u"%1 is not a maintenance report."_s.arg(title(request.report)));
    }
}

} // namespace reports
