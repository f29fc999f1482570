#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/ShipContact.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "ship_contacts", in order.
enum class SBContactColumn {
    id,
    userId,
    accountId,
    vesselId,
    firstName,
    lastName,
    company,
    role,
    phone,
    mobile,
    email,
    vhfChannel,
    port,
    country,
    notes,
    complianceDocumentsJson,
    isAuthorizedDealer,
    updatedAt,
};

template <>
struct RawEnumTable<SBContactColumn> {
    using C = SBContactColumn;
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
        Row {C::company, "company", R},
        Row {C::role, "role", R},
        Row {C::phone, "phone", R},
        Row {C::mobile, "mobile", R},
        Row {C::email, "email", R},
        Row {C::vhfChannel, "vhf_channel", R},
        Row {C::port, "port", R},
        Row {C::country, "country", R},
        Row {C::notes, "notes", R},
        Row {C::complianceDocumentsJson, "compliance_documents_json", O},
        Row {C::isAuthorizedDealer, "is_authorized_dealer", O},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "ship_contacts". The vendor's compliance documents travel as one JSON text (cache
// form, without file bytes). Satellite phone, address, website, favourite flag and date added have
// no column and stay on this device.
struct SBContactRow {
    using Column = SBContactColumn;
    using Record = ShipContact;
    static constexpr QLatin1StringView tableName {"ship_contacts"};

    QString id;
    QString userId;
    QString accountId;
    QString vesselId;
    QString firstName;
    QString lastName;
    QString company;
    QString role;
    QString phone;
    QString mobile;
    QString email;
    QString vhfChannel;
    QString port;
    QString country;
    QString notes;
    std::optional<QString> complianceDocumentsJson;
    std::optional<bool> isAuthorizedDealer;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBContactRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBContactRow &, const SBContactRow &) = default;
};

// The row pushed for a contact, stamped now. The documents column and the dealer flag are always
// sent ("[]" without documents). Fails when a document cannot be written (a date that is not
// valid), rather than sending an empty list over the stored documents.
RowResult<SBContactRow> toRow(const ShipContact &contact, const QString &userId, const QString &accountId);
// The contact a pulled row describes. Unknown role: `other`. Documents: a document that cannot be
// read is dropped and the others kept; a column that is missing or no JSON array gives none.
// The fields without a column, and the file bytes of a document that still names the same stored
// file, come from `existing` (the local contact with the same id); without it they are blank.
ShipContact fromRow(const SBContactRow &row, const ShipContact *existing = nullptr);
