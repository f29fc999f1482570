#pragma once

#include "model/JsonCoding.h"
#include "model/RawEnum.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// Streams one JSON text with the keys in the order they are written.
//
// Records write themselves field by field in declaration order, so their JSON form is stable and
// two forms can be compared byte for byte to notice an edit. A number that is NaN or infinite
// cannot be written: the writer then fails (failed(), error()) instead of producing something
// that would overwrite stored data with a guess.
class JsonWriter {
public:
    explicit JsonWriter(JsonCoding coding = JsonCoding::cache());

    const JsonCoding &coding() const { return m_coding; }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    // The next key of the current object; the coding decides its spelling.
    JsonWriter &key(QLatin1StringView fieldName);

    void value(const QString &text);
    void value(QStringView text);
    void value(const char *utf8) = delete; // ambiguous: say QStringLiteral or QLatin1StringView
    void value(double number);
    void value(int number) { value(qint64(number)); }
    void value(qint64 number);
    void value(bool flag);
    void value(const QUuid &id);
    void value(const QDateTime &date);
    void value(const QByteArray &bytes); // Base64
    void nullValue();
    // A JSON text that is already complete (an element written by another writer).
    void rawValue(const QByteArray &json);

    template <RawEnum E>
    void value(E e)
    {
        valueUtf8(enumRow(e).raw);
    }

    // key + value in one call.
    template <typename T>
    void field(QLatin1StringView fieldName, const T &v)
    {
        key(fieldName);
        value(v);
    }
    // Left out when absent, never written as null.
    template <typename T>
    void optionalField(QLatin1StringView fieldName, const std::optional<T> &v)
    {
        if (v) {
            key(fieldName);
            value(*v);
        }
    }
    // Written as null when absent (the cloud form of a cleared value).
    template <typename T>
    void nullableField(QLatin1StringView fieldName, const std::optional<T> &v)
    {
        key(fieldName);
        if (v)
            value(*v);
        else
            nullValue();
    }
    template <typename T>
    void arrayField(QLatin1StringView fieldName, const QList<T> &items)
    {
        key(fieldName);
        beginArray();
        for (const auto &item : items)
            value(item);
        endArray();
    }
    // A list of records: each element is written with its toJSON(JsonWriter &).
    template <typename T>
    void objectArrayField(QLatin1StringView fieldName, const QList<T> &items)
    {
        key(fieldName);
        writeObjects(items);
    }
    template <typename T>
    void writeObjects(const QList<T> &items)
    {
        beginArray();
        for (const auto &item : items)
            item.toJSON(*this);
        endArray();
    }

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The text written so far (complete once every object and array has been closed).
    const QByteArray &data() const { return m_out; }
    QByteArray takeData() { return std::move(m_out); }

private:
    void valueUtf8(const char *utf8);
    void separate();
    void writeString(QStringView text);
    void fail(const QString &why);

    JsonCoding m_coding;
    QByteArray m_out;
    QString m_error;
    QString m_pendingKey;
    bool m_needComma = false;
};

// Encodes one record (anything with toJSON(JsonWriter &)) or a list of them; nothing when the
// writer failed.
template <typename T>
std::optional<QByteArray> encodeJSON(const T &record, JsonCoding coding = JsonCoding::cache())
{
    JsonWriter w(coding);
    record.toJSON(w);
    if (w.failed())
        return std::nullopt;
    return w.takeData();
}

template <typename T>
std::optional<QByteArray> encodeJSONArray(const QList<T> &records, JsonCoding coding = JsonCoding::cache())
{
    JsonWriter w(coding);
    w.writeObjects(records);
    if (w.failed())
        return std::nullopt;
    return w.takeData();
}
