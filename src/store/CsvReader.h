#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Reads CSV text as RFC 4180 describes it: fields separated by commas, a field in double quotes
// may hold commas, line breaks and doubled quotes; lines end in CRLF or LF. A leading byte-order
// mark is skipped. The application's own exports read back cell for cell. A spreadsheet set to a
// language that writes a decimal comma often separates its fields with semicolons instead; such a
// file is read with that separator.
namespace CsvReader {

// The code page a spreadsheet on a Windows desktop set to `locale` saves "CSV" in unless told
// UTF-8 (Windows-1250 for Polish or Czech, Windows-1251 for Russian, Windows-1252 for English or
// German, ...): the name the decoder knows it by and the name a user reads.
struct CodePage {
    const char *decoderName;
    const char *shownName;
};
CodePage windowsCodePage(const QLocale &locale = QLocale());

// A CSV file's bytes as text: UTF-8 (a byte-order mark or not), UTF-16 with its byte-order mark,
// else the Windows code page of `locale`. A file that gives no CSV text gives a refusal: the
// sentence that says why nothing was imported (empty, a PDF, a workbook, a picture, or bytes that
// are text in none of those encodings: a NUL or another control character than tab, line feed,
// carriage return and form feed, or a byte the code page leaves undefined).
struct Decoded {
    QString text;
    QString encoding; // "" for UTF-8; otherwise the encoding used, as a user reads it ("Windows-1250")
    QString refusal; // why the bytes give no text; then `text` is empty

    bool isText() const { return refusal.isEmpty(); }
    // "Read as Windows-1250 text" when the file was read in another encoding than UTF-8, else "".
    QString readNote() const;
};
Decoded decode(const QByteArray &bytes, const QLocale &locale = QLocale());

struct Row {
    int line = 0; // the line the row starts on, from 1
    QStringList cells;
};

struct Document {
    QList<Row> rows;
    // Problems found while reading (a quote left open at the end of the text, a separator that
    // could not be told).
    QStringList problems;
    QChar separator = u',';
};

Document parse(QStringView text, QChar separator = u',');

// The separator the first line that holds anything shows, outside quoted fields: a semicolon when
// it has semicolons and no commas, a comma when it has commas and no semicolons (or neither: one
// field); none when it has both, so that the file cannot tell.
std::optional<QChar> separatorOf(QStringView text);

// The text split at the separator its first line shows. When that line holds both, at the one
// whose first row `fits` (makes it a header or a record the caller can read); when both or
// neither do, at commas, with a problem that says the separator could not be told.
Document split(QStringView text, const std::function<bool(const Document &)> &fits);

// The cells of a row beyond the first `columns`, as values, those that hold anything: what a
// reader that knows `columns` columns would leave out ("synthetic" of "Oil,SAE 15W-40, synthetic"
// under a two-column header).
QStringList cellsBeyond(const QStringList &cells, qsizetype columns);

// Spaces and tabs removed at both ends; other white space stays.
QString trimSpacesAndTabs(QStringView text);
// A cell as a value: trimmed of spaces and tabs, and without the single quote an Excel-compatible
// export puts before a text that begins with "=", "+", "-" or "@" ("'-5 W" reads "-5 W").
QString cellValue(QStringView cell);
// A header cell as a column name: lower-cased, letters and digits only ("Interval (Eng Hrs)" is
// "intervalenghrs", " triggerType " is "triggertype").
QString columnKey(QStringView cell);

// How a file writes its numbers, worked out once from all the numbers it holds: in the C form
// ("250.5"), as the user's locale writes them ("250,5" under Polish, "1.250,5" under German), or,
// in a file separated by semicolons, as a decimal-comma spreadsheet writes them whatever the
// user's locale. The form that reads every number of the file is taken (for a file separated by
// commas the C form first, by semicolons the user's locale first), so that "1.125" in a file of C
// numbers is one and an eighth, and in a German spreadsheet's file eleven hundred and twenty-five.
// A number that no form reads gives none; empty text too. Numbers that are never grouped
// (coordinates) are read `ungrouped`: a group separator makes a text no number in that form, so
// "43.695" in a German spreadsheet's file is a latitude, not 43695.
class NumberForms {
public:
    enum class Grouping { allowed, ungrouped };
    NumberForms(QChar separator, const QStringList &numbers, const QLocale &locale = QLocale(),
        Grouping grouping = Grouping::allowed);
    std::optional<double> read(QStringView text) const;

private:
    std::optional<double> readAs(qsizetype form, QStringView text) const;
    QList<QLocale> m_forms; // in the order tried; the C locale stands for the C form
    Grouping m_grouping;
};

// A date as a file writes it: ISO 8601 ("2027-01-28", also with a time after it), else as `locale`
// writes dates (its medium, short and long forms, as the application's exports and spreadsheets
// write them), else in the C locale's medium form; none when it is none of these.
std::optional<QDate> readDate(QStringView text, const QLocale &locale = QLocale());

} // namespace CsvReader
