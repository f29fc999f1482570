#pragma once

#include <QUuid>

#include <functional>

class QWidget;

// Opens the detail and edit sheet of one task over `over`: the sheet SheetName::taskDetail that
// the tasks feature registers with the window's shell, asked for by the task's id. `closed` runs
// when it closes. False when it could not open (no shell, no such sheet, or no such task).
bool openTaskDetailSheet(const QUuid &taskID, QWidget *over, std::function<void()> closed = {});
