#include "features/calendar/CalendarFeature.h"

#include "app/Shell.h"
#include "features/calendar/CalendarFullView.h"

void CalendarFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::calendar, [](Shell &shell) -> QWidget * { return new CalendarFullView(shell.store()); });
}
