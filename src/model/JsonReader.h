#pragma once

#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// Readers for the JSON form of a record. Each record's fromJSON says which one it uses.
//
// StrictReader: every required key must be present, not null and of the right type; the first key
// that is not makes the whole record fail (error()). Optional keys may be missing or null, but a
// value that is present must be valid. Reading goes on after a failure so that fromJSON reads
// every field and then asks failed() once.
//
// LenientReader: every key is read by itself and takes the caller's default when it is missing,
// null, of the wrong type or an enumeration text that matches no case. In lists, an element that
// cannot be read is dropped and the good ones are kept.

class JsonObjectReader {
public:
    JsonObjectReader(const QJsonObject &object, JsonCoding coding);
    const JsonCoding &coding() const { return m_coding; }
    const QJsonObject &object() const { return m_object; }
    // The value under a field's key (its coding's spelling); undefined when missing.
    QJsonValue find(QLatin1StringView fieldName) const;
    bool has(QLatin1StringView fieldName) const;

protected:
    QJsonObject m_object;
    JsonCoding m_coding;
};

// Typed conversions shared by both readers; nothing when the value does not have the type.
namespace JsonRead {
std::optional<QString> text(const QJsonValue &v);
std::optional<double> number(const QJsonValue &v);
std::optional<qint64> integer(const QJsonValue &v);
std::optional<bool> boolean(const QJsonValue &v);
std::optional<QUuid> uuid(const QJsonValue &v);
std::optional<QDateTime> date(const QJsonValue &v, const JsonCoding &coding);
std::optional<QByteArray> bytes(const QJsonValue &v);

template <RawEnum E>
std::optional<E> enumeration(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    return fromRawValue<E>(v.toString());
}

// Reads a value that is a record: T::fromJSON(const QJsonValue &, JsonCoding).
template <typename T>
Result<T> record(const QJsonValue &v, const JsonCoding &coding)
{
    return T::fromJSON(v, coding);
}
} // namespace JsonRead

// The error every record reader gives for a value that is not a JSON object.
DecodingError notAnObjectError();

class StrictReader : public JsonObjectReader {
public:
    StrictReader(const QJsonObject &object, JsonCoding coding) : JsonObjectReader(object, coding) { }
    // Starts a strict read of a value that must be an object; failed() when it is not.
    static StrictReader of(const QJsonValue &value, JsonCoding coding);

    QString text(QLatin1StringView key);
    double number(QLatin1StringView key);
    qint64 integer(QLatin1StringView key);
    bool boolean(QLatin1StringView key);
    QUuid uuid(QLatin1StringView key);
    QDateTime date(QLatin1StringView key);
    QByteArray bytes(QLatin1StringView key);

    std::optional<QString> optionalText(QLatin1StringView key);
    std::optional<double> optionalNumber(QLatin1StringView key);
    std::optional<qint64> optionalInteger(QLatin1StringView key);
    std::optional<bool> optionalBoolean(QLatin1StringView key);
    std::optional<QUuid> optionalUuid(QLatin1StringView key);
    std::optional<QDateTime> optionalDate(QLatin1StringView key);
    std::optional<QByteArray> optionalBytes(QLatin1StringView key);

    template <RawEnum E>
    E enumeration(QLatin1StringView key)
    {
        const QJsonValue v = required(key);
        if (failedAt(v))
            return E {};
        if (auto e = JsonRead::enumeration<E>(v))
            return *e;
        fail(key,
            v.isString() ? QStringLiteral("\"%1\" is not a valid case").arg(v.toString())
                         : QStringLiteral("expected a text"));
        return E {};
    }
    template <RawEnum E>
    std::optional<E> optionalEnumeration(QLatin1StringView key)
    {
        const QJsonValue v = find(key);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (auto e = JsonRead::enumeration<E>(v))
            return e;
        fail(key, QStringLiteral("not a valid case"));
        return std::nullopt;
    }

    // A list of plain values: every element must convert (convert gives std::optional<T>).
    template <typename T, typename Convert>
    QList<T> list(QLatin1StringView key, Convert convert)
    {
        QList<T> out;
        const QJsonValue v = required(key);
        if (failedAt(v))
            return out;
        if (!v.isArray()) {
            fail(key, QStringLiteral("expected an array"));
            return out;
        }
        const QJsonArray array = v.toArray();
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            std::optional<T> element = convert(array.at(i));
            if (!element) {
                fail(key, QStringLiteral("element %1 has the wrong type").arg(i));
                return {};
            }
            out.append(std::move(*element));
        }
        return out;
    }
    QList<QString> textList(QLatin1StringView key) { return list<QString>(key, JsonRead::text); }

    // A list of records: one element that fails makes the record fail.
    template <typename T>
    QList<T> records(QLatin1StringView key)
    {
        QList<T> out;
        const QJsonValue v = required(key);
        if (failedAt(v))
            return out;
        if (!v.isArray()) {
            fail(key, QStringLiteral("expected an array"));
            return out;
        }
        const QJsonArray array = v.toArray();
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            Result<T> element = T::fromJSON(array.at(i), m_coding);
            if (!element) {
                fail(key, QStringLiteral("[%1] %2").arg(i).arg(element.error().message()));
                return {};
            }
            out.append(std::move(element).value());
        }
        return out;
    }
    // A nested record under a key.
    template <typename T>
    T record(QLatin1StringView key)
    {
        const QJsonValue v = required(key);
        if (failedAt(v))
            return T {};
        Result<T> r = T::fromJSON(v, m_coding);
        if (!r) {
            fail(key, r.error().message());
            return T {};
        }
        return std::move(r).value();
    }

    bool failed() const { return m_error.has_value(); }
    const DecodingError &error() const { return *m_error; }
    void fail(QLatin1StringView key, const QString &reason);

