/*
 * A value enters as JSON or filter text and leaves either as a QVariant in its stored form or as a
 * ready 400 reply, so a caller first checks which of the two it holds. Text from both sources
 * meets in fromText(), which keeps the rules of each type; fromJson() checks the JSON kind before
 * that, and fromOperand() handles what only a filter may carry. On the way out, toJson() and
 * appendJson() read those stored forms back by column type. Strings are written in two passes,
 * measured and then filled.
 */
#include "ColumnValues.h"

#include "Values.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace ColumnValues {

namespace {

// PostgreSQL's own type names, to go with the SQLSTATE 22P02 message that typeError() builds. Text
// and JsonText share the default.
const char *typeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Uuid: return "uuid";
    case ColumnType::Int: return "bigint";
    case ColumnType::Num: return "double precision";
    case ColumnType::Bool: return "boolean";
    case ColumnType::Timestamp:
    case ColumnType::Stamp: return "timestamp with time zone";
    case ColumnType::JsonObject: return "json";
    default: return "text";
    }
}

// A double holds every whole number only up to 2^53, 9007199254740992, so larger magnitudes are
// refused, as are fractions: 3.0 gives 3, 3.5 gives nothing. The range test also keeps the cast
// defined, which it is not for a double outside qint64.
std::optional<qint64> integerFrom(double number)
{
    if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > 9.007199254740992e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

Converted fromText(const Column &column, const QString &text)
{
    switch (column.type) {
    case ColumnType::Uuid:
        if (const auto uuid = Values::canonicalUuid(text))
            return QVariant(*uuid);
        return typeError(column.type);
    case ColumnType::Text:
    case ColumnType::JsonText:
        if (!Values::isStorableText(text))
            return unstorableTextError();
        return QVariant(text);
    case ColumnType::Int: {
        bool ok = false;
        // Overflow counts as a failure, so 9223372036854775808 is a type error and does not wrap.
        // Text may carry the full 64-bit range, unlike a JSON number, which integerFrom() limits
        // to 2^53.
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (ok)
            return QVariant(value);
        return typeError(column.type);
    }
    case ColumnType::Num: {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(value))
            return QVariant(value);
        return typeError(column.type);
    }
    case ColumnType::Bool:
        // Matched exactly, without trimming: "TRUE" or "t" is a type error. Booleans are stored as
        // the integers 1 and 0.
        if (text == "true"_L1)
            return QVariant(qint64(1));
        if (text == "false"_L1)
            return QVariant(qint64(0));
        return typeError(column.type);
    case ColumnType::Timestamp:
    case ColumnType::Stamp: {
        bool outOfRange = false;
        const auto stamp = column.type == ColumnType::Stamp ? Values::canonicalStamp(text, &outOfRange)
                                                            : Values::canonicalTimestamp(text, &outOfRange);
        if (stamp)
            return QVariant(*stamp);
        // A date that can be read but not represented gets its own SQLSTATE, 22008, so a client
        // can tell it from malformed text.
        if (outOfRange)
            return HttpReply::restError(400, u"22008"_s, u"date/time field value out of range"_s);
        return typeError(column.type);
    }
    // fromJson() converts objects without coming here, so what arrives is a filter operand, and
    // comparing a json column with one is refused.
    case ColumnType::JsonObject: return typeError(column.type);
    }
    return typeError(column.type);
}

} // namespace

HttpReply typeError(ColumnType type)
{
    return HttpReply::restError(
        400, u"22P02"_s, u"invalid input syntax for type "_s + QLatin1StringView(typeName(type)));
}

HttpReply unstorableTextError()
{
    return HttpReply::restError(400, u"22P05"_s, u"unsupported Unicode escape sequence"_s);
}

HttpReply notNullError(const Table &table, const Column &column)
{
    return HttpReply::restError(400, u"23502"_s,
        u"null value in column \""_s + QLatin1StringView(column.name) + u"\" of relation \""_s
            + QLatin1StringView(table.name) + u"\" violates not-null constraint"_s);
}

