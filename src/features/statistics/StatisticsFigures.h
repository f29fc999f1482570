#pragma once

#include "model/EquipmentItem.h"
#include "model/MaintenanceTask.h"
#include "model/ServiceLog.h"
#include "model/ShipContact.h"
#include "model/ShipDocument.h"
#include "model/TaskCategory.h"
#include "model/Vessel.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

// The figures of the statistics screen for the selected vessel, worked out afresh on every redraw:
// the cost series of its service records, its tasks by category and its registers in brief.
namespace StatisticsFigures {

// --- Service costs --------------------------------------------------------------------------------

struct MonthValue {
    QDate month; // the first day of the month
    QString label; // "Mar 2025"
    double value = 0;
};
struct CategoryCost {
    QString category;
    double cost = 0;
};
struct HoursPoint {
    double hours = 0;
    double cost = 0;
    QString category;
};

// The cost figures count what a record cost with its parts (ServiceLog::totalCost), as the service
// history's totals do. A record is costed when it has a cost (0 counts) or a priced part.
// Costed records added up, and their average.
double totalSpent(const QList<ServiceLog> &logs);
double averagePerService(const QList<ServiceLog> &logs);
// Cost per month of the costed records, oldest month first; only months with a cost.
QList<MonthValue> monthlyCostSeries(const QList<ServiceLog> &logs, const QTimeZone &zone, const QLocale &locale = {});
// Cost per category of the costed records, highest first; equal totals in category order.
QList<CategoryCost> costByCategorySeries(const QList<ServiceLog> &logs);
// Records per month (costed or not), oldest month first.
QList<MonthValue> servicesPerMonthSeries(
    const QList<ServiceLog> &logs, const QTimeZone &zone, const QLocale &locale = {});
// One point per costed record, in the records' order.
QList<HoursPoint> engineHoursCostPoints(const QList<ServiceLog> &logs);

// --- Chart axes ------------------------------------------------------------------------------------

// A value axis a reader can trust: its ends and every tick on a round step (1, 2 or 5 times a
// power of ten), about five ticks, the step a whole number where the figures are counts.
struct AxisScale {
    double minimum = 0;
    double maximum = 1;
    double step = 1;
    int ticks = 2; // from minimum to maximum inclusive
};
// From 0 to above `highest`, with room above it: counts and amounts.
AxisScale axisFromZero(double highest, bool whole);
// Over the figures' own range, from the round step below the lowest to the one above the highest
// (never below 0): engine hours, which start far from 0.
AxisScale axisOver(double lowest, double highest, bool whole);

// --- Tasks by category ----------------------------------------------------------------------------

struct CategoryTaskCounts {
    TaskCategory category = TaskCategory::other;
    int overdue = 0;
    int dueSoon = 0;
    int onSchedule = 0; // on track only; tasks not yet due are in no column
    int completed = 0;
    int open = 0; // every open task, not-yet-due ones included
};

// Each task is judged at the reading of its own meter on `vessel` (0 without one).
// The health table: categories with any task of the vessel, completed ones included; those with
// overdue tasks first, then due soon, then the rest, each by overdue + due soon, larger first.
QList<CategoryTaskCounts> categoryHealth(
    const std::optional<Vessel> &vessel, const std::optional<QUuid> &vesselID, const QList<MaintenanceTask> &tasks);
// The count grid: categories with open tasks, by 100 × overdue + due soon, larger first.
QList<CategoryTaskCounts> categoryCounts(
    const std::optional<Vessel> &vessel, const std::optional<QUuid> &vesselID, const QList<MaintenanceTask> &tasks);
// Completed against the counted tasks (overdue, due soon, on track, completed), cut to a whole
// percentage; 0 with nothing counted.
int progressPercent(const CategoryTaskCounts &counts);

// --- Everything at once -----------------------------------------------------------------------------

// The figures of the screen for one vessel, worked out in one pass over its service records and one
// over the tasks: what the functions above give one by one, from lists that may be the store's
// whole collections (the vessel's records are picked here). Touches nothing but its arguments, so
// it runs on a worker thread over a snapshot of the store's lists.
struct Summary {
    double totalSpent = 0;
    double averagePerService = 0;
    qsizetype services = 0;
    QList<MonthValue> monthlyCost;
    QList<CategoryCost> costByCategory;
    QList<MonthValue> servicesPerMonth;
    // The cost against engine hours of every costed record, as engineHoursCostPoints gives them, but
    // only the points that can be told apart on the chart: of those falling in one cell of a grid
    // of `hoursCells` × `costCells` over the axes' ranges, the first of the category drawn on top
    // (the last to appear). The ranges and the category list come from every point.
    QList<HoursPoint> hoursPoints;
    qsizetype costedServices = 0; // the points before thinning
    QStringList pointCategories; // in the order they first appear, the chart's series order
    double lowestHours = 0;
    double highestHours = 0;
    double highestCost = 0;
    QList<CategoryTaskCounts> categoryCounts;
    QList<CategoryTaskCounts> categoryHealth;
};
inline constexpr int hoursCells = 600;
inline constexpr int costCells = 100;

Summary summarize(const std::optional<Vessel> &vessel, const std::optional<QUuid> &vesselID,
    const QList<ServiceLog> &logs, const QList<MaintenanceTask> &tasks, const QTimeZone &zone,
    const QLocale &locale = {});
// The two halves of it, to be worked out side by side: the figures of the service records (the
// tasks' left empty), and those of the tasks (the by-category counts only), added to the first.
Summary summarizeLogs(const std::optional<QUuid> &vesselID, const QList<ServiceLog> &logs, const QTimeZone &zone,
    const QLocale &locale = {});
Summary summarizeTasks(
    const std::optional<Vessel> &vessel, const std::optional<QUuid> &vesselID, const QList<MaintenanceTask> &tasks);
void addTaskFigures(Summary &summary, Summary &&tasks);

// --- Registers in brief ---------------------------------------------------------------------------

template <typename T>
QList<T> ofVessel(const QList<T> &records, const std::optional<QUuid> &vesselID)
{
    QList<T> kept;
    if (!vesselID)
        return kept;
    for (const T &record : records) {
        if (record.vesselID == *vesselID)
            kept.append(record);
    }
    return kept;
}

// "1 item", "0 items".
QString countText(qsizetype count, const QString &word);

struct DocumentClasses {
    QList<ShipDocument> expired; // a whole day or more past
    QList<ShipDocument> expiringSoon; // 0 to 60 days ahead
    QList<ShipDocument> nextExpiring; // every dated document, earliest first
};
DocumentClasses documentClasses(const QList<ShipDocument> &documents, const QDateTime &now, const QTimeZone &zone);

// The four largest groups, larger first; equal counts in the enumeration's order.
QList<std::pair<EquipmentSystem, int>> systemCounts(const QList<EquipmentItem> &items);
QList<std::pair<ContactRole, int>> roleCounts(const QList<ShipContact> &contacts);

} // namespace StatisticsFigures
