#include "features/equipment_documents/EquipmentDocumentsFeature.h"

#include "app/Shell.h"
#include "features/equipment_documents/DocumentDatabaseView.h"
#include "features/equipment_documents/EquipmentDatabaseView.h"

void EquipmentDocumentsFeature::registerWith(Shell &shell)
{
    shell.registerTab(
        AppTab::equipment, [](Shell &shell) -> QWidget * { return new EquipmentDatabaseView(shell.store()); });
    shell.registerTab(
        AppTab::documents, [](Shell &shell) -> QWidget * { return new DocumentDatabaseView(shell.store()); });
}
