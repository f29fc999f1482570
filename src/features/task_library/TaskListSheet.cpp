/*
 * Supplies what the task-list sheets share: meter readings from the store, a footer band and an
 * export callback. The control pointers start as null and makeFooter() sets only m_footer, so a
 * derived sheet must create m_body before showsEmptyState() is called.
 */
#include "features/task_library/TaskListSheet.h"

#include "app/ui/Label.h"
#include "features/task_library/TaskListSheetParts.h"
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
    // The callback may outlive the sheet; the QPointer becomes null when the sheet is destroyed,
    // and the result is then dropped.
    return [self = QPointer<TaskListSheet>(this)](const QString &path, const QString &error) {
        if (self)
            emit self->exportFinished(path, error);
    };
}

QWidget *TaskListSheet::makeFooter(const QString &objectName)
{
    auto *footer = TaskListSheetParts::band(this, objectName, ui::ColorRole::surface);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(20, 8, 20, 8);
    m_footer = new ui::Label(QString(), ui::Text::footnote, ui::ColorRole::secondaryText, footer);
    footerLayout->addWidget(m_footer);
    footerLayout->addStretch(1);
    return footer;
}
