#pragma once

#include "cloud/rows/RowCoding.h"
#include "model/SubscriptionAccount.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class JsonWriter;

// The columns of the cloud table "subscription_accounts", in order. The vessel column is optional:
// a subscription without a vessel belongs to the whole account.
enum class SBSubscriptionAccountColumn {
    id,
    userId,
    accountId,
    vesselId,
    serviceName,
    provider,
    category,
    username,
    accountNumber,
    loginUrl,
    recoveryEmail,
    mfaNotes,
    monthlyCost,
    currency,
    billingCycle,
    renewalDate,
    contactPhone,
    notes,
    isArchived,
    updatedAt,
};

template <>
struct RawEnumTable<SBSubscriptionAccountColumn> {
    using C = SBSubscriptionAccountColumn;
    using Row = RowColumn<C>;
    static constexpr auto R = ColumnPresence::required;
    static constexpr auto O = ColumnPresence::optional;
    static constexpr std::array rows {
        Row {C::id, "id", R},
        Row {C::userId, "user_id", R},
        Row {C::accountId, "account_id", R},
        Row {C::vesselId, "vessel_id", O},
        Row {C::serviceName, "service_name", R},
        Row {C::provider, "provider", R},
        Row {C::category, "category", R},
        Row {C::username, "username", R},
        Row {C::accountNumber, "account_number", R},
        Row {C::loginUrl, "login_url", R},
        Row {C::recoveryEmail, "recovery_email", R},
        Row {C::mfaNotes, "mfa_notes", R},
        Row {C::monthlyCost, "monthly_cost", O},
        Row {C::currency, "currency", R},
        Row {C::billingCycle, "billing_cycle", R},
        Row {C::renewalDate, "renewal_date", O},
        Row {C::contactPhone, "contact_phone", R},
        Row {C::notes, "notes", R},
        Row {C::isArchived, "is_archived", R},
        Row {C::updatedAt, "updated_at", R},
    };
};

// One row of "subscription_accounts". The date the subscription was added has no column and stays
// on this device. Several columns are sign-in details: never log a row.
struct SBSubscriptionAccountRow {
    using Column = SBSubscriptionAccountColumn;
    using Record = SubscriptionAccount;
    static constexpr QLatin1StringView tableName {"subscription_accounts"};

    QString id;
    QString userId;
    QString accountId;
    std::optional<QString> vesselId;
    QString serviceName;
    QString provider;
    QString category;
    QString username;
    QString accountNumber;
    QString loginUrl;
    QString recoveryEmail;
    QString mfaNotes;
    std::optional<double> monthlyCost;
    QString currency;
    QString billingCycle;
    std::optional<QDateTime> renewalDate;
    QString contactPhone;
    QString notes;
    bool isArchived = false;
    QDateTime updatedAt;

    void toJSON(JsonWriter &writer) const;
    static Result<SBSubscriptionAccountRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cloud());

    friend bool operator==(const SBSubscriptionAccountRow &, const SBSubscriptionAccountRow &) = default;
};

// The row pushed for a subscription, stamped now; the currency is sent as it is, also empty.
// Fails when the monthly cost is not a finite number.
RowResult<SBSubscriptionAccountRow> toRow(
    const SubscriptionAccount &subscription, const QString &userId, const QString &accountId);
// The subscription a pulled row describes. A vessel text that is not a UUID gives no vessel;
// unknown category `other`, unknown billing cycle `monthly`, empty currency "USD". The date added
// comes from `existing` (the local subscription with the same id), else now.
SubscriptionAccount fromRow(const SBSubscriptionAccountRow &row, const SubscriptionAccount *existing = nullptr);
