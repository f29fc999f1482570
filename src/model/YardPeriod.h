#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/PunchListItem.h"
#include "model/RawEnum.h"
#include "model/Result.h"
#include "model/WorkOrder.h"
#include "model/YardLogEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// Stage of a yard period. The raw text is also the display text.
enum class YardPeriodStatus { planning, inYard, complete };

struct YardPeriodStatusRow {
    YardPeriodStatus value;
    const char *raw;
};

template <>
struct RawEnumTable<YardPeriodStatus> {
    static constexpr std::array rows {
        YardPeriodStatusRow {YardPeriodStatus::planning, "Planning"},
        YardPeriodStatusRow {YardPeriodStatus::inYard, "In Yard"},
        YardPeriodStatusRow {YardPeriodStatus::complete, "Complete"},
    };
};

// One stay of a vessel in a shipyard (a haul-out or a refit) with its work orders, punch list and
// daily yard log.
//
// Cached per vessel as a JSON array with ISO-8601 dates, never in the view model's cache form.
// Reading is lenient key by key; an element of a list that cannot be read is dropped and the rest
// of the list is kept. The card figures are worked out from the lists on demand and never stored.
struct YardPeriod {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QString name;
    QString yardName;
    QString location;
    YardPeriodStatus status = YardPeriodStatus::planning;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<double> estimatedCost;
    std::optional<double> actualCost;
    QString currency = QStringLiteral("USD");
    QString notes;
    QDateTime updatedAt = Clock::now();
    QList<WorkOrder> workOrders;
    QList<PunchListItem> punchList;
    QList<YardLogEntry> logEntries;

    // Punch-list items not yet resolved.
    int openPunchItemCount() const;
    // Work orders neither approved nor cancelled.
    int openWorkOrderCount() const;
    // Sums of the work orders' own costs, absent costs skipped, currencies not converted. The
    // period's estimatedCost and actualCost take no part.
    double totalQuotedCost() const;
    double totalActualCost() const;

    void toJSON(JsonWriter &writer) const;
    static Result<YardPeriod> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::isoDates());

    // The per-vessel yard cache: a JSON array of periods with ISO-8601 dates. Encoding fails
    // (nothing) on a number that cannot be written; decoding fails for text that is not a JSON
    // array or an element that is not an object, so the caller can keep the stored text.
    // `texts`, when given, receives each period's bytes in `json` when the text is in the writer's
    // own form, and stays empty for any other text.
    static std::optional<QByteArray> encodeCache(const QList<YardPeriod> &periods);
    static Result<QList<YardPeriod>> decodeCache(const QByteArray &json, QList<QByteArrayView> *texts = nullptr);

    friend bool operator==(const YardPeriod &, const YardPeriod &) = default;
};
