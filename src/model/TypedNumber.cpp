#include "model/TypedNumber.h"

#include "model/LocaleFormat.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string>

namespace LocaleFormat {

namespace {

// What people type between groups of digits for a blank: a space, a no-break, figure, thin or
// narrow no-break space.
bool isBlank(char32_t c)
{
    return c == u' ' || c == 0x00A0 || c == 0x2007 || c == 0x2009 || c == 0x202F;
}

bool isApostrophe(char32_t c)
{
    return c == u'\'' || c == 0x2019;
}

// The marks of writing direction that some locales put before a sign: nobody types them on
// purpose, and they come along when a figure is copied.
bool isDirectionMark(char32_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

char32_t firstOf(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    return points.isEmpty() ? 0 : char32_t(points.front());
}

// How digits are grouped from the right: the group next to the decimal, the groups before it,
// and the most digits the first group holds.
struct GroupSizes {
    int primary = 3;
    int secondary = 3;
    int top = 3;
};

// One way of writing a number: its decimal and what groups its digits.
struct Notation {
    char32_t decimal = u'.';
    char32_t own = 0; // the group separator this way of writing names, if any
    bool apostrophes = false;
    bool commas = false;
    GroupSizes sizes;

    bool groups(char32_t c) const
    {
        return c != decimal
            && (isBlank(c) || (apostrophes && isApostrophe(c)) || (own && c == own) || (commas && c == u','));
    }
};

// Separators of one kind group one number: any blanks alike, any apostrophes alike, else one
// character throughout ("1 234’567" is no number).
char32_t kindOf(char32_t separator)
{
    if (isBlank(separator))
        return u' ';
    if (isApostrophe(separator))
        return u'\'';
    return separator;
}

// The group sizes the locale writes, read off a long number it writes: threes for most, twos
// before the last three in Indian English, a first group of four under Polish, whose numbers
// Qt groups only from five digits on ("1234 567").
GroupSizes sizesOf(const QLocale &locale, char32_t group)
{
    GroupSizes sizes;
    if (!group)
        return sizes;
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    QList<int> runs {0};
    for (const uint c : grouped.toString(1234567890.0, 'f', 0).toUcs4()) {
        if (char32_t(c) == group)
            runs.append(0);
        else
            ++runs.last();
    }
    if (runs.size() < 2)
        return sizes;
    const auto usable = [](int size) { return size >= 1 && size <= 4; };
    const int primary = runs.last();
    const int secondary = runs.size() >= 3 ? runs[runs.size() - 2] : primary;
    if (!usable(primary) || !usable(secondary))
        return sizes;
    sizes.primary = primary;
    sizes.secondary = secondary;
    sizes.top = std::clamp(std::max(int(runs.front()), secondary), 1, 4);
    return sizes;
}

bool groupedAs(const QList<int> &runs, const GroupSizes &sizes)
{
    if (runs.last() != sizes.primary)
        return false;
    for (qsizetype i = 1; i + 1 < runs.size(); ++i) {
        if (runs[i] != sizes.secondary)
            return false;
    }
    return runs.front() >= 1 && runs.front() <= sizes.top;
}

bool isSwiss(const QLocale &locale)
{
    return locale.territory() == QLocale::Switzerland || locale.territory() == QLocale::Liechtenstein;
}

// The locale's own way of writing numbers, with what people type for its group separator.
Notation ownNotation(const QLocale &locale)
{
    Notation n;
    n.decimal = firstOf(locale.decimalPoint());
    n.own = firstOf(locale.groupSeparator());
    if (n.own == n.decimal)
        n.own = 0;
    n.apostrophes = isApostrophe(n.own) || isSwiss(locale);
    n.sizes = sizesOf(locale, n.own);
    return n;
}

// A point as the decimal and commas grouping, as the C locale writes numbers, and the locale's
// own group separator where that is no point.
Notation pointNotation(const QLocale &locale)
{
    Notation n = ownNotation(locale);
    if (n.own == u'.')
        n.own = 0;
    n.decimal = u'.';
    n.commas = true;
    return n;
}

bool isDigit(char32_t c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(std::u32string_view text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

std::optional<double> cNumber(const std::string &text)
{
    bool ok = false;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    const double value = c.toDouble(QString::fromLatin1(text), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value == 0 ? 0.0 : value;
}

// The sign a text starts with ("-", "−" or "+"), taken off it: whether it is a minus.
bool takeSign(std::u32string_view &text)
{
    if (text.empty())
        return false;
    if (text.front() == u'-' || text.front() == 0x2212) {
        text.remove_prefix(1);
        return true;
    }
    if (text.front() == u'+')
        text.remove_prefix(1);
    return false;
}

// The digits of a mantissa written in `n`, in the C form ("1234.5"): none when it is no number
// so written. A grouped whole part starts with a digit other than 0 ("0.234" groups nothing).
std::optional<std::string> mantissaAs(std::u32string_view text, const Notation &n)
{
    std::u32string_view whole = text;
    std::u32string_view fraction;
    const size_t at = text.find(n.decimal);
    if (at != std::u32string_view::npos) {
        whole = text.substr(0, at);
        fraction = text.substr(at + 1);
        if (!allDigits(fraction))
            return std::nullopt;
    }
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    std::string c = "0";
    QList<int> runs {0};
    char32_t kind = 0;
    for (const char32_t ch : whole) {
        if (isDigit(ch)) {
            c += char(ch);
            ++runs.last();
        } else if (n.groups(ch) && runs.last() > 0 && (!kind || kind == kindOf(ch))) {
            kind = kindOf(ch);
            runs.append(0);
        } else {
            return std::nullopt;
        }
    }
    if (runs.size() > 1 && (whole.front() == u'0' || !(groupedAs(runs, n.sizes) || groupedAs(runs, GroupSizes {}))))
        return std::nullopt;
    if (!fraction.empty()) {
        c += '.';
        for (const char32_t d : fraction)
            c += char(d);
    }
    return c;
}

std::optional<double> readAs(std::u32string_view text, const Notation &n)
{
    std::string c;
    if (takeSign(text))
        c += '-';
    std::u32string_view mantissa = text;
    std::string exponent;
    if (const size_t e = text.find_first_of(U"eE"); e != std::u32string_view::npos) {
        mantissa = text.substr(0, e);
        std::u32string_view power = text.substr(e + 1);
        exponent = takeSign(power) ? "e-" : "e";
        if (power.empty() || !allDigits(power))
            return std::nullopt;
        for (const char32_t d : power)
            exponent += char(d);
    }
    const std::optional<std::string> digits = mantissaAs(mantissa, n);
    if (!digits)
        return std::nullopt;
    return cNumber(c + *digits + exponent);
}

// A text that a separator foreign to the locale splits into a first group and three digits
// ("1,234" where the locale writes 1’234 and 1.234, "12.345" where it writes 12 345 and 12,345):
// the number it makes grouped, and the number it makes as a decimal.
std::optional<std::pair<double, double>> twoMeaningsOf(std::u32string_view text, const Notation &own)
{
    std::string sign;
    if (takeSign(text))
        sign = "-";
    const size_t at = text.find_first_of(U".,");
    if (at == std::u32string_view::npos || at == 0 || at > 3 || text.size() != at + 4)
        return std::nullopt;
    const char32_t separator = text[at];
    const std::u32string_view first = text.substr(0, at);
    const std::u32string_view last = text.substr(at + 1);
    if (separator == own.decimal || own.groups(separator) || first.front() == u'0' || !allDigits(first)
        || !allDigits(last))
        return std::nullopt;
    std::string grouped = sign;
    for (const char32_t d : first)
        grouped += char(d);
    std::string decimal = grouped + '.';
    for (const char32_t d : last) {
        grouped += char(d);
        decimal += char(d);
    }
    const std::optional<double> asGrouped = cNumber(grouped);
    const std::optional<double> asDecimal = cNumber(decimal);
    if (!asGrouped || !asDecimal)
        return std::nullopt;
    return std::pair(*asGrouped, *asDecimal);
}

// The typed text as the reader sees it: blanks at either end and direction marks left out, the
// locale's own digits as 0 to 9.
std::u32string normalised(QStringView text, const QLocale &locale)
{
    const char32_t zero = firstOf(locale.zeroDigit());
    std::u32string out;
    for (const uint point : text.trimmed().toUcs4()) {
        const auto c = char32_t(point);
        if (isDirectionMark(c))
            continue;
        out += zero && zero != u'0' && c >= zero && c <= zero + 9 ? char32_t(u'0' + (c - zero)) : c;
    }
    return out;
}

} // namespace

TypedNumber readTypedNumber(QStringView text, const QLocale &locale)
{
    const std::u32string typed = normalised(text, locale);
    const Notation own = ownNotation(locale);
    if (const std::optional<double> value = readAs(typed, own))
        return {value, std::nullopt};
    if (const std::optional<std::pair<double, double>> meanings = twoMeaningsOf(typed, own))
        return {std::nullopt, meanings};
    return {readAs(typed, pointNotation(locale)), std::nullopt};
}

std::optional<double> readNumber(QStringView text, const QLocale &locale)
{
    return readTypedNumber(text, locale).value;
}

std::optional<double> readLocaleNumber(QStringView text, const QLocale &locale)
{
    return readAs(normalised(text, locale), ownNotation(locale));
}

} // namespace LocaleFormat
