#pragma once

#include "model/RawEnum.h"

#include <QString>

// How coordinates are written throughout the application; the raw text is what the
// "coordinateFormat" setting stores.
enum class CoordinateFormat { decimal, dms };

struct CoordinateFormatRow {
    CoordinateFormat value;
    const char *raw;
    const char *label;
};

template <>
struct RawEnumTable<CoordinateFormat> {
    static constexpr std::array rows {
        CoordinateFormatRow {CoordinateFormat::decimal, "decimal", "Decimal degrees"},
        CoordinateFormatRow {CoordinateFormat::dms, "dms", "Degrees, minutes, seconds"},
    };
};

// The setting that holds the raw text of the chosen format.
inline constexpr const char *coordinateFormatKey = "coordinateFormat";

// Degrees, minutes and seconds without spaces: 26°00'32.06"N, 079°25'53.10"W. Degrees have two
// digits for a latitude and three for a longitude; seconds carry two decimals. The value is rounded
// to the hundredth of a second first, so 59.999" carries into the minutes (and 60' into the
// degrees) instead of printing "60.00". The hemisphere follows the value's sign; zero is N or E.
// `value` must be finite.
QString formatCoordinateDMS(double value, bool isLatitude);
