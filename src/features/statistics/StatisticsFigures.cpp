/*
 * Turns service logs, tasks, documents, equipment and contacts into the numbers, orders and axis
 * scales that the statistics screen shows. summarize() joins two independent halves:
 * summarizeLogs() filters and sorts one vessel's records and gathers the cost figures in a single
 * pass, while summarizeTasks() counts tasks once and orders the rows in two ways. The smaller
 * series functions work on whatever logs they are given, without filtering by vessel. No state
 * outlives a call, apart from a block shared with a pool worker while a long list of logs is read.
 */
#include "features/statistics/StatisticsFigures.h"

#include "model/AwayWork.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"

#include <QHash>
#include <QMap>
#include <QSemaphore>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace StatisticsFigures {

namespace {

// Months are keyed by their first day in the given zone, not in the zone of the stored date. A
// record at 23:30 UTC on 31 January belongs to February for a zone two hours ahead.
QDate monthOf(const QDateTime &date, const QTimeZone &zone)
{
    const QDate day = date.toTimeZone(zone).date();
    return QDate(day.year(), day.month(), 1);
}

QList<MonthValue> byMonth(const QMap<QDate, double> &months, const QLocale &locale)
{
    // QMap iterates by ascending key, so the series runs from the oldest month to the newest. A
    // month without an entry is left out, not filled with zero: records in January and March alone
    // give two values.
    QList<MonthValue> series;
    for (auto it = months.constBegin(); it != months.constEnd(); ++it)
        series.append({it.key(), locale.toString(it.key(), u"MMM yyyy"_s), it.value()});
    return series;
}

// What a record cost, its parts included, as the service history adds it up: none for a record
// with neither a cost nor a priced part.
std::optional<double> spendOf(const ServiceLog &log)
{
    const bool pricedPart = std::any_of(
        log.partsUsed.cbegin(), log.partsUsed.cend(), [](const PartUsage &part) { return part.cost.has_value(); });
    // No price and a price of zero are different results: a log with a cost of 0 still counts as a
    // costed service in the averages.
    if (!log.cost && !pricedPart)
        return std::nullopt;
    return log.totalCost();
}

// Gives enums an integer key for QMap, which then iterates in order of their numeric values. The
// stable sorts below keep that order between equal rows.
template <typename E>
int caseIndex(E value)
{
    return static_cast<int>(value);
}

} // namespace

double totalSpent(const QList<ServiceLog> &logs)
{
    double total = 0;
    for (const ServiceLog &log : logs)
        total += spendOf(log).value_or(0);
    return total;
}

double averagePerService(const QList<ServiceLog> &logs)
{
    int costed = 0;
    for (const ServiceLog &log : logs)
        costed += spendOf(log) ? 1 : 0;
    // Divides by the logs that have a price, not by all of them: costs of 100 and 0 and one log
    // without any give 100 / 2 = 50. The zero case avoids a division by zero.
    return costed == 0 ? 0 : totalSpent(logs) / costed;
}

QList<MonthValue> monthlyCostSeries(const QList<ServiceLog> &logs, const QTimeZone &zone, const QLocale &locale)
{
    QMap<QDate, double> months;
    for (const ServiceLog &log : logs) {
        if (const std::optional<double> spend = spendOf(log))
            months[monthOf(log.completedDate, zone)] += *spend;
    }
    return byMonth(months, locale);
}

QList<CategoryCost> costByCategorySeries(const QList<ServiceLog> &logs)
{
    QMap<int, double> byCategory;
    for (const ServiceLog &log : logs) {
        if (const std::optional<double> spend = spendOf(log))
            byCategory[caseIndex(log.category)] += *spend;
    }
    QList<CategoryCost> series;
    for (auto it = byCategory.constBegin(); it != byCategory.constEnd(); ++it)
        series.append({rawValue(static_cast<TaskCategory>(it.key())), it.value()});
    std::stable_sort(
        series.begin(), series.end(), [](const CategoryCost &a, const CategoryCost &b) { return a.cost > b.cost; });
    return series;
}

