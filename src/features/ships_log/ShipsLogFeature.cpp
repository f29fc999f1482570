#include "features/ships_log/ShipsLogFeature.h"

#include "app/Shell.h"
#include "features/ships_log/ShipsLogView.h"
#include "store/AppViewModel.h"

#include <QAction>

using namespace Qt::Literals::StringLiterals;

void ShipsLogFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::shipslog, [](Shell &shell) -> QWidget * { return new ShipsLogView(shell.store()); });

    auto *add = new QAction(u"Add Ship's Log Entry…"_s);
    QObject::connect(add, &QAction::triggered, add, [&shell] {
        // The screen is up once the tab shows (not without a vessel); it checks the add right.
        if (auto *screen = qobject_cast<ShipsLogView *>(shell.showTab(AppTab::shipslog)))
            screen->present(ShipsLogView::Sheet::addEntry);
    });
    shell.registerAction(u"shipsLog/add"_s, add, {ShellMenu::file, 0, 0});
    shell.enableWhile(add, [](const AppViewModel &store) { return store.canAdd(AppTabPermissionKey::shipslog); });

    auto *search = new QAction(u"Search Ship's Log…"_s);
    search->setShortcut(QKeySequence(u"Shift+Ctrl+L"_s));
    QObject::connect(search, &QAction::triggered, search, [&shell] {
        if (auto *screen = qobject_cast<ShipsLogView *>(shell.showTab(AppTab::shipslog)))
            screen->present(ShipsLogView::Sheet::search);
    });
    shell.registerAction(u"shipsLog/search"_s, search, {ShellMenu::account, 2, 1});
}
