#pragma once

#include "model/JsonCoding.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"
#include "model/RawEnum.h"
#include "model/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QUuid>

#include <optional>

// The rules every cloud row shares.
//
// A row is a plain value whose fields are the columns of one cloud table, in the table's order.
// Its columns are listed once, in one enumeration per row with a RawEnumTable whose raw text is
// the column name as it travels (snake_case) and whose presence says whether the column may be
// absent or null:
//
//     enum class SBVesselColumn { id, userId, ..., updatedAt };
//     template <> struct RawEnumTable<SBVesselColumn> {
//         static constexpr std::array rows{
//             RowColumn<SBVesselColumn>{SBVesselColumn::id, "id", ColumnPresence::required}, ...};
//     };
//
// The row writes and reads itself through RowWriter / RowReader with the cloud coding
// (JsonCoding::cloud(): ISO-8601 dates written to the whole second in UTC, read with or without a
// fraction and with "Z" or an offset). The column names are already snake_case, so the coding's
// key conversion leaves them as they are.
//
// Writing rules:
// - a required column is always written;
// - an optional column is always written too, as JSON null when it has no value: the server
//   merges an upsert into the stored row column by column, so leaving a cleared value out would
//   keep the old value there. (A row that stands for only part of its owner's state, such as the
//   user settings, uses putIfPresent instead and says why.)
// - UUIDs are written as upper-case canonical text; they are compared without regard to case.
//
// Reading rules: a required column that is missing, null or of another type fails the whole
// object; an optional column that is missing or null has no value; other members are ignored.
//
// Conversions. Each row header declares, beside the row:
//     Result<SBXRow, RowEncodingError> toRow(const X &record, const QString &userId, const QString &accountId);
//     X fromRow(const SBXRow &row, const X *existing = nullptr);
// toRow fails instead of sending something in place of stored data: a number that is NaN or
// infinite, or a JSON text column that cannot be written, fails the record (it stays dirty).
// fromRow never fails; `existing` is the local record with the same id, if any: the fields the row
// has no column for keep its values instead of taking defaults.
//
// JSON text columns are written by the "plain" coder unless the row says otherwise: the cache form
// of the nested records (keys as the field names, dates as seconds since 2001-01-01 UTC, UUIDs
// upper case, compact UTF-8).

enum class ColumnPresence { required, optional };

template <typename C>
struct RowColumn {
    C value;
    const char *raw; // the column name as sent and received
    ColumnPresence presence;
};

template <RawEnum C>
QLatin1StringView columnName(C column)
{
    return QLatin1StringView(enumRow(column).raw);
}

template <RawEnum C>
bool isOptionalColumn(C column)
{
    return enumRow(column).presence == ColumnPresence::optional;
}

// Why a record could not become a row: the column and what was wrong. Never quotes the value.
struct RowEncodingError {
    QString column;
    QString reason;

    QString message() const { return column.isEmpty() ? reason : QStringLiteral("%1: %2").arg(column, reason); }
};

template <typename Row>
using RowResult = Result<Row, RowEncodingError>;

// Writes one row object. The object is closed when the writer goes out of scope.
template <RawEnum C>
class RowWriter {
public:
    explicit RowWriter(JsonWriter &writer) : m_writer(writer) { m_writer.beginObject(); }
    ~RowWriter() { m_writer.endObject(); }
    RowWriter(const RowWriter &) = delete;
    RowWriter &operator=(const RowWriter &) = delete;

    // A required column.
    template <typename T>
    void put(C column, const T &value)
    {
        Q_ASSERT(!isOptionalColumn(column));
        m_writer.field(columnName(column), value);
    }
    // An optional column: JSON null when there is no value, so the upsert clears it.
    template <typename T>
    void put(C column, const std::optional<T> &value)
    {
        Q_ASSERT(isOptionalColumn(column));
        m_writer.nullableField(columnName(column), value);
    }
    // An optional column left out when there is no value (only for rows that carry part of a state).
    template <typename T>
    void putIfPresent(C column, const std::optional<T> &value)
    {
        Q_ASSERT(isOptionalColumn(column));
        m_writer.optionalField(columnName(column), value);
    }

private:
    JsonWriter &m_writer;
};