QList<MonthValue> servicesPerMonthSeries(const QList<ServiceLog> &logs, const QTimeZone &zone, const QLocale &locale)
{
    QMap<QDate, double> months;
    // Logs without a price count here too, unlike in the cost series.
    for (const ServiceLog &log : logs)
        months[monthOf(log.completedDate, zone)] += 1;
    return byMonth(months, locale);
}

QList<HoursPoint> engineHoursCostPoints(const QList<ServiceLog> &logs)
{
    QList<HoursPoint> points;
    for (const ServiceLog &log : logs) {
        if (const std::optional<double> spend = spendOf(log))
            points.append({log.engineHoursAtService, *spend, rawValue(log.category)});
    }
    return points;
}

namespace {

// Shared by both task lists, which differ only in order and in what they leave out. Without a
// vessel ID there are no rows; with an ID but no vessel, due states are judged at 0 hours.
QList<CategoryTaskCounts> countByCategory(
    const std::optional<Vessel> &vessel, const std::optional<QUuid> &vesselID, const QList<MaintenanceTask> &tasks)
{
    QList<CategoryTaskCounts> rows;
    if (!vesselID)
        return rows;
    QMap<int, CategoryTaskCounts> byCategory;
    for (const MaintenanceTask &task : tasks) {
        if (task.vesselID != *vesselID)
            continue;
        CategoryTaskCounts &row = byCategory[caseIndex(task.category)];
        row.category = task.category;
        // A completed task raises only this count and never reaches the due states.
        if (task.isCompleted) {
            ++row.completed;
            continue;
        }
        ++row.open;
        // An open task in some other state raises only `open`, so `open` can be larger than the
        // sum of the three counts below.
        switch (task.dueStatus(vessel ? vessel->hours(task.hourSource) : 0.0)) {
        case TaskDueStatus::overdue: ++row.overdue; break;
        case TaskDueStatus::dueSoon: ++row.dueSoon; break;
        case TaskDueStatus::onTrack: ++row.onSchedule; break;
        default: break;
        }
    }
    for (const CategoryTaskCounts &row : byCategory)
        rows.append(row);
    return rows;
}

// Lower is more urgent: 0 with anything overdue, 1 with something due soon, 2 otherwise.
int healthLevel(const CategoryTaskCounts &c)
{
    return c.overdue > 0 ? 0 : c.dueSoon > 0 ? 1 : 2;
}

QList<CategoryTaskCounts> inHealthOrder(QList<CategoryTaskCounts> rows)
{
    // The level decides before the number of tasks. One overdue task goes ahead of nine due soon,
    // and within the overdue level a row with 1 overdue and 4 due soon goes ahead of a row with 1
    // overdue alone.
    std::stable_sort(rows.begin(), rows.end(), [](const CategoryTaskCounts &a, const CategoryTaskCounts &b) {
        if (healthLevel(a) != healthLevel(b))
            return healthLevel(a) < healthLevel(b);
        return a.overdue + a.dueSoon > b.overdue + b.dueSoon;
    });
    return rows;
}

QList<CategoryTaskCounts> inCountOrder(QList<CategoryTaskCounts> rows)
{
    // Categories with nothing but completed tasks are dropped here, while inHealthOrder() keeps
    // them.
    rows.removeIf([](const CategoryTaskCounts &c) { return c.open == 0; });
    // An overdue task weighs as much as 100 due soon: 1 overdue scores 100 and goes ahead of 99
    // due soon, but 101 due soon would pass it. The 64-bit product cannot overflow for int counts.
    std::stable_sort(rows.begin(), rows.end(), [](const CategoryTaskCounts &a, const CategoryTaskCounts &b) {
        return 100 * qint64(a.overdue) + a.dueSoon > 100 * qint64(b.overdue) + b.dueSoon;
    });
    return rows;
}

} // namespace

QList<CategoryTaskCounts> categoryHealth(
    const std::optional<Vessel> &vessel, const std::optional<QUuid> &vesselID, const QList<MaintenanceTask> &tasks)
{
    return inHealthOrder(countByCategory(vessel, vesselID, tasks));
}

QList<CategoryTaskCounts> categoryCounts(
    const std::optional<Vessel> &vessel, const std::optional<QUuid> &vesselID, const QList<MaintenanceTask> &tasks)
{
    return inCountOrder(countByCategory(vessel, vesselID, tasks));
}

