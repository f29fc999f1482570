/*
 * Registers the pantry tab with a factory that makes its PantryView.
 */
#include "features/galley/GalleyFeature.h"

#include "app/Shell.h"
#include "features/galley/PantryView.h"

void GalleyFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::pantry, [](Shell &) -> QWidget * { return new PantryView; });
}
