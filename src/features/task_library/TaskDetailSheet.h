#pragma once

#include "model/MaintenanceTask.h"

#include <functional>

class AppViewModel;
class QWidget;

// Opens the detail and edit sheet of one task over `parent`, built from the store and a copy of
// the task; `closed` runs when it closes. Returns false, opening nothing, while this build has no
// task detail screen.
bool openTaskDetailSheet(
    AppViewModel &vm, const MaintenanceTask &task, QWidget *parent, std::function<void()> closed = {});
// True when this build has the task detail screen.
bool hasTaskDetailSheet();
