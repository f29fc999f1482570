#pragma once

#include "app/ui/Ink.h"
#include "model/TaskDueStatus.h"
#include "model/TaskEnums.h"

#include <QString>

// How a task's status and kind show on the task screens: one table each, so the list, its rows,
// the legend and the detail agree.
namespace TaskLooks {

// The status colour of a row: red, orange, green, or the secondary colour once completed.
ui::Ink statusInk(TaskDueStatus status);

// The kind badge and kind chip of a task kind: symbol, short label, long name, colour.
struct KindLook {
    QString symbol;
    QString shortLabel;
    QString tooltip;
    ui::Ink ink;
};
KindLook kindLook(TaskKind kind);

} // namespace TaskLooks
