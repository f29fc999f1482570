/*
 * Turns a report request into a writer that produces the file once it is given a destination. The
 * records are picked first, then laid out as CSV lines or a table, and the result is wrapped in
 * the writer, so the choice of records is settled when the request is handled and not when the
 * file is written. The detailed service history differs in its PDF form: its writer still has
 * photo files to read when it runs. The request's view model and state are dereferenced without a
 * check, so both must be set.
 */
#include "features/reports/MaintenanceLayouts.h"
#include "features/reports/ReportOutput.h"
#include "features/reports/ReportSelection.h"
#include "features/reports/ReportsState.h"
#include "platform/AttachmentStore.h"
#include "store/AppViewModel.h"

using namespace Qt::Literals::StringLiterals;

namespace reports {

namespace {

// The detailed service history: entries and the names of their photo files are taken here, on
// the GUI thread; the files are read and the document drawn when it is written.
ReportWriter detailedHistoryWriter(const QList<ServiceLog> &logs, const ReportRequest &request)
{
    const AppViewModel &vm = *request.vm;
    // Points into the view model's own lists, so it serves this call only and is not captured by
    // the writer below.
    const MaintenanceLookups lookups(vm.equipment(), vm.tasks());
    QList<DetailedHistoryItem> items;
    items.reserve(logs.size());
    bool anyFiles = false;
    for (const ServiceLog &log : logs) {
        items.append(serviceHistoryDetailedEntry(log, lookups));
        anyFiles = anyFiles || !items.constLast().photoFiles.isEmpty();
    }
    QString folder;
    // The folder is resolved now because the writer captures no view model to ask later; with no
    // photo files named, the look-up is skipped.
    if (anyFiles)
        folder = vm.attachments().attachmentDirectory(u"task_photos"_s, vm.currentStorageUserKey()).value_or(QString());
    // Everything is captured by value, so the writer does not depend on the request or the view
    // model staying alive.
    return [items = std::move(items), folder, vesselName = request.vesselName, exportedAt = request.exportDate](
               const QString &destination) -> std::optional<QString> {
        QList<ServiceHistoryDetailedPDFExporter::Entry> entries;
        entries.reserve(items.size());
        for (const DetailedHistoryItem &item : items) {
            // The captured items are const inside the lambda, so file photos are added to a copy;
            // running the writer twice does not double them.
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
    const std::optional<QUuid> &vessel = request.vesselID;
    const bool csv = request.format == ExportFormat::csv;
    // Must come before the switch: the four reports without a CSV form are the very cases below
    // that never look at `csv`, and would answer a CSV request with a PDF writer. The outcome is a
    // CSV of one explanatory line, not a failing writer.
    if (csv && !hasCSVForm(request.report))
        return csvWriter({u"Report not available in CSV format for this type."_s});

    switch (request.report) {
    case ReportType::vesselSummary: return vesselSummaryPDF(vesselSummary(state, vm), request).writer();
    case ReportType::maintenanceTasks: {
        const QList<MaintenanceTask> tasks = selectMaintenanceTasks(state, vm, vessel);
        return csv ? csvWriter(maintenanceTasksCSV(tasks, request)) : maintenanceTasksPDF(tasks, request).writer();
    }
    case ReportType::serviceHistory: {
        const QList<ServiceLog> logs = selectServiceLogs(state, vm, vessel);
        return csv ? csvWriter(serviceHistoryCSV(logs, request)) : serviceHistoryPDF(logs, request).writer();
    }
    case ReportType::serviceHistoryDetailed: {
        const QList<ServiceLog> logs = selectServiceLogs(state, vm, vessel);
        if (!csv)
            return detailedHistoryWriter(logs, request);
        // The temporary look-ups live until the end of this statement, which is long enough
        // because the CSV lines are finished by then.
        return csvWriter(serviceHistoryDetailedCSV(logs, MaintenanceLookups(vm.equipment(), vm.tasks()), request));
    }
    case ReportType::squawkReport: {
        const OpenAndClosed squawks = selectSquawks(vm, vessel);
        // The PDF layout takes no look-ups, so the PDF path returns before they are built.
        if (!csv)
            return squawkPDF(squawks, request).writer();
        return csvWriter(squawkCSV(squawks, MaintenanceLookups(vm.equipment(), vm.tasks()), request));
    }
    case ReportType::warrantyReport: {
        const OpenAndClosed claims = selectWarrantyClaims(vm, vessel);
        if (!csv)
            return warrantyPDF(claims, request).writer();
        return csvWriter(warrantyCSV(claims, MaintenanceLookups(vm.equipment(), vm.tasks()), request));
    }
    // The registers' PDFs are one-row documents that point to the CSV.
    case ReportType::equipment:
        if (!csv)
            return placeholderPDF(request).writer();
        return csvWriter(equipmentCSV(selectEquipment(state, vm, vessel), request));
    case ReportType::documents:
        if (!csv)
            return placeholderPDF(request).writer();
        return csvWriter(documentsCSV(selectDocuments(state, vm, vessel), request));
    case ReportType::tripReport:
    case ReportType::guestPreferences:
    case ReportType::fullFleet: return placeholderPDF(request).writer();
    // Reached by report types of other families, such as fuelBunkering, in either format.
    default: return failingWriter(u"%1 is not a maintenance report."_s.arg(title(request.report)));
    }
}

} // namespace reports
