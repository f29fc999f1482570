#include "store/CsvReader.h"

using namespace Qt::Literals::StringLiterals;

namespace CsvReader {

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
