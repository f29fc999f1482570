#include "store/CsvReader.h"

#include <QStringDecoder>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace CsvReader {

namespace {

// Windows-1252 beyond Latin-1: 0x80 to 0x9F; 0 where the code page defines no character.
constexpr char16_t windows1252High[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

bool isTextControl(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool holdsBinaryControls(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && !isTextControl(u)) || u == 0x7F;
    });
}

} // namespace

std::optional<Decoded> decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return holdsBinaryControls(text) ? std::nullopt : std::optional(Decoded {std::move(text), false});
    QString read;
    read.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        char16_t c = b;
        if (b >= 0x80 && b <= 0x9F) {
            c = windows1252High[b - 0x80];
            if (c == 0)
                return std::nullopt;
        } else if ((b < 0x20 && !isTextControl(b)) || b == 0x7F) {
            return std::nullopt;
        }
        read.append(QChar(c));
    }
    return Decoded {std::move(read), true};
}

QString trimSpacesAndTabs(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin).toString();
}

Document parse(QStringView text, QChar separator)
{
    Document document;
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    Row row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    int line = 1;
    row.line = 1;
    auto endField = [&] {
        row.cells.append(field);
        field.clear();
        fieldStarted = false;
    };
    auto endRow = [&] {
        endField();
        document.rows.append(row);
        row = Row {};
        row.line = line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u'"' && !fieldStarted && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            endField();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue; // the LF ends the row
        } else if (c == u'\n') {
            ++line;
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        document.problems.append(u"Line %1: a quoted value is not closed"_s.arg(row.line));
    if (fieldStarted || !field.isEmpty() || !row.cells.isEmpty())
        endRow();
    return document;
}

std::optional<QChar> separatorOf(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    bool quoted = false;
    bool commas = false;
    bool semicolons = false;
    bool anything = false;
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\n') {
            if (anything)
                break;
        } else if (!quoted && c == u',') {
            commas = true;
        } else if (!quoted && c == u';') {
            semicolons = true;
        }
        if (!c.isSpace())
            anything = true;
    }
    if (commas && semicolons)
        return std::nullopt;
    return semicolons ? u';' : u',';
}

QString withDecimalPoint(const QString &text)
{
    if (text.count(u',') != 1 || text.contains(u'.'))
        return text;
    return QString(text).replace(u',', u'.');
}

} // namespace CsvReader