// Reads one row object strictly, column by column; ask failed() once at the end.
template <RawEnum C>
class RowReader {
public:
    // The column names are spelled as sent already: they are looked up as they stand.
    RowReader(const QJsonValue &value, JsonCoding coding)
        : m_reader(StrictReader::of(value, JsonCoding {coding.dates, JsonCoding::Keys::asIs}))
    {
    }

    QString text(C c) { return m_reader.text(required(c)); }
    double number(C c) { return m_reader.number(required(c)); }
    qint64 integer(C c) { return m_reader.integer(required(c)); }
    bool boolean(C c) { return m_reader.boolean(required(c)); }
    QDateTime date(C c) { return m_reader.date(required(c)); }

    std::optional<QString> optionalText(C c) { return m_reader.optionalText(optional(c)); }
    std::optional<double> optionalNumber(C c) { return m_reader.optionalNumber(optional(c)); }
    std::optional<qint64> optionalInteger(C c) { return m_reader.optionalInteger(optional(c)); }
    std::optional<bool> optionalBoolean(C c) { return m_reader.optionalBoolean(optional(c)); }
    std::optional<QDateTime> optionalDate(C c) { return m_reader.optionalDate(optional(c)); }

    bool failed() const { return m_reader.failed(); }
    const DecodingError &error() const { return m_reader.error(); }

private:
    static QLatin1StringView required(C c)
    {
        Q_ASSERT(!isOptionalColumn(c));
        return columnName(c);
    }
    static QLatin1StringView optional(C c)
    {
        Q_ASSERT(isOptionalColumn(c));
        return columnName(c);
    }

    StrictReader m_reader;
};

namespace RowCoding {

// Upper-case canonical UUID text, the form every row writes.
QString uuidText(const QUuid &id);
std::optional<QString> uuidText(const std::optional<QUuid> &id);
// The UUID a text spells, in either case; a new random UUID when it spells none (so a broken
// reference points at nothing rather than at some record).
QUuid uuidOrNew(QStringView text);
// The UUID a text spells; nothing when absent or not a UUID.
std::optional<QUuid> optionalUuid(const std::optional<QString> &text);
// Whether two UUID texts name the same UUID, whatever their letter case.
bool sameId(QStringView a, QStringView b);
// The lower-case form under which ids are keyed and compared.
QString idKey(QStringView text);

// Nothing for an empty text (columns that carry "no value" for an empty text).
std::optional<QString> nonEmpty(const QString &text);

// The case whose raw text equals the text exactly (case-sensitive), else the fallback.
template <RawEnum E>
E enumOr(QStringView text, E fallback)
{
    return fromRawValue<E>(text).value_or(fallback);
}
template <RawEnum E>
E enumOr(const QString &text, E fallback)
{
    return enumOr<E>(QStringView(text), fallback);
}
template <RawEnum E>
E enumOr(const std::optional<QString> &text, E fallback)
{
    return text ? enumOr<E>(QStringView(*text), fallback) : fallback;
}

// The text of a JSON text column from its encoded bytes: an error when the encoding failed or the
// bytes are not UTF-8, so that nothing is sent in place of the stored document.
Result<QString, RowEncodingError> jsonTextColumn(QLatin1StringView column, const std::optional<QByteArray> &encoded);

// The plain coder: a list of records as a compact JSON array in the cache form.
template <typename T>
Result<QString, RowEncodingError> plainArrayText(QLatin1StringView column, const QList<T> &records)
{
    return jsonTextColumn(column, encodeJSONArray(records, JsonCoding::cache()));
}
// A list of texts as a compact JSON array.
QString textArrayText(const QList<QString> &texts);
// Reads a JSON array of texts; nothing when the text is not JSON, not an array, or an element is
// not a text.
std::optional<QList<QString>> textArrayFromText(const QString &text);

// Checks that a finished row can be written (no NaN or infinite number anywhere in it).
template <typename Row>
RowResult<Row> encodable(Row row)
{
    JsonWriter w(JsonCoding::cloud());
    row.toJSON(w);
    if (w.failed())
        return RowEncodingError {QString(), w.error()};
    return row;
}

} // namespace RowCoding
