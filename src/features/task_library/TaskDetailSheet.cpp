#include "features/task_library/TaskDetailSheet.h"

#include "features/tasks/TaskDetailView.h"

void openTaskDetailSheet(AppViewModel &vm, const MaintenanceTask &task, QWidget *parent, std::function<void()> closed)
{
    auto *sheet = new TaskDetailView(vm, task, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    if (closed)
        QObject::connect(sheet, &QDialog::finished, sheet, [closed = std::move(closed)](int) { closed(); });
    sheet->open();
}
