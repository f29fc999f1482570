/*
 * Checks the service history screen and its sorted, filtered table model against small hand-made
 * stores and a larger generated fleet. The small tests compare exact titles, totals and button
 * states after a draft, an edit or a change of vessel. The larger ones feed the same records to
 * several proxies by different routes, such as one by one, all at once or on a worker, and require
 * the same ids in the same order. The clock is fixed at the same instant as the dates are counted
 * from. Presenter and worker threshold are shared static settings, so cleanup resets them after
 * each test.
 */
#include "features/service_history/HistoryTableModel.h"
#include "features/service_history/HistoryView.h"

#include "app/export/ExportFile.h"
#include "app/support/DateColumn.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone(QByteArrayLiteral("UTC")));
}

// A store with "Aurora" selected and the clock at noon UTC on 1 June 2026.
struct HistoryFixture : StoreFixture {
    Clock::Override clock {fixedNow(), QTimeZone(QByteArrayLiteral("UTC"))};
    Vessel vessel;
    Vessel other;

    HistoryFixture()
    {
        vessel = addVessel(u"Aurora"_s);
        other = addVessel(u"Borealis"_s);
        // Aurora is selected while Borealis stays in the store, so its records can show up wrongly
        // if a view ignores the vessel.
        store->setSelectedVesselID(vessel.id);
    }

    // Adds a record for Aurora and returns it, so that a test can find the stored one again by its
    // id. A cost left out stays unset, which is not the same as a cost of 0. With daysAgo at 0 the
    // record is completed exactly at fixedNow().
    ServiceLog log(const QString &title, int daysAgo, double hours, std::optional<double> cost = std::nullopt)
    {
        ServiceLog l;
        l.vesselID = vessel.id;
        l.taskTitle = title;
        l.completedDate = fixedNow().addDays(-daysAgo);
        l.engineHoursAtService = hours;
        l.cost = cost;
        store->addServiceLog(l);
        return l;
    }
};

// Records of both vessels with many ties: shared days, titles that differ only in case or by a
// number, costs with and without parts, some without equipment.
void fillFleet(HistoryFixture &f, int count)
{
    // Titles repeat with the same period of five as the vessels below, so "Zincs" falls on
    // Borealis alone and Aurora gets the other four titles.
    const QStringList tasks {u"Oil change"_s, u"oil change"_s, u"Impeller 10"_s, u"impeller 9"_s, u"Zincs"_s};
    const auto categories = allCases<TaskCategory>();
    const QUuid pump = QUuid::createUuid();
    // Each field repeats with its own period, which gives many ties in one column between records
    // that differ in another. The fill has no randomness apart from the ids, so a failing row can
    // be traced back from its index.
    for (int i = 0; i < count; ++i) {
        ServiceLog l;
        l.vesselID = i % 5 == 4 ? f.other.id : f.vessel.id;
        l.taskTitle = tasks.at(i % tasks.size());
        // Days run from 0 to 108 ago in steps of three and start again after 37 records, so
        // records 0 and 37 share one completion time.
        l.completedDate = fixedNow().addDays(-(i % 37) * 3);
        l.engineHoursAtService = (i % 13) * 50;
        // A third of the records have no cost, while those where i % 7 is 0 among the rest have a
        // cost that is set to 0.
        if (i % 3 != 0)
            l.cost = (i % 7) * 25;
        // Record 11 costs 4 x 25 = 100 and has two filters at 12.5, so it totals 125. Record 33
        // has no cost of its own and totals 25 from its parts.
        if (i % 11 == 0) {
            PartUsage part;
            part.name = u"Filter"_s;
            part.quantity = 1 + i % 2;
            part.cost = 12.5;
            l.partsUsed = {part};
        }
        l.category = categories.at(i % categories.size());
        // The name is empty for one record in four. In a case-sensitive order "Bob" comes before
        // "ann", so the mix of cases shows which comparison is used.
        l.completedBy = i % 4 == 0 ? QString() : (i % 4 == 1 ? u"ann"_s : u"Bob"_s);
        l.technicianNotes = i % 6 == 0 ? u"oil seen"_s : QString();
        // The pump is a fresh id that is not added as equipment here, so these records are
        // assigned to an item the store cannot look up. Odd records have no equipment.
        if (i % 2 == 0)
            l.equipmentID = pump;
        f.store->addServiceLog(l);
    }
}