namespace {

// One record reduced to what summarizeLogs() needs. `log` points into the list the record was read
// from, so a Dated must not outlive that list or a change to it.
struct Dated {
    qint64 at;
    const ServiceLog *log;
    std::optional<double> spend;
};

void appendVesselRecords(QList<Dated> &into, const ServiceLog *from, const ServiceLog *to, const QUuid &vesselID)
{
    for (const ServiceLog *log = from; log != to; ++log) {
        if (log->vesselID == vesselID)
            into.append({log->completedDate.isValid() ? log->completedDate.toMSecsSinceEpoch()
                                                      : std::numeric_limits<qint64>::min(),
                log, spendOf(*log)});
    }
}

// The vessel's records among `logs`, in their order, with what each cost. This read of every
// record is most of the count; a fleet's is read in two halves at once, the second on a worker of
// the pool, or here after the first when no worker took it up.
QList<Dated> vesselRecords(const QList<ServiceLog> &logs, const QUuid &vesselID)
{
    QList<Dated> first;
    constexpr qsizetype readInOne = 20'000;
    // Up to and including 20,000 logs are read here; 20,001 are split into 10,000 for this thread
    // and 10,001 for the other half.
    if (logs.size() <= readInOne) {
        appendVesselRecords(first, logs.constData(), logs.constData() + logs.size(), vesselID);
        return first;
    }
    struct Half {
        QList<ServiceLog> logs; // holds the records the pointers below point into
        const ServiceLog *from;
        const ServiceLog *to;
        QUuid vesselID;
        std::atomic_bool taken = false;
        QSemaphore done;
        QList<Dated> records;
    };
    const qsizetype middle = logs.size() / 2;
    // Shared ownership, since a queued job may start only after this function has returned. It
    // then finds `taken` set and leaves, but it still needs the block to be alive to look.
    const auto second = std::make_shared<Half>();
    // The copy shares the caller's buffer, so the pointers taken from `logs` below point into the
    // same records.
    second->logs = logs;
    second->from = logs.constData() + middle;
    second->to = logs.constData() + logs.size();
    second->vesselID = vesselID;
    AwayWork::pool().start([second] {
        // exchange() gives false to just one of the two threads, so the second half is read once,
        // by whichever gets there first.
        if (second->taken.exchange(true))
            return;
        appendVesselRecords(second->records, second->from, second->to, second->vesselID);
        second->done.release();
    });
    appendVesselRecords(first, logs.constData(), logs.constData() + middle, vesselID);
    // The caller waits only for a worker that has already begun. A job still queued is taken over
    // here, so a pool with no free thread cannot hold up the call. The semaphore also makes the
    // worker's writes to `records` visible before they are read.
    if (!second->taken.exchange(true))
        appendVesselRecords(second->records, second->from, second->to, vesselID);
    else
        second->done.acquire();
    // The halves are joined in list order, whichever was finished first. The stable sort in
    // summarizeLogs() relies on this for records of the same moment.
    first.append(second->records);
    return first;
}

} // namespace

Summary summarize(const std::optional<Vessel> &vessel, const std::optional<QUuid> &vesselID,
    const QList<ServiceLog> &logs, const QList<MaintenanceTask> &tasks, const QTimeZone &zone, const QLocale &locale)
{
    Summary summary = summarizeLogs(vesselID, logs, zone, locale);
    // Only the two category lists are taken from the task half, so the log figures already in
    // `summary` stay.
    addTaskFigures(summary, summarizeTasks(vessel, vesselID, tasks));
    return summary;
}

Summary summarizeTasks(
    const std::optional<Vessel> &vessel, const std::optional<QUuid> &vesselID, const QList<MaintenanceTask> &tasks)
{
    Summary summary;
    // Counted once and then ordered twice, since both orders start from the same rows. The log
    // figures of the returned Summary keep their defaults until addTaskFigures() moves these lists
    // into a Summary that has them.
    const QList<CategoryTaskCounts> byCategory = countByCategory(vessel, vesselID, tasks);
    summary.categoryCounts = inCountOrder(byCategory);
    summary.categoryHealth = inHealthOrder(byCategory);
    return summary;
}

