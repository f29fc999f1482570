/*
 * Turns the fleet's vessels, tasks, log entries, documents, ISM and bunkering records, events and
 * notices into the numbers, lists and texts that the home page shows. The free functions keep
 * nothing between calls. TaskMarks does: it holds one mark per task row, with the vessel's place
 * in the fleet and the due status, so that an edit judges only the touched rows and figures() sums
 * without judging again. Its marks must stay in step with the task list, so judgeAll() comes
 * first, then removeRows() and insertRows() follow the rows as they go and come.
 */
#include "features/home/HomeFigures.h"

#include "model/Clock.h"
#include "model/DueStatusJudge.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"
#include "model/WholeDayBoundary.h"
#include "store/ISMSchedule.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace HomeFigures {

namespace {

// Each word's first letter upper case, the other letters lower case; white space kept as it is.
QString capitalisedWords(const QString &text)
{
    QString out = text.toLower();
    bool atWordStart = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i).isSpace()) {
            atWordStart = true;
        } else if (atWordStart) {
            // Only white space starts a new word, and the first character ends the start even if
            // it is no letter: "2nd MATE" becomes "2nd Mate", and "deck.crew" becomes "Deck.crew".
            out[i] = out.at(i).toUpper();
            atWordStart = false;
        }
    }
    return out;
}

// Leading and trailing spaces and tabs only; line breaks stay.
QString trimmedSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    // Text of blanks alone leaves begin equal to end and gives an empty string, which greeting()
    // takes as no name.
    return text.mid(begin, end - begin);
}

// The calendar day of a moment in a zone, as the instants it runs between, so that many dates are
// placed on it by comparing instants instead of converting each to the zone.
struct Day {
    qint64 start = 0; // its first millisecond
    qint64 end = 0; // the first millisecond of the next day
    Day(const QDateTime &moment, const QTimeZone &zone)
    {
        const QDate date = moment.toTimeZone(zone).date();
        start = date.startOfDay(zone).toMSecsSinceEpoch();
        // The end is the start of the next calendar day, not 24 hours on, so a day of 23 or 25
        // hours at a clock change is covered exactly.
        end = date.addDays(1).startOfDay(zone).toMSecsSinceEpoch();
    }
    bool contains(const QDateTime &moment) const
    {
        if (!moment.isValid())
            return false;
        const qint64 at = moment.toMSecsSinceEpoch();
        // Half open: midnight at the start belongs to this day, midnight at the end to the next,
        // so no moment falls in two days.
        return at >= start && at < end;
    }
};

} // namespace

// The name is the display name, else the part of the stored email before the @, else "Captain".
// The hour is read in the given zone: 0 to 11 is morning, 12 to 16 afternoon, 17 to 20 evening and
// 21 to 23 night.
QString greeting(
    const QDateTime &now, const QTimeZone &zone, const QString &displayName, const std::optional<QString> &storedEmail)
{
    const int hour = now.toTimeZone(zone).time().hour();
    QString name = trimmedSpacesAndTabs(displayName);
    if (name.isEmpty()) {
        if (!storedEmail) {
            name = u"Captain"_s;
        } else {
            // An email without an @ is used whole.
            const qsizetype at = storedEmail->indexOf(u'@');
            name = capitalisedWords(at < 0 ? *storedEmail : storedEmail->left(at));
        }
    }
    if (hour < 12)
        return u"Good Morning, "_s + name + u" \u2600\uFE0F"_s;
    if (hour < 17)
        return u"Good Afternoon, "_s + name + u" \u26F5\uFE0F"_s;
    if (hour < 21)
        return u"Good Evening, "_s + name + u" \U0001F305"_s;
    return u"Good Night, "_s + name + u" \U0001F319"_s;
}

