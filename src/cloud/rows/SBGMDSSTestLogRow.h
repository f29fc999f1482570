/*
 * Declares the cloud row for GMDSS test logs along with its column list and the two conversions to
 * and from the model record. The column enum is the shared key: the table below gives each value
 * its JSON name and presence, and the row's JSON methods address fields through it. A new column
 * therefore needs an enum value, a table entry, a field, and a line in toJSON and fromJSON, plus
 * toRow and fromRow if the record holds it.
 */
#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/GMDSSTestLog.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

// A forward declaration is enough here because toJSON takes the writer by reference.
class JsonWriter;

// The columns of the cloud table "gmdss_test_logs", in order. Every column is required.
enum class SBGMDSSTestLogColumn {
    id,
    userId,
    accountId,
    vesselId,
    testType,
    date,
    result,
    performedBy,
    notes,
    createdAt,
    updatedAt,
};

template <>
struct RawEnumTable<SBGMDSSTestLogColumn> {
    using C = SBGMDSSTestLogColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    // The array length is deduced from the entries, so adding a column needs no count to be
    // changed.
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::testType, "test_type", R},
        Row {C::date, "date", R},
        Row {C::result, "result", R},
        Row {C::performedBy, "performed_by", R},
        Row {C::notes, "notes", R},
        Row {C::createdAt, "created_at", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "gmdss_test_logs": every field of a GMDSSTestLog has its column.
struct SBGMDSSTestLogRow {
    using Column = SBGMDSSTestLogColumn;
    using Record = GMDSSTestLog;
    static constexpr QLatin1StringView tableName {"gmdss_test_logs"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString testType;
    QDateTime date;
    QString result;
    QString performedBy;
    QString notes;
    QDateTime createdAt;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBGMDSSTestLogRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    // Compares every field, updatedAt included, so two rows made from one unchanged log at
    // different moments are not equal.
    friend bool operator==(const SBGMDSSTestLogRow &, const SBGMDSSTestLogRow &) = default;
};

RowResult<SBGMDSSTestLogRow> toRow(const GMDSSTestLog &log, const QString &userId, const QString &accountId);
// Unknown test type: `dailyBatteryCheck`; unknown result: `pass`.
GMDSSTestLog fromRow(const SBGMDSSTestLogRow &row);
