#pragma once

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
    QString triggerType; // lower-cased; "date" when empty
    QString recurringDays;
    QString dueAtHours; // read, never shown
    QString recurringHours;
    QString hourSource;
    QString notes;
    // The row becomes a task: it has a title. A row without a category is imported under Other.
    bool valid = false;
    // The category text names a category exactly; otherwise the task goes to Other.
    bool categoryKnown = false;
};

// The preview of a CSV text: its rows in file order and the reader's problems (a quote left open).
struct CSVPreview {
    QList<CSVPreviewRow> rows;
    QStringList problems;

    qsizetype validCount() const;
    qsizetype skippedCount() const { return rows.size() - validCount(); }
};

// Reads the text with the same reader and the same rules as the store's task import, so the
// number of valid rows is the number of tasks the import makes: RFC 4180 fields (quoted values
// may hold commas, doubled quotes and line breaks), a header line whose names are trimmed of
// spaces and tabs and lower-cased, blank lines skipped and counted nowhere.
CSVPreview parseCSVPreview(const QString &text);