// Counts only what belongs to a vessel in the list: open tasks are checked against the fleet's
// ids, and log entries of other vessels are dropped by vesselLogFigures().
FleetTotals fleetTotals(
    const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks, const QList<ShipsLogEntry> &shipsLog)
{
    FleetTotals totals;
    totals.vessels = int(vessels.size());
    QHash<QUuid, int> fleet;
    for (const Vessel &vessel : vessels) {
        fleet.insert(vessel.id, 0);
        totals.engineHours += vessel.engineHours;
    }
    for (const MaintenanceTask &task : tasks) {
        if (!task.isCompleted && fleet.contains(task.vesselID))
            ++totals.openTasks;
    }
    for (const VesselLogFigures &row : vesselLogFigures(vessels, shipsLog)) {
        totals.trips += row.trips;
        totals.distanceNM += row.distanceNM;
        totals.underwayHours += row.underwayHours;
        totals.fuelUsedGallons += row.fuelUsedGallons;
    }
    return totals;
}

// Gives one row per vessel, in fleet order, also for a vessel with no entries. The rows are made
// first and the log is then walked once, finding each entry's row by id, so the cost does not grow
// as vessels times entries.
QList<VesselLogFigures> vesselLogFigures(const QList<Vessel> &vessels, const QList<ShipsLogEntry> &shipsLog)
{
    QList<VesselLogFigures> rows;
    rows.reserve(vessels.size());
    QHash<QUuid, qsizetype> rowOf;
    for (const Vessel &vessel : vessels) {
        // The size before the append is the index this row will get. For an id listed twice the
        // later index stays, so each entry is added to one row only and fleetTotals() does not
        // count it twice.
        rowOf.insert(vessel.id, rows.size());
        VesselLogFigures row;
        row.id = vessel.id;
        row.name = vessel.name;
        row.type = vessel.type;
        row.engineHours = vessel.engineHours;
        rows.append(row);
    }
    // Sums run in collection order within each vessel, as a walk per vessel would add them.
    for (const ShipsLogEntry &entry : shipsLog) {
        const auto it = rowOf.constFind(entry.vesselID);
        if (it == rowOf.constEnd())
            continue;
        VesselLogFigures &row = rows[*it];
        ++row.trips;
        // A figure that was not entered adds nothing, but its entry still counts as a trip.
        row.distanceNM += entry.distanceNM.value_or(0);
        row.underwayHours += entry.hoursUnderway.value_or(0);
        row.fuelUsedGallons += entry.fuelUsedGallons.value_or(0);
    }
    return rows;
}

QList<Vessel> staleVessels(const QList<Vessel> &vessels, const QDateTime &now)
{
    QList<Vessel> stale;
    for (const Vessel &vessel : vessels) {
        // A vessel whose hours were never updated is stale. Otherwise the age must exceed the
        // threshold: exactly at it is not stale yet, and an update time in the future gives a
        // negative age and is not stale.
        if (!vessel.engineHoursUpdatedAt || vessel.engineHoursUpdatedAt->secsTo(now) > staleThresholdSeconds)
            stale.append(vessel);
    }
    return stale;
}

std::optional<qint64> daysSinceHoursUpdate(const Vessel &vessel, const QDateTime &now)
{
    if (!vessel.engineHoursUpdatedAt)
        return std::nullopt;
    // Counts full 24-hour spans, not calendar days, and drops the remainder: 47 hours gives 1. No
    // value means the hours were never updated, which staleHoursMessage() words differently.
    return vessel.engineHoursUpdatedAt->msecsTo(now) / 86'400'000;
}

QString staleHoursMessage(const Vessel &vessel, const QDateTime &now)
{
    // The name is escaped because it is set between bold tags; a name holding < or & would
    // otherwise be read as markup.
    const QString name = u"<b>"_s + vessel.name.toHtmlEscaped() + u"</b>"_s;
    const auto days = daysSinceHoursUpdate(vessel, now);
    if (!days)
        return name + u" — engine hours have never been updated"_s;
    return name + u" — engine hours last updated %1 ago"_s.arg(LocaleFormat::counted(*days, u"day"));
}

TaskDueStatus dueStatusOn(const MaintenanceTask &task, const Vessel *vessel)
{
    // A task whose vessel is not found is judged at 0 hours. judgeOn() applies the same rule, so
    // both must change together.
    return task.dueStatus(vessel ? vessel->hours(task.hourSource) : 0.0);
}

