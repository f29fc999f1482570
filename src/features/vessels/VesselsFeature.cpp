#include "features/vessels/VesselsFeature.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "features/vessels/ManageVesselsView.h"
#include "features/vessels/VesselProfileView.h"

using namespace Qt::Literals::StringLiterals;

void VesselsFeature::registerWith(Shell &shell)
{
    shell.registerTab(
        AppTab::settings, [](Shell &shell) -> QWidget * { return new VesselSettingsView(shell.store()); });
    shell.registerSheet(SheetName::manageVessels, u"Manage Vessels"_s,
        [](Shell &shell, const Shell::SheetRequest &request) -> QWidget * {
            return new ManageVesselsView(shell.store(), request.close);
        });
}
