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

enum class YardLogCategory { general, inspection, contractor, delivery, issue, milestone };

struct YardLogCategoryRow {
    YardLogCategory value;
    const char *raw;
};

template <>
struct RawEnumTable<YardLogCategory> {
    static constexpr std::array rows {
        YardLogCategoryRow {YardLogCategory::general, "General"},
        YardLogCategoryRow {YardLogCategory::inspection, "Inspection"},
        YardLogCategoryRow {YardLogCategory::contractor, "Contractor"},
        YardLogCategoryRow {YardLogCategory::delivery, "Delivery"},
        YardLogCategoryRow {YardLogCategory::issue, "Issue"},
        YardLogCategoryRow {YardLogCategory::milestone, "Milestone"},
    };
};

// One entry of a yard period's daily log: a time-stamped note by an author under a category.
// Held inside its YardPeriod; read leniently key by key like the other yard records.
struct YardLogEntry {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QUuid yardPeriodID;
    QDateTime timestamp = Clock::now();
    QString author;
    YardLogCategory category = YardLogCategory::general;
    QString title;
    QString notes;
    QDateTime updatedAt = Clock::now();

    void toJSON(JsonWriter &writer) const;
    static Result<YardLogEntry> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::isoDates());

    friend bool operator==(const YardLogEntry &, const YardLogEntry &) = default;
};
