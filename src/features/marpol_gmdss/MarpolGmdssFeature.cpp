#include "features/marpol_gmdss/MarpolGmdssFeature.h"

#include "app/Shell.h"
#include "features/marpol_gmdss/GMDSSComplianceView.h"
#include "features/marpol_gmdss/MarpolComplianceView.h"

void MarpolGmdssFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::marpol, [](Shell &shell) -> QWidget * { return new MarpolComplianceView(shell.store()); });
    shell.registerTab(AppTab::gmdss, [](Shell &shell) -> QWidget * { return new GMDSSComplianceView(shell.store()); });
}
