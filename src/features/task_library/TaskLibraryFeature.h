#pragma once

#include "app/Feature.h"

// The task library, CSV import and task-list sheets. The task screen presents them (the tasks
// feature lists this one), so there is nothing of their own to register yet; a task's detail is
// opened through the shell by the task's id, never by including the tasks feature.
class TaskLibraryFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