namespace {
// Takes a ready judge, so that a pass over many tasks sets up the time and zone once instead of
// for each task.
TaskDueStatus judgeOn(const DueStatusJudge &judge, const MaintenanceTask &task, const Vessel *vessel)
{
    return judge.status(task, vessel ? vessel->hours(task.hourSource) : 0.0);
}

// The first vessel of each id, as the fleet's lookups find them.
QHash<QUuid, const Vessel *> vesselsByID(const QList<Vessel> &vessels)
{
    // The pointers lead into the caller's list and hold only as long as that list is neither
    // changed nor destroyed.
    QHash<QUuid, const Vessel *> byID;
    byID.reserve(vessels.size());
    for (const Vessel &vessel : vessels) {
        if (!byID.contains(vessel.id))
            byID.insert(vessel.id, &vessel);
    }
    return byID;
}
} // namespace

namespace {
// Whatever is neither overdue nor due soon falls to onTrack, a completed status included, so
// callers must leave completed tasks out first. The three parts then add up to the total.
void count(TaskCounts &counts, TaskDueStatus status)
{
    ++counts.total;
    switch (status) {
    case TaskDueStatus::overdue: ++counts.overdue; break;
    case TaskDueStatus::dueSoon: ++counts.dueSoon; break;
    default: ++counts.onTrack; break;
    }
}
} // namespace

TaskCounts vesselTaskCounts(const Vessel &vessel, const QList<MaintenanceTask> &tasks)
{
    // Reads the clock itself, unlike taskFigures(), which is given the time. One judge serves the
    // whole loop, so all tasks are judged at the same moment.
    const DueStatusJudge judge(Clock::now(), Clock::timeZone());
    TaskCounts counts;
    for (const MaintenanceTask &task : tasks) {
        if (task.vesselID == vessel.id && !task.isCompleted)
            count(counts, judgeOn(judge, task, &vessel));
    }
    return counts;
}

TaskCounts fleetTaskCounts(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks)
{
    const DueStatusJudge judge(Clock::now(), Clock::timeZone());
    const QHash<QUuid, const Vessel *> byID = vesselsByID(vessels);
    TaskCounts counts;
    for (const MaintenanceTask &task : tasks) {
        // Open tasks whose vessel is not in the fleet are counted too, judged at 0 hours.
        if (!task.isCompleted)
            count(counts, judgeOn(judge, task, byID.value(task.vesselID, nullptr)));
    }
    return counts;
}

// The one-off form of TaskMarks: judges every task, sums the marks and throws them away. A caller
// that shows the figures again and again can keep a TaskMarks and judge only the changed rows.
TaskFigures taskFigures(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks,
    const std::optional<QUuid> &selectedVesselID, const QDateTime &now, const QTimeZone &zone)
{
    TaskMarks marks;
    marks.judgeAll(vessels, tasks, now, zone);
    return marks.figures(vessels, tasks, selectedVesselID, now);
}

namespace {
// The place in the fleet of the first vessel of each id.
QHash<QUuid, qint32> fleetPlaces(const QList<Vessel> &vessels)
{
    QHash<QUuid, qint32> places;
    places.reserve(vessels.size());
    for (qsizetype i = 0; i < vessels.size(); ++i) {
        if (!places.contains(vessels[i].id))
            places.insert(vessels[i].id, qint32(i));
    }
    return places;
}

// The same places, looked up for every task of a fleet: the ids of a few vessels are compared in
// turn, which costs less than hashing each task's vessel id.
class PlaceFinder {
public:
    explicit PlaceFinder(const QList<Vessel> &vessels)
    {
        if (vessels.size() > fewVessels) {
            m_places = fleetPlaces(vessels);
            return;
        }
        m_ids.reserve(vessels.size());
        for (const Vessel &vessel : vessels)
            m_ids.append(vessel.id);
    }
    qint32 of(const QUuid &id) const
    {
        // Empty ids mean either a large fleet or no vessels at all. With no vessels the hash is
        // empty too, so the answer is -1.
        if (m_ids.isEmpty())
            return m_places.value(id, -1);
        for (qsizetype i = 0; i < m_ids.size(); ++i) {
            if (m_ids[i] == id)
                return qint32(i);
        }
        return -1;
    }

private:
    static constexpr qsizetype fewVessels = 16;
    QList<QUuid> m_ids; // with a few vessels
    QHash<QUuid, qint32> m_places; // with more
};
} // namespace

