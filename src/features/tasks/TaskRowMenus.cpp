#include "features/tasks/TaskRowMenus.h"

#include "app/ui/SymbolButton.h"
#include "features/tasks/TaskRights.h"
#include "features/tasks/TaskRowDelegate.h"
#include "model/Clock.h"
#include "store/AppViewModel.h"

#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace TaskRowMenus {

namespace {

struct SnoozeChoice {
    const char *title;
    int days;
};
constexpr SnoozeChoice snoozeChoices[] = {{"1 day", 1}, {"3 days", 3}, {"1 week", 7}, {"1 month", 30}};

} // namespace

void snooze(AppViewModel &vm, const QUuid &taskID, int days)
{
    if (TaskRights::of(vm).canEdit)
        vm.snoozeTask(taskID, days);
}

void unsnooze(AppViewModel &vm, const QUuid &taskID)
{
    if (TaskRights::of(vm).canEdit)
        vm.unsnoozeTask(taskID);
}

void deleteTask(AppViewModel &vm, const QUuid &taskID)
{
    if (TaskRights::of(vm).canDelete)
        vm.deleteTask(taskID);
}

void fillSnoozeMenu(QMenu *menu, AppViewModel &vm, const QUuid &taskID, bool withUnsnoozeFirst)
{
    AppViewModel *store = &vm;
    // Shown to everyone, usable by a member who may edit tasks.
    const bool mayEdit = TaskRights::of(vm).canEdit;
    if (withUnsnoozeFirst) {
        menu->addAction(u"Un-snooze"_s, menu, [store, taskID] { unsnooze(*store, taskID); })->setEnabled(mayEdit);
        menu->addSeparator();
    }
    for (const SnoozeChoice &choice : snoozeChoices) {
        const int days = choice.days;
        menu->addAction(QString::fromUtf8(choice.title), menu, [store, taskID, days] { snooze(*store, taskID, days); })
            ->setEnabled(mayEdit);
    }
}

QMenu *snoozeMenu(AppViewModel &vm, const MaintenanceTask &task, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(u"snoozeMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillSnoozeMenu(menu, vm, task.id, TaskRowDelegate::isSnoozed(task, Clock::now()));
    return menu;
}

QMenu *contextMenu(AppViewModel &vm, const MaintenanceTask &task, std::function<void()> showDetail, QWidget *parent)
{
    AppViewModel *store = &vm;
    const QUuid id = task.id;
    auto *menu = new QMenu(parent);
    menu->setObjectName(u"taskRowContextMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(u"View details"_s, menu, std::move(showDetail));
    menu->addSeparator();
    QMenu *snoozeSub = menu->addMenu(u"Snooze"_s);
    fillSnoozeMenu(snoozeSub, vm, id, false);
    if (TaskRowDelegate::isSnoozed(task, Clock::now())) {
        menu->addAction(u"Un-snooze"_s, menu, [store, id] { unsnooze(*store, id); })
            ->setEnabled(TaskRights::of(vm).canEdit);
    }
    menu->addSeparator();
    QAction *remove = menu->addAction(u"Delete task"_s, menu, [store, id] { deleteTask(*store, id); });
    remove->setObjectName(u"deleteTaskAction"_s);
    remove->setEnabled(TaskRights::of(vm).canDelete);
    remove->setIcon(ui::symbolIcon(u"trash"_s, ui::Tint::red));
    return menu;
}

} // namespace TaskRowMenus
