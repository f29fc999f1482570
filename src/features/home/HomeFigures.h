#pragma once

#include "model/BunkeringRecord.h"
#include "model/CalendarEvent.h"
#include "model/CrewBoardPost.h"
#include "model/HourSource.h"
#include "model/ISMCheckDefinition.h"
#include "model/ISMRecord.h"
#include "model/MaintenanceTask.h"
#include "model/ShipDocument.h"
#include "model/ShipsLogEntry.h"
#include "model/Vessel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>

// The figures of the home dashboard, worked out from the store's collections and a clock reading.
//
// Nothing here is stored: the dashboard works a section's figures out again when the collections
// that section reads change, and the figures that depend on the time once a minute. Every fleet
// figure walks the fleet's vessels, so records of a vessel that no longer exists never count.
namespace HomeFigures {

// Engine hours last entered longer ago than this are stale: 30 days, in seconds.
inline constexpr qint64 staleThresholdSeconds = 2'592'000;
// A crew board post younger than this carries the "NEW" mark: six hours, in seconds.
inline constexpr qint64 newPostSeconds = 21'600;

// --- Header and numbers ---------------------------------------------------------------------------

// "Good Morning, " … " ☀️" by the hour of `now` in `zone`. The name is the trimmed display name;
// when that is blank, the part of the stored e-mail before its first "@" with each word
// capitalised; with no stored e-mail, "Captain".
QString greeting(
    const QDateTime &now, const QTimeZone &zone, const QString &displayName, const std::optional<QString> &storedEmail);

// --- Fleet totals ---------------------------------------------------------------------------------

struct FleetTotals {
    int vessels = 0;
    int openTasks = 0;
    int trips = 0;
    double distanceNM = 0;
    double underwayHours = 0;
    double fuelUsedGallons = 0;
    double engineHours = 0; // the vessels' main-engine meters added up
};

FleetTotals fleetTotals(
    const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks, const QList<ShipsLogEntry> &shipsLog);

// One row of the vessel statistics table: the vessel and its ship's log figures.
struct VesselLogFigures {
    QUuid id;
    QString name;
    QString type;
    double engineHours = 0;
    int trips = 0;
    double distanceNM = 0;
    double underwayHours = 0;
    double fuelUsedGallons = 0;
};

// One row per vessel, in collection order.
QList<VesselLogFigures> vesselLogFigures(const QList<Vessel> &vessels, const QList<ShipsLogEntry> &shipsLog);

// --- Stale engine hours ---------------------------------------------------------------------------

// Never entered, or entered more than the threshold before `now` (exactly 30 days is not stale; a
// date in the future never is). In collection order.
QList<Vessel> staleVessels(const QList<Vessel> &vessels, const QDateTime &now);
// Whole days since the last entry, cut toward zero; nothing when hours were never entered.
std::optional<qint64> daysSinceHoursUpdate(const Vessel &vessel, const QDateTime &now);
// The notice as rich text: the vessel's name (escaped) in bold, then what is stale.
QString staleHoursMessage(const Vessel &vessel, const QDateTime &now);

// --- Tasks ----------------------------------------------------------------------------------------

struct TaskCounts {
    int overdue = 0;
    int dueSoon = 0;
    int onTrack = 0; // on track or not yet due
    int total = 0; // open tasks: overdue + dueSoon + onTrack
    friend bool operator==(const TaskCounts &, const TaskCounts &) = default;
};

// A task's due status at the reading of its own meter on `vessel` (0 when there is no vessel).
TaskDueStatus dueStatusOn(const MaintenanceTask &task, const Vessel *vessel);
// The open tasks of one vessel by due status.
TaskCounts vesselTaskCounts(const Vessel &vessel, const QList<MaintenanceTask> &tasks);
// Every open task of the store, each judged on its own vessel.
TaskCounts fleetTaskCounts(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks);

// --- Documents ------------------------------------------------------------------------------------

// Documents whose expiry lies 0 to 90 whole days ahead, earliest first (stable).
QList<ShipDocument> expiringDocuments(
    const QList<ShipDocument> &documents, const QDateTime &now, const QTimeZone &zone);
// Documents whose expiry lies a whole day or more in the past, in collection order.
QList<ShipDocument> expiredDocuments(const QList<ShipDocument> &documents, const QDateTime &now, const QTimeZone &zone);
// The same two lists as places in `documents`, which they are valid for while it is left unchanged:
// a fleet's documents are not copied to count them and show a few.
QList<const ShipDocument *> expiringDocumentsIn(
    const QList<ShipDocument> &documents, const QDateTime &now, const QTimeZone &zone);
QList<const ShipDocument *> expiredDocumentsIn(
    const QList<ShipDocument> &documents, const QDateTime &now, const QTimeZone &zone);
// "12d left", "0d left", "3d expired".
QString dayCountText(int days);

// --- ISM ------------------------------------------------------------------------------------------

struct VesselISMStats {
    QUuid id;
    QString name;
    int overdue = 0;
    int dueSoon = 0;
    int openNCs = 0;
    int last30 = 0;
};

// The vessels that use ISM, most urgent first: the larger overdue + open non-conformities, then
// the larger due soon; otherwise the vessels' order. Records of other vessels never count.
QList<VesselISMStats> ismStats(const QList<Vessel> &vessels, const QList<ISMRecord> &records,
    const QList<ISMCheckDefinition> &scheduledChecks, const QDateTime &now, const QTimeZone &zone);

// --- Fuel bunkering -------------------------------------------------------------------------------

// An amount in one currency ("USD" when a record names none).
struct CurrencyAmount {
    QString currency;
    double amount = 0;
};

struct FuelFigures {
    QUuid id;
    QString name;
    double gallons = 0;
    QList<CurrencyAmount> costs; // one per currency, in the order they first appear
    int records = 0;
};

// One row per vessel in collection order, and the fleet's totals (id null, name empty).
QList<FuelFigures> fuelFigures(const QList<Vessel> &vessels, const QList<BunkeringRecord> &records);
FuelFigures fuelTotals(const QList<FuelFigures> &rows);
// The costs as every screen shows money (LocaleFormat::money), joined with " + "; 0 US dollars
// when there are none.
QString costText(const QList<CurrencyAmount> &costs, const QLocale &locale = QLocale());
// The cost per gallon with three decimals ("$3.500", "EUR 1.250"); a vessel without gallons
// reads 0. Costs in several currencies have no average, nor do totals without gallons: "—".
QString averagePriceText(const FuelFigures &figures, bool isTotal, const QLocale &locale = QLocale());

// --- Today's overview and the crew board card -----------------------------------------------------

struct OverviewItem {
    enum class Kind { event, agenda, overdueTask, dueSoonTask };
    Kind kind = Kind::event;
    QDateTime time;
    QString title;
    QString subtitle;
};

// Today's events of every vessel, today's agenda notices and the selected vessel's overdue and
// due-soon tasks (at `now`), by time; equal times keep that order.
QList<OverviewItem> todayItems(const QList<CalendarEvent> &events, const QList<CrewBoardPost> &posts,
    const QList<MaintenanceTask> &tasks, const std::optional<QUuid> &selectedVesselID,
    const std::optional<Vessel> &selectedVessel, const QDateTime &now, const QTimeZone &zone);
// The same with the task items already picked out (TaskFigures::selectedVesselItems).
QList<OverviewItem> todayItems(const QList<CalendarEvent> &events, const QList<CrewBoardPost> &posts,
    QList<OverviewItem> taskItems, const QDateTime &now, const QTimeZone &zone);

// --- One pass over the tasks ----------------------------------------------------------------------

// Everything the dashboard shows of the tasks, from one pass over them at one moment: the same
// figures as vesselTaskCounts, fleetTaskCounts, fleetTotals' open count and todayItems' task items,
// each task judged once.
struct TaskFigures {
    QHash<QUuid, TaskCounts> byVessel; // the open tasks of each vessel of the fleet
    TaskCounts fleet; // every open task, on its own vessel's meter (0 when its vessel is gone)
    int openInFleet = 0; // open tasks whose vessel is in the fleet
    QList<OverviewItem> selectedVesselItems; // the selected vessel's overdue and due-soon tasks, at `now`
};
TaskFigures taskFigures(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks,
    const std::optional<QUuid> &selectedVesselID, const QDateTime &now, const QTimeZone &zone);

// The due status of every task at one moment, one mark per row of the task list, so that the
// figures are summed from the marks without judging every task again: a task edited in place is
// judged again alone, and a change of the selected vessel judges nothing.
class TaskMarks {
public:
    // Judges every task at `now`.
    void judgeAll(
        const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks, const QDateTime &now, const QTimeZone &zone);
    // Judges again the tasks of rows `first` to `last`, edited in place since the marks were made
    // (the list has kept its rows), at the same moment as the others.
    void judgeRows(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks, qsizetype first, qsizetype last,
        const QDateTime &now, const QTimeZone &zone);
    // The same for several runs of rows (first, last) at once, with one judge for them all: a pull
    // that changed hundreds of tasks here and there tells of each run apart.
    void judgeRows(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks,
        const QList<std::pair<qsizetype, qsizetype>> &runs, const QDateTime &now, const QTimeZone &zone);
    // The list lost rows `first` to `last`: their marks go, the others keep theirs.
    void removeRows(qsizetype first, qsizetype last);
    // The list gained rows `first` to `last`: they are judged (at the moment of the others), the
    // others keep their marks. A pull that adds and removes a few tasks judges those alone.
    void insertRows(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks, qsizetype first, qsizetype last,
        const QDateTime &now, const QTimeZone &zone);
    // Whether there is a mark for every row of `tasks`.
    bool covers(const QList<MaintenanceTask> &tasks) const { return m_marks.size() == tasks.size(); }
    // The figures of taskFigures, from the marks; the overview's items carry `now`.
    TaskFigures figures(const QList<Vessel> &vessels, const QList<MaintenanceTask> &tasks,
        const std::optional<QUuid> &selectedVesselID, const QDateTime &now) const;

private:
    struct Mark {
        qint32 vessel = -1; // the task's vessel's place in the fleet; -1 when it has none
        TaskDueStatus status = TaskDueStatus::completed;
    };
    QList<Mark> m_marks;
};

// The figures of the other fleet sections, worked out in one go where the page needs several:
// the ship's log per vessel (the tiles and the statistics), the fuel per vessel and the ISM status
// of every vessel that uses ISM. Each is left empty unless asked for.
struct FleetFigures {
    QList<VesselLogFigures> shipsLog;
    QList<FuelFigures> fuel;
    QList<VesselISMStats> ism;
};

// "All Departments", "Deck", …
QString departmentLabel(CrewBoardPost::Department department);

// The posts not yet expired at `now`, pinned first, then the newest; at most four.
QList<CrewBoardPost> crewBoardCardPosts(const QList<CrewBoardPost> &posts, const QDateTime &now);
bool isNewPost(const CrewBoardPost &post, const QDateTime &now);

// --- Hour meters ----------------------------------------------------------------------------------

// The label of a meter's row ("Engine 1 Hours", …).
QString hoursRowLabel(HourSource source);
// Whether the form shows a meter's row for `vessel` (every row when there is no vessel).
bool hoursRowShown(HourSource source, const std::optional<Vessel> &vessel);

} // namespace HomeFigures

// Moved as bytes when a list of them grows: a vessel's overdue tasks can be thousands.
Q_DECLARE_TYPEINFO(HomeFigures::OverviewItem, Q_RELOCATABLE_TYPE);