private:
    QJsonValue required(QLatin1StringView key);
    bool failedAt(const QJsonValue &v) const { return v.isUndefined() || v.isNull(); }
    template <typename T, typename Convert>
    T requiredValue(QLatin1StringView key, Convert convert, const char *typeName);
    template <typename T, typename Convert>
    std::optional<T> optionalValue(QLatin1StringView key, Convert convert, const char *typeName);

    std::optional<DecodingError> m_error;
};

class LenientReader : public JsonObjectReader {
public:
    LenientReader(const QJsonObject &object, JsonCoding coding) : JsonObjectReader(object, coding) { }

    QString text(QLatin1StringView key, const QString &fallback = {}) const;
    double number(QLatin1StringView key, double fallback = 0) const;
    qint64 integer(QLatin1StringView key, qint64 fallback = 0) const;
    bool boolean(QLatin1StringView key, bool fallback = false) const;
    QUuid uuid(QLatin1StringView key, const QUuid &fallback) const;
    // A new UUID when the key cannot be read.
    QUuid uuidOrNew(QLatin1StringView key) const;
    QDateTime date(QLatin1StringView key, const QDateTime &fallback) const;
    QByteArray bytes(QLatin1StringView key, const QByteArray &fallback = {}) const;

    std::optional<QString> optionalText(QLatin1StringView key) const;
    std::optional<double> optionalNumber(QLatin1StringView key) const;
    std::optional<qint64> optionalInteger(QLatin1StringView key) const;
    std::optional<bool> optionalBoolean(QLatin1StringView key) const;
    std::optional<QUuid> optionalUuid(QLatin1StringView key) const;
    std::optional<QDateTime> optionalDate(QLatin1StringView key) const;
    std::optional<QByteArray> optionalBytes(QLatin1StringView key) const;

    template <RawEnum E>
    E enumeration(QLatin1StringView key, E fallback) const
    {
        return JsonRead::enumeration<E>(find(key)).value_or(fallback);
    }
    template <RawEnum E>
    std::optional<E> optionalEnumeration(QLatin1StringView key) const
    {
        return JsonRead::enumeration<E>(find(key));
    }

    // Not an array: empty. Elements that do not convert are dropped, the rest kept in order.
    template <typename T, typename Convert>
    QList<T> list(QLatin1StringView key, Convert convert) const
    {
        QList<T> out;
        const QJsonValue v = find(key);
        if (!v.isArray())
            return out;
        const QJsonArray array = v.toArray();
        out.reserve(array.size());
        for (const QJsonValue &element : array) {
            if (std::optional<T> converted = convert(element))
                out.append(std::move(*converted));
        }
        return out;
    }
    QList<QString> textList(QLatin1StringView key) const { return list<QString>(key, JsonRead::text); }
    QList<QByteArray> bytesList(QLatin1StringView key) const { return list<QByteArray>(key, JsonRead::bytes); }

    template <typename T>
    QList<T> records(QLatin1StringView key) const
    {
        return list<T>(key, [this](const QJsonValue &v) { return T::fromJSON(v, m_coding).toOptional(); });
    }
    template <typename T>
    std::optional<T> optionalRecord(QLatin1StringView key) const
    {
        const QJsonValue v = find(key);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        return T::fromJSON(v, m_coding).toOptional();
    }
};

// Parses JSON text into a value; an error with the parser's reason when it is not JSON.
Result<QJsonValue> parseJSON(const QByteArray &text);

// Reads a JSON array of records strictly: one element that fails fails the whole array.
template <typename T>
Result<QList<T>> decodeJSONArray(const QJsonValue &value, JsonCoding coding = JsonCoding::cache())
{
    if (!value.isArray())
        return DecodingError {QString(), QStringLiteral("expected an array")};
    const QJsonArray array = value.toArray();
    QList<T> out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        Result<T> element = T::fromJSON(array.at(i), coding);
        if (!element)
            return DecodingError {QStringLiteral("[%1]").arg(i), element.error().message()};
        out.append(std::move(element).value());
    }
    return out;
}

template <typename T>
Result<QList<T>> decodeJSONArray(const QByteArray &text, JsonCoding coding = JsonCoding::cache())
{
    Result<QJsonValue> parsed = parseJSON(text);
    if (!parsed)
        return parsed.error();
    return decodeJSONArray<T>(parsed.value(), coding);
}

template <typename T>
Result<T> decodeJSON(const QByteArray &text, JsonCoding coding = JsonCoding::cache())
{
    Result<QJsonValue> parsed = parseJSON(text);
    if (!parsed)
        return parsed.error();
    return T::fromJSON(parsed.value(), coding);
}
