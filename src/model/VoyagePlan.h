#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/Result.h"
#include "model/VoyageLeg.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// A passage of one vessel as a list of legs, with the fuel budget against the vessel's tanks.
//
// Totals use each leg's own burn rates; the plan's default rates only prefill new legs. Compared
// over every field; read strictly, with snake_case keys. In the cloud the whole plan is one JSON
// text (planJSON), with ISO-8601 dates and the same keys.
struct VoyagePlan {
    QUuid id = QUuid::createUuid();
    QUuid vesselID = QUuid::createUuid();
    QString planName = QStringLiteral("New Voyage Plan");
    QDateTime dateCreated = Clock::now();
    double fuelTankGallons = 0;
    double bladderGallons = 0;
    double unusablePct = 0.05; // a fraction: 0.05 is 5 %
    double contingencyPct = 0.05; // a fraction of the usable fuel
    double fuelPricePerGallon = 0;
    double defaultEngineBurnGPH = 0;
    double defaultGeneratorGPH = 0;
    QList<VoyageLeg> legs {VoyageLeg {}};
    QString notes;

    double totalDistanceNM() const;
    double totalHours() const;
    double totalMinutes() const;
    double totalEngineFuel() const;
    double totalGeneratorFuel() const;
    double totalFuelNeeded() const;
    // Fuel left over for the whole voyage after the reserve; negative is a deficit.
    double fuelSurplus() const;

    void toJSON(JsonWriter &writer) const;
    static Result<VoyagePlan> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    // The plan as the JSON text kept in its cloud row: ISO-8601 dates, keys as written. Absent
    // when the plan cannot be encoded (a number that is not finite), so that nothing replaces the
    // stored text with a guess.
    std::optional<QByteArray> planJSON() const;
    static Result<VoyagePlan> fromPlanJSON(const QByteArray &text);

    friend bool operator==(const VoyagePlan &, const VoyagePlan &) = default;
};
