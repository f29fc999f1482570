#pragma once

#include "model/CrewMember.h"
#include "model/ISMCheckDefinition.h"
#include "model/ISMRecord.h"
#include "model/ISMScheduleItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The small rules the ISM screens share: who completed a check by default, participants as one
// text, which crew names are offered, the record prepared for a completion and the texts of a
// schedule row.
namespace ISMValues {

// The name before the first "@" of the signed-in e-mail address, each word capitalised; empty when
// no address is stored.
QString defaultCompleterName(const std::optional<QString> &email);

// The non-empty participants, trimmed of spaces and tabs, joined with ", ".
QString joinParticipants(const QStringList &participants);
// The text split at every comma, empty pieces kept, each trimmed of spaces and tabs.
QStringList splitParticipants(const QString &crewPresent);
// Every entry joined with ", ", empty ones included (the completion sheet's binding).
QString joinAllParticipants(const QStringList &participants);

// The crew of the vessel (every vessel's crew without one), in stored order.
QList<CrewMember> vesselCrew(const QList<CrewMember> &crew, const std::optional<QUuid> &vesselID);
// The participant names offered: the vessel crew (active members only when asked), without empty
// names and "Unknown", sorted by plain, case-sensitive comparison.
QStringList crewOptions(const QList<CrewMember> &crew, const std::optional<QUuid> &vesselID, bool activeOnly);

// The record a "Mark Complete" prepares for a definition: passed, completed now, next due one
// interval from now (none when no such date exists).
ISMRecord completionRecord(const ISMCheckDefinition &definition, const std::optional<QUuid> &vesselID,
    const QString &completedBy, const QDateTime &now);

// `now` plus `days` calendar days in the user's zone; none when that date cannot be formed.
std::optional<QDateTime> addCalendarDays(const QDateTime &now, int days);

// The due text of a schedule row: "Never logged", "3d overdue", "Due today", "Due in 9d".
QString dueText(const ISMScheduleItem &item);

// Whether the search text occurs in the record's title, completer or notes, ignoring case; an
// empty search matches every record.
bool matchesSearch(const ISMRecord &record, const QString &search);

} // namespace ISMValues
