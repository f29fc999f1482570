#include "model/JsonWriter.h"

#include <cmath>

JsonWriter::JsonWriter(JsonCoding coding) : m_coding(coding)
{
}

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
    m_out.append('"');
    if (m_coding.keys == JsonCoding::Keys::asIs)
        m_out.append(fieldName.data(), fieldName.size());
    else
        m_out.append(m_coding.keyName(fieldName).toLatin1());
    m_out.append("\":", 2);
    m_pendingKey = fieldName;
    return *this;
}

void JsonWriter::writeString(QStringView text)
{
    separate();
    m_out.append('"');
    const QByteArray utf8 = text.toUtf8();
    // Runs of bytes that need no escape go out in one append.
    const char *run = utf8.constData();
    const char *const end = run + utf8.size();
    for (const char *p = run; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"': m_out.append("\\\"", 2); break;
        case '\\': m_out.append("\\\\", 2); break;
        case '\n': m_out.append("\\n", 2); break;
        case '\r': m_out.append("\\r", 2); break;
        case '\t': m_out.append("\\t", 2); break;
        case '\b': m_out.append("\\b", 2); break;
        case '\f': m_out.append("\\f", 2); break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            m_out.append(esc, 6);
        }
        }
    }
    m_out.append(run, end - run);
    m_out.append('"');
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
    writeString(QString::fromUtf8(utf8));
}

void JsonWriter::value(double number)
{
    separate();
    if (!std::isfinite(number)) {
        fail(QStringLiteral("%1: the number %2 cannot be written as JSON")
                 .arg(m_pendingKey.isEmpty() ? QStringLiteral("value") : m_pendingKey)
                 .arg(number));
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
    writeString(JsonValues::uuidText(id));
}

void JsonWriter::value(const QDateTime &date)
{
    if (m_coding.dates == JsonCoding::Dates::iso8601)
        writeString(JsonValues::iso8601(date));
    else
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
    separate();
    m_out.append(json);
    m_needComma = true;
}

void JsonWriter::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
}
