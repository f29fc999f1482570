#pragma once

#include "model/YardPeriod.h"

#include <QList>

// The order of yard periods shared by the yard screen, its reports and the sync engine: a period
// without a start date counts as starting in the distant future, so undated periods come first,
// then the latest start first.

// True when `a` starts strictly later than `b`.
bool startsLaterThan(const YardPeriod &a, const YardPeriod &b);
// Sorts by startsLaterThan, keeping the relative order of periods that compare equal.
void sortYardPeriodsNewestFirst(QList<YardPeriod> &periods);
