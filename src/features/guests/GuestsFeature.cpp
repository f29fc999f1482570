/*
 * Creates the photo sweeper as the shell's child and registers a factory building the guests page
 * over its store.
 */
#include "features/guests/GuestsFeature.h"

#include "app/Shell.h"
#include "features/guests/GuestPhotoSweeper.h"
#include "features/guests/GuestsView.h"

void GuestsFeature::registerWith(Shell &shell)
{
    new GuestPhotoSweeper(shell.store(), &shell);
    shell.registerTab(AppTab::guests, [](Shell &shell) -> QWidget * { return new GuestsView(shell.store()); });
}
