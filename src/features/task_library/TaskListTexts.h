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

// The key of the plain text order: canonically composed code points, compared one by one, so
// capitals sort before small letters and no locale rule applies.
QList<uint> plainKey(const QString &text);

// Case-insensitive containment by Unicode case folding (accents count). An empty needle is found
// in every text; the needle is used exactly as given (never trimmed).
bool containsFolded(const QString &haystack, const QString &needle);

// "3 tasks", "1 task", "0 tasks".
QString countText(qsizetype count, const QString &noun);

// Days until the due date in the sheet's words: "—", "3d overdue", "Today", "12 days".
QString nextDueLong(std::optional<int> days);
// The CSV form: "—", "3d overdue", "0d", "12d".
QString nextDueShort(std::optional<int> days);

// The whole-number part of an hour count, fraction dropped toward zero.
qint64 wholeHours(double hours);

// Medium date style without time in the user's locale and the calendar's zone; "" without a date.
QString dateOrEmpty(const std::optional<QDateTime> &date);
// The same, "—" without a date.
QString dateOrDash(const std::optional<QDateTime> &date);
// "Exported <medium date>, <short time>  ·  N task(s)" of an export made at `now`.
QString exportedSubtitle(const QDateTime &now, qsizetype taskCount);

// A cell of an Excel-compatible CSV file: a text that begins with "=", "+", "-" or "@" gets a
// leading single quote so a spreadsheet shows it instead of running it as a formula.
QString excelCell(const QString &text);
// One line of quoted cells, neutralised as excelCell() does.
QString excelLine(const QStringList &cells);
// The byte-order mark that makes spreadsheets read the file as UTF-8.
QString byteOrderMark();

// The cells of one task in an export, in the columns' order.
using ExportCells = std::function<QStringList(const MaintenanceTask &)>;
// A plain CSV file: the header line as given, then one quoted line a task, joined by "\n".
QString csvDocument(const QString &headerLine, const QList<MaintenanceTask> &tasks, const ExportCells &cells);
// An Excel-compatible CSV file: the byte-order mark, then the header and one line a task, every
// cell neutralised as excelLine() does.
QString excelDocument(const QStringList &header, const QList<MaintenanceTask> &tasks, const ExportCells &cells);

} // namespace TaskListTexts
