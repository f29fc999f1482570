#pragma once

#include "features/reports/ReportCatalog.h"
#include "features/reports/ReportOrderings.h"
#include "model/BunkeringRecord.h"
#include "model/CrewMember.h"
#include "model/EquipmentItem.h"
#include "model/GMDSSTestLog.h"
#include "model/GuestProfile.h"
#include "model/ISMRecord.h"
#include "model/MaintenanceTask.h"
#include "model/MarpolRecord.h"
#include "model/ServiceLog.h"
#include "model/ShipContact.h"
#include "model/ShipDocument.h"
#include "model/ShipsLogEntry.h"
#include "model/SubscriptionAccount.h"
#include "model/Vessel.h"
#include "model/VesselProfile.h"
#include "model/VoyagePlan.h"
#include "model/YardPeriod.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

class AppViewModel;

// Which records each report takes, and in which order. The record count of the centre and both
// file kinds of every report call the same selection, so a file holds exactly the records the
// centre counted: the count passes the centre's vessel (`ReportsState::effectiveVesselID`), an
// export the vessel the writer resolved (`ReportRequest::vesselID`).
//
// Rules shared by every selection:
// - a record is taken only when a vessel is given and the record's `vesselID` equals it (voyage
//   plans take every vessel's plans when none is given; subscriptions and the fleet have no
//   vessel);
// - an empty filter set and a switch that is off impose nothing;
// - the date range, when on, covers whole local days: from the start of the earlier day to the
//   end of the later one, also when the two were chosen in reverse;
// - the result is in the store's order unless the selection names another; every order is stable.
// Selections never change the store and keep nothing between calls.
namespace reports {

struct ReportsState;

// The centre's date range as whole days in the calendar's time zone, the bounds swapped when
// reversed; both ends are inclusive.
struct DateWindow {
    qint64 fromMSecs = 0;
    qint64 toMSecs = 0;

