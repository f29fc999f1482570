/*
 * Chooses the records that a report lists, from the view model's lists, the resolved vessel and
 * the centre's filters in ReportsState. The list functions build one filter object, copy out the
 * records it accepts and, where the report has an order of its own, sort the copy; the view
 * model's lists stay untouched. The tests for single records build the same filter objects, so a
 * test and a list agree on what belongs. Yard periods take a different path: they come from a
 * stored cache entry first, with the last decoded entry kept in memory behind a mutex.
 */
#include "features/reports/ReportSelection.h"

#include "features/reports/ReportFilters.h"
#include "features/reports/ReportsState.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/YardPeriodStore.h"

#include <QMutex>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// Copies the accepted records in the order of the source. The later sorts are stable, so this
// order decides between records that tie, and it is the final order where no sort follows.
template <typename Record, typename Accepts>
QList<Record> select(const QList<Record> &source, const Accepts &accepts)
{
    QList<Record> kept;
    for (const Record &record : source) {
        if (accepts(record))
            kept.append(record);
    }
    return kept;
}

OpenAndClosed openAndClosed(const AppViewModel &vm, const std::optional<QUuid> &vessel, TaskKind kind)
{
    // The two halves come from different stores: open items are maintenance tasks, closed ones are
    // service logs of the same kind. ReportsState is not a parameter, so the centre's date range
    // and other filters have no effect on them.
    return {select(vm.tasks(), [&](const MaintenanceTask &t) { return isOpenItem(t, vessel, kind); }),
        select(vm.logs(), [&](const ServiceLog &l) { return isClosedItem(l, vessel, kind); })};
}

} // namespace

bool DateWindow::contains(const QDateTime &date) const
{
    const qint64 at = date.toMSecsSinceEpoch();
    // Both ends are included. toMSecs is the last millisecond of the last day, so an exclusive
    // test would lose a record stamped exactly then.
    return fromMSecs <= at && at <= toMSecs;
}

QDateTime DateWindow::from() const
{
    // Converting back in the zone the window was cut in makes the date shown for it the day that
    // was chosen.
    return QDateTime::fromMSecsSinceEpoch(fromMSecs, Clock::timeZone());
}

QDateTime DateWindow::to() const
{
    return QDateTime::fromMSecsSinceEpoch(toMSecs, Clock::timeZone());
}

std::optional<DateWindow> dateWindow(const ReportsState &state)
{
    // No window means no limit on dates, which differs from a window that contains nothing.
    if (!state.useDateFilter)
        return std::nullopt;
    const QTimeZone zone = Clock::timeZone();
    // The time of day is dropped in Clock's zone. A range from 10 March 15:00 to 12 March 09:00
    // thus runs from the start of the 10th to 23:59:59.999 on the 12th.
    QDate first = state.dateFrom.toTimeZone(zone).date();
    QDate last = state.dateTo.toTimeZone(zone).date();
    // Dates entered the wrong way round are exchanged, so the range covers the same days instead
    // of matching nothing.
    if (last < first)
        std::swap(first, last);
    // startOfDay() and endOfDay() ask the zone for the day's real limits, which matters where a
    // clock change skips midnight.
    return DateWindow {first.startOfDay(zone).toMSecsSinceEpoch(), last.endOfDay(zone).toMSecsSinceEpoch()};
}

// Like the single-record tests below, this one builds its filter for one call. To go through a
// whole list, build the filter once, as selectMarpolRecords() does.
bool belongsToVesselInDateRange(
    const MarpolRecord &record, const std::optional<QUuid> &vessel, const ReportsState &state)
{
    return VesselDateFilter(state, vessel)(record);
}

bool belongsToVesselInDateRange(
    const GMDSSTestLog &record, const std::optional<QUuid> &vessel, const ReportsState &state)
{
    return VesselDateFilter(state, vessel)(record);
}

bool taskMatchesFilters(const MaintenanceTask &task, const std::optional<QUuid> &vessel, const ReportsState &state)
{
    return TaskFilter(state, vessel)(task);
}

bool serviceLogMatchesFilters(const ServiceLog &log, const std::optional<QUuid> &vessel, const ReportsState &state)
{
    return ServiceLogFilter(state, vessel)(log);
}

bool bunkeringMatchesFilters(
    const BunkeringRecord &record, const std::optional<QUuid> &vessel, const ReportsState &state)
{
    return BunkeringFilter(state, vessel)(record);
}

bool shipsLogEntryMatchesFilters(
    const ShipsLogEntry &entry, const std::optional<QUuid> &vessel, const ReportsState &state)
{
    return ShipsLogFilter(state, vessel)(entry);
}

