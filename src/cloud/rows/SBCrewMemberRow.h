#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/CrewMember.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "crew_members", in order.
enum class SBCrewMemberColumn {
    id,
    userId,
    accountId,
    vesselId,
    firstName,
    lastName,
    role,
    nationality,
    phone,
    email,
    emergencyName,
    emergencyPhone,
    embarkDate,
    disembarkDate,
    isActive,
    notes,
    certificationsJson,
    extendedJson,
    updatedAt,
};

template <>
struct RawEnumTable<SBCrewMemberColumn> {
    using C = SBCrewMemberColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", R},
        Row {C::firstName, "first_name", R},
        Row {C::lastName, "last_name", R},
        Row {C::role, "role", R},
        Row {C::nationality, "nationality", R},
        Row {C::phone, "phone", R},
        Row {C::email, "email", R},
        Row {C::emergencyName, "emergency_name", R},
        Row {C::emergencyPhone, "emergency_phone", R},
        Row {C::embarkDate, "embark_date", O},
        Row {C::disembarkDate, "disembark_date", O},
        Row {C::isActive, "is_active", R},
        Row {C::notes, "notes", R},
        Row {C::certificationsJson, "certifications_json", R},
        Row {C::extendedJson, "extended_json", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "crew_members". The roster fields are columns; the certificates (without their
// attachment bytes) and the extended personnel profile (date of birth, passport, tax, pay, home,
// next of kin, bank) travel as two JSON texts in the cloud form: snake_case keys, ISO-8601 dates.
// The extended text holds identity, tax and bank numbers: never log it.
struct SBCrewMemberRow {
    using Column = SBCrewMemberColumn;
    using Record = CrewMember;
    static constexpr QLatin1StringView tableName {"crew_members"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString firstName;
    QString lastName;
    QString role;
    QString nationality;
    QString phone;
    QString email;
    QString emergencyName;
    QString emergencyPhone;
    std::optional<QDateTime> embarkDate;
    std::optional<QDateTime> disembarkDate;
    bool isActive = true;
    QString notes;
    QString certificationsJson;
    QString extendedJson;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBCrewMemberRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBCrewMemberRow &, const SBCrewMemberRow &) = default;
};

// The row pushed for a crew member, stamped now; the member passed in keeps its attachment bytes.
// Fails when the certificates or the profile cannot be written (a pay amount that is not a finite
// number): "[]" or "{}" in their place would erase them on the server.
RowResult<SBCrewMemberRow> toRow(const CrewMember &member, const QString &userId, const QString &accountId);
// The member a pulled row describes. Role `deckhand` for an unknown text. Certificates are read one
// by one, key by key; a text that is not an array gives none. The profile is read key by key; a text
// that is not an object leaves the profile at its defaults and logs one line naming the member and
// the reason, never the text. A certificate's attachment bytes come from the same certificate of
// `existing` when it names the same stored file.
CrewMember fromRow(const SBCrewMemberRow &row, const CrewMember *existing = nullptr);
