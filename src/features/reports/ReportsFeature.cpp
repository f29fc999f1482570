#include "features/reports/ReportsFeature.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "features/reports/ReportsView.h"

using namespace Qt::Literals::StringLiterals;

void ReportsFeature::registerWith(Shell &shell)
{
    shell.registerTab(
        AppTab::reports, [](Shell &shell) -> QWidget * { return new reports::ReportsView(shell.store()); });
    // "Open Reports…" and the menu's report items alike open the centre with no report chosen.
    shell.registerSheet(
        SheetName::reports, u"Reports"_s, [](Shell &shell, const Shell::SheetRequest &request) -> QWidget * {
            auto *view = new reports::ReportsView(shell.store(), request.close, request.over);
            view->resize(960, 680);
            return view;
        });
}
