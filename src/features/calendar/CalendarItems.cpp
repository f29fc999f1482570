/*
 * Turns the store's collections into lists keyed by day, so that a month grid and a day panel can
 * look days up instead of scanning. The sources and settings are gathered first; the index build
 * then filters by vessel, places each item on a date in the settings' zone and fills one hash per
 * part. The free functions supply the filtering, the check schedule, the grid slots and the due
 * texts. The day getters sort a copy of a day's list, so the hashes keep the order in which they
 * were built. Lookups need the same settings as the build, or an event's run flags no longer match
 * the days it was filed under.
 */
#include "features/calendar/CalendarItems.h"

#include "model/Clock.h"
#include "model/DueStatusJudge.h"
#include "model/HashSupport.h"
#include "model/JsonCoding.h"
#include "store/AppViewModel.h"
#include "store/ISMCheckLibrary.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

using namespace Qt::Literals::StringLiterals;

// The day is not part of the id, so it tells chips apart within one cell but not across cells:
// with weeks starting on Sunday, the Tuesday, Wednesday and Thursday chips of a Monday to Friday
// event share one id.
QString EventChipInfo::id() const
{
    const auto flag = [](bool value) { return value ? u"_true"_s : u"_false"_s; };
    return JsonValues::uuidText(event.id) + flag(isStartOfRun) + flag(isEndOfRun) + flag(isStartOfWeek)
        + flag(isEndOfWeek);
}

// Covers the same five members as the defaulted equality, so equal chips hash alike, as QHash and
// QSet require.
size_t qHash(const EventChipInfo &chip, size_t seed)
{
    return qHashMulti(seed, chip.event, chip.isStartOfRun, chip.isEndOfRun, chip.isStartOfWeek, chip.isEndOfWeek);
}

CalendarSources CalendarSources::of(const AppViewModel &vm)
{
    CalendarSources sources;
    sources.vesselID = vm.selectedVesselID();
    sources.tasks = vm.tasks();
    sources.ismRecords = vm.ismRecords();
    sources.scheduledChecks = ISMCheckLibrary::shared().scheduledChecks();
    sources.crewMembers = vm.crewMembers();
    sources.guestProfiles = vm.guestProfiles();
    sources.calendarEvents = vm.calendarEvents();
    const AppViewModel *store = &vm;
    // Holds a plain pointer to the view model, so these sources must not be used after it is
    // destroyed. The meters are read when the function is called, not when the sources are
    // gathered.
    sources.hours = [store](HourSource source) { return store->currentHours(source); };
    return sources;
}

CalendarSettings CalendarSettings::current()
{
    CalendarSettings settings;
    settings.zone = Clock::timeZone();
    // Qt numbers Monday 1 to Sunday 7.
    settings.firstWeekday = static_cast<int>(settings.locale.firstDayOfWeek()) % 7 + 1;
    return settings;
}

// Moves Qt's Monday-first numbers to Sunday-first ones: Monday 1 becomes 2, Saturday 6 becomes 7,
// and Sunday 7 wraps to 1.
int CalendarSettings::weekday(const QDate &date) const
{
    return date.dayOfWeek() % 7 + 1;
}

