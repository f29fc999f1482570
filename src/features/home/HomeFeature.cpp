/*
 * Hands the shell factories for the home page, the update-hours page and the update-hours sheet,
 * and adds a menu command. One form class serves as both tab and sheet; only the sheet passes on
 * the request's close and over. The command brings the home tab up and leaves presenting the form
 * to the dashboard there.
 */
#include "features/home/HomeFeature.h"

#include "app/Shell.h"
#include "features/home/HomeDashboardView.h"
#include "features/home/UpdateHoursView.h"
#include "store/VesselRights.h"

#include <QAction>
#include <QKeySequence>

using namespace Qt::StringLiterals;

void HomeFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::home, [](Shell &shell) -> QWidget * { return new HomeDashboardView(shell.store()); });
    shell.registerTab(
        AppTab::updateHours, [](Shell &shell) -> QWidget * { return new UpdateHoursView(shell.store(), false); });
    shell.registerSheet(updateHoursSheet, u"Update Hours"_s,
        [](Shell &shell, const Shell::SheetRequest &request) -> QWidget * {
            auto *view = new UpdateHoursView(shell.store(), true, request.close, request.over);
            view->resize(460, 560);
            return view;
        });

    auto *action = new QAction(u"Update Hours…"_s, &shell);
    action->setShortcut(QKeySequence(u"Shift+Ctrl+H"_s));
    // The cast gives null when the shown tab is not the dashboard, and the command then does
    // nothing.
    QObject::connect(action, &QAction::triggered, &shell, [&shell] {
        if (auto *home = qobject_cast<HomeDashboardView *>(shell.showTab(AppTab::home)))
            home->presentUpdateHours();
    });
    shell.registerAction(u"home/updateHours"_s, action, {ShellMenu::maintenanceTasks, 1, 0});
    shell.enableWhile(action, [](const AppViewModel &store) { return VesselRights::canChange(store); });
}
