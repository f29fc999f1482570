#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/Result.h"
#include "model/WorkOrderTrade.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// Urgency of a punch-list item; the same texts as a work order's priority but its own type.
enum class PunchListPriority { low, medium, high, critical };

struct PunchListPriorityRow {
    PunchListPriority value;
    const char *raw;
};

template <>
struct RawEnumTable<PunchListPriority> {
    static constexpr std::array rows {
        PunchListPriorityRow {PunchListPriority::low, "Low"},
        PunchListPriorityRow {PunchListPriority::medium, "Medium"},
        PunchListPriorityRow {PunchListPriority::high, "High"},
        PunchListPriorityRow {PunchListPriority::critical, "Critical"},
    };
};

// One defect or outstanding item found during a yard period, with its resolution.
//
// Held inside its YardPeriod; also usable as a key of hashed sets (qHash covers every field, so
// equal items hash alike). Read leniently key by key like the other yard records.
struct PunchListItem {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QUuid yardPeriodID;
    QString title;
    QString description;
    QString assignedTo;
    WorkOrderTrade trade = WorkOrderTrade::general;
    PunchListPriority priority = PunchListPriority::medium;
    bool isResolved = false;
    std::optional<QDateTime> resolvedDate;
    QString resolvedNotes;
    QList<QString> photoPaths;
    QList<QString> documentPaths;
    QDateTime updatedAt = Clock::now();

    void toJSON(JsonWriter &writer) const;
    static Result<PunchListItem> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::isoDates());

    friend bool operator==(const PunchListItem &, const PunchListItem &) = default;
};

size_t qHash(const PunchListItem &item, size_t seed = 0);
