/*
 * Checks how yard periods become report output, from choosing the periods to the written file.
 * Most tests hand the same two fixture periods straight to the CSV and PDF table functions and
 * compare exact text; others put periods into a store first and follow them through the filters,
 * the per-vessel lookup and the report writer. The test class keeps no members, so each test
 * builds its own data and they can run in any order. Many expectations address periods, orders and
 * rows by index, so the order of the fixture is part of what they rely on.
 */
#include "features/reports/ReportSelection.h"
#include "features/reports/ReportWriter.h"
#include "features/reports/ReportsState.h"
#include "features/reports/YardOutputs.h"
#include "features/reports/support/EnglishRequest.h"
#include "platform/UserDefaults.h"
#include "store/YardPeriodStore.h"
#include "store/support/StoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace reports;
using namespace reports::yard;

namespace {

// An amount of nullopt means not entered, which is different from zero. Priority is left at its
// default, which the goldens below show as "Medium" and the priority filter in narrowing() relies
// on.
WorkOrder order(const QString &title, WorkOrderStatus status, WorkOrderTrade trade, std::optional<double> quoted,
    std::optional<double> actual, const QString &currency = u"USD"_s)
{
    WorkOrder o;
    o.title = title;
    o.status = status;
    o.trade = trade;
    o.quotedCost = quoted;
    o.actualCost = actual;
    o.currency = currency;
    o.contractor = u"Marine Co"_s;
    return o;
}

PunchListItem punch(const QString &title, bool resolved)
{
    PunchListItem item;
    item.title = title;
    item.assignedTo = u"Sam"_s;
    item.trade = WorkOrderTrade::paint;
    item.priority = PunchListPriority::high;
    item.isResolved = resolved;
    // An open item keeps no date, which gives the outputs an empty date cell to show.
    if (resolved)
        item.resolvedDate = day(2026, 4, 2);
    return item;
}

// Two periods of one vessel: a refit with three work orders and two punch items, and a haul-out
// without either.
QList<YardPeriod> fixturePeriods(const QUuid &vessel)
{
    YardPeriod refit;
    refit.vesselID = vessel;
    // The comma makes the CSV quoting matter: without quotes this name would split into two cells.
    refit.name = u"Spring, 2026"_s;
    refit.yardName = u"Astilleros"_s;
    refit.location = u"Palma"_s;
    refit.status = YardPeriodStatus::inYard;
    refit.startDate = day(2026, 3, 1);
    // A single decimal, so that the output has to pad it to two: 50000.40.
    refit.estimatedCost = 50000.4;
    // The three orders cover the amount cases: quote only, both amounts, actual only. They also
    // differ in status and trade, so a filter on either can pick out a single one.
    refit.workOrders
        = {order(u"Hull \"paint\""_s, WorkOrderStatus::complete, WorkOrderTrade::paint, 1200, std::nullopt),
            order(u"Genset"_s, WorkOrderStatus::cancelled, WorkOrderTrade::mechanical, 1000, 1000),
            order(u"Wiring"_s, WorkOrderStatus::pending, WorkOrderTrade::electrical, std::nullopt, 1234.4)};
    // A line break inside a cell; index 2 is the "Wiring" order.
    refit.workOrders[2].notes = u"two\nlines"_s;
    refit.punchList = {punch(u"Scratch"_s, true), punch(u"Door"_s, false)};

    // Has no yard, dates, estimate, orders or punch items, so it shows how each output treats a
    // period with nothing entered.
    YardPeriod haulOut;
    haulOut.vesselID = vessel;
    haulOut.name = u"Haul-out"_s;
    haulOut.status = YardPeriodStatus::planning;
    return {refit, haulOut};
}

} // namespace

