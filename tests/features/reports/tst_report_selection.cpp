#include "features/reports/ReportCounts.h"
#include "features/reports/ReportSelection.h"
#include "features/reports/ReportsState.h"
#include "model/Clock.h"
#include "store/YardPeriodStore.h"
#include "store/support/StoreFixture.h"

#include <QTest>

using namespace reports;
using namespace Qt::Literals::StringLiterals;

namespace {

const QTimeZone utc = QTimeZone::utc();

QDateTime at(int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), utc);
}

// Two vessels with records of every kind, named so that a report's content reads as a list of
// names. The centre is on Aurora with its date range on from 1 March 15:00 to 31 May 09:00
// (whole days: 1 March 00:00 to 31 May 23:59:59.999).
struct Fleet {
    Clock::Override clock {at(6, 15), utc};
    StoreFixture fx;
    AppViewModel &vm = *fx.store;
    Vessel aurora = fx.addVessel(u"Aurora"_s);
    Vessel borealis = fx.addVessel(u"Borealis"_s);
    ReportsState state {at(6, 15)};

    Fleet()
    {
        vm.setSelectedVesselID(aurora.id);
        state.selectedVesselID = aurora.id;
        state.useDateFilter = true;
        state.dateFrom = at(3, 1, 15);
        state.dateTo = at(5, 31, 9);

        const QUuid a = aurora.id;
        auto task = [&](QString name, std::optional<QDateTime> due, TaskCategory category = TaskCategory::engine,
                        TriggerType trigger = TriggerType::date, TaskKind kind = TaskKind::plannedMaintenance,
                        bool completed = false, QUuid vessel = {}) {
            MaintenanceTask t;
            t.title = name;
            t.vesselID = vessel.isNull() ? a : vessel;
            t.dueDate = due;
            t.category = category;
            t.triggerType = trigger;
            t.kind = kind;
            t.isCompleted = completed;
            return t;
        };
        vm.setTasks({
            task(u"T1"_s, at(4, 1)),
            task(u"T2"_s, at(4, 2), TaskCategory::hull, TriggerType::engineHours, TaskKind::plannedMaintenance, true),
            task(u"T3"_s, std::nullopt, TaskCategory::hull, TriggerType::both),
            task(u"T4"_s, at(7, 1)),
            task(u"T5"_s, at(4, 1), TaskCategory::engine, TriggerType::date, TaskKind::plannedMaintenance, false,
                borealis.id),
            task(u"T6"_s, at(3, 1, 8)),
            task(u"SQ1"_s, at(5, 1), TaskCategory::engine, TriggerType::date, TaskKind::deficiencySquawk),
            task(u"SQ2"_s, std::nullopt, TaskCategory::engine, TriggerType::date, TaskKind::deficiencySquawk),
            task(u"SQ3"_s, at(4, 10), TaskCategory::engine, TriggerType::date, TaskKind::deficiencySquawk, true),
            task(u"W1"_s, at(2, 1), TaskCategory::engine, TriggerType::date, TaskKind::warranty),
        });

        auto log
            = [&](QString name, QDateTime done, TaskCategory category = TaskCategory::engine,
                  TaskKind kind = TaskKind::plannedMaintenance, std::optional<double> cost = {}, QUuid vessel = {}) {
                  ServiceLog l;
                  l.taskTitle = name;
                  l.vesselID = vessel.isNull() ? a : vessel;
                  l.completedDate = done;
                  l.category = category;
                  l.kind = kind;
                  l.cost = cost;
                  return l;
              };
        vm.setLogs({
            log(u"L1"_s, at(4, 5), TaskCategory::engine, TaskKind::plannedMaintenance, 100),
            log(u"L2"_s, at(5, 31, 23, 30), TaskCategory::hull),
            log(u"L3"_s, at(5, 1), TaskCategory::engine, TaskKind::deficiencySquawk, 300),
            log(u"L4"_s, at(6, 1, 0, 30)),
            log(u"L5"_s, at(4, 5), TaskCategory::engine, TaskKind::plannedMaintenance, {}, borealis.id),
            log(u"LW"_s, at(1, 15), TaskCategory::engine, TaskKind::warranty),
        });

        auto bunkering = [&](QString name, QDateTime date, FuelType fuel) {
            BunkeringRecord r;
            r.notes = name;
            r.vesselID = a;
            r.date = date;
            r.fuelType = fuel;
            return r;
        };
        vm.setBunkeringRecords({bunkering(u"B1"_s, at(4, 1), FuelType::diesel),
            bunkering(u"B2"_s, at(5, 1), FuelType::mgo), bunkering(u"B3"_s, at(1, 1), FuelType::diesel)});

        auto passage = [&](QString name, QDateTime date, QString skipper) {
            ShipsLogEntry e;
            e.notes = name;
            e.vesselID = a;
            e.date = date;
            e.skipper = skipper;
            return e;
        };
        vm.setShipsLog({passage(u"S1"_s, at(4, 1), u" ANA "_s), passage(u"S2"_s, at(5, 1), u"Bob"_s),
            passage(u"S3"_s, at(1, 1), u"Ana"_s)});

        auto ism = [&](QString name, QDateTime date, bool passed, QUuid vessel = {}) {
            ISMRecord r;
            r.notes = name;
            r.vesselID = vessel.isNull() ? a : vessel;
            r.completedDate = date;
            r.passed = passed;
            return r;
        };
        vm.setIsmRecords(
            {ism(u"I1"_s, at(4, 1), true), ism(u"I2"_s, at(4, 2), false), ism(u"I3"_s, at(4, 3), true, borealis.id)});

        auto marpol = [&](QString name, QDateTime date) {
            MarpolRecord r;
            r.notes = name;
            r.vesselID = a;
            r.date = date;
            return r;
        };
        vm.setMarpolRecords({marpol(u"M1"_s, at(4, 1)), marpol(u"M2"_s, at(5, 1)), marpol(u"M3"_s, at(7, 1))});
        auto gmdss = [&](QString name, QDateTime date) {
            GMDSSTestLog r;
            r.notes = name;
            r.vesselID = a;
            r.date = date;
            return r;
        };
        vm.setGmdssTestLogs({gmdss(u"G1"_s, at(3, 15)), gmdss(u"G2"_s, at(4, 15))});

        CrewMember inactive(a, u"C2"_s, u"X"_s, CrewRole::deckhand);
        inactive.isActive = false;
        vm.setCrewMembers({CrewMember(a, u"C1"_s, u"X"_s, CrewRole::captain), inactive,
            CrewMember(borealis.id, u"C3"_s, u"X"_s, CrewRole::captain)});

        EquipmentItem e1;
        e1.component = u"E1"_s;
        e1.vesselID = a;
        EquipmentItem e2 = e1;
        e2.component = u"E2"_s;
        e2.vesselID = borealis.id;
        vm.setEquipment({e1, e2});

        ShipDocument d1;
        d1.title = u"D1"_s;
        d1.vesselID = a;
        vm.setDocuments({d1});

        ShipContact zed = ShipContact::newForVessel(a);
        zed.firstName = u"Zed"_s;
        ShipContact company = ShipContact::newForVessel(a);
        company.company = u"amy co"_s;
        ShipContact bob = ShipContact::newForVessel(a);
        bob.firstName = u"Bob"_s;
        ShipContact other = ShipContact::newForVessel(borealis.id);
        other.firstName = u"Other"_s;
        vm.setContacts({zed, company, bob, other});

        auto plan = [&](QString name, QDateTime created, QUuid vessel) {
            VoyagePlan p;
            p.planName = name;
            p.vesselID = vessel;
            p.dateCreated = created;
            return p;
        };
        vm.setVoyagePlans(
            {plan(u"P1"_s, at(4, 1), a), plan(u"P2"_s, at(5, 31, 18), a), plan(u"P3"_s, at(4, 10), borealis.id)});

        auto account = [&](QString name, std::optional<QDateTime> renews, bool archived = false) {
            SubscriptionAccount s;
            s.serviceName = name;
            s.renewalDate = renews;
            s.isArchived = archived;
            s.vesselID = borealis.id;
            return s;
        };
        vm.setSubscriptions({account(u"Zeta"_s, std::nullopt), account(u"Alpha"_s, at(3, 1)),
            account(u"Arch"_s, at(1, 1), true), account(u"beta"_s, at(2, 1))});

        GuestProfile guest(a);
        guest.firstName = u"Guest"_s;
        vm.setGuestProfiles({guest, GuestProfile(borealis.id)});

        YardPeriod period;
        period.name = u"Haul-out"_s;
        period.vesselID = a;
        for (std::optional<double> quote :
            {std::optional<double>(0), std::optional<double>(), std::optional<double>(50)}) {
            WorkOrder order;
            order.vesselID = a;
            order.quotedCost = quote;
            period.workOrders.append(order);
        }
        period.punchList = {PunchListItem {}, PunchListItem {}};
        period.punchList[1].isResolved = true;
        vm.setYardPeriods({period});
    }

