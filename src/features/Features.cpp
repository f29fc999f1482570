#include "features/Features.h"

#include "features/auth/AuthFeature.h"
#include "features/auth/UpdateFeature.h"
#include "features/task_library/TaskLibraryFeature.h"
#include "features/tasks/TasksFeature.h"

void registerFeatures()
{
    registerAuthFeature();
    registerUpdateChecking();
    registerTasksFeature();
    registerTaskLibraryFeature();
}
