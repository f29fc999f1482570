#pragma once

#include <QDateTime>
#include <QTimeZone>

// The earliest moment `to` for which wholeDaysBetween(from, to, zone) >= days (Clock.h), for any
// count of days, negative too: the whole-day count from `from` reaches `days` exactly there.
//
// A pass over many dates counts them against one moment by comparing each date with a few such
// boundaries, so the calendar arithmetic is done once per boundary instead of once per date. The
// count itself stays wholeDaysBetween's; this only says where it changes.
QDateTime wholeDaysBoundary(const QDateTime &from, int days, const QTimeZone &zone);