    // The names of what a report takes, in its order, for one file kind.
    QStringList names(ReportType type, ExportFormat format, std::optional<QUuid> vessel) const
    {
        QStringList out;
        auto add = [&](const auto &records, auto nameOf) {
            for (const auto &record : records)
                out << nameOf(record);
        };
        const auto taskName = [](const MaintenanceTask &t) { return t.title; };
        const auto logName = [](const ServiceLog &l) { return l.taskTitle; };
        switch (type) {
        case ReportType::maintenanceTasks: add(selectMaintenanceTasks(state, vm, vessel), taskName); break;
        case ReportType::serviceHistory:
        case ReportType::serviceHistoryDetailed: add(selectServiceLogs(state, vm, vessel), logName); break;
        case ReportType::squawkReport:
        case ReportType::warrantyReport: {
            const OpenAndClosed items
                = type == ReportType::squawkReport ? selectSquawks(vm, vessel) : selectWarrantyClaims(vm, vessel);
            if (format == ExportFormat::csv) {
                add(items.open, taskName);
                add(items.closed, logName);
            } else {
                for (const QStringList &row : datedRowsNewestFirst(
                         items, [](const MaintenanceTask &t) { return QStringList {t.title}; },
                         [](const ServiceLog &l) { return QStringList {l.taskTitle}; }))
                    out << row.first();
            }
            break;
        }
        case ReportType::fuelBunkering:
            add(selectBunkering(state, vm, vessel, format), [](const BunkeringRecord &r) { return r.notes; });
            break;
        case ReportType::shipsLog:
        case ReportType::tripReport:
            add(selectShipsLog(state, vm, vessel, format), [](const ShipsLogEntry &e) { return e.notes; });
            break;
        case ReportType::guestPreferences:
            add(selectGuests(vm, vessel), [](const GuestProfile &g) { return g.firstName; });
            break;
        case ReportType::ismSafetyLog:
            add(selectISMRecords(state, vm, vessel), [](const ISMRecord &r) { return r.notes; });
            break;
        case ReportType::marpolLog:
            add(selectMarpolRecords(state, vm, vessel), [](const MarpolRecord &r) { return r.notes; });
            break;
        case ReportType::gmdssLog:
            add(selectGMDSSTestLogs(state, vm, vessel), [](const GMDSSTestLog &r) { return r.notes; });
            break;
        case ReportType::crewRoster:
        case ReportType::crewReport:
            add(selectCrewMembers(state, vm, vessel), [](const CrewMember &m) { return m.firstName; });
            break;
        case ReportType::equipment:
            add(selectEquipment(state, vm, vessel), [](const EquipmentItem &e) { return e.component; });
            break;
        case ReportType::documents:
            add(selectDocuments(state, vm, vessel), [](const ShipDocument &d) { return d.title; });
            break;
        case ReportType::contacts:
            add(selectContacts(state, vm, vessel, format), [](const ShipContact &c) { return c.displayName(); });
            break;
        case ReportType::voyagePlans:
            add(filteredVoyagePlans(state, vm, vessel), [](const VoyagePlan &p) { return p.planName; });
            break;
        case ReportType::subscriptions:
            add(selectSubscriptions(vm, format), [](const SubscriptionAccount &s) { return s.serviceName; });
            break;
        default: break;
        }
        return out;
    }
};

} // namespace

