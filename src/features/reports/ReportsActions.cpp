#include "features/reports/ReportsActions.h"

#include "app/export/ExportFile.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <algorithm>
#include <type_traits>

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

namespace {

// Every filter "Reset All Filters" puts back, with its value in `fresh`. The chosen report, the
// export in progress, its message and the work-order filters are none of them.
template <typename State, typename Visit>
void forEachFilter(State &state, const ReportsState &fresh, Visit f)
{
    f(state.selectedVesselID, fresh.selectedVesselID);
    f(state.useDateFilter, fresh.useDateFilter);
    f(state.dateFrom, fresh.dateFrom);
    f(state.dateTo, fresh.dateTo);
    f(state.activeOnly, fresh.activeOnly);
    f(state.selectedRoles, fresh.selectedRoles);
    f(state.certsExpiredOnly, fresh.certsExpiredOnly);
    f(state.certsExpiringSoon, fresh.certsExpiringSoon);
    f(state.taskShowCompleted, fresh.taskShowCompleted);
    f(state.taskShowOpen, fresh.taskShowOpen);
    f(state.selectedCategories, fresh.selectedCategories);
    f(state.taskTrigger, fresh.taskTrigger);
    f(state.selectedEquipSystems, fresh.selectedEquipSystems);
    f(state.criticalOnly, fresh.criticalOnly);
    f(state.ismPassedOnly, fresh.ismPassedOnly);
    f(state.ismFailedOnly, fresh.ismFailedOnly);
    f(state.selectedISMCategories, fresh.selectedISMCategories);
    f(state.docExpiredOnly, fresh.docExpiredOnly);
    f(state.docExpiringSoon, fresh.docExpiringSoon);
    f(state.selectedDocCategories, fresh.selectedDocCategories);
    f(state.selectedFuelTypes, fresh.selectedFuelTypes);
    f(state.selectedContactRoles, fresh.selectedContactRoles);
    f(state.emergencyOnly, fresh.emergencyOnly);
    f(state.authorizedDealersOnly, fresh.authorizedDealersOnly);
    f(state.voyageMinDistanceText, fresh.voyageMinDistanceText);
    f(state.voyageMinLegsText, fresh.voyageMinLegsText);
    f(state.voyageNotesContains, fresh.voyageNotesContains);
    f(state.selectedCaptain, fresh.selectedCaptain);
    f(state.crewFullDemographics, fresh.crewFullDemographics);
    f(state.crewReportKind, fresh.crewReportKind);
    f(state.crewProfileDetailed, fresh.crewProfileDetailed);
    f(state.crewProfileSections, fresh.crewProfileSections);
    f(state.sortBy, fresh.sortBy);
}

} // namespace

void resetAllFilters(ReportsState &state, const QDateTime &now)
{
    forEachFilter(state, ReportsState(now), [](auto &field, const auto &fresh) { field = fresh; });
}

bool filtersAreReset(const ReportsState &state, const QDateTime &now)
{
    bool reset = true;
    forEachFilter(state, ReportsState(now), [&reset](const auto &field, const auto &fresh) {
        // A range is told by its days: the fresh one ends at this instant, the kept one when it
        // was made.
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, QDateTime>)
            reset = reset && field.date() == fresh.date();
        else
            reset = reset && field == fresh;
    });
    return reset;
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
