#pragma once

#include "model/JsonCoding.h"
#include "model/JsonReader.h"
#include "model/RawEnum.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUtf8StringView>
#include <QUuid>
#include <QVarLengthArray>

#include <optional>

// Reads a record of the local copy (its cache form) straight from the JSON text of its row.
//
// Why: the local copy is decoded whole at every start, one row per record. Building a
// QJsonDocument for each row and then looking its keys up one by one cost more than the rest of
// the load together. JsonRow scans the text of one object once, checking that it is JSON, and
// keeps where each member's value lies; the readers below convert the values straight from those
// bytes. They offer the calls of StrictReader and LenientReader under the same names, so that a
// record's reading code is written once, as a template over its reader.
//
// This path never decides alone. Whatever it cannot read exactly as the general path would (text
// that is not plain JSON, escaped or repeated keys, a surrogate escape, a number out of range, a
// strict read that fails) makes it decline, and the caller reads the row the general way, which
// gives the same record, or the same error, as before.
class JsonRow {
public:
    enum class Kind : quint8 { null, boolean, number, string, array, object };
    struct Value {
        Kind kind = Kind::null;
        bool boolean = false;
        bool escaped = false; // a string holding escapes: its text must be decoded
        bool empty = false; // an array or object without members
        double number = 0;
        // A string's content between its quotes (UTF-8, as written); an array's or object's whole text.
        QByteArrayView text;
    };

    // Reads one JSON object; false when `json` is not one, or not one this reader takes.
    bool parse(QByteArrayView json);
    // The value of a member; nullptr when the object has none under `key`.
    const Value *find(QLatin1StringView key) const;

    // The text of a string value, decoded.
    static QString string(const Value &value);
    // The elements of an array value.
    static QVarLengthArray<Value, 8> elements(const Value &array);

private:
    struct Member {
        QByteArrayView key;
        Value value;
    };
    QVarLengthArray<Member, 32> m_members;
    // Records read their fields in the order they wrote them: the search starts after the last find.
    mutable qsizetype m_next = 0;
};

// Texts already read in one load, handed out again rather than copied anew. The rows of one
// collection repeat the same titles and names by the thousand (each service record carries its
// task's title and who did it); a shared QString costs its memory once, and a repeated text is
// not converted again.
class JsonRowTexts {
public:
    QString text(const JsonRow::Value &string);

private:
    // Long texts are rarely repeated, and the set stops growing past a bound: a collection of
    // distinct notes costs a bounded look-up per text and nothing more.
    static constexpr qsizetype longest = 128; // bytes as stored
    static constexpr qsizetype most = 8192; // distinct texts kept
    QHash<QByteArray, QString> m_texts;
};

// What the two readers share: typed conversions of one value, each giving nothing where the
// general reader's conversion (JsonRead) gives nothing.
class JsonRowReaderBase {
public:
    // Texts go through `texts` when given, shared with the records read before.
    explicit JsonRowReaderBase(const JsonRow &row, JsonRowTexts *texts = nullptr) : m_row(row), m_texts(texts) { }
    // True once a value could not be read as the general reader reads it: the record read is
    // then to be thrown away and the row read the general way.
    bool declined() const { return m_declined; }

    // A string's text, through the shared texts when there are some.
    std::optional<QString> sharedText(const JsonRow::Value &v) const;
    static std::optional<double> number(const JsonRow::Value &v);
    static std::optional<qint64> integer(const JsonRow::Value &v);
    static std::optional<bool> boolean(const JsonRow::Value &v);
    static std::optional<QUuid> uuid(const JsonRow::Value &v);
    static std::optional<QDateTime> date(const JsonRow::Value &v);
    static std::optional<QByteArray> bytes(const JsonRow::Value &v);
    template <RawEnum E>
    static std::optional<E> enumeration(const JsonRow::Value &v)
    {
        if (v.kind != JsonRow::Kind::string)
            return std::nullopt;
        if (!v.escaped)
            return fromRawValue<E>(QUtf8StringView(v.text.data(), v.text.size()));
        return fromRawValue<E>(JsonRow::string(v));
    }

protected:
    const JsonRow::Value *find(QLatin1StringView key) const { return m_row.find(key); }
    // The value as the general reader sees it, for the rare values read through it (nested
    // records and lists); an undefined value when missing. Declines when Qt does not take it.
    QJsonValue general(const JsonRow::Value *v) const;
    auto sharedTextOf() const
    {
        return [this](const JsonRow::Value &v) { return sharedText(v); };
    }

    static constexpr JsonCoding m_coding = JsonCoding::cache();
    const JsonRow &m_row;
    JsonRowTexts *m_texts = nullptr;
    mutable bool m_declined = false;
};

