#include "features/reports/ReportsActions.h"

#include "app/export/ExportFile.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace reports {

ExportPlan planExport(const ReportsState &state, const AppViewModel &vm, ReportType report, ExportFormat format)
{
    ExportPlan plan;
    plan.vesselID = state.effectiveVesselID(vm);
    if (!plan.vesselID && !vm.vessels().isEmpty())
        plan.vesselID = vm.vessels().constFirst().id;

    if (const std::optional<Vessel> vessel = state.selectedVessel(vm)) {
        plan.vesselName = vessel->name;
    } else {
        plan.vesselName = u"Fleet"_s;
        for (const Vessel &vessel : vm.vessels()) {
            if (plan.vesselID && vessel.id == *plan.vesselID) {
                plan.vesselName = vessel.name;
                break;
            }
        }
    }
    const bool csv = format == ExportFormat::csv;
    // A vessel named "M/Y Aurora" must not send the file into a folder "M".
    plan.proposedFileName
        = ExportFile::safeFileName(plan.vesselName + u" — "_s + title(report) + (csv ? u".csv"_s : u".pdf"_s));
    plan.nameFilter = csv ? ExportFile::csvFilter() : ExportFile::pdfFilter();
    return plan;
}

void resetAllFilters(ReportsState &state, const QDateTime &now)
{
    // The chosen report, the export in progress, its message and the work-order filters stay.
    const ReportsState fresh(now);
    state.selectedVesselID = fresh.selectedVesselID;
    state.useDateFilter = fresh.useDateFilter;
    state.dateFrom = fresh.dateFrom;
    state.dateTo = fresh.dateTo;
    state.activeOnly = fresh.activeOnly;
    state.selectedRoles = fresh.selectedRoles;
    state.certsExpiredOnly = fresh.certsExpiredOnly;
    state.certsExpiringSoon = fresh.certsExpiringSoon;
    state.taskShowCompleted = fresh.taskShowCompleted;
    state.taskShowOpen = fresh.taskShowOpen;
    state.selectedCategories = fresh.selectedCategories;
    state.taskTrigger = fresh.taskTrigger;
    state.selectedEquipSystems = fresh.selectedEquipSystems;
    state.criticalOnly = fresh.criticalOnly;
    state.ismPassedOnly = fresh.ismPassedOnly;
    state.ismFailedOnly = fresh.ismFailedOnly;
    state.selectedISMCategories = fresh.selectedISMCategories;
    state.docExpiredOnly = fresh.docExpiredOnly;
    state.docExpiringSoon = fresh.docExpiringSoon;
    state.selectedDocCategories = fresh.selectedDocCategories;
    state.selectedFuelTypes = fresh.selectedFuelTypes;
    state.selectedContactRoles = fresh.selectedContactRoles;
    state.emergencyOnly = fresh.emergencyOnly;
    state.authorizedDealersOnly = fresh.authorizedDealersOnly;
    state.voyageMinDistanceText = fresh.voyageMinDistanceText;
    state.voyageMinLegsText = fresh.voyageMinLegsText;
    state.voyageNotesContains = fresh.voyageNotesContains;
    state.selectedCaptain = fresh.selectedCaptain;
    state.crewFullDemographics = fresh.crewFullDemographics;
    state.crewReportKind = fresh.crewReportKind;
    state.crewProfileDetailed = fresh.crewProfileDetailed;
    state.crewProfileSections = fresh.crewProfileSections;
    state.sortBy = fresh.sortBy;
}

QString title(DatePreset preset)
{
    switch (preset) {
    case DatePreset::last30Days: return u"Last 30d"_s;
    case DatePreset::last90Days: return u"Last 90d"_s;
    case DatePreset::thisYear: return u"This Year"_s;
    case DatePreset::allTime: return u"All Time"_s;
    }
    return {};
}

void applyDatePreset(ReportsState &state, DatePreset preset, const QDateTime &now)
{
    switch (preset) {
    case DatePreset::last30Days: state.dateFrom = now.addDays(-30); break;
    case DatePreset::last90Days: state.dateFrom = now.addDays(-90); break;
    case DatePreset::thisYear: state.dateFrom = now.addYears(-1); break;
    case DatePreset::allTime: state.useDateFilter = false; return;
    }
    // A preset is a range up to now, whatever end was set before.
    state.dateTo = now;
}

void setDateFields(ReportsState &state, QDate from, QDate to, const QTimeZone &zone)
{
    if (to < from)
        std::swap(from, to);
    state.dateFrom = from.startOfDay(zone);
    state.dateTo = to.endOfDay(zone);
}

QString selectionStatus(qsizetype chosen, qsizetype total, const QString &none)
{
    if (chosen == 0)
        return none;
    return u"%1 of %2 selected"_s.arg(LocaleFormat::count(chosen), LocaleFormat::count(total));
}

} // namespace reports
