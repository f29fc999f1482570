#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/GuestProfile.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "guest_profiles", in order.
enum class SBGuestProfileColumn {
    id,
    userId,
    accountId,
    vesselId,
    firstName,
    lastName,
    title,
    nationality,
    dateOfBirth,
    phone,
    email,
    passportNumber,
    passportCountry,
    passportExpiry,
    isVip,
    partyGroup,
    likes,
    dislikes,
    notes,
    medical,
    foodJson,
    allergiesJson,
    watersportsJson,
    sundriesJson,
    beveragesJson,
    photoPath,
    documentsJson,
    createdAt,
    updatedAt,
};

template <>
struct RawEnumTable<SBGuestProfileColumn> {
    using C = SBGuestProfileColumn;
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
        Row {C::title, "title", R},
        Row {C::nationality, "nationality", R},
        Row {C::dateOfBirth, "date_of_birth", O},
        Row {C::phone, "phone", R},
        Row {C::email, "email", R},
        Row {C::passportNumber, "passport_number", O},
        Row {C::passportCountry, "passport_country", O},
        Row {C::passportExpiry, "passport_expiry", O},
        Row {C::isVip, "is_vip", R},
        Row {C::partyGroup, "party_group", R},
        Row {C::likes, "likes", R},
        Row {C::dislikes, "dislikes", R},
        Row {C::notes, "notes", R},
        Row {C::medical, "medical", R},
        Row {C::foodJson, "food_json", R},
        Row {C::allergiesJson, "allergies_json", R},
        Row {C::watersportsJson, "watersports_json", R},
        Row {C::sundriesJson, "sundries_json", R},
        Row {C::beveragesJson, "beverages_json", R},
        Row {C::photoPath, "photo_path", O},
        Row {C::documentsJson, "documents_json", O},
        Row {C::createdAt, "created_at", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "guest_profiles". The five preference groups and the documents travel as JSON texts
// in the cache form (field names as keys, dates as seconds since 2001); the photo and document
// bytes never travel, only their storage paths. updated_at is read back into the guest.
struct SBGuestProfileRow {
    using Column = SBGuestProfileColumn;
    using Record = GuestProfile;
    static constexpr QLatin1StringView tableName {"guest_profiles"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString firstName;
    QString lastName;
    QString title;
    QString nationality;
    std::optional<QDateTime> dateOfBirth;
    QString phone;
    QString email;
    std::optional<QString> passportNumber;
    std::optional<QString> passportCountry;
    std::optional<QDateTime> passportExpiry;
    bool isVip = false;
    QString partyGroup;
    QString likes;
    QString dislikes;
    QString notes;
    QString medical;
    QString foodJson;
    QString allergiesJson;
    QString watersportsJson;
    QString sundriesJson;
    QString beveragesJson;
    std::optional<QString> photoPath;
    std::optional<QString> documentsJson;
    QDateTime createdAt;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBGuestProfileRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBGuestProfileRow &, const SBGuestProfileRow &) = default;
};

// The row pushed for a guest, stamped now (the guest's own updatedAt is not sent); the guest passed
// in keeps its document bytes. Empty passport number, passport country and photo path are sent as
// null; the documents always, "[]" for none.
RowResult<SBGuestProfileRow> toRow(const GuestProfile &guest, const QString &userId, const QString &accountId);
// The guest a pulled row describes. Each preference group is read by itself and key by key: a
// value that cannot be read takes that field's default (a list drops only its unknown entries),
// and a text that is not an object gives the group's defaults. The photo bytes, and a document's
// file bytes, come from `existing` when it names the same stored file.
GuestProfile fromRow(const SBGuestProfileRow &row, const GuestProfile *existing = nullptr);

// The documents a documents text holds, read key by key; an element that is not an object is
// dropped. Nothing when the text is not a JSON array.
std::optional<QList<GuestDocument>> decodeGuestDocuments(const QString &text);
