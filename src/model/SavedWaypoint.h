#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/Result.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

class JsonWriter;

// A named position of the user's waypoint library, from which routes are assembled.
//
// Compared over every field; read strictly. Its creation time travels under "created_at", the
// one key that is not its field name.
struct SavedWaypoint {
    QUuid id = QUuid::createUuid();
    QString name;
    double latitude = 0;
    double longitude = 0;
    QString notes;
    QString category;
    QDateTime createdAt = Clock::now();

    void toJSON(JsonWriter &writer) const;
    static Result<SavedWaypoint> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const SavedWaypoint &, const SavedWaypoint &) = default;
};