class TestYardOutputs : public QObject {
    Q_OBJECT

private slots:
    // Amounts in cents, as the pages print them: 1234.40 is not written 1234. An amount not
    // entered is an empty cell, and an order without both amounts has no variance.
    void csvGoldens()
    {
        // A random vessel will do: the functions get the periods directly, and the id appears in
        // no expected line.
        const QList<YardPeriod> periods = fixturePeriods(QUuid::createUuid());
        const ReportRequest r = englishRequest(ReportType::yardBudget);
        // Only "Genset" has both amounts, 1000 and 1000, so only it gets a variance, written with
        // a sign even at zero. Being cancelled does not remove it from the budget. The haul-out
        // has no orders and so adds no line.
        QCOMPARE(budgetCSV(periods),
            QStringList({u"Period,Trade,Work Order,Quoted,Actual,Variance,Currency"_s,
                u"\"Spring, 2026\",\"Paint\",\"Hull \"\"paint\"\"\",\"1200.00\",\"\",\"\",\"USD\""_s,
                u"\"Spring, 2026\",\"Mechanical\",\"Genset\",\"1000.00\",\"1000.00\",\"+0.00\",\"USD\""_s,
                u"\"Spring, 2026\",\"Electrical\",\"Wiring\",\"\",\"1234.40\",\"\",\"USD\""_s}));
        // Each list element is one record, not one line of text: the notes of "Wiring" keep their
        // line break inside the quotes, so that record spans two lines in a file.
        QCOMPARE(workOrdersCSV(periods),
            QStringList({u"Period,Title,Trade,Contractor,Status,Priority,Quoted,Actual,Currency,Notes"_s,
                u"\"Spring, 2026\",\"Hull \"\"paint\"\"\",\"Paint\",\"Marine Co\",\"Complete\",\"Medium\",\"1200.00\",\"\",\"USD\",\"\""_s,
                u"\"Spring, 2026\",\"Genset\",\"Mechanical\",\"Marine Co\",\"Cancelled\",\"Medium\",\"1000.00\",\"1000.00\",\"USD\",\"\""_s,
                u"\"Spring, 2026\",\"Wiring\",\"Electrical\",\"Marine Co\",\"Pending\",\"Medium\",\"\",\"1234.40\",\"USD\",\"two\nlines\""_s}));
        QCOMPARE(punchListCSV(periods, r),
            QStringList({u"Period,Title,Assigned To,Trade,Priority,Status,Resolved Date"_s,
                u"\"Spring, 2026\",\"Scratch\",\"Sam\",\"Paint\",\"High\",\"Resolved\",\"2026-04-02\""_s,
                u"\"Spring, 2026\",\"Door\",\"Sam\",\"Paint\",\"High\",\"Open\",\"\""_s}));
        // Here a period is a row of its own, so the haul-out appears with counts of 0. The two
        // counts are written without quotes, unlike the other cells.
        QCOMPARE(overviewCSV(periods, r),
            QStringList({u"Period Name,Yard,Location,Status,Start,End,Estimated,Work Orders,Punch Items"_s,
                u"\"Spring, 2026\",\"Astilleros\",\"Palma\",\"In Yard\",\"2026-03-01\",\"\",\"50000.40\",3,2"_s,
                u"\"Haul-out\",\"\",\"\",\"Planning\",\"\",\"\",\"\",0,0"_s}));
        // With no periods the header is still written.
        QCOMPARE(budgetCSV({}), QStringList({u"Period,Trade,Work Order,Quoted,Actual,Variance,Currency"_s}));
    }

