#pragma once

#include "app/Feature.h"

// The maintenance tasks: the screen of the tasks tab, the commands of the Maintenance Tasks menu,
// and a task's detail sheet, which other features open by the task's id (SheetName::taskDetail).
class TasksFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