class TestReportSelection : public QObject {
    Q_OBJECT

private slots:
    // What each report takes, in which order, for both file kinds; the centre counts exactly as
    // many (the same records).
    void perType_data()
    {
        QTest::addColumn<ReportType>("type");
        QTest::addColumn<QStringList>("csv");
        QTest::addColumn<QStringList>("pdf");
        const QStringList tasks {u"T1"_s, u"T2"_s, u"T3"_s, u"T6"_s, u"SQ1"_s, u"SQ2"_s, u"SQ3"_s};
        QTest::newRow("tasks: whole days, undated kept") << ReportType::maintenanceTasks << tasks << tasks;
        const QStringList logs {u"L2"_s, u"L3"_s, u"L1"_s};
        QTest::newRow("service history newest first") << ReportType::serviceHistory << logs << logs;
        QTest::newRow("detailed history") << ReportType::serviceHistoryDetailed << logs << logs;
        QTest::newRow("squawks") << ReportType::squawkReport << QStringList {u"SQ1"_s, u"SQ2"_s, u"L3"_s}
                                 << QStringList {u"SQ1"_s, u"L3"_s, u"SQ2"_s};
        QTest::newRow("warranty ignores the range")
            << ReportType::warrantyReport << QStringList {u"W1"_s, u"LW"_s} << QStringList {u"W1"_s, u"LW"_s};
        QTest::newRow("fuel") << ReportType::fuelBunkering << QStringList {u"B1"_s, u"B2"_s}
                              << QStringList {u"B2"_s, u"B1"_s};
        QTest::newRow("ship's log") << ReportType::shipsLog << QStringList {u"S1"_s, u"S2"_s}
                                    << QStringList {u"S2"_s, u"S1"_s};
        QTest::newRow("passages") << ReportType::tripReport << QStringList {u"S1"_s, u"S2"_s}
                                  << QStringList {u"S2"_s, u"S1"_s};
        QTest::newRow("guests") << ReportType::guestPreferences << QStringList {u"Guest"_s} << QStringList {u"Guest"_s};
        QTest::newRow("ISM") << ReportType::ismSafetyLog << QStringList {u"I1"_s, u"I2"_s}
                             << QStringList {u"I1"_s, u"I2"_s};
        QTest::newRow("MARPOL") << ReportType::marpolLog << QStringList {u"M2"_s, u"M1"_s}
                                << QStringList {u"M2"_s, u"M1"_s};
        QTest::newRow("GMDSS") << ReportType::gmdssLog << QStringList {u"G2"_s, u"G1"_s}
                               << QStringList {u"G2"_s, u"G1"_s};
        QTest::newRow("crew: active only") << ReportType::crewRoster << QStringList {u"C1"_s} << QStringList {u"C1"_s};
        QTest::newRow("crew report") << ReportType::crewReport << QStringList {u"C1"_s} << QStringList {u"C1"_s};
        QTest::newRow("equipment") << ReportType::equipment << QStringList {u"E1"_s} << QStringList {u"E1"_s};
        QTest::newRow("documents") << ReportType::documents << QStringList {u"D1"_s} << QStringList {u"D1"_s};
        QTest::newRow("contacts") << ReportType::contacts << QStringList {u"Zed"_s, u"amy co"_s, u"Bob"_s}
                                  << QStringList {u"amy co"_s, u"Bob"_s, u"Zed"_s};
        QTest::newRow("voyage plans: whole days")
            << ReportType::voyagePlans << QStringList {u"P2"_s, u"P1"_s} << QStringList {u"P2"_s, u"P1"_s};
        QTest::newRow("subscriptions of every vessel")
            << ReportType::subscriptions << QStringList {u"Zeta"_s, u"Alpha"_s, u"beta"_s}
            << QStringList {u"beta"_s, u"Alpha"_s, u"Zeta"_s};
    }
    void perType()
    {
        QFETCH(ReportType, type);
        QFETCH(QStringList, csv);
        QFETCH(QStringList, pdf);
        const Fleet fleet;
        QCOMPARE(fleet.names(type, ExportFormat::csv, fleet.aurora.id), csv);
        QCOMPARE(fleet.names(type, ExportFormat::pdf, fleet.aurora.id), pdf);
        QCOMPARE(recordCount(type, fleet.state, fleet.vm), qint64(csv.size()));
    }