void TaskMarks::judgeAll(
    const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks, const QDateTime &now, const QTimeZone &zone)
{
    // Old marks may remain after the resize, but every row is judged below. With no tasks the last
    // row is -1 and the loop does not run.
    m_marks.resize(tasks.size());
    judgeRows(vessels, tasks, 0, tasks.size() - 1, now, zone);
}

void TaskMarks::judgeRows(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks, qsizetype first,
    qsizetype last, const QDateTime &now, const QTimeZone &zone)
{
    judgeRows(vessels, tasks, {{first, last}}, now, zone);
}

// Judges runs of rows, both ends included, and writes the result over their marks. The marks must
// already cover those rows, because rows are limited here by the size of the task list and not by
// that of the marks. Runs may overlap, which only judges a row twice.
void TaskMarks::judgeRows(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks,
    const QList<std::pair<qsizetype, qsizetype>> &runs, const QDateTime &now, const QTimeZone &zone)
{
    if (runs.isEmpty())
        return;
    // The judge and the place finder are made once for all runs, which is why many small edits are
    // better passed together than one call each.
    const DueStatusJudge judge(now, zone);
    const PlaceFinder places(vessels);
    for (const auto &[first, last] : runs) {
        for (qsizetype row = std::max<qsizetype>(first, 0); row <= last && row < tasks.size(); ++row) {
            const MaintenanceTask &task = tasks[row];
            Mark &mark = m_marks[row];
            mark.vessel = places.of(task.vesselID);
            mark.status = judgeOn(judge, task, mark.vessel >= 0 ? &vessels[mark.vessel] : nullptr);
        }
    }
}

void TaskMarks::removeRows(qsizetype first, qsizetype last)
{
    // The range is cut to the marks that exist. If nothing is left, as with 5 to 7 when there are
    // 4 marks, first exceeds last and nothing is removed.
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, m_marks.size() - 1);
    if (first <= last)
        m_marks.remove(first, last - first + 1);
}

void TaskMarks::insertRows(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks, qsizetype first,
    qsizetype last, const QDateTime &now, const QTimeZone &zone)
{
    first = std::clamp<qsizetype>(first, 0, m_marks.size());
    if (last < first)
        return;
    // Makes room before judging, so that the marks of later rows move along with their tasks. The
    // task list must already hold the new rows: for 2 to 3, two marks go in at 2 and the old mark
    // 2 becomes mark 4.
    m_marks.insert(first, last - first + 1, Mark());
    judgeRows(vessels, tasks, first, last, now, zone);
}

// Sums the marks in one pass without judging, so the result is only as fresh as the marks. The
// time given is merely stamped on the items; it does not change a status.
TaskFigures TaskMarks::figures(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks,
    const std::optional<QUuid> &selectedVesselID, const QDateTime &now) const
{
    TaskFigures figures;
    QList<TaskCounts> perPlace(vessels.size());
    // The selected vessel's tasks are found by their place in the fleet; a selection that names no
    // vessel still lists the tasks that carry its id.
    qint32 selectedPlace = -1;
    if (selectedVesselID) {
        for (qsizetype i = 0; i < vessels.size() && selectedPlace < 0; ++i) {
            if (vessels[i].id == *selectedVesselID)
                selectedPlace = qint32(i);
        }
    }
    const auto listed = [](const Mark &mark) {
        return mark.status == TaskDueStatus::overdue || mark.status == TaskDueStatus::dueSoon;
    };
    if (selectedPlace >= 0) {
        // Room for the selected vessel's items at once, rather than growing through thousands.
        figures.selectedVesselItems.reserve(std::count_if(m_marks.cbegin(), m_marks.cend(),
            [&](const Mark &mark) { return mark.vessel == selectedPlace && listed(mark); }));
    }
    // Bounded by both sizes, since titles and vessel ids are read from the task list by the mark's
    // row.
    for (qsizetype row = 0; row < m_marks.size() && row < tasks.size(); ++row) {
        const Mark &mark = m_marks[row];
        if (mark.status == TaskDueStatus::completed)
            continue;
        count(figures.fleet, mark.status);
        // The fleet counts take in every open task, while openInFleet leaves out those of no known
        // vessel: 10 open tasks, 2 of them without a vessel, give a total of 10 and openInFleet 8.
        if (mark.vessel >= 0) {
            ++figures.openInFleet;
            count(perPlace[mark.vessel], mark.status);
        }
        if (!selectedVesselID || !listed(mark))
            continue;
        const bool selected
            = selectedPlace >= 0 ? mark.vessel == selectedPlace : tasks[row].vesselID == *selectedVesselID;
        if (!selected)
            continue;
        // Both kinds carry `now` as their time; todayItems() relies on that when it puts them into
        // the day as one block.
        if (mark.status == TaskDueStatus::overdue)
            figures.selectedVesselItems.append({OverviewItem::Kind::overdueTask, now, tasks[row].title, u"Overdue"_s});
        else
            figures.selectedVesselItems.append({OverviewItem::Kind::dueSoonTask, now, tasks[row].title, u"Due Soon"_s});
    }
    // Marks name the first place of an id, so a vessel listed twice must be looked up through that
    // place; the counts at its second place stay zero.
    const QHash<QUuid, qint32> places = fleetPlaces(vessels);
    for (const Vessel &vessel : vessels)
        figures.byVessel.insert(vessel.id, perPlace[places.value(vessel.id)]);
    return figures;
}

