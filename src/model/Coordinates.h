#pragma once

#include <QString>

#include <optional>

// How positions are shown on screen: decimal degrees or degrees, minutes and seconds. The choice
// is stored under "coordinateFormat" ("decimal" or "dms"); anything else shows as decimal.
enum class CoordinateFormat { decimal, dms };

namespace Coordinates {

inline constexpr const char *formatKey = "coordinateFormat";

std::optional<CoordinateFormat> formatFromRaw(const QString &raw);
QString rawValue(CoordinateFormat format);
// "Decimal degrees", "Degrees, minutes, seconds".
QString label(CoordinateFormat format);

// One coordinate as 26°00'32.06"N (latitude, two-digit degrees) or 079°25'53.10"W (longitude,
// three digits). The seconds are rounded to two decimals first and a full 60 carries into the
// minutes (and on into the degrees), so 26.99999999 reads 27°00'00.00"N.
QString formatCoordinateDMS(double value, bool isLatitude);
// A position on one line: both DMS texts two blanks apart for "dms", else "%.4f, %.4f".
QString formatCoordinatePair(double latitude, double longitude, const QString &formatRaw);

// Reads a typed coordinate in signed degrees: a plain number ("-80.1234", "1e2"), or up to three
// numbers (degrees, minutes, seconds) separated by blanks, °, ', ′, ″, " or commas, with at most
// one hemisphere letter (N, S, E, W) as a piece of its own. None when a piece is neither a number
// nor such a letter, when there are more than three numbers or two letters, or when a minus sign
// stands with S or W. The range is the caller's to check.
std::optional<double> parseCoordinate(const QString &text);

} // namespace Coordinates
