#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reads CSV text as RFC 4180 describes it: fields separated by commas, a field in double quotes
// may hold commas, line breaks and doubled quotes; lines end in CRLF or LF. A leading byte-order
// mark is skipped. The application's own exports read back cell for cell.
namespace CsvReader {

struct Row {
    int line = 0; // the line the row starts on, from 1
    QStringList cells;
};

struct Document {
    QList<Row> rows;
    // Problems found while reading (a quote left open at the end of the text).
    QStringList problems;
};

Document parse(QStringView text);

// Spaces and tabs removed at both ends; other white space stays.
QString trimSpacesAndTabs(QStringView text);

} // namespace CsvReader
