/*
 * Passes the request on to the shell that `over` belongs to and reduces the sheet pointer it
 * returns to a success flag.
 */
#include "features/task_library/TaskDetailSheet.h"

#include "app/SheetNames.h"
#include "app/Shell.h"

#include <QDebug>

bool openTaskDetailSheet(const QUuid &taskID, QWidget *over, std::function<void()> closed)
{
    Shell *shell = Shell::of(over);
    if (!shell) {
        qWarning() << "⚠️ a task's detail was asked for outside a window's shell";
        return false;
    }
    return shell->openSheet(SheetName::taskDetail, taskID, over, std::move(closed)) != nullptr;
}
