#include "features/contacts/ContactsFeature.h"

#include "app/Shell.h"
#include "features/contacts/ContactsView.h"

void ContactsFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::contacts, [](Shell &shell) -> QWidget * { return new ContactsView(shell.store()); });
}
