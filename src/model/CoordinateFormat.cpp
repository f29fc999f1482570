#include "model/CoordinateFormat.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

QString formatCoordinateDMS(double value, bool isLatitude)
{
    // Whole hundredths of a second, so rounding carries through seconds, minutes and degrees.
    const qint64 hundredths = std::llround(std::abs(value) * 360000.0);
    const qint64 degrees = hundredths / 360000;
    const qint64 minutes = hundredths % 360000 / 6000;
    const qint64 secondHundredths = hundredths % 6000;
    const QChar hemisphere = isLatitude ? (value < 0 ? u'S' : u'N') : (value < 0 ? u'W' : u'E');
    return u"%1°%2'%3.%4\"%5"_s.arg(degrees, isLatitude ? 2 : 3, 10, QChar(u'0'))
        .arg(minutes, 2, 10, QChar(u'0'))
        .arg(secondHundredths / 100, 2, 10, QChar(u'0'))
        .arg(secondHundredths % 100, 2, 10, QChar(u'0'))
        .arg(hemisphere);
}
