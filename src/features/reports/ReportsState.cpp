/*
 * Works out which vessel the reports centre is about, with the application's selection as the
 * fallback.
 */
#include "features/reports/ReportsState.h"

#include "store/AppViewModel.h"

namespace reports {

// Created on 29 February 2024, the range starts on 28 February 2023.
ReportsState::ReportsState(const QDateTime &createdAt)
    : dateFrom(createdAt.addYears(-1))
    , dateTo(createdAt)
{
}

std::optional<QUuid> ReportsState::effectiveVesselID(const AppViewModel &vm) const
{
    if (selectedVesselID)
        return selectedVesselID;
    return vm.selectedVesselID();
}

std::optional<Vessel> ReportsState::selectedVessel(const AppViewModel &vm) const
{
    if (const std::optional<QUuid> id = effectiveVesselID(vm)) {
        for (const Vessel &vessel : vm.vessels())
            if (vessel.id == *id)
                return vessel;
    }
    // Also reached when the effective id matches no vessel in the list.
    return vm.selectedVessel();
}

} // namespace reports
