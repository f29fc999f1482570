#include "features/bunkering/BunkeringFeature.h"

#include "app/Shell.h"
#include "features/bunkering/FuelBunkeringView.h"
#include "store/AppViewModel.h"

#include <QAction>

using namespace Qt::Literals::StringLiterals;

void BunkeringFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::bunkering, [](Shell &shell) -> QWidget * { return new FuelBunkeringView(shell.store()); });

    auto *add = new QAction(u"Add Fuel Bunkering Log…"_s);
    QObject::connect(add, &QAction::triggered, add, [&shell] {
        // The screen checks the add right.
        if (auto *screen = qobject_cast<FuelBunkeringView *>(shell.showTab(AppTab::bunkering)))
            screen->presentAdd();
    });
    shell.registerAction(u"bunkering/add"_s, add, {ShellMenu::file, 0, 1});
    shell.enableWhile(add, [](const AppViewModel &store) { return store.canAdd(AppTabPermissionKey::bunkering); });
}
