#pragma once

#include "model/SubscriptionAccount.h"
#include "model/Vessel.h"

#include <QList>
#include <QString>

#include <optional>

// The subscriptions screen's rules: which accounts a search and filters keep, the order by
// renewal, the totals per currency and the texts of amounts and vessels.
namespace SubscriptionFigures {

struct Filter {
    QString search; // as typed
    std::optional<SubscriptionCategory> category;
    bool showArchived = false;
};

// "Unnamed Subscription" for an empty service name.
QString displayName(const SubscriptionAccount &account);
bool accepts(const SubscriptionAccount &account, const Filter &filter);
// Dated accounts first, by renewal moment; the undated by service name, case and locale aware.
bool renewsBefore(const SubscriptionAccount &a, const SubscriptionAccount &b);
QList<SubscriptionAccount> filtered(const QList<SubscriptionAccount> &all, const Filter &filter);

// One total per currency, in order of first appearance (an empty currency counts as USD).
struct Amount {
    QString currency;
    double value = 0;
};
QList<Amount> annualTotals(const QList<SubscriptionAccount> &all);
// Each currency's total divided by `divisor`, as money ("$120.00", "$120.00  ·  €50.00"); no money
// in dollars when there is nothing.
QString totalText(const QList<Amount> &amounts, double divisor = 1);
// One account's cost as money in its own currency, "—" without one.
QString costText(const SubscriptionAccount &account);
int renewingSoonCount(const QList<SubscriptionAccount> &all);
int overdueCount(const QList<SubscriptionAccount> &all);
// "All vessels", the vessel's name, or "—" for a vessel that is gone.
QString vesselLabel(const SubscriptionAccount &account, const QList<Vessel> &vessels);
// A login address that may be opened: https, http or mailto only.
std::optional<QUrl> openableLink(const QString &loginURL);

} // namespace SubscriptionFigures
