#include "app/SheetNames.h"
#include "app/support/Pictures.h"
#include "app/Shell.h"
#include "features/reports/ReportsState.h"
#include "features/reports/YardPickers.h"
#include "store/YardPeriodStore.h"
#include "store/support/StoreFixture.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

WorkOrder order(std::optional<double> quoted, const QString &currency = u"USD"_s, const QString &title = u"Job"_s)
{
    WorkOrder o;
    o.title = title;
    o.quotedCost = quoted;
    o.currency = currency;
    return o;
}

PunchListItem punch(bool resolved)
{
    PunchListItem item;
    item.title = u"Item"_s;
    item.isResolved = resolved;
    return item;
}

YardPeriod period(const QUuid &vessel, const QString &name, QList<WorkOrder> orders, QList<PunchListItem> punchList = {})
{
    YardPeriod p;
    p.vesselID = vessel;
    p.name = name;
    p.workOrders = std::move(orders);
    p.punchList = std::move(punchList);
    return p;
}

} // namespace

class TestYardPickers : public QObject {
    Q_OBJECT

private slots:
    void totals_data()
    {
        QTest::addColumn<QList<YardPeriod>>("periods");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<int>("open");
        const QUuid v = QUuid::createUuid();
        QTest::newRow("nothing") << QList<YardPeriod>() << QStringList({u"0"_s, u"0"_s, u"0 open / 0"_s, u"$0.00"_s})
                                 << 0;
        QTest::newRow("all resolved, one order without a quote")
            << QList<YardPeriod>({period(v, u"A"_s, {order(12500.5), order(std::nullopt)}, {punch(true), punch(true)})})
            << QStringList({u"1"_s, u"2"_s, u"0 open / 2"_s, u"$12,500.50"_s}) << 0;
        QTest::newRow("one open item") << QList<YardPeriod>(
            {period(v, u"A"_s, {order(1000)}, {punch(true)}), period(v, u"B"_s, {}, {punch(false)})})
                                       << QStringList({u"2"_s, u"1"_s, u"1 open / 2"_s, u"$1,000.00"_s}) << 1;
        QTest::newRow("two currencies") << QList<YardPeriod>(
            {period(v, u"A"_s, {order(1200, u"EUR"_s), order(800, QString()), order(300, u"EUR"_s)})})
                                        << QStringList({u"1"_s, u"3"_s, u"0 open / 0"_s, u"€1,500.00  ·  $800.00"_s})
                                        << 0;
    }
    void totals()
    {
        QFETCH(QList<YardPeriod>, periods);
        QFETCH(QStringList, tiles);
        QFETCH(int, open);
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel a = fx.addVessel(u"Aurora"_s);
        vm.setSelectedVesselID(a.id);
        for (YardPeriod &p : periods)
            p.vesselID = a.id;
        vm.setYardPeriods(periods);
        ReportsState state(QDateTime::currentDateTime());
        YardReportPicker picker(state, vm);
        picker.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        picker.refresh();
        QCOMPARE(picker.tileValues(), tiles);
        QCOMPARE(YardTotals::of(periods).openPunchItems, open);
    }

    // The totals follow the vessel the centre exports for: another vessel's come from its cache.
    void totalsFollowTheCentresVessel()
    {
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel a = fx.addVessel(u"Aurora"_s);
        const Vessel b = fx.addVessel(u"Borealis"_s);
        vm.setSelectedVesselID(a.id);
        vm.setYardPeriods({period(a.id, u"A1"_s, {order(100)}), period(a.id, u"A2"_s, {})});
        QVERIFY(YardCache::write(vm.defaults(), b.id, {period(b.id, u"B1"_s, {order(5), order(6), order(7)})}));
        ReportsState state(QDateTime::currentDateTime());
        YardReportPicker picker(state, vm);
        QCOMPARE(picker.tileValues().mid(0, 2), QStringList({u"2"_s, u"1"_s}));
        state.selectedVesselID = b.id;
        picker.refresh();
        QCOMPARE(picker.tileValues().mid(0, 2), QStringList({u"1"_s, u"3"_s}));
        // The work-order filters do not narrow them.
        state.yardStatuses = {WorkOrderStatus::cancelled};
        picker.refresh();
        QCOMPARE(picker.tileValues()[1], u"3"_s);
    }

