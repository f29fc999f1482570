#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reads CSV text as RFC 4180 describes it: fields separated by commas, a field in double quotes
// may hold commas, line breaks and doubled quotes; lines end in CRLF or LF. A leading byte-order
// mark is skipped. The application's own exports read back cell for cell. A spreadsheet set to a
// language that writes a decimal comma separates its fields with semicolons instead; such a file
// is read with that separator.
namespace CsvReader {

// A CSV file's bytes as text. UTF-8 first; bytes that are not UTF-8 are read as Windows-1252, what
// a spreadsheet saves as "CSV" on many desktops ("\xD6l" is "Öl", "\x80" "€", "\xBD" "½").
struct Decoded {
    QString text;
    bool windows1252 = false; // read as Windows-1252: the preview says so (windows1252Note)
};
inline constexpr const char16_t *windows1252Note = u"Read as Windows-1252 text";
// Why a file was not read: its bytes are neither UTF-8 nor Windows-1252 text.
inline constexpr const char16_t *notTextReason
    = u"Nothing was imported: the file is neither UTF-8 nor Windows-1252 text. Save it from the "
      u"spreadsheet as CSV and choose it again.";
// The text, or none when the bytes are no text in either encoding: they hold a NUL or another
// control character than tab, line feed, carriage return and form feed (a picture, a PDF, a
// workbook, UTF-16 text), or a byte that Windows-1252 leaves undefined.
std::optional<Decoded> decode(const QByteArray &bytes);

struct Row {
    int line = 0; // the line the row starts on, from 1
    QStringList cells;
};

struct Document {
    QList<Row> rows;
    // Problems found while reading (a quote left open at the end of the text).
    QStringList problems;
};

Document parse(QStringView text, QChar separator = u',');

// The separator the first line that holds anything shows, outside quoted fields: a semicolon when
// it has semicolons and no commas, a comma when it has commas and no semicolons (or neither: one
// field); none when it has both, so that the file cannot tell.
std::optional<QChar> separatorOf(QStringView text);

// A number written with a decimal comma, as a file separated by semicolons writes it ("12,5"):
// the text with that comma read as a point, when it holds one comma and no point; otherwise the
// text as it is.
QString withDecimalPoint(const QString &text);

// Spaces and tabs removed at both ends; other white space stays.
QString trimSpacesAndTabs(QStringView text);

} // namespace CsvReader