    void pdfTables()
    {
        const QList<YardPeriod> periods = fixturePeriods(QUuid::createUuid());
        const ReportRequest r = englishRequest(ReportType::yardOverview, ExportFormat::pdf);
        // Pins the sum of the column widths: widening one column fails the test unless another
        // gives up as much or the expected total is changed too.
        const auto totalWidth = [](const OutputTable &t) {
            double w = 0;
            for (const auto &c : t.columns)
                w += c.width;
            return w;
        };

        const OutputTable overview = overviewPDF(periods, r);
        QCOMPARE(overview.title, u"Yard & Refit Overview — Aurora"_s);
        QCOMPARE(overview.subtitle, u"Exported Dec 16, 2026  ·  2 periods"_s);
        QCOMPARE(totalWidth(overview), 560.0);
        // Missing dates and a missing estimate read "—", while the blank second cell stays empty
        // and the counts read "0".
        QCOMPARE(overview.rows[1],
            QStringList({u"Haul-out"_s, QString(), u"Planning"_s, u"—"_s, u"—"_s, u"0"_s, u"0"_s, u"—"_s}));

        const OutputTable orders = workOrdersPDF(periods, r);
        QCOMPARE(orders.title, u"Work Orders — Aurora"_s);
        QCOMPARE(totalWidth(orders), 630.0);
        QCOMPARE(orders.rows[0].mid(6), QStringList({u"$1,200.00"_s, u"—"_s}));

        // Only the refit is passed, which also checks the singular "1 period" in the subtitle.
        const OutputTable punchList = punchListPDF(periods.mid(0, 1), r);
        QCOMPARE(punchList.title, u"Punch List — Aurora"_s);
        QCOMPARE(punchList.subtitle, u"Exported Dec 16, 2026  ·  1 period"_s);
        QCOMPARE(totalWidth(punchList), 615.0);
        // "Door" is still open, so its last cell has no date to show. Both items have high
        // priority and therefore keep their stored order, which makes it row 1.
        QCOMPARE(punchList.rows[1].last(), u"—"_s);

        const OutputTable budget = budgetPDF(periods, r);
        QCOMPARE(budget.title, u"Yard Budget — Aurora"_s);
        QCOMPARE(totalWidth(budget), 515.0);
        // An amount not entered reads "—", and an order without both has no variance.
        QCOMPARE(budget.rows[0].mid(3), QStringList({u"$1,200.00"_s, u"—"_s, u"—"_s}));
        // "Wiring" has an actual of 1234.4 and no quote; the missing quote is not taken as zero,
        // which would have given a variance.
        QCOMPARE(budget.rows[2].mid(3), QStringList({u"—"_s, u"$1,234.40"_s, u"—"_s}));
        // The sign comes before the currency symbol, where the CSV has "+0.00" and no symbol.
        QCOMPARE(budget.rows[1].last(), u"+$0.00"_s);

        QCOMPARE(budgetPDF({}, r).subtitle, u"Exported Dec 16, 2026  ·  0 periods"_s);
    }

    // The punch list page lists each period's items most severe first, as the punch list report on
    // screen does; equal priorities keep their stored order.
    void punchListPageRunsBySeverity()
    {
        YardPeriod period = fixturePeriods(QUuid::createUuid()).first();
        const auto item = [](const QString &title, PunchListPriority priority) {
            PunchListItem i = punch(title, false);
            i.priority = priority;
            return i;
        };
        // Stored out of order on purpose, with two high items to show that the sort is stable:
        // "high 1" has to stay ahead of "high 2".
        period.punchList = {item(u"low"_s, PunchListPriority::low), item(u"critical"_s, PunchListPriority::critical),
            item(u"medium"_s, PunchListPriority::medium), item(u"high 1"_s, PunchListPriority::high),
            item(u"high 2"_s, PunchListPriority::high)};
        QStringList titles;
        for (const QStringList &row :
            punchListPDF({period}, englishRequest(ReportType::yardPunchList, ExportFormat::pdf)).rows)
            titles << row[1];
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas in the list would otherwise split it into several macro arguments.
        QCOMPARE(titles, (QStringList {u"critical"_s, u"high 1"_s, u"high 2"_s, u"medium"_s, u"low"_s}));
    }

