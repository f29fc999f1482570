#pragma once

#include "model/JsonCoding.h"
#include "model/Result.h"
#include "model/Waypoint.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// One leg of a voyage plan: from one port to the next, optionally along a route of waypoints, at
// a planned speed and fuel burn. Distances are nautical miles, speeds knots, fuel gallons and
// burn rates gallons per hour.
//
// Compared over every field; read strictly, with snake_case keys.
struct VoyageLeg {
    // Mean earth radius in nautical miles, for the great-circle distance between waypoints.
    static constexpr double earthRadiusNM = 3440.065;

    QUuid id = QUuid::createUuid();
    int legNumber = 1;
    QString fromPort;
    QString toPort;
    double distanceNM = 0; // as typed; ignored once the route has two waypoints
    double speedKnots = 0;
    double engineBurnGPH = 0;
    double generatorGPH = 0;
    double fuelAdded = 0;
    std::optional<QDateTime> departDate;
    QList<Waypoint> waypoints; // in sailing order

    // Great-circle length of the waypoint route; 0 with fewer than two waypoints.
    double routeDistanceNM() const;
    // The distance every derived value works with: the route's with two or more waypoints, else
    // the typed one.
    double legDistanceNM() const;
    // Hours under way at the planned speed; 0 without a speed.
    double legHours() const;
    // Planned arrival; absent without a departure or a speed.
    std::optional<QDateTime> eta() const;
    // Engine and generator fuel burned under way; 0 without a speed.
    double fuelConsumed() const;

    void toJSON(JsonWriter &writer) const;
    static Result<VoyageLeg> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const VoyageLeg &, const VoyageLeg &) = default;
};
