#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/WorkOrder.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "work_orders", in order.
enum class SBWorkOrderColumn {
    id,
    userId,
    accountId,
    vesselId,
    yardPeriodId,
    title,
    trade,
    contractor,
    description,
    status,
    priority,
    quotedCost,
    actualCost,
    currency,
    startDate,
    completionDate,
    photoPathsJson,
    documentPathsJson,
    notes,
    updatedAt,
};

template <>
struct RawEnumTable<SBWorkOrderColumn> {
    using C = SBWorkOrderColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::yardPeriodId, "yard_period_id", R},
        Row {C::title, "title", R},
        Row {C::trade, "trade", R},
        Row {C::contractor, "contractor", R},
        Row {C::description, "description", R},
        Row {C::status, "status", R},
        Row {C::priority, "priority", R},
        Row {C::quotedCost, "quoted_cost", O},
        Row {C::actualCost, "actual_cost", O},
        Row {C::currency, "currency", R},
        Row {C::startDate, "start_date", O},
        Row {C::completionDate, "completion_date", O},
        Row {C::photoPathsJson, "photo_paths_json", R},
        Row {C::documentPathsJson, "document_paths_json", O},
        Row {C::notes, "notes", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "work_orders". The photo and document paths travel as compact JSON arrays of texts.
struct SBWorkOrderRow {
    using Column = SBWorkOrderColumn;
    using Record = WorkOrder;
    static constexpr QLatin1StringView tableName {"work_orders"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString yardPeriodId;
    QString title;
    QString trade;
    QString contractor;
    QString description;
    QString status;
    QString priority;
    std::optional<double> quotedCost;
    std::optional<double> actualCost;
    QString currency;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> completionDate;
    QString photoPathsJson;
    std::optional<QString> documentPathsJson;
    QString notes;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBWorkOrderRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBWorkOrderRow &, const SBWorkOrderRow &) = default;
};

// The row pushed for a work order, stamped now. Both path lists are always sent ("[]" when empty)
// so that removing the last attachment reaches the server. Fails when a cost is not finite.
RowResult<SBWorkOrderRow> toRow(const WorkOrder &order, const QString &userId, const QString &accountId);
// Starts from a new order of the row's vessel and period. Unknown trade `general`, status
// `pending`, priority `medium`. A path that is not a text is dropped and the others kept; a column
// that is missing or no JSON array gives no paths. `updatedAt` is the time of the conversion.
WorkOrder fromRow(const SBWorkOrderRow &row);
