#pragma once

#include "model/Clock.h"
#include "model/ISMCheckDefinition.h"
#include "model/ISMRecord.h"
#include "model/ISMScheduleItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <limits>
#include <optional>

// The safety-management schedule of one vessel: for every scheduled check (enabled, interval above
// 0) when it was last done, when it is next due and how many whole days remain.
//
// Nothing is cached: a schedule is derived from the definitions and the records each time it is
// asked for. A record completes a check when it names the check's id, or else when its display
// title equals the check's title exactly; the newest completion decides, and the next due moment is
// that completion plus the interval in calendar days. The record's own next-due date is not read.
namespace ISMSchedule {

// The day count of a check that was never completed on the vessel: the most overdue of all.
inline constexpr qint64 neverCompleted = std::numeric_limits<qint64>::min();

enum class DueStatus { overdue, dueSoon, onSchedule };

// Overdue below 0 days (never completed included), due soon from 0 to 14, on schedule from 15.
DueStatus dueStatus(qint64 daysDue);
// "🔴  Overdue", "🟡  Due within 14 days", "✅  On Schedule".
QString groupTitle(DueStatus status);

// Whether a definition has a place in the schedule: enabled and with an interval above 0 (an
// interval below 0 counts as on demand).
bool isScheduled(const ISMCheckDefinition &definition);

// The item of one definition on `vesselID`, also for a check that was never done (it is built even
// when the definition is not scheduled).
ISMScheduleItem item(const ISMCheckDefinition &definition, const QUuid &vesselID, const QList<ISMRecord> &records,
    const QDateTime &now = Clock::now(), const QTimeZone &zone = Clock::timeZone());

// The items of the scheduled definitions among `definitions` on `vesselID`, most urgent first
// (never-completed checks, then the most overdue); equal day counts keep the definitions' order.
// No vessel: no items. The records are read once for all definitions.
QList<ISMScheduleItem> items(const QList<ISMCheckDefinition> &definitions, const std::optional<QUuid> &vesselID,
    const QList<ISMRecord> &records, const QDateTime &now = Clock::now(), const QTimeZone &zone = Clock::timeZone());

// The items of each vessel of `vesselIDs`, in that order, as items() gives them for one vessel; the
// records are read once for all the vessels.
QList<QList<ISMScheduleItem>> itemsOfVessels(const QList<ISMCheckDefinition> &definitions,
    const QList<QUuid> &vesselIDs, const QList<ISMRecord> &records, const QDateTime &now = Clock::now(),
    const QTimeZone &zone = Clock::timeZone());

struct DueGroup {
    DueStatus status;
    QString title;
    QList<ISMScheduleItem> items;
};

// The items by due status, in the order overdue, due soon, on schedule; each group keeps the order
// the items were given in, and a group without items is left out.
QList<DueGroup> dueGroups(const QList<ISMScheduleItem> &items);

// How many of the items are overdue and how many are due soon.
struct DueCounts {
    qsizetype overdue = 0;
    qsizetype dueSoon = 0;
};
DueCounts dueCounts(const QList<ISMScheduleItem> &items);

} // namespace ISMSchedule
