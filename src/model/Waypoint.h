#pragma once

#include "model/JsonCoding.h"
#include "model/Result.h"

#include <QJsonValue>
#include <QString>
#include <QUuid>

class JsonWriter;

// One point of a voyage leg's route, in decimal degrees (north and east positive).
//
// Compared over every field; a NaN coordinate is never equal to anything. Read strictly.
struct Waypoint {
    QUuid id = QUuid::createUuid();
    QString name;
    double latitude = 0;
    double longitude = 0;
    QString notes;

    void toJSON(JsonWriter &writer) const;
    static Result<Waypoint> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const Waypoint &, const Waypoint &) = default;
};
