/*
 * Hands the shell two factories, one for the preferences sheet and one for the admin tab.
 * Registering builds neither widget; each is created when its lambda runs.
 */
#include "features/team_admin/TeamAdminFeature.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/ShellServices.h"
#include "app/SyncStatus.h"
#include "app/ViewOptionsStore.h"
#include "features/team_admin/AdminClient.h"
#include "features/team_admin/AdminPanelView.h"
#include "features/team_admin/PreferencesView.h"

using namespace Qt::Literals::StringLiterals;

void TeamAdminFeature::registerWith(Shell &shell)
{
    shell.registerSheet(SheetName::preferences, u"Preferences"_s,
        [](Shell &shell, const Shell::SheetRequest &request) -> QWidget * {
            // The sheet closes through the request's own callback, and `request.over` is passed as
            // its parent widget.
            return new PreferencesView(
                shell.store(), request.close, ViewOptionsStore::shared(), SyncStatus::shared(), request.over);
        });
    // The shell offers the Admin tab only to the administrator; the back end refuses anyone else.
    shell.registerTab(AppTab::admin, [](Shell &) -> QWidget * {
        // The summary loader is passed as a function, not called here.
        return new AdminPanelView(
            AdminClient::shared(), administratorEmailSetting(), &AdminPanelView::loadSummaryFromCloud);
    });
}
