/*
 * Sorts yard periods and the records inside them in place for display and reports. Each sort is
 * stable, so entries that compare equal keep the order the caller gave them. Both period sorts use
 * one comparator; the paired version sorts indices first, then moves both lists by the same
 * permutation.
 */
#include "model/YardPeriodOrdering.h"

#include <algorithm>
#include <numeric>

bool startsLaterThan(const YardPeriod &a, const YardPeriod &b)
{
    // Two undated periods must give false both ways, or the comparator would break the strict
    // ordering std::stable_sort requires.
    if (!a.startDate)
        return b.startDate.has_value();
    if (!b.startDate)
        return false;
    return *a.startDate > *b.startDate;
}

void sortYardPeriodsNewestFirst(QList<YardPeriod> &periods)
{
    std::stable_sort(periods.begin(), periods.end(), startsLaterThan);
}

void sortYardPeriodsNewestFirst(QList<YardPeriod> &periods, QList<QByteArray> &alongside)
{
    Q_ASSERT(alongside.size() == periods.size());
    QList<qsizetype> order(periods.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
        [&periods](qsizetype a, qsizetype b) { return startsLaterThan(periods[a], periods[b]); });
    QList<YardPeriod> sorted;
    QList<QByteArray> moved;
    sorted.reserve(periods.size());
    moved.reserve(periods.size());
    for (const qsizetype i : std::as_const(order)) {
        // Moving starts only once the index sort is done, because its comparator reads periods
        // through these indices.
        sorted.append(std::move(periods[i]));
        moved.append(std::move(alongside[i]));
    }
    periods = std::move(sorted);
    alongside = std::move(moved);
}

void sortYardLogEntriesByTimestamp(
    QList<YardLogEntry> &entries, const std::function<bool(const QDateTime &, const QDateTime &)> &before)
{
    std::stable_sort(entries.begin(), entries.end(),
        [&](const YardLogEntry &a, const YardLogEntry &b) { return before(a.timestamp, b.timestamp); });
}

void sortPunchListGroupsByName(QList<std::pair<QString, QList<PunchListItem>>> &groups)
{
    std::stable_sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) {
        // Composed and decomposed spellings of an accented name compare equal here.
        return a.first.normalized(QString::NormalizationForm_C) < b.first.normalized(QString::NormalizationForm_C);
    });
}

namespace {
double spendOf(const QList<WorkOrder> &orders)
{
    double spend = 0;
    for (const WorkOrder &order : orders) {
        // An actual cost of 0 still overrides the quote. Orders with actual 900 and quote 1000,
        // quote 500 alone, and neither give 1400.
        if (order.actualCost)
            spend += *order.actualCost;
        else if (order.quotedCost)
            spend += *order.quotedCost;
    }
    return spend;
}
} // namespace

void sortContractorGroupsBySpend(QList<std::pair<QString, QList<WorkOrder>>> &groups)
{
    std::stable_sort(groups.begin(), groups.end(),
        [](const auto &a, const auto &b) { return spendOf(a.second) > spendOf(b.second); });
}
