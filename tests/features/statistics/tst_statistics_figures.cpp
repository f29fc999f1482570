#include "features/statistics/StatisticsFigures.h"
#include "model/Clock.h"
#include "model/RawEnum.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace StatisticsFigures;

namespace {

const QTimeZone utc = QTimeZone::utc();
const QDateTime noon(QDate(2026, 6, 10), QTime(12, 0), utc);

ServiceLog log(TaskCategory category, QDateTime at, std::optional<double> cost, double hours = 0)
{
    ServiceLog l;
    l.category = category;
    l.completedDate = at;
    l.cost = cost;
    l.engineHoursAtService = hours;
    return l;
}

MaintenanceTask task(const Vessel &v, TaskCategory category, std::optional<int> dueInDays, bool done = false)
{
    MaintenanceTask t;
    t.vesselID = v.id;
    t.category = category;
    if (dueInDays)
        t.dueDate = noon.addDays(*dueInDays);
    t.isCompleted = done;
    return t;
}

QList<TaskCategory> categories(const QList<CategoryTaskCounts> &rows)
{
    QList<TaskCategory> out;
    for (const auto &r : rows)
        out.append(r.category);
    return out;
}

} // namespace

class TestStatisticsFigures : public QObject {
    Q_OBJECT
private slots:
    void costFigures()
    {
        const QList<ServiceLog> logs {log(TaskCategory::engine, noon, 1234.99, 100),
            log(TaskCategory::hull, noon.addDays(-400), 0.60, 50), log(TaskCategory::hull, noon, std::nullopt)};
        QCOMPARE(totalSpent(logs), 1235.59);
        QCOMPARE(averagePerService(logs), 1235.59 / 2);
        QCOMPARE(averagePerService({}), 0.0);
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const auto monthly = monthlyCostSeries(logs, utc, en);
        QCOMPARE(monthly.size(), 2);
        QCOMPARE(monthly[0].label, u"May 2025"_s); // oldest first
        QCOMPARE(monthly[1].label, u"Jun 2026"_s);
        const auto perMonth = servicesPerMonthSeries(logs, utc, en);
        QCOMPARE(perMonth[1].value, 2.0); // the uncosted record counts here
        const auto byCategory = costByCategorySeries(logs);
        QCOMPARE(byCategory.first().category, u"Engine"_s);
        QCOMPARE(engineHoursCostPoints(logs).size(), 2);
    }

    // A record's parts count in every cost figure, as in the service history's totals: one record
    // of $180 labour and two parts at $25.15 is $230.30 here too.
    void costsIncludeParts()
    {
        ServiceLog withParts = log(TaskCategory::engine, noon, 180.0, 120);
        PartUsage impeller;
        impeller.name = u"Impeller"_s;
        impeller.quantity = 2;
        impeller.cost = 25.15;
        withParts.partsUsed = {impeller};
        ServiceLog partsOnly = log(TaskCategory::hull, noon, std::nullopt, 130);
        partsOnly.partsUsed = {impeller};
        const QList<ServiceLog> logs {withParts, partsOnly, log(TaskCategory::hull, noon, std::nullopt)};
        QVERIFY(std::abs(totalSpent({withParts}) - withParts.totalCost()) < 1e-9);
        QVERIFY(std::abs(totalSpent({withParts}) - 230.30) < 1e-9);
        QVERIFY(std::abs(averagePerService(logs) - (230.30 + 50.30) / 2) < 1e-9);
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        QVERIFY(std::abs(monthlyCostSeries(logs, utc, en).first().value - 280.60) < 1e-9);
        QCOMPARE(costByCategorySeries(logs).size(), 2);
        QCOMPARE(engineHoursCostPoints(logs).size(), 2);
    }

