#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/Result.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// What kind of service an account is for. The raw text is also the display text.
enum class SubscriptionCategory {
    tv,
    internetSat,
    phone,
    software,
    marina,
    club,
    insurance,
    streaming,
    utilities,
    other
};

struct SubscriptionCategoryRow {
    SubscriptionCategory value;
    const char *raw;
    const char *icon; // symbol name
};

template <>
struct RawEnumTable<SubscriptionCategory> {
    static constexpr std::array rows {
        SubscriptionCategoryRow {SubscriptionCategory::tv, "TV", "tv.fill"},
        SubscriptionCategoryRow {
            SubscriptionCategory::internetSat, "Internet / Satellite", "antenna.radiowaves.left.and.right"},
        SubscriptionCategoryRow {SubscriptionCategory::phone, "Phone / Cellular", "phone.fill"},
        SubscriptionCategoryRow {SubscriptionCategory::software, "Software", "app.badge.fill"},
        SubscriptionCategoryRow {SubscriptionCategory::marina, "Marina / Slip", "ferry.fill"},
        SubscriptionCategoryRow {SubscriptionCategory::club, "Club / Membership", "rosette"},
        SubscriptionCategoryRow {SubscriptionCategory::insurance, "Insurance", "shield.lefthalf.filled"},
        SubscriptionCategoryRow {SubscriptionCategory::streaming, "Streaming / Media", "play.tv.fill"},
        SubscriptionCategoryRow {SubscriptionCategory::utilities, "Utilities", "bolt.fill"},
        SubscriptionCategoryRow {SubscriptionCategory::other, "Other", "creditcard.fill"},
    };
};

inline QString icon(SubscriptionCategory category)
{
    return QString::fromUtf8(enumRow(category).icon);
}

// How often an account is billed. The raw text is also the display text.
enum class BillingCycle { monthly, quarterly, annual, biennial, oneTime, freemium };

struct BillingCycleRow {
    BillingCycle value;
    const char *raw;
    double yearlyFactor; // turns the price of one billing period into a yearly cost
};

template <>
struct RawEnumTable<BillingCycle> {
    static constexpr std::array rows {
        BillingCycleRow {BillingCycle::monthly, "Monthly", 12},
        BillingCycleRow {BillingCycle::quarterly, "Quarterly", 4},
        BillingCycleRow {BillingCycle::annual, "Annual", 1},
        BillingCycleRow {BillingCycle::biennial, "Biennial", 0.5},
        BillingCycleRow {BillingCycle::oneTime, "One-time", 0},
        BillingCycleRow {BillingCycle::freemium, "Freemium / Free", 0},
    };
};

inline double yearlyFactor(BillingCycle cycle)
{
    return enumRow(cycle).yearlyFactor;
}

// A service or account the vessel (or, without a vessel, the whole fleet) pays for or signs in to.
//
// It never holds a password. Compared over every field; the cache form is read leniently key by
// key.
struct SubscriptionAccount {
    // Whole days to the renewal within which the account counts as renewing soon.
    static constexpr int renewingWithinDays = 30;

    QUuid id = QUuid::createUuid();
    std::optional<QUuid> vesselID; // absent: all vessels
    QString serviceName;
    QString provider;
    SubscriptionCategory category = SubscriptionCategory::other;
    QString username;
    QString accountNumber;
    QString loginURL;
    QString recoveryEmail;
    QString mfaNotes;
    std::optional<double> monthlyCost; // the price of one billing period; absent: not tracked
    QString currency = QStringLiteral("USD");
    BillingCycle billingCycle = BillingCycle::monthly;
    std::optional<QDateTime> renewalDate;
    QString contactPhone;
    QString notes;
    bool isArchived = false;
    QDateTime dateAdded = Clock::now();

    // The price of one period times the cycle's yearly factor; absent when no price is tracked.
    std::optional<double> annualCost() const;
    // Renews within 0 to 30 whole days from now.
    bool isRenewingSoon() const;

    void toJSON(JsonWriter &writer) const;
    static Result<SubscriptionAccount> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const SubscriptionAccount &, const SubscriptionAccount &) = default;
};