QString safeName(const QString &name)
{
    // Requests are handled on several threads; a pattern object is for one thread at a time.
    thread_local const QRegularExpression identifier(u"^[A-Za-z_][A-Za-z0-9_]{0,62}$"_s);
    // The pattern allows one leading character and up to 62 more, 63 in all. A name like
    // "crew_fkey" fits it and still comes back as "?", because "fkey" in any letter case is a
    // marker.
    if (!identifier.match(name).hasMatch() || name.contains("fkey"_L1, Qt::CaseInsensitive))
        return u"?"_s;
    return name;
}

// Numbers and booleans may also come as strings, so "42" fits an Int column, but nothing is turned
// into text: 42 for a Text column is a type error.
Converted fromJson(const Table &, const Column &column, const QJsonValue &value)
{
    // An undefined value is not null: it passes this test and ends as a type error below.
    if (value.isNull())
        return QVariant();
    switch (column.type) {
    case ColumnType::Uuid:
    case ColumnType::Timestamp:
    case ColumnType::Stamp:
    case ColumnType::Text:
    case ColumnType::JsonText:
        if (!value.isString())
            return typeError(column.type);
        return fromText(column, value.toString());
    case ColumnType::Int:
        if (value.isDouble()) {
            if (const auto integer = integerFrom(value.toDouble()))
                return QVariant(*integer);
            return typeError(column.type);
        }
        if (value.isString())
            return fromText(column, value.toString());
        return typeError(column.type);
    case ColumnType::Num:
        if (value.isDouble())
            return QVariant(value.toDouble());
        if (value.isString())
            return fromText(column, value.toString());
        return typeError(column.type);
    case ColumnType::Bool:
        if (value.isBool())
            return QVariant(qint64(value.toBool() ? 1 : 0));
        if (value.isString())
            return fromText(column, value.toString());
        return typeError(column.type);
    case ColumnType::JsonObject:
        if (!value.isObject())
            return typeError(column.type);
        if (!Values::isStorableJson(value))
            return unstorableTextError();
        // Stored as compact text, so the spacing of the request is not kept; toJson() and
        // appendJson() parse it again.
        return QVariant(QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
    }
    return typeError(column.type);
}

Converted fromOperand(const Column &column, const QString &operand, bool *matchesNothing, bool *insideUnit)
{
    // Both flags are cleared first, so a caller may reuse its variables from one filter to the
    // next.
    if (matchesNothing)
        *matchesNothing = false;
    if (insideUnit)
        *insideUnit = false;
    // The null returned here does not mean "is null"; the caller has to look at the flag before
    // using the value.
    if (column.type == ColumnType::Uuid && operand.isEmpty()) {
        if (matchesNothing)
            *matchesNothing = true;
        return QVariant();
    }
    // Only a caller that passes `insideUnit` gets the rounding parse. When that parse fails,
    // control falls through to fromText(), which picks the error reply, out of range or bad
    // syntax.
    if (column.type == ColumnType::Timestamp && insideUnit) {
        if (const auto stamp = Values::canonicalTimestamp(operand, nullptr, insideUnit))
            return QVariant(*stamp);
    }
    if (column.type == ColumnType::Stamp && insideUnit) {
        if (const auto stamp = Values::canonicalStamp(operand, nullptr, insideUnit))
            return QVariant(*stamp);
    }
    return fromText(column, operand);
}

QJsonValue toJson(const Column &column, const QVariant &stored)
{
    if (stored.isNull())
        return QJsonValue::Null;
    switch (column.type) {
    case ColumnType::Int: return QJsonValue(stored.toLongLong());
    case ColumnType::Num: return QJsonValue(stored.toDouble());
    case ColumnType::Bool: return QJsonValue(stored.toLongLong() != 0);
    // Stored text that does not parse as an object comes out as {}.
    case ColumnType::JsonObject: return QJsonDocument::fromJson(stored.toString().toUtf8()).object();
    case ColumnType::Stamp: return QJsonValue(Values::stampText(stored.toString()));
    // JsonText lands here too: it is returned as a string, not parsed.
    default: return QJsonValue(stored.toString());
    }
}

void appendJsonString(QByteArray &out, QStringView text)
{
    appendJsonString(out, QByteArrayView(text.toUtf8()));
}

void appendJsonString(QByteArray &out, QByteArrayView utf8)
{
    const qsizetype at = out.size();
    const qsizetype size = jsonStringSize(utf8);
    // The old size is kept as an offset and data() is taken after the resize, since growing may
    // move the buffer.
    out.resize(at + size);
    writeJsonString(out.data() + at, utf8, size);
}

qsizetype jsonStringSize(QByteArrayView utf8)
{
    // What each byte adds to the text when written: one for a named escape, five for \u00XX.
    static constexpr auto extra = [] {
        // The table must agree with the escapes in writeJsonString(), or the writer would run past
        // the space reserved. Control bytes get 5 first, then the named ones are overwritten with
        // 1. For a, quote, b, newline: 4 bytes, 2 enclosing quotes and 2 escapes make 8. Bytes
        // from 0x80 up add nothing, as UTF-8 is copied unchanged.
        std::array<unsigned char, 256> bytes {};
        for (int c = 0; c < 0x20; ++c)
            bytes[c] = 5;
        for (const char c : {'"', '\\', '\n', '\r', '\t', '\b', '\f'})
            bytes[static_cast<unsigned char>(c)] = 1;
        return bytes;
    }();
    qsizetype size = utf8.size() + 2;
    for (const char c : utf8)
        size += extra[static_cast<unsigned char>(c)];
    return size;
}

// The caller provides `size` bytes at `to`; no terminating NUL is written.
char *writeJsonString(char *to, QByteArrayView utf8, qsizetype size)
{
    static const char hex[] = "0123456789abcdef";
    const char *data = utf8.data();
    const qsizetype length = utf8.size();
    *to++ = '"';
    // Each escape adds at least one byte, so this size means there is none. An empty view may have
    // a null pointer, which memcpy must not be given.
    if (size == length + 2) {
        // Nothing to escape, as in most texts.
        if (length > 0)
            std::memcpy(to, data, size_t(length));
        to += length;
        *to++ = '"';
        return to;
    }
    // Runs that need no escape are copied whole.
    qsizetype run = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        // `run` marks the first byte not yet copied. For a, quote, b: at index 1 the a is copied,
        // the escape written and `run` set to 2; the copy after the loop then adds the b.
        std::memcpy(to, data + run, size_t(i - run));
        to += i - run;
        run = i + 1;
        *to++ = '\\';
        switch (byte) {
        case '"': *to++ = '"'; break;
        case '\\': *to++ = '\\'; break;
        case '\n': *to++ = 'n'; break;
        case '\r': *to++ = 'r'; break;
        case '\t': *to++ = 't'; break;
        case '\b': *to++ = 'b'; break;
        case '\f': *to++ = 'f'; break;
        default:
            *to++ = 'u';
            *to++ = '0';
            *to++ = '0';
            *to++ = hex[byte >> 4];
            *to++ = hex[byte & 0xf];
        }
    }
    std::memcpy(to, data + run, size_t(length - run));
    to += length - run;
    *to++ = '"';
    return to;
}

void appendJson(QByteArray &out, const Column &column, const QVariant &stored)
{
    if (stored.isNull()) {
        out += "null";
        return;
    }
    switch (column.type) {
    case ColumnType::Int: out += QByteArray::number(stored.toLongLong()); return;
    case ColumnType::Num: {
        const double number = stored.toDouble();
        // A bare nan or inf would make the whole reply invalid JSON.
        if (!std::isfinite(number)) {
            out += "null";
            return;
        }
        // The fewest digits that read back as the same double: 0.1 is written as 0.1.
        out += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
        return;
    }
    case ColumnType::Bool: out += stored.toLongLong() != 0 ? "true" : "false"; return;
    case ColumnType::JsonObject:
        // Parsed and written again instead of copied, so damaged stored text yields {} and cannot
        // break the row around it.
        out += QJsonDocument(QJsonDocument::fromJson(stored.toString().toUtf8()).object())
                   .toJson(QJsonDocument::Compact);
        return;
    case ColumnType::Stamp: appendJsonString(out, Values::stampText(stored.toString())); return;
    default: appendJsonString(out, stored.toString()); return;
    }
}

} // namespace ColumnValues
