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

// Which radio equipment test an entry records. The raw text is also the text shown.
enum class GMDSSTestType {
    dailyBatteryCheck,
    weeklyDSCTest,
    monthlyEPIRBTest,
    monthlySARTTest,
    annualRadioSurvey,
    other,
};

struct GMDSSTestTypeRow {
    GMDSSTestType value;
    const char *raw;
};

template <>
struct RawEnumTable<GMDSSTestType> {
    static constexpr std::array rows {
        GMDSSTestTypeRow {GMDSSTestType::dailyBatteryCheck, "Daily Battery/DSC Check"},
        GMDSSTestTypeRow {GMDSSTestType::weeklyDSCTest, "Weekly DSC Test Call"},
        GMDSSTestTypeRow {GMDSSTestType::monthlyEPIRBTest, "Monthly EPIRB Self-Test"},
        GMDSSTestTypeRow {GMDSSTestType::monthlySARTTest, "Monthly SART Self-Test"},
        GMDSSTestTypeRow {GMDSSTestType::annualRadioSurvey, "Annual Radio Survey"},
        GMDSSTestTypeRow {GMDSSTestType::other, "Other"},
    };
};

// The outcome of a radio test. The raw text is also the text shown.
enum class GMDSSTestResult {
    pass,
    passWithNotes,
    fail,
};

struct GMDSSTestResultRow {
    GMDSSTestResult value;
    const char *raw;
};

template <>
struct RawEnumTable<GMDSSTestResult> {
    static constexpr std::array rows {
        GMDSSTestResultRow {GMDSSTestResult::pass, "Pass"},
        GMDSSTestResultRow {GMDSSTestResult::passWithNotes, "Pass with notes"},
        GMDSSTestResultRow {GMDSSTestResult::fail, "Fail"},
    };
};

// One entry of a vessel's radio equipment (GMDSS) test log.
//
// A plain value; the view model owns the collection. Its JSON form is read strictly: every key is
// required. The enumerations start at their first case; the entry form always sets both.
struct GMDSSTestLog {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    GMDSSTestType testType = GMDSSTestType::dailyBatteryCheck;
    QDateTime date = Clock::now();
    GMDSSTestResult result = GMDSSTestResult::pass;
    QString performedBy;
    QString notes;
    QDateTime createdAt = Clock::now();

    void toJSON(JsonWriter &writer) const;
    static Result<GMDSSTestLog> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const GMDSSTestLog &, const GMDSSTestLog &) = default;
};
