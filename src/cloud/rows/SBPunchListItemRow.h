#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/PunchListItem.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "punch_list_items", in order.
enum class SBPunchListItemColumn {
    id,
    userId,
    accountId,
    vesselId,
    yardPeriodId,
    title,
    description,
    assignedTo,
    trade,
    priority,
    isResolved,
    resolvedDate,
    resolvedNotes,
    photoPathsJson,
    documentPathsJson,
    updatedAt,
};

template <>
struct RawEnumTable<SBPunchListItemColumn> {
    using C = SBPunchListItemColumn;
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
        Row {C::description, "description", R},
        Row {C::assignedTo, "assigned_to", R},
        Row {C::trade, "trade", R},
        Row {C::priority, "priority", R},
        Row {C::isResolved, "is_resolved", R},
        Row {C::resolvedDate, "resolved_date", O},
        Row {C::resolvedNotes, "resolved_notes", R},
        Row {C::photoPathsJson, "photo_paths_json", O},
        Row {C::documentPathsJson, "document_paths_json", O},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "punch_list_items". The photo and document paths travel as compact JSON arrays of
// texts.
struct SBPunchListItemRow {
    using Column = SBPunchListItemColumn;
    using Record = PunchListItem;
    static constexpr QLatin1StringView tableName {"punch_list_items"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString yardPeriodId;
    QString title;
    QString description;
    QString assignedTo;
    QString trade;
    QString priority;
    bool isResolved = false;
    std::optional<QDateTime> resolvedDate;
    QString resolvedNotes;
    std::optional<QString> photoPathsJson;
    std::optional<QString> documentPathsJson;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBPunchListItemRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBPunchListItemRow &, const SBPunchListItemRow &) = default;
};

// The row pushed for an item, stamped now. Both path lists are always sent ("[]" when empty) so
// that removing the last attachment reaches the server.
RowResult<SBPunchListItemRow> toRow(const PunchListItem &item, const QString &userId, const QString &accountId);
// Unknown trade `general`, priority `medium`. A path that is not a text is dropped and the others
// kept; a column that is missing, null or no JSON array gives no paths. `updatedAt` is the time of
// the conversion.
PunchListItem fromRow(const SBPunchListItemRow &row);