bool matchesSelectedCaptain(const ShipsLogEntry &entry, const ReportsState &state)
{
    // The filter is given the entry's own vessel, as the captain's part is the one asked here and
    // the vessel is not meant to decide.
    return ShipsLogFilter(state, entry.vesselID).matchesCaptain(entry);
}

bool ismRecordMatchesFilters(const ISMRecord &record, const std::optional<QUuid> &vessel, const ReportsState &state)
{
    return ISMFilter(state, vessel)(record);
}

bool equipmentMatchesFilters(const EquipmentItem &item, const std::optional<QUuid> &vessel, const ReportsState &state)
{
    return EquipmentFilter(state, vessel)(item);
}

bool documentMatchesFilters(const ShipDocument &document, const std::optional<QUuid> &vessel, const ReportsState &state)
{
    return DocumentFilter(state, vessel)(document);
}

bool documentExpiresSoon(const QDateTime &expiry)
{
    // Thirty days ahead counts as soon, 31 does not. There is no lower limit, so a negative number
    // of days passes as well.
    return daysFromNow(expiry) < 31;
}

bool contactMatchesFilters(const ShipContact &contact, const std::optional<QUuid> &vessel, const ReportsState &state)
{
    return ContactFilter(state, vessel)(contact);
}

bool includesCrewMember(const CrewMember &member, const std::optional<QUuid> &vessel, const ReportsState &state)
{
    return CrewFilter(state, vessel)(member);
}

bool isOpenSquawk(const MaintenanceTask &task, const std::optional<QUuid> &vessel)
{
    return isOpenItem(task, vessel, TaskKind::deficiencySquawk);
}

bool isResolvedSquawk(const ServiceLog &log, const std::optional<QUuid> &vessel)
{
    return isClosedItem(log, vessel, TaskKind::deficiencySquawk);
}

bool isOpenWarrantyClaim(const MaintenanceTask &task, const std::optional<QUuid> &vessel)
{
    return isOpenItem(task, vessel, TaskKind::warranty);
}

bool isClosedWarrantyClaim(const ServiceLog &log, const std::optional<QUuid> &vessel)
{
    return isClosedItem(log, vessel, TaskKind::warranty);
}

bool profileBelongsToVessel(const VesselProfile &profile, const std::optional<Vessel> &vessel)
{
    // Without a vessel no profile belongs, which profileOfVessel() relies on.
    return vessel && profile.vesselID == vessel->id;
}

VoyagePlanFilter voyagePlanFilter(const ReportsState &state, const QLocale &locale)
{
    VoyagePlanFilter filter;

    // Typed in the filter fields, as the user's locale writes numbers (or with a point).
    filter.minDistanceNM = LocaleFormat::readNumber(state.voyageMinDistanceText, locale);
    const std::optional<double> legs = LocaleFormat::readNumber(state.voyageMinLegsText, locale);
    // The field is free text, so just whole numbers are taken: "3" sets a minimum of 3, while
    // "2.5" leaves the filter without one. The bound keeps the cast inside qint64, whose largest
    // value is about 9.22e18; converting a larger double would be undefined.
    if (legs && std::trunc(*legs) == *legs && std::abs(*legs) < 9.0e18)
        filter.minLegs = qint64(*legs);

    // Trimmed and lowercased once here, so the text it is compared with has to be lowercased too.
    // A field of blanks becomes an empty search.
    filter.search = state.voyageNotesContains.trimmed().toLower();
    return filter;
}

QList<MaintenanceTask> selectMaintenanceTasks(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    return select(vm.tasks(), TaskFilter(state, vessel));
}

QList<ServiceLog> selectServiceLogs(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    QList<ServiceLog> logs = select(vm.logs(), ServiceLogFilter(state, vessel));
    // The centre's sort setting applies whatever the export format, so this function does not ask
    // for one.
    sortServiceLogs(logs, state.sortBy);
    return logs;
}

OpenAndClosed selectSquawks(const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    return openAndClosed(vm, vessel, TaskKind::deficiencySquawk);
}

OpenAndClosed selectWarrantyClaims(const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    return openAndClosed(vm, vessel, TaskKind::warranty);
}

QList<QStringList> datedRowsNewestFirst(const OpenAndClosed &items,
    const std::function<QStringList(const MaintenanceTask &)> &openRow,
    const std::function<QStringList(const ServiceLog &)> &closedRow)
{
    // Open rows are dated by when they are due, closed ones by when they were completed. A task
    // due on 5 May is listed above a log completed on 1 May. Open rows are added first and the
    // sort is stable, so on equal dates the open item comes first.
    QList<DatedRow> rows;
    rows.reserve(items.open.size() + items.closed.size());
    for (const MaintenanceTask &task : items.open)
        rows.append({task.dueDate, openRow(task)});
    for (const ServiceLog &log : items.closed)
        rows.append({log.completedDate, closedRow(log)});
    sortDatedRowsNewestFirst(rows);
    return rowsOfDatedRows(rows);
}

