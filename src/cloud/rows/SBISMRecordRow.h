/*
 * Declares the cloud row for completed ISM checks, its columns and the conversions to and from the
 * model record. The column enum ties the parts together: the table gives each column its JSON name
 * and says whether it may be missing, and the row's methods read and write by enum value. The
 * presence in the table, the std::optional in the field and the reader call in fromJSON describe
 * the same fact and have to change together.
 */
#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/ISMRecord.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "ism_records", in order.
enum class SBISMRecordColumn {
    id,
    userId,
    accountId,
    vesselId,
    checkDefinitionId,
    checkTitle,
    checkCategory,
    checkIcon,
    completedDate,
    completedBy,
    crewPresent,
    location,
    notes,
    passed,
    correctiveAction,
    nextDueDate,
    checkType,
    customTitle,
    updatedAt,
};

// Specialises the generic enum table for these columns. The strings are the names used in the
// JSON, so renaming an enum value is a local change while editing a string changes the cloud
// format.
template <>
struct RawEnumTable<SBISMRecordColumn> {
    using C = SBISMRecordColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::checkDefinitionId, "check_definition_id", O},
        Row {C::checkTitle, "check_title", R},
        Row {C::checkCategory, "check_category", R},
        Row {C::checkIcon, "check_icon", R},
        Row {C::completedDate, "completed_date", R},
        Row {C::completedBy, "completed_by", R},
        Row {C::crewPresent, "crew_present", R},
        Row {C::location, "location", R},
        Row {C::notes, "notes", R},
        Row {C::passed, "passed", R},
        Row {C::correctiveAction, "corrective_action", R},
        Row {C::nextDueDate, "next_due_date", O},
        Row {C::checkType, "check_type", O},
        Row {C::customTitle, "custom_title", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "ism_records": every field of an ISMRecord has its column.
struct SBISMRecordRow {
    using Column = SBISMRecordColumn;
    using Record = ISMRecord;
    static constexpr QLatin1StringView tableName {"ism_records"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    // Empty when the record has no definition link; an empty string would be a present value and
    // is a different state.
    std::optional<QString> checkDefinitionId;
    QString checkTitle;
    QString checkCategory;
    QString checkIcon;
    QDateTime completedDate;
    QString completedBy;
    QString crewPresent;
    QString location;
    QString notes;
    // Starts as not passed, so a row that is built by hand and never filled in does not claim a
    // successful check.
    bool passed = false;
    QString correctiveAction;
    std::optional<QDateTime> nextDueDate;
    std::optional<QString> checkType;
    QString customTitle;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    // Reads the cloud form unless told otherwise; a caller with JSON in another form must pass the
    // matching coding.
    static Result<SBISMRecordRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    // Optional fields compare by presence first, so a missing check type and an empty one are
    // unequal. The updatedAt stamp counts too.
    friend bool operator==(const SBISMRecordRow &, const SBISMRecordRow &) = default;
};

RowResult<SBISMRecordRow> toRow(const ISMRecord &record, const QString &userId, const QString &accountId);
// A definition link that is not a UUID gives no link (not a new id); a legacy type text that
// names no type gives no legacy type (there is no fallback case).
ISMRecord fromRow(const SBISMRecordRow &row);
