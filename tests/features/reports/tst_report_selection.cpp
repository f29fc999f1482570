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
        QCOMPARE(recordCount(ReportType::yardBudget, fleet.state, fleet.vm), qint64(2)); // a quote of 0 is a quote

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
};

QTEST_MAIN(TestReportSelection)
#include "tst_report_selection.moc"
