/*
 * Derives distance, time, arrival and fuel for one voyage leg, and converts the leg to and from
 * JSON. The values build on each other: the waypoint route or the typed distance gives
 * legDistanceNM, that gives legHours, and eta and fuelConsumed start from the hours. Nothing
 * derived is stored, so a changed waypoint or speed shows at the next call.
 */
#include "model/VoyageLeg.h"

#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double pi = 3.141592653589793;

double radians(double degrees)
{
    return degrees * pi / 180;
}

// Haversine distance between two positions in decimal degrees.
double greatCircleNM(const Waypoint &from, const Waypoint &to)
{
    const double phi1 = radians(from.latitude);
    const double phi2 = radians(to.latitude);
    const double dPhi = radians(to.latitude - from.latitude);
    // Needs no wrap at the 180° meridian: from 179 to -179 the difference is -358°, and the
    // squared sine of its half equals that for 2°.
    const double dLambda = radians(to.longitude - from.longitude);
    const double sinHalfPhi = std::sin(dPhi / 2);
    const double sinHalfLambda = std::sin(dLambda / 2);
    const double a = sinHalfPhi * sinHalfPhi + std::cos(phi1) * std::cos(phi2) * sinHalfLambda * sinHalfLambda;
    // The central angle in radians. One degree of latitude gives about 0.01745, times 3440.065
    // about 60.04 nautical miles.
    const double c = 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
    return c * VoyageLeg::earthRadiusNM;
}

} // namespace

double VoyageLeg::routeDistanceNM() const
{
    double total = 0;
    // Starts at the second waypoint, so an empty or single-point route skips the loop.
    for (qsizetype i = 1; i < waypoints.size(); ++i)
        total += greatCircleNM(waypoints.at(i - 1), waypoints.at(i));
    return total;
}

double VoyageLeg::legDistanceNM() const
{
    // Two waypoints at the same position still count as a route, so the result is then 0 and not
    // the typed distance.
    return waypoints.size() >= 2 ? routeDistanceNM() : distanceNM;
}

double VoyageLeg::legHours() const
{
    // The comparison is also false for NaN, so a speed that is not a number gives 0 hours like a
    // zero or negative one.
    return speedKnots > 0 ? legDistanceNM() / speedKnots : 0;
}

std::optional<QDateTime> VoyageLeg::eta() const
{
    // Written as a negated comparison so that a NaN speed is rejected too; speedKnots <= 0 would
    // let it through.
    if (!departDate || !(speedKnots > 0))
        return std::nullopt;
    const double milliseconds = legHours() * 3600.0 * 1000.0;
    // A distance that is not a finite number gives no arrival time rather than a wrong one.
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > 1e15)
        return std::nullopt;
    // The bound above keeps the value well inside the 64-bit range that llround returns. 25 miles
    // at 10 knots are 2.5 hours, so 9,000,000 ms are added.
    return departDate->addMSecs(std::llround(milliseconds));
}

double VoyageLeg::fuelConsumed() const
{
    if (!(speedKnots > 0))
        return 0;
    const double hours = legHours();
    // With 12 hours, 2 gph for the generator and 40 gph for the engines: 24 + 480 = 504 gallons.
    return hours * generatorGPH + engineBurnGPH * hours;
}

void VoyageLeg::toJSON(JsonWriter &w) const
{
    w.beginObject();
    w.field("id"_L1, id);
    w.field("leg_number"_L1, legNumber);
    w.field("from_port"_L1, fromPort);
    w.field("to_port"_L1, toPort);
    w.field("distance_nm"_L1, distanceNM);
    w.field("speed_knots"_L1, speedKnots);
    w.field("engine_burn_gph"_L1, engineBurnGPH);
    w.field("generator_gph"_L1, generatorGPH);
    w.field("fuel_added"_L1, fuelAdded);
    w.optionalField("depart_date"_L1, departDate);
    w.objectArrayField("waypoints"_L1, waypoints);
    w.endObject();
}

Result<VoyageLeg> VoyageLeg::fromJSON(const QJsonValue &value, JsonCoding coding)
{
    StrictReader r = StrictReader::of(value, coding);
    VoyageLeg leg;
    leg.id = r.uuid("id"_L1);
    const qint64 number = r.integer("leg_number"_L1);
    // The range is tested on the 64-bit value, since after the cast 3000000000 would look like a
    // valid but different int. The failure is recorded in the reader, and the leg is refused at
    // the end.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        r.fail("leg_number"_L1, u"out of range"_s);
    leg.legNumber = int(number);
    leg.fromPort = r.text("from_port"_L1);
    leg.toPort = r.text("to_port"_L1);
    leg.distanceNM = r.number("distance_nm"_L1);
    leg.speedKnots = r.number("speed_knots"_L1);
    leg.engineBurnGPH = r.number("engine_burn_gph"_L1);
    leg.generatorGPH = r.number("generator_gph"_L1);
    leg.fuelAdded = r.number("fuel_added"_L1);
    leg.departDate = r.optionalDate("depart_date"_L1);
    leg.waypoints = r.records<Waypoint>("waypoints"_L1);
    if (r.failed())
        return r.error();
    return leg;
}
