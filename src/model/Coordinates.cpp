#include "model/Coordinates.h"

#include "model/LocaleFormat.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Coordinates {

namespace {

// The whole text is one number in the C locale: sign, digits with an optional point, exponent.
// No blanks, infinities, "nan" or hexadecimal forms.
std::optional<double> strictNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

std::optional<CoordinateFormat> formatFromRaw(const QString &raw)
{
    if (raw == u"decimal"_s)
        return CoordinateFormat::decimal;
    if (raw == u"dms"_s)
        return CoordinateFormat::dms;
    return std::nullopt;
}

QString rawValue(CoordinateFormat format)
{
    return format == CoordinateFormat::dms ? u"dms"_s : u"decimal"_s;
}

QString label(CoordinateFormat format)
{
    return format == CoordinateFormat::dms ? u"Degrees, minutes, seconds"_s : u"Decimal degrees"_s;
}

QString formatCoordinatePair(double latitude, double longitude, const QString &formatRaw)
{
    if (formatRaw == u"dms"_s)
        return formatCoordinateDMS(latitude, true) + u"  "_s + formatCoordinateDMS(longitude, false);
    return formatDecimalPair(latitude, longitude, 4);
}

QString formatDecimalPair(double latitude, double longitude, int decimals, const QLocale &locale)
{
    const QString separator = locale.decimalPoint() == u","_s ? u"; "_s : u", "_s;
    return LocaleFormat::fieldText(latitude, decimals, locale) + separator
        + LocaleFormat::fieldText(longitude, decimals, locale);
}

std::optional<double> parseCoordinate(const QString &text)
{
    QString cleaned = text;
    for (QChar &c : cleaned)
        if (c == u'°' || c == u'\'' || c == u'"' || c == u',' || c == QChar(0x2032) || c == QChar(0x2033))
            c = u' ';
    qsizetype from = 0;
    qsizetype to = cleaned.size();
    while (from < to && isBlank(cleaned[from]))
        ++from;
    while (to > from && isBlank(cleaned[to - 1]))
        --to;
    cleaned = cleaned.mid(from, to - from);
    if (cleaned.isEmpty())
        return std::nullopt;
    if (const std::optional<double> plain = strictNumber(cleaned))
        return plain;

    double sign = 1;
    int letters = 0;
    bool southOrWest = false;
    QList<double> numbers;
    for (const QString &piece : cleaned.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts)) {
        const QString upper = piece.toUpper();
        if (upper == u"N"_s || upper == u"E"_s || upper == u"S"_s || upper == u"W"_s) {
            ++letters;
            southOrWest = upper == u"S"_s || upper == u"W"_s;
            sign = southOrWest ? -1 : 1;
            continue;
        }
        const std::optional<double> number = strictNumber(piece);
        if (!number)
            return std::nullopt;
        numbers << *number;
    }
    if (numbers.isEmpty() || numbers.size() > 3 || letters > 1)
        return std::nullopt;
    const double degrees = numbers[0];
    const double minutes = numbers.value(1, 0);
    const double seconds = numbers.value(2, 0);
    const bool negative = degrees < 0 || (degrees == 0 && std::signbit(degrees));
    if (negative && southOrWest)
        return std::nullopt;
    const double result = (std::abs(degrees) + minutes / 60 + seconds / 3600) * sign * (negative ? -1 : 1);
    if (!std::isfinite(result))
        return std::nullopt;
    return result;
}

} // namespace Coordinates
