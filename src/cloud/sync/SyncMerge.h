#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/JsonCoding.h"
#include "model/JsonObjectEncoding.h"
#include "model/JsonScalarText.h"
#include "model/JsonWriter.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <optional>
#include <type_traits>

// How a dirty record and a pulled row come together, field by field.
//
// A dirty record keeps its base: the record as the server last had it. Compared as cloud rows, the
// columns where the record differs from its base are this device's changes. A push names only
// those (plus the row's key and identity columns), so it never undoes what another device changed
// in the other columns; a pulled row meets the dirty record the same way: the columns changed here
// keep the local value, every other column takes the pulled one. When both sides changed one
// column, the local value stays and goes with the next push (the later push wins that column).
// Fields that have no column stay as this device holds them (the row conversions take the local
// record).
namespace SyncMerge {

inline QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}

// The id whose idText() is `text`, and nothing for any other text (capitals, braces, not an id):
// faster than QUuid::fromString, which a run would call for every listed row.
inline std::optional<QUuid> idFromText(QStringView text)
{
    const std::optional<QUuid> id = JsonValues::parseUuid(text);
    const bool lowerCase = std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'A' && c <= u'F'; });
    return id && lowerCase ? id : std::nullopt;
}

// Whether `text` is idText(id), without making the text: a run compares every listed id of a
// table with the local record in its place, hundreds of thousands of them.
inline bool isIdText(QStringView text, const QUuid &id)
{
    if (text.size() != JsonScalarText::uuidLength)
        return false;
    const QChar *c = text.data();
    // `digits` hex digits of `value`, lower-case, from `at`.
    const auto hex = [c](qsizetype at, quint64 value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value >>= 4) {
            if (c[at + i] != QLatin1Char("0123456789abcdef"[value & 15]))
                return false;
        }
        return true;
    };
    quint64 node = 0;
    for (int i = 2; i < 8; ++i)
        node = node << 8 | id.data4[i];
    return hex(0, id.data1, 8) && c[8] == u'-' && hex(9, id.data2, 4) && c[13] == u'-' && hex(14, id.data3, 4)
        && c[18] == u'-' && hex(19, quint64(id.data4[0]) << 8 | id.data4[1], 4) && c[23] == u'-' && hex(24, node, 12);
}

// Columns every push names whatever changed: the row's key, the account the server scopes it to,
// the pushing user it checks, and the stamp it replaces with its own.
inline bool isKeyColumn(const QString &column)
{
    return column == QLatin1StringView("id") || column == QLatin1StringView("account_id")
        || column == QLatin1StringView("user_id") || column == QLatin1StringView("updated_at");
}

// A row as its JSON object (cloud coding); nothing when it cannot be written.
template <typename Row>
std::optional<QJsonObject> rowObject(const Row &row)
{
    return encodeJSONObject(row, JsonCoding::cloud());
}

// A record as its cloud row's JSON object; nothing when it cannot be encoded.
template <typename Record>
std::optional<QJsonObject> recordObject(const Record &record, const QString &userID, const QString &account)
{
    auto row = toRow(record, userID, account);
    if (!row)
        return std::nullopt;
    return rowObject(*row);
}

// A record from its local-copy JSON form (a stored base).
template <typename Record>
std::optional<Record> decodeStored(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    auto record = Record::fromJSON(QJsonValue(document.object()));
    if (!record)
        return std::nullopt;
    return std::move(record).value();
}

// The row conversion, given the local record of the same id when there is one; nothing when the
// row cannot become a record.
template <typename Record, typename Row>
std::optional<Record> convert(const Row &row, const Record *existing)
{
    if constexpr (requires { fromRow(row, existing); }) {
        auto record = fromRow(row, existing);
        if constexpr (std::is_same_v<decltype(record), std::optional<Record>>)
            return record;
        else
            return std::optional<Record>(std::move(record));
    } else {
        return std::optional<Record>(fromRow(row));
    }
}

// The columns a push of `now` names against `base`: the key columns and every column whose value
// differs (one the record no longer has goes as null). Sorted, so equal sets compare equal.
// A column an object leaves out counts as null.
inline QJsonValue columnValue(const QJsonObject &object, const QString &column)
{
    const QJsonValue value = object.value(column);
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

inline QStringList changedColumns(const QJsonObject &now, const QJsonObject &base)
{
    QStringList columns;
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (isKeyColumn(it.key()) || it.value() != columnValue(base, it.key()))
            columns.append(it.key());
    }
    for (auto it = base.begin(); it != base.end(); ++it) {
        if (!now.contains(it.key()) && !isKeyColumn(it.key()) && !it.value().isNull())
            columns.append(it.key());
    }
    columns.sort();
    return columns;
}

inline bool onlyKeyColumns(const QStringList &columns)
{
    return std::all_of(columns.begin(), columns.end(), [](const QString &c) { return isKeyColumn(c); });
}

// `object` cut down to `columns`; a named column it lacks is written as null.
inline QJsonObject restrictTo(const QJsonObject &object, const QStringList &columns)
{
    QJsonObject cut;
    for (const QString &column : columns)
        cut.insert(column, object.contains(column) ? object.value(column) : QJsonValue(QJsonValue::Null));
    return cut;
}

// The pulled row with this device's changes (local against base) laid over it.
inline QJsonObject mergeFields(const QJsonObject &local, const QJsonObject &base, const QJsonObject &pulled)
{
    QJsonObject merged = pulled;
    auto take = [&](const QString &column) {
        if (isKeyColumn(column))
            return;
        const QJsonValue mine = columnValue(local, column);
        if (mine != columnValue(base, column))
            merged.insert(column, mine);
    };
    for (auto it = local.begin(); it != local.end(); ++it)
        take(it.key());
    for (auto it = base.begin(); it != base.end(); ++it) {
        if (!local.contains(it.key()))
            take(it.key());
    }
    return merged;
}

// The dirty record `local` with the pulled row merged in against `base`; nothing when one of them
// cannot be read, in which case the caller keeps the local record as it is.
template <typename Record, typename Row>
std::optional<Record> mergeRecord(
    const Record &local, const Record &base, const Row &pulled, const QString &userID, const QString &account)
{
    const std::optional<QJsonObject> localObject = recordObject(local, userID, account);
    const std::optional<QJsonObject> baseObject = recordObject(base, userID, account);
    const std::optional<QJsonObject> pulledObject = rowObject(pulled);
    if (!localObject || !baseObject || !pulledObject)
        return std::nullopt;
    const QJsonObject merged = mergeFields(*localObject, *baseObject, *pulledObject);
    auto row = Row::fromJSON(QJsonValue(merged), JsonCoding::cloud());
    if (!row)
        return std::nullopt;
    return convert<Record>(*row, &local);
}

} // namespace SyncMerge
