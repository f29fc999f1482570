#pragma once

#include "model/YardPeriod.h"

#include <QList>

#include <functional>
#include <utility>

// The order of yard periods shared by the yard screen, its reports and the sync engine: a period
// without a start date counts as starting in the distant future, so undated periods come first,
// then the latest start first.

// True when `a` starts strictly later than `b`.
bool startsLaterThan(const YardPeriod &a, const YardPeriod &b);
// Sorts by startsLaterThan, keeping the relative order of periods that compare equal.
void sortYardPeriodsNewestFirst(QList<YardPeriod> &periods);
// The same, moving `alongside` (one entry per period, each in its period's place) with them.
void sortYardPeriodsNewestFirst(QList<YardPeriod> &periods, QList<QByteArray> &alongside);

// Sorts log entries by their timestamps only, with the caller's order of two dates (later first
// for the daily log, earlier first for the full report); stable.
void sortYardLogEntriesByTimestamp(
    QList<YardLogEntry> &entries, const std::function<bool(const QDateTime &, const QDateTime &)> &before);
// Assignee groups in plain text order of their names (case-sensitive: "Zed" before "anna"); stable.
void sortPunchListGroupsByName(QList<std::pair<QString, QList<PunchListItem>>> &groups);
// Contractor groups by spend, highest first: each order adds its actual cost, else its quote;
// stable, so groups of equal spend keep their order.
void sortContractorGroupsBySpend(QList<std::pair<QString, QList<WorkOrder>>> &groups);
