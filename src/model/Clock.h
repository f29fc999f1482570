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

// Whole days from `from` to `to`: the day component of the calendar difference between the two
// moments in `zone`, neither moved to the start of its day; the remainder is dropped toward zero
// (36 hours ahead is 1, 5 hours behind is 0, 25 hours behind is -1). A calendar day is the wall
// clock's day, so it is 23 or 25 hours long across a daylight-saving change. Distances beyond a
// million days are given as plus or minus a million.
int wholeDaysBetween(const QDateTime &from, const QDateTime &to, const QTimeZone &zone);

// Whole days from now to `date` in the current calendar.
int daysFromNow(const QDateTime &date);
