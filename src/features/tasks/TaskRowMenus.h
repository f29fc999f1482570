#pragma once

#include "model/MaintenanceTask.h"

#include <QUuid>

#include <functional>

class AppViewModel;
class QMenu;
class QWidget;

// The menus of a task row — its snooze menu and its right-click menu — and the row's own changes
// to a task: snoozing, un-snoozing and deleting, each done only when the member may.
namespace TaskRowMenus {

void snooze(AppViewModel &vm, const QUuid &taskID, int days);
void unsnooze(AppViewModel &vm, const QUuid &taskID);
void deleteTask(AppViewModel &vm, const QUuid &taskID);

// "Un-snooze" first when asked, then the snooze lengths.
void fillSnoozeMenu(QMenu *menu, AppViewModel &vm, const QUuid &taskID, bool withUnsnoozeFirst);
// The snooze button's menu, deleted once closed.
QMenu *snoozeMenu(AppViewModel &vm, const MaintenanceTask &task, QWidget *parent);
// "View details", the snooze submenu, "Un-snooze" while snoozed and "Delete task"; deleted once
// closed.
QMenu *contextMenu(AppViewModel &vm, const MaintenanceTask &task, std::function<void()> showDetail, QWidget *parent);

} // namespace TaskRowMenus
