#pragma once

#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/RawEnum.h"
#include "model/Result.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

class JsonWriter;

// The kind of an operating-history event. The raw text is stored and is also the label shown;
// the order below is the order in which the types are offered for choice.
enum class VesselHistoryEventType {
    refit,
    ownershipChange,
    incident,
    survey,
    purchase,
    launch,
    drydock,
    majorRepair,
    upgrade,
    nameChange,
    other,
};

struct VesselHistoryEventTypeRow {
    VesselHistoryEventType value;
    const char *raw;
    const char *icon; // symbol name
};

template <>
struct RawEnumTable<VesselHistoryEventType> {
    static constexpr std::array rows {
        VesselHistoryEventTypeRow {VesselHistoryEventType::refit, "Refit", "wrench.and.screwdriver.fill"},
        VesselHistoryEventTypeRow {VesselHistoryEventType::ownershipChange, "Ownership Change", "person.2.fill"},
        VesselHistoryEventTypeRow {VesselHistoryEventType::incident, "Incident", "exclamationmark.triangle.fill"},
        VesselHistoryEventTypeRow {VesselHistoryEventType::survey, "Survey", "doc.text.magnifyingglass"},
        VesselHistoryEventTypeRow {VesselHistoryEventType::purchase, "Purchase", "dollarsign.circle.fill"},
        VesselHistoryEventTypeRow {VesselHistoryEventType::launch, "Launch", "sailboat.fill"},
        VesselHistoryEventTypeRow {VesselHistoryEventType::drydock, "Dry Dock", "ferry.fill"},
        VesselHistoryEventTypeRow {VesselHistoryEventType::majorRepair, "Major Repair", "hammer.fill"},
        VesselHistoryEventTypeRow {VesselHistoryEventType::upgrade, "Upgrade", "arrow.up.circle.fill"},
        VesselHistoryEventTypeRow {VesselHistoryEventType::nameChange, "Name Change", "pencil.circle.fill"},
        VesselHistoryEventTypeRow {VesselHistoryEventType::other, "Other", "calendar.badge.plus"},
    };
};

inline QString icon(VesselHistoryEventType type)
{
    return QString::fromUtf8(enumRow(type).icon);
}

// One dated event in a vessel's operating history (a refit, a survey, a change of owner...).
//
// Events live only inside their vessel profile and travel with it; they are never a collection of
// their own. The cache form is read strictly: a missing or ill-typed key, or a type text that
// matches no case, fails the event and with it the profile. The "USD" currency is a construction
// default only; a stored event without "currency" is not repaired with it.
//
// Every member has an initialiser, so a designated initialiser may give only the fields it sets.
struct VesselHistoryEvent {
    QUuid id = QUuid::createUuid();
    QDateTime date = Clock::now();
    VesselHistoryEventType type = VesselHistoryEventType::other;
    QString title {};
    QString description {};
    QString location {};
    QString contractor {};
    std::optional<double> cost {};
    QString currency = QStringLiteral("USD");

    void toJSON(JsonWriter &writer) const;
    static Result<VesselHistoryEvent> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache());

    // A cost that is not a number equals nothing, so such an event is not even equal to itself.
    friend bool operator==(const VesselHistoryEvent &, const VesselHistoryEvent &) = default;
};
