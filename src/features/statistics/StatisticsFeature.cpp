/*
 * Registers the dashboard tab; the shell's callback builds a DashboardView over its store.
 */
#include "features/statistics/StatisticsFeature.h"

#include "app/Shell.h"
#include "features/statistics/DashboardView.h"

void StatisticsFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::dashboard, [](Shell &shell) -> QWidget * { return new DashboardView(shell.store()); });
}
