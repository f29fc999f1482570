#pragma once

#include "model/CrewMember.h"
#include "model/ShipsLogEntry.h"
#include "model/Vessel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class AppViewModel;

// What the ship's log entry form holds: every number as its field reads it (none for an empty text
// or one that reads as no number), the pickers and the two lists. It is seeded from the entry being
// edited, or for a new entry from the vessel selected when the form opens, and turned into a record
// only on save.
struct ShipsLogForm {
    QDateTime date;
    std::optional<double> hoursUnderway;
    // Whether "Voyage Hours" holds any text at all (blanks count).
    bool hoursFilled = false;
    QString departure;
    QString arrival;
    std::optional<double> distance;
    std::optional<double> fuelGallons;
    std::optional<double> windSpeed;
    QString windDirection;
    std::optional<double> waveHeight;
    SeaState seaState = SeaState::calm;
    WeatherCondition weather = WeatherCondition::sunny;
    // The Crew field as a whole number.
    std::optional<double> crew = 1;
    QString skipper;
    QString notes;
    QList<GuestManifestEntry> guests;
    QList<CrewDutyEntry> crewRoster;

    // The entry being edited, as handed to the form; none for a new entry.
    std::optional<ShipsLogEntry> editing;
    // The vessel the form belongs to: the edited entry's, or the one selected when a new entry's
    // form opened (none: a new entry cannot be saved).
    std::optional<QUuid> vesselID;
    // That vessel's main meter when the new entry's form opened, unrounded.
    double vesselEngineHours = 0;

    static ShipsLogForm forNew(const std::optional<Vessel> &selected, const QDateTime &now);
    static ShipsLogForm forEdit(const ShipsLogEntry &entry);

    // Save is offered once "Voyage Hours" holds anything (spaces count).
    bool canSave() const { return hoursFilled; }

    // The entry to store. A new one: none without a vessel; it records the vessel's meter as it
    // was when the form opened, and no litres. An edit: `stored` is the entry as the store holds it
    // now; only the fields whose value the user changed in the form are written onto it (a field
    // left as shown reads back its stored value unrounded), the meter and the litres stay.
    std::optional<ShipsLogEntry> newEntry() const;
    std::optional<ShipsLogEntry> editedEntry(const ShipsLogEntry &stored) const;

    // The crew count to store: the kept roster rows when there are any, else the Crew number when
    // it is a whole number an int holds, else 1.
    int crewCount() const;
    static bool isBlankName(const QString &name);
};

// The people the roster and captain menus offer: every record of the library while no vessel is
// selected, else that vessel's.
QList<CrewMember> crewCandidates(const QList<CrewMember> &library, std::optional<QUuid> vesselID);
// The captain menu's order: captains, then first officers, then everyone else, each group by full
// name in plain code-point order; equal names keep the library's order.
QList<CrewMember> captainCandidates(const QList<CrewMember> &library, std::optional<QUuid> vesselID);
// Picks a crew member onto a roster row: the name is replaced; a row still at the default
// Deckhand takes the member's duty role; the watch stays.
void pickCrewMember(CrewDutyEntry &row, const CrewMember &member);
