#include "features/yard/YardFeature.h"

#include "app/Shell.h"
#include "features/yard/YardRefitView.h"

void YardFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::yardRefit, [](Shell &shell) -> QWidget * { return new YardRefitView(shell.store()); });
}
