#include "features/task_library/TaskLibraryFeature.h"

void registerTaskLibraryFeature()
{
}
