/*
 * Registers the contacts and subscriptions tabs with the shell, each as a function that builds its
 * view on the shell's store.
 */
#include "features/contacts/ContactsFeature.h"

#include "app/Shell.h"
#include "features/contacts/ContactsView.h"
#include "features/contacts/SubscriptionsView.h"

void ContactsFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::contacts, [](Shell &shell) -> QWidget * { return new ContactsView(shell.store()); });
    shell.registerTab(
        AppTab::subscriptions, [](Shell &shell) -> QWidget * { return new SubscriptionsView(shell.store()); });
}