// The pointers lead into the given list, which must outlive them unchanged; expiringDocuments()
// gives copies instead. The soonest expiry comes first, and documents of the same date keep their
// order.
QList<const ShipDocument *> expiringDocumentsIn(
    const QList<ShipDocument> &documents, const QDateTime &now, const QTimeZone &zone)
{
    // 0 to 90 whole days ahead: from the moment the count reaches 0 up to the one where it reaches 91.
    const qint64 from = wholeDaysBoundary(now, 0, zone).toMSecsSinceEpoch();
    const qint64 until = wholeDaysBoundary(now, 91, zone).toMSecsSinceEpoch();
    QList<const ShipDocument *> kept;
    for (const ShipDocument &document : documents) {
        if (!document.expiryDate)
            continue;
        // A date that gives no day count is kept, as the count's own rule has it.
        const qint64 expiry = document.expiryDate->toMSecsSinceEpoch();
        if (!document.expiryDate->isValid() || (expiry >= from && expiry < until))
            kept.append(&document);
    }
    // The loop let through only documents that have a date, so the comparison may dereference it.
    std::stable_sort(kept.begin(), kept.end(),
        [](const ShipDocument *a, const ShipDocument *b) { return *a->expiryDate < *b->expiryDate; });
    return kept;
}

QList<const ShipDocument *> expiredDocumentsIn(
    const QList<ShipDocument> &documents, const QDateTime &now, const QTimeZone &zone)
{
    // This is the same boundary at which expiringDocumentsIn() starts, so a document with a valid
    // date is never in both lists. One with an invalid date is left to that list alone.
    const qint64 notYet = wholeDaysBoundary(now, 0, zone).toMSecsSinceEpoch(); // a whole day past is -1
    QList<const ShipDocument *> kept;
    for (const ShipDocument &document : documents) {
        if (document.expiryDate && document.expiryDate->isValid() && document.expiryDate->toMSecsSinceEpoch() < notYet)
            kept.append(&document);
    }
    return kept;
}

namespace {
// Makes copies that no longer depend on the list the pointers lead into.
QList<ShipDocument> copied(const QList<const ShipDocument *> &documents)
{
    QList<ShipDocument> copies;
    copies.reserve(documents.size());
    for (const ShipDocument *document : documents)
        copies.append(*document);
    return copies;
}
} // namespace

QList<ShipDocument> expiringDocuments(const QList<ShipDocument> &documents, const QDateTime &now, const QTimeZone &zone)
{
    return copied(expiringDocumentsIn(documents, now, zone));
}

QList<ShipDocument> expiredDocuments(const QList<ShipDocument> &documents, const QDateTime &now, const QTimeZone &zone)
{
    return copied(expiredDocumentsIn(documents, now, zone));
}

