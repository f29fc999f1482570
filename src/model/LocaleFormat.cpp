/*
 * Turns numbers, counts, money, dates and times into text for a given locale. Field texts leave
 * out group separators, while figures meant for reading go through grouping(), which forces them
 * on whatever options the caller's locale carries. Fixed-decimal texts first pass
 * withoutNegativeZero(), and measure() and hours() both end in compactNumber(), so they agree on
 * every value. The C locale gets its own treatment for money and short times.
 */
#include "model/LocaleFormat.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace LocaleFormat {

namespace {

// The value to show with `decimals` decimals: zero when it shows as zero, so no "-0" is left over.
double withoutNegativeZero(double value, int decimals)
{
    // Rounding serves only the test; the value itself is returned unrounded and the formatter
    // rounds it. With 2 decimals, -0.004 rounds to -0, which equals 0, so 0.0 comes back; -0.006
    // rounds to -0.01 and is returned as it is.
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(value * scale) / scale;
    return r == 0 ? 0.0 : value;
}

QLocale grouping(const QLocale &locale)
{
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped;
}

} // namespace

QString fieldText(double value, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // Comparing with 0 also catches -0.0, which would otherwise show its sign.
    return plain.toString(value == 0 ? 0.0 : value, 'g', QLocale::FloatingPointShortest);
}

QString fieldText(double value, int decimals, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(withoutNegativeZero(value, decimals), 'f', decimals);
}

QString number(double value, int decimals, const QLocale &locale)
{
    return grouping(locale).toString(withoutNegativeZero(value, decimals), 'f', decimals);
}

QString compactNumber(double value, int maxDecimals, const QLocale &locale)
{
    const double scale = std::pow(10.0, maxDecimals);
    // Rounding comes before the zeros are counted: 1.999 with 2 decimals becomes 2 and shows as
    // "2", not "2.00".
    const double r = std::round(value * scale) / scale;
    int decimals = maxDecimals;
    while (decimals > 0) {
        // Drops a decimal as long as rounding to one fewer leaves r unchanged. For 12.5 and 2
        // decimals, one decimal still gives 12.5, but none gives 13, so the loop stops at 1.
        const double coarser = std::pow(10.0, decimals - 1);
        if (std::round(r * coarser) / coarser != r)
            break;
        --decimals;
    }
    return number(r, decimals, locale);
}

QString count(qint64 n, const QLocale &locale)
{
    return grouping(locale).toString(n);
}

QString counted(qint64 n, QStringView singular, QStringView plural, const QLocale &locale)
{
    QString text = count(n, locale) + u' ';
    // Minus one takes the singular too; zero takes the plural.
    if (n == 1 || n == -1)
        return text.append(singular);
    if (plural.isEmpty())
        return text.append(singular).append(u's');
    return text.append(plural);
}

QString measure(double value, const QLocale &locale)
{
    // Typed with a decimal or two: those are shown, nothing more.
    return compactNumber(value, 2, locale);
}

QString hours(double value, const QLocale &locale)
{
    return measure(value, locale);
}

QLocale readingLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString timeFormat(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return u"HH:mm"_s;
    return locale.timeFormat(QLocale::ShortFormat);
}

QString timeText(QTime moment, const QLocale &locale)
{
    return locale.toString(moment, timeFormat(locale));
}

QString currencySymbol(QStringView code)
{
    // Codes are compared as written, so a lower-case "usd" is not matched and stands as itself.
    if (code.isEmpty() || code == u"USD")
        return u"$"_s;
    if (code == u"EUR")
        return u"€"_s;
    if (code == u"GBP")
        return u"£"_s;
    if (code == u"AUD")
        return u"A$"_s;
    if (code == u"CAD")
        return u"CA$"_s;
    return code.toString();
}

QString money(double amount, QStringView currencyCode, int decimals, const QLocale &locale)
{
    // Calls itself at most once here, since readingLocale() turns the C locale into US English.
    if (locale.language() == QLocale::C)
        return money(amount, currencyCode, decimals, readingLocale(locale));
    const QString symbol = currencySymbol(currencyCode);
    // The sign is tested after this step, so -0.004 at 2 decimals gets no minus. A real loss is
    // passed on as a positive amount, which ends the recursion.
    const double shown = withoutNegativeZero(amount, decimals);
    // A loss reads with the locale's minus sign before the amount ("-$5,000.00"), never in the
    // accountants' brackets some locales put around it.
    if (shown < 0)
        return locale.negativeSign() + money(-shown, currencyCode, decimals, locale);
    QString text = grouping(locale).toCurrencyString(shown, symbol, decimals);
    // A code or name of letters is set apart from the digits ("NOK 87.50", not "NOK87.50").
    const qsizetype at = text.indexOf(symbol);
    // Only a letter that touches a digit gets the space: "NOK" before the digits does, "A$" before
    // them does not, as it ends in a sign. Behind the digits the first character decides, so "CA$"
    // is set apart there. A space the locale already put in is not doubled.
    if (!symbol.isEmpty() && at >= 0) {
        const qsizetype after = at + symbol.size();
        if (symbol.back().isLetter() && after < text.size() && text.at(after).isDigit())
            text.insert(after, QChar(0x00A0));
        else if (symbol.front().isLetter() && at > 0 && text.at(at - 1).isDigit())
            text.insert(at, QChar(0x00A0));
    }
    return text;
}

QString withFourDigitYear(const QString &format)
{
    // The lookarounds match a run of exactly two y, so "dd.MM.yy" becomes "dd.MM.yyyy" and a
    // format that already has "yyyy" stays unchanged.
    static const QRegularExpression twoDigits(u"(?<!y)yy(?!y)"_s);
    QString four = format;
    four.replace(twoDigits, u"yyyy"_s);
    return four;
}

QString dateFormat(const QLocale &locale)
{
    return withFourDigitYear(locale.dateFormat(QLocale::ShortFormat));
}

QString dateTimeFormat(const QLocale &locale)
{
    return withFourDigitYear(locale.dateTimeFormat(QLocale::ShortFormat));
}

} // namespace LocaleFormat
