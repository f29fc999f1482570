#include "store/CsvReader.h"

#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace CsvReader {

namespace {

// The ANSI code page Windows gives a desktop of each language (and, where a language is written in
// two scripts, of each script); every other language has Windows-1252.
struct CodePageRow {
    QLocale::Language language;
    QLocale::Script script; // AnyScript: every script of the language
    CodePage codePage;
};

constexpr CodePage centralEuropean {"windows-1250", "Windows-1250"};
constexpr CodePage cyrillic {"windows-1251", "Windows-1251"};
constexpr CodePage western {"windows-1252", "Windows-1252"};
constexpr CodePage greek {"windows-1253", "Windows-1253"};
constexpr CodePage turkish {"windows-1254", "Windows-1254"};
constexpr CodePage hebrew {"windows-1255", "Windows-1255"};
constexpr CodePage arabic {"windows-1256", "Windows-1256"};
constexpr CodePage baltic {"windows-1257", "Windows-1257"};
constexpr CodePage vietnamese {"windows-1258", "Windows-1258"};
constexpr CodePage thai {"windows-874", "Windows-874"};
constexpr CodePage japanese {"windows-932", "Windows-932 (Shift JIS)"};
constexpr CodePage simplifiedChinese {"windows-936", "Windows-936 (GBK)"};
constexpr CodePage korean {"windows-949", "Windows-949"};
constexpr CodePage traditionalChinese {"windows-950", "Windows-950 (Big5)"};

constexpr auto any = QLocale::AnyScript;
constexpr std::array codePages {
    CodePageRow {QLocale::Albanian, any, centralEuropean},
    CodePageRow {QLocale::Bosnian, QLocale::CyrillicScript, cyrillic},
    CodePageRow {QLocale::Bosnian, any, centralEuropean},
    CodePageRow {QLocale::Croatian, any, centralEuropean},
    CodePageRow {QLocale::Czech, any, centralEuropean},
    CodePageRow {QLocale::Hungarian, any, centralEuropean},
    CodePageRow {QLocale::Polish, any, centralEuropean},
    CodePageRow {QLocale::Romanian, any, centralEuropean},
    CodePageRow {QLocale::Serbian, QLocale::LatinScript, centralEuropean},
    CodePageRow {QLocale::Serbian, any, cyrillic},
    CodePageRow {QLocale::Slovak, any, centralEuropean},
    CodePageRow {QLocale::Slovenian, any, centralEuropean},
    CodePageRow {QLocale::Azerbaijani, QLocale::CyrillicScript, cyrillic},
    CodePageRow {QLocale::Azerbaijani, any, turkish},
    CodePageRow {QLocale::Uzbek, QLocale::CyrillicScript, cyrillic},
    CodePageRow {QLocale::Uzbek, QLocale::LatinScript, turkish},
    CodePageRow {QLocale::Bashkir, any, cyrillic},
    CodePageRow {QLocale::Belarusian, any, cyrillic},
    CodePageRow {QLocale::Bulgarian, any, cyrillic},
    CodePageRow {QLocale::Kazakh, any, cyrillic},
    CodePageRow {QLocale::Kyrgyz, any, cyrillic},
    CodePageRow {QLocale::Macedonian, any, cyrillic},
    CodePageRow {QLocale::Mongolian, any, cyrillic},
    CodePageRow {QLocale::Russian, any, cyrillic},
    CodePageRow {QLocale::Tajik, any, cyrillic},
    CodePageRow {QLocale::Tatar, any, cyrillic},
    CodePageRow {QLocale::Ukrainian, any, cyrillic},
    CodePageRow {QLocale::Greek, any, greek},
    CodePageRow {QLocale::Turkish, any, turkish},
    CodePageRow {QLocale::Hebrew, any, hebrew},
    CodePageRow {QLocale::Yiddish, any, hebrew},
    CodePageRow {QLocale::Arabic, any, arabic},
    CodePageRow {QLocale::Persian, any, arabic},
    CodePageRow {QLocale::Urdu, any, arabic},
    CodePageRow {QLocale::Estonian, any, baltic},
    CodePageRow {QLocale::Latvian, any, baltic},
    CodePageRow {QLocale::Lithuanian, any, baltic},
    CodePageRow {QLocale::Vietnamese, any, vietnamese},
    CodePageRow {QLocale::Thai, any, thai},
    CodePageRow {QLocale::Japanese, any, japanese},
    CodePageRow {QLocale::Korean, any, korean},
    CodePageRow {QLocale::Chinese, QLocale::TraditionalHanScript, traditionalChinese},
    CodePageRow {QLocale::Chinese, any, simplifiedChinese},
};

bool isTextControl(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// A control character no text file holds: C0 other than tab and line ends, DEL, and C1, which a
// Windows code page gives for the bytes it leaves undefined.
bool holdsBinaryControls(const QString &text, bool c1Too)
{
    return std::any_of(text.cbegin(), text.cend(), [c1Too](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && !isTextControl(u)) || u == 0x7F || (c1Too && u >= 0x80 && u <= 0x9F);
    });
}

// What a file is that is no CSV text, where its first bytes tell: the reason nothing was imported.
std::optional<QString> knownKindReason(const QByteArray &bytes)
{
    const auto nothing = u"Nothing was imported: "_s;
    if (bytes.startsWith("%PDF-"))
        return nothing + u"the file is a PDF document, not CSV text. Export the table as CSV and choose that file."_s;
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return nothing
            + u"the file is a spreadsheet workbook, not CSV text. Save it from the spreadsheet as CSV and "
              u"choose it again."_s;
    if (bytes.startsWith("\x89PNG") || bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("GIF8"))
        return nothing + u"the file is a picture, not CSV text."_s;
    return std::nullopt;
}

QString notTextReason(const CodePage &codePage)
{
    return u"Nothing was imported: the file is neither UTF-8 nor %1 text. Save it from the spreadsheet as CSV and "
           u"choose it again."_s.arg(QString::fromLatin1(codePage.shownName));
}

// The bytes in one encoding; none when they are not all text in it. The decoder is stateless, so a
// sequence cut off at the end is an error, not a character left waiting.
std::optional<QString> decodedAs(QStringDecoder &&decoder, const QByteArray &bytes, bool c1Too)
{
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder(bytes);
    if (decoder.hasError() || holdsBinaryControls(text, c1Too))
        return std::nullopt;
    return text;
}

bool holdsNothing(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    return text.trimmed().isEmpty();
}

} // namespace