QString dayCountText(int days)
{
    // Day 0 still reads "0d left", and -3 reads "3d expired". The number is widened before its
    // sign is turned, as the lowest int has no positive counterpart.
    return days < 0 ? u"%1d expired"_s.arg(-qint64(days)) : u"%1d left"_s.arg(days);
}

namespace {
// Whether a check completed at `completed` lies at most 30 whole days before `now` (one in the
// future does). Only a completion near the 30-day mark needs the calendar: a calendar day is 23 to
// 25 hours long, so fewer than 27 days' worth of hours is never more than 30 calendar days, and 34
// days' worth is always more.
bool withinLast30Days(const QDateTime &completed, const QDateTime &now, const QTimeZone &zone)
{
    constexpr qint64 dayMs = 86'400'000;
    const qint64 elapsed = completed.msecsTo(now);
    if (elapsed < 27 * dayMs)
        return true;
    if (elapsed > 34 * dayMs)
        return false;
    // Between the two marks the calendar decides: 30 whole days still count, 31 do not.
    return wholeDaysBetween(completed, now, zone) <= 30;
}
} // namespace

// Gives a row for each vessel that uses ISM, the most urgent first. Overdue and due soon come from
// the schedule, the open non-passed checks and the last 30 days from the records themselves.
QList<VesselISMStats> ismStats(const QList<Vessel> &vessels, const QList<ISMRecord> &records,
    const QList<ISMCheckDefinition> &scheduledChecks, const QDateTime &now, const QTimeZone &zone)
{
    QList<VesselISMStats> stats;
    QHash<QUuid, QList<qsizetype>> rowsOf; // a vessel listed twice has two rows
    QList<QUuid> using_;
    for (const Vessel &vessel : vessels) {
        if (!vessel.useISM)
            continue;
        // The stats and the ids handed to the schedule grow together, so schedules[i] belongs to
        // stats[i].
        rowsOf[vessel.id].append(stats.size());
        using_.append(vessel.id);
        VesselISMStats row;
        row.id = vessel.id;
        row.name = vessel.name;
        stats.append(row);
    }
    // Each schedule reads only its vessel's records, all read in one pass.
    const QList<QList<ISMScheduleItem>> schedules
        = ISMSchedule::itemsOfVessels(scheduledChecks, using_, records, now, zone);
    for (qsizetype i = 0; i < stats.size(); ++i) {
        for (const ISMScheduleItem &item : schedules[i]) {
            switch (ISMSchedule::dueStatus(item.daysDue)) {
            case ISMSchedule::DueStatus::overdue: ++stats[i].overdue; break;
            case ISMSchedule::DueStatus::dueSoon: ++stats[i].dueSoon; break;
            case ISMSchedule::DueStatus::onSchedule: break;
            }
        }
    }
    for (const ISMRecord &record : records) {
        const auto it = rowsOf.constFind(record.vesselID);
        if (it == rowsOf.constEnd())
            continue;
        // A check that did not pass counts as open whatever its age; only last30 looks at the
        // date.
        const bool open = !record.passed;
        const bool recent = withinLast30Days(record.completedDate, now, zone);
        for (const qsizetype row : *it) {
            stats[row].openNCs += open ? 1 : 0;
            stats[row].last30 += recent ? 1 : 0;
        }
    }
    // Sorting must come last, since the schedules and rowsOf find the rows by index. Overdue and
    // open checks weigh the same: 1 overdue with 2 open (3) comes before 2 overdue (2). Due soon
    // settles a tie, and after that fleet order.
    std::stable_sort(stats.begin(), stats.end(), [](const VesselISMStats &a, const VesselISMStats &b) {
        const int urgentA = a.overdue + a.openNCs;
        const int urgentB = b.overdue + b.openNCs;
        if (urgentA != urgentB)
            return urgentA > urgentB;
        return a.dueSoon > b.dueSoon;
    });
    return stats;
}

namespace {
// Keeps one sum per currency, in the order the currencies first appear. Amounts of different
// currencies are never added together.
void addAmount(QList<CurrencyAmount> &costs, const QString &currency, double amount)
{
    for (CurrencyAmount &cost : costs) {
        if (cost.currency == currency) {
            cost.amount += amount;
            return;
        }
    }
    costs.append({currency, amount});
}
QString currencyOf(const BunkeringRecord &record)
{
    // Trimming and upper case bring " usd" and "USD" into one sum; a blank code counts as USD.
    const QString code = record.currency.trimmed().toUpper();
    return code.isEmpty() ? u"USD"_s : code;
}
} // namespace

