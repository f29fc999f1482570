#include "features/tasks/TasksFeature.h"

#include "app/TabRouter.h"
#include "features/tasks/MainTaskView.h"

void registerTasksFeature()
{
    TabRouter::registerScreen(AppTab::tasks, [](AppViewModel &store) { return new MainTaskView(store); });
}