    void categoryOrdersAndOwnMeters()
    {
        Clock::Override clock(noon, utc);
        Vessel v(u"A"_s, u"Motor yacht"_s, 80, 95);
        v.generator1Hours = 20;
        MaintenanceTask byGenerator = task(v, TaskCategory::generator, std::nullopt);
        byGenerator.hourSource = HourSource::generator1;
        byGenerator.dueAtEngineHours = 100;
        const QList<MaintenanceTask> tasks {task(v, TaskCategory::hull, -1), // A: overdue 1
            task(v, TaskCategory::rigging, 3), task(v, TaskCategory::rigging, 4), // B: due soon 2
            task(v, TaskCategory::sails, -1), task(v, TaskCategory::sails, -2), task(v, TaskCategory::sails, 2), // C
            task(v, TaskCategory::bilge, std::nullopt, true), byGenerator};
        const auto health = categoryHealth(v, v.id, tasks);
        QCOMPARE(categories(health),
            (QList {TaskCategory::sails, TaskCategory::hull, TaskCategory::rigging, TaskCategory::generator,
                TaskCategory::bilge}));
        // The generator task is 80 hours from its target on its own meter: not yet due.
        QCOMPARE(health[3].dueSoon, 0);
        QCOMPARE(health[3].open, 1);
        QCOMPARE(progressPercent(health[4]), 100);
        const auto counts = categoryCounts(v, v.id, tasks);
        QVERIFY(!categories(counts).contains(TaskCategory::bilge)); // only completed tasks
        QCOMPARE(counts.first().category, TaskCategory::sails);
        QVERIFY(categoryHealth(v, std::nullopt, tasks).isEmpty());
    }

    void countGridKey()
    {
        Clock::Override clock(noon, utc);
        Vessel v(u"A"_s, u"Motor yacht"_s, 80, 0);
        QList<MaintenanceTask> tasks {task(v, TaskCategory::hull, -1)};
        for (int i = 0; i < 101; ++i)
            tasks.append(task(v, TaskCategory::engine2, 3));
        QCOMPARE(categoryCounts(v, v.id, tasks).first().category, TaskCategory::engine2); // 101 above 100
        tasks.resize(100);
        QCOMPARE(categoryCounts(v, v.id, tasks).first().category, TaskCategory::hull); // 100 against 99
    }

