#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/Result.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// The vessel system an equipment item belongs to. The raw text is also the display text.
enum class EquipmentSystem {
    propulsion,
    electrical,
    navigation,
    safety,
    hvac,
    plumbing,
    deck,
    hull,
    communications,
    galley,
    entertainment,
    anchoring,
    toys,
    other,
};

struct EquipmentSystemRow {
    EquipmentSystem value;
    const char *raw;
    const char *icon; // symbol name
};

template <>
struct RawEnumTable<EquipmentSystem> {
    static constexpr std::array rows {
        EquipmentSystemRow {EquipmentSystem::propulsion, "Propulsion", "engine.combustion"},
        EquipmentSystemRow {EquipmentSystem::electrical, "Electrical", "bolt.fill"},
        EquipmentSystemRow {EquipmentSystem::navigation, "Navigation", "location.north.fill"},
        EquipmentSystemRow {EquipmentSystem::safety, "Safety", "shield.fill"},
        EquipmentSystemRow {EquipmentSystem::hvac, "HVAC", "wind"},
        EquipmentSystemRow {EquipmentSystem::plumbing, "Plumbing / Bilge", "drop.fill"},
        EquipmentSystemRow {EquipmentSystem::deck, "Deck / Rigging", "ferry"},
        EquipmentSystemRow {EquipmentSystem::hull, "Hull / Structure", "rectangle.on.rectangle"},
        EquipmentSystemRow {EquipmentSystem::communications, "Communications", "antenna.radiowaves.left.and.right"},
        EquipmentSystemRow {EquipmentSystem::galley, "Galley", "fork.knife"},
        EquipmentSystemRow {EquipmentSystem::entertainment, "Entertainment", "play.tv"},
        EquipmentSystemRow {EquipmentSystem::anchoring, "Anchoring / Mooring", "figure.open.water.swim"},
        EquipmentSystemRow {EquipmentSystem::toys, "Toys", "sailboat.fill"},
        EquipmentSystemRow {EquipmentSystem::other, "Other", "wrench.and.screwdriver"},
    };
};

inline QString icon(EquipmentSystem system)
{
    return QString::fromUtf8(enumRow(system).icon);
}

// One entry of a vessel's equipment register, with the ship documents linked to it.
//
// Identity and hash are the id alone; code that must notice an edit compares the JSON forms. The
// cache form is read leniently key by key, so an item never fails to read for one bad key. The
// record does not check that a linked document still exists.
struct EquipmentItem {
    QUuid id = QUuid::createUuid();
    QUuid vesselID;
    QString component;
    QString make;
    QString model;
    QString serialNumber;
    EquipmentSystem system = EquipmentSystem::other;
    bool isCritical = false;
    QString yearInstalled; // as typed, not a number
    QString location;
    QString notes;
    std::optional<QDateTime> purchaseDate;
    std::optional<QDateTime> warrantyStart;
    std::optional<QDateTime> warrantyExpiry;
    QString warrantyNotes;
    QDateTime dateAdded = Clock::now();
    QList<QUuid> documentIDs;

    // The header line that the register export writes above the csvRow lines.
    static QString csvHeader();
    // One line of the register export, without a line end; dates and links are not part of it.
    QString csvRow() const;

    void toJSON(JsonWriter &writer) const;
    static Result<EquipmentItem> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    friend bool operator==(const EquipmentItem &a, const EquipmentItem &b) { return a.id == b.id; }
};

size_t qHash(const EquipmentItem &item, size_t seed = 0);
