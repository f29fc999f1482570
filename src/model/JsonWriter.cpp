/*
 * Builds JSON by appending to one byte array, with a single flag, m_needComma, carrying the
 * punctuation from call to call. Keys, values and opening brackets go through separate() first,
 * and a finished value or container sets the flag for what follows. Nesting is not tracked, so
 * callers must pair every begin with its end and write a key before each value inside an object. A
 * failure is only recorded while writing goes on, so failed() has to be checked before the text is
 * used.
 */
#include "model/JsonWriter.h"

#include "model/JsonScalarText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

JsonWriter::JsonWriter(JsonCoding coding) : m_coding(coding)
{
}

// Clearing the flag lets the first element after an opening bracket, and the value after a key, go
// out without a comma: in {"a":1,"b":2} only the key b finds it set.
void JsonWriter::separate()
{
    if (m_needComma)
        m_out.append(',');
    m_needComma = false;
}

void JsonWriter::beginObject()
{
    separate();
    m_out.append('{');
}

void JsonWriter::endObject()
{
    m_out.append('}');
    m_needComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    m_out.append('[');
}

void JsonWriter::endArray()
{
    m_out.append(']');
    m_needComma = true;
}

JsonWriter &JsonWriter::key(QLatin1StringView fieldName)
{
    separate();
    // The name is written without escaping, so it must hold no quote, backslash or control
    // character.
    m_out.append('"');
    // A name without capitals (a cloud column name) is its own snake case.
    const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (m_coding.keys == JsonCoding::Keys::asIs || std::none_of(fieldName.begin(), fieldName.end(), capital))
        m_out.append(fieldName.data(), fieldName.size());
    else
        m_out.append(m_coding.keyName(fieldName).toLatin1());
    m_out.append("\":", 2);
    m_pendingKey = fieldName;
    return *this;
}

namespace {
// Makes room for count more bytes at the end of out (growing it geometrically, like append) and
// gives where they go; the caller fills every one of them.
char *appendRoom(QByteArray &out, qsizetype count)
{
    // The pointer holds only until out changes again, so callers fill the room before appending
    // anything else.
    const qsizetype at = out.size();
    out.resize(at + count);
    return out.data() + at;
}

template <typename Unit>
constexpr bool needsEscape(Unit c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

// The text between the quotes of a JSON string: a control character, quote or backslash becomes
// its escape, every other unit is copied as it is. Units are UTF-8 bytes, or UTF-16 units that are
// all ASCII.
template <typename Unit>
void appendQuoted(QByteArray &out, const Unit *text, qsizetype size)
{
    qsizetype extra = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // Where char is signed, a UTF-8 byte from 0x80 up would be negative and pass for a control
        // character; the unsigned copy prevents that.
        const auto c = static_cast<std::make_unsigned_t<Unit>>(text[i]);
        if (needsEscape(c))
            extra += (c == '"' || c == '\\' || c == '\n' || c == '\r' || c == '\t' || c == '\b' || c == '\f') ? 1 : 5;
    }
    char *p = appendRoom(out, size + extra + 2);
    *p++ = '"';
    if (extra == 0) {
        for (qsizetype i = 0; i < size; ++i)
            *p++ = char(text[i]);
    } else {
        for (qsizetype i = 0; i < size; ++i) {
            const auto c = static_cast<std::make_unsigned_t<Unit>>(text[i]);
            if (!needsEscape(c)) {
                *p++ = char(c);
                continue;
            }
            *p++ = '\\';
            switch (c) {
            case '"': *p++ = '"'; break;
            case '\\': *p++ = '\\'; break;
            case '\n': *p++ = 'n'; break;
            case '\r': *p++ = 'r'; break;
            case '\t': *p++ = 't'; break;
            case '\b': *p++ = 'b'; break;
            case '\f': *p++ = 'f'; break;
            default: {
                static constexpr char hex[] = "0123456789abcdef";
                *p++ = 'u';
                *p++ = '0';
                *p++ = '0';
                *p++ = hex[c >> 4];
                *p++ = hex[c & 0xf];
            }
            }
        }
    }
    *p = '"';
}
} // namespace

void JsonWriter::writeString(QStringView text)
{
    separate();
    // Most texts are ASCII: their UTF-16 units are their bytes, so they go out without a UTF-8 copy.
    const char16_t *units = text.utf16();
    const bool ascii = std::all_of(units, units + text.size(), [](char16_t c) { return c < 0x80; });
    if (ascii) {
        appendQuoted(m_out, units, text.size());
    } else {
        const QByteArray utf8 = text.toUtf8();
        appendQuoted(m_out, utf8.constData(), utf8.size());
    }
    m_needComma = true;
}

void JsonWriter::value(const QString &text)
{
    writeString(text);
}

void JsonWriter::value(QStringView text)
{
    writeString(text);
}

void JsonWriter::valueUtf8(const char *utf8)
{
    separate();
    appendQuoted(m_out, utf8, qsizetype(std::strlen(utf8)));
    m_needComma = true;
}

void JsonWriter::value(double number)
{
    separate();
    if (!std::isfinite(number)) {
        fail(QStringLiteral("%1: the number %2 cannot be written as JSON")
                 .arg(m_pendingKey.isEmpty() ? QStringLiteral("value") : m_pendingKey)
                 .arg(number));
        // null keeps the text well formed for what follows; encodeJSON() gives up the whole text
        // once an error is set.
        m_out.append("null", 4);
    } else {
        m_out.append(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
    }
    m_needComma = true;
}

void JsonWriter::value(qint64 number)
{
    separate();
    m_out.append(QByteArray::number(number));
    m_needComma = true;
}

void JsonWriter::value(bool flag)
{
    separate();
    m_out.append(flag ? QByteArrayView("true") : QByteArrayView("false"));
    m_needComma = true;
}

void JsonWriter::value(const QUuid &id)
{
    separate();
    char *p = appendRoom(m_out, JsonScalarText::uuidLength + 2);
    *p++ = '"';
    JsonScalarText::writeUuid(id, p);
    p[JsonScalarText::uuidLength] = '"';
    m_needComma = true;
}

void JsonWriter::value(const QDateTime &date)
{
    if (m_coding.dates == JsonCoding::Dates::iso8601) {
        // The text goes to a local buffer first, because writeIso8601() can refuse the date and
        // m_out must then still be untouched.
        char text[JsonScalarText::iso8601Length];
        if (JsonScalarText::writeIso8601(date, text)) {
            separate();
            char *p = appendRoom(m_out, JsonScalarText::iso8601Length + 2);
            *p++ = '"';
            std::memcpy(p, text, JsonScalarText::iso8601Length);
            p[JsonScalarText::iso8601Length] = '"';
            m_needComma = true;
        } else {
            writeString(JsonValues::iso8601(date));
        }
    } else
        value(JsonValues::referenceSeconds(date));
}

void JsonWriter::value(const QByteArray &bytes)
{
    separate();
    m_out.append('"');
    m_out.append(bytes.toBase64());
    m_out.append('"');
    m_needComma = true;
}

void JsonWriter::nullValue()
{
    separate();
    m_out.append("null", 4);
    m_needComma = true;
}

void JsonWriter::rawValue(const QByteArray &json)
{
    // The bytes are copied unchecked and must be exactly one value; an empty array would leave a
    // key or comma with nothing after it.
    separate();
    m_out.append(json);
    m_needComma = true;
}

void JsonWriter::fail(const QString &why)
{
    // The first error is kept, later ones are dropped.
    if (m_error.isEmpty())
        m_error = why;
}
