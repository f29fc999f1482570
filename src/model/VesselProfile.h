#pragma once

#include "model/JsonCoding.h"
#include "model/Result.h"
#include "model/VesselHistoryEvent.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// The technical specification sheet of one vessel, with its operating history.
//
// Every specification value is free text exactly as typed: the record never parses, converts,
// trims or validates one, and the unit of a measure is fixed by the field, not stored with it.
// The profile holds no hour-meter readings (those belong to the vessel).
//
// The JSON form is read strictly: every key but "photoData" and "photoPath" is required, and a
// history event that cannot be read fails the whole profile; nothing is repaired with defaults.
// Stored profiles refer to their photo by photoPath only: writers of the cache and of the cloud
// row drop photoData first (profileJSONText does so for the row).
struct VesselProfile {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    std::optional<QByteArray> photoData; // held in memory only until written to a file
    std::optional<QString> photoPath; // the stored photo's file name

    // Registration and identity
    QString mmsi;
    QString registrationNumber;
    QString homePort;
    QString ceCertificate;
    QString commissioned;
    QString launched;

    // Design and build
    QString designer;
    QString builder;
    QString construction;

    // Hull dimensions (feet, degrees, pounds, knots)
    QString loaFt;
    QString lwlFt;
    QString beamFt;
    QString draftFt;
    QString deadriseDeg;
    QString freeboardFt;
    QString heightAboveWaterline;
    QString displacementLbs;
    QString ballastLbs;
    QString hullSpeedKts;

    // Tanks (gallons; persons for the black-water rating)
    QString fuelCapacityGal;
    QString waterCapacityGal;
    QString blackWaterCapacityGal;
    QString blackWaterCrew;

    // Main engines: one specification shared by every engine, serial numbers per position
    QString engineFamily;
    QString engineModel;
    QString engineYearBuilt;
    QString engineCylinders;
    QString engineBore;
    QString engineStroke;
    QString engineDisplacement;
    QString engineSpeedRPM;
    QString engineHP;
    QString engineKW;
    QString engineMaxTorque;
    QString engineWeightDry;
    QString rawWaterPump;
    QString engineStarter;
    QString engineSerialPort;
    QString engineSerialCenter;
    QString engineSerialStarboard;

    // Transmissions
    QString transmission;
    QString transmissionSerialPort;
    QString transmissionSerialCenter;
    QString transmissionSerialStarboard;

    // Engine filters
    QString engineOilFilter;
    QString fuelFilterPrimaryOilWaterSep;
    QString fuelFilterSecondary;
    QString fuelWaterBlockFilter;
    QString fuelTransferFilter;
    QString fuelPolisher;
    QString transmissionFilter;

    // Engine and transmission fluids (quantities in quarts)
    QString engineOilType;
    QString engineOilQty;
    QString engineCoolantQty;
    QString transOilType;
    QString transOilQty;

    // Generator 1
    QString gen1Make;
    QString gen1Model;
    QString gen1Serial;
    QString gen1Controller;
    QString gen1Phase;
    QString gen1EngineHP;
    QString gen1Battery;
    QString gen1RPMRating;
    QString gen1Fuel;
    QString gen1Weight;
    QString gen1KW;
    QString gen1Voltage;
    QString gen1Amps;
    QString gen1Hz;
    QString gen1OilFilter;
    QString gen1FuelFilterPrimary;
    QString gen1FuelFilterSecondary;
    QString gen1Impeller;
    QString gen1Belt;
    QString gen1Anode;
    QString gen1AirIntakeFilter;
    QString gen1OilType;
    QString gen1OilQty;
    QString gen1Coolant;
    QString gen1CoolantQty;

    // Generator 2
    QString gen2Make;
    QString gen2Model;
    QString gen2Serial;
    QString gen2Controller;
    QString gen2Phase;
    QString gen2EngineHP;
    QString gen2Battery;
    QString gen2RPMRating;
    QString gen2Fuel;
    QString gen2Weight;
    QString gen2KW;
    QString gen2Voltage;
    QString gen2Amps;
    QString gen2Hz;
    QString gen2OilFilter;
    QString gen2FuelFilterPrimary;
    QString gen2FuelFilterSecondary;
    QString gen2Impeller;
    QString gen2Belt;
    QString gen2Anode;
    QString gen2AirIntakeFilter;
    QString gen2OilType;
    QString gen2OilQty;
    QString gen2Coolant;
    QString gen2CoolantQty;

    QList<VesselHistoryEvent> operatingHistory;

    // A profile always describes a vessel; every other field starts empty.
    explicit VesselProfile(const QUuid &vesselID);

    void toJSON(JsonWriter &writer) const;
    static Result<VesselProfile> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    // The text of the cloud row's profile column: the cache form of the profile without its photo
    // bytes. Nothing when the profile cannot be encoded (a history cost that is not a finite
    // number), so that a broken profile is never pushed over the stored one.
    std::optional<QByteArray> profileJSONText() const;
    // Reads that column back, strictly as fromJSON does; an empty text or one that is not JSON fails.
    static Result<VesselProfile> fromProfileJSONText(const QByteArray &text);

    friend bool operator==(const VesselProfile &, const VesselProfile &) = default;
};
