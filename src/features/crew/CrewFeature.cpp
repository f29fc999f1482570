/*
 * Adds the crew tab to the shell, with a factory that builds its view on the shell's store.
 */
#include "features/crew/CrewFeature.h"

#include "app/Shell.h"
#include "features/crew/CrewManagementView.h"

void CrewFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::crew, [](Shell &shell) -> QWidget * { return new CrewManagementView(shell.store()); });
}
