/*
 * Turns dates and numbers into text, reads numbers back and builds quoted CSV lines. The
 * locale-dependent date texts start from Qt's long format: one step drops the weekday, a second
 * shortens the month for the medium style. A moment is moved into the caller's zone before its
 * calendar day is taken. The number functions stay independent of the user's locale, so what they
 * write can be read back anywhere.
 */
#include "model/Formatting.h"

#include "model/LocaleFormat.h"

#include <QRegularExpression>

#include <cmath>

namespace Formatting {

namespace {
// Qt's long date format names the weekday; the long style does not.
QString longFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Four d's stand for the full weekday name, so the day number (d or dd) stays. "dddd, MMMM d,
    // yyyy" becomes "MMMM d, yyyy"; the mark after the weekday and the spaces around it go too.
    static const QRegularExpression weekday(QStringLiteral("\\s*d{4}[,.]?\\s*"));
    format.remove(weekday);
    return format.trimmed();
}

// Qt has long and short date formats; the medium style is the long one without the weekday and
// with the abbreviated month name.
QString mediumFormat(const QLocale &locale)
{
    // Lists format thousands of dates in one locale: the format is worked out once per locale.
    thread_local QLocale lastLocale = QLocale::c();
    thread_local QString lastFormat;
    // An empty format means nothing is cached yet. Without that test, a first request for the C
    // locale would match the initial lastLocale and get an empty format. Each thread has its own
    // pair, so no lock is needed.
    if (!lastFormat.isEmpty() && locale == lastLocale)
        return lastFormat;
    QString format = longFormat(locale);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    lastLocale = locale;
    lastFormat = format;
    return lastFormat;
}
} // namespace

QString mediumDateFormat(const QLocale &locale)
{
    return mediumFormat(locale);
}

QString longDateFormat(const QLocale &locale)
{
    return longFormat(locale);
}

QString mediumDate(const QDateTime &date, const QLocale &locale, const QTimeZone &zone)
{
    // The zone comes first because it can change the day: 23:30 UTC on 16 December is already 17
    // December one hour further east.
    return locale.toString(date.toTimeZone(zone).date(), mediumFormat(locale));
}

QString longDate(const QDateTime &date, const QLocale &locale, const QTimeZone &zone)
{
    return locale.toString(date.toTimeZone(zone).date(), longFormat(locale));
}

QString isoDate(const QDateTime &date, const QTimeZone &zone)
{
    if (!date.isValid())
        return QString();
    return date.toTimeZone(zone).date().toString(Qt::ISODate);
}

QString isoDate(const std::optional<QDateTime> &date, const QTimeZone &zone, const QString &absent)
{
    // The absent text stands only for a missing date. A date that is present but invalid gives an
    // empty string.
    return date ? isoDate(*date, zone) : absent;
}

QString mediumDate(const std::optional<QDateTime> &date, const QLocale &locale, const QTimeZone &zone)
{
    if (!date)
        return QStringLiteral("—");
    return mediumDate(*date, locale, zone);
}

QString mediumDateShortTime(const QDateTime &moment, const QLocale &locale, const QTimeZone &zone, const QString &separator)
{
    return mediumDate(moment, locale, zone) + separator
        + LocaleFormat::timeText(moment.toTimeZone(zone).time(), locale);
}

QString number(double value)
{
    // The 'g' form may switch to an exponent for very large or very small values; storedNumber
    // uses 'f' to avoid that.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString storedNumber(double value, int minimumDecimals)
{
    if (!std::isfinite(value))
        return QString();
    // Negative zero equals 0 and is replaced here, so no "-0" is written.
    QString text = QString::number(value == 0 ? 0.0 : value, 'f', QLocale::FloatingPointShortest);
    if (minimumDecimals > 0) {
        const qsizetype point = text.indexOf(u'.');
        // With minimumDecimals 3, "250.5" has its point at index 3 and one decimal, so two zeros
        // follow: "250.500". With 1, "800" has no point and becomes "800." and then "800.0".
        const qsizetype decimals = point < 0 ? 0 : text.size() - point - 1;
        if (point < 0)
            text += u'.';
        if (decimals < minimumDecimals)
            text += QString(minimumDecimals - decimals, u'0');
    }
    return text;
}

std::optional<double> parseNumber(QStringView text)
{
    static const QLocale c = [] {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
        return locale;
    }();
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    // The conversion can succeed for "inf" and "nan", so success alone is not enough.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseCostText(QStringView text)
{
    // parseNumber trims its input, so blanks at the ends must be refused before it is called.
    for (const QChar c : text) {
        if (c.isSpace())
            return std::nullopt;
    }
    QString plain = text.toString();
    if (plain.contains(u',')) {
        // Commas group thousands and nothing else: 1-3 digits, then groups of exactly three, all
        // before any point.
        static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?([eE][+-]?\\d+)?$"));
        if (!grouped.match(plain).hasMatch())
            return std::nullopt;
        // parseNumber rejects group separators, so the checked commas are taken out: "1,234.5"
        // goes on as "1234.5".
        plain.remove(u',');
    }
    return parseNumber(plain);
}

QString csvQuoted(const QString &value)
{
    QString out = value;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too.
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString csvLine(const QStringList &values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString &value : values)
        quoted.append(csvQuoted(value));
    return quoted.join(u',');
}

} // namespace Formatting
