#include "model/Clock.h"

#include <chrono>

namespace {
std::optional<QDateTime> &fixedNow()
{
    static std::optional<QDateTime> value;
    return value;
}
std::optional<QTimeZone> &fixedZone()
{
    static std::optional<QTimeZone> value;
    return value;
}

// Asking Qt for the system zone reads the zone files each time (tens of microseconds), and derived
// values ask once per record, so a list of 20,000 tasks paid for it 20,000 times per refresh. Each
// thread keeps the zone for a second: a change of the machine's zone is seen within that second.
QTimeZone systemZone()
{
    using namespace std::chrono;
    thread_local QTimeZone zone;
    thread_local std::optional<steady_clock::time_point> readAt;
    const steady_clock::time_point now = steady_clock::now();
    if (!readAt || now - *readAt >= seconds(1)) {
        zone = QTimeZone::systemTimeZone();
        readAt = now;
    }
    return zone;
}
} // namespace

QDateTime Clock::now()
{
    if (fixedNow())
        return *fixedNow();
    return QDateTime::currentDateTimeUtc();
}

QTimeZone Clock::timeZone()
{
    if (fixedZone())
        return *fixedZone();
    return systemZone();
}

Clock::Override::Override(QDateTime now, std::optional<QTimeZone> zone)
    : m_previousNow(fixedNow()), m_previousZone(fixedZone())
{
    fixedNow() = std::move(now);
    if (zone)
        fixedZone() = std::move(zone);
}

Clock::Override::~Override()
{
    fixedNow() = m_previousNow;
    fixedZone() = m_previousZone;
}

void Clock::Override::setNow(QDateTime now)
{
    fixedNow() = std::move(now);
}

int wholeDaysBetween(const QDateTime &from, const QDateTime &to, const QTimeZone &zone)
{
    // Damaged data can hold dates millions of years away, where the count no longer fits an int
    // and calendar arithmetic stops being meaningful; there only the sign matters.
    constexpr qint64 farAwayDays = 1'000'000;
    const qint64 rough = from.daysTo(to);
    if (rough > farAwayDays)
        return int(farAwayDays);
    if (rough < -farAwayDays)
        return int(-farAwayDays);

    const QDateTime a = from.toTimeZone(zone);
    const QDateTime b = to.toTimeZone(zone);
    qint64 days = a.date().daysTo(b.date());
    // Step back while adding `days` calendar days to `from` overshoots `to`: what is left is the
    // number of complete days, the same wall-clock time `days` days on.
    if (days > 0) {
        while (days > 0 && a.addDays(days) > b)
            --days;
    } else if (days < 0) {
        while (days < 0 && a.addDays(days) < b)
            ++days;
    }
    return static_cast<int>(days);
}

int daysFromNow(const QDateTime &date)
{
    return wholeDaysBetween(Clock::now(), date, Clock::timeZone());
}
