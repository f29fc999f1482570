#include "features/task_library/TaskDetailSheet.h"

#include <QDialog>
#include <QVBoxLayout>

#if __has_include("features/tasks/TaskDetailView.h")
#include "features/tasks/TaskDetailView.h"
#define CORVANTA_HAS_TASK_DETAIL 1
#else
#define CORVANTA_HAS_TASK_DETAIL 0
#endif

#include <type_traits>

bool hasTaskDetailSheet()
{
    return CORVANTA_HAS_TASK_DETAIL;
}

bool openTaskDetailSheet(AppViewModel &vm, const MaintenanceTask &task, QWidget *parent, std::function<void()> closed)
{
#if CORVANTA_HAS_TASK_DETAIL
    QDialog *sheet = nullptr;
    if constexpr (std::is_base_of_v<QDialog, TaskDetailView>) {
        sheet = new TaskDetailView(vm, task, parent);
    } else {
        // A detail screen that is a plain widget is shown as the content of a sheet.
        sheet = new QDialog(parent);
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new TaskDetailView(vm, task, sheet));
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    if (closed)
        QObject::connect(sheet, &QDialog::finished, sheet, [closed = std::move(closed)](int) { closed(); });
    sheet->open();
    return true;
#else
    Q_UNUSED(vm);
    Q_UNUSED(task);
    Q_UNUSED(parent);
    Q_UNUSED(closed);
    return false;
#endif
}
