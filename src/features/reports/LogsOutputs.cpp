/*
 * Turns a request for one of the logs reports into a writer for a CSV file or a PDF table. Control
 * enters at logsFamilyReport, which picks the format; familyCSV or familyPDF then switches on the
 * report type, fetches the records through a selection function and hands them to that report's
 * layout. Nothing is written here: the caller gets a ReportWriter, and a failing one when the
 * switch has no case for the report.
 */
#include "features/reports/LogsLayouts.h"
#include "features/reports/ReportOutput.h"
#include "features/reports/ReportSelection.h"
#include "features/reports/ReportsState.h"
#include "store/AppViewModel.h"

namespace reports {

namespace logs {

// Every file takes the selection the centre counts, with the vessel the writer resolved; the two
// file kinds differ only in order where a layout says so.
std::optional<QStringList> familyCSV(const ReportRequest &request)
{
    // Both pointers are followed before the report type is looked at, so a request must carry a
    // state and a view model even when the switch ends in nullopt.
    const ReportsState &state = *request.state;
    const AppViewModel &vm = *request.vm;
    const std::optional<QUuid> &vessel = request.vesselID;
    constexpr ExportFormat csv = ExportFormat::csv;

    switch (request.report) {
    case ReportType::shipsLog: return shipsLogCSV(selectShipsLog(state, vm, vessel, csv), request);
    case ReportType::ismSafetyLog: return ismSafetyLogCSV(selectISMRecords(state, vm, vessel), request);
    case ReportType::marpolLog: return marpolLogCSV(selectMarpolRecords(state, vm, vessel), request);
    case ReportType::gmdssLog: return gmdssLogCSV(selectGMDSSTestLogs(state, vm, vessel), request);
    case ReportType::fuelBunkering: return fuelBunkeringCSV(selectBunkering(state, vm, vessel, csv), request);
    case ReportType::contacts: return contactsCSV(selectContacts(state, vm, vessel, csv), request);
    case ReportType::voyagePlans: return voyagePlansCSV(filteredVoyagePlans(state, vm, vessel), vm.vessels(), request);
    // Unlike the other selections, this one is handed neither the state nor the vessel.
    case ReportType::subscriptions: return subscriptionsCSV(selectSubscriptions(vm, csv), vm.vessels(), request);
    default: return std::nullopt;
    }
}

// A report type needs a case here and in familyCSV; with one of them missing, that format alone
// ends in the failing writer.
std::optional<OutputTable> familyPDF(const ReportRequest &request)
{
    const ReportsState &state = *request.state;
    const AppViewModel &vm = *request.vm;
    const std::optional<QUuid> &vessel = request.vesselID;
    constexpr ExportFormat pdf = ExportFormat::pdf;

    switch (request.report) {
    case ReportType::shipsLog: return shipsLogPDF(selectShipsLog(state, vm, vessel, pdf), request);
    case ReportType::ismSafetyLog: return ismSafetyLogPDF(selectISMRecords(state, vm, vessel), request);
    case ReportType::marpolLog: return marpolLogPDF(selectMarpolRecords(state, vm, vessel), request);
    case ReportType::gmdssLog: return gmdssLogPDF(selectGMDSSTestLogs(state, vm, vessel), request);
    case ReportType::fuelBunkering: return fuelBunkeringPDF(selectBunkering(state, vm, vessel, pdf), request);
    case ReportType::contacts: return contactsPDF(selectContacts(state, vm, vessel, pdf), request);
    case ReportType::voyagePlans: return voyagePlansPDF(filteredVoyagePlans(state, vm, vessel), vm.vessels(), request);
    case ReportType::subscriptions: return subscriptionsPDF(selectSubscriptions(vm, pdf), vm.vessels(), request);
    default: return std::nullopt;
    }
}

} // namespace logs

ReportWriter logsFamilyReport(const ReportRequest &request)
{
    // Every format other than csv takes the PDF branch.
    if (request.format == ExportFormat::csv) {
        if (std::optional<QStringList> lines = logs::familyCSV(request))
            return csvWriter(std::move(*lines));
    } else if (std::optional<OutputTable> table = logs::familyPDF(request)) {
        return std::move(*table).writer();
    }
    // Reached when either switch gave nullopt, so the caller still receives a writer, whose
    // message names the report.
    return failingWriter(QStringLiteral("%1 is not a report of the logs family.").arg(title(request.report)));
}

} // namespace reports