void addTaskFigures(Summary &summary, Summary &&tasks)
{
    summary.categoryCounts = std::move(tasks.categoryCounts);
    summary.categoryHealth = std::move(tasks.categoryHealth);
}

Summary summarizeLogs(
    const std::optional<QUuid> &vesselID, const QList<ServiceLog> &logs, const QTimeZone &zone, const QLocale &locale)
{
    Summary summary;
    // With no vessel selected the figures keep their defaults.
    if (!vesselID)
        return summary;

    // The vessel's records newest first, as the store hands them to the screen (the order of the
    // points and so of the chart's series).
    // Sorted on the moment as a number: comparing dates was most of the sort. A date that is not
    // valid sorts as the earliest, as QDateTime orders it.
    QList<Dated> ofVessel = vesselRecords(logs, *vesselID);
    // Descending, and stable, so records of the same moment keep the order they had in `logs`.
    std::stable_sort(ofVessel.begin(), ofVessel.end(), [](const Dated &a, const Dated &b) { return a.at > b.at; });

    QMap<QDate, double> costPerMonth;
    QMap<QDate, double> servicesPerMonth;
    QMap<int, double> costPerCategory;
    QList<HoursPoint> points;
    QList<int> pointSeries; // each point's place in pointCategories
    QHash<TaskCategory, int> seriesOf;
    int costed = 0;
    // The month of a record in the user's zone, worked out once per month: the records come newest
    // first, so each month's are a run, and a record inside the last month's span needs no
    // conversion.
    QDate lastMonth;
    qint64 monthFrom = 0;
    qint64 monthUntil = 0;
    for (const auto &[at, log, spend] : std::as_const(ofVessel)) {
        // For March in UTC the kept span runs from 2 March 00:00 to 31 March 00:00. A record of 15
        // March reuses lastMonth; one of 31 March at 10:00 is converted again and gives the same
        // month.
        if (!lastMonth.isValid() || at < monthFrom || at >= monthUntil) {
            lastMonth = monthOf(log->completedDate, zone);
            const QDateTime from(lastMonth, QTime(0, 0), zone);
            const QDateTime until(lastMonth.addMonths(1), QTime(0, 0), zone);
            const bool spanKnown = log->completedDate.isValid() && from.isValid() && until.isValid();
            // A day's margin at each end, converted record by record: where a zone skips its
            // midnight the span's ends are not quite the month's.
            constexpr qint64 day = 86'400'000;
            // When the span is not known, both ends are set to `at`. That span is empty, so the
            // next record is converted whatever its moment.
            monthFrom = spanKnown ? from.toMSecsSinceEpoch() + day : at;
            monthUntil = spanKnown ? until.toMSecsSinceEpoch() - day : at;
        }
        // Counted before the check for a price, so that services per month include records without
        // one.
        servicesPerMonth[lastMonth] += 1;
        if (!spend)
            continue;
        ++costed;
        summary.totalSpent += *spend;
        costPerMonth[lastMonth] += *spend;
        costPerCategory[caseIndex(log->category)] += *spend;
        // A category gets its series number when its first priced record turns up, so the series
        // follow the newest priced record of each category. pointSeries grows together with
        // `points`, and the same index must fit both.
        auto series = seriesOf.constFind(log->category);
        if (series == seriesOf.cend()) {
            series = seriesOf.insert(log->category, int(summary.pointCategories.size()));
            summary.pointCategories.append(rawValue(log->category));
        }
        points.append({log->engineHoursAtService, *spend, summary.pointCategories[*series]});
        pointSeries.append(*series);
    }
    // `services` counts all the vessel's records, costedServices further down only those with a
    // price.
    summary.services = ofVessel.size();
    summary.averagePerService = costed == 0 ? 0 : summary.totalSpent / costed;
    summary.monthlyCost = byMonth(costPerMonth, locale);
    summary.servicesPerMonth = byMonth(servicesPerMonth, locale);
    for (auto it = costPerCategory.constBegin(); it != costPerCategory.constEnd(); ++it)
        summary.costByCategory.append({rawValue(static_cast<TaskCategory>(it.key())), it.value()});
    std::stable_sort(summary.costByCategory.begin(), summary.costByCategory.end(),
        [](const CategoryCost &a, const CategoryCost &b) { return a.cost > b.cost; });

    summary.costedServices = points.size();
    // Without a priced record there is no first point to start the range of hours from, so the
    // fields below keep their defaults.
    if (points.isEmpty())
        return summary;
    summary.lowestHours = summary.highestHours = points.first().hours;
    for (const HoursPoint &point : std::as_const(points)) {
        summary.lowestHours = std::min(summary.lowestHours, point.hours);
        summary.highestHours = std::max(summary.highestHours, point.hours);
        summary.highestCost = std::max(summary.highestCost, point.cost);
    }
    // The cell of each point; per cell the point shown: the first of the topmost series there.
    const double hoursSpan = std::max(summary.highestHours - summary.lowestHours, 1e-9);
    const double costSpan = std::max(summary.highestCost, 1e-9);
    auto cellOf = [&](const HoursPoint &point) {
        // The highest hours give exactly hoursCells, so there is one column more than that number,
        // and likewise one row more than costCells. The key therefore multiplies by costCells + 1:
        // if costCells were 10, column 2 and row 3 would give 2 * 11 + 3 = 25, which no other cell
        // shares.
        const int column = std::clamp(int((point.hours - summary.lowestHours) / hoursSpan * hoursCells), 0, hoursCells);
        const int row = std::clamp(int(std::max(0.0, point.cost) / costSpan * costCells), 0, costCells);
        return qint64(column) * (costCells + 1) + row;
    };
    QHash<qint64, qsizetype> shownInCell; // cell -> the point's place
    shownInCell.reserve(std::min<qsizetype>(points.size(), qsizetype(hoursCells + 1) * (costCells + 1)));
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Infinite or NaN figures have no cell. Keys from -1 downwards never meet a cell's key,
        // which is zero or more, and differ by point: point 0 gets -1, point 7 gets -8.
        if (!std::isfinite(points[i].hours) || !std::isfinite(points[i].cost)) {
            shownInCell.insert(-1 - i, i); // kept as they are
            continue;
        }
        // A point replaces the one kept only if its series has a higher number. Points of series
        // 0, 2, 2 and 1 in one cell leave the second: it replaces the first, the third is only
        // equal and the fourth is lower.
        const auto cell = shownInCell.find(cellOf(points[i]));
        if (cell == shownInCell.end())
            shownInCell.insert(cellOf(points[i]), i);
        else if (pointSeries[*cell] < pointSeries[i])
            *cell = i;
    }
    QList<qsizetype> kept;
    kept.reserve(shownInCell.size());
    for (const qsizetype i : std::as_const(shownInCell))
        kept.append(i);
    // QHash iterates in no useful order; sorting the places brings the points back to newest
    // first.
    std::sort(kept.begin(), kept.end());
    summary.hoursPoints.reserve(kept.size());
    for (const qsizetype i : std::as_const(kept))
        summary.hoursPoints.append(points[i]);
    return summary;
}

