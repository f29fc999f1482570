/*
 * Works out an account's yearly cost and whether it renews soon, and carries the account to and
 * from JSON. Both results are computed anew on each call from the stored price, cycle and date, so
 * none of them can go stale after an edit. Writer and reader use the same keys and must be changed
 * together.
 */
#include "model/SubscriptionAccount.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

using namespace Qt::Literals::StringLiterals;

std::optional<double> SubscriptionAccount::annualCost() const
{
    if (!monthlyCost)
        return std::nullopt;
    // A price of 30 billed quarterly gives 30 * 4 = 120, and 100 billed biennially gives 50.
    // One-time and free cycles give 0, which is a known cost and not the same as an absent one.
    return *monthlyCost * yearlyFactor(billingCycle);
}

bool SubscriptionAccount::isRenewingSoon() const
{
    if (!renewalDate)
        return false;
    // A date the calendar cannot measure counts as today.
    const int days = renewalDate->isValid() ? daysFromNow(*renewalDate) : 0;
    // Both ends count: 0 and 30 days are soon, -1 and 31 are not. A date already past is not
    // rolled on to the next cycle.
    return days >= 0 && days <= renewingWithinDays;
}

void SubscriptionAccount::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.optionalField("vesselID"_L1, vesselID);
    w.field("serviceName"_L1, serviceName);
    w.field("provider"_L1, provider);
    w.field("category"_L1, category);
    w.field("username"_L1, username);
    w.field("accountNumber"_L1, accountNumber);
    w.field("loginURL"_L1, loginURL);
    w.field("recoveryEmail"_L1, recoveryEmail);
    w.field("mfaNotes"_L1, mfaNotes);
    w.optionalField("monthlyCost"_L1, monthlyCost);
    w.field("currency"_L1, currency);
    w.field("billingCycle"_L1, billingCycle);
    w.optionalField("renewalDate"_L1, renewalDate);
    w.field("contactPhone"_L1, contactPhone);
    w.field("notes"_L1, notes);
    w.field("isArchived"_L1, isArchived);
    w.field("dateAdded"_L1, dateAdded);
    w.endObject();
}

Result<SubscriptionAccount> SubscriptionAccount::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    if (!value.isObject())
        return notAnObjectError();
    const LenientReader r(value.toObject(), coding);
    SubscriptionAccount s;
    s.id = r.uuidOrNew("id"_L1);
    // Read as optional, unlike the id: absent means all vessels, and a fresh id here would tie the
    // account to a vessel that does not exist.
    s.vesselID = r.optionalUuid("vesselID"_L1);
    s.serviceName = r.text("serviceName"_L1);
    s.provider = r.text("provider"_L1);
    s.category = r.enumeration("category"_L1, SubscriptionCategory::other);
    s.username = r.text("username"_L1);
    s.accountNumber = r.text("accountNumber"_L1);
    s.loginURL = r.text("loginURL"_L1);
    s.recoveryEmail = r.text("recoveryEmail"_L1);
    s.mfaNotes = r.text("mfaNotes"_L1);
    s.monthlyCost = r.optionalNumber("monthlyCost"_L1);
    s.currency = r.text("currency"_L1, u"USD"_s);
    s.billingCycle = r.enumeration("billingCycle"_L1, BillingCycle::monthly);
    s.renewalDate = r.optionalDate("renewalDate"_L1);
    s.contactPhone = r.text("contactPhone"_L1);
    s.notes = r.text("notes"_L1);
    s.isArchived = r.boolean("isArchived"_L1);
    s.dateAdded = r.date("dateAdded"_L1, Clock::now());
    return s;
}
