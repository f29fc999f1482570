/*
 * Turns check definitions and completion records into schedule items, deriving everything on each
 * call and keeping no state between calls. Records are first condensed into a LatestCompletions
 * index per vessel; makeItem then combines a definition with its newest completion, and scheduled
 * filters and sorts the results. The entry points for one vessel and for several differ only in
 * how they fill that index, so both give the same items. Grouping and counting work on finished
 * items and take their thresholds from dueStatus alone.
 */
#include "store/ISMSchedule.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ISMSchedule {

namespace {

// The newest completion on one vessel of every definition id and every display title, gathered in
// one pass over the records so that each definition's lookup costs two hash probes.
class LatestCompletions {
public:
    // An empty index to be filled through add(); itemsOfVessels needs it to create a list of them
    // by size.
    LatestCompletions() = default;
    LatestCompletions(const QUuid &vesselID, const QList<ISMRecord> &records)
    {
        for (const ISMRecord &record : records) {
            if (record.vesselID == vesselID)
                add(record);
        }
    }

    // A record of this one vessel.
    void add(const ISMRecord &record)
    {
        if (record.checkDefinitionID)
            keepNewest(m_byDefinition, *record.checkDefinitionID, record.completedDate);
        // The title is indexed even when the record names a definition id, so a record tied to one
        // definition also counts for another whose title it shares.
        keepNewest(m_byTitle, record.displayTitle(), record.completedDate);
    }

    std::optional<QDateTime> latest(const ISMCheckDefinition &definition) const
    {
        std::optional<QDateTime> result;
        if (const auto found = m_byDefinition.constFind(definition.id); found != m_byDefinition.cend())
            result = *found;
        // Both indexes are consulted even after an id match, because a record matched by title
        // alone may be newer.
        if (const auto found = m_byTitle.constFind(definition.title); found != m_byTitle.cend()) {
            if (!result || *found > *result)
                result = *found;
        }
        return result;
    }

private:
    // Records may come in any order: 3 May followed by 1 May leaves 3 May, where a plain insert
    // would overwrite it with the older date.
    template <typename Key>
    static void keepNewest(QHash<Key, QDateTime> &latest, const Key &key, const QDateTime &date)
    {
        const auto found = latest.find(key);
        if (found == latest.end())
            latest.insert(key, date);
        else if (date > *found)
            *found = date;
    }

    QHash<QUuid, QDateTime> m_byDefinition;
    QHash<QString, QDateTime> m_byTitle;
};

// Completed on 1 March at 10:00 with an interval of 30 gives 31 March at 10:00. The conversion to
// the zone comes before the addition, so a daylight-saving change in between does not shift the
// hour.
ISMScheduleItem makeItem(const ISMCheckDefinition &definition, const std::optional<QDateTime> &lastCompleted,
    const QDateTime &now, const QTimeZone &zone)
{
    ISMScheduleItem item;
    item.definition = definition;
    if (!lastCompleted) {
        item.daysDue = neverCompleted;
        return item;
    }
    item.lastCompleted = lastCompleted;
    // Calendar days in the user's zone: the next check falls on the same wall-clock time.
    const QDateTime nextDue = lastCompleted->toTimeZone(zone).addDays(definition.intervalDays);
    if (!nextDue.isValid())
        return item; // no next due moment, 0 days
    item.nextDue = nextDue;
    item.daysDue = wholeDaysBetween(now, nextDue, zone);
    return item;
}

} // namespace

DueStatus dueStatus(qint64 daysDue)
{
    if (daysDue < 0)
        return DueStatus::overdue;
    // The limit of 14 is repeated in the text of groupTitle; change both together.
    if (daysDue <= 14)
        return DueStatus::dueSoon;
    return DueStatus::onSchedule;
}

QString groupTitle(DueStatus status)
{
    switch (status) {
    case DueStatus::overdue: return u"\U0001F534  Overdue"_s;
    case DueStatus::dueSoon: return u"\U0001F7E1  Due within 14 days"_s;
    // Leaves the switch for the final return, so that every path yields a title.
    case DueStatus::onSchedule: break;
    }
    return u"\u2705  On Schedule"_s;
}

