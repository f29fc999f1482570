#include "features/task_library/TaskStatusListExports.h"

#include "features/task_library/TaskListTexts.h"

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;
using namespace TaskListTexts;

namespace TaskStatusListExports {

namespace {
QStringList dataCells(const MaintenanceTask &task, const Hours &hours)
{
    return {task.title, rawValue(task.category), dateOrEmpty(task.dueDate),
        statusLabel(task.dueStatus(hours(task.hourSource))), task.notes};
}
} // namespace

QString csvText(const QList<MaintenanceTask> &tasks, const Hours &hours)
{
    return csvDocument(u"Task,Category,Due Date,Status,Notes"_s, tasks,
        [&](const MaintenanceTask &task) { return dataCells(task, hours); });
}

QString excelText(const QList<MaintenanceTask> &tasks, const Hours &hours)
{
    return excelDocument({u"Task"_s, u"Category"_s, u"Due Date"_s, u"Status"_s, u"Notes"_s}, tasks,
        [&](const MaintenanceTask &task) { return dataCells(task, hours); });
}

QList<PDFTableExporter::Column> pdfColumns()
{
    return {{u"Task"_s, 200}, {u"Category"_s, 120}, {u"Due Date"_s, 110, whole}, {u"Status"_s, 100}, {u"Notes"_s, 162}};
}

QStringList pdfRow(const MaintenanceTask &task, const Hours &hours)
{
    return {task.title, rawValue(task.category), dateOrDash(task.dueDate),
        statusLabel(task.dueStatus(hours(task.hourSource))), task.notes};
}

QString pdfTitle(const QString &sheetTitle, const QString &vesselName)
{
    return sheetTitle + u" — "_s + vesselName;
}

} // namespace TaskStatusListExports
