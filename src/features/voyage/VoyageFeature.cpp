#include "features/voyage/VoyageFeature.h"

#include "app/Shell.h"
#include "features/voyage/VoyagePlannerView.h"

#include <QAction>
#include <QKeySequence>

using namespace Qt::Literals::StringLiterals;

void VoyageFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::voyage, [](Shell &shell) -> QWidget * { return new VoyagePlannerView(shell.store()); });

    auto *search = new QAction(u"Search Voyage Plans…"_s);
    search->setShortcut(QKeySequence(u"Shift+Ctrl+V"_s));
    QObject::connect(search, &QAction::triggered, search, [&shell] {
        if (auto *screen = qobject_cast<VoyagePlannerView *>(shell.showTab(AppTab::voyage)))
            screen->presentSearch();
    });
    shell.registerAction(u"voyage/search"_s, search, {ShellMenu::account, 2, 2});
}
