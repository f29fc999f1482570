#include "features/tasks/TasksFeature.h"

void registerTasksFeature()
{
}
