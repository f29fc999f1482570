#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/ISMCheckDefinition.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

class JsonWriter;

// The columns of the cloud table "ism_check_definitions", in order. Every column is required;
// there is no vessel column, the definitions belong to the account.
enum class SBISMCheckDefinitionColumn {
    id,
    userId,
    accountId,
    title,
    category,
    icon,
    intervalDays,
    isEnabled,
    isBuiltIn,
    notes,
    updatedAt,
};

template <>
struct RawEnumTable<SBISMCheckDefinitionColumn> {
    using C = SBISMCheckDefinitionColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::title, "title", R},
        Row {C::category, "category", R},
        Row {C::icon, "icon", R},
        Row {C::intervalDays, "interval_days", R},
        Row {C::isEnabled, "is_enabled", R},
        Row {C::isBuiltIn, "is_built_in", R},
        Row {C::notes, "notes", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "ism_check_definitions": every field of an ISMCheckDefinition has its column.
struct SBISMCheckDefinitionRow {
    using Column = SBISMCheckDefinitionColumn;
    using Record = ISMCheckDefinition;
    static constexpr QLatin1StringView tableName {"ism_check_definitions"};

    QString id;
    QString userId;
    QString accountId;
    QString title;
    QString category;
    QString icon;
    qint64 intervalDays = 0;
    bool isEnabled = true;
    bool isBuiltIn = false;
    QString notes;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBISMCheckDefinitionRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBISMCheckDefinitionRow &, const SBISMCheckDefinitionRow &) = default;
};

RowResult<SBISMCheckDefinitionRow> toRow(
    const ISMCheckDefinition &definition, const QString &userId, const QString &accountId);
// An interval beyond the range of the record is clamped to it.
ISMCheckDefinition fromRow(const SBISMCheckDefinitionRow &row);
