#include "model/WholeDayBoundary.h"

QDateTime wholeDaysBoundary(const QDateTime &from, int days, const QTimeZone &zone)
{
    // Counting forward, `days` are complete once the same wall-clock time `days` days on is
    // reached. Counting back, the count is `days - 1` or less up to and including the same
    // wall-clock time `1 - days` days back (that many complete days behind), and `days` from the
    // next moment on.
    const QDateTime local = from.toTimeZone(zone);
    if (days > 0)
        return local.addDays(days);
    return local.addDays(qint64(days) - 1).addMSecs(1);
}
