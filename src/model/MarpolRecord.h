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

// Which book a MARPOL entry belongs to. The raw text is also the text shown.
enum class MarpolRecordType {
    oilRecordBook,
    garbageRecordBook,
    portReceptionReceipt,
};

struct MarpolRecordTypeRow {
    MarpolRecordType value;
    const char *raw;
};

template <>
struct RawEnumTable<MarpolRecordType> {
    static constexpr std::array rows {
        MarpolRecordTypeRow {MarpolRecordType::oilRecordBook, "Oil Record Book"},
        MarpolRecordTypeRow {MarpolRecordType::garbageRecordBook, "Garbage Record Book"},
        MarpolRecordTypeRow {MarpolRecordType::portReceptionReceipt, "Port Reception Facility Receipt"},
    };
};

// How the waste or residue of an entry was disposed of. The raw text is also the text shown.
enum class MarpolDisposalMethod {
    dischargedToSea,
    portReceptionFacility,
    incinerated,
    retainedOnBoard,
    landedAshore,
    other,
};

struct MarpolDisposalMethodRow {
    MarpolDisposalMethod value;
    const char *raw;
};

template <>
struct RawEnumTable<MarpolDisposalMethod> {
    static constexpr std::array rows {
        MarpolDisposalMethodRow {MarpolDisposalMethod::dischargedToSea, "Discharged to sea (per Annex limits)"},
        MarpolDisposalMethodRow {MarpolDisposalMethod::portReceptionFacility, "Port reception facility"},
        MarpolDisposalMethodRow {MarpolDisposalMethod::incinerated, "Incinerated on board"},
        MarpolDisposalMethodRow {MarpolDisposalMethod::retainedOnBoard, "Retained on board"},
        MarpolDisposalMethodRow {MarpolDisposalMethod::landedAshore, "Landed ashore"},
        MarpolDisposalMethodRow {MarpolDisposalMethod::other, "Other"},
    };
};

// One entry of a vessel's MARPOL record book: an oil or garbage operation or a port reception
// receipt.
//
// A plain value; the view model owns the collection. Its JSON form is read strictly: every key is
// required, so a damaged entry is refused rather than filled in with guesses. The two enumerations
// start at their first case; the entry form always sets both.
struct MarpolRecord {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    MarpolRecordType recordType = MarpolRecordType::oilRecordBook;
    QDateTime date = Clock::now();
    QString operationCategory;
    QString quantity;
    MarpolDisposalMethod disposalMethod = MarpolDisposalMethod::dischargedToSea;
    QString port;
    QString latitude;
    QString longitude;
    QString receiptNumber;
    QString signedBy;
    QString notes;
    QDateTime createdAt = Clock::now();

    // The operation as entered, or the book's name when none was entered (no trimming: a single
    // space is an operation).
    QString displayCategory() const;

    void toJSON(JsonWriter &writer) const;
    static Result<MarpolRecord> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const MarpolRecord &, const MarpolRecord &) = default;
};
