#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

// Numbers as the user reads and types them: in the user's locale (decimal comma, grouping and
// currency placement as the desktop writes them). What is exchanged or stored (CSV, iCalendar,
// requests, the local copy) never goes through here; Formatting writes and reads those in the C
// locale.
namespace LocaleFormat {

// Reads a number the user typed: as `locale` writes numbers (its decimal separator, its grouping
// and what people type for it: "1.234,5" and "1234,5" under German, "1'250.5" under Swiss
// German, "1 234,5" under Polish), failing that with a point as the decimal ("1234.5" reads
// everywhere). Blanks at either end do not count. Empty text, a unit, a currency sign, an
// infinity, "nan", a hexadecimal form, or a text that may as well mean another number, give no
// number. readTypedNumber (model/TypedNumber.h) also says which two numbers such a text may mean.
std::optional<double> readNumber(QStringView text, const QLocale &locale = QLocale());
// The same reading in `locale` alone, with no reading with a point after it: "1.5" is no number
// under German, whose points group digits in threes.
std::optional<double> readLocaleNumber(QStringView text, const QLocale &locale);

// What a field shows for a stored number: the shortest text that reads back as the same value,
// in `locale`, without grouping ("300,5", "1250", "0,07" under German).
QString fieldText(double value, const QLocale &locale = QLocale());
// The same with exactly `decimals` decimals, for a field that shows its number rounded ("42,50").
QString fieldText(double value, int decimals, const QLocale &locale = QLocale());

// A figure to read: `decimals` decimals, grouped as `locale` groups ("1.234,50"). A value that
// rounds to zero shows without a sign.
QString number(double value, int decimals, const QLocale &locale = QLocale());
// A figure with at most `maxDecimals` decimals and no trailing zeros, grouped ("1.234,5", "12").
QString compactNumber(double value, int maxDecimals, const QLocale &locale = QLocale());

// A count as a user reads it: a whole number grouped as `locale` groups ("36.500", "1,200").
QString count(qint64 n, const QLocale &locale = QLocale());
// A count with its noun, the singular for one and the plural otherwise ("1 entry", "1.200
// entries"); without a plural the noun takes an "s" ("1 order", "3 orders").
QString counted(qint64 n, QStringView singular, QStringView plural = {}, const QLocale &locale = QLocale());

// A measure the user entered with a decimal or two (a passage's distance, fuel and hours under
// way, a vessel's length) as every screen, card and page shows it: the stored value with its
// decimals where it has them (two at most), grouped ("42,7", "234,5", "1.250" under German), so
// that no place rounds 42.7 to 43 where another shows 42,7.
QString measure(double value, const QLocale &locale = QLocale());
// Hours of a meter, a target or an interval as every screen, card, strip and page shows them: the
// stored value with its decimals where it has them (two at most), grouped ("250,5", "1.234,56",
// "1.250" under German), as measure() writes them. A field prefilled with a reading shows the
// same text.
QString hours(double value, const QLocale &locale = QLocale());

// The locale figures are written in for a reader: `locale` itself, but for the C locale (a desktop
// that names no language) money is placed and grouped as US English places it ("$2,982.07").
QLocale readingLocale(const QLocale &locale = QLocale());
// The short time of day as the user reads it ("08:00", "8:00 AM"); the C locale's short time
// carries seconds, and reads "HH:mm" here.
QString timeFormat(const QLocale &locale = QLocale());
QString timeText(QTime moment, const QLocale &locale = QLocale());

// The symbol a currency shows with: "$", "€", "£", "A$", "CA$"; any other code stands as itself.
QString currencySymbol(QStringView code);
// An amount in a currency as every screen and page shows money: the locale's placement of the
// symbol and its separators, `decimals` decimals ("$87.50" in English, "87,50 $" in German; a
// code or any other name of letters set apart by a no-break space: "NOK 87.50"). An empty code is
// US dollars.
QString money(double amount, QStringView currencyCode = u"USD", int decimals = 2, const QLocale &locale = QLocale());

// The formats of date and date-and-time fields: the locale's short forms with a four-digit year
// ("dd.MM.yyyy" rather than "dd.MM.yy", so that a typed "22.12.2026" stays in 2026).
QString dateFormat(const QLocale &locale = QLocale());
QString dateTimeFormat(const QLocale &locale = QLocale());
// A display format with its two-digit year made four digits; other formats as they are.
QString withFourDigitYear(const QString &format);

} // namespace LocaleFormat
