#include "model/YardPeriodOrdering.h"

#include <algorithm>

bool startsLaterThan(const YardPeriod &a, const YardPeriod &b)
{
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

void sortYardLogEntriesByTimestamp(
    QList<YardLogEntry> &entries, const std::function<bool(const QDateTime &, const QDateTime &)> &before)
{
    std::stable_sort(entries.begin(), entries.end(),
        [&](const YardLogEntry &a, const YardLogEntry &b) { return before(a.timestamp, b.timestamp); });
}

void sortPunchListGroupsByName(QList<std::pair<QString, QList<PunchListItem>>> &groups)
{
    std::stable_sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) {
        return a.first.normalized(QString::NormalizationForm_C) < b.first.normalized(QString::NormalizationForm_C);
    });
}

namespace {
double spendOf(const QList<WorkOrder> &orders)
{
    double spend = 0;
    for (const WorkOrder &order : orders) {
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
