#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

// A closed range of instants that export screens filter by: a record dated d is kept when
// start <= d <= end.
//
// The relative ranges are calendar arithmetic in the user's zone (Clock::timeZone), measured from
// Clock::now(). A range picked as two calendar days always covers both days whole, and a reversed
// pick is swapped, so a record later on the last day is never left out.
struct ExportDateRange {
    QDateTime start;
    QDateTime end;

    friend bool operator==(const ExportDateRange &, const ExportDateRange &) = default;

    // 1 January 0001 to 1 January 4001, 00:00 UTC: every record.
    static ExportDateRange allTime();
    // Local midnight of 1 January of the current year to now.
    static ExportDateRange yearToDate();
    // Now minus `days` calendar days (same local time of day) to now.
    static ExportDateRange lastDays(int days);
    // Now minus `months` calendar months (clamped to the month's last day) to now.
    static ExportDateRange lastMonths(int months);
    // The start of the earlier day to the last instant of the later day, in `zone`.
    static ExportDateRange wholeDays(QDate first, QDate last, const QTimeZone &zone);
};
