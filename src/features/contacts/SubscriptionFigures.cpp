#include "features/contacts/SubscriptionFigures.h"

#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace SubscriptionFigures {

QString displayName(const SubscriptionAccount &account)
{
    return account.serviceName.isEmpty() ? u"Unnamed Subscription"_s : account.serviceName;
}

namespace {

QString blankTrimmed(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString currencyOf(const SubscriptionAccount &account)
{
    return account.currency.isEmpty() ? u"USD"_s : account.currency;
}

} // namespace

bool accepts(const SubscriptionAccount &account, const Filter &filter)
{
    if (!filter.showArchived && account.isArchived)
        return false;
    if (filter.category && account.category != *filter.category)
        return false;
    const QString query = blankTrimmed(filter.search).toLower();
    if (query.isEmpty())
        return true;
    const QString haystack = (account.serviceName + u' ' + account.provider + u' ' + account.username + u' '
        + account.accountNumber + u' ' + account.notes)
                                 .toLower();
    return haystack.contains(query);
}

bool renewsBefore(const SubscriptionAccount &a, const SubscriptionAccount &b)
{
    if (a.renewalDate && b.renewalDate)
        return *a.renewalDate < *b.renewalDate;
    if (a.renewalDate || b.renewalDate)
        return a.renewalDate.has_value();
    return QString::localeAwareCompare(a.serviceName.toLower(), b.serviceName.toLower()) < 0;
}

QList<SubscriptionAccount> filtered(const QList<SubscriptionAccount> &all, const Filter &filter)
{
    QList<SubscriptionAccount> kept;
    for (const SubscriptionAccount &account : all) {
        if (accepts(account, filter))
            kept.append(account);
    }
    std::stable_sort(kept.begin(), kept.end(), renewsBefore);
    return kept;
}

QList<Amount> annualTotals(const QList<SubscriptionAccount> &all)
{
    QList<Amount> totals;
    for (const SubscriptionAccount &account : all) {
        if (account.isArchived)
            continue;
        const QString currency = currencyOf(account);
        auto found = std::find_if(totals.begin(), totals.end(), [&](const Amount &a) { return a.currency == currency; });
        if (found == totals.end()) {
            totals.append({currency, 0});
            found = totals.end() - 1;
        }
        found->value += account.annualCost().value_or(0);
    }
    return totals;
}

QString totalText(const QList<Amount> &amounts, double divisor)
{
    if (amounts.isEmpty())
        return LocaleFormat::money(0);
    QStringList parts;
    for (const Amount &amount : amounts)
        parts.append(LocaleFormat::money(amount.value / divisor, amount.currency));
    return parts.join(u"  ·  "_s);
}

QString costText(const SubscriptionAccount &account)
{
    if (!account.monthlyCost)
        return u"—"_s;
    return LocaleFormat::money(*account.monthlyCost, currencyOf(account));
}

int renewingSoonCount(const QList<SubscriptionAccount> &all)
{
    return int(std::count_if(all.cbegin(), all.cend(),
        [](const SubscriptionAccount &a) { return !a.isArchived && a.isRenewingSoon(); }));
}

int overdueCount(const QList<SubscriptionAccount> &all)
{
    const QDateTime now = Clock::now();
    return int(std::count_if(all.cbegin(), all.cend(), [&now](const SubscriptionAccount &a) {
        return !a.isArchived && a.renewalDate && *a.renewalDate < now;
    }));
}

QString vesselLabel(const SubscriptionAccount &account, const QList<Vessel> &vessels)
{
    if (!account.vesselID)
        return u"All vessels"_s;
    for (const Vessel &vessel : vessels) {
        if (vessel.id == *account.vesselID)
            return vessel.name;
    }
    return u"—"_s;
}

std::optional<QUrl> openableLink(const QString &loginURL)
{
    if (loginURL.isEmpty())
        return std::nullopt;
    const QUrl url(loginURL, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"https"_s && scheme != u"http"_s && scheme != u"mailto"_s)
        return std::nullopt;
    return url;
}

} // namespace SubscriptionFigures