    // Amounts in several currencies are never mixed: the budget PDF shows each amount in its own
    // currency, and the quoted totals are kept per currency in order of first appearance.
    void currencies()
    {
        QList<YardPeriod> periods = fixturePeriods(QUuid::createUuid());
        for (WorkOrder &o : periods[0].workOrders)
            o.currency = u"EUR"_s;
        const ReportRequest r = englishRequest(ReportType::yardBudget, ExportFormat::pdf);
        QCOMPARE(budgetPDF(periods, r).rows[0].mid(3), QStringList({u"€1,200.00"_s, u"—"_s, u"—"_s}));
        // 1200 for the hull plus 1000 for the genset. The cancelled order counts, and "Wiring"
        // adds nothing because it has no quote.
        QCOMPARE(quotedTotals(periods), (QList<std::pair<QString, double>> {{u"EUR"_s, 2200}}));

        periods[0].workOrders[1].currency = QString(); // counts as USD
        // The symbol is chosen for each order, not for the period: "Genset" now reads in dollars
        // while the hull order beside it stays in euros.
        QCOMPARE(budgetPDF(periods, r).rows[1].mid(3), QStringList({u"$1,000.00"_s, u"$1,000.00"_s, u"+$0.00"_s}));
        QCOMPARE(budgetPDF(periods, r).rows[0][3], u"€1,200.00"_s);
        // The 2200 splits into 1200 and 1000. EUR comes first because the hull order is stored
        // before "Genset"; sorting the currencies or reordering the fixture could change this
        // result.
        QCOMPARE(quotedTotals(periods), (QList<std::pair<QString, double>> {{u"EUR"_s, 1200}, {u"USD"_s, 1000}}));
        QCOMPARE(quotedTotals({}), (QList<std::pair<QString, double>> {}));
    }

    // Follows the filters of the reports state through filteredYardPeriods. They narrow the orders
    // and punch items inside each period but do not drop a period left empty.
    void narrowing()
    {
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel a = fx.addVessel(u"Aurora"_s);
        vm.setSelectedVesselID(a.id);
        const QList<YardPeriod> stored = fixturePeriods(a.id);
        vm.setYardPeriods(stored);
        ReportsState state(day(2026, 12, 16));
        ReportRequest r = englishRequest(ReportType::yardBudget);
        // The request holds plain pointers to the view model and the state, so both must outlive
        // it; they are locals declared before it.
        r.vm = &vm;
        r.state = &state;
        r.vesselID = a.id;

        // A new state filters nothing: the periods come back equal to the stored ones, in the same
        // order.
        QCOMPARE(filteredYardPeriods(state, vm, a.id), stored);

        // Status and trade must both match, which leaves only the hull order. Hiding resolved
        // items drops "Scratch" and leaves "Door".
        state.yardStatuses = {WorkOrderStatus::complete};
        state.yardTrades = {WorkOrderTrade::paint};
        state.yardShowResolved = false;
        QList<YardPeriod> narrowed = filteredYardPeriods(state, vm, a.id);
        QCOMPARE(narrowed.size(), 2);
        QCOMPARE(narrowed[0].workOrders.size(), 1);
        QCOMPARE(narrowed[0].workOrders[0].title, u"Hull \"paint\""_s);
        QCOMPARE(narrowed[0].punchList.size(), 1);
        QCOMPARE(narrowed[0].punchList[0].title, u"Door"_s);
        QCOMPARE(narrowed[1].name, u"Haul-out"_s);
        // Narrowing works on copies; if it changed the view model's periods, choosing a filter
        // would lose orders from the store.
        QCOMPARE(vm.yardPeriods(), stored);

        state.yardStatuses = {WorkOrderStatus::cancelled};
        state.yardTrades.clear();
        state.yardPriorities = {WorkOrderPriority::medium};
        // Row 1 is the refit, after the header. The cancelled status and medium priority leave
        // "Genset", and resolved items are still hidden, so the last four characters give one
        // order and one punch item.
        QCOMPARE(overviewCSV(filteredYardPeriods(state, vm, a.id), r)[1].right(4), u",1,1"_s);
    }