    void cardsChooseTheirReport_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("budget") << int(ReportType::yardBudget);
        QTest::newRow("work order detail") << int(ReportType::yardWorkOrderDetail);
        QTest::newRow("overview") << int(ReportType::yardOverview);
    }
    void cardsChooseTheirReport()
    {
        QFETCH(int, type);
        StoreFixture fx;
        ReportsState state(QDateTime::currentDateTime());
        state.selectedReport = ReportType::yardRefit;
        state.yardShowResolved = false;
        YardReportPicker picker(state, *fx.store);
        picker.resize(700, 500);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QSignalSpy chosen(&picker, &YardReportPicker::reportChosen);
        QWidget *card = picker.cardFor(ReportType(type));
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(state.selectedReport, std::optional(ReportType(type)));
        QVERIFY(!state.yardShowResolved); // nothing else changes
        QVERIFY(!picker.cardFor(ReportType::yardRefit));
    }

    void workOrderPickerListsEveryOrderAndOpensItsSheet()
    {
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel a = fx.addVessel(u"Aurora"_s);
        vm.setSelectedVesselID(a.id);
        WorkOrder second = order(10, u"USD"_s, QString());
        second.photoPaths = {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s};
        second.status = WorkOrderStatus::cancelled;
        vm.setYardPeriods({period(a.id, u"Refit"_s, {order(1), second}), period(a.id, u"Empty"_s, {}),
            period(a.id, u"Haul"_s, {order(2)})});

        QWidget window;
        Shell shell(vm, &window);
        QVariant opened;
        QPointer<QWidget> sheetView;
        QVERIFY(shell.registerSheet(SheetName::workOrderDetailReport, u"Work Order Detail"_s,
            [&](Shell &, const Shell::SheetRequest &request) -> QWidget * {
                opened = request.subject;
                sheetView = new QLabel(u"detail"_s, request.over);
                return sheetView;
            }));
        ReportsState state(QDateTime::currentDateTime());
        state.yardStatuses = {WorkOrderStatus::complete}; // filters never narrow the picker
        auto *picker = new WorkOrderPicker(state, vm, &window);
        window.resize(700, 400);
        picker->resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(picker->entryCount(), 3);
        QCOMPARE(picker->list()->model()->index(1, 0).data().toString(), u"Untitled"_s);

        // "View Report" sits at the right end of the second row.
        QListView *list = picker->list();
        const QRect row = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 12 - 20, row.center().y()));
        QCOMPARE(opened.toUuid(), second.id);
        QCOMPARE(state.selectedWorkOrderID, std::optional(second.id));
        QVERIFY(state.showWODetail);
        QDialog *sheet = shell.shownSheet(SheetName::workOrderDetailReport);
        QVERIFY(sheet);
        sheet->reject();
        QVERIFY(!state.showWODetail);
        QCOMPARE(state.selectedWorkOrderID, std::optional(second.id));

        // A click beside the button opens nothing.
        opened.clear();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 60, row.center().y()));
        QVERIFY(!opened.isValid());

        // A redraw that finds the same work orders keeps the row in focus.
        list->setCurrentIndex(list->model()->index(2, 0));
        picker->refresh();
        QCOMPARE(list->currentIndex().row(), 2);

        // Nothing to list: the empty state.
        vm.setYardPeriods({period(a.id, u"Empty"_s, {})});
        QCOMPARE(picker->entryCount(), 0);
        QVERIFY(!list->isVisible());
    }

    // A status changed on the yard screen shows in the picker before any sync brings it to the view
    // model, also when the page was built before the change. Other vessels' work orders stay listed.
    void workOrderPickerShowsTheYardScreensLatestStatus()
    {
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel a = fx.addVessel(u"Aurora"_s);
        const Vessel b = fx.addVessel(u"Borealis"_s);
        vm.setSelectedVesselID(a.id);
        YardPeriod refit = period(a.id, u"Refit"_s, {order(1)});
        const YardPeriod survey = period(b.id, u"Survey"_s, {order(2)});
        vm.setYardPeriods({survey, refit}); // as the last sync left them
        ReportsState state(QDateTime::currentDateTime());
        WorkOrderPicker picker(state, vm);
        QCOMPARE(picker.entryCount(), 2);
        QCOMPARE(picker.orderAt(0).id, survey.workOrders[0].id);
        QCOMPARE(picker.orderAt(1).status, WorkOrderStatus::pending);

        YardPeriodStore yard(vm);
        yard.loadCache();
        refit.workOrders[0].status = WorkOrderStatus::complete;
        yard.savePeriod(refit);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.entryCount(), 2);
        QCOMPARE(picker.orderAt(0).id, survey.workOrders[0].id);
        QCOMPARE(picker.orderAt(1).status, WorkOrderStatus::complete);
    }

    // Draws both pickers into the folder named by CORVANTA_PICTURES_DIR, for a person to look at;
    // skipped when it is not set.
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel a = fx.addVessel(u"Aurora"_s);
        vm.setSelectedVesselID(a.id);
        WorkOrder hull = order(18500, u"USD"_s, u"Antifouling and hull polish"_s);
        hull.trade = WorkOrderTrade::paint;
        hull.status = WorkOrderStatus::inProgress;
        hull.photoPaths = {u"a.jpg"_s, u"b.jpg"_s};
        WorkOrder genset = order(7200, u"EUR"_s, u"Generator 2 overhaul"_s);
        genset.trade = WorkOrderTrade::mechanical;
        WorkOrder untitled = order(std::nullopt);
        untitled.title.clear();
        untitled.trade = WorkOrderTrade::electronics;
        untitled.status = WorkOrderStatus::complete;
        vm.setYardPeriods({period(a.id, u"Winter refit 2026"_s, {hull, genset}, {punch(false), punch(true), punch(true)}),
            period(a.id, u"Spring haul-out"_s, {untitled}, {punch(true)})});
        ReportsState state(QDateTime::currentDateTime());

        YardReportPicker picker(state, vm);
        picker.resize(760, 420);
        picker.show();
        QCoreApplication::processEvents();
        QVERIFY(picker.grab().save(folder + u"/reports-yard-picker.png"_s));

        WorkOrderPicker orders(state, vm);
        orders.resize(760, 300);
        orders.show();
        QCoreApplication::processEvents();
        QVERIFY(orders.grab().save(folder + u"/reports-work-order-picker.png"_s));

        vm.setYardPeriods({});
        QCoreApplication::processEvents();
        QVERIFY(orders.grab().save(folder + u"/reports-work-order-picker-empty.png"_s));
    }

    void noSheetDropsTheFlag()
    {
        StoreFixture fx;
        ReportsState state(QDateTime::currentDateTime());
        WorkOrderPicker picker(state, *fx.store);
        QSignalSpy changed(&picker, &WorkOrderPicker::stateChanged);
        const QUuid id = QUuid::createUuid();
        picker.openWorkOrderDetail(id);
        QCOMPARE(state.selectedWorkOrderID, std::optional(id));
        QVERIFY(!state.showWODetail);
        QCOMPARE(changed.size(), 2);
    }
};

QTEST_MAIN(TestYardPickers)
#include "tst_yard_pickers.moc"