// One row per vessel in fleet order, also without records; records of vessels not in the list are
// skipped.
QList<FuelFigures> fuelFigures(const QList<Vessel> &vessels, const QList<BunkeringRecord> &records)
{
    QList<FuelFigures> rows;
    QHash<QUuid, qsizetype> rowOf;
    for (const Vessel &vessel : vessels) {
        rowOf.insert(vessel.id, rows.size());
        FuelFigures row;
        row.id = vessel.id;
        row.name = vessel.name;
        rows.append(row);
    }
    for (const BunkeringRecord &record : records) {
        const auto it = rowOf.constFind(record.vesselID);
        if (it == rowOf.constEnd())
            continue;
        FuelFigures &row = rows[*it];
        row.gallons += record.quantityGallons;
        addAmount(row.costs, currencyOf(record), record.chargedAmount());
        ++row.records;
    }
    return rows;
}

// Adds up rows rather than records, so it covers just the vessels in those rows. The id and name
// of the result are not filled in.
FuelFigures fuelTotals(const QList<FuelFigures> &rows)
{
    FuelFigures totals;
    for (const FuelFigures &row : rows) {
        totals.gallons += row.gallons;
        totals.records += row.records;
        for (const CurrencyAmount &cost : row.costs)
            addAmount(totals.costs, cost.currency, cost.amount);
    }
    return totals;
}

// Sums are joined, not converted: two currencies give two amounts with a plus between them.
// Without any cost the text is zero in USD.
QString costText(const QList<CurrencyAmount> &costs, const QLocale &locale)
{
    if (costs.isEmpty())
        return LocaleFormat::money(0, u"USD", 2, locale);
    QStringList parts;
    for (const CurrencyAmount &cost : costs)
        parts.append(LocaleFormat::money(cost.amount, cost.currency, 2, locale));
    return parts.join(u" + "_s);
}

// Costs in several currencies have no single average, so they give a dash. Without gallons a total
// gives a dash too, but a vessel's own row gives a price of 0, and nothing is divided. With 500
// spent on 200 gallons the price is 2.5, shown to three decimals.
QString averagePriceText(const FuelFigures &figures, bool isTotal, const QLocale &locale)
{
    if (figures.costs.size() > 1)
        return u"—"_s;
    const QString currency = figures.costs.isEmpty() ? u"USD"_s : figures.costs.first().currency;
    if (figures.gallons <= 0 && isTotal)
        return u"—"_s;
    const double amount = figures.costs.isEmpty() || figures.gallons <= 0 ? 0 : figures.costs.first().amount;
    return LocaleFormat::money(figures.gallons > 0 ? amount / figures.gallons : 0, currency, 3, locale);
}

QString departmentLabel(CrewBoardPost::Department department)
{
    if (department == CrewBoardPost::Department::all)
        return u"All Departments"_s;
    return rawValue(department);
}

// Judges the selected vessel's open tasks itself and passes them to the other overload, which a
// caller with TaskFigures at hand can call directly. Without a selection there are no task items.
QList<OverviewItem> todayItems(const QList<CalendarEvent> &events, const QList<CrewBoardPost> &posts,
    const QList<MaintenanceTask> &tasks, const std::optional<QUuid> &selectedVesselID,
    const std::optional<Vessel> &selectedVessel, const QDateTime &now, const QTimeZone &zone)
{
    QList<OverviewItem> taskItems;
    if (selectedVesselID) {
        const DueStatusJudge judge(now, zone);
        // A selected id without its vessel still lists the tasks that carry the id, judged at 0
        // hours.
        const Vessel *vessel = selectedVessel ? &*selectedVessel : nullptr;
        for (const MaintenanceTask &task : tasks) {
            if (task.vesselID != *selectedVesselID || task.isCompleted)
                continue;
            const TaskDueStatus status = judgeOn(judge, task, vessel);
            if (status == TaskDueStatus::overdue)
                taskItems.append({OverviewItem::Kind::overdueTask, now, task.title, u"Overdue"_s});
            else if (status == TaskDueStatus::dueSoon)
                taskItems.append({OverviewItem::Kind::dueSoonTask, now, task.title, u"Due Soon"_s});
        }
    }
    return todayItems(events, posts, std::move(taskItems), now, zone);
}

