#include "features/reports/ReportCounts.h"

#include "features/reports/ReportFilters.h"
#include "features/reports/ReportWriter.h"
#include "store/AppViewModel.h"

#include <algorithm>

namespace reports {

namespace {

template <typename Record, typename Accepts>
qint64 countOf(const QList<Record> &source, const Accepts &accepts)
{
    return qint64(std::count_if(source.cbegin(), source.cend(), accepts));
}

qint64 yardCount(ReportType type, const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    // The periods as the export narrows them, so that the count is the rows of the file; the
    // work-order detail report lists every work order, whatever the filters.
    const QList<YardPeriod> periods = type == ReportType::yardWorkOrderDetail ? yardPeriodsOfVessel(vm, vessel)
                                                                              : filteredYardPeriods(state, vm, vessel);
    qint64 count = 0;
    for (const YardPeriod &period : periods) {
        switch (type) {
        case ReportType::yardWorkOrderDetail:
        case ReportType::yardWorkOrders:
        case ReportType::yardBudget: count += period.workOrders.size(); break;
        case ReportType::yardPunchList: count += period.punchList.size(); break;
        default: ++count; break;
        }
    }
    return count;
}

} // namespace

qint64 recordCount(ReportType type, const ReportsState &state, const AppViewModel &vm)
{
    const std::optional<QUuid> vessel = state.effectiveVesselID(vm);
    switch (type) {
    case ReportType::vesselSummary: return state.selectedVessel(vm) ? 1 : 0;
    case ReportType::maintenanceTasks: return countOf(vm.tasks(), TaskFilter(state, vessel));
    case ReportType::serviceHistory:
    case ReportType::serviceHistoryDetailed: return countOf(vm.logs(), ServiceLogFilter(state, vessel));
    case ReportType::squawkReport:
    case ReportType::warrantyReport: {
        const TaskKind kind = type == ReportType::squawkReport ? TaskKind::deficiencySquawk : TaskKind::warranty;
        return countOf(vm.tasks(), [&](const MaintenanceTask &t) { return isOpenItem(t, vessel, kind); })
            + countOf(vm.logs(), [&](const ServiceLog &l) { return isClosedItem(l, vessel, kind); });
    }
    case ReportType::fuelBunkering: return countOf(vm.bunkeringRecords(), BunkeringFilter(state, vessel));
    case ReportType::shipsLog:
    case ReportType::tripReport: return countOf(vm.shipsLog(), ShipsLogFilter(state, vessel));
    case ReportType::guestPreferences:
        return countOf(vm.guestProfiles(), [&](const GuestProfile &g) { return belongsToVessel(g, vessel); });
    case ReportType::ismSafetyLog: return countOf(vm.ismRecords(), ISMFilter(state, vessel));
    case ReportType::marpolLog: return countOf(vm.marpolRecords(), VesselDateFilter(state, vessel));
    case ReportType::gmdssLog: return countOf(vm.gmdssTestLogs(), VesselDateFilter(state, vessel));
    case ReportType::crewRoster:
    case ReportType::crewReport: return countOf(vm.crewMembers(), CrewFilter(state, vessel));
    case ReportType::equipment: return countOf(vm.equipment(), EquipmentFilter(state, vessel));
    case ReportType::documents: return countOf(vm.documents(), DocumentFilter(state, vessel));
    case ReportType::contacts: return countOf(vm.contacts(), ContactFilter(state, vessel));
    case ReportType::voyagePlans: return countOf(vm.voyagePlans(), VoyageFilter(state, vessel));
    case ReportType::subscriptions: return countOf(vm.subscriptions(), isListedSubscription);
    case ReportType::fullFleet: return vm.vessels().size();
    case ReportType::yardRefit:
    case ReportType::yardOverview:
    case ReportType::yardWorkOrderDetail:
    case ReportType::yardWorkOrders:
    case ReportType::yardPunchList:
    case ReportType::yardBudget:
    case ReportType::yardFullReport: return yardCount(type, state, vm, resolveExportVessel(vessel, vm));
    }
    return 0;
}

} // namespace reports
