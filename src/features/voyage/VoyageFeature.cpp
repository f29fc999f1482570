#include "features/voyage/VoyageFeature.h"

#include "app/Shell.h"
#include "features/voyage/VoyagePlannerView.h"

void VoyageFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::voyage, [](Shell &shell) -> QWidget * { return new VoyagePlannerView(shell.store()); });
}
