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

// Stage of a work order. Only `approved` and `cancelled` close an order; `complete` still waits
// for approval and counts as open.
enum class WorkOrderStatus { pending, inProgress, complete, approved, cancelled };

struct WorkOrderStatusRow {
    WorkOrderStatus value;
    const char *raw;
};

template <>
struct RawEnumTable<WorkOrderStatus> {
    static constexpr std::array rows {
        WorkOrderStatusRow {WorkOrderStatus::pending, "Pending"},
        WorkOrderStatusRow {WorkOrderStatus::inProgress, "In Progress"},
        WorkOrderStatusRow {WorkOrderStatus::complete, "Complete"},
        WorkOrderStatusRow {WorkOrderStatus::approved, "Approved"},
        WorkOrderStatusRow {WorkOrderStatus::cancelled, "Cancelled"},
    };
};

enum class WorkOrderPriority { low, medium, high, critical };

struct WorkOrderPriorityRow {
    WorkOrderPriority value;
    const char *raw;
};

template <>
struct RawEnumTable<WorkOrderPriority> {
    static constexpr std::array rows {
        WorkOrderPriorityRow {WorkOrderPriority::low, "Low"},
        WorkOrderPriorityRow {WorkOrderPriority::medium, "Medium"},
        WorkOrderPriorityRow {WorkOrderPriority::high, "High"},
        WorkOrderPriorityRow {WorkOrderPriority::critical, "Critical"},
    };
};

// One job of a yard period given to a trade or a contractor.
//
// Held inside its YardPeriod. The JSON form is read leniently key by key: a bad key takes its
// default and never costs the rest of the order; only a value that is not an object fails.
struct WorkOrder {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QUuid yardPeriodID;
    QString title;
    WorkOrderTrade trade = WorkOrderTrade::general;
    QString contractor;
    QString description;
    WorkOrderStatus status = WorkOrderStatus::pending;
    WorkOrderPriority priority = WorkOrderPriority::medium;
    std::optional<double> quotedCost;
    std::optional<double> actualCost;
    QString currency = QStringLiteral("USD");
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> completionDate;
    QList<QString> photoPaths;
    QList<QString> documentPaths;
    QString notes;
    QDateTime updatedAt = Clock::now();

    WorkOrder() = default;
    // A new order of a vessel's yard period; everything else takes its default.
    WorkOrder(QUuid vesselID, QUuid yardPeriodID);

    // Closed orders are approved or cancelled; every other status is open.
    bool isOpen() const { return status != WorkOrderStatus::approved && status != WorkOrderStatus::cancelled; }

    void toJSON(JsonWriter &writer) const;
    static Result<WorkOrder> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::isoDates());

    friend bool operator==(const WorkOrder &, const WorkOrder &) = default;
};
