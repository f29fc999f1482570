/*
 * Computes the two instants of an export range. The relative ranges find their start on the
 * calendar of the user's zone and read Clock::now() again for their end.
 */
#include "app/widgets/ExportDateRange.h"

#include "model/Clock.h"

#include <utility>

namespace {

QDateTime nowInZone()
{
    return Clock::now().toTimeZone(Clock::timeZone());
}

} // namespace

ExportDateRange ExportDateRange::allTime()
{
    return {QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(4001, 1, 1), QTime(0, 0), Qt::UTC)};
}

ExportDateRange ExportDateRange::yearToDate()
{
    const QTimeZone zone = Clock::timeZone();
    // The year is the zone's own: at 23:30 UTC on 31 December, a zone two hours ahead already
    // starts from the new year.
    const QDate firstDay(nowInZone().date().year(), 1, 1);
    const QDateTime start = firstDay.startOfDay(zone);
    return {start, Clock::now()};
}

ExportDateRange ExportDateRange::lastDays(int days)
{
    // Adding days to a zoned time keeps the wall-clock time across a daylight-saving change.
    const QDateTime start = nowInZone().addDays(-days);
    return {start, Clock::now()};
}

ExportDateRange ExportDateRange::lastMonths(int months)
{
    // One month back from 31 March gives the last day of February.
    const QDateTime start = nowInZone().addMonths(-months);
    return {start, Clock::now()};
}

ExportDateRange ExportDateRange::wholeDays(QDate first, QDate last, const QTimeZone &zone)
{
    if (last < first)
        std::swap(first, last);
    return {first.startOfDay(zone), last.endOfDay(zone)};
}