// StrictReader's calls over a row. A read StrictReader would fail declines instead: the general
// path then gives the error with its exact reason.
class JsonRowStrictReader : public JsonRowReaderBase {
public:
    using JsonRowReaderBase::JsonRowReaderBase;

    QString text(QLatin1StringView key) { return required<QString>(key, sharedTextOf()); }
    double number(QLatin1StringView key) { return required<double>(key, &JsonRowReaderBase::number); }
    qint64 integer(QLatin1StringView key) { return required<qint64>(key, &JsonRowReaderBase::integer); }
    bool boolean(QLatin1StringView key) { return required<bool>(key, &JsonRowReaderBase::boolean); }
    QUuid uuid(QLatin1StringView key) { return required<QUuid>(key, &JsonRowReaderBase::uuid); }
    QDateTime date(QLatin1StringView key) { return required<QDateTime>(key, &JsonRowReaderBase::date); }
    QByteArray bytes(QLatin1StringView key) { return required<QByteArray>(key, &JsonRowReaderBase::bytes); }

    std::optional<QString> optionalText(QLatin1StringView key) { return optional(key, sharedTextOf()); }
    std::optional<double> optionalNumber(QLatin1StringView key) { return optional(key, &JsonRowReaderBase::number); }
    std::optional<qint64> optionalInteger(QLatin1StringView key) { return optional(key, &JsonRowReaderBase::integer); }
    std::optional<bool> optionalBoolean(QLatin1StringView key) { return optional(key, &JsonRowReaderBase::boolean); }
    std::optional<QUuid> optionalUuid(QLatin1StringView key) { return optional(key, &JsonRowReaderBase::uuid); }
    std::optional<QDateTime> optionalDate(QLatin1StringView key) { return optional(key, &JsonRowReaderBase::date); }
    std::optional<QByteArray> optionalBytes(QLatin1StringView key) { return optional(key, &JsonRowReaderBase::bytes); }

    template <RawEnum E>
    E enumeration(QLatin1StringView key)
    {
        return required<E>(key, &JsonRowReaderBase::enumeration<E>);
    }
    template <RawEnum E>
    std::optional<E> optionalEnumeration(QLatin1StringView key)
    {
        return optional(key, &JsonRowReaderBase::enumeration<E>);
    }

    // A list of records. Elements of a type that has a row reader
    //     std::optional<T> readRowElement(const JsonRow &, JsonRowTexts *, std::type_identity<T>)
    // (found by argument-dependent lookup, nothing when it declines; declared beside the reading
    // code of the record that holds the list, before it) are read by it; others by the records'
    // own general reader, as StrictReader does.
    template <typename T>
    QList<T> records(QLatin1StringView key)
    {
        const JsonRow::Value *v = present(key);
        if (!v)
            return {};
        if (v->kind == JsonRow::Kind::array && v->empty)
            return {};
        if constexpr (requires(const JsonRow &row) { readRowElement(row, m_texts, std::type_identity<T>()); }) {
            if (v->kind != JsonRow::Kind::array) {
                m_declined = true;
                return {};
            }
            const QVarLengthArray<JsonRow::Value, 8> elements = JsonRow::elements(*v);
            QList<T> out;
            out.reserve(elements.size());
            JsonRow element;
            for (const JsonRow::Value &value : elements) {
                std::optional<T> read;
                if (value.kind == JsonRow::Kind::object && element.parse(value.text))
                    read = readRowElement(element, m_texts, std::type_identity<T>());
                if (!read) {
                    m_declined = true;
                    return {};
                }
                out.append(std::move(*read));
            }
            return out;
        }
        StrictReader reader(QJsonObject {{key, general(v)}}, m_coding);
        QList<T> out = reader.records<T>(key);
        m_declined = m_declined || reader.failed();
        return out;
    }
    template <typename T>
    T record(QLatin1StringView key)
    {
        const JsonRow::Value *v = present(key);
        if (!v)
            return T {};
        Result<T> r = T::fromJSON(general(v), m_coding);
        if (!r) {
            m_declined = true;
            return T {};
        }
        return std::move(r).value();
    }

    bool failed() const { return declined(); }

private:
    // The value under a key that must be there and not null.
    const JsonRow::Value *present(QLatin1StringView key)
    {
        const JsonRow::Value *v = find(key);
        if (!v || v->kind == JsonRow::Kind::null) {
            m_declined = true;
            return nullptr;
        }
        return v;
    }
    template <typename T, typename Convert>
    T required(QLatin1StringView key, Convert convert)
    {
        const JsonRow::Value *v = present(key);
        if (!v)
            return T {};
        if (std::optional<T> converted = convert(*v))
            return std::move(*converted);
        m_declined = true;
        return T {};
    }
    template <typename Convert>
    auto optional(QLatin1StringView key, Convert convert) -> decltype(convert(std::declval<const JsonRow::Value &>()))
    {
        const JsonRow::Value *v = find(key);
        if (!v || v->kind == JsonRow::Kind::null)
            return std::nullopt;
        auto converted = convert(*v);
        if (!converted)
            m_declined = true;
        return converted;
    }
};

