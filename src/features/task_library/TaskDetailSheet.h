#pragma once

#include "model/MaintenanceTask.h"

#include <functional>

class AppViewModel;
class QWidget;

// Opens the detail and edit sheet of one task over `parent`, built from the store and a copy of
// the task; `closed` runs when it closes.
void openTaskDetailSheet(
    AppViewModel &vm, const MaintenanceTask &task, QWidget *parent, std::function<void()> closed = {});