    bool contains(const QDateTime &date) const;
    QDateTime from() const;
    QDateTime to() const;
};
// None while the date filter is off.
std::optional<DateWindow> dateWindow(const ReportsState &state);

// ---- Record tests ---------------------------------------------------------------------------
// Each takes one record, the vessel of the caller's scope and, where it reads filters, the
// centre's state. The selections and counts below build each test once per call; these single
// forms are for callers that test one record.

template <typename Record>
bool belongsToVessel(const Record &record, const std::optional<QUuid> &vessel)
{
    return vessel && record.vesselID == *vessel;
}
// The vessel test, then the date range on the record's `date`.
bool belongsToVesselInDateRange(
    const MarpolRecord &record, const std::optional<QUuid> &vessel, const ReportsState &state);
bool belongsToVesselInDateRange(
    const GMDSSTestLog &record, const std::optional<QUuid> &vessel, const ReportsState &state);

// Vessel, open/completed switches, categories, trigger ("All" or the trigger's raw text) and the
// date range on the due date (a task without a due date passes the range).
bool taskMatchesFilters(const MaintenanceTask &task, const std::optional<QUuid> &vessel, const ReportsState &state);
// Vessel, categories, date range on the completion date.
bool serviceLogMatchesFilters(const ServiceLog &log, const std::optional<QUuid> &vessel, const ReportsState &state);
// Vessel, fuel types, date range.
bool bunkeringMatchesFilters(
    const BunkeringRecord &record, const std::optional<QUuid> &vessel, const ReportsState &state);
// Vessel, date range, captain.
bool shipsLogEntryMatchesFilters(
    const ShipsLogEntry &entry, const std::optional<QUuid> &vessel, const ReportsState &state);
// No captain chosen (or only blanks), or the entry's skipper equals it ignoring case and
// surrounding blanks.
bool matchesSelectedCaptain(const ShipsLogEntry &entry, const ReportsState &state);
// Vessel, passed only, failed only (both on: nothing passes), categories (exact text), date range
// on the completion date.
bool ismRecordMatchesFilters(const ISMRecord &record, const std::optional<QUuid> &vessel, const ReportsState &state);
// Vessel, systems, critical only.
bool equipmentMatchesFilters(const EquipmentItem &item, const std::optional<QUuid> &vessel, const ReportsState &state);
// Vessel, categories, expired only (an expiry date before now), expiring soon
// (`documentExpiresSoon`). A document without an expiry date fails either switch.
bool documentMatchesFilters(
    const ShipDocument &document, const std::optional<QUuid> &vessel, const ReportsState &state);
// Fewer than 31 whole days from now to `expiry`; a date already past passes too.
bool documentExpiresSoon(const QDateTime &expiry);
// Vessel, roles, emergency roles only, authorised dealers only.
bool contactMatchesFilters(const ShipContact &contact, const std::optional<QUuid> &vessel, const ReportsState &state);
// Vessel, active only, roles, expired certificates only, expiring certificates only.
bool includesCrewMember(const CrewMember &member, const std::optional<QUuid> &vessel, const ReportsState &state);
// Squawks and warranty items read no filter: an open one is a task not completed, a resolved or
// closed one is any service log of that kind.
bool isOpenSquawk(const MaintenanceTask &task, const std::optional<QUuid> &vessel);
bool isResolvedSquawk(const ServiceLog &log, const std::optional<QUuid> &vessel);
bool isOpenWarrantyClaim(const MaintenanceTask &task, const std::optional<QUuid> &vessel);
bool isClosedWarrantyClaim(const ServiceLog &log, const std::optional<QUuid> &vessel);
bool profileBelongsToVessel(const VesselProfile &profile, const std::optional<Vessel> &vessel);

// The voyage plan filters as typed: a minimum distance and a minimum number of legs (a whole
// number), both read as `locale` writes numbers or with a point, and a search text (trimmed,
// lower-cased). Text that reads as no such number sets no minimum.
struct VoyagePlanFilter {
    std::optional<double> minDistanceNM;
    std::optional<qint64> minLegs;
    QString search;
};
VoyagePlanFilter voyagePlanFilter(const ReportsState &state, const QLocale &locale = QLocale());

// ---- Selections, one per report ----------------------------------------------------------------
// `vessel` is the export vessel for a file and the centre vessel for the count and the pickers.

QList<MaintenanceTask> selectMaintenanceTasks(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel);
// Both service history reports, ordered by the centre's sort setting.
QList<ServiceLog> selectServiceLogs(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel);

// Open tasks and the service logs that closed items of one kind, each in the store's order.
struct OpenAndClosed {
    QList<MaintenanceTask> open;
    QList<ServiceLog> closed;
};
OpenAndClosed selectSquawks(const AppViewModel &vm, const std::optional<QUuid> &vessel);
OpenAndClosed selectWarrantyClaims(const AppViewModel &vm, const std::optional<QUuid> &vessel);
// The PDF's rows of squawks or warranty claims: the open items dated by their due date, then the
// closed ones by their completion, newest first (an open item before a closed one of the same
// moment, open items without a due date last).
QList<QStringList> datedRowsNewestFirst(const OpenAndClosed &items,
    const std::function<QStringList(const MaintenanceTask &)> &openRow,
    const std::function<QStringList(const ServiceLog &)> &closedRow);

// The CSV keeps the store's order, the PDF lists newest first.
QList<BunkeringRecord> selectBunkering(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel, ExportFormat format);
// The CSV keeps the store's order, the PDF (and the passage picker) lists newest first.
QList<ShipsLogEntry> selectShipsLog(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel, ExportFormat format);
QList<ISMRecord> selectISMRecords(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel);
// Newest first.
QList<MarpolRecord> selectMarpolRecords(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel);
QList<GMDSSTestLog> selectGMDSSTestLogs(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel);
// The crew roster and every kind of crew report.
QList<CrewMember> selectCrewMembers(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel);
QList<EquipmentItem> selectEquipment(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel);
QList<ShipDocument> selectDocuments(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel);
// The CSV keeps the store's order, the PDF lists by display name.
QList<ShipContact> selectContacts(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel, ExportFormat format);
// The plans of `vessel` (of every vessel when none is given) that pass the date range (whole
// days) and the voyage filters, newest first by creation.
QList<VoyagePlan> filteredVoyagePlans(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel);
// Every account that is not archived, whatever its vessel. The CSV keeps the store's order, the
// PDF lists by renewal.
QList<SubscriptionAccount> selectSubscriptions(const AppViewModel &vm, ExportFormat format);
// The guests of `vessel`, by name (the guest picker).
QList<GuestProfile> selectGuests(const AppViewModel &vm, const std::optional<QUuid> &vessel);
// The captains the Captain filter offers: the skippers of `vessel`'s passages (of every passage
// when none is given), blanks trimmed, empty ones skipped, one name per spelling that differs only
// in letter case (the first one met), in caseless order.
QStringList captainNames(const AppViewModel &vm, const std::optional<QUuid> &vessel);
// `text` without the spaces and tabs (and other horizontal blanks) at either end; line breaks stay.
QString trimmedHorizontally(const QString &text);

// The vessel summary describes the centre's vessel record (`ReportsState::selectedVessel`) with
// four figures no filter narrows.
struct VesselSummary {
    Vessel vessel;
    qint64 openTasks = 0;
    qint64 serviceLogs = 0;
    qint64 equipmentItems = 0;
    qint64 activeCrew = 0;
};
std::optional<VesselSummary> vesselSummary(const ReportsState &state, const AppViewModel &vm);

// The vessel of the list with this id; none without an id or such a vessel.
std::optional<Vessel> vesselWithID(const AppViewModel &vm, const std::optional<QUuid> &vessel);
// The first profile of the list that belongs to `vessel`.
std::optional<VesselProfile> profileOfVessel(const AppViewModel &vm, const std::optional<Vessel> &vessel);

// ---- Yard --------------------------------------------------------------------------------------

// The yard periods of `vessel`: its yard cache (written by the yard screen on every change and by
// each sync), else the periods the store holds for it. Nothing without a vessel.
QList<YardPeriod> yardPeriodsOfVessel(const AppViewModel &vm, const std::optional<QUuid> &vessel);
// A copy whose work orders keep the chosen statuses, trades and priorities (an empty choice keeps
// all) and whose punch list drops resolved items while resolved items are hidden.
YardPeriod narrowYardPeriod(YardPeriod period, const ReportsState &state);
// The source of every yard report: the periods of `vessel`, each narrowed; as many periods as
// there are, in their order, also when one loses every work order.
QList<YardPeriod> filteredYardPeriods(
    const ReportsState &state, const AppViewModel &vm, const std::optional<QUuid> &vessel);

} // namespace reports
