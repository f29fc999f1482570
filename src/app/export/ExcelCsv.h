#pragma once

#include <QString>
#include <QStringList>

// The cells of an Excel-compatible CSV export, which any screen's export writes the same way.

// A text that begins with "=", "+", "-" or "@" gets a leading single quote, so a spreadsheet shows
// it instead of running it as a formula.
QString excelCell(const QString &text);
// One line of quoted cells, each neutralised as excelCell() does.
QString excelLine(const QStringList &cells);
// The byte-order mark that makes spreadsheets read the file as UTF-8.
QString byteOrderMark();