bool isScheduled(const ISMCheckDefinition &definition)
{
    return definition.isEnabled && definition.intervalDays > 0;
}

// Indexes the whole record list for a single definition, so for many definitions items() is
// cheaper. With an interval of 0 the next due moment is the completion itself.
ISMScheduleItem item(const ISMCheckDefinition &definition, const QUuid &vesselID, const QList<ISMRecord> &records,
    const QDateTime &now, const QTimeZone &zone)
{
    return makeItem(definition, LatestCompletions(vesselID, records).latest(definition), now, zone);
}

namespace {
QList<ISMScheduleItem> scheduled(const QList<ISMCheckDefinition> &definitions, const LatestCompletions &latest,
    const QDateTime &now, const QTimeZone &zone)
{
    QList<ISMScheduleItem> result;
    for (const ISMCheckDefinition &definition : definitions) {
        if (isScheduled(definition))
            result.append(makeItem(definition, latest.latest(definition), now, zone));
    }
    // Compared with < rather than by subtraction, which would overflow on neverCompleted, the
    // lowest qint64.
    std::stable_sort(result.begin(), result.end(),
        [](const ISMScheduleItem &a, const ISMScheduleItem &b) { return a.daysDue < b.daysDue; });
    return result;
}
} // namespace

QList<ISMScheduleItem> items(const QList<ISMCheckDefinition> &definitions, const std::optional<QUuid> &vesselID,
    const QList<ISMRecord> &records, const QDateTime &now, const QTimeZone &zone)
{
    if (!vesselID)
        return {};
    return scheduled(definitions, LatestCompletions(*vesselID, records), now, zone);
}

QList<QList<ISMScheduleItem>> itemsOfVessels(const QList<ISMCheckDefinition> &definitions,
    const QList<QUuid> &vesselIDs, const QList<ISMRecord> &records, const QDateTime &now, const QTimeZone &zone)
{
    // One index per position in vesselIDs, all empty at first.
    QList<LatestCompletions> latest(vesselIDs.size());
    QHash<QUuid, qsizetype> placeOf;
    placeOf.reserve(vesselIDs.size());
    for (qsizetype i = 0; i < vesselIDs.size(); ++i)
        placeOf.insert(vesselIDs[i], i); // a vessel named twice: its last place, copied below
    for (const ISMRecord &record : records) {
        // Records of vessels that were not asked for are skipped.
        if (const auto found = placeOf.constFind(record.vesselID); found != placeOf.cend())
            latest[*found].add(record);
    }
    QList<QList<ISMScheduleItem>> result;
    result.reserve(vesselIDs.size());
    // Looked up by id, not by position: for A, B, A the records of A are all in index 2 and index
    // 0 stays empty, so both places of A read index 2.
    for (const QUuid &id : vesselIDs)
        result.append(scheduled(definitions, latest[placeOf.value(id)], now, zone));
    return result;
}

QList<DueGroup> dueGroups(const QList<ISMScheduleItem> &items)
{
    QList<DueGroup> groups;
    // This list sets the order of the groups. Each item matches exactly one status, so none is
    // lost or repeated across the passes.
    for (const DueStatus status : {DueStatus::overdue, DueStatus::dueSoon, DueStatus::onSchedule}) {
        DueGroup group {status, groupTitle(status), {}};
        for (const ISMScheduleItem &item : items) {
            if (dueStatus(item.daysDue) == status)
                group.items.append(item);
        }
        if (!group.items.isEmpty())
            groups.append(std::move(group));
    }
    return groups;
}

DueCounts dueCounts(const QList<ISMScheduleItem> &items)
{
    DueCounts counts;
    for (const ISMScheduleItem &item : items) {
        switch (dueStatus(item.daysDue)) {
        case DueStatus::overdue: ++counts.overdue; break;
        case DueStatus::dueSoon: ++counts.dueSoon; break;
        // On-schedule items are left uncounted, so the two counts can add up to less than the
        // number of items.
        case DueStatus::onSchedule: break;
        }
    }
    return counts;
}

} // namespace ISMSchedule
