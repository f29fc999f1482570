/*
 * Registers the yard tab and the sheet for a single work order, and finds that order by its id
 * when the sheet is requested.
 */
#include "features/yard/YardFeature.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "features/yard/WorkOrderDetailReport.h"
#include "features/yard/YardRefitView.h"
#include "store/AppViewModel.h"
#include "store/YardPeriodStore.h"

using namespace Qt::Literals::StringLiterals;

void YardFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::yardRefit, [](Shell &shell) -> QWidget * { return new YardRefitView(shell.store()); });
    // The reports centre opens one work order of the selected vessel's yard periods by its id.
    shell.registerSheet(SheetName::workOrderDetailReport, u"Work Order Detail"_s,
        [](Shell &shell, const Shell::SheetRequest &request) -> QWidget * {
            AppViewModel &vm = shell.store();
            const QUuid id = request.subject.toUuid();
            const std::optional<QUuid> vessel = vm.selectedVesselID();
            // Without a valid id or a selected vessel there is nothing to search, so no sheet is
            // made.
            if (id.isNull() || !vessel)
                return nullptr;
            // Reads the cached periods, not a view's store, so the search works without the yard
            // tab having been opened. A missing cache counts as an empty list and ends in the null
            // below.
            const std::optional<QList<YardPeriod>> periods = YardCache::read(vm.defaults(), *vessel);
            for (const YardPeriod &period : periods.value_or(QList<YardPeriod>())) {
                for (const WorkOrder &order : period.workOrders) {
                    if (order.id == id) {
                        // The sheet still opens without a vessel record, with an empty name.
                        const std::optional<Vessel> selected = vm.selectedVessel();
                        return new WorkOrderDetailReportSheet(vm, order, period, selected ? selected->name : QString());
                    }
                }
            }
            return nullptr;
        });
}
