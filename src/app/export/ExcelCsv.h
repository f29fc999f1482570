#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The cells of an Excel-compatible CSV export, which any screen's export writes the same way.
//
// A spreadsheet opens such a file in the user's locale: it splits the lines at that locale's list
// separator (";" where numbers are written with a decimal comma, "," elsewhere) and reads a number
// only with that locale's decimal separator. The plain CSV keeps "," and C numbers.

// A text that begins with "=", "+", "-" or "@" gets a leading single quote, so a spreadsheet shows
// it instead of running it as a formula.
QString excelCell(const QString &text);
// The field separator of a spreadsheet set to `locale`: ";" where the locale's decimal separator
// is a comma, "," elsewhere.
QChar excelSeparator(const QLocale &locale = QLocale());
// A number written for a file (a point, no grouping: Formatting::number, storedNumber) as a
// spreadsheet set to `locale` reads it: the point becomes the locale's decimal separator ("250.5"
// is "250,5" in German). Any other text is left as it is.
QString excelNumber(const QString &number, const QLocale &locale = QLocale());
// One line of quoted cells, each neutralised as excelCell() does, joined with `separator`.
QString excelLine(const QStringList &cells, QChar separator = excelSeparator());
// The byte-order mark that makes spreadsheets read the file as UTF-8.
QString byteOrderMark();
