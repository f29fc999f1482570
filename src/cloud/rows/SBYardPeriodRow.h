#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/YardPeriod.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "yard_periods", in order. The period's work orders, punch list and
// log travel as rows of their own tables, each naming its period in yard_period_id.
enum class SBYardPeriodColumn {
    id,
    userId,
    accountId,
    vesselId,
    name,
    yardName,
    location,
    status,
    startDate,
    endDate,
    estimatedCost,
    actualCost,
    currency,
    notes,
    updatedAt,
};

template <>
struct RawEnumTable<SBYardPeriodColumn> {
    using C = SBYardPeriodColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::name, "name", R},
        Row {C::yardName, "yard_name", R},
        Row {C::location, "location", R},
        Row {C::status, "status", R},
        Row {C::startDate, "start_date", O},
        Row {C::endDate, "end_date", O},
        Row {C::estimatedCost, "estimated_cost", O},
        Row {C::actualCost, "actual_cost", O},
        Row {C::currency, "currency", R},
        Row {C::notes, "notes", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

struct SBYardPeriodRow {
    using Column = SBYardPeriodColumn;
    using Record = YardPeriod;
    static constexpr QLatin1StringView tableName {"yard_periods"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString name;
    QString yardName;
    QString location;
    QString status;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<double> estimatedCost;
    std::optional<double> actualCost;
    QString currency;
    QString notes;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBYardPeriodRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBYardPeriodRow &, const SBYardPeriodRow &) = default;
};

// The row pushed for a period (without its children), stamped now. Fails when a cost is not a
// finite number.
RowResult<SBYardPeriodRow> toRow(const YardPeriod &period, const QString &userId, const QString &accountId);
// The period a pulled row describes, with empty child lists; unknown status `planning`. Its
// `updatedAt` is the time of the conversion, whatever the row's updated_at says.
YardPeriod fromRow(const SBYardPeriodRow &row);

// Gives each period, in the order received, the children whose period id is the period's id;
// children of no pulled period are dropped. Ids compare as UUIDs, so letter case plays no part.
void attachYardChildren(QList<YardPeriod> &periods, const QList<WorkOrder> &workOrders,
    const QList<PunchListItem> &punchList, const QList<YardLogEntry> &logEntries);
