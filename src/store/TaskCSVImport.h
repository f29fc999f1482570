#pragma once

#include "model/MaintenanceTask.h"
#include "store/CsvReader.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class AppViewModel;

// The CSV task import: the rows of a CSV file with a header become open tasks of the selected
// vessel, added to the store in one change. It reads the import's own format (the sample and the
// format reference) and every CSV the application writes of tasks, as written or after a
// spreadsheet saved it again: the task lists', the recurring tasks' and the reports centre's.

// The outcome of a CSV task import: how many tasks were added and one line per row that was
// skipped or had a value that could not be used.
struct CSVImportReport {
    int imported = 0;
    QStringList problems;
};

CSVImportReport importTasksFromCSV(AppViewModel &store, const QString &text, const QLocale &locale = QLocale());

// What the import reads of a row. Each column is known by several header names: its own in the
// format reference ("recurringDays") and those of the application's exports ("Interval (Days)",
// "Recurring Days"), compared as CsvReader::columnKey makes them.
enum class TaskCSVColumn { title, category, triggerType, recurringDays, dueAtHours, recurringHours, hourSource, notes, dueDate };

// One data row as the import reads it: each value as the file writes it (CsvReader::cellValue),
// what the import makes of it, and the values it could not read, which it leaves out.
struct TaskCSVRow {
    int line = 0; // the line the row starts on, from 1
    QString title;
    QString category;
    QString triggerType;
    QString recurringDays;
    QString dueAtHours;
    QString recurringHours;
    QString hourSource;
    QString notes;
    QString dueDate;

    // The task as read: title, notes, category, trigger, meter and intervals; the vessel, the due
    // date and the hour target are set by the import.
    MaintenanceTask task;
    std::optional<QDate> dueDay; // the file's due date
    std::optional<double> hourTarget; // the file's hour target
    QList<TaskCSVColumn> unreadable; // values that could not be read and are left out
    QStringList problems; // one sentence per value left out or read otherwise than written

    // A row with a title becomes a task; one without a category is filed under Other.
    bool valid() const { return !title.isEmpty(); }
    bool isUnreadable(TaskCSVColumn column) const { return unreadable.contains(column); }
};

// A task CSV text as the import reads it: split at the separator its header shows (a comma, or a
// semicolon as a spreadsheet writes it in a language with a decimal comma; a header with both is
// split at the one that gives it a title column), numbers read in the one form that reads them
// all (CsvReader::NumberForms), dates as files write them (CsvReader::readDate). Blank lines are
// skipped and counted nowhere.
struct TaskCSVReading {
    CsvReader::Document document; // its problems: a quote left open, a separator not told
    QStringList headers; // the header's names as written, trimmed
    QList<TaskCSVRow> rows;
    QStringList problems; // the document's, then one when no column holds titles
    QStringList ignoredColumns; // header names the import does not read, as written
};
TaskCSVReading readTaskCSV(const QString &text, const QLocale &locale = QLocale());

// The cell under the first header name that names `column`, as CsvReader::cellValue gives it; ""
// when no header names it or the row is shorter.
QString csvColumnValue(TaskCSVColumn column, const QStringList &cells, const QStringList &headers);
// The column a header name stands for, if any ("Task", "title" and " TITLE " all name the title).
std::optional<TaskCSVColumn> taskCSVColumnOf(QStringView headerName);
