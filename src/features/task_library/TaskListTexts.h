#pragma once

#include "model/MaintenanceTask.h"
#include "model/TaskDueStatus.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Texts, orders and colours the task-list sheets and their exports share, kept apart from the
// widgets so the exports and the tests read exactly what the screens show.
namespace TaskListTexts {

// "Overdue", "Due Soon", "On Track", "Long Range" (not yet due) or "Complete".
QString statusLabel(TaskDueStatus status);
// Sort rank of a status: overdue first.
int statusRank(TaskDueStatus status);

// "3 tasks", "1 task", "0 tasks", "1,200 tasks": grouped in the user's locale.
QString countText(qsizetype count, const QString &noun);

// Days until the due date in the sheet's words: "—", "3d overdue", "Today", "1 day", "12 days".
QString nextDueLong(std::optional<int> days);
// The CSV form: "—", "3d overdue", "0d", "12d".
QString nextDueShort(std::optional<int> days);

// The whole-number part of an hour count, fraction dropped toward zero.
qint64 wholeHours(double hours);

// A date cell of the CSV files: the day in the calendar's zone as ISO 8601 ("2026-12-29"), which
// a spreadsheet reads as a date in any region; "" without a date.
QString fileDate(const std::optional<QDateTime> &date);
// Medium date style without time in the user's locale and the calendar's zone; "—" without a date.
QString dateOrDash(const std::optional<QDateTime> &date);
// "Exported <medium date>, <short time>  ·  N task(s)" of an export made at `now`.
QString exportedSubtitle(const QDateTime &now, qsizetype taskCount);

// The cells the task files carry of a task's schedule, so that an import brings the task back with
// its trigger, intervals, hour target and meter: the trigger's raw value ("date", "engineHours",
// "both"), the day interval, an hour figure as stored (a C number, "250.5"), the meter's raw value
// ("Engine 1"); empty where the task has none.
QString triggerCell(const MaintenanceTask &task);
QString intervalDaysCell(const MaintenanceTask &task);
QString hoursCell(const std::optional<double> &hours);
QString hourSourceCell(const MaintenanceTask &task);

// The cells of one task in an export, in the columns' order.
using ExportCells = std::function<QStringList(const MaintenanceTask &)>;
// A plain CSV file: the header line as given, then one quoted line a task, joined by "\n".
QString csvDocument(const QString &headerLine, const QList<MaintenanceTask> &tasks, const ExportCells &cells);
// An Excel-compatible CSV file: the byte-order mark, then the header and one line a task, every
// cell neutralised as excelLine() (app/export/ExcelCsv.h) does, the cells of `numberColumns`
// written with the spreadsheet's decimal (excelNumber).
QString excelDocument(const QStringList &header, const QList<MaintenanceTask> &tasks, const ExportCells &cells,
    const QList<int> &numberColumns = {});

} // namespace TaskListTexts