namespace CalendarItems {

QList<std::optional<QDate>> monthDays(const QDate &month, int firstWeekday)
{
    // Any day of the month may be passed, since only its year and month are used. An invalid date
    // gives an empty list, not a grid of blanks.
    const QDate start(month.year(), month.month(), 1);
    if (!start.isValid())
        return {};
    QList<std::optional<QDate>> daySlots;
    const int weekday = start.dayOfWeek() % 7 + 1;
    // Adding 7 keeps the remainder from going negative. With Monday first (2), a month starting on
    // Wednesday (4) gets 2 blanks, and one starting on Sunday (1) gets (1 - 2 + 7) % 7 = 6.
    const int leading = (weekday - firstWeekday + 7) % 7;
    for (int i = 0; i < leading; ++i)
        daySlots.append(std::nullopt);
    for (int d = 0; d < start.daysInMonth(); ++d)
        daySlots.append(start.addDays(d));
    // Fills up the last week row: 2 blanks and 31 days make 33 slots, so two more are added to
    // reach 35.
    while (daySlots.size() % 7 != 0)
        daySlots.append(std::nullopt);
    return daySlots;
}

QStringList weekdaySymbols(const QLocale &locale, int firstWeekday)
{
    QStringList sundayFirst;
    for (int day = 1; day <= 7; ++day)
        sundayFirst.append(locale.dayName(day == 1 ? 7 : day - 1, QLocale::ShortFormat));
    // The clamp keeps both slices within the seven names. For 2 the first slice runs from Monday
    // to Saturday and the second adds Sunday.
    const int f = std::clamp(firstWeekday, 1, 7);
    return sundayFirst.mid(f - 1) + sundayFirst.mid(0, f - 1);
}

QList<MaintenanceTask> allTasks(const CalendarSources &sources)
{
    if (!sources.vesselID) {
        qDebug().noquote() << u"⚠️ CalendarView: no selectedVesselID"_s;
        return {};
    }
    QList<MaintenanceTask> kept;
    for (const MaintenanceTask &task : sources.tasks) {
        if (task.vesselID == *sources.vesselID && !task.isCompleted)
            kept.append(task);
    }
    return kept;
}

QList<ISMScheduleItem> ismSchedule(const CalendarSources &sources, const QDateTime &now, const QTimeZone &zone)
{
    QList<ISMScheduleItem> items;
    if (!sources.vesselID)
        return items;
    // The latest completion of the vessel's records, by definition id and by display title.
    QHash<QUuid, QDateTime> latestByDefinition;
    QHash<QString, QDateTime> latestByTitle;
    const auto keepLatest = [](auto &hash, const auto &key, const QDateTime &date) {
        auto it = hash.find(key);
        if (it == hash.end())
            hash.insert(key, date);
        else if (date > *it)
            *it = date;
    };
    for (const ISMRecord &record : sources.ismRecords) {
        if (record.vesselID != *sources.vesselID)
            continue;
        if (record.checkDefinitionID)
            keepLatest(latestByDefinition, *record.checkDefinitionID, record.completedDate);
        // Records that carry a definition id are entered by title as well, so a check can be
        // matched either way.
        keepLatest(latestByTitle, record.displayTitle(), record.completedDate);
    }
    for (const ISMCheckDefinition &definition : sources.scheduledChecks) {
        std::optional<QDateTime> last;
        if (auto it = latestByDefinition.constFind(definition.id); it != latestByDefinition.cend())
            last = *it;
        // The title match replaces the id match only when it is later, so the newest completion
        // counts however the record was linked.
        if (auto it = latestByTitle.constFind(definition.title); it != latestByTitle.cend() && (!last || *it > *last))
            last = *it;
        // A check that was never completed is due now. Otherwise the days are added in the
        // calendar's zone, which keeps the local time of day across a clock change: an interval of
        // 30 days after 1 March gives 31 March.
        const QDateTime nextDue = last ? last->toTimeZone(zone).addDays(definition.intervalDays) : now;
        // An invalid completion date gives an invalid due date, which has no day to be filed
        // under. Each item returned therefore has a valid nextDue, which the index build
        // dereferences unchecked.
        if (!nextDue.isValid())
            continue;
        ISMScheduleItem item;
        item.definition = definition;
        item.lastCompleted = last;
        item.nextDue = nextDue;
        item.daysDue = wholeDaysBetween(now, nextDue, zone);
        items.append(item);
    }
    return items;
}

QString taskDueText(const MaintenanceTask &task, const QDateTime &now, const QTimeZone &zone)
{
    if (!task.dueDate)
        return {};
    // Negative once the due date has passed, so the sign is dropped for display: -3 reads "Overdue
    // 3d".
    const int n = wholeDaysBetween(now, *task.dueDate, zone);
    if (n < 0)
        return u"Overdue %1d"_s.arg(-n);
    if (n == 0)
        return u"Due today"_s;
    return u"In %1d"_s.arg(n);
}

QString ismDueText(qint64 daysDue)
{
    if (daysDue < 0)
        return u"Overdue by %1d"_s.arg(-daysDue);
    if (daysDue == 0)
        return u"Due today"_s;
    return u"Due in %1d"_s.arg(daysDue);
}

} // namespace CalendarItems

