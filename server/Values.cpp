/*
 * Brings identifiers and points in time into one canonical text form and tells whether text or
 * JSON can be stored. parseInstant() is the single reader of dates: it reduces what it accepts to
 * an Instant in UTC, which format() writes in whole seconds and formatStamp() with six decimals.
 * Both forms have a fixed width for years 1 to 9999, so texts of one form sort in order of time.
 * The functions share no state and report bad input by an empty result.
 */
#include "Values.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace Values {

namespace {

// ASCII digits alone, unlike QChar::isDigit(), because digits() subtracts '0' to get the value.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The number of `count` digits at `at`, or -1.
int digits(QStringView text, qsizetype at, int count)
{
    // Reading past the end gives -1 like a wrong character, so parseInstant() can ask for digits
    // without checking the length first.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[at + i];
        if (!isDigit(c))
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

constexpr qint64 secondsPerDay = 86400;

// Whole seconds since the start of the Julian day count; exact for every year Qt knows.
qint64 secondsOf(const QDate &date, int secondOfDay)
{
    // Needs 64 bits: 1970-01-01 is Julian day 2440588, which gives 210866803200 seconds.
    return date.toJulianDay() * secondsPerDay + secondOfDay;
}

// In UTC once parsed; secondOfDay runs from 0 to 86399 and microsecond from 0 to 999999.
struct Instant {
    QDate date;
    int secondOfDay = 0;
    int microsecond = 0; // the first six digits of the fraction
};

// `cutFraction`: whether digits other than zero were cut, past the second (`microseconds` false)
// or past the microsecond.
std::optional<Instant> parseInstant(
    QStringView raw, bool *outOfRange = nullptr, bool *cutFraction = nullptr, bool microseconds = false)
{
    if (outOfRange)
        *outOfRange = false;
    bool fraction = false;
    int microsecond = 0;
    const QStringView text = raw.trimmed();
    // YYYY-MM-DD
    const int year = digits(text, 0, 4);
    // The length is tested before text[4] and text[7] are read, so a short text fails here without
    // being indexed past its end.
    if (year < 0 || text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const QDate date(year, month, day);
    if (month < 0 || day < 0 || !date.isValid())
        return std::nullopt;
    qsizetype at = 10;
    int hour = 0, minute = 0, second = 0;
    // A time starts only where a digit follows the T or blank. In "2024-05-01 +02:00" the blank is
    // skipped further down and the offset applies to midnight; a bare T at the end is refused.
    if (at < text.size() && (text[at] == u'T' || text[at] == u' ') && at + 1 < text.size() && isDigit(text[at + 1])) {
        hour = digits(text, at + 1, 2);
        if (hour < 0 || at + 3 >= text.size() || text[at + 3] != u':')
            return std::nullopt;
        minute = digits(text, at + 4, 2);
        if (minute < 0)
            return std::nullopt;
        at += 6;
        if (at < text.size() && text[at] == u':') {
            second = digits(text, at + 1, 2);
            if (second < 0)
                return std::nullopt;
            at += 3;
            if (at < text.size() && (text[at] == u'.' || text[at] == u',')) {
                ++at;
                const qsizetype start = at;
                // For microseconds, .1234567 keeps 123456 and the 7 sets `fraction`. For whole
                // seconds a digit other than zero sets it, so .5 does and .000 doesn't.
                for (; at < text.size() && isDigit(text[at]); ++at) {
                    const int digit = text[at].unicode() - u'0';
                    if (microseconds && at - start < 6)
                        microsecond = microsecond * 10 + digit;
                    else
                        fraction = fraction || digit != 0;
                }
                if (at == start)
                    return std::nullopt;
                // Pads a short fraction to six digits: .5 was read as 5 and becomes 500000.
                for (qsizetype kept = at - start; microseconds && kept < 6; ++kept)
                    microsecond *= 10;
            }
        }
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
    }
    while (at < text.size() && text[at].isSpace())
        ++at;
    // Stays 0 for Z and for a text without an offset, which is thus read as UTC.
    int offset = 0;
    if (at < text.size()) {
        const QChar sign = text[at];
        if (sign == u'Z' || sign == u'z') {
            ++at;
        } else if (sign == u'+' || sign == u'-') {
            const int hours = digits(text, at + 1, 2);
            if (hours < 0)
                return std::nullopt;
            at += 3;
            int minutes = 0;
            // Minutes are optional and so is their colon: +02, +0200 and +02:00 mean the same,
            // while "+02:" fails.
            if (at < text.size()) {
                if (text[at] == u':')
                    ++at;
                minutes = digits(text, at, 2);
                if (minutes < 0)
                    return std::nullopt;
                at += 2;
            }
            if (hours > 23 || minutes > 59)
                return std::nullopt;
            offset = (sign == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
        } else {
            return std::nullopt;
        }
    }
    if (at != text.size())
        return std::nullopt;
    // Local time is ahead of UTC by the offset, hence the subtraction. 2024-01-01T01:30+02:00 is
    // 5400 - 7200 = -1800 seconds into its day, so it becomes 23:30 on 2023-12-31.
    const qint64 utc = secondsOf(date, hour * 3600 + minute * 60 + second) - offset;
    const qint64 julianDay = utc / secondsPerDay; // Julian day numbers of years 1–9999 are positive
    Instant instant {QDate::fromJulianDay(julianDay), int(utc - julianDay * secondsPerDay), microsecond};
    // The offset can push a valid date out of the four-digit years, as 9999-12-31T23:30-01:00
    // does; `outOfRange` sets this apart from text that can't be read.
    if (!instant.date.isValid() || instant.date.year() < 1 || instant.date.year() > 9999) {
        if (outOfRange)
            *outOfRange = true;
        return std::nullopt;
    }
    if (cutFraction)
        *cutFraction = fraction;
    return instant;
}

QString format(const Instant &instant)
{
    const int s = instant.secondOfDay;
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", instant.date.year(), instant.date.month(),
        instant.date.day(), s / 3600, s / 60 % 60, s % 60);
}

QString formatStamp(const Instant &instant)
{
    const int s = instant.secondOfDay;
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", instant.date.year(), instant.date.month(),
        instant.date.day(), s / 3600, s / 60 % 60, s % 60, instant.microsecond);
}

// "YYYY-MM-DDTHH:MM:SS.ffffffZ": the form every stored stamp has.
constexpr qsizetype stampLength = 27;
constexpr qsizetype wholeSecondLength = 19; // up to the seconds

bool isHex(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

std::optional<QString> canonicalUuid(QStringView text)
{
    // Braces or missing dashes are refused, not repaired; letter case is the one thing normalised.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != u'-' : !isHex(text[i]))
            return std::nullopt;
    }
    return text.toString().toLower();
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

std::optional<QDateTime> parseTimestamp(QStringView text)
{
    const auto instant = parseInstant(text);
    if (!instant)
        return std::nullopt;
    return QDateTime(instant->date, QTime(0, 0).addSecs(instant->secondOfDay), Qt::UTC);
}

std::optional<QString> canonicalTimestamp(QStringView text, bool *outOfRange, bool *cutFraction)
{
    const auto instant = parseInstant(text, outOfRange, cutFraction);
    if (!instant)
        return std::nullopt;
    return format(*instant);
}

QString formatTimestamp(const QDateTime &moment)
{
    const QDateTime utc = moment.toUTC();
    return format({utc.date(), utc.time().msecsSinceStartOfDay() / 1000});
}

QString nowTimestamp()
{
    return formatTimestamp(QDateTime::currentDateTimeUtc());
}

std::optional<QString> canonicalStamp(QStringView text, bool *outOfRange, bool *cutFraction)
{
    const auto instant = parseInstant(text, outOfRange, cutFraction, true);
    if (!instant)
        return std::nullopt;
    return formatStamp(*instant);
}

QString formatStamp(const QDateTime &moment)
{
    const QDateTime utc = moment.toUTC();
    const int ms = utc.time().msecsSinceStartOfDay();
    // 1234 ms gives 1 second and 234000 microseconds.
    return formatStamp(Instant {utc.date(), ms / 1000, ms % 1000 * 1000});
}

qint64 nowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

QString stampAt(qint64 microseconds)
{
    // Both divisions round down, where plain integer division would round towards zero and leave
    // negative remainders before 1970. For -1 they give second -1 and day -1, so the rest is 86399
    // seconds and 999999 microseconds: 1969-12-31T23:59:59.999999Z.
    const qint64 seconds = microseconds >= 0 ? microseconds / 1'000'000 : -((-microseconds + 999'999) / 1'000'000);
    const qint64 days = seconds >= 0 ? seconds / secondsPerDay : -((-seconds + secondsPerDay - 1) / secondsPerDay);
    return formatStamp(Instant {
        QDate(1970, 1, 1).addDays(days), int(seconds - days * secondsPerDay), int(microseconds - seconds * 1'000'000)});
}

std::optional<qint64> stampMicroseconds(QStringView text)
{
    const auto instant = parseInstant(text, nullptr, nullptr, true);
    if (!instant)
        return std::nullopt;
    // The reverse of stampAt(), counted from the same day: 1970-01-01T00:00:01.5Z gives 1500000.
    const qint64 seconds = secondsOf(instant->date, instant->secondOfDay) - secondsOf(QDate(1970, 1, 1), 0);
    return seconds * 1'000'000 + instant->microsecond;
}

QString nowStamp()
{
    return stampAt(nowMicroseconds());
}

QString stampText(const QString &stored)
{
    // The length test comes first because sliced() needs at least that many characters. Text of
    // another length is returned unchanged.
    if (stored.size() == stampLength && QStringView(stored).sliced(wholeSecondLength).startsWith(u".000000"))
        return stored.first(wholeSecondLength) + u'Z';
    return stored;
}

QByteArray stampText(QByteArrayView stored)
{
    if (stored.size() == stampLength && stored.sliced(wholeSecondLength).startsWith(".000000"))
        return stored.first(wholeSecondLength).toByteArray() + 'Z';
    return stored.toByteArray();
}

QString stampInWholeSeconds(const QString &stored)
{
    // Cuts the fraction without rounding, so .999999 stays in the same second.
    if (stored.size() == stampLength)
        return stored.first(wholeSecondLength) + u'Z';
    return stored;
}

bool isStorableText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isNull())
            return false;
        if (c.isHighSurrogate()) {
            // A surrogate is accepted only as a high one followed by a low one, since half a pair
            // has no UTF-8 form. The low half is then skipped, or the next pass would refuse it.
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// Goes down through arrays and objects, testing keys as well as values. Numbers, booleans, null
// and empty containers pass.
bool isStorableJson(const QJsonValue &value)
{
    if (value.isString())
        return isStorableText(value.toString());
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            if (!isStorableJson(element))
                return false;
        return true;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!isStorableText(it.key()) || !isStorableJson(it.value()))
                return false;
    }
    return true;
}

} // namespace Values
