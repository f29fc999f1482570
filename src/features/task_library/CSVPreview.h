#pragma once

#include "store/TaskCSVImport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// One data row of a CSV task file as the import will read it; every value is the cell as written.
struct CSVPreviewRow {
    QUuid id = QUuid::createUuid();
    int line = 0; // the line the row starts on, from 1
    QString title;
    QString category;
    // Lower-cased; "date" when empty. A file without a trigger column shows the trigger its
    // intervals give ("hours" for an hours interval alone, "both" for both).
    QString triggerType;
    QString recurringDays;
    QString dueAtHours; // shown only when it could not be read
    QString recurringHours;
    QString hourSource;
    QString notes;
    QString dueDate; // as written
    std::optional<QDate> dueDay; // as read
    // The row becomes a task: it has a title. A row without a category is imported under Other.
    bool valid = false;
    // The category text names a category exactly; otherwise the task goes to Other.
    bool categoryKnown = false;
    // The values that could not be read: the import leaves them out, and the row shows them so.
    QList<TaskCSVColumn> unreadable;

    bool isUnreadable(TaskCSVColumn column) const { return unreadable.contains(column); }
};

// The preview of a CSV text: its rows in file order, the reader's problems (a quote left open, no
// title column, each value left out) and the columns it does not import.
struct CSVPreview {
    QList<CSVPreviewRow> rows;
    QStringList problems;
    QStringList ignoredColumns;

    qsizetype validCount() const;
    qsizetype skippedCount() const { return rows.size() - validCount(); }
};

// Reads the text with the store's task import (readTaskCSV), so the number of valid rows is the
// number of tasks the import makes and a value shown as unreadable is the one it leaves out.
CSVPreview parseCSVPreview(const QString &text, const QLocale &locale = QLocale());
