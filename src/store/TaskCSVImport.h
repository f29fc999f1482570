#pragma once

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

// The cell under the first header name equal to `column`, trimmed of spaces and tabs; "" when no
// header has that name or the row is shorter.
QString csvColumnValue(const QString &column, const QStringList &cells, const QStringList &headers);
