/*
 * Describes the row form of a yard log entry: the columns, their names on the server, and a struct
 * with one field per column. The conversions to and from the model are free functions beside it.
 */
#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/YardLogEntry.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

class JsonWriter;

// The columns of the cloud table "yard_log_entries", in order. Every column is required.
enum class SBYardLogEntryColumn {
    id,
    userId,
    accountId,
    vesselId,
    yardPeriodId,
    timestamp,
    author,
    category,
    title,
    notes,
    updatedAt,
};

// Ties each enumerator to its server name. The row code passes enumerators, so a column renamed on
// the server is changed here.
template <>
struct RawEnumTable<SBYardLogEntryColumn> {
    using C = SBYardLogEntryColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::yardPeriodId, "yard_period_id", R},
        Row {C::timestamp, "timestamp", R},
        Row {C::author, "author", R},
        Row {C::category, "category", R},
        Row {C::title, "title", R},
        Row {C::notes, "notes", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// Ids and category are held as texts, so reading a row does not yet decide whether they are valid;
// fromRow does that.
struct SBYardLogEntryRow {
    using Column = SBYardLogEntryColumn;
    using Record = YardLogEntry;
    static constexpr QLatin1StringView tableName {"yard_log_entries"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString yardPeriodId;
    QDateTime timestamp;
    QString author;
    QString category;
    QString title;
    QString notes;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBYardLogEntryRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    // Compares updatedAt too, so rows made from one entry at different moments are unequal.
    friend bool operator==(const SBYardLogEntryRow &, const SBYardLogEntryRow &) = default;
};

// Stamped with the time of the call; the entry's own updatedAt is not used.
RowResult<SBYardLogEntryRow> toRow(const YardLogEntry &entry, const QString &userId, const QString &accountId);
// Unknown category `general`; `updatedAt` is the time of the conversion.
YardLogEntry fromRow(const SBYardLogEntryRow &row);
