#include "features/tasks/TasksFeature.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "features/tasks/MainTaskView.h"
#include "features/tasks/TaskDetailView.h"
#include "features/tasks/TaskRights.h"
#include "store/AppViewModel.h"

#include <QAction>

using namespace Qt::Literals::StringLiterals;

namespace {
// A Maintenance Tasks command: shows the tasks tab, then the sheet on the task screen it made.
// `adds`: the sheet adds tasks, so the command is there only for members who may add them.
struct TaskCommand {
    const char *id;
    const char *text;
    const char *shortcut;
    MainTaskView::Sheet sheet;
    bool adds;
};
constexpr TaskCommand taskCommands[] {
    {"tasks/addTask", "Add Task…", "Shift+Ctrl+N", MainTaskView::Sheet::addTask, true},
    // Shift+Ctrl+L is the ship's log search's.
    {"tasks/templateLibrary", "Template Library…", "", MainTaskView::Sheet::templateLibrary, true},
    {"tasks/recurringTasks", "Task Library…", "Shift+Ctrl+R", MainTaskView::Sheet::recurring, false},
    // Every open task in one list, whatever its bucket.
    {"tasks/allOpenTasks", "All Open Tasks…", "", MainTaskView::Sheet::allTasksLibrary, false},
    {"tasks/importCSV", "Import Tasks from CSV…", "Shift+Ctrl+I", MainTaskView::Sheet::import, true},
};
} // namespace

void TasksFeature::registerWith(Shell &shell)
{
    shell.registerTab(AppTab::tasks, [](Shell &shell) -> QWidget * { return new MainTaskView(shell.store()); });

    shell.registerSheet(
        SheetName::taskDetail, u"Task"_s, [](Shell &shell, const Shell::SheetRequest &request) -> QWidget * {
            const MaintenanceTask *task = shell.store().collection<MaintenanceTask>().find(request.subject.toUuid());
            return task ? new TaskDetailView(shell.store(), *task, request.over) : nullptr;
        });

    int order = 0;
    for (const TaskCommand &command : taskCommands) {
        auto *action = new QAction(QString::fromUtf8(command.text));
        action->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut)));
        const MainTaskView::Sheet sheet = command.sheet;
        QObject::connect(action, &QAction::triggered, action, [&shell, sheet] {
            // The screen exists once the tab shows (not without a vessel): no delay, no notification.
            if (auto *screen = qobject_cast<MainTaskView *>(shell.showTab(AppTab::tasks)))
                screen->present(sheet);
        });
        shell.registerAction(QString::fromLatin1(command.id), action, {ShellMenu::maintenanceTasks, 0, order++});
        if (command.adds)
            shell.enableWhile(action, [](const AppViewModel &store) { return TaskRights::of(store).canAdd; });
    }
}
