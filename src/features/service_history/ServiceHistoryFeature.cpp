#include "features/service_history/ServiceHistoryFeature.h"

#include "app/Shell.h"
#include "features/service_history/HistoryView.h"

void ServiceHistoryFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::history, [](Shell &shell) -> QWidget * { return new HistoryView(shell.store()); });
}
