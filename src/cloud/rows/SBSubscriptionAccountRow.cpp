/*
 * Carries a subscription to and from its cloud row, and that row to and from JSON. For a push,
 * toRow copies the model into a row and toJSON writes it; for a pull, fromJSON reads a row and
 * fromRow turns it into a model. The row keeps ids and enum values as plain text, so their
 * conversion sits in toRow and fromRow, while the JSON pair only matches columns with members. A
 * row that cannot be read ends in an error from fromJSON, whereas fromRow has no failure result
 * and falls back to defaults.
 */
#include "cloud/rows/SBSubscriptionAccountRow.h"

#include "model/Clock.h"

using namespace Qt::Literals::StringLiterals;

void SBSubscriptionAccountRow::toJSON(JsonWriter &writer) const
{
    using C = Column;
    RowWriter<C> w(writer);
    w.put(C::id, id);
    w.put(C::userId, userId);
    w.put(C::accountId, accountId);
    // An absent vessel is still written, as null, so that moving a subscription from a vessel to
    // the whole account clears the stored link.
    w.put(C::vesselId, vesselId);
    w.put(C::serviceName, serviceName);
    w.put(C::provider, provider);
    w.put(C::category, category);
    w.put(C::username, username);
    w.put(C::accountNumber, accountNumber);
    w.put(C::loginUrl, loginUrl);
    w.put(C::recoveryEmail, recoveryEmail);
    w.put(C::mfaNotes, mfaNotes);
    w.put(C::monthlyCost, monthlyCost);
    w.put(C::currency, currency);
    w.put(C::billingCycle, billingCycle);
    w.put(C::renewalDate, renewalDate);
    w.put(C::contactPhone, contactPhone);
    w.put(C::notes, notes);
    w.put(C::isArchived, isArchived);
    w.put(C::updatedAt, updatedAt);
}

Result<SBSubscriptionAccountRow> SBSubscriptionAccountRow::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    using C = Column;
    RowReader<C> r(value, coding);
    SBSubscriptionAccountRow row;
    row.id = r.text(C::id);
    row.userId = r.text(C::userId);
    row.accountId = r.text(C::accountId);
    row.vesselId = r.optionalText(C::vesselId);
    row.serviceName = r.text(C::serviceName);
    row.provider = r.text(C::provider);
    row.category = r.text(C::category);
    row.username = r.text(C::username);
    row.accountNumber = r.text(C::accountNumber);
    row.loginUrl = r.text(C::loginUrl);
    row.recoveryEmail = r.text(C::recoveryEmail);
    row.mfaNotes = r.text(C::mfaNotes);
    row.monthlyCost = r.optionalNumber(C::monthlyCost);
    row.currency = r.text(C::currency);
    row.billingCycle = r.text(C::billingCycle);
    row.renewalDate = r.optionalDate(C::renewalDate);
    row.contactPhone = r.text(C::contactPhone);
    row.notes = r.text(C::notes);
    row.isArchived = r.boolean(C::isArchived);
    row.updatedAt = r.date(C::updatedAt);
    // One check after the last read is enough because the reader remembers a failure; it must stay
    // ahead of the return, or a partly filled row would pass for a good one.
    if (r.failed())
        return r.error();
    return row;
}

RowResult<SBSubscriptionAccountRow> toRow(
    const SubscriptionAccount &subscription, const QString &userId, const QString &accountId)
{
    SBSubscriptionAccountRow row;
    row.id = RowCoding::uuidText(subscription.id);
    row.userId = userId;
    row.accountId = accountId;
    row.vesselId = RowCoding::uuidText(subscription.vesselID);
    row.serviceName = subscription.serviceName;
    row.provider = subscription.provider;
    row.category = rawValue(subscription.category);
    row.username = subscription.username;
    row.accountNumber = subscription.accountNumber;
    row.loginUrl = subscription.loginURL;
    row.recoveryEmail = subscription.recoveryEmail;
    row.mfaNotes = subscription.mfaNotes;
    row.monthlyCost = subscription.monthlyCost;
    row.currency = subscription.currency;
    row.billingCycle = rawValue(subscription.billingCycle);
    row.renewalDate = subscription.renewalDate;
    row.contactPhone = subscription.contactPhone;
    row.notes = subscription.notes;
    row.isArchived = subscription.isArchived;
    // The stamp is the time of this call, not of the last edit, so two rows made from an unchanged
    // subscription can differ here and compare unequal.
    row.updatedAt = Clock::now();
    return RowCoding::encodable(std::move(row));
}

// When the subscription is already known here, pass it as `existing`; otherwise its date added is
// reset to the time of the pull.
SubscriptionAccount fromRow(const SBSubscriptionAccountRow &row, const SubscriptionAccount *existing)
{
    SubscriptionAccount s;
    s.id = RowCoding::uuidOrNew(row.id);
    // A broken vessel link reads as "the whole account", never as a vessel that does not exist.
    s.vesselID = RowCoding::optionalUuid(row.vesselId);
    s.serviceName = row.serviceName;
    s.provider = row.provider;
    // The fallback replaces the text for good: a category this build does not know becomes
    // `other`, and the next push sends the text of `other`.
    s.category = RowCoding::enumOr(row.category, SubscriptionCategory::other);
    s.username = row.username;
    s.accountNumber = row.accountNumber;
    s.loginURL = row.loginUrl;
    s.recoveryEmail = row.recoveryEmail;
    s.mfaNotes = row.mfaNotes;
    s.monthlyCost = row.monthlyCost;
    // An empty currency does not survive a round trip: toRow sends it empty, this line reads it as
    // "USD", and the next push sends "USD".
    s.currency = row.currency.isEmpty() ? u"USD"_s : row.currency;
    s.billingCycle = RowCoding::enumOr(row.billingCycle, BillingCycle::monthly);
    s.renewalDate = row.renewalDate;
    s.contactPhone = row.contactPhone;
    s.notes = row.notes;
    s.isArchived = row.isArchived;
    // No column: stays on this device.
    s.dateAdded = existing ? existing->dateAdded : Clock::now();
    // The row's userId, accountId and updatedAt end here; toRow takes the first two as arguments
    // and makes the third anew.
    return s;
}
