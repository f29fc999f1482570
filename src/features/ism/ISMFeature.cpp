/*
 * Registers one screen factory for two tabs, so each call builds a separate ISMView over the same
 * store and check library, and adds a menu command that leads to the first tab.
 */
#include "features/ism/ISMFeature.h"

#include "app/Shell.h"
#include "features/ism/ISMView.h"
#include "store/AppViewModel.h"
#include "store/ISMCheckLibrary.h"

#include <QAction>

using namespace Qt::Literals::StringLiterals;

void ISMFeature::registerWith(Shell &shell)
{
    const auto screen = [](Shell &shell) -> QWidget * { return new ISMView(shell.store(), ISMCheckLibrary::shared()); };
    shell.registerTab(AppTab::ism, screen);
    shell.registerTab(AppTab::compliance, screen);

    auto *add = new QAction(u"Add ISM Check…"_s);
    // The action is also the connection's context, so the connection ends with it. The shell is
    // captured by reference and must outlive the action.
    QObject::connect(add, &QAction::triggered, add, [&shell] {
        // The screen checks the add right; without it the command opens nothing.
        if (auto *view = qobject_cast<ISMView *>(shell.showTab(AppTab::ism)))
            view->present(ISMView::Sheet::logCheck);
    });
    shell.registerAction(u"ism/add"_s, add, {ShellMenu::file, 1, 0});
    shell.enableWhile(add, [](const AppViewModel &store) { return store.canAdd(AppTabPermissionKey::ism); });
}