int progressPercent(const CategoryTaskCounts &c)
{
    // Open tasks in a state outside these three are not part of the total. The share is rounded
    // down, so 100 appears only when everything counted is done: 199 of 200 gives 99. The product
    // is taken in 64 bits so that a large count cannot overflow.
    const int counted = c.overdue + c.dueSoon + c.onSchedule + c.completed;
    return counted == 0 ? 0 : int(qint64(c.completed) * 100 / counted);
}

namespace {

// The round step nearest above `raw`: 1, 2 or 5 times a power of ten; at least 1 for counts.
double roundStep(double raw, bool whole)
{
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    // For 30 the power is 10, and of 10, 20 and 50 the first that reaches it is 50. For 70 none
    // does, so the step stays at 10 * 10 = 100. The tolerance lets a value a rounding error above
    // 20 still take 20.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * power;
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw * (1 - 1e-9)) {
            step = factor * power;
            break;
        }
    }
    // A raw step of 0.25 gives 0.5, which whole counts widen to 1 so that no tick falls between
    // two counts.
    return whole ? std::max(1.0, std::round(step)) : step;
}

AxisScale scaleOf(double minimum, double maximum, double step)
{
    AxisScale scale;
    scale.step = step;
    scale.minimum = minimum;
    scale.maximum = maximum;
    // Both ends are ticks: 0 to 100 in steps of 20 gives 6. Rounding, not truncating, keeps a
    // quotient such as 4.9999 from losing one.
    scale.ticks = int(std::llround((maximum - minimum) / step)) + 1;
    return scale;
}

} // namespace

