#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The cells of an Excel-compatible CSV export, which any screen's export writes the same way.
//
// A spreadsheet opens such a file in the user's region: it splits the lines at that region's list
// separator and reads a number only with that region's decimal separator. The plain CSV keeps ","
// and C numbers. Both write a date as ISO 8601 ("2026-12-29"), which Excel and Calc read as a date
// in every region, where a region's short date ("29.12.26", "12/29/26") is read one way here and
// another way there.

// How a spreadsheet set to a region reads a CSV file.
struct ExcelRegion {
    QChar separator; // between fields
    QChar decimal; // in a number
    friend bool operator==(const ExcelRegion &, const ExcelRegion &) = default;
};
// The region of `locale` as Excel takes it from the desktop: ";" and "," where the locale writes a
// decimal comma; ";" and "." in the regions whose list separator is ";" though their decimal is a
// point (Switzerland, Liechtenstein, in any of their languages); "," and "." everywhere else.
ExcelRegion excelRegion(const QLocale &locale = QLocale());

// A text that begins with "=", "+", "-" or "@" gets a leading single quote, so a spreadsheet shows
// it instead of running it as a formula.
QString excelCell(const QString &text);
// The field separator of a spreadsheet set to `locale` (excelRegion).
QChar excelSeparator(const QLocale &locale = QLocale());
// A number written for a file (a point, no grouping: Formatting::number, storedNumber) as a
// spreadsheet set to `locale` reads it: the point becomes the region's decimal ("250.5" is "250,5"
// in German). Any other text is left as it is.
QString excelNumber(const QString &number, const QLocale &locale = QLocale());
// One line of quoted cells, each neutralised as excelCell() does, joined with `separator`.
QString excelLine(const QStringList &cells, QChar separator = excelSeparator());
// The byte-order mark that makes spreadsheets read the file as UTF-8.
QString byteOrderMark();