namespace {

QString trimmedSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only spaces and tabs count as blank; line breaks stay, unlike with QString::trimmed. Text
    // made up only of blanks comes back empty.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<QDate> birthdayIn(int year, const QDate &birth)
{
    // No birthday before the person was born.
    if (!birth.isValid() || year < birth.year())
        return std::nullopt;
    QDate date(year, birth.month(), birth.day());
    // Someone born on 29 February is shown on 28 February in common years: a birth on 29 February
    // 2000 falls on 28 February in 2023 and on the 29th in 2024.
    if (!date.isValid() && birth.month() == 2 && birth.day() == 29)
        date = QDate(year, 2, 28);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

CalendarIndexes CalendarIndexes::build(
    const CalendarSources &sources, int displayedYear, const QDateTime &now, const CalendarSettings &settings)
{
    CalendarIndexes indexes;
    indexes.rebuild(allParts, sources, displayedYear, now, settings);
    return indexes;
}

void CalendarIndexes::rebuild(int parts, const CalendarSources &sources, int displayedYear, const QDateTime &now,
    const CalendarSettings &settings)
{
    // One moment and one zone for the whole build: every task's status reads the clock and the
    // zone, and looking the system zone up for each of thousands of tasks costs more than the rest.
    const Clock::Override pinned(now, settings.zone);
    // Each selected part clears its own results before refilling them, so repeated rebuilds do not
    // pile up entries, and parts that were not asked for keep their old contents.
    if (parts & tasks) {
        allTasks = CalendarItems::allTasks(sources);
        overdueCount = dueSoonCount = onTrackCount = 0;
        tasksByDate.clear();
        const QDate today = settings.day(now);
        // Judged at one moment by the day boundaries worked out once, each meter read once: a
        // fleet's vessel has thousands of open tasks.
        const DueStatusJudge judge(now, settings.zone);
        // One slot per row of the hour source table, indexed by the enumerator's value, which must
        // therefore stay below the row count. An empty slot means not read yet, so a reading of 0
        // is not fetched twice.
        std::array<std::optional<double>, RawEnumTable<HourSource>::rows.size()> readings;
        for (const MaintenanceTask &task : std::as_const(allTasks)) {
            std::optional<double> &reading = readings[std::size_t(task.hourSource)];
            if (!reading)
                reading = sources.hours ? sources.hours(task.hourSource) : 0.0;
            const TaskDueStatus status = judge.status(task, *reading);
            switch (status) {
            case TaskDueStatus::overdue: ++overdueCount; break;
            case TaskDueStatus::dueSoon: ++dueSoonCount; break;
            case TaskDueStatus::onTrack: ++onTrackCount; break;
            default: break;
            }
            // Urgent tasks whose due moment has passed, or that have no due date, are gathered on
            // today. On 10 May an overdue task dated 2 May moves to the 10th, while one due soon
            // on 14 May stays there. A task that is not urgent and has no date is counted but
            // appears on no day.
            const bool urgent = status == TaskDueStatus::overdue || status == TaskDueStatus::dueSoon;
            std::optional<QDate> day;
            if (!task.dueDate)
                day = urgent ? std::optional(today) : std::nullopt;
            else
                day = urgent && *task.dueDate < now ? today : settings.day(*task.dueDate);
            if (day)
                tasksByDate[*day].append(task);
        }
        if (sources.vesselID) {
            qDebug().noquote() << u"📅 CalendarView allTasks: vesselID=%1, total=%2, matched=%3, overdue=%4"_s
                                      .arg(sources.vesselID->toString(QUuid::WithoutBraces).left(8).toLower())
                                      .arg(sources.tasks.size())
                                      .arg(allTasks.size())
                                      .arg(overdueCount);
        }
    }

    if (parts & ismChecks) {
        ismItemsByDate.clear();
        // Late checks stay on the day they fell due, unlike late tasks, which move to today.
        for (const ISMScheduleItem &item : CalendarItems::ismSchedule(sources, now, settings.zone))
            ismItemsByDate[settings.day(*item.nextDue)].append(item);
    }

    // Without a selected vessel this lets all crew, guests and events through, whereas the task
    // and check lists are then empty.
    const auto ofVessel
        = [&sources](const QUuid &vesselID) { return !sources.vesselID || vesselID == *sources.vesselID; };
    if (parts & birthdays) {
        birthdaysByDate.clear();
        for (const CrewMember &member : sources.crewMembers) {
            if (!ofVessel(member.vesselID) || !member.dateOfBirth)
                continue;
            const QDate birth = settings.day(*member.dateOfBirth);
            const std::optional<QDate> date = birthdayIn(displayedYear, birth);
            if (!date)
                continue;
            // With one of the two names missing, the joining space is left at an end and trimmed
            // off; with both missing the result is empty and takes the fallback.
            QString name = trimmedSpaces(member.firstName + u' ' + member.lastName);
            if (name.isEmpty())
                name = u"Unknown"_s;
            // The id is new on each rebuild, so it cannot be used to recognise the same birthday
            // later, and entries from two builds never compare equal. The age is the one reached
            // in the displayed year: born in 1980, shown in 2024, gives 44.
            birthdaysByDate[*date].append({QUuid::createUuid(), name, BirthdayEvent::Kind::crew, *date,
                std::max(0, displayedYear - birth.year())});
        }
        for (const GuestProfile &guest : sources.guestProfiles) {
            if (!ofVessel(guest.vesselID) || !guest.dateOfBirth)
                continue;
            const QDate birth = settings.day(*guest.dateOfBirth);
            const std::optional<QDate> date = birthdayIn(displayedYear, birth);
            if (!date)
                continue;
            birthdaysByDate[*date].append({QUuid::createUuid(), guest.displayName(), BirthdayEvent::Kind::guest, *date,
                std::max(0, displayedYear - birth.year())});
        }
    }

    if (parts & events) {
        eventsByDate.clear();
        for (const CalendarEvent &event : sources.calendarEvents) {
            if (!ofVessel(event.vesselID))
                continue;
            const QDate first = settings.day(event.startDate);
            // An end that is missing, or not after the start, makes a one-day event.
            const QDate last = event.endDate && *event.endDate > event.startDate ? settings.day(*event.endDate) : first;
            // An event is entered on at most 15 days, its first and the 14 after it, which bounds
            // the work and memory a very long one can take.
            const qint64 span = std::clamp<qint64>(first.daysTo(last), 0, 14);
            for (qint64 k = 0; k <= span; ++k)
                eventsByDate[first.addDays(k)].append(event);
        }
    }
}

QList<EventChipInfo> CalendarIndexes::eventChips(const QDate &day, const CalendarSettings &settings) const
{
    const auto found = eventsByDate.constFind(day);
    if (found == eventsByDate.cend())
        return {};
    QList<CalendarEvent> events = *found;
    // Sorting by id gives events the same relative order in each cell they share, so the pieces of
    // a run do not swap places from one day to the next.
    std::sort(events.begin(), events.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
        return JsonValues::uuidText(a.id) < JsonValues::uuidText(b.id);
    });
    const int weekday = settings.weekday(day);
    QList<EventChipInfo> chips;
    chips.reserve(events.size());
    for (const CalendarEvent &event : std::as_const(events)) {
        const QDate first = settings.day(event.startDate);
        // Must work out the first and last day as the index build does, or the run flags would
        // disagree with the days the event is filed under.
        const QDate last = event.endDate && *event.endDate > event.startDate ? settings.day(*event.endDate) : first;
        // With weeks starting on Sunday, a Friday to Tuesday event has its start of run on Friday,
        // end of week on Saturday, start of week on Sunday, no flag on Monday and end of run on
        // Tuesday.
        chips.append(
            {event, day == first, day == last, weekday == settings.firstWeekday, weekday == settings.lastWeekday()});
    }
    return chips;
}

QList<MaintenanceTask> CalendarIndexes::dayTasks(const QDate &day) const
{
    // Today holds every overdue task of a fleet: their places are sorted, not the tasks.
    const QList<MaintenanceTask> tasks = tasksByDate.value(day);
    // Holds positions into the list: titles C, A, B give the order 1, 2, 0. Equal titles keep
    // their store order because the sort is stable. The comparison is by character code, so "Z"
    // comes before "a".
    std::vector<qsizetype> order(tasks.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&tasks](qsizetype a, qsizetype b) { return tasks[a].title < tasks[b].title; });
    QList<MaintenanceTask> sorted;
    sorted.reserve(tasks.size());
    for (const qsizetype i : order)
        sorted.append(tasks[i]);
    return sorted;
}

QList<BirthdayEvent> CalendarIndexes::dayBirthdays(const QDate &day) const
{
    QList<BirthdayEvent> birthdays = birthdaysByDate.value(day);
    // Equal names keep the build order, which puts crew before guests.
    std::stable_sort(birthdays.begin(), birthdays.end(),
        [](const BirthdayEvent &a, const BirthdayEvent &b) { return a.name < b.name; });
    return birthdays;
}

QList<CalendarEvent> CalendarIndexes::dayEvents(const QDate &day) const
{
    QList<CalendarEvent> events = eventsByDate.value(day);
    // Compares full start moments, so an event running since an earlier day precedes those that
    // start on this one. A day without events gives an empty list.
    std::stable_sort(events.begin(), events.end(),
        [](const CalendarEvent &a, const CalendarEvent &b) { return a.startDate < b.startDate; });
    return events;
}