// Order is compared by id because titles, dates and costs repeat, and a swap of two tied records
// would not show in them.
QList<QUuid> ids(const QList<ServiceLog> &logs)
{
    QList<QUuid> out;
    for (const ServiceLog &l : logs)
        out << l.id;
    return out;
}

QStringList titles(const QList<ServiceLog> &logs)
{
    QStringList out;
    for (const ServiceLog &l : logs)
        out << l.taskTitle;
    return out;
}
} // namespace

class TestHistoryView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Qt Test runs this after each test, also after a failed one. The presenter set by the export
    // test captures that test's locals by reference and must not outlive it, and a threshold left
    // at 1 would send the next test's filtering to a worker.
    void cleanup()
    {
        ExportFile::setPresenter({});
        HistoryProxyModel::setFilteredAwayFrom(0);
    }

    void draftsApplyOnlyWhenAsked()
    {
        HistoryFixture f;
        f.log(u"Oil change"_s, 10, 100, 50);
        f.log(u"Impeller"_s, 40, 200);
        HistoryView view(*f.store);
        // The tester watches the proxy for the rest of the test and reports row signals that do
        // not match the model's contents.
        QAbstractItemModelTester tester(&view.proxy());
        QVERIFY(!view.hasUnappliedChanges());
        QVERIFY(!view.applyButton()->isEnabled());
        QCOMPARE(view.applyButton()->text(), u"Up to date"_s);
        QVERIFY(!view.showsClear());
        QCOMPARE(titles(view.filteredLogs()), (QStringList {u"Oil change"_s, u"Impeller"_s}));

        // "Oil change" passes both limits with 10 days and 100 hours. "Impeller" has enough hours
        // with 200 but is 40 days old, so the date alone removes it.
        view.draft().datePreset = HistoryDatePreset::last30;
        view.draft().hoursMin = u"50"_s;
        view.syncControls();
        QVERIFY(view.applyButton()->isEnabled());
        QCOMPARE(view.applyButton()->text(), u"Apply Filters"_s);
        // Still two rows: editing the draft enables the button but must not touch the table.
        QCOMPARE(view.filteredLogs().size(), 2);

        view.applyButton()->click();
        QCOMPARE(titles(view.filteredLogs()), QStringList {u"Oil change"_s});
        QVERIFY(!view.hasUnappliedChanges());
        QVERIFY(view.showsClear());
        QCOMPARE(view.totalCostLabel()->text(), u"$50.00"_s);

        // No record reaches 500 hours, so the body changes to the message for no matches, which is
        // separate from that for an empty history.
        view.draft().hoursMin = u"500"_s;
        view.applyFilters();
        QCOMPARE(view.body(), HistoryView::Body::noMatches);
        QVERIFY(!view.exportButton()->isEnabled());

        // The sort is asked for while no row is shown, so it has to be remembered until the rows
        // come back.
        view.table()->sortByColumn(ServiceLogTable::hours, Qt::AscendingOrder);
        view.clearFilters();
        QVERIFY(!view.hasActiveFilters());
        QVERIFY(!view.hasUnappliedChanges());
        QCOMPARE(view.body(), HistoryView::Body::table);
        // Clearing leaves the table's order alone.
        QCOMPARE(titles(view.filteredLogs()), (QStringList {u"Oil change"_s, u"Impeller"_s}));
        // Hours ascending, 100 then 200, gives the same titles as newest first, so the column is
        // checked as well.
        QCOMPARE(view.proxy().sortColumn(), int(ServiceLogTable::hours));
    }

    // The Apply button names the key that applies the filters, as this desktop writes keys.
    void applyTooltipNamesItsKey()
    {
        HistoryFixture f;
        HistoryView view(*f.store);
        QCOMPARE(view.applyButton()->toolTip(), u"Apply Filters (Ctrl+Return)"_s);
    }

    void dateColumnFitsTheLocale_data() { DateColumnCase::addRows(); }
    void dateColumnFitsTheLocale()
    {
        const DateColumnCase row;
        HistoryFixture f;
        HistoryView view(*f.store);
        row.verifyFits(*view.table(), ServiceLogTable::date, 12);
    }

    void emptyVesselAndOtherVessels()
    {
        HistoryFixture f;
        // The store does hold a record, but not one of the selected vessel, and that must still
        // count as an empty history.
        ServiceLog elsewhere;
        elsewhere.vesselID = f.other.id;
        f.store->addServiceLog(elsewhere);
        HistoryView view(*f.store);
        QCOMPARE(view.body(), HistoryView::Body::emptyHistory);
        QVERIFY(!view.exportButton()->isEnabled());
        // A record completed while the screen is open arrives as one row.
        f.log(u"New"_s, 0, 1);
        QCOMPARE(view.body(), HistoryView::Body::table);
        QCOMPARE(view.proxy().rowCount(), 1);
        // The open view follows the store's selection. Both vessels have one record, so the row
        // count cannot tell them apart and the id is compared next.
        f.store->setSelectedVesselID(f.other.id);
        QCOMPARE(view.proxy().rowCount(), 1);
        QCOMPARE(view.proxy().logAt(0).id, elsewhere.id);
    }

    // Cost sorts by the total, records without one first; totals include parts.
    void costSortAndTotal()
    {
        HistoryFixture f;
        f.log(u"Free"_s, 1, 1);
        f.log(u"Dear"_s, 2, 1, 500);
        ServiceLog withParts;
        withParts.vesselID = f.vessel.id;
        withParts.taskTitle = u"Parts"_s;
        withParts.completedDate = fixedNow().addDays(-3);
        PartUsage filter;
        filter.name = u"Filter"_s;
        filter.quantity = 2;
        filter.cost = 30;
        withParts.partsUsed = {filter};
        withParts.cost = 40;
        f.store->addServiceLog(withParts);
        HistoryView view(*f.store);
        // Setting the indicator on the header takes the same route as a click on it, so the link
        // from header to proxy is tested too.
        view.table()->horizontalHeader()->setSortIndicator(ServiceLogTable::cost, Qt::AscendingOrder);
        QCOMPARE(titles(view.filteredLogs()), (QStringList {u"Free"_s, u"Parts"_s, u"Dear"_s}));
        // "Parts" totals 40 + 2 x 30 = 100 and "Dear" 500, while "Free" adds nothing.
        QCOMPARE(view.totalCostLabel()->text(), u"$600.00"_s);
        // The order follows a record's new cost, and a record added or removed.
        auto &logs = f.store->collection<ServiceLog>();
        // Twenty filters raise the total to 40 + 20 x 30 = 640, past the 500 of "Dear". The
        // record's own cost is unchanged, so the row moves only if the sort uses the total.
        QVERIFY(logs.modify(withParts.id, [](ServiceLog &l) { l.partsUsed.first().quantity = 20; }));
        QCOMPARE(titles(view.filteredLogs()), (QStringList {u"Free"_s, u"Dear"_s, u"Parts"_s}));
        const ServiceLog cheap = f.log(u"Cheap"_s, 4, 1, 5);
        QCOMPARE(titles(view.filteredLogs()), (QStringList {u"Free"_s, u"Cheap"_s, u"Dear"_s, u"Parts"_s}));
        // The first record added is "Free". With it gone and "Cheap" raised to 900, the totals run
        // 500, 640, 900.
        logs.remove(logs.at(0).id);
        QVERIFY(logs.modify(cheap.id, [](ServiceLog &l) { l.cost = 900; }));
        QCOMPARE(titles(view.filteredLogs()), (QStringList {u"Dear"_s, u"Parts"_s, u"Cheap"_s}));
        // The equipment column does not sort.
        view.table()->horizontalHeader()->setSortIndicator(ServiceLogTable::equipment, Qt::AscendingOrder);
        // The request is ignored and the proxy keeps sorting by cost.
        QCOMPARE(view.proxy().sortColumn(), int(ServiceLogTable::cost));
    }

    // Records that tie on the sorted column stay newest first whichever way it runs; completion
    // times compare as instants whatever zone they carry, a local time among them.
    void sortTiesAndTimesOfEveryZone()
    {
        HistoryFixture f;
        f.log(u"Same"_s, 3, 1);
        f.log(u"Same"_s, 1, 2);
        f.log(u"Alpha"_s, 2, 3);
        HistoryView view(*f.store);
        // The hours serve as a label for each record, since two of them share a title.
        const auto hours = [&view] {
            QList<double> out;
            for (const ServiceLog &l : view.proxy().logs())
                out << l.engineHoursAtService;
            return out;
        };
        view.proxy().sort(ServiceLogTable::task, Qt::AscendingOrder);
        // "Alpha" comes first, then the two ties with the one from yesterday ahead of the older.
        // The descending order below moves "Alpha" last but does not turn the ties round.
        QCOMPARE(hours(), (QList<double> {3, 2, 1}));
        view.proxy().sort(ServiceLogTable::task, Qt::DescendingOrder);
        QCOMPARE(hours(), (QList<double> {2, 1, 3}));

        // One instant after another: an offset time, a local one, a zone's, UTC.
        const QDateTime first(QDate(2026, 5, 1), QTime(11, 0), Qt::OffsetFromUTC, 2 * 3600);
        // The instants are 09:00, 09:10, 09:20 and 09:30 UTC. Written out, the first reads 11:00
        // and the last 09:30, so comparing the clock readings instead of the instants would put
        // them the wrong way round.
        const QList<QDateTime> times {first, first.addSecs(600).toLocalTime(),
            first.addSecs(1200).toTimeZone(QTimeZone(QByteArrayLiteral("Europe/Paris"))), first.addSecs(1800).toUTC()};
        auto &logs = f.store->collection<ServiceLog>();
        // The loop runs over a copy of the list because remove changes the collection underneath.
        for (const ServiceLog &l : QList<ServiceLog>(logs.items()))
            logs.remove(l.id);
        // Records go in out of order and get their time in a second step, so the proxy has to move
        // a row it has already placed. The hours 10 to 13 follow the order of the instants.
        for (int i : {2, 0, 3, 1}) {
            ServiceLog l = f.log(u"Timed"_s, 0, 10 + i);
            QVERIFY(logs.modify(l.id, [&](ServiceLog &stored) { stored.completedDate = times[i]; }));
        }
        view.proxy().sort(ServiceLogTable::date, Qt::AscendingOrder);
        QCOMPARE(hours(), (QList<double> {10, 11, 12, 13}));
        view.proxy().sort(ServiceLogTable::task, Qt::AscendingOrder); // all tie: newest first
        QCOMPARE(hours(), (QList<double> {13, 12, 11, 10}));
    }

    // A vessel's rows placed or sorted at once by a column come in the order the proxy gives
    // records it takes in one by one: by the instant whatever zone it carries, ties (one moment in
    // two zones too) in the table's order; texts case-sensitively, ties newest first.
    void placedAsSorted_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::newRow("date, newest first") << int(ServiceLogTable::date) << Qt::DescendingOrder;
        QTest::newRow("date, oldest first") << int(ServiceLogTable::date) << Qt::AscendingOrder;
        QTest::newRow("task") << int(ServiceLogTable::task) << Qt::AscendingOrder;
        QTest::newRow("task down") << int(ServiceLogTable::task) << Qt::DescendingOrder;
        QTest::newRow("completed by") << int(ServiceLogTable::completedBy) << Qt::AscendingOrder;
        QTest::newRow("notes down") << int(ServiceLogTable::notes) << Qt::DescendingOrder;
    }
    void placedAsSorted()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        HistoryFixture f;
        auto &logs = f.store->collection<ServiceLog>();
        ServiceLogTable table(logs, f.store->collection<EquipmentItem>());
        // This proxy has its column and vessel before a record exists, so each record arrives as a
        // separate insert. Its result is the reference for the two proxies made later.
        HistoryProxyModel oneByOne(table);
        oneByOne.sort(column, order);
        oneByOne.setVesselID(f.vessel.id);
        fillFleet(f, 120);
        const QDateTime moment(QDate(2026, 5, 1), QTime(11, 0), Qt::OffsetFromUTC, 2 * 3600);
        // Three of the four are one moment written in different zones and the third is a minute
        // earlier, so the date column gets real ties that look different.
        for (const QDateTime &time : {moment, moment.toTimeZone(QTimeZone(QByteArrayLiteral("Europe/Paris"))),
                 moment.addSecs(-60).toLocalTime(), moment.toUTC()}) {
            const ServiceLog l = f.log(u"Timed"_s, 0, 1);
            QVERIFY(logs.modify(l.id, [&](ServiceLog &stored) { stored.completedDate = time; }));
        }
        // Here the column is known before the vessel, so the rows are put in order as they are
        // taken in.
        HistoryProxyModel placed(table);
        placed.sort(column, order);
        placed.setVesselID(f.vessel.id);
        HistoryProxyModel sorted(table);
        // Column -1 means unsorted. The rows come in first and the whole set is sorted afterwards.
        sorted.sort(-1);
        sorted.setVesselID(f.vessel.id);
        sorted.sort(column, order);
        // Of the 120 filled records every fifth belongs to Borealis, which leaves 96, and the four
        // timed ones make 100.
        QCOMPARE(oneByOne.rowCount(), 100);
        QCOMPARE(ids(placed.logs()), ids(oneByOne.logs()));
        QCOMPARE(ids(sorted.logs()), ids(oneByOne.logs()));
    }

    // A fleet's records are filtered and sorted on a worker: the same rows, order and total as
    // filtering them at once, for every column either way, both orderings and each kind of filter.
    void awayFilteringKeepsRowsAndOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<bool>("locale");
        // The number picks a case in the switch of the test, and 0 leaves the initial filters as
        // they are.
        QTest::addColumn<int>("filter");
        QTest::newRow("date, newest first") << int(ServiceLogTable::date) << Qt::DescendingOrder << false << 0;
        QTest::newRow("date, oldest first, search") << int(ServiceLogTable::date) << Qt::AscendingOrder << false << 1;
        QTest::newRow("task, category") << int(ServiceLogTable::task) << Qt::AscendingOrder << false << 2;
        QTest::newRow("task down, locale") << int(ServiceLogTable::task) << Qt::DescendingOrder << true << 0;
        QTest::newRow("cost, hours range") << int(ServiceLogTable::cost) << Qt::AscendingOrder << false << 3;
        QTest::newRow("cost down, locale") << int(ServiceLogTable::cost) << Qt::DescendingOrder << true << 4;
        QTest::newRow("hours down, 90 days") << int(ServiceLogTable::hours) << Qt::DescendingOrder << false << 4;
        QTest::newRow("completed by, unassigned")
            << int(ServiceLogTable::completedBy) << Qt::AscendingOrder << false << 5;
        QTest::newRow("notes down") << int(ServiceLogTable::notes) << Qt::DescendingOrder << false << 0;
        QTest::newRow("type, locale") << int(ServiceLogTable::type) << Qt::AscendingOrder << true << 2;
        QTest::newRow("category down") << int(ServiceLogTable::category) << Qt::DescendingOrder << false << 0;
        QTest::newRow("equipment (ties only)") << int(ServiceLogTable::equipment) << Qt::AscendingOrder << false << 0;
    }

    void awayFilteringKeepsRowsAndOrder()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(bool, locale);
        QFETCH(int, filter);
        HistoryFixture f;
        fillFleet(f, 400);
        HistoryFilters filters = HistoryFilters::initial(fixedNow());
        switch (filter) {
        // The filled titles and notes spell the word "Oil" or "oil", so finding rows for "OIL"
        // needs a search that ignores case.
        case 1: filters.search = u"OIL"_s; break;
        case 2: filters.category = allCases<TaskCategory>().at(1); break;
        case 3:
            // Filled hours run from 0 to 600 in steps of 50, so the range cuts records off at both
            // ends.
            filters.hoursMin = u"100"_s;
            filters.hoursMax = u"400"_s;
            break;
        case 4: filters.datePreset = HistoryDatePreset::last90; break;
        // This is a special id that stands for records without equipment, which here are the odd
        // ones.
        case 5: filters.equipmentID = HistoryFilters::unassignedEquipmentID(); break;
        default: break;
        }
        ServiceLogTable table(f.store->collection<ServiceLog>(), f.store->collection<EquipmentItem>());
        // Runs the same steps in both modes and hands back rows and total. The threshold is set
        // before the vessel, because giving the proxy its vessel already starts the work. A failed
        // check leaves the lambda alone, not the test.
        const auto shown = [&](bool away, QList<QUuid> &rows, double &total) {
            HistoryProxyModel::setFilteredAwayFrom(away ? 1 : 0);
            HistoryProxyModel proxy(table);
            if (locale)
                proxy.setOrdering(HistoryProxyModel::Ordering::localeCollectionOrder);
            proxy.sort(column, order);
            // The spy is made before the vessel is set so that no signal is missed. Vessel and
            // filters are two requests in a row, yet one signal is expected from the worker and
            // none when filtering at once.
            QSignalSpy filtered(&proxy, &HistoryProxyModel::filtered);
            proxy.setVesselID(f.vessel.id);
            proxy.setFilters(filters);
            // Checked before events are processed, while the worker's result cannot have been
            // taken over yet. The wait below runs the event loop that lets it arrive.
            QCOMPARE(proxy.isFiltering(), away);
            QVERIFY(QTest::qWaitFor([&] { return !proxy.isFiltering(); }));
            QCOMPARE(filtered.size(), away ? 1 : 0);
            rows = ids(proxy.logs());
            total = proxy.totalCost();
        };
        QList<QUuid> atOnce, away;
        // The totals start out different, so if shown returns early the last comparison cannot
        // pass by chance.
        double atOnceTotal = 0, awayTotal = -1;
        shown(false, atOnce, atOnceTotal);
        shown(true, away, awayTotal);
        // Two empty lists would compare equal and prove nothing, so each data row has to leave
        // some records.
        QVERIFY(!atOnce.isEmpty());
        QCOMPARE(away, atOnce);
        QCOMPARE(awayTotal, atOnceTotal);
    }

    // The newest of two changes asked for meanwhile is the one shown; records added while the
    // rows are worked out are in them, and edits after they are shown file as at once.
    void awayFilteringFollowsLaterChanges()
    {
        HistoryFixture f;
        fillFleet(f, 200);
        ServiceLogTable table(f.store->collection<ServiceLog>(), f.store->collection<EquipmentItem>());
        HistoryProxyModel away(table);
        QAbstractItemModelTester tester(&away);
        HistoryProxyModel atOnce(table);
        HistoryFilters engine = HistoryFilters::initial(fixedNow());
        engine.category = allCases<TaskCategory>().at(1);
        HistoryFilters oil = HistoryFilters::initial(fixedNow());
        oil.search = u"oil"_s;
        // With the threshold at 1 the next requests go to the worker. The reference proxy gets its
        // vessel after the threshold is back at 0, so it filters at once.
        HistoryProxyModel::setFilteredAwayFrom(1);
        away.setVesselID(f.vessel.id);
        // Three changes follow without a return to the event loop: a filter that is replaced, the
        // one that counts, and a new record that matches it. The wait must end with the result for
        // the last state, not for the first request.
        away.setFilters(engine);
        away.setFilters(oil);
        const ServiceLog late = f.log(u"Oil, late"_s, 400, 1, 10);
        QVERIFY(away.isFiltering());
        QVERIFY(QTest::qWaitFor([&] { return !away.isFiltering(); }));
        HistoryProxyModel::setFilteredAwayFrom(0);
        atOnce.setVesselID(f.vessel.id);
        atOnce.setFilters(oil);
        QVERIFY(ids(away.logs()).contains(late.id));
        QCOMPARE(ids(away.logs()), ids(atOnce.logs()));
        auto &logs = f.store->collection<ServiceLog>();
        // Record 3 was filled as "impeller 9" for Aurora, so the new title brings it into the oil
        // filter. With the removal and the new record below, this covers a row that enters by
        // edit, one that leaves and one that is added.
        QVERIFY(logs.modify(logs.at(3).id, [](ServiceLog &l) { l.taskTitle = u"oil again"_s; }));
        logs.remove(late.id);
        f.log(u"Oil, newest"_s, 0, 1, 10);
        QCOMPARE(ids(away.logs()), ids(atOnce.logs()));
        QCOMPARE(away.totalCost(), atOnce.totalCost());

        // Many records at once (a pull) and edits that move a record: each row where the rows
        // worked out afresh put it, by a column with ties too.
        away.sort(ServiceLogTable::hours, Qt::AscendingOrder);
        // The list starts as a copy of what the store holds, so assigning it keeps the old records
        // and adds 40 in a single change.
        QList<ServiceLog> pulled = logs.items();
        for (int i = 0; i < 40; ++i) {
            ServiceLog l;
            l.vesselID = f.vessel.id;
            l.taskTitle = u"Oil top-up %1"_s.arg(i);
            l.completedDate = fixedNow().addDays(-i);
            // Hours run from 0 to 400 in steps of 50, so the new records tie with one another and
            // with the filled ones.
            l.engineHoursAtService = (i % 9) * 50;
            pulled.append(l);
        }
        logs.assign(pulled);
        QVERIFY(logs.modify(logs.at(7).id, [](ServiceLog &l) { l.engineHoursAtService = 9999; }));
        // Record 9 belongs to Borealis, since 9 % 5 is 4, so a title that now matches the filter
        // must not bring it into Aurora's rows.
        QVERIFY(logs.modify(logs.at(9).id, [](ServiceLog &l) { l.taskTitle = u"oil, moved"_s; }));
        // Made after the edits, so it works its rows out from the final state and serves as the
        // reference for the proxy that followed each step.
        HistoryProxyModel afresh(table);
        afresh.sort(ServiceLogTable::hours, Qt::AscendingOrder);
        afresh.setVesselID(f.vessel.id);
        afresh.setFilters(oil);
        QCOMPARE(ids(away.logs()), ids(afresh.logs()));
        QCOMPARE(away.totalCost(), afresh.totalCost());
    }

    void exportsKeepRangeAndCategory()
    {
        HistoryFixture f;
        // Completed exactly at the start of the range, which must count as inside. The next record
        // is one day earlier and must be left out.
        f.log(u"Start edge"_s, 10, 1);
        f.log(u"Outside"_s, 11, 1);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"out.csv"_s);
        QString proposed;
        // The presenter takes the place of the save dialog: it notes the proposed name and answers
        // at once with a path in the temporary folder. The file is read right after exportRecords
        // returns, so the export has to be finished by then.
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            proposed = name;
            done(path);
        });
        HistoryView view(*f.store);
        const ExportDateRange range {fixedNow().addDays(-10), fixedNow()};
        // No category given means that records of all categories are exported.
        view.exportRecords(ExportFormat::csv, range, std::nullopt);
        QCOMPARE(proposed, u"Aurora Service History.csv"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(u"Start edge"_s));
        QVERIFY(!text.contains(u"Outside"_s));
        file.close();
        // Neither record was given the hull category, so nothing is left to write. The path is the
        // same as before, so the check below also shows that the old file is replaced and not
        // added to.
        view.exportRecords(ExportFormat::excel, range, rawValue(TaskCategory::hull));
        QCOMPARE(proposed, u"Aurora Service History (Excel).csv"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A count of zero line ends also means that the header is written without one after it.
        QCOMPARE(file.readAll().count('\n'), 0); // header only
    }
};

QTEST_MAIN(TestHistoryView)
#include "tst_history_view.moc"