QList<BunkeringRecord> selectBunkering(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel, ExportFormat format)
{
    QList<BunkeringRecord> records = select(vm.bunkeringRecords(), BunkeringFilter(state, vessel));
    // The PDF lists newest first, while the CSV keeps the store's order. The ship's log, the
    // contacts and the subscriptions make the same distinction, each with its own order.
    if (format == ExportFormat::pdf)
        sortBunkeringNewestFirst(records);
    return records;
}

QList<ShipsLogEntry> selectShipsLog(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel, ExportFormat format)
{
    QList<ShipsLogEntry> entries = select(vm.shipsLog(), ShipsLogFilter(state, vessel));
    if (format == ExportFormat::pdf)
        sortShipsLogNewestFirst(entries);
    return entries;
}

QList<ISMRecord> selectISMRecords(const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    return select(vm.ismRecords(), ISMFilter(state, vessel));
}

QList<MarpolRecord> selectMarpolRecords(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    QList<MarpolRecord> records = select(vm.marpolRecords(), VesselDateFilter(state, vessel));
    // Sorted for both formats, as for the GMDSS tests and voyage plans; the function does not take
    // a format.
    sortByDateNewestFirst(records);
    return records;
}

QList<GMDSSTestLog> selectGMDSSTestLogs(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    QList<GMDSSTestLog> records = select(vm.gmdssTestLogs(), VesselDateFilter(state, vessel));
    sortByDateNewestFirst(records);
    return records;
}

QList<CrewMember> selectCrewMembers(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    return select(vm.crewMembers(), CrewFilter(state, vessel));
}

QList<EquipmentItem> selectEquipment(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    return select(vm.equipment(), EquipmentFilter(state, vessel));
}

QList<ShipDocument> selectDocuments(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    return select(vm.documents(), DocumentFilter(state, vessel));
}

QList<ShipContact> selectContacts(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel, ExportFormat format)
{
    QList<ShipContact> contacts = select(vm.contacts(), ContactFilter(state, vessel));
    if (format == ExportFormat::pdf)
        sortContactsByDisplayName(contacts);
    return contacts;
}

QList<VoyagePlan> filteredVoyagePlans(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    QList<VoyagePlan> plans = select(vm.voyagePlans(), VoyageFilter(state, vessel));
    sortByDateNewestFirst(plans);
    return plans;
}

QList<SubscriptionAccount> selectSubscriptions(const AppViewModel &vm, ExportFormat format)
{
    // The test takes the account alone: neither a vessel nor the centre's filters narrow the
    // subscriptions.
    QList<SubscriptionAccount> accounts = select(vm.subscriptions(), isListedSubscription);
    if (format == ExportFormat::pdf)
        sortSubscriptionsByRenewal(accounts);
    return accounts;
}

QList<GuestProfile> selectGuests(const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    QList<GuestProfile> guests
        = select(vm.guestProfiles(), [&](const GuestProfile &guest) { return belongsToVessel(guest, vessel); });
    sortGuestsByName(guests);
    return guests;
}

QStringList captainNames(const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    QStringList names;
    QSet<QString> seen;
    for (const ShipsLogEntry &entry : vm.shipsLog()) {
        // Without a vessel this test skips nothing, so the names come from the whole log.
        if (vessel && entry.vesselID != *vessel)
            continue;
        const QString name = trimmedHorizontally(entry.skipper);
        if (name.isEmpty())
            continue;
        // Spellings that differ in letter case count as one captain, and the first one met is
        // kept: "Captain 2" followed by " CAPTAIN 2" gives just "Captain 2". Sorting comes
        // afterwards, so the store's order decides which spelling survives.
        const QString key = name.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        names.append(name);
    }
    sortStringsCaseInsensitive(names);
    return names;
}

