#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/BunkeringRecord.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

class JsonWriter;

// The columns of the cloud table "bunkering_records", in order. Every column is required.
enum class SBBunkeringColumn {
    id,
    userId,
    accountId,
    vesselId,
    vesselName,
    date,
    supplierName,
    port,
    location,
    fuelType,
    quantityGallons,
    pricePerGallon,
    totalCharge,
    currency,
    invoiceNumber,
    notes,
    updatedAt,
};

template <>
struct RawEnumTable<SBBunkeringColumn> {
    using C = SBBunkeringColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::vesselName, "vessel_name", R},
        Row {C::date, "date", R},
        Row {C::supplierName, "supplier_name", R},
        Row {C::port, "port", R},
        Row {C::location, "location", R},
        Row {C::fuelType, "fuel_type", R},
        Row {C::quantityGallons, "quantity_gallons", R},
        Row {C::pricePerGallon, "price_per_gallon", R},
        Row {C::totalCharge, "total_charge", R},
        Row {C::currency, "currency", R},
        Row {C::invoiceNumber, "invoice_number", R},
        Row {C::notes, "notes", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "bunkering_records": the cloud form of a BunkeringRecord. The vessel's IMO number and
// the supplier's contact have no column and never leave the device.
struct SBBunkeringRow {
    using Column = SBBunkeringColumn;
    using Record = BunkeringRecord;
    static constexpr QLatin1StringView tableName {"bunkering_records"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString vesselName;
    QDateTime date;
    QString supplierName;
    QString port;
    QString location;
    QString fuelType;
    double quantityGallons = 0;
    double pricePerGallon = 0;
    double totalCharge = 0;
    QString currency;
    QString invoiceNumber;
    QString notes;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBBunkeringRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBBunkeringRow &, const SBBunkeringRow &) = default;
};

// The row pushed for a purchase, stamped now. Fails when an amount is not a finite number.
RowResult<SBBunkeringRow> toRow(const BunkeringRecord &record, const QString &userId, const QString &accountId);
// The purchase a pulled row describes; an unknown fuel text reads as diesel. The IMO number and the
// supplier contact are those of `existing` (the local record with the same id), else empty.
BunkeringRecord fromRow(const SBBunkeringRow &row, const BunkeringRecord *existing = nullptr);
