#pragma once

#include "model/CoordinateFormat.h"

#include <QLocale>
#include <QString>

#include <optional>

// Positions on screen: decimal degrees or degrees, minutes and seconds (CoordinateFormat). The
// choice is stored under "coordinateFormat" ("decimal" or "dms"); anything else shows as decimal.
namespace Coordinates {

inline constexpr const char *formatKey = coordinateFormatKey;

std::optional<CoordinateFormat> formatFromRaw(const QString &raw);
QString rawValue(CoordinateFormat format);
// "Decimal degrees", "Degrees, minutes, seconds".
QString label(CoordinateFormat format);

// One coordinate as 26°00'32.06"N or 079°25'53.10"W (model/CoordinateFormat.h).
using ::formatCoordinateDMS;
// A position on one line: both DMS texts two blanks apart for "dms", else formatDecimalPair with
// four decimals.
QString formatCoordinatePair(double latitude, double longitude, const QString &formatRaw);
// Signed decimal degrees with `decimals` decimals as `locale` writes numbers, set apart by ", "
// ("26.0089, -80.1918"), or by "; " where the locale writes a decimal comma ("26,0089; -80,1918").
QString formatDecimalPair(double latitude, double longitude, int decimals, const QLocale &locale = QLocale());

// Reads a typed coordinate in signed degrees: a plain number ("-80.1234", "1e2"), or up to three
// numbers (degrees, minutes, seconds) separated by blanks, °, ', ′, ″, " or commas, with at most
// one hemisphere letter (N, S, E, W) as a piece of its own. None when a piece is neither a number
// nor such a letter, when there are more than three numbers or two letters, or when a minus sign
// stands with S or W. The range is the caller's to check.
std::optional<double> parseCoordinate(const QString &text);

} // namespace Coordinates