QString trimmedHorizontally(const QString &text)
{
    // Blank means a tab or a Unicode space separator, the no-break space included. Line breaks are
    // not in that category and stay, unlike with QString::trimmed().
    const auto blank = [](QChar ch) { return ch == u'\t' || ch.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    // The bound `end > begin` matters for a text of blanks: the first loop has then moved begin up
    // to end, this one stops at once and the result is empty.
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<VesselSummary> vesselSummary(const ReportsState &state, const AppViewModel &vm)
{
    const std::optional<Vessel> vessel = state.selectedVessel(vm);
    if (!vessel)
        return std::nullopt;
    const QUuid id = vessel->id;
    VesselSummary summary {*vessel};
    // The counts look at the vessel and ignore the date range and other filters. Both iterators
    // come from separate calls to tasks(), so the accessor has to hand out the same list each
    // time; the same goes for the counts below.
    summary.openTasks = std::count_if(vm.tasks().cbegin(), vm.tasks().cend(),
        [&](const MaintenanceTask &t) { return t.vesselID == id && !t.isCompleted; });
    summary.serviceLogs
        = std::count_if(vm.logs().cbegin(), vm.logs().cend(), [&](const ServiceLog &l) { return l.vesselID == id; });
    summary.equipmentItems = std::count_if(
        vm.equipment().cbegin(), vm.equipment().cend(), [&](const EquipmentItem &e) { return e.vesselID == id; });
    summary.activeCrew = std::count_if(vm.crewMembers().cbegin(), vm.crewMembers().cend(),
        [&](const CrewMember &m) { return m.vesselID == id && m.isActive; });
    return summary;
}

std::optional<Vessel> vesselWithID(const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    if (!vessel)
        return std::nullopt;
    for (const Vessel &candidate : vm.vessels()) {
        if (candidate.id == *vessel)
            return candidate;
    }
    return std::nullopt;
}

std::optional<VesselProfile> profileOfVessel(const AppViewModel &vm, const std::optional<Vessel> &vessel)
{
    for (const VesselProfile &profile : vm.vesselProfiles()) {
        if (profileBelongsToVessel(profile, vessel))
            return profile;
    }
    return std::nullopt;
}

namespace {
// The last cache entry decoded and its periods. A yard page reads its vessel's entry several
// times as it opens (its count, its picker, its first show), and decoding a fleet's entry takes
// milliseconds: the periods are a function of the bytes alone, so the same bytes give them again.
struct DecodedYardEntry {
    // Guards the bytes and the periods as a pair. A reader that saw new bytes with old periods
    // would return another entry's content.
    QMutex mutex;
    // Null until an entry has been decoded.
    QByteArray bytes;
    QList<YardPeriod> periods;
};
DecodedYardEntry &lastDecodedYardEntry()
{
    // Created at the first call, which C++ makes thread-safe, and shared by the whole process. It
    // holds a single entry, so switching between two vessels decodes again at each switch.
    static DecodedYardEntry entry;
    return entry;
}
} // namespace

QList<YardPeriod> yardPeriodsOfVessel(const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    if (!vessel)
        return {};
    DecodedYardEntry &last = lastDecodedYardEntry();
    if (const std::optional<QByteArray> stored = vm.defaults().data(YardCache::cacheKey(*vessel))) {
        {
            // The inner scope releases the lock before decoding. QMutex is not recursive, so still
            // holding it at the second lock below would block this thread for good.
            const QMutexLocker lock(&last.mutex);
            // Comparing the bytes makes explicit invalidation unnecessary: a rewritten entry
            // differs and is decoded anew. The null check is needed because a null QByteArray
            // equals an empty one, so an empty stored entry would otherwise match before anything
            // was decoded.
            if (!last.bytes.isNull() && *stored == last.bytes)
                return last.periods;
        }
        QByteArray read;
        if (std::optional<QList<YardPeriod>> cached = YardCache::read(vm.defaults(), *vessel, &read)) {
            const QMutexLocker lock(&last.mutex);
            // The bytes kept are those that read() handed back with the periods, not `stored`. The
            // entry could have been rewritten between the two reads, and the pair would then not
            // match.
            last.bytes = read;
            last.periods = *cached;
            return std::move(*cached);
        }
    }
    // Reached when the vessel has no cache entry or the entry cannot be read. An entry that is
    // read successfully takes precedence, even if its list of periods is empty.
    return select(vm.yardPeriods(), [&](const YardPeriod &p) { return p.vesselID == *vessel; });
}

YardPeriod narrowYardPeriod(YardPeriod period, const ReportsState &state)
{
    return YardNarrowing(state)(std::move(period));
}

QList<YardPeriod> filteredYardPeriods(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel)
{
    const YardNarrowing narrow(state);
    QList<YardPeriod> periods = yardPeriodsOfVessel(vm, vessel);
    // Iterating by non-const reference detaches this list from the copy in the decoded entry, with
    // which it may share its data. The cached periods therefore stay as they were read. The loop
    // replaces periods in place and drops none, so their number and order are kept.
    for (YardPeriod &period : periods)
        period = narrow(std::move(period));
    return periods;
}

} // namespace reports
