// The dashboards at fleet size: every figure of the home screen for 20 vessels, 20,000 tasks,
// 50,000 ship's log entries, 10,000 bunkering and 10,000 ISM records, and the home page's one pass
// over 80,000 tasks (after a task edit and every minute); the statistics series of 20,000 service records; and a search of 3,000 tide
// stations. Reports the medians of a few runs; it never fails on time.
#include "features/home/HomeFigures.h"
#include "features/statistics/StatisticsFigures.h"
#include "features/weather/WeatherData.h"
#include "model/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Results are kept where the optimiser cannot drop the work.
volatile qsizetype kept = 0;
void keep(qsizetype value)
{
    kept = value;
}

// Returns the middle of the sorted times in milliseconds, so one slow run does not move the
// figure. With 7 runs it is the fourth smallest, at index 3; with an even number it would be the
// upper of the two middle ones. At least one run is needed.
double medianMs(int runs, const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QRandomGenerator rng(7);
    const QDateTime now(QDate(2026, 6, 10), QTime(12, 0), QTimeZone::utc());
    // Must stay a named object: it lives until main returns, so all the measurements run with it
    // in place.
    Clock::Override clock(now, QTimeZone::utc());

    QList<Vessel> vessels;
    for (int i = 0; i < 20; ++i) {
        Vessel v(u"Vessel %1"_s.arg(i), u"Motor yacht"_s, 80, 1000 + i * 50);
        v.engineHoursUpdatedAt = now.addDays(-rng.bounded(60));
        vessels.append(v);
    }
    // Deals records out to the vessels in turn: with 20 vessels, record 23 goes to vessel 3. Each
    // vessel thus gets an equal share of every list.
    auto vesselAt = [&](int i) { return vessels[i % vessels.size()].id; };
    QList<MaintenanceTask> tasks;
    for (int i = 0; i < 20'000; ++i) {
        MaintenanceTask t;
        t.vesselID = vesselAt(i);
        t.title = u"Task %1"_s.arg(i);
        t.category = TaskCategory(rng.bounded(28));
        // Due dates run from 30 days ago to 89 days ahead, so overdue, near and distant tasks all
        // occur.
        t.dueDate = now.addDays(rng.bounded(120) - 30);
        // Every third task also has an hour limit beside its date, so both kinds of due test are
        // needed.
        if (i % 3 == 0) {
            t.dueAtEngineHours = 900 + rng.bounded(400);
            t.hourSource = HourSource(rng.bounded(6));
        }
        t.isCompleted = i % 4 == 0;
        tasks.append(t);
    }
    QList<ShipsLogEntry> log;
    for (int i = 0; i < 50'000; ++i) {
        ShipsLogEntry e;
        e.vesselID = vesselAt(i);
        e.distanceNM = rng.bounded(100);
        e.hoursUnderway = rng.bounded(12);
        e.fuelUsedGallons = rng.bounded(300);
        log.append(e);
    }
    QList<BunkeringRecord> bunkering;
    for (int i = 0; i < 10'000; ++i) {
        BunkeringRecord r;
        r.vesselID = vesselAt(i);
        r.quantityGallons = 100 + rng.bounded(2000);
        // Dividing by 100.0 keeps the cents, for prices from 3.00 to 4.99; an integer division
        // would leave only 3 or 4.
        r.pricePerGallon = 3 + rng.bounded(200) / 100.0;
        // Every tenth record is in EUR, so the fuel totals meet more than one currency. With 20
        // vessels dealt out in turn, these all fall on vessels 0 and 10.
        r.currency = i % 10 == 0 ? u"EUR"_s : u"USD"_s;
        bunkering.append(r);
    }
    QList<ISMCheckDefinition> checks;
    for (int i = 0; i < 30; ++i) {
        ISMCheckDefinition d;
        d.title = u"Check %1"_s.arg(i);
        d.intervalDays = 7 + i * 3;
        checks.append(d);
    }
    QList<ISMRecord> ism;
    for (int i = 0; i < 10'000; ++i) {
        ISMRecord r;
        r.vesselID = vesselAt(i);
        r.checkDefinitionID = checks[i % checks.size()].id;
        r.checkTitle = checks[i % checks.size()].title;
        r.completedDate = now.addDays(-rng.bounded(365));
        r.passed = i % 17 != 0;
        ism.append(r);
    }
    QList<ShipDocument> documents;
    for (int i = 0; i < 2'000; ++i) {
        ShipDocument d;
        d.vesselID = vesselAt(i);
        d.title = u"Document %1"_s.arg(i);
        // From 100 days ago to 299 days ahead, which gives both the expired and the expiring list
        // something to find.
        d.expiryDate = now.addDays(rng.bounded(400) - 100);
        documents.append(d);
    }

    // Each call adds a number from its result to the sink, which is handed to keep at the end so
    // that no call can be dropped as unused.
    const double home = medianMs(7, [&] {
        qsizetype sink = 0;
        const auto totals = HomeFigures::fleetTotals(vessels, tasks, log);
        sink += totals.trips;
        sink += int(HomeFigures::vesselLogFigures(vessels, log).size());
        sink += int(HomeFigures::staleVessels(vessels, now).size());
        // Each of the 20 calls is handed the full list of 20,000 tasks, not just those of its
        // vessel.
        for (const Vessel &v : vessels)
            sink += HomeFigures::vesselTaskCounts(v, tasks).total;
        sink += HomeFigures::fleetTaskCounts(vessels, tasks).total;
        sink += int(HomeFigures::expiringDocuments(documents, now, QTimeZone::utc()).size());
        sink += int(HomeFigures::expiredDocuments(documents, now, QTimeZone::utc()).size());
        sink += int(HomeFigures::ismStats(vessels, ism, checks, now, QTimeZone::utc()).size());
        sink += int(HomeFigures::fuelTotals(HomeFigures::fuelFigures(vessels, bunkering)).records);
        sink += int(HomeFigures::todayItems({}, {}, tasks, vessels[0].id, vessels[0], now, QTimeZone::utc()).size());
        keep(sink);
    });

    // The home page's pass over the tasks on every minute tick (every task judged), and after a task
    // edited in place (that task judged again, the figures summed from the marks), at four times the
    // tasks above.
    QList<MaintenanceTask> manyTasks;
    // Four copies of 20,000 tasks make the 80,000. The inner loop takes each task by value, so it
    // can get a new id without changing the original, and no two tasks in the list share an id.
    for (int copy = 0; copy < 4; ++copy) {
        for (MaintenanceTask t : std::as_const(tasks)) {
            t.id = QUuid::createUuid();
            manyTasks.append(t);
        }
    }
    const double taskPass = medianMs(9, [&] {
        const auto figures = HomeFigures::taskFigures(vessels, manyTasks, vessels[0].id, now, QTimeZone::utc());
        keep(figures.fleet.total + figures.selectedVesselItems.size());
    });
    // Every row has to be judged once before a single one can be judged again; this first pass is
    // left out of the timing.
    HomeFigures::TaskMarks marks;
    marks.judgeAll(vessels, manyTasks, now, QTimeZone::utc());
    const double taskEdit = medianMs(9, [&] {
        // Moves the date on by one day in each run, so the row has really changed when it is
        // judged. Reading through dueDate is valid because every task was given a date above.
        manyTasks[4242].dueDate = manyTasks[4242].dueDate->addDays(1);
        // The same row is passed as both ends of the range, so just the edited task is judged;
        // figures then sums over the marks kept for the others.
        marks.judgeRows(vessels, manyTasks, 4242, 4242, now, QTimeZone::utc());
        const auto figures = marks.figures(vessels, manyTasks, vessels[0].id, now);
        keep(figures.fleet.total + figures.selectedVesselItems.size());
    });

    // All records belong to one vessel, spread over 1,500 days. Every fifth, from the first on,
    // has no cost, so the cost series must cope with missing values.
    QList<ServiceLog> services;
    for (int i = 0; i < 20'000; ++i) {
        ServiceLog l;
        l.vesselID = vessels[0].id;
        l.category = TaskCategory(rng.bounded(28));
        l.completedDate = now.addDays(-rng.bounded(1500));
        l.engineHoursAtService = rng.bounded(5000);
        if (i % 5)
            l.cost = rng.bounded(5000);
        services.append(l);
    }
    // A fixed locale keeps month names and their formatting the same whatever the settings of the
    // machine.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const double statistics = medianMs(7, [&] {
        qsizetype sink = 0;
        sink += StatisticsFigures::monthlyCostSeries(services, QTimeZone::utc(), locale).size();
        sink += StatisticsFigures::costByCategorySeries(services).size();
        sink += StatisticsFigures::servicesPerMonthSeries(services, QTimeZone::utc(), locale).size();
        sink += StatisticsFigures::engineHoursCostPoints(services).size();
        // The amount is cut to a whole number here only to fit the sink.
        sink += qsizetype(StatisticsFigures::totalSpent(services));
        keep(sink);
    });

    // Builds the reply body as compact JSON before the timing starts, in the shape that
    // parseStations reads: an object with a stations array of id, name and state.
    QJsonArray stations;
    const QStringList states {u"FL"_s, u"CA"_s, u"ME"_s, u"TX"_s, u"WA"_s, u"NY"_s, u"HI"_s, u"AK"_s};
    for (int i = 0; i < 3'000; ++i)
        stations.append(QJsonObject {{u"id"_s, QString::number(8'700'000 + i)}, {u"name"_s, u"Harbor Point %1"_s.arg(i)},
            {u"state"_s, states[i % states.size()]}});
    const QByteArray body = QJsonDocument(QJsonObject {{u"stations"_s, stations}}).toJson(QJsonDocument::Compact);
    // Each search starts from the raw bytes, so the figure includes parsing the whole body. Apart
    // from letter case, the query occurs in the names numbered 1, 10 to 19, 100 to 199 and 1000 to
    // 1999, which is 1,111 of the 3,000.
    const double search = medianMs(7, [&] {
        const qsizetype sink = WeatherParsing::parseStations(body, u"point 1"_s).size();
        keep(sink);
    });

    std::printf("home figures (20 vessels, 20k tasks, 50k log, 10k bunkering, 10k ISM): %.1f ms (target < 100 ms)\n", home);
    std::printf("home: 80,000 tasks judged on a minute tick: %.1f ms; one task edited: %.1f ms (targets < 8 ms, < 2 "
                "ms)\n",
        taskPass, taskEdit);
    std::printf("statistics series (20k service records): %.1f ms (target < 50 ms)\n", statistics);
    std::printf("tide station search (3,000 stations): %.1f ms (target < 20 ms)\n", search);
    return 0;
}
