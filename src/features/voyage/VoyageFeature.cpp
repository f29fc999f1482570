/*
 * Hooks the voyage planner into the shell through a tab, a menu action and a sheet, with factories
 * that build the views only when the shell calls them.
 */
#include "features/voyage/VoyageFeature.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "features/voyage/VoyagePlannerView.h"
#include "features/voyage/WaypointLibraryView.h"

#include <QAction>

using namespace Qt::Literals::StringLiterals;

void VoyageFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::voyage, [](Shell &shell) -> QWidget * { return new VoyagePlannerView(shell.store()); });

    // No key of its own: Shift+Ctrl+V is Manage Vessels'.
    auto *search = new QAction(u"Search Voyage Plans…"_s);
    // The tab is brought up first because the search belongs to its screen; the cast yields null
    // for another kind of widget, and then nothing is presented.
    QObject::connect(search, &QAction::triggered, search, [&shell] {
        if (auto *screen = qobject_cast<VoyagePlannerView *>(shell.showTab(AppTab::voyage)))
            screen->presentSearch();
    });
    shell.registerAction(u"voyage/search"_s, search, {ShellMenu::account, 2, 2});

    // The library from the menu: browse mode, closed by Done.
    shell.registerSheet(
        SheetName::waypointLibrary, u"Waypoint Library"_s, [](Shell &shell, const Shell::SheetRequest &) -> QWidget * {
            return new WaypointLibraryView(shell.store(), WaypointLibraryView::Mode::browse);
        });
}
