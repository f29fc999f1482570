#pragma once

#include "model/ShipsLogEntry.h"

#include <QString>

#include <optional>

// How the ship's log reads typed numbers and writes its cells. Every number is written and read
// with a point whatever the locale, so a text means the same on every machine.
namespace ShipsLogValues {

// A decimal number typed into a form: the whole text must be a finite number written with a point
// (optional sign and exponent), with no blank at either end, no grouping, no unit. "1,5", "12 gal",
// " 4.5", "1e999", "inf", "nan" and "0x10" are no number; a negative number is one.
std::optional<double> decimal(const QString &text);
// A whole number: an optional sign and ASCII digits only, fitting 64 bits; "+" alone is none.
std::optional<qint64> whole(const QString &text);

// printf-style with a point and no grouping; "—" when there is no value.
QString fixed(std::optional<double> value, int decimals, const QString &suffix = QString());
// The text, or "—" when it is empty.
QString orDash(const QString &text);

// A name a save panel may propose: "/", "\\", ":" and control characters become "-", and leading
// dots go. The text inside files is never changed this way.
QString safeFileName(const QString &name);

// The texts of the log's table cells, in column order.
QStringList cells(const ShipsLogEntry &entry);
QStringList columnTitles();

} // namespace ShipsLogValues