CodePage windowsCodePage(const QLocale &locale)
{
    for (const CodePageRow &row : codePages) {
        if (row.language == locale.language() && (row.script == any || row.script == locale.script()))
            return row.codePage;
    }
    return western;
}

QString Decoded::readNote() const
{
    return encoding.isEmpty() ? QString() : u"Read as %1 text"_s.arg(encoding);
}

Decoded decode(const QByteArray &bytes, const QLocale &locale)
{
    Decoded decoded;
    const CodePage codePage = windowsCodePage(locale);
    const auto refuse = [&](const QString &reason) {
        decoded.refusal = reason;
        return decoded;
    };
    if (const std::optional<QString> reason = knownKindReason(bytes))
        return refuse(*reason);
    constexpr auto stateless = QStringDecoder::Flag::Stateless;
    std::optional<QString> text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // UTF-16 only where its byte-order mark says so: any bytes read as UTF-16 are "text".
        const auto encoding = bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
        text = decodedAs(QStringDecoder(encoding, stateless), bytes, false);
        decoded.encoding = u"UTF-16"_s;
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, stateless);
        QString utf8Text = utf8(bytes);
        if (!utf8.hasError()) {
            if (holdsBinaryControls(utf8Text, false))
                return refuse(notTextReason(codePage));
            text = std::move(utf8Text);
        } else {
            text = decodedAs(QStringDecoder(codePage.decoderName, stateless), bytes, true);
            decoded.encoding = QString::fromLatin1(codePage.shownName);
        }
    }
    if (!text)
        return refuse(notTextReason(codePage));
    if (holdsNothing(*text))
        return refuse(u"Nothing was imported: the file is empty."_s);
    decoded.text = std::move(*text);
    return decoded;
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

QString cellValue(QStringView cell)
{
    QString value = trimSpacesAndTabs(cell);
    if (value.size() > 1 && value.front() == u'\'') {
        const QChar next = value.at(1);
        if (next == u'=' || next == u'+' || next == u'-' || next == u'@')
            value.remove(0, 1);
    }
    return value;
}