// Merges the day's events and agenda notices with task items that must all carry `now` as their
// time; they are put in as a block and not sorted.
QList<OverviewItem> todayItems(const QList<CalendarEvent> &events, const QList<CrewBoardPost> &posts,
    QList<OverviewItem> taskItems, const QDateTime &now, const QTimeZone &zone)
{
    const Day today(now, zone);
    QList<OverviewItem> items;
    for (const CalendarEvent &event : events) {
        // An event belongs to the day on which it starts, and a notice to the day on which it was
        // created.
        if (today.contains(event.startDate))
            items.append({OverviewItem::Kind::event, event.startDate, event.title, event.location});
    }
    for (const CrewBoardPost &post : posts) {
        if (post.type == CrewBoardPost::PostType::agenda && today.contains(post.createdAt)) {
            items.append({OverviewItem::Kind::agenda, post.createdAt, post.title.isEmpty() ? post.body : post.title,
                departmentLabel(post.department)});
        }
    }
    if (items.isEmpty())
        return taskItems; // all at `now`: already in order
    // The events and notices by time; the tasks, all at `now`, after those of the same time.
    std::stable_sort(
        items.begin(), items.end(), [](const OverviewItem &a, const OverviewItem &b) { return a.time < b.time; });
    // Finds the first item later than now. At 10:00, with items at 09:00, 10:00 and 14:00, that is
    // the third, so the tasks go in at 2: after the 10:00 item and before the 14:00 one.
    const auto later = std::upper_bound(items.cbegin(), items.cend(), now,
        [](const QDateTime &time, const OverviewItem &item) { return time < item.time; });
    const qsizetype at = later - items.cbegin();
    QList<OverviewItem> ordered;
    ordered.reserve(items.size() + taskItems.size());
    ordered.append(items.mid(0, at));
    ordered.append(std::move(taskItems));
    ordered.append(items.mid(at));
    return ordered;
}

QList<CrewBoardPost> crewBoardCardPosts(const QList<CrewBoardPost> &posts, const QDateTime &now)
{
    QList<CrewBoardPost> active;
    for (const CrewBoardPost &post : posts) {
        // A notice without an expiry stays, and so does one that expires at this very moment.
        if (!post.expiresAt || *post.expiresAt >= now)
            active.append(post);
    }
    std::stable_sort(active.begin(), active.end(), [](const CrewBoardPost &a, const CrewBoardPost &b) {
        if (a.isPinned != b.isPinned)
            return a.isPinned;
        return a.createdAt > b.createdAt;
    });
    // Cut only after sorting, so that the four kept are the pinned ones first and then the newest.
    if (active.size() > 4)
        active.resize(4);
    return active;
}

bool isNewPost(const CrewBoardPost &post, const QDateTime &now)
{
    // A post exactly at the limit is no longer new. One dated in the future gives a negative age
    // and counts as new.
    return post.createdAt.msecsTo(now) < newPostSeconds * 1000;
}

QString hoursRowLabel(HourSource source)
{
    return rawValue(source) + u" Hours"_s;
}

bool hoursRowShown(HourSource source, const std::optional<Vessel> &vessel)
{
    // With no vessel to go by, every row is shown.
    if (!vessel)
        return true;
    switch (source) {
    case HourSource::engine: return true;
    case HourSource::engine2: return vessel->numberOfEngines >= 2;
    case HourSource::engine3: return vessel->numberOfEngines >= 3;
    case HourSource::generator1: return vessel->hasGenerator;
    // Needs both the flag and the number, so a count of 2 does not show the row while hasGenerator
    // is off.
    case HourSource::generator2: return vessel->hasGenerator && vessel->numberOfGenerators >= 2;
    case HourSource::hydraulic: return vessel->hasHydraulic;
    }
    // Reached only by a value that none of the cases names; its row is shown.
    return true;
}

} // namespace HomeFigures
