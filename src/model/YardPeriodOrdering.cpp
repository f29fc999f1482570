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