QStringList cellsBeyond(const QStringList &cells, qsizetype columns)
{
    QStringList beyond;
    for (qsizetype i = columns; i < cells.size(); ++i) {
        if (const QString value = cellValue(cells[i]); !value.isEmpty())
            beyond.append(value);
    }
    return beyond;
}

QString columnKey(QStringView cell)
{
    QString key;
    key.reserve(cell.size());
    for (const QChar c : cell) {
        if (c.isLetterOrNumber())
            key.append(c.toLower());
    }
    return key;
}

Document parse(QStringView text, QChar separator)
{
    Document document;
    document.separator = separator;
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

Document split(QStringView text, const std::function<bool(const Document &)> &fits)
{
    if (const std::optional<QChar> separator = separatorOf(text))
        return parse(text, *separator);
    Document commas = parse(text, u',');
    Document semicolons = parse(text, u';');
    const bool byCommas = fits(commas);
    const bool bySemicolons = fits(semicolons);
    if (bySemicolons && !byCommas)
        return semicolons;
    if (byCommas == bySemicolons)
        commas.problems.prepend(u"The first line holds both commas and semicolons, so the file's separator cannot be "
                                u"told; it was read as separated by commas."_s);
    return commas;
}

NumberForms::NumberForms(QChar separator, const QStringList &numbers, const QLocale &locale, Grouping grouping)
    : m_grouping(grouping)
{
    // A file separated by semicolons is a spreadsheet's in a region that lists with them: the
    // user's own (a decimal comma, or Switzerland's decimal point), else one that writes a decimal
    // comma. One separated by commas holds C numbers, or the user's locale's where a spreadsheet
    // wrote them as it shows them.
    QList<QLocale> order;
    if (separator == u';')
        order = {locale, QLocale(QLocale::German), QLocale::c()};
    else
        order = {QLocale::c(), locale};
    for (const QLocale &form : std::as_const(order)) {
        if (!m_forms.contains(form))
            m_forms.append(form);
    }
    // The first form that reads every number of the file leads; the others follow for a file whose
    // numbers are written in more than one form.
    for (qsizetype f = 0; f < m_forms.size(); ++f) {
        const bool readsAll = std::all_of(numbers.begin(), numbers.end(), [&](const QString &text) {
            return text.trimmed().isEmpty() || readAs(f, text).has_value();
        });
        if (readsAll) {
            m_forms.move(f, 0);
            break;
        }
    }
}

std::optional<double> NumberForms::readAs(qsizetype form, QStringView text) const
{
    const QLocale &locale = m_forms[form];
    if (locale == QLocale::c())
        return Formatting::parseNumber(text); // never grouped
    if (m_grouping == Grouping::ungrouped && text.contains(locale.groupSeparator()))
        return std::nullopt;
    return LocaleFormat::readLocaleNumber(text, locale);
}

std::optional<double> NumberForms::read(QStringView text) const
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    for (qsizetype f = 0; f < m_forms.size(); ++f) {
        if (const std::optional<double> value = readAs(f, text))
            return value;
    }
    return std::nullopt;
}

std::optional<QDate> readDate(QStringView text, const QLocale &locale)
{
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        return std::nullopt;
    static const QRegularExpression iso(u"^(\\d{4}-\\d{2}-\\d{2})(?:[T ].*)?$"_s);
    if (const QRegularExpressionMatch m = iso.match(trimmed); m.hasMatch()) {
        const QDate date = QDate::fromString(m.captured(1), Qt::ISODate);
        return date.isValid() ? std::optional(date) : std::nullopt;
    }
    const auto readIn = [&](const QLocale &in, const QString &format) -> std::optional<QDate> {
        QDate date = in.toDate(trimmed, format);
        if (!date.isValid())
            return std::nullopt;
        // A two-digit year is one of this century, as a spreadsheet reads it.
        if (!format.contains(u"yyyy"_s) && format.contains(u"yy"_s) && date.year() < 2000)
            date = date.addYears(100);
        return date;
    };
    for (const QLocale &in : {locale, QLocale::c()}) {
        const QString shortFormat = in.dateFormat(QLocale::ShortFormat);
        for (const QString &format : {Formatting::mediumDateFormat(in), LocaleFormat::withFourDigitYear(shortFormat),
                 shortFormat, Formatting::longDateFormat(in)}) {
            if (const std::optional<QDate> date = readIn(in, format))
                return date;
        }
    }
    return std::nullopt;
}

} // namespace CsvReader
