/*
 * Formats recurring tasks for three outputs: plain CSV, Excel CSV and a PDF table. Both CSV forms
 * take their cells from dataCells, while the PDF has its own shorter row with the two intervals
 * joined. Headings and cells are matched by position alone, so a column must be added or moved in
 * both places. Nothing is stored here; each status is worked out from the meter reading the
 * caller's function returns.
 */
#include "features/task_library/RecurringTaskExports.h"

#include "features/task_library/TaskListTexts.h"
#include "model/LocaleFormat.h"

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;
using namespace TaskListTexts;

namespace RecurringTaskExports {

namespace {

// The sheet's columns, then what an import needs to bring the task back whole.
QStringList dataCells(const MaintenanceTask &task, const Hours &hours)
{
    // Ten cells, in the order of the headings in csvText and excelText. The hours function is
    // called for each task with that task's own meter.
    return {task.title, rawValue(task.category), fileDate(task.dueDate), intervalDaysCell(task),
        hoursCell(task.recurringEngineHours), statusLabel(task.dueStatus(hours(task.hourSource))),
        nextDueShort(task.daysUntilDue()), triggerCell(task), hoursCell(task.dueAtEngineHours), hourSourceCell(task)};
}

// The columns that hold hours: written with the spreadsheet's decimal in the Excel file.
constexpr int intervalHoursColumn = 4;
// Both indexes count from zero in dataCells, where the title is 0, and must follow if a cell is
// inserted before them.
constexpr int dueAtHoursColumn = 8;

QString everyDays(const MaintenanceTask &task)
{
    // Tests whether an interval is set, not whether it is above zero.
    return task.recurringDays ? u"Every %1d"_s.arg(LocaleFormat::number(*task.recurringDays, 0)) : QString();
}

QString everyHours(const MaintenanceTask &task)
{
    if (!task.recurringEngineHours)
        return QString();
    return u"Every %1 eng hrs"_s.arg(LocaleFormat::hours(*task.recurringEngineHours));
}

} // namespace

QString intervalText(const MaintenanceTask &task)
{
    return intervalParts(task).join(u"  ·  "_s);
}

QStringList intervalParts(const MaintenanceTask &task)
{
    // Days come before hours and an unset interval adds nothing, so the list has zero, one or two
    // entries. The sheet picks its row height from that number.
    QStringList parts;
    if (task.recurringDays)
        parts.append(everyDays(task));
    if (task.recurringEngineHours)
        parts.append(everyHours(task));
    return parts;
}

QString pdfIntervalText(const MaintenanceTask &task)
{
    // Trimming removes the joining space when one side is empty: hours alone give "Every 250 eng
    // hrs", and neither gives an empty text.
    return (everyDays(task) + u' ' + everyHours(task)).trimmed();
}

QString csvText(const QList<MaintenanceTask> &tasks, const Hours &hours)
{
    return csvDocument(u"Task,Category,Due Date,Interval (Days),Interval (Eng Hrs),Status,Next Due In,Trigger,"
                       u"Due At (Eng Hrs),Hour Source"_s,
        tasks, [&](const MaintenanceTask &task) { return dataCells(task, hours); });
}

QString excelText(const QList<MaintenanceTask> &tasks, const Hours &hours)
{
    return excelDocument({u"Task"_s, u"Category"_s, u"Due Date"_s, u"Interval Days"_s, u"Interval Eng Hrs"_s,
                             u"Status"_s, u"Next Due In"_s, u"Trigger"_s, u"Due At Eng Hrs"_s, u"Hour Source"_s},
        tasks, [&](const MaintenanceTask &task) { return dataCells(task, hours); },
        {intervalHoursColumn, dueAtHoursColumn});
}

QList<PDFTableExporter::Column> pdfColumns()
{
    // Six columns, paired by position with the six cells of pdfRow. The widths add up to 692, so
    // widening one changes the width of the whole table.
    return {{u"Task"_s, 180}, {u"Category"_s, 100}, {u"Due Date"_s, 100, whole}, {u"Interval"_s, 130, whole},
        {u"Status"_s, 90}, {u"Next Due In"_s, 92, whole}};
}

QStringList pdfRow(const MaintenanceTask &task, const Hours &hours)
{
    return {task.title, rawValue(task.category), dateOrDash(task.dueDate), pdfIntervalText(task),
        statusLabel(task.dueStatus(hours(task.hourSource))), nextDueLong(task.daysUntilDue())};
}

QString pdfTitle(const QString &vesselName)
{
    return u"Recurring Tasks — "_s + vesselName;
}

} // namespace RecurringTaskExports
