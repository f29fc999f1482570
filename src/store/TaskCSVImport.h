#pragma once

#include "store/CsvReader.h"

#include <QString>
#include <QStringList>

class AppViewModel;

// The CSV task import: the rows of a CSV file with a header become open tasks of the selected
// vessel, added to the store in one change.

// The outcome of a CSV task import: how many tasks were added and one line per row that was
// skipped or had a value that could not be used.
struct CSVImportReport {
    int imported = 0;
    QStringList problems;
};

CSVImportReport importTasksFromCSV(AppViewModel &store, const QString &text);

// A task CSV text as the import reads it: split at the separator its header shows (a comma, or a
// semicolon as a spreadsheet writes it in a language with a decimal comma), the header's names
// trimmed of spaces and tabs and lower-cased. A header with both commas and semicolons is split
// at the one that gives it a "title" column; when both or neither do, at commas, with a problem
// that says the separator could not be told.
struct TaskCSVText {
    CsvReader::Document document; // its problems include the separator's
    QStringList headers; // empty when the text has no line
    QChar separator = u',';
};
TaskCSVText readTaskCSV(const QString &text);

// The engine-hour columns' number: the C locale's, with no grouping. In a file separated by
// semicolons, first as a decimal-comma locale writes it ("12,5", "1.300", "1.000,5"), then in the
// C locale ("1.5"); none when the text is no number.
std::optional<double> readTaskCSVNumber(const QString &text, QChar separator);

// The cell under the first header name equal to `column`, trimmed of spaces and tabs; "" when no
// header has that name or the row is shorter.
QString csvColumnValue(const QString &column, const QStringList &cells, const QStringList &headers);
