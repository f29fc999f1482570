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

// What the ship's log entry form holds: every number as the text in its field, the pickers and the
// two lists. It is seeded from the entry being edited, or for a new entry from the vessel selected
// when the form opens, and turned into a record only on save.
struct ShipsLogForm {
    QDateTime date;
    QString engineHours;
    QString hoursUnderway;
    QString departure;
    QString arrival;
    QString distance;
    QString fuelGallons;
    QString fuelLitres; // not shown: carries an edited entry's litres
    QString windSpeed;
    QString windDirection;
    QString waveHeight;
    SeaState seaState = SeaState::calm;
    WeatherCondition weather = WeatherCondition::sunny;
    QString crew = QStringLiteral("1");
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
    bool canSave() const { return !hoursUnderway.isEmpty(); }

    // The entry to store. A new one: none without a vessel. An edit: `stored` is the entry as the
    // store holds it now (none: it was deleted, and nothing is stored); only the fields the user
    // changed in the form are written onto it, and a number whose text was not touched keeps its
    // stored value unrounded.
    std::optional<ShipsLogEntry> newEntry() const;
    std::optional<ShipsLogEntry> editedEntry(const ShipsLogEntry &stored) const;

    // The crew count to store: the kept roster rows when there are any, else the Crew text as a
    // whole number, else 1.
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