// LenientReader's calls over a row: a key that cannot be read takes the caller's default.
class JsonRowLenientReader : public JsonRowReaderBase {
public:
    using JsonRowReaderBase::JsonRowReaderBase;

    QString text(QLatin1StringView key, const QString &fallback = {}) const
    {
        return read(key, sharedTextOf()).value_or(fallback);
    }
    double number(QLatin1StringView key, double fallback = 0) const
    {
        return read(key, &JsonRowReaderBase::number).value_or(fallback);
    }
    qint64 integer(QLatin1StringView key, qint64 fallback = 0) const
    {
        return read(key, &JsonRowReaderBase::integer).value_or(fallback);
    }
    bool boolean(QLatin1StringView key, bool fallback = false) const
    {
        return read(key, &JsonRowReaderBase::boolean).value_or(fallback);
    }
    QUuid uuid(QLatin1StringView key, const QUuid &fallback) const
    {
        return read(key, &JsonRowReaderBase::uuid).value_or(fallback);
    }
    QUuid uuidOrNew(QLatin1StringView key) const
    {
        if (std::optional<QUuid> id = read(key, &JsonRowReaderBase::uuid))
            return *id;
        return QUuid::createUuid();
    }
    QDateTime date(QLatin1StringView key, const QDateTime &fallback) const
    {
        return read(key, &JsonRowReaderBase::date).value_or(fallback);
    }
    QByteArray bytes(QLatin1StringView key, const QByteArray &fallback = {}) const
    {
        return read(key, &JsonRowReaderBase::bytes).value_or(fallback);
    }

    std::optional<QString> optionalText(QLatin1StringView key) const { return read(key, sharedTextOf()); }
    std::optional<double> optionalNumber(QLatin1StringView key) const { return read(key, &JsonRowReaderBase::number); }
    std::optional<qint64> optionalInteger(QLatin1StringView key) const
    {
        return read(key, &JsonRowReaderBase::integer);
    }
    std::optional<bool> optionalBoolean(QLatin1StringView key) const { return read(key, &JsonRowReaderBase::boolean); }
    std::optional<QUuid> optionalUuid(QLatin1StringView key) const { return read(key, &JsonRowReaderBase::uuid); }
    std::optional<QDateTime> optionalDate(QLatin1StringView key) const { return read(key, &JsonRowReaderBase::date); }
    std::optional<QByteArray> optionalBytes(QLatin1StringView key) const
    {
        return read(key, &JsonRowReaderBase::bytes);
    }

    template <RawEnum E>
    E enumeration(QLatin1StringView key, E fallback) const
    {
        return read(key, &JsonRowReaderBase::enumeration<E>).value_or(fallback);
    }
    template <RawEnum E>
    std::optional<E> optionalEnumeration(QLatin1StringView key) const
    {
        return read(key, &JsonRowReaderBase::enumeration<E>);
    }

    // Lists and nested records are read by the general reader, over this one value.
    QList<QString> textList(QLatin1StringView key) const
    {
        return nested(key, [](const LenientReader &r, QLatin1StringView k) { return r.textList(k); });
    }
    QList<QByteArray> bytesList(QLatin1StringView key) const
    {
        return nested(key, [](const LenientReader &r, QLatin1StringView k) { return r.bytesList(k); });
    }
    template <typename T>
    QList<T> records(QLatin1StringView key) const
    {
        return nested(key, [](const LenientReader &r, QLatin1StringView k) { return r.records<T>(k); });
    }
    template <typename T>
    std::optional<T> optionalRecord(QLatin1StringView key) const
    {
        const JsonRow::Value *v = find(key);
        if (!v || v->kind == JsonRow::Kind::null)
            return std::nullopt;
        return T::fromJSON(general(v), m_coding).toOptional();
    }

private:
    template <typename Convert>
    auto read(QLatin1StringView key, Convert convert) const -> decltype(convert(std::declval<const JsonRow::Value &>()))
    {
        const JsonRow::Value *v = find(key);
        if (!v)
            return std::nullopt;
        return convert(*v);
    }
    // Reads a list with the general reader; what is not an array is an empty list, and empty
    // arrays (the common case) cost nothing.
    template <typename Read>
    auto nested(QLatin1StringView key, Read readValue) const
        -> decltype(readValue(std::declval<const LenientReader &>(), key))
    {
        using Out = decltype(readValue(std::declval<const LenientReader &>(), key));
        const JsonRow::Value *v = find(key);
        if (!v || v->kind != JsonRow::Kind::array || v->empty)
            return Out {};
        return readValue(LenientReader(QJsonObject {{key, general(v)}}, m_coding), key);
    }
};
