#include "features/guests/GuestsFeature.h"

#include "app/Shell.h"
#include "features/guests/GuestsView.h"

void GuestsFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::guests, [](Shell &shell) -> QWidget * { return new GuestsView(shell.store()); });
}
