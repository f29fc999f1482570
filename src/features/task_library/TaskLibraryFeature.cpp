/*
 * Fulfils the feature interface with an empty registration, leaving the shell untouched.
 */
#include "features/task_library/TaskLibraryFeature.h"

void TaskLibraryFeature::registerWith(Shell &)
{
}