AxisScale axisFromZero(double highest, bool whole)
{
    const double top = std::isfinite(highest) ? std::max(0.0, highest) : 0.0;
    // Aims at about four steps up to the highest figure. For 100 the raw step of 25 becomes 50 and
    // the axis ends at (2 + 1) * 50 = 150, with 4 ticks. For 0 the step is 1 and the axis runs
    // from 0 to 1, so it always has a span.
    const double step = roundStep(top / 4, whole);
    // One step beyond the highest figure when it falls on a tick, so no point sits on the frame.
    return scaleOf(0, (std::floor(top / step + 1e-9) + 1) * step, step);
}

AxisScale axisOver(double lowest, double highest, bool whole)
{
    if (!std::isfinite(lowest) || !std::isfinite(highest))
        return axisFromZero(0, whole);
    // The arguments may come in either order.
    if (lowest > highest)
        std::swap(lowest, highest);
    // The range is taken as at least 1 and at least 2 % of the highest figure, so a single value
    // still gets an axis: 1000 alone gives 20 / 4 = 5 and runs from 995 to 1005. For 1200 to 1800
    // the raw 150 becomes 200, and the axis runs from 1000 to 2000 with 6 ticks.
    const double step = roundStep(std::max(highest - lowest, std::max(1.0, std::fabs(highest) * 0.02)) / 4, whole);
    // Begins one step below when the lowest figure falls on a tick, but never below zero.
    const double minimum = std::max(0.0, (std::ceil(lowest / step - 1e-9) - 1) * step);
    const double maximum = (std::floor(highest / step + 1e-9) + 1) * step;
    return scaleOf(minimum, maximum, step);
}

QString countText(qsizetype count, const QString &word)
{
    return LocaleFormat::counted(count, word);
}

DocumentClasses documentClasses(const QList<ShipDocument> &documents, const QDateTime &now, const QTimeZone &zone)
{
    DocumentClasses classes;
    for (const ShipDocument &document : documents) {
        // Documents without an expiry date appear in none of the three lists.
        if (!document.expiryDate)
            continue;
        const int days = wholeDaysBetween(now, *document.expiryDate, zone);
        // Zero days left still counts as expiring soon, and so does exactly expiringWithinDays.
        if (days < 0)
            classes.expired.append(document);
        else if (days <= ShipDocument::expiringWithinDays)
            classes.expiringSoon.append(document);
        // Takes each dated document, the expired ones included, so after the sort the earliest
        // expiry dates come first.
        classes.nextExpiring.append(document);
    }
    std::stable_sort(classes.nextExpiring.begin(), classes.nextExpiring.end(),
        [](const ShipDocument &a, const ShipDocument &b) { return *a.expiryDate < *b.expiryDate; });
    return classes;
}

namespace {
// Counts the records per enum value and returns at most the four largest groups, biggest first.
// Groups of equal size stay in order of their enum values, because the map is read in that order
// and the sort is stable. Values that no record has do not appear.
template <typename E, typename R, typename Key>
QList<std::pair<E, int>> largestGroups(const QList<R> &records, Key key)
{
    QMap<int, int> counts;
    for (const R &record : records)
        ++counts[static_cast<int>(key(record))];
    QList<std::pair<E, int>> pairs;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        pairs.append({static_cast<E>(it.key()), it.value()});
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    // Cut only after sorting: counts of 1, 5, 2, 7 and 3 become 7, 5, 3 and 2.
    if (pairs.size() > 4)
        pairs.resize(4);
    return pairs;
}
} // namespace

QList<std::pair<EquipmentSystem, int>> systemCounts(const QList<EquipmentItem> &items)
{
    return largestGroups<EquipmentSystem>(items, [](const EquipmentItem &i) { return i.system; });
}

QList<std::pair<ContactRole, int>> roleCounts(const QList<ShipContact> &contacts)
{
    return largestGroups<ContactRole>(contacts, [](const ShipContact &c) { return c.role; });
}

} // namespace StatisticsFigures
