#include "model/WholeDayBoundary.h"

QDateTime wholeDaysBoundary(const QDateTime &from, int days, const QTimeZone &zone)
{
    // The count changes at midnight: `days` are reached where the day `days` on from `from`'s
    // date begins (its first moment, where a change of the clock skips midnight).
    return from.toTimeZone(zone).date().addDays(days).startOfDay(zone);
}