    // The export vessel's periods only: the view model's for the selected vessel, the vessel's own
    // cache for another one.
    void periodsPerExportVessel()
    {
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel a = fx.addVessel(u"Aurora"_s);
        const Vessel b = fx.addVessel(u"Borealis"_s);
        vm.setSelectedVesselID(a.id);
        QList<YardPeriod> held = fixturePeriods(a.id);
        // A period of the second vessel held in the view model while the first is selected. It
        // needs an id of its own because it is copied from the haul-out.
        YardPeriod stray = held[1];
        stray.id = QUuid::createUuid();
        stray.vesselID = b.id;
        stray.name = u"Not Aurora's"_s;
        held.append(stray);
        vm.setYardPeriods(held);
        YardPeriod cached;
        cached.vesselID = b.id;
        cached.name = u"Borealis refit"_s;
        QVERIFY(YardCache::write(vm.defaults(), b.id, {cached}));

        QCOMPARE(yardPeriodsOfVessel(vm, a.id).size(), 2);
        // The cached refit alone: the stray is also this vessel's, but the view model's periods
        // are not added to a cache that can be read.
        QCOMPARE(yardPeriodsOfVessel(vm, b.id).size(), 1);
        QCOMPARE(yardPeriodsOfVessel(vm, b.id)[0].name, u"Borealis refit"_s);
        // A vessel with neither a cache nor periods in the view model gives an empty list, not the
        // selected vessel's periods.
        QVERIFY(yardPeriodsOfVessel(vm, QUuid::createUuid()).isEmpty());
        // An entry written again is read again, and one that cannot be read gives the view
        // model's periods: neither gives the periods read before.
        cached.name = u"Borealis haul-out"_s;
        QVERIFY(YardCache::write(vm.defaults(), b.id, {cached}));
        QCOMPARE(yardPeriodsOfVessel(vm, b.id)[0].name, u"Borealis haul-out"_s);
        // Cut-off JSON that cannot be parsed. The lookup then falls back to the view model's
        // periods for this vessel, which is the stray.
        vm.defaults().setData(YardCache::cacheKey(b.id), "[{");
        QCOMPARE(yardPeriodsOfVessel(vm, b.id).size(), 1);
        QCOMPARE(yardPeriodsOfVessel(vm, b.id)[0].name, u"Not Aurora's"_s);
        cached.name = u"Borealis refit"_s;
        // Puts a readable entry back, since the export below reads this vessel's periods again.
        QVERIFY(YardCache::write(vm.defaults(), b.id, {cached}));

        ReportsState state(day(2026, 12, 16));
        ReportRequest r = englishRequest(ReportType::yardWorkOrderDetail, ExportFormat::csv);
        r.vm = &vm;
        r.state = &state;
        // Exports the vessel that is not selected, so the file must come from its cache and not
        // from the selected vessel's periods.
        r.vesselID = b.id;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"y.csv"_s);
        // writeReport returns a function that takes the path and does the writing. Its result is
        // an error, so a false value means success.
        QVERIFY(!writeReport(r)(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The detail report has no layout of its own and gets the overview's columns, as layouts()
        // checks. The text is compared whole, so a line break after the last row would fail too.
        QCOMPARE(QString::fromUtf8(file.readAll()),
            u"Period Name,Yard,Location,Status,Start,End,Estimated,Work Orders,Punch Items\n"
            u"\"Borealis refit\",\"\",\"\",\"Planning\",\"\",\"\",\"\",0,0"_s);

        // The same request is reused for the selected vessel, this time as a PDF; only the file's
        // existence is checked, since the table contents are compared in pdfTables().
        r.vesselID = a.id;
        r.report = ReportType::yardBudget;
        r.format = ExportFormat::pdf;
        QVERIFY(!writeReport(r)(dir.filePath(u"b.pdf"_s)));
        QVERIFY(QFile::exists(dir.filePath(u"b.pdf"_s)));
        // The folder is not created on the way, so the write fails and the error is returned.
        QVERIFY(writeReport(r)(dir.filePath(u"missing/b.pdf"_s)));
    }

    void layouts()
    {
        QCOMPARE(layoutFor(ReportType::yardBudget), Layout::budget);
        QCOMPARE(layoutFor(ReportType::yardPunchList), Layout::punchList);
        QCOMPARE(layoutFor(ReportType::yardWorkOrders), Layout::workOrders);
        // The report types without a layout of their own share the overview. A new yard type needs
        // a place either here or among the three above.
        for (ReportType type : {ReportType::yardRefit, ReportType::yardOverview, ReportType::yardWorkOrderDetail,
                 ReportType::yardFullReport})
            QCOMPARE(layoutFor(type), Layout::overview);
    }
};

// The .moc include has to stay after the class, because the generated code needs its full
// definition.
QTEST_MAIN(TestYardOutputs)
#include "tst_yard_outputs.moc"
