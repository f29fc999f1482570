#include "features/crew_board/CrewBoardFeature.h"

#include "app/AppNotificationNames.h"
#include "app/Shell.h"
#include "features/crew_board/CrewBoardView.h"
#include "platform/NotificationCenter.h"

void CrewBoardFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::crewBoard, [](Shell &shell) -> QWidget * { return new CrewBoardView(shell.store()); });
    // The home dashboard's "View All" and notice rows ask for the board by name.
    NotificationCenter::shared().observe(
        AppNotificationName::openCrewBoard, &shell, [&shell](const Notification &) { shell.showTab(AppTab::crewBoard); });
}
