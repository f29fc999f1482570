#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/AccountMember.h"

#include <QDateTime>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "account_members", in order. Unlike the synchronised tables it
// has no vessel_id and no updated_at: user_id is the member's own user (absent while the
// invitation is pending) and the row ends with created_at.
enum class SBAccountMemberColumn {
    id,
    accountId,
    userId,
    invitedEmail,
    name,
    role,
    isOwner,
    isActive,
    moduleOverrides,
    createdAt,
};

template <>
struct RawEnumTable<SBAccountMemberColumn> {
    using C = SBAccountMemberColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::accountId, "account_id", R},
        Row {C::userId, "user_id", O},
        Row {C::invitedEmail, "invited_email", O},
        Row {C::name, "name", R},
        Row {C::role, "role", R},
        Row {C::isOwner, "is_owner", R},
        Row {C::isActive, "is_active", R},
        Row {C::moduleOverrides, "module_overrides", R},
        Row {C::createdAt, "created_at", R},
    };
};

// module_overrides is a JSON object (not a JSON text) whose member names are module keys written
// exactly as they are ("crewCerts"): the key conversion of the cloud coding never applies inside.
namespace ModuleOverridesColumn {
QByteArray objectText(const QMap<QString, QString> &overrides);
// Nothing when the value is not an object or one of its values is not a text.
std::optional<QMap<QString, QString>> read(const QJsonValue &value);
} // namespace ModuleOverridesColumn

// The ten columns of "account_members" as texts, shared by the row that is pulled
// (SBAccountMemberRow) and the row written when a member is saved (UpdateRow).
struct AccountMemberColumns {
    QString id;
    QString accountId;
    std::optional<QString> userId;
    std::optional<QString> invitedEmail;
    QString name;
    QString role;
    bool isOwner = false;
    bool isActive = true;
    QMap<QString, QString> moduleOverrides;
    QDateTime createdAt;

    friend bool operator==(const AccountMemberColumns &, const AccountMemberColumns &) = default;
};

// Writes the columns in order. An absent user id or invited e-mail is written as null when
// `absentIds` is AbsentIds::writtenAsNull and left out when it is AbsentIds::leftOut.
enum class AbsentIds { writtenAsNull, leftOut };
void writeAccountMemberColumns(JsonWriter &writer, const AccountMemberColumns &columns, AbsentIds absentIds);

// One row of "account_members" as it is pulled. Members are written with UpdateRow.
struct SBAccountMemberRow : AccountMemberColumns {
    using Column = SBAccountMemberColumn;
    using Record = AccountMember;
    static constexpr QLatin1StringView tableName {"account_members"};

    void toJSON(JsonWriter &writer) const;
    static Result<SBAccountMemberRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBAccountMemberRow &, const SBAccountMemberRow &) = default;
};

// The member a pulled row describes; nothing when the account id is not a UUID. A user id that is
// not a UUID reads as a pending invitation. A role text other than "admin" or "editor" reads as
// view only: guessing more rights than were granted would offer actions the server refuses. Only
// override entries whose module and access both have exact raw texts are kept ("inherit" too).
std::optional<AccountMember> fromRow(const SBAccountMemberRow &row);
