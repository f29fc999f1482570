/*
 * Converts keys, dates and UUIDs between Qt values and their spelling in the JSON forms. Numeric
 * dates are counted from a reference date in 2001; ISO-8601 dates and UUIDs are written by the
 * fixed-width writers at the end, which fill a caller's buffer without a terminator and are
 * wrapped as QString functions further up. Reading a date tries one exact form first and leaves
 * the rest to Qt. The text readers give nothing on bad input, so the caller decides what a failure
 * means.
 */
#include "model/JsonCoding.h"

#include "model/JsonScalarText.h"

#include <QTimeZone>

#include <cmath>

namespace {
const QDateTime &referenceDate()
{
    // Built once, on first use. UTC keeps the machine's time zone out of the differences taken
    // from it.
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}
} // namespace

QString JsonCoding::keyName(QLatin1StringView fieldName) const
{
    return keys == Keys::snakeCase ? JsonValues::snakeCase(fieldName) : QString(fieldName);
}

namespace JsonValues {

QString snakeCase(QLatin1StringView camelCase)
{
    QString out;
    out.reserve(camelCase.size() + 4);
    const qsizetype n = camelCase.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = camelCase[i].toLatin1();
        const bool upper = c >= 'A' && c <= 'Z';
        if (upper && i > 0) {
            const char prev = camelCase[i - 1].toLatin1();
            const bool prevLowerOrDigit = (prev >= 'a' && prev <= 'z') || (prev >= '0' && prev <= '9');
            const bool nextLower
                = i + 1 < n && camelCase[i + 1].toLatin1() >= 'a' && camelCase[i + 1].toLatin1() <= 'z';
            const bool prevUpper = prev >= 'A' && prev <= 'Z';
            // A digit counts like a small letter: "line2Text" gives "line2_text". In "myURLValue"
            // the V follows a capital but stands before a small letter, so it starts a word, while
            // R and L do not.
            if (prevLowerOrDigit || (prevUpper && nextLower))
                out.append(u'_');
        }
        out.append(QChar::fromLatin1(upper ? char(c - 'A' + 'a') : c));
    }
    return out;
}

double referenceSeconds(const QDateTime &date)
{
    // The subtraction is done in whole milliseconds, so only the division can round: 1500 ms after
    // the reference gives 1.5, 500 ms before it gives -0.5.
    return double(date.toMSecsSinceEpoch() - referenceDate().toMSecsSinceEpoch()) / 1000.0;
}

QDateTime fromReferenceSeconds(double seconds)
{
    // Rounding matters because 1.005 * 1000 comes out just below 1005, and a plain cast would lose
    // a millisecond. The caller must keep the number in range, as JsonRead::date does.
    const auto msecs = static_cast<qint64>(std::llround(seconds * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(referenceDate().toMSecsSinceEpoch() + msecs, Qt::UTC);
}

QString iso8601(const QDateTime &date)
{
    char text[JsonScalarText::iso8601Length];
    // The fast writer turns down invalid dates and years outside 1 to 9999; those go on to Qt's
    // formatter below.
    if (JsonScalarText::writeIso8601(date, text))
        return QString::fromLatin1(text, JsonScalarText::iso8601Length);
    const QDateTime utc = date.toUTC();
    const QDateTime whole = QDateTime::fromSecsSinceEpoch(utc.toSecsSinceEpoch(), Qt::UTC);
    return whole.toString(Qt::ISODate);
}

namespace {
// The form every writer of these texts uses, "2025-03-01T09:30:00Z", read without Qt's general
// ISO reader (which costs most of the time of decoding a large cache). Nothing for any other form.
std::optional<QDateTime> parseWholeSecondsUtc(QStringView t)
{
    // The length is tested first, so that every fixed position after it is within the text.
    if (t.size() != 20 || t[4] != u'-' || t[7] != u'-' || (t[10] != u'T' && t[10] != u' ') || t[13] != u':'
        || t[16] != u':' || (t[19] != u'Z' && t[19] != u'z'))
        return std::nullopt;
    // Gives -1 at the first character that is not a digit, so a sign or a blank inside a field is
    // refused.
    const auto number = [&](qsizetype from, qsizetype count) -> int {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + int(c - u'0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt; // left to the general reader (it takes "24:00:00", for one)
    return QDateTime(date, time, Qt::UTC);
}
} // namespace

std::optional<QDateTime> parseIso8601(QStringView text)
{
    if (std::optional<QDateTime> quick = parseWholeSecondsUtc(text))
        return quick;
    // Qt's ISO reader takes "Z", "+hh:mm", fractions of a second and no zone at all; a plain
    // date-time without a zone is taken as UTC, since every writer of these texts writes UTC.
    QString s = text.toString();
    // "2025-03-01T09:30:00" has 19 characters; anything shorter has no full time, and s[10] could
    // lie outside it.
    if (s.size() < 19 || (s[10] != u'T' && s[10] != u' '))
        return std::nullopt;
    s[10] = u'T';
    // "+0200" -> "+02:00" so that Qt reads the offset.
    const qsizetype zoneAt = [&]() -> qsizetype {
        // The search starts behind the seconds, so the hyphens of the date are not taken for the
        // sign of an offset.
        for (qsizetype i = 19; i < s.size(); ++i)
            if (s[i] == u'+' || s[i] == u'-' || s[i] == u'Z' || s[i] == u'z')
                return i;
        return -1;
    }();
    if (zoneAt >= 0) {
        if (s[zoneAt] == u'z')
            s[zoneAt] = u'Z';
        // Length from the sign to the end: "+0200" is 5 and gets its colon, "+02" is 3 and becomes
        // "+02:00", "+02:00" is 6 and stays as it is.
        const qsizetype len = s.size() - zoneAt;
        if (len == 5 && s[zoneAt] != u'Z')
            s.insert(zoneAt + 3, u':');
        else if (len == 3 && s[zoneAt] != u'Z')
            s.append(QStringLiteral(":00"));
    }
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        return std::nullopt;
    // Without a zone Qt reads local time. This relabels the same clock reading as UTC, where
    // toUTC() alone would shift it.
    if (zoneAt < 0)
        dt.setTimeSpec(Qt::UTC);
    // An offset is resolved here: 09:30 at +02:00 becomes 07:30 UTC.
    return dt.toUTC();
}

QString uuidText(const QUuid &id)
{
    char text[JsonScalarText::uuidLength];
    JsonScalarText::writeUuid(id, text);
    return QString::fromLatin1(text, JsonScalarText::uuidLength);
}

std::optional<QUuid> parseUuid(QStringView text)
{
    // Read in one pass: checking the form and then asking QUuid to read it again cost a large
    // cache a tenth of its decoding time.
    if (text.size() != 36)
        return std::nullopt;
    quint64 high = 0, low = 0;
    int digits = 0;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return std::nullopt;
            continue;
        }
        unsigned value;
        if (c >= u'0' && c <= u'9')
            value = c - u'0';
        else if (c >= u'a' && c <= u'f')
            value = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            value = c - u'A' + 10;
        else
            return std::nullopt;
        // Hyphens do not advance the digit count, so the first 16 digits fill high and the other
        // 16 fill low.
        quint64 &half = digits < 16 ? high : low;
        half = (half << 4) | value;
        ++digits;
    }
    // The narrowing casts cut out the fields: high holds 32, 16 and 16 bits, low holds the eight
    // single bytes, first byte on top.
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort(high), uchar(low >> 56), uchar(low >> 48),
        uchar(low >> 40), uchar(low >> 32), uchar(low >> 24), uchar(low >> 16), uchar(low >> 8), uchar(low));
}

} // namespace JsonValues