    // Every filter the count applies narrows the files too.
    void filesFollowEveryCountedFilter()
    {
        Fleet fleet;
        ReportsState &state = fleet.state;
        state.taskShowOpen = false;
        state.taskShowCompleted = false;
        state.selectedFuelTypes = {FuelType::mgo};
        state.ismFailedOnly = true;
        state.criticalOnly = true;
        state.docExpiredOnly = true;
        state.selectedCategories = {TaskCategory::hull};
        for (ReportType type : {ReportType::maintenanceTasks, ReportType::fuelBunkering, ReportType::ismSafetyLog,
                 ReportType::equipment, ReportType::documents, ReportType::serviceHistory}) {
            const QStringList names = fleet.names(type, ExportFormat::csv, fleet.aurora.id);
            QCOMPARE(fleet.names(type, ExportFormat::pdf, fleet.aurora.id).size(), names.size());
            QCOMPARE(recordCount(type, state, fleet.vm), qint64(names.size()));
        }
        QVERIFY(fleet.names(ReportType::maintenanceTasks, ExportFormat::csv, fleet.aurora.id).isEmpty());
        QCOMPARE(fleet.names(ReportType::fuelBunkering, ExportFormat::csv, fleet.aurora.id), QStringList {u"B2"_s});
        QCOMPARE(fleet.names(ReportType::ismSafetyLog, ExportFormat::csv, fleet.aurora.id), QStringList {u"I2"_s});
        QCOMPARE(fleet.names(ReportType::serviceHistory, ExportFormat::csv, fleet.aurora.id), QStringList {u"L2"_s});

        state.taskShowOpen = true;
        state.ismPassedOnly = true; // with failed only: nothing
        QCOMPARE(recordCount(ReportType::ismSafetyLog, state, fleet.vm), qint64(0));
        QCOMPARE(fleet.names(ReportType::maintenanceTasks, ExportFormat::csv, fleet.aurora.id), QStringList {u"T3"_s});
    }

    void otherCounts()
    {
        Fleet fleet;
        QCOMPARE(recordCount(ReportType::vesselSummary, fleet.state, fleet.vm), qint64(1));
        QCOMPARE(recordCount(ReportType::fullFleet, fleet.state, fleet.vm), qint64(2));
        QCOMPARE(recordCount(ReportType::yardRefit, fleet.state, fleet.vm), qint64(1));
        QCOMPARE(recordCount(ReportType::yardOverview, fleet.state, fleet.vm), qint64(1));
        QCOMPARE(recordCount(ReportType::yardWorkOrders, fleet.state, fleet.vm), qint64(3));
        QCOMPARE(recordCount(ReportType::yardWorkOrderDetail, fleet.state, fleet.vm), qint64(3));
        QCOMPARE(recordCount(ReportType::yardPunchList, fleet.state, fleet.vm), qint64(2));
        QCOMPARE(recordCount(ReportType::yardBudget, fleet.state, fleet.vm), qint64(3)); // a budget row per order

        const std::optional<VesselSummary> summary = vesselSummary(fleet.state, fleet.vm);
        QVERIFY(summary);
        QCOMPARE(summary->vessel.name, u"Aurora"_s);
        QCOMPARE(summary->openTasks, qint64(7)); // no filter narrows the summary
        QCOMPARE(summary->serviceLogs, qint64(5));
        QCOMPARE(summary->activeCrew, qint64(1));
    }

    // With no vessel in the centre or the application, vessel-bound reports take nothing; voyage
    // plans, subscriptions and the fleet take what they always take, and the yard reports count
    // the periods of the vessel their export would be for (the first of the fleet).
    void noVessel()
    {
        Fleet fleet;
        fleet.vm.setSelectedVesselID(std::nullopt);
        fleet.state.selectedVesselID.reset();
        for (ReportType type : allReportTypes()) {
            const qint64 count = recordCount(type, fleet.state, fleet.vm);
            switch (type) {
            case ReportType::voyagePlans: QCOMPARE(count, qint64(3)); break;
            case ReportType::subscriptions: QCOMPARE(count, qint64(3)); break;
            case ReportType::fullFleet: QCOMPARE(count, qint64(2)); break;
            case ReportType::yardWorkOrders: QCOMPARE(count, qint64(3)); break;
            default:
                if (type < ReportType::yardRefit)
                    QCOMPARE(count, qint64(0));
            }
        }
        QCOMPARE(fleet.names(ReportType::voyagePlans, ExportFormat::csv, std::nullopt),
            (QStringList {u"P2"_s, u"P3"_s, u"P1"_s}));
        QVERIFY(fleet.names(ReportType::maintenanceTasks, ExportFormat::csv, std::nullopt).isEmpty());
        QVERIFY(filteredYardPeriods(fleet.state, fleet.vm, std::nullopt).isEmpty());
    }

