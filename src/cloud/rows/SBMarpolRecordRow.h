#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/MarpolRecord.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

class JsonWriter;

// The columns of the cloud table "marpol_records", in order. Every column is required.
enum class SBMarpolRecordColumn {
    id,
    userId,
    accountId,
    vesselId,
    recordType,
    date,
    operationCategory,
    quantity,
    disposalMethod,
    port,
    latitude,
    longitude,
    receiptNumber,
    signedBy,
    notes,
    createdAt,
    updatedAt,
};

template <>
struct RawEnumTable<SBMarpolRecordColumn> {
    using C = SBMarpolRecordColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::recordType, "record_type", R},
        Row {C::date, "date", R},
        Row {C::operationCategory, "operation_category", R},
        Row {C::quantity, "quantity", R},
        Row {C::disposalMethod, "disposal_method", R},
        Row {C::port, "port", R},
        Row {C::latitude, "latitude", R},
        Row {C::longitude, "longitude", R},
        Row {C::receiptNumber, "receipt_number", R},
        Row {C::signedBy, "signed_by", R},
        Row {C::notes, "notes", R},
        Row {C::createdAt, "created_at", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "marpol_records": every field of a MarpolRecord has its column. Quantity and the
// position are free texts, sent as typed (also when empty).
struct SBMarpolRecordRow {
    using Column = SBMarpolRecordColumn;
    using Record = MarpolRecord;
    static constexpr QLatin1StringView tableName {"marpol_records"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString recordType;
    QDateTime date;
    QString operationCategory;
    QString quantity;
    QString disposalMethod;
    QString port;
    QString latitude;
    QString longitude;
    QString receiptNumber;
    QString signedBy;
    QString notes;
    QDateTime createdAt;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBMarpolRecordRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBMarpolRecordRow &, const SBMarpolRecordRow &) = default;
};

RowResult<SBMarpolRecordRow> toRow(const MarpolRecord &record, const QString &userId, const QString &accountId);
// Unknown record type: `oilRecordBook`; unknown disposal method: `portReceptionFacility` (not
// `other`). Every field has a column, so nothing is taken from a local record.
MarpolRecord fromRow(const SBMarpolRecordRow &row);
