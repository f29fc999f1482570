/*
 * Gives the shell one tab and two sheets as factory functions, so no view is built until the shell
 * calls one. Each sheet factory reads the request's subject as an id, looks it up in the store and
 * passes the request's close function on to the view.
 */
#include "features/service_history/ServiceHistoryFeature.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "features/service_history/EquipmentServiceHistoryView.h"
#include "features/service_history/HistoryView.h"
#include "features/service_history/ServiceLogDetailView.h"
#include "store/AppViewModel.h"

using namespace Qt::Literals::StringLiterals;

void ServiceHistoryFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::history, [](Shell &shell) -> QWidget * { return new HistoryView(shell.store()); });

    // An unknown record opens nothing.
    shell.registerSheet(SheetName::serviceLogDetail, u"Service Record"_s,
        [](Shell &shell, const Shell::SheetRequest &request) -> QWidget * {
            const ServiceLog *log = shell.store().collection<ServiceLog>().find(request.subject.toUuid());
            // The detail view takes its record by value, so it keeps a copy and not this pointer
            // into the store.
            return log ? new ServiceLogDetailView(shell.store(), *log, request.close) : nullptr;
        });

    shell.registerSheet(SheetName::equipmentServiceHistory, u"Service History"_s,
        [](Shell &shell, const Shell::SheetRequest &request) -> QWidget * {
            const EquipmentItem *item = shell.store().collection<EquipmentItem>().find(request.subject.toUuid());
            return item ? new EquipmentServiceHistoryView(shell.store(), *item, request.close) : nullptr;
        });
}
