/*
 * Turns the tasks of the status list into CSV text, spreadsheet CSV text and PDF table rows. The
 * two CSV forms share one cell builder, so their headings and its cells must keep the same
 * ten-column order; the PDF has its own set of five columns. The status is worked out afresh for
 * each row, from the hours that the caller's function gives for the task's own hour source.
 */
#include "features/task_library/TaskStatusListExports.h"

#include "features/task_library/TaskListTexts.h"

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;
using namespace TaskListTexts;

namespace TaskStatusListExports {

namespace {
// The sheet's columns, then what an import needs to bring the task back whole.
QStringList dataCells(const MaintenanceTask &task, const Hours &hours)
{
    return {task.title, rawValue(task.category), fileDate(task.dueDate),
        statusLabel(task.dueStatus(hours(task.hourSource))), task.notes, triggerCell(task), intervalDaysCell(task),
        hoursCell(task.recurringEngineHours), hoursCell(task.dueAtEngineHours), hourSourceCell(task)};
}

// The columns that hold hours: written with the spreadsheet's decimal in the Excel file.
constexpr int intervalHoursColumn = 7;
// Both indexes count from zero in the list that dataCells returns: the title is 0, the interval in
// days is 6, and the two hour cells follow at 7 and 8. A cell inserted before them shifts both.
constexpr int dueAtHoursColumn = 8;
} // namespace

QString csvText(const QList<MaintenanceTask> &tasks, const Hours &hours)
{
    return csvDocument(u"Task,Category,Due Date,Status,Notes,Trigger,Interval (Days),Interval (Eng Hrs),"
                       u"Due At (Eng Hrs),Hour Source"_s,
        tasks, [&](const MaintenanceTask &task) { return dataCells(task, hours); });
}

QString excelText(const QList<MaintenanceTask> &tasks, const Hours &hours)
{
    return excelDocument({u"Task"_s, u"Category"_s, u"Due Date"_s, u"Status"_s, u"Notes"_s, u"Trigger"_s,
                             u"Interval Days"_s, u"Interval Eng Hrs"_s, u"Due At Eng Hrs"_s, u"Hour Source"_s},
        tasks, [&](const MaintenanceTask &task) { return dataCells(task, hours); },
        {intervalHoursColumn, dueAtHoursColumn});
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
