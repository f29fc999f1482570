#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// Texts that records derive for display, and numbers written and read the same in every locale.
namespace Formatting {

// The medium date style without time in the given locale ("Dec 16, 2026" in English), for the
// date as seen in `zone`.
QString mediumDate(
    const QDateTime &date, const QLocale &locale = QLocale(), const QTimeZone &zone = QTimeZone::systemTimeZone());
// The long date style without time ("December 16, 2026" in English, "16. Dezember 2026" in
// German: the locale's long format without the weekday), for the date as seen in `zone`.
QString longDate(const QDateTime &date, const QLocale &locale, const QTimeZone &zone);
// "—" (one em dash) when the date is absent.
QString mediumDate(const std::optional<QDateTime> &date, const QLocale &locale = QLocale(),
    const QTimeZone &zone = QTimeZone::systemTimeZone());
// The formats of the two styles, for reading such a date back ("d MMM yyyy", "d. MMMM yyyy").
QString mediumDateFormat(const QLocale &locale);
QString longDateFormat(const QLocale &locale);

// A day as files exchange it, ISO 8601: "2026-12-29", the calendar day of `date` in `zone`. Every
// CSV writes its dates so, which a spreadsheet sorts and reads as a date in any region.
QString isoDate(const QDateTime &date, const QTimeZone &zone);
// The same, `absent` when there is no date.
QString isoDate(const std::optional<QDateTime> &date, const QTimeZone &zone, const QString &absent = QString());

// The shortest text that reads back as the same number, with a point as decimal separator and no
// group separators, whatever the locale ("12.75", "1250", "0.1").
QString number(double value);
// A fixed number of decimals with a point ("12.75", "1250.00").
QString number(double value, int decimals);
// A number as stored, for a file: the shortest text that reads back as the same number, never in
// exponent form, with at least `minimumDecimals` decimals and a point, no grouping ("250.5",
// "1198.25", "800.0" for 800 with one, "3.8595" with three). Empty for a number that is not finite.
QString storedNumber(double value, int minimumDecimals = 0);
// Reads a number written with a point; surrounding white space is allowed, nothing else.
std::optional<double> parseNumber(QStringView text);
// Reads a typed cost: a finite number with a point as decimal separator and commas only as
// thousands separators ("12,500", "1,234.5"; "12,5" and "1.234,50" are no amount). No blank is
// allowed anywhere, nor infinities, "nan" or hexadecimal forms.
std::optional<double> parseCostText(QStringView text);

// The medium date, `separator` and the short time of `moment` as seen in `zone` ("Dec 16, 2026,
// 3:05 PM" in English): how an export or a status line tells when something happened.
QString mediumDateShortTime(const QDateTime &moment, const QLocale &locale, const QTimeZone &zone,
    const QString &separator = QStringLiteral(", "));

// Wraps a CSV value in double quotes with every double quote inside doubled.
QString csvQuoted(const QString &value);
// One CSV line: every value quoted as csvQuoted does, joined with commas.
QString csvLine(const QStringList &values);

} // namespace Formatting