namespace JsonScalarText {

namespace {
// Fills from the right with leading zeros and returns the position after the last digit, so that
// calls can be chained.
char *hexDigits(quint64 value, int digits, char *out)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[i] = hex[value & 0xf];
    return out + digits;
}

// Works like hexDigits, in base ten. The value must not be negative, since the remainder would
// then give characters below '0'.
char *decimalDigits(int value, int digits, char *out)
{
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
    return out + digits;
}
} // namespace

void writeUuid(const QUuid &id, char *out)
{
    out = hexDigits(id.data1, 8, out);
    *out++ = '-';
    out = hexDigits(id.data2, 4, out);
    *out++ = '-';
    out = hexDigits(id.data3, 4, out);
    *out++ = '-';
    // The first two bytes of data4 form the fourth group; the other six form the last group of 12
    // digits.
    out = hexDigits((quint64(id.data4[0]) << 8) | id.data4[1], 4, out);
    *out++ = '-';
    quint64 node = 0;
    for (int i = 2; i < 8; ++i)
        node = (node << 8) | id.data4[i];
    hexDigits(node, 12, out);
}

// Needs room for 20 characters. Both refusals come before the first write, so the buffer is
// untouched when this returns false.
bool writeIso8601(const QDateTime &date, char *out)
{
    if (!date.isValid())
        return false;
    // The same whole second as QDateTime::toSecsSinceEpoch, which cuts toward zero.
    const qint64 seconds = date.toMSecsSinceEpoch() / 1000;
    constexpr qint64 secondsPerDay = 86400;
    qint64 days = seconds / secondsPerDay;
    qint64 secondOfDay = seconds % secondsPerDay;
    // Division cuts toward zero, so times before 1970 need a borrow: second -1 gives day 0 and -1,
    // corrected to day -1 and 86399, which is 1969-12-31T23:59:59Z.
    if (secondOfDay < 0) {
        secondOfDay += secondsPerDay;
        --days;
    }
    constexpr qint64 julianDayOfEpoch = 2440588;
    int year = 0, month = 0, day = 0;
    QDate::fromJulianDay(julianDayOfEpoch + days).getDate(&year, &month, &day);
    // The year field has exactly four digits. A day outside QDate's range gives year 0 and is
    // refused here too.
    if (year < 1 || year > 9999)
        return false;
    const int time = int(secondOfDay);
    out = decimalDigits(year, 4, out);
    *out++ = '-';
    out = decimalDigits(month, 2, out);
    *out++ = '-';
    out = decimalDigits(day, 2, out);
    *out++ = 'T';
    // For 34200 seconds: 34200 / 3600 is 9, 570 % 60 is 30 and 34200 % 60 is 0, written as
    // 09:30:00.
    out = decimalDigits(time / 3600, 2, out);
    *out++ = ':';
    out = decimalDigits(time / 60 % 60, 2, out);
    *out++ = ':';
    out = decimalDigits(time % 60, 2, out);
    *out = 'Z';
    return true;
}

} // namespace JsonScalarText
