#include "features/reports/ReportOrderings.h"

#include "model/GuestNameOrder.h"
#include "model/TaskCategory.h"
#include "model/TextSupport.h"

#include <QCollator>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace reports {

namespace {

// Sorts `records` stably by a key computed once per record, `before` comparing two keys.
template <typename Record, typename KeyOf, typename Before>
void stableSortByKey(QList<Record> &records, KeyOf keyOf, Before before)
{
    if (records.size() < 2)
        return;
    using Key = std::decay_t<decltype(keyOf(records.constFirst()))>;
    std::vector<std::pair<Key, qsizetype>> keyed;
    keyed.reserve(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i)
        keyed.emplace_back(keyOf(records.at(i)), i);
    std::stable_sort(
        keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) { return before(a.first, b.first); });
    QList<Record> sorted;
    sorted.reserve(records.size());
    for (const auto &entry : keyed)
        sorted.append(std::move(records[entry.second]));
    records = std::move(sorted);
}

// Each category's place in the plain order of the category texts.
int categoryRank(TaskCategory category)
{
    static const auto ranks = [] {
        const QList<TaskCategory> categories = allCases<TaskCategory>();
        std::vector<std::pair<QList<uint>, TaskCategory>> keyed;
        for (TaskCategory c : categories)
            keyed.emplace_back(plainKey(rawValue(c)), c);
        std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        std::array<int, RawEnumTable<TaskCategory>::rows.size()> out {};
        for (size_t i = 0; i < keyed.size(); ++i)
            out[size_t(keyed[i].second)] = int(i);
        return out;
    }();
    return ranks[size_t(category)];
}

qint64 instant(const QDateTime &date)
{
    return date.toMSecsSinceEpoch();
}

template <typename Record, typename DateOf>
void sortNewestFirst(QList<Record> &records, DateOf dateOf)
{
    stableSortByKey(
        records, [&](const Record &r) { return instant(dateOf(r)); }, std::greater<qint64>());
}

// Caseless comparison keys, made once per text.
QCollatorSortKey caselessKey(const QCollator &collator, const QString &text)
{
    return collator.sortKey(text);
}

bool caselessBefore(const QCollatorSortKey &a, const QCollatorSortKey &b)
{
    return a.compare(b) < 0;
}

} // namespace

void sortServiceLogsByDate(QList<ServiceLog> &logs, DateOrder order)
{
    if (order == DateOrder::newestFirst)
        sortNewestFirst(logs, [](const ServiceLog &log) { return log.completedDate; });
    else
        stableSortByKey(
            logs, [](const ServiceLog &log) { return instant(log.completedDate); }, std::less<qint64>());
}

void sortServiceLogsByCategory(QList<ServiceLog> &logs)
{
    stableSortByKey(
        logs, [](const ServiceLog &log) { return categoryRank(log.category); }, std::less<int>());
}

void sortServiceLogsByCostHighestFirst(QList<ServiceLog> &logs)
{
    stableSortByKey(
        logs, [](const ServiceLog &log) { return log.cost.value_or(0); }, std::greater<double>());
}

void sortServiceLogs(QList<ServiceLog> &logs, const QString &sortBy)
{
    if (sortBy == QLatin1String("dateAsc"))
        sortServiceLogsByDate(logs, DateOrder::oldestFirst);
    else if (sortBy == QLatin1String("category"))
        sortServiceLogsByCategory(logs);
    else if (sortBy == QLatin1String("costDesc"))
        sortServiceLogsByCostHighestFirst(logs);
    else
        sortServiceLogsByDate(logs, DateOrder::newestFirst);
}

void sortByDateNewestFirst(QList<MarpolRecord> &records)
{
    sortNewestFirst(records, [](const MarpolRecord &r) { return r.date; });
}

void sortByDateNewestFirst(QList<GMDSSTestLog> &records)
{
    sortNewestFirst(records, [](const GMDSSTestLog &r) { return r.date; });
}

void sortByDateNewestFirst(QList<VoyagePlan> &plans)
{
    sortNewestFirst(plans, [](const VoyagePlan &p) { return p.dateCreated; });
}

void sortBunkeringNewestFirst(QList<BunkeringRecord> &records)
{
    sortNewestFirst(records, [](const BunkeringRecord &r) { return r.date; });
}

void sortShipsLogNewestFirst(QList<ShipsLogEntry> &entries)
{
    sortNewestFirst(entries, [](const ShipsLogEntry &e) { return e.date; });
}

void sortDatedRowsNewestFirst(QList<DatedRow> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const DatedRow &a, const DatedRow &b) {
        if (!a.date)
            return false;
        return !b.date || instant(*a.date) > instant(*b.date);
    });
}

QList<QStringList> rowsOfDatedRows(const QList<DatedRow> &rows)
{
    QList<QStringList> out;
    out.reserve(rows.size());
    for (const DatedRow &row : rows)
        out.append(row.cells);
    return out;
}

void sortContactsByDisplayName(QList<ShipContact> &contacts)
{
    const QCollator collator = GuestNameOrder::collator();
    stableSortByKey(
        contacts, [&](const ShipContact &c) { return caselessKey(collator, c.displayName()); }, caselessBefore);
}

void sortSubscriptionsByRenewal(QList<SubscriptionAccount> &accounts)
{
    const QCollator collator = GuestNameOrder::collator();
    std::stable_sort(accounts.begin(), accounts.end(), [&](const SubscriptionAccount &a, const SubscriptionAccount &b) {
        if (a.renewalDate && b.renewalDate)
            return instant(*a.renewalDate) < instant(*b.renewalDate);
        if (a.renewalDate || b.renewalDate)
            return a.renewalDate.has_value();
        return collator.compare(a.serviceName, b.serviceName) < 0;
    });
}

void sortGuestsByName(QList<GuestProfile> &guests)
{
    const QCollator collator = GuestNameOrder::collator();
    stableSortByKey(
        guests, [&](const GuestProfile &g) { return caselessKey(collator, GuestNameOrder::key(g)); }, caselessBefore);
}

void sortStringsCaseInsensitive(QStringList &texts)
{
    const QCollator collator = GuestNameOrder::collator();
    stableSortByKey(
        texts, [&](const QString &t) { return caselessKey(collator, t); }, caselessBefore);
}

} // namespace reports
