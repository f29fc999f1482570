#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/Result.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

class JsonWriter;

// The fuel delivered by a bunkering. The raw text is also the display text everywhere.
enum class FuelType { diesel, hfo, mdo, mgo, vlsfo, ulsfo, lng, other };

struct FuelTypeRow {
    FuelType value;
    const char *raw;
};

template <>
struct RawEnumTable<FuelType> {
    static constexpr std::array rows {
        FuelTypeRow {FuelType::diesel, "Diesel"},
        FuelTypeRow {FuelType::hfo, "HFO"},
        FuelTypeRow {FuelType::mdo, "MDO"},
        FuelTypeRow {FuelType::mgo, "MGO"},
        FuelTypeRow {FuelType::vlsfo, "VLSFO"},
        FuelTypeRow {FuelType::ulsfo, "ULSFO"},
        FuelTypeRow {FuelType::lng, "LNG"},
        FuelTypeRow {FuelType::other, "Other"},
    };
};

// One fuel purchase of a vessel.
//
// Identity is the id alone: two records with the same id compare equal whatever else differs, so
// code that must notice an edit compares the JSON forms instead. The cache form is read strictly;
// nothing is repaired with defaults.
struct BunkeringRecord {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QString vesselName;
    QString vesselIMO;
    QString supplierName;
    QString supplierContact;
    QDateTime date = Clock::now();
    QString port;
    QString location;
    FuelType fuelType = FuelType::diesel;
    double quantityGallons = 0;
    double pricePerGallon = 0;
    double totalCharge = 0; // 0 or less: not entered, the charged amount is worked out
    QString currency;
    QString invoiceNumber;
    QString notes;

    // The header line that the bunkering export writes above the csvRow lines.
    static QString csvHeader();

    // totalCharge when one was entered (above 0), else quantity times price.
    double chargedAmount() const;
    // The charged amount as money in the user's locale, as every screen and page shows it (in
    // dollars when no currency is set).
    QString formattedTotal() const;
    // One line of the bunkering export, without a line end.
    QString csvRow() const;

    void toJSON(JsonWriter &writer) const;
    static Result<BunkeringRecord> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const BunkeringRecord &a, const BunkeringRecord &b) { return a.id == b.id; }
};

size_t qHash(const BunkeringRecord &record, size_t seed = 0);