    // The range covers whole local days of the chosen dates, in either order; the bounds are
    // inclusive.
    void dateRangeCoversWholeDays_data()
    {
        QTest::addColumn<QDateTime>("completed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("start of the first day") << at(3, 1, 0) << true;
        QTest::newRow("just before it") << at(3, 1, 0).addMSecs(-1) << false;
        QTest::newRow("before the chosen time of the first day") << at(3, 1, 14, 59) << true;
        QTest::newRow("after the chosen time of the last day") << at(5, 31, 18) << true;
        QTest::newRow("last moment of the last day") << at(6, 1, 0).addMSecs(-1) << true;
        QTest::newRow("next day") << at(6, 1, 0) << false;
    }
    void dateRangeCoversWholeDays()
    {
        QFETCH(QDateTime, completed);
        QFETCH(bool, taken);
        Fleet fleet;
        ServiceLog log;
        log.vesselID = fleet.aurora.id;
        log.completedDate = completed;
        QCOMPARE(serviceLogMatchesFilters(log, fleet.aurora.id, fleet.state), taken);
        std::swap(fleet.state.dateFrom, fleet.state.dateTo);
        QCOMPARE(serviceLogMatchesFilters(log, fleet.aurora.id, fleet.state), taken);
        // Off, the range imposes nothing; without a vessel nothing passes.
        fleet.state.useDateFilter = false;
        QVERIFY(serviceLogMatchesFilters(log, fleet.aurora.id, fleet.state));
        QVERIFY(!serviceLogMatchesFilters(log, std::nullopt, fleet.state));
    }

    void daysAreTheCalendarsDays()
    {
        const QTimeZone tokyo("Asia/Tokyo");
        Clock::Override clock(at(6, 15), tokyo);
        ReportsState state(at(6, 15));
        state.useDateFilter = true;
        state.dateFrom = at(3, 1, 16); // 2 March 01:00 in Tokyo
        state.dateTo = at(3, 1, 16);
        const std::optional<DateWindow> window = dateWindow(state);
        QVERIFY(window);
        QCOMPARE(window->from(), QDateTime(QDate(2026, 3, 2), QTime(0, 0), tokyo));
        QCOMPARE(window->to(), QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59, 999), tokyo));
    }

    void taskTriggerAndStatus()
    {
        Fleet fleet;
        fleet.state.useDateFilter = false;
        fleet.state.taskTrigger = u"engineHours"_s;
        QCOMPARE(fleet.names(ReportType::maintenanceTasks, ExportFormat::csv, fleet.aurora.id), QStringList {u"T2"_s});
        fleet.state.taskTrigger = u"both"_s;
        QCOMPARE(fleet.names(ReportType::maintenanceTasks, ExportFormat::csv, fleet.aurora.id), QStringList {u"T3"_s});
        fleet.state.taskTrigger = u"all"_s; // only "All" means every trigger
        QVERIFY(fleet.names(ReportType::maintenanceTasks, ExportFormat::csv, fleet.aurora.id).isEmpty());
        fleet.state.taskTrigger = u"All"_s;
        fleet.state.taskShowOpen = false;
        QCOMPARE(fleet.names(ReportType::maintenanceTasks, ExportFormat::csv, fleet.aurora.id),
            (QStringList {u"T2"_s, u"SQ3"_s}));
    }

    void documentExpiry_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("expiry");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("expiringSoon");
        const QDateTime now = at(6, 15);
        QTest::newRow("yesterday") << std::optional(now.addDays(-1)) << true << true;
        QTest::newRow("an hour ago") << std::optional(now.addSecs(-3600)) << true << true;
        QTest::newRow("in 30 days") << std::optional(now.addDays(30)) << false << true;
        QTest::newRow("in 31 days") << std::optional(now.addDays(31)) << false << false;
        QTest::newRow("no expiry") << std::optional<QDateTime>() << false << false;
    }
    void documentExpiry()
    {
        QFETCH(std::optional<QDateTime>, expiry);
        QFETCH(bool, expired);
        QFETCH(bool, expiringSoon);
        Fleet fleet;
        ShipDocument document;
        document.vesselID = fleet.aurora.id;
        document.expiryDate = expiry;
        QVERIFY(documentMatchesFilters(document, fleet.aurora.id, fleet.state));
        fleet.state.docExpiredOnly = true;
        QCOMPARE(documentMatchesFilters(document, fleet.aurora.id, fleet.state), expired);
        fleet.state.docExpiringSoon = true;
        QCOMPARE(documentMatchesFilters(document, fleet.aurora.id, fleet.state), expired && expiringSoon);
        fleet.state.docExpiredOnly = false;
        QCOMPARE(documentMatchesFilters(document, fleet.aurora.id, fleet.state), expiringSoon);
    }

    void captain_data()
    {
        QTest::addColumn<std::optional<QString>>("captain");
        QTest::addColumn<QStringList>("passages");
        QTest::newRow("none") << std::optional<QString>() << QStringList {u"S1"_s, u"S2"_s};
        QTest::newRow("blank") << std::optional(u" \t"_s) << QStringList {u"S1"_s, u"S2"_s};
        QTest::newRow("case and blanks") << std::optional(u"ana "_s) << QStringList {u"S1"_s};
        QTest::newRow("other name") << std::optional(u"Anna"_s) << QStringList();
    }
    void captain()
    {
        QFETCH(std::optional<QString>, captain);
        QFETCH(QStringList, passages);
        Fleet fleet;
        fleet.state.selectedCaptain = captain;
        QCOMPARE(fleet.names(ReportType::shipsLog, ExportFormat::csv, fleet.aurora.id), passages);
        QCOMPARE(recordCount(ReportType::tripReport, fleet.state, fleet.vm), qint64(passages.size()));
    }

    void captainNamesOfTheLog()
    {
        Fleet fleet;
        auto passage = [&](QString skipper, QUuid vessel) {
            ShipsLogEntry e;
            e.vesselID = vessel;
            e.skipper = skipper;
            return e;
        };
        fleet.vm.setShipsLog({passage(u"\tBob "_s, fleet.aurora.id), passage(u"alice"_s, fleet.aurora.id),
            passage(u"BOB"_s, fleet.aurora.id), passage(u"  "_s, fleet.aurora.id), passage(u"Zoe"_s, fleet.borealis.id),
            passage(u"Captain 2"_s, fleet.aurora.id), passage(u"Captain 10"_s, fleet.aurora.id)});
        QCOMPARE(captainNames(fleet.vm, fleet.aurora.id),
            (QStringList {u"alice"_s, u"Bob"_s, u"Captain 10"_s, u"Captain 2"_s}));
        QCOMPARE(captainNames(fleet.vm, std::nullopt).size(), 5);
        QCOMPARE(trimmedHorizontally(u" \t x \n"_s), u"x \n"_s);
    }

    void crewAndContactSwitches()
    {
        Fleet fleet;
        ReportsState &state = fleet.state;
        CrewMember member(fleet.aurora.id, u"A"_s, u"B"_s, CrewRole::chiefEngineer);
        CrewCertification lapsed;
        lapsed.expiryDate = at(6, 1);
        member.certifications = {lapsed};
        QVERIFY(includesCrewMember(member, fleet.aurora.id, state));
        state.certsExpiredOnly = true;
        QVERIFY(includesCrewMember(member, fleet.aurora.id, state));
        state.certsExpiringSoon = true; // both lists must hold one
        QVERIFY(!includesCrewMember(member, fleet.aurora.id, state));
        state.certsExpiredOnly = state.certsExpiringSoon = false;
        state.selectedRoles = {CrewRole::captain};
        QVERIFY(!includesCrewMember(member, fleet.aurora.id, state));
        member.isActive = false;
        state.selectedRoles.clear();
        QVERIFY(!includesCrewMember(member, fleet.aurora.id, state));
        state.activeOnly = false;
        QVERIFY(includesCrewMember(member, fleet.aurora.id, state));

        ShipContact contact = ShipContact::newForVessel(fleet.aurora.id);
        contact.role = ContactRole::emergency;
        QVERIFY(contactMatchesFilters(contact, fleet.aurora.id, state));
        state.emergencyOnly = true;
        QVERIFY(contactMatchesFilters(contact, fleet.aurora.id, state));
        state.authorizedDealersOnly = true;
        QVERIFY(!contactMatchesFilters(contact, fleet.aurora.id, state));
        contact.isAuthorizedDealer = true;
        QVERIFY(contactMatchesFilters(contact, fleet.aurora.id, state));
        state.selectedContactRoles = {ContactRole::marina};
        QVERIFY(!contactMatchesFilters(contact, fleet.aurora.id, state));
    }

    // The filter texts are read as the user's locale writes numbers (or with a point); the legs
    // must be a whole number.
    void voyageFilterTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("legs");
        QTest::addColumn<std::optional<double>>("minDistance");
        QTest::addColumn<std::optional<qint64>>("minLegs");
        using D = std::optional<double>;
        using L = std::optional<qint64>;
        QTest::newRow("empty") << u"en_US"_s << u""_s << u""_s << D() << L();
        QTest::newRow("plain") << u"en_US"_s << u" 12.5 "_s << u" 3 "_s << D(12.5) << L(3);
        QTest::newRow("comma decimal in English") << u"en_US"_s << u"5,0"_s << u"+3"_s << D() << L(3);
        QTest::newRow("comma decimal in German") << u"de_DE"_s << u"5,5"_s << u"3,5"_s << D(5.5) << L();
        QTest::newRow("German grouping") << u"de_DE"_s << u"1.250"_s << u"1.000"_s << D(1250) << L(1000);
        QTest::newRow("trailing text") << u"en_US"_s << u"5nm"_s << u"3 legs"_s << D() << L();
        QTest::newRow("not finite") << u"en_US"_s << u"inf"_s << u"-2"_s << D() << L(-2);
        QTest::newRow("huge leg count") << u"en_US"_s << u"1e3"_s << u"99999999999999999999"_s << D(1000) << L();
        QTest::newRow("sign alone") << u"en_US"_s << u"."_s << u"+"_s << D() << L();
    }
    void voyageFilterTexts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, distance);
        QFETCH(QString, legs);
        QFETCH(std::optional<double>, minDistance);
        QFETCH(std::optional<qint64>, minLegs);
        ReportsState state(at(6, 15));
        state.voyageMinDistanceText = distance;
        state.voyageMinLegsText = legs;
        const VoyagePlanFilter filter = voyagePlanFilter(state, QLocale(locale));
        QCOMPARE(filter.minDistanceNM, minDistance);
        QCOMPARE(filter.minLegs, minLegs);
    }

    void voyagePlanFilters()
    {
        Fleet fleet;
        ReportsState &state = fleet.state;
        state.useDateFilter = false;
        VoyagePlan plan;
        plan.vesselID = fleet.aurora.id;
        plan.planName = u"Summer"_s;
        plan.legs = {VoyageLeg {}, VoyageLeg {}, VoyageLeg {}};
        plan.legs[1].toPort = u"Porto Cervo"_s;
        plan.legs[2].distanceNM = 40;
        fleet.vm.setVoyagePlans({plan});
        auto count = [&] { return recordCount(ReportType::voyagePlans, state, fleet.vm); };
        state.voyageMinLegsText = u" 3 "_s;
        QCOMPARE(count(), qint64(1));
        state.voyageMinLegsText = u"4"_s;
        QCOMPARE(count(), qint64(0));
        state.voyageMinLegsText.clear();
        state.voyageMinDistanceText = u"40"_s;
        QCOMPARE(count(), qint64(1));
        state.voyageMinDistanceText = u"40.5"_s;
        QCOMPARE(count(), qint64(0));
        state.voyageMinDistanceText = u"40,5"_s; // no minimum in English, 40.5 in German
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(count(), qint64(1));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(count(), qint64(0));
        QLocale::setDefault(QLocale::system());
        state.voyageMinDistanceText.clear();
        state.voyageNotesContains = u"  CERVO "_s;
        QCOMPARE(count(), qint64(1));
        state.voyageNotesContains = u"olbia"_s;
        QCOMPARE(count(), qint64(0));
    }

    void yardPeriodsNarrowed()
    {
        Fleet fleet;
        ReportsState &state = fleet.state;
        YardPeriod period;
        period.vesselID = fleet.aurora.id;
        auto order = [](WorkOrderStatus status, WorkOrderTrade trade, QString title) {
            WorkOrder o;
            o.status = status;
            o.trade = trade;
            o.title = title;
            return o;
        };
        period.workOrders = {order(WorkOrderStatus::complete, WorkOrderTrade::paint, u"a"_s),
            order(WorkOrderStatus::pending, WorkOrderTrade::paint, u"b"_s),
            order(WorkOrderStatus::complete, WorkOrderTrade::hull, u"c"_s),
            order(WorkOrderStatus::complete, WorkOrderTrade::paint, u"d"_s)};
        PunchListItem resolved;
        resolved.isResolved = true;
        period.punchList = {resolved, resolved};
        YardPeriod empty;
        empty.vesselID = fleet.aurora.id;
        fleet.vm.setYardPeriods({period, empty});

        QCOMPARE(filteredYardPeriods(state, fleet.vm, fleet.aurora.id), fleet.vm.yardPeriods());

        state.yardStatuses = {WorkOrderStatus::complete};
        state.yardTrades = {WorkOrderTrade::paint};
        state.yardShowResolved = false;
        const QList<YardPeriod> narrowed = filteredYardPeriods(state, fleet.vm, fleet.aurora.id);
        QCOMPARE(narrowed.size(), 2);
        QStringList titles;
        for (const WorkOrder &o : narrowed.first().workOrders)
            titles << o.title;
        QCOMPARE(titles, (QStringList {u"a"_s, u"d"_s}));
        QVERIFY(narrowed.first().punchList.isEmpty());
        // The counts are the rows the exports hold: what the filters let through.
        QCOMPARE(recordCount(ReportType::yardWorkOrders, state, fleet.vm), qint64(2));
        QCOMPARE(recordCount(ReportType::yardBudget, state, fleet.vm), qint64(2));
        QCOMPARE(recordCount(ReportType::yardPunchList, state, fleet.vm), qint64(0));
        QCOMPARE(recordCount(ReportType::yardOverview, state, fleet.vm), qint64(2));
        // The work-order detail report lists every work order, whatever the filters.
        QCOMPARE(recordCount(ReportType::yardWorkOrderDetail, state, fleet.vm), qint64(4));
        state.yardPriorities = {WorkOrderPriority::high};
        QVERIFY(narrowYardPeriod(period, state).workOrders.isEmpty());
        QCOMPARE(recordCount(ReportType::yardWorkOrders, state, fleet.vm), qint64(0));
        // Another vessel's periods are not taken.
        QVERIFY(filteredYardPeriods(state, fleet.vm, fleet.borealis.id).isEmpty());
    }

    // A yard report for a vessel other than the one whose periods the store holds reads that
    // vessel's yard cache, and counts what it will write.
    void yardReportOfAnotherVessel()
    {
        Fleet fleet;
        YardPeriod refit;
        refit.vesselID = fleet.borealis.id;
        refit.name = u"Refit"_s;
        refit.workOrders = {WorkOrder {}, WorkOrder {}};
        QVERIFY(YardCache::write(fleet.vm.defaults(), fleet.borealis.id, {refit}));
        const QList<YardPeriod> periods = filteredYardPeriods(fleet.state, fleet.vm, fleet.borealis.id);
        QCOMPARE(periods.size(), 1);
        QCOMPARE(periods.first().name, u"Refit"_s);
        fleet.state.selectedVesselID = fleet.borealis.id;
        QCOMPARE(recordCount(ReportType::yardWorkOrders, fleet.state, fleet.vm), qint64(2));
        QCOMPARE(recordCount(ReportType::yardRefit, fleet.state, fleet.vm), qint64(1));
    }

    // ---- Orders ----

    void serviceLogOrders_data()
    {
        QTest::addColumn<QString>("sortBy");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("dateAsc") << u"dateAsc"_s << QStringList {u"b"_s, u"c"_s, u"a"_s, u"d"_s};
        QTest::newRow("dateDesc") << u"dateDesc"_s << QStringList {u"d"_s, u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("other case") << u"DateAsc"_s << QStringList {u"d"_s, u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("empty") << u""_s << QStringList {u"d"_s, u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("costDesc") << u"costDesc"_s << QStringList {u"a"_s, u"c"_s, u"b"_s, u"d"_s};
        QTest::newRow("category") << u"category"_s << QStringList {u"c"_s, u"d"_s, u"a"_s, u"b"_s};
    }
    void serviceLogOrders()
    {
        QFETCH(QString, sortBy);
        QFETCH(QStringList, order);
        // b and c completed at the same moment; a costs 120 and c 120; b has no cost and parts
        // worth 500; d costs -5.
        auto log = [](QString name, QDateTime done, std::optional<double> cost, TaskCategory category) {
            ServiceLog l;
            l.taskTitle = name;
            l.completedDate = done;
            l.cost = cost;
            l.category = category;
            return l;
        };
        ServiceLog b = log(u"b"_s, at(1, 1), std::nullopt, TaskCategory::hull);
        PartUsage part;
        part.quantity = 1;
        part.cost = 500;
        b.partsUsed = {part};
        QList<ServiceLog> logs {log(u"a"_s, at(2, 1), 120, TaskCategory::generator), b,
            log(u"c"_s, at(1, 1), 120, TaskCategory::avIt), log(u"d"_s, at(3, 1), -5, TaskCategory::appliance)};
        sortServiceLogs(logs, sortBy);
        QStringList names;
        for (const ServiceLog &l : logs)
            names << l.taskTitle;
        QCOMPARE(names, order);
    }

    void categoriesInPlainTextOrder()
    {
        QList<ServiceLog> logs;
        for (TaskCategory category : allCases<TaskCategory>()) {
            ServiceLog l;
            l.category = category;
            logs.prepend(l);
        }
        sortServiceLogsByCategory(logs);
        QStringList texts;
        for (const ServiceLog &l : logs)
            texts << rawValue(l.category);
        const QStringList expected {u"AV & IT"_s, u"Appliance"_s, u"Bilge Systems"_s, u"Brightwork"_s, u"Carpentry"_s,
            u"Cosmetic"_s, u"Dock Lines & Ground Tackle"_s, u"Electrical"_s, u"Electronics & Navigation"_s, u"Engine"_s,
            u"Engine 2"_s, u"Engine 3"_s, u"Fuel System"_s, u"General Mechanical"_s, u"Generator"_s, u"HVAC"_s,
            u"Hull"_s, u"Hull & Machinery"_s, u"Hydraulic"_s, u"Medical"_s, u"Other"_s, u"Plumbing"_s, u"Rigging"_s,
            u"Safety"_s, u"Sails"_s, u"Tenders & Inflatables"_s, u"Upholstery & Canvas"_s, u"Water Maker"_s};
        QCOMPARE(texts, expected);
    }

    void caselessOrders()
    {
        GuestProfile zoe;
        zoe.firstName = u"Zoe"_s;
        zoe.lastName = u"Lee"_s;
        GuestProfile al;
        al.firstName = u"Al"_s;
        al.lastName = u"Leeds"_s;
        GuestProfile zoeLower = zoe;
        zoeLower.lastName = u"lee"_s;
        QList<GuestProfile> guests {zoe, zoeLower, al};
        sortGuestsByName(guests);
        QCOMPARE(guests.at(0).lastName, u"Leeds"_s);
        QCOMPARE(guests.at(1).lastName, u"Lee"_s); // names that differ only in case keep their order
        QCOMPARE(guests.at(2).lastName, u"lee"_s);

        auto contact = [](QString first, QString company) {
            ShipContact c;
            c.firstName = first;
            c.company = company;
            return c;
        };
        QList<ShipContact> contacts {contact(u"Carl"_s, {}), contact({}, {}), contact(u"ben"_s, {}),
            contact({}, u"Yachting Ltd"_s), contact(u"Tom"_s, {})};
        sortContactsByDisplayName(contacts);
        QStringList names;
        for (const ShipContact &c : contacts)
            names << c.displayName();
        QCOMPARE(names, (QStringList {u"ben"_s, u"Carl"_s, u"Tom"_s, u"Unnamed Contact"_s, u"Yachting Ltd"_s}));

        QStringList captains {u"Captain 2"_s, u"Bob"_s, u"Captain 10"_s, u"alice"_s};
        sortStringsCaseInsensitive(captains);
        QCOMPARE(captains, (QStringList {u"alice"_s, u"Bob"_s, u"Captain 10"_s, u"Captain 2"_s}));
        QStringList none;
        sortStringsCaseInsensitive(none);
        QVERIFY(none.isEmpty());
    }

    void subscriptionsByRenewal()
    {
        auto account = [](QString name, std::optional<QDateTime> renews) {
            SubscriptionAccount s;
            s.serviceName = name;
            s.renewalDate = renews;
            return s;
        };
        QList<SubscriptionAccount> accounts {account(u"March"_s, at(3, 1)), account(u"Zeta"_s, std::nullopt),
            account(u"February"_s, at(2, 1)), account(u"alpha"_s, std::nullopt), account(u"Also March"_s, at(3, 1))};
        sortSubscriptionsByRenewal(accounts);
        QStringList names;
        for (const SubscriptionAccount &s : accounts)
            names << s.serviceName;
        QCOMPARE(names, (QStringList {u"February"_s, u"March"_s, u"Also March"_s, u"alpha"_s, u"Zeta"_s}));
    }

    void datedRowsKeepOpenBeforeClosed()
    {
        QList<DatedRow> rows {{at(3, 1), {u"open same"_s}}, {std::nullopt, {u"open undated"_s}},
            {at(1, 1), {u"open old"_s}}, {at(3, 1), {u"closed same"_s}}, {at(4, 1), {u"closed new"_s}}};
        sortDatedRowsNewestFirst(rows);
        QList<QStringList> expected {
            {u"closed new"_s}, {u"open same"_s}, {u"closed same"_s}, {u"open old"_s}, {u"open undated"_s}};
        QCOMPARE(rowsOfDatedRows(rows), expected);
    }

    void newestFirstKeepsTies()
    {
        auto record = [](QString name, QDateTime date) {
            MarpolRecord r;
            r.notes = name;
            r.date = date;
            return r;
        };
        const QList<MarpolRecord> input {record(u"a"_s, at(1, 1)), record(u"b"_s, at(2, 1)), record(u"c"_s, at(1, 1))};
        const QList<MarpolRecord> sorted = sortedByDateNewestFirst(input);
        QCOMPARE(input.first().notes, u"a"_s); // the copy is sorted, not the input
        QStringList names;
        for (const MarpolRecord &r : sorted)
            names << r.notes;
        QCOMPARE(names, (QStringList {u"b"_s, u"a"_s, u"c"_s}));
    }
};

QTEST_MAIN(TestReportSelection)
#include "tst_report_selection.moc"
