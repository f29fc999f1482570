#pragma once

#include "model/HourSource.h"
#include "model/JsonCoding.h"
#include "model/Result.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// One vessel of the account's fleet with the readings of its six hour meters.
//
// A plain value: the view model owns the list. Its cache form is read strictly: every key but
// "engineHoursUpdatedAt" is required, and nothing is repaired with the construction defaults.
struct Vessel {
    QUuid id = QUuid::createUuid();
    QString name;
    QString type;
    double lengthFeet = 0;
    double engineHours = 0;
    std::optional<QDateTime> engineHoursUpdatedAt;
    double engine2Hours = 0;
    double engine3Hours = 0;
    double generator1Hours = 0;
    double generator2Hours = 0;
    double hydraulicHours = 0;
    QString notes;
    int numberOfEngines = 3;
    bool hasGenerator = true;
    int numberOfGenerators = 2;
    bool hasHydraulic = true;
    bool useISM = true;
    int sortOrder = 0;

    Vessel() = default;
    // What the add-vessel form gives; every other field takes its default.
    Vessel(QString name, QString type, double lengthFeet, double engineHours);

    // The reading of the meter that `source` names.
    double hours(HourSource source) const;
    void setHours(HourSource source, double reading);

    void toJSON(JsonWriter &writer) const;
    static Result<Vessel> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const Vessel &, const Vessel &) = default;
};

size_t qHash(const Vessel &vessel, size_t seed = 0);