    void progressTruncates_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("overdue");
        QTest::addColumn<int>("onTrack");
        QTest::addColumn<int>("percent");
        QTest::newRow("1 of 3") << 1 << 0 << 2 << 33;
        QTest::newRow("2 of 3") << 2 << 0 << 1 << 66;
        QTest::newRow("3 and 1 overdue") << 3 << 1 << 0 << 75;
        QTest::newRow("nothing counted") << 0 << 0 << 0 << 0;
    }
    void progressTruncates()
    {
        QFETCH(int, done);
        QFETCH(int, overdue);
        QFETCH(int, onTrack);
        QFETCH(int, percent);
        CategoryTaskCounts c;
        c.completed = done;
        c.overdue = overdue;
        c.onSchedule = onTrack;
        QCOMPARE(progressPercent(c), percent);
    }

    // Axes on round steps: a count axis never labels one whole number twice ("0 1 2 2 3"), a
    // money axis steps in 1, 2 or 5 times a power of ten, and the hours axis spans the hours the
    // records were made at instead of starting at 0.
    void axesOnRoundSteps_data()
    {
        QTest::addColumn<bool>("fromZero");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("step");
        QTest::newRow("three services") << true << 0.0 << 3.0 << true << 0.0 << 4.0 << 1.0;
        QTest::newRow("one service") << true << 0.0 << 1.0 << true << 0.0 << 2.0 << 1.0;
        QTest::newRow("no services") << true << 0.0 << 0.0 << true << 0.0 << 1.0 << 1.0;
        QTest::newRow("many services") << true << 0.0 << 37.0 << true << 0.0 << 40.0 << 10.0;
        QTest::newRow("money") << true << 0.0 << 1133.0 << false << 0.0 << 1500.0 << 500.0;
        QTest::newRow("money on a step") << true << 0.0 << 400.0 << false << 0.0 << 500.0 << 100.0;
        QTest::newRow("engine hours") << false << 1210.0 << 1490.0 << false << 1200.0 << 1500.0 << 100.0;
        QTest::newRow("one reading") << false << 1250.0 << 1250.0 << false << 1240.0 << 1260.0 << 10.0;
        QTest::newRow("near zero") << false << 5.0 << 80.0 << false << 0.0 << 100.0 << 20.0;
    }
    void axesOnRoundSteps()
    {
        QFETCH(bool, fromZero);
        QFETCH(double, lowest);
        QFETCH(double, highest);
        QFETCH(bool, whole);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, step);
        const AxisScale scale = fromZero ? axisFromZero(highest, whole) : axisOver(lowest, highest, whole);
        QCOMPARE(scale.minimum, minimum);
        QCOMPARE(scale.maximum, maximum);
        QCOMPARE(scale.step, step);
        QCOMPARE(scale.ticks, int((maximum - minimum) / step) + 1);
        QVERIFY(scale.minimum <= lowest && scale.maximum > highest);
    }

    // The one-pass summary the screen shows gives what the figures one by one give, for the
    // vessel's records picked from the whole collections: a few, and a fleet's, which are read in
    // two halves at once.
    void summaryMatchesTheFiguresOneByOne_data()
    {
        QTest::addColumn<int>("records");
        QTest::newRow("a few hundred") << 400;
        QTest::newRow("a fleet's") << 45'000;
    }

    void summaryMatchesTheFiguresOneByOne()
    {
        QFETCH(int, records);
        Clock::Override clock(noon, utc);
        Vessel aurora(u"Aurora"_s, u"Motor yacht"_s, 90, 1500);
        Vessel other(u"Other"_s, u"Motor yacht"_s, 90, 900);
        const auto all = allCases<TaskCategory>();
        QList<ServiceLog> logs;
        QList<ServiceLog> ofAurora;
        QList<MaintenanceTask> tasks;
        for (int i = 0; i < records; ++i) {
            const TaskCategory category = all[size_t(i * 7) % all.size()];
            ServiceLog l = log(category, noon.addSecs(-qint64(i) * 86'400 * 3 - i * 977),
                i % 5 == 0 ? std::nullopt : std::optional(12.5 * (i % 17)), 400 + 7 * i);
            if (i % 9 == 0) {
                PartUsage part;
                part.cost = 3.25;
                part.quantity = 2;
                l.partsUsed.append(part);
            }
            l.vesselID = i % 3 == 0 ? other.id : aurora.id;
            logs.append(l);
            if (l.vesselID == aurora.id)
                ofAurora.append(l);
            tasks.append(task(i % 4 == 0 ? other : aurora, category,
                i % 6 == 5 ? std::nullopt : std::optional(i % 40 - 12), i % 11 == 0));
        }
        // As the store hands the screen the vessel's records: newest first.
        std::stable_sort(ofAurora.begin(), ofAurora.end(),
            [](const ServiceLog &a, const ServiceLog &b) { return a.completedDate > b.completedDate; });
        std::reverse(logs.begin(), logs.end());
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const Summary s = summarize(aurora, aurora.id, logs, tasks, utc, en);

        QCOMPARE(s.services, ofAurora.size());
        QCOMPARE(s.totalSpent, totalSpent(ofAurora));
        QCOMPARE(s.averagePerService, averagePerService(ofAurora));
        const auto sameMonths = [](const QList<MonthValue> &a, const QList<MonthValue> &b) {
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i) {
                if (a[i].month != b[i].month || a[i].label != b[i].label || a[i].value != b[i].value)
                    return false;
            }
            return true;
        };
        QVERIFY(sameMonths(s.monthlyCost, monthlyCostSeries(ofAurora, utc, en)));
        QVERIFY(sameMonths(s.servicesPerMonth, servicesPerMonthSeries(ofAurora, utc, en)));
        const auto byCategory = costByCategorySeries(ofAurora);
        QCOMPARE(s.costByCategory.size(), byCategory.size());
        for (qsizetype i = 0; i < byCategory.size(); ++i) {
            QCOMPARE(s.costByCategory[i].category, byCategory[i].category);
            QCOMPARE(s.costByCategory[i].cost, byCategory[i].cost);
        }
        const auto points = engineHoursCostPoints(ofAurora);
        QCOMPARE(s.costedServices, points.size());
        // Few points: none shares a cell, so every one is drawn, in the records' order.
        for (qsizetype i = 0; records < 1000 && i < points.size(); ++i) {
            QCOMPARE(s.hoursPoints.size(), points.size());
            QCOMPARE(s.hoursPoints[i].hours, points[i].hours);
            QCOMPARE(s.hoursPoints[i].cost, points[i].cost);
            QCOMPARE(s.hoursPoints[i].category, points[i].category);
        }
        const auto counts = categoryCounts(aurora, aurora.id, tasks);
        const auto health = categoryHealth(aurora, aurora.id, tasks);
        const auto sameCounts = [](const QList<CategoryTaskCounts> &a, const QList<CategoryTaskCounts> &b) {
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i) {
                if (a[i].category != b[i].category || a[i].overdue != b[i].overdue || a[i].dueSoon != b[i].dueSoon
                    || a[i].onSchedule != b[i].onSchedule || a[i].completed != b[i].completed || a[i].open != b[i].open)
                    return false;
            }
            return true;
        };
        QVERIFY(sameCounts(s.categoryCounts, counts));
        QVERIFY(sameCounts(s.categoryHealth, health));
        QVERIFY(!s.categoryHealth.isEmpty());

        const Summary none = summarize(std::nullopt, std::nullopt, logs, tasks, utc, en);
        QCOMPARE(none.services, 0);
        QVERIFY(none.categoryCounts.isEmpty() && none.monthlyCost.isEmpty() && none.hoursPoints.isEmpty());
    }

    // Points on one spot of the chart are drawn once, by the category drawn on top there; the
    // axes and the legend still come from every point.
    void pointsOnOneSpotAreDrawnOnce()
    {
        Vessel aurora(u"Aurora"_s, u"Motor yacht"_s, 90, 1500);
        QList<ServiceLog> logs;
        for (int i = 0; i < 3000; ++i) {
            ServiceLog l = log(i < 2000 ? TaskCategory::engine : TaskCategory::hull, noon.addSecs(-i), 37, 1200);
            l.vesselID = aurora.id;
            logs.append(l);
        }
        ServiceLog far = log(TaskCategory::safety, noon.addDays(-900), 900, 5000);
        far.vesselID = aurora.id;
        logs.append(far);
        const Summary s = summarize(aurora, aurora.id, logs, {}, utc);
        QCOMPARE(s.costedServices, 3001);
        QCOMPARE(s.pointCategories,
            (QStringList {
                rawValue(TaskCategory::engine), rawValue(TaskCategory::hull), rawValue(TaskCategory::safety)}));
        QCOMPARE(s.hoursPoints.size(), 2);
        QCOMPARE(s.hoursPoints[0].category, rawValue(TaskCategory::hull));
        QCOMPARE(s.hoursPoints[1].category, rawValue(TaskCategory::safety));
        QCOMPARE(s.lowestHours, 1200.0);
        QCOMPARE(s.highestHours, 5000.0);
        QCOMPARE(s.highestCost, 900.0);
        QCOMPARE(s.totalSpent, 3000 * 37.0 + 900);
    }

    void documentsAt60And61Days()
    {
        auto document = [](const QString &title, QDateTime expiry) {
            ShipDocument d;
            d.title = title;
            d.expiryDate = expiry;
            return d;
        };
        const auto classes
            = documentClasses({document(u"61"_s, noon.addDays(61)), document(u"60"_s, noon.addDays(60)),
                                  document(u"-10h"_s, noon.addSecs(-36000)), document(u"-1d"_s, noon.addDays(-1))},
                noon, utc);
        QCOMPARE(classes.expiringSoon.size(), 2);
        QCOMPARE(classes.expiringSoon[0].title, u"60"_s);
        QCOMPARE(classes.expiringSoon[1].title, u"-10h"_s);
        QCOMPARE(classes.expired.size(), 1);
        QCOMPARE(classes.nextExpiring.first().title, u"-1d"_s);
        QCOMPARE(countText(1, u"item"_s), u"1 item"_s);
        QCOMPARE(countText(0, u"item"_s), u"0 items"_s);
    }
};

QTEST_GUILESS_MAIN(TestStatisticsFigures)
#include "tst_statistics_figures.moc"
