#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <functional>
#include <optional>

// The current moment and the calendar's time zone, as every derived value reads them.
//
// Production code reads the system clock and zone. Tests replace them for a scope with
// Clock::Override so that day counts and statuses can be checked at fixed moments and across a
// daylight-saving change.
class Clock {
public:
    static QDateTime now();
    static QTimeZone timeZone();

    class Override {
    public:
        explicit Override(QDateTime fixedNow, std::optional<QTimeZone> zone = std::nullopt);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;
        void setNow(QDateTime fixedNow);

    private:
        std::optional<QDateTime> m_previousNow;
        std::optional<QTimeZone> m_previousZone;
    };
};

// Days from `from` to `to` as a calendar of `zone` counts them: the days between the two moments'
// dates in that zone, whatever their times of day. A date later today is 0 days away, one
// tomorrow 1 (also 10 minutes after midnight), one yesterday -1: a dated item is due on its day and
// overdue from the next, and a task due on the 30th day from today is 30 days away, as a wall
// calendar shows it. Distances beyond a million days are given as plus or minus a million.
int wholeDaysBetween(const QDateTime &from, const QDateTime &to, const QTimeZone &zone);

// Whole days from now to `date` in the current calendar.
int daysFromNow(const QDateTime &date);
