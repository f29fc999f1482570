#pragma once

#include <QLocale>
#include <QStringView>

#include <optional>
#include <utility>

namespace LocaleFormat {

// What a text a user typed into a number field reads as: a number, none, or two numbers it may
// equally mean, of which the reader takes neither.
struct TypedNumber {
    std::optional<double> value;
    // The grouped and the decimal meaning of a separator the locale does not write ("1,234" on
    // a Swiss desktop, which writes 1’234 and 1.234; "1.234" on a Polish one): a reader that took
    // either would be wrong half the time.
    std::optional<std::pair<double, double>> meanings;
};

// The one reader of typed numbers (LocaleFormat::readNumber gives its value), whatever
// QLocale::toDouble accepts. It reads the text as `locale` writes numbers: its decimal separator;
// its group separator and what people type for it (an apostrophe, "’" or a blank on a Swiss
// desktop; a space, a no-break or a narrow no-break space for a blank); groups of the locale's
// sizes or of threes, the first as short or as long as the locale writes it ("1 234", and
// "1234 567" as Qt writes Polish); or no grouping at all. A blank groups under every locale, as
// it can be no decimal. Failing that, it reads the text with a point as the decimal, commas,
// blanks or the locale's own separator grouping ("1234.5" and "1,234.5" read everywhere),
// unless the text may mean two numbers (`meanings`). Blanks at either end do not count; a
// minus, "−" or a plus may lead, an exponent ("1e3") may end it. Empty text, a unit, a currency
// sign, an infinity, "nan", a hexadecimal form or a number too large for a double is no number.
TypedNumber readTypedNumber(QStringView text, const QLocale &locale = QLocale());

} // namespace LocaleFormat
