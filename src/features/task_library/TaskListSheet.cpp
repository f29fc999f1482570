#include "features/task_library/TaskListSheet.h"

#include "app/ShellStyle.h"
#include "features/task_library/TaskListSheetParts.h"
#include "features/task_library/TaskSheetStyle.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

TaskListSheet::TaskListSheet(AppViewModel &vm, QWidget *parent) : QDialog(parent), m_vm(vm)
{
}

bool TaskListSheet::showsEmptyState() const
{
    return m_body->currentIndex() == 1;
}

double TaskListSheet::hoursFor(HourSource source) const
{
    return m_vm.currentHours(source);
}

std::function<void(const QString &, const QString &)> TaskListSheet::exportReporter()
{
    return [self = QPointer<TaskListSheet>(this)](const QString &path, const QString &error) {
        if (self)
            emit self->exportFinished(path, error);
    };
}

QWidget *TaskListSheet::makeFooter(const QString &objectName)
{
    namespace S = TaskSheetStyle;
    auto *footer = TaskListSheetParts::band(this, objectName, S::controlBackground());
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(20, 8, 20, 8);
    m_footer = S::label(QString(), 11, QFont::Normal, S::secondary(), footer);
    footerLayout->addWidget(m_footer);
    footerLayout->addStretch(1);
    return footer;
}
