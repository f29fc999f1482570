/*
 * Drives the yard screen as a user would, against a store made for the test, and then checks the
 * store, its cache and the widgets. Fixture supplies the store with a selected vessel and can
 * change the signed-in member's rights, fullPeriod supplies a filled period, and openSaved and
 * showTab bring the screen to the wanted tab. A change made in a tab or sheet travels to the
 * screen's store, which holds and caches the whole period, and comes back to the lists through
 * their models. Tests that click on painted rows must show the window and let its layout settle
 * first. One further test saves pictures of the screens on request.
 */
#include "store/support/StoreFixture.h"
#include "app/support/Pictures.h"

#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "features/yard/WorkOrderDetailReport.h"
#include "features/yard/WorkOrderRows.h"
#include "features/yard/YardPeriodList.h"
#include "features/yard/YardRefitView.h"
#include "features/yard/YardReports.h"
#include "features/yard/YardRowDelegates.h"
#include "features/yard/YardSheets.h"
#include "features/yard/YardSupport.h"
#include "features/yard/YardTabs.h"
#include "model/Clock.h"
#include "model/YardPeriodOrdering.h"
#include "store/YardCloud.h"
#include "store/YardPeriodStore.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString userID = u"6f1c0a9e-0000-4000-8000-000000000001"_s;

WorkOrder order(const YardPeriod &p, const QString &title, WorkOrderTrade trade, WorkOrderStatus status,
    WorkOrderPriority priority, std::optional<double> quoted, std::optional<double> actual, const QString &currency = u"USD"_s)
{
    WorkOrder o(p.vesselID, p.id);
    o.title = title;
    o.trade = trade;
    o.status = status;
    o.priority = priority;
    o.quotedCost = quoted;
    o.actualCost = actual;
    o.currency = currency;
    // Paint orders alone get a contractor. The grouping test at the end relies on this when it
    // expects one "Bay Coatings" group.
    o.contractor = trade == WorkOrderTrade::paint ? u"Bay Coatings"_s : QString();
    return o;
}

YardPeriod fullPeriod(const QUuid &vessel)
{
    YardPeriod p;
    p.vesselID = vessel;
    p.name = u"2026 Annual Haul-Out"_s;
    p.yardName = u"Derecktor Shipyards"_s;
    p.location = u"Fort Lauderdale, FL"_s;
    p.status = YardPeriodStatus::inYard;
    p.startDate = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    p.endDate = QDateTime(QDate(2026, 4, 15), QTime(9, 0), Qt::UTC);
    p.estimatedCost = 185000;
    p.notes = u"Haul-out on the 300-ton lift. <b>Keep</b> the swim platform clear."_s;
    // The four orders differ in trade, status and priority, and tests pick them by index: 0 hull,
    // 1 paint, 2 shaft seals, 3 nav lights. Reordering them would change what those tests touch.
    p.workOrders = {
        order(p, u"Hull blasting and fairing"_s, WorkOrderTrade::hull, WorkOrderStatus::inProgress,
            WorkOrderPriority::high, 42000, std::nullopt),
        order(p, u"Antifouling, two coats"_s, WorkOrderTrade::paint, WorkOrderStatus::pending, WorkOrderPriority::medium,
            18500, std::nullopt),
        order(p, u"Shaft seals"_s, WorkOrderTrade::mechanical, WorkOrderStatus::approved, WorkOrderPriority::critical,
            9600, 10250),
        order(p, u"Replace nav lights"_s, WorkOrderTrade::electrical, WorkOrderStatus::cancelled, WorkOrderPriority::low,
            1200, std::nullopt),
    };
    PunchListItem scratch;
    scratch.vesselID = vessel;
    scratch.yardPeriodID = p.id;
    scratch.title = u"Gelcoat scratch, port bow"_s;
    scratch.assignedTo = u"Sam Reyes"_s;
    scratch.trade = WorkOrderTrade::hull;
    scratch.priority = PunchListPriority::high;
    PunchListItem hatch = scratch;
    // The copy would otherwise share the id of the first item, and punch items are looked up,
    // resolved and deleted by id. Assignee, trade and priority stay those of the first item.
    hatch.id = QUuid::createUuid();
    hatch.title = u"Forward hatch leaks"_s;
    hatch.isResolved = true;
    hatch.resolvedDate = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    p.punchList = {scratch, hatch};
    YardLogEntry hauled;
    hauled.vesselID = vessel;
    hauled.yardPeriodID = p.id;
    hauled.timestamp = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    hauled.title = u"Hauled out, blocked on the hard"_s;
    hauled.author = u"Captain"_s;
    hauled.category = YardLogCategory::milestone;
    p.logEntries = {hauled};
    return p;
}

// A test declares this before its view or sheet, so the store is destroyed last; the views and
// sheets are built on a reference to it.
struct Fixture {
    StoreFixture f;
    Vessel vessel;
    Fixture()
    {
        vessel = f.addVessel(u"Aurora"_s);
        // The screen shows the periods of the selected vessel, so one must be selected before a
        // view is made.
        f.store->setSelectedVesselID(vessel.id);
    }
    // Can be called again in the middle of a test to change the rights. Each call builds a new
    // member, so an override given earlier does not carry over unless it is passed again.
    void becomeMember(TeamRole role, std::optional<ModuleAccess> yardOverride = std::nullopt)
    {
        f.signIn(userID);
        AccountMember member;
        // The member must bear the same id as the signed-in user for the role to apply to that
        // user.
        member.userId = QUuid::fromString(userID);
        member.role = role;
        if (yardOverride)
            member.moduleOverrides.insert(AppTabPermissionKey::yardRefit, *yardOverride);
        f.store->setAccountMembers({member});
    }
};

// The screen's store loaded from its cache, then `period` saved in it and opened in the detail.
void openSaved(YardRefitView &view, const YardPeriod &period)
{
    view.store().loadCache();
    view.store().savePeriod(period);
    // The detail is opened by id alone, so the period has to be in the store by now.
    view.openPeriod(period.id);
}

// The detail's tab `tab`, made the active one.
template <typename Tab>
Tab *showTab(YardRefitView &view, YardPeriodDetailView::DetailTab tab)
{
    // The tab and the type Tab must belong together. The cast gives null for any other type, and
    // the callers use the result without testing it.
    view.detailView()->setActiveTab(tab);
    return qobject_cast<Tab *>(view.detailView()->tabView());
}
} // namespace

// The yard and refit centre: list, detail, tabs and sheets over the screen's store.
class TestYardView : public QObject {
    Q_OBJECT
private slots:
    // The texts below are the English ones unless a test says otherwise.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void emptyStateThenANewPeriodOpensItsDetail()
    {
        Fixture x;
        YardRefitView view(*x.f.store);
        // Nothing is cached for the new vessel, so the body shows the empty state and not a list
        // without rows.
        QCOMPARE(view.body()->currentWidget(), view.emptyState());
        QVERIFY(view.newButton());
        auto *sheet = qobject_cast<NewYardPeriodSheet *>(view.presentNewPeriod());
        QVERIFY(sheet);
        // A blank or tab-only name keeps the confirm button off.
        QVERIFY(!sheet->confirmButton()->isEnabled());
        sheet->nameField()->setText(u" \t"_s);
        QVERIFY(!sheet->confirmButton()->isEnabled());
        sheet->nameField()->setText(u"Spring refit"_s);
        // No amount in English, and never 125 or none in silence: the sheet saves nothing.
        sheet->estimatedField()->setText(u"12,5"_s);
        sheet->confirmButton()->click();
        QVERIFY(view.store().periods().isEmpty());
        // An empty estimate is allowed, unlike an unreadable one: the same click now saves, and
        // the estimate is stored as absent, not as zero.
        sheet->estimatedField()->clear();
        sheet->confirmButton()->click();
        // Confirming the sheet both saves the period and opens its detail, with no step in
        // between.
        QVERIFY(view.detailView());
        QCOMPARE(view.body()->currentWidget(), view.detailView());
        const YardPeriod &saved = view.store().periods().first();
        QCOMPARE(saved.name, u"Spring refit"_s);
        QCOMPARE(saved.vesselID, x.vessel.id);
        QCOMPARE(saved.estimatedCost, std::nullopt);
        // The saved period has to be in the cache as well as in memory, filed under the selected
        // vessel.
        QCOMPARE(YardCache::read(*x.f.defaults, x.vessel.id)->size(), 1);
        emit view.detailView()->backRequested();
        QCOMPARE(view.periodModel()->rowCount(), 1);
    }

    void aNewSelectedVesselShowsItsOwnPeriods()
    {
        Fixture x;
        const Vessel other = x.f.addVessel(u"Borealis"_s);
        // Selects the first vessel by hand, so the start of the test does not depend on what
        // adding a second one does to the selection.
        x.f.store->setSelectedVesselID(x.vessel.id);
        YardCache::write(*x.f.defaults, x.vessel.id, {fullPeriod(x.vessel.id)});
        YardPeriod elsewhere;
        elsewhere.vesselID = other.id;
        elsewhere.name = u"Borealis refit"_s;
        YardCache::write(*x.f.defaults, other.id, {elsewhere});
        YardRefitView view(*x.f.store);
        view.store().loadCache();
        view.openPeriod(view.store().periods().first().id);
        // The selection changes while the first vessel's detail is open. The screen has to switch
        // its store, load the other cache and drop the detail by itself; the test makes no further
        // loadCache call.
        x.f.store->setSelectedVesselID(other.id);
        QCOMPARE(view.store().vesselID(), std::optional(other.id));
        QCOMPARE(view.store().periods().size(), 1);
        QCOMPARE(view.store().periods().first().name, u"Borealis refit"_s);
        QVERIFY(!view.detailView()); // the other vessel's period is not shown
        // Writes go under the vessel the store shows.
        YardPeriod added = elsewhere;
        // A new id makes the save add a period. With the old id it would be the same period again,
        // and the count of 2 below could not come about.
        added.id = QUuid::createUuid();
        view.store().savePeriod(added);
        // The two counts together show where the write went: the second vessel's cache grew from 1
        // to 2 and the first one's kept its single period.
        QCOMPARE(YardCache::read(*x.f.defaults, other.id)->size(), 2);
        QCOMPARE(YardCache::read(*x.f.defaults, x.vessel.id)->size(), 1);
    }

    void rightsHideWhatAMemberMayNotDo_data()
    {
        QTest::addColumn<TeamRole>("role");
        QTest::addColumn<std::optional<ModuleAccess>>("override");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::newRow("view only") << TeamRole::viewOnly << std::optional<ModuleAccess>() << false << false << false;
        QTest::newRow("editor") << TeamRole::editor << std::optional<ModuleAccess>() << true << true << false;
        QTest::newRow("admin") << TeamRole::admin << std::optional<ModuleAccess>() << true << true << true;
        // The override for this module outweighs the role, so an admin is left with nothing but
        // reading.
        QTest::newRow("admin, read only") << TeamRole::admin << std::optional(ModuleAccess::readOnly) << false << false
                                          << false;
    }

    void rightsHideWhatAMemberMayNotDo()
    {
        QFETCH(TeamRole, role);
        QFETCH(std::optional<ModuleAccess>, override);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        Fixture x;
        x.becomeMember(role, override);
        YardRefitView view(*x.f.store);
        view.store().loadCache();
        // A period exists already (cached by another device).
        YardCache::write(*x.f.defaults, x.vessel.id, {fullPeriod(x.vessel.id)});
        // The cache was empty at the first load. The period is then written past the store, so it
        // takes a second load to bring it in, and the test needs no right to create one.
        view.store().loadCache();
        // isHidden() reports whether the button itself was hidden, so the check works although the
        // window has not been shown.
        QCOMPARE(!view.newButton()->isHidden(), add);
        view.openPeriod(view.store().periods().first().id);
        QVERIFY(view.detailView());
        QCOMPARE(!view.detailView()->editButton()->isHidden(), edit);
        auto *orders = showTab<YardWorkOrdersTab>(view, YardPeriodDetailView::DetailTab::workOrders);
        QCOMPARE(!orders->addButton()->isHidden(), add);
        auto *sheet = qobject_cast<EditYardPeriodSheet *>(view.detailView()->openEditSheet());
        // Without the right to edit no sheet is opened and the result is null. With it, the delete
        // button exists just for those who may also remove, which an editor may not.
        QCOMPARE(sheet != nullptr, edit);
        if (sheet) {
            QCOMPARE(sheet->deleteButton() != nullptr, remove);
            sheet->close();
        }

        // The member's rights change while the screen is up: what it offers follows at once.
        x.becomeMember(add ? TeamRole::viewOnly : TeamRole::admin);
        // The new role is the opposite of the old one, so each button's state is reversed. The
        // rows have equal values for add and edit, which is why one switch of role suits both
        // checks.
        QCOMPARE(view.detailView()->editButton()->isHidden(), edit);
        QCOMPARE(orders->addButton()->isHidden(), add);
        auto *log = showTab<YardLogTab>(view, YardPeriodDetailView::DetailTab::log);
        // isVisibleTo(log) asks whether the field would be visible if the tab were, so the unshown
        // window does not matter.
        QCOMPARE(log->titleField()->isVisibleTo(log), !add);
        // The first rights return while the same log tab is still open, and its entry field has to
        // follow without the tab being made anew.
        x.becomeMember(role, override);
        QCOMPARE(log->titleField()->isVisibleTo(log), add);
        view.closePeriod();
        // The list's button must follow the rights too, once the detail is closed.
        QCOMPARE(!view.newButton()->isHidden(), add);
    }

    void workOrdersFilterSortAndSave()
    {
        Fixture x;
        YardRefitView view(*x.f.store);
        const YardPeriod p = fullPeriod(x.vessel.id);
        openSaved(view, p);
        auto *tab = showTab<YardWorkOrdersTab>(view, YardPeriodDetailView::DetailTab::workOrders);
        // Most severe first.
        QStringList titles;
        for (const WorkOrder &o : tab->shownOrders())
            titles.append(o.title);
        // The stored order is hull, paint, shaft seals, nav lights. The list shows critical, high,
        // medium, low.
        QCOMPARE(titles, (QStringList {u"Shaft seals"_s, u"Hull blasting and fairing"_s, u"Antifouling, two coats"_s,
                             u"Replace nav lights"_s}));
        tab->setTradeFilter(WorkOrderTrade::paint);
        QCOMPARE(tab->shownOrders().size(), 1);
        QCOMPARE(tab->countLabel()->text(), u"1 order"_s);
        // The trade filter is lifted before the status is set, because the approved order is the
        // mechanical one and no paint order.
        tab->setTradeFilter(std::nullopt);
        tab->setStatusFilter(WorkOrderStatus::approved);
        QCOMPARE(tab->shownOrders().size(), 1);

        // A status change reaches the store (and its cache) as the whole period.
        tab->updateStatus(p.workOrders[1].id, WorkOrderStatus::complete);
        // The paint order is not among the rows shown, as the filter lets approved orders through.
        // The update finds it by id, so it does not need a visible row.
        QCOMPARE(view.store().find(p.id)->workOrders[1].status, WorkOrderStatus::complete);
        QCOMPARE(YardCache::read(*x.f.defaults, x.vessel.id)->first().workOrders[1].status, WorkOrderStatus::complete);

        // An untouched cost keeps its stored value; an edited one is read as typed.
        WorkOrder fractional = p.workOrders[0];
        fractional.quotedCost = 1234.56;
        tab->saveWorkOrder(fractional);
        auto *sheet = qobject_cast<WorkOrderEditSheet *>(tab->openSheet(fractional.id));
        // The field shows the stored number in full and without a grouping comma, ready to be
        // edited.
        QCOMPARE(sheet->quotedField()->text(), u"1234.56"_s);
        QCOMPARE(sheet->built().quotedCost, std::optional(1234.56));
        sheet->actualField()->setText(u"12,500"_s);
        // built() gives the order as the sheet stands now and saves nothing. The store is reached
        // by the confirm click that follows.
        QCOMPARE(sheet->built().actualCost, std::optional(12500.0));
        sheet->confirmButton()->click();
        QCOMPARE(view.store().find(p.id)->workOrders[0].actualCost, std::optional(12500.0));
        QCOMPARE(view.store().find(p.id)->workOrders[0].quotedCost, std::optional(1234.56));
    }

    // A cost is read as the field's locale writes numbers (or with a point); what reads as no
    // number keeps the sheet from saving, and the field says why.
    void costsTypedAsTheLocaleWritesThem_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("stored");
        // Stands for two cases in this table: a text that is refused, and an empty field, which is
        // accepted and stores no cost. The test tells them apart by whether the text is empty.
        const std::optional<double> none;
        QTest::newRow("en grouped") << u"en_US"_s << u"12,500"_s << std::optional(12500.0);
        QTest::newRow("en grouped with cents") << u"en_US"_s << u"1,234.50"_s << std::optional(1234.5);
        QTest::newRow("en a comma is no decimal") << u"en_US"_s << u"12,5"_s << none;
        QTest::newRow("en German text") << u"en_US"_s << u"1.234,50"_s << none;
        QTest::newRow("de grouped with cents") << u"de_DE"_s << u"1.234,50"_s << std::optional(1234.5);
        QTest::newRow("de decimal comma") << u"de_DE"_s << u"12,5"_s << std::optional(12.5);
        // In German the point groups thousands, so this is 12500 and not 12.5. In the next row a
        // single digit follows the point, which cannot be a group, so it is read as a decimal
        // point.
        QTest::newRow("de grouped") << u"de_DE"_s << u"12.500"_s << std::optional(12500.0);
        QTest::newRow("de with a point") << u"de_DE"_s << u"1234.5"_s << std::optional(1234.5);
        QTest::newRow("de currency sign") << u"de_DE"_s << u"$300"_s << none;
        QTest::newRow("de empty") << u"de_DE"_s << QString() << none;
        QTest::newRow("de_CH apostrophe") << u"de_CH"_s << u"125'000.50"_s << std::optional(125000.5);
        // U+2019 is the curly apostrophe, accepted as the group sign just like the straight one in
        // the row above.
        QTest::newRow("de_CH typographic apostrophe") << u"de_CH"_s << u"1\u2019250.5"_s << std::optional(1250.5);
        // U+00A0 is a no-break space between the thousands; the comma is the decimal sign.
        QTest::newRow("pl_PL no-break space") << u"pl_PL"_s << u"1\u00a0234,5"_s << std::optional(1234.5);
    }
    void costsTypedAsTheLocaleWritesThem()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, stored);
        Fixture x;
        const YardPeriod p = fullPeriod(x.vessel.id);
        std::optional<WorkOrder> saved;
        // No order is passed in, so the sheet makes a new one. The callback fills the optional,
        // which therefore stays empty as long as nothing has been saved.
        WorkOrderEditSheet sheet(*x.f.store, std::nullopt, p, [&](const WorkOrder &o) { saved = o; });
        sheet.titleField()->setText(u"Antifouling"_s);
        for (ui::NumberField *field : {sheet.quotedField(), sheet.actualField()}) {
            // The locale is set on the field and before the text, so the row's own rules apply to
            // both and the default locale plays no part.
            field->setLocale(QLocale(locale));
            field->setText(typed);
            // An empty field counts as acceptable even though it holds no number.
            QCOMPARE(field->isAcceptable(), typed.isEmpty() || stored.has_value());
        }
        sheet.confirmButton()->click();
        // A refused text must stop the save altogether. The test ends here, since there is no
        // saved order to look at.
        if (!typed.isEmpty() && !stored) {
            QVERIFY(!saved);
            return;
        }
        QVERIFY(saved);
        QCOMPARE(saved->quotedCost, stored);
        QCOMPARE(saved->actualCost, stored);
    }

    // Under German: a stored cost shows as German writes it and, untouched, saves exactly; the
    // same work order's cost is one text on its row, its detail page, the full report's table and
    // the budget and summary cards.
    void germanCostsKeptAndShownOneWay()
    {
        // The default locale belongs to the whole process, so the test sets it back to English at
        // its end for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        YardPeriod period = fullPeriod(QUuid::createUuid());
        period.workOrders = {order(period, u"Antifouling"_s, WorkOrderTrade::paint, WorkOrderStatus::pending,
            WorkOrderPriority::high, 1234.567, 87.5, u"EUR"_s)};
        period.estimatedCost = 300.5;
        period.currency = u"EUR"_s;
        const WorkOrder &stored = period.workOrders[0];

        std::optional<WorkOrder> saved;
        StoreFixture f;
        WorkOrderEditSheet sheet(*f.store, stored, period, [&](const WorkOrder &o) { saved = o; });
        // The edit field shows all three decimals and no group sign. Rounding to cents here would
        // change the stored 1234.567 on a save in which nobody touched the field.
        QCOMPARE(sheet.quotedField()->text(), u"1234,567"_s);
        QCOMPARE(sheet.actualField()->text(), u"87,5"_s);
        sheet.confirmButton()->click();
        QCOMPARE(saved->quotedCost, std::optional(1234.567));
        QCOMPARE(saved->actualCost, std::optional(87.5));
        std::optional<YardPeriod> savedPeriod;
        EditYardPeriodSheet edit(period, false, [&](const YardPeriod &p) { savedPeriod = p; }, {});
        QCOMPARE(edit.estimatedField()->text(), u"300,5"_s);
        edit.confirmButton()->click();
        QCOMPARE(savedPeriod->estimatedCost, std::optional(300.5));

        // For display the amount is rounded to cents and grouped, so 1234.567 reads 1.234,57. A
        // no-break space stands before the euro sign and must be in the expected text.
        const QString quoted = u"1.234,57\u00a0€"_s;
        QCOMPARE(Yard::amount(*stored.quotedCost, stored.currency), quoted);
        const WorkOrderDetailTable detail = WorkOrderDetailTable::of(stored, period, u"Aurora"_s, QDate(2026, 6, 1));
        QVERIFY(detail.rows.contains(QStringList {u"Quoted Cost"_s, quoted}));
        QVERIFY(detail.rows.contains(QStringList {u"Actual Cost"_s, u"87,50\u00a0€"_s}));
        // Column 5 of the work-order table holds the quote; it has to match the detail table's
        // text to the letter.
        QCOMPARE(YardWorkOrdersTable::of(period, QDate(2026, 6, 1)).rows[0][5], quoted);
        QCOMPARE(Yard::budgetCards(period)[1].value, std::optional(quoted));
        QCOMPARE(Yard::budgetCards(period)[0].value, std::optional(u"300,50\u00a0€"_s));
        QCOMPARE(YardFullReportSheet::summaryCards(period)[1].value, std::optional(quoted));
        QCOMPARE(YardPeriodCardDelegate::estimateText(period), u"300,50\u00a0€ est."_s);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // A change of one work order reaches the list as that one row; the rows follow the filters.
    void aChangedWorkOrderChangesOneRow()
    {
        Fixture x;
        YardRefitView view(*x.f.store);
        const YardPeriod p = fullPeriod(x.vessel.id);
        openSaved(view, p);
        auto *tab = showTab<YardWorkOrdersTab>(view, YardPeriodDetailView::DetailTab::workOrders);
        QAbstractItemModel *rows = tab->orderList()->model();
        QCOMPARE(rows->rowCount(), p.workOrders.size());
        // The spies are set up after the list has been filled, so they count just what later
        // changes cause.
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        // The order goes from pending to in progress, which must arrive as one dataChanged signal.
        // A reset would make the view forget its place and any selection.
        tab->updateStatus(p.workOrders[1].id, WorkOrderStatus::inProgress);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(inserted.size() + removed.size() + reset.size(), 0);
        const QModelIndex row = changed.first().at(0).toModelIndex();
        QCOMPARE(row.data(YardRecordListModel<WorkOrder>::IdRole).toUuid(), p.workOrders[1].id);

        // The filter takes three of the four rows away, and this too has to happen by removing
        // rows; the reset count is checked again below.
        tab->setTradeFilter(WorkOrderTrade::paint);
        QCOMPARE(rows->rowCount(), 1);
        // The list is exactly as tall as its one remaining row, so it needs no scrolling of its
        // own.
        QCOMPARE(tab->orderList()->height(), WorkOrderRowDelegate::rowHeight);
        QCOMPARE(reset.size(), 0);

        // The row's status opens the menu of statuses, its edit button the sheet.
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QListView *list = tab->orderList();
        auto *delegate = qobject_cast<WorkOrderRowDelegate *>(list->itemDelegate());
        const QRect rowRect = list->visualRect(rows->index(0, 0));
        const WorkOrder paint = tab->shownOrders().first();
        // The status is painted by the delegate and is no widget that could be clicked. The
        // delegate says where it lies within the row, and the click goes to the viewport at that
        // point.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, delegate->statusRect(rowRect, paint).center());
        // The menu is looked up right after the click, so it must open without blocking the call
        // that opened it.
        QMenu *menu = list->findChild<QMenu *>();
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        const auto complete = std::find_if(
            actions.cbegin(), actions.cend(), [](const QAction *a) { return a->text() == u"Complete"_s; });
        QVERIFY(complete != actions.cend());
        (*complete)->trigger();
        // The paint filter still applies, and a new status does not change the trade, so the order
        // stays the first row and its rectangle can be used again for the edit button.
        QCOMPARE(tab->shownOrders().first().status, WorkOrderStatus::complete);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, delegate->editRect(rowRect).center());
        QVERIFY(tab->findChild<WorkOrderEditSheet *>());
    }

    // A member who may not edit work orders opens one from its card and reads it: every field
    // read-only, the files listed without adding or removing, only "Close". An order opened for
    // editing has its Save turned off while the member is made view only, and back with the right.
    void aWorkOrderOpensReadOnlyWithoutTheRightToEdit()
    {
        Fixture x;
        x.becomeMember(TeamRole::viewOnly);
        YardRefitView view(*x.f.store);
        const YardPeriod p = fullPeriod(x.vessel.id);
        // The view-only rights limit what the screen offers. The test still puts its period in
        // place by calling the store directly.
        openSaved(view, p);
        auto *tab = showTab<YardWorkOrdersTab>(view, YardPeriodDetailView::DetailTab::workOrders);
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // A copy of the orders before the sheet is opened, compared after it has closed to show
        // that reading one changes nothing.
        const QList<WorkOrder> stored = view.store().find(p.id)->workOrders;
        QListView *list = tab->orderList();
        const QRect card = WorkOrderRowDelegate::cardRect(list->visualRect(list->model()->index(0, 0)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(card.center().x(), card.top() + 20));
        auto *sheet = tab->findChild<WorkOrderEditSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), u"Work Order"_s);
        QCOMPARE(sheet->titleField()->text(), tab->shownOrders().first().title);
        QVERIFY(sheet->titleField()->isReadOnly());
        QVERIFY(sheet->contractorField()->isReadOnly());
        QVERIFY(sheet->quotedField()->isReadOnly());
        QVERIFY(!sheet->statusPicker()->isEnabled());
        QVERIFY(!sheet->currencyPicker()->isEnabled());
        for (const QPlainTextEdit *editor : sheet->findChildren<QPlainTextEdit *>())
            QVERIFY(editor->isReadOnly());
        QVERIFY(!sheet->confirmButton()->isVisibleTo(sheet));
        // Collects the visible buttons that bear a text; icon buttons without one are passed over.
        // Two buttons read "Close", and a Save, Add or Remove among them would make the comparison
        // fail.
        QStringList buttons;
        for (const QPushButton *button : sheet->findChildren<QPushButton *>()) {
            if (button->isVisibleTo(sheet) && !button->text().isEmpty())
                buttons << button->text();
        }
        QCOMPARE(buttons, (QStringList {u"Close"_s, u"Close"_s}));
        sheet->reject();
        // The closed sheet goes away when the event loop gets to it, so the check is repeated for
        // a while instead of being made once.
        QTRY_VERIFY(!tab->findChild<WorkOrderEditSheet *>());
        QCOMPARE(view.store().find(p.id)->workOrders, stored);

        x.becomeMember(TeamRole::editor);
        auto *editing = qobject_cast<WorkOrderEditSheet *>(tab->openSheet(p.workOrders[0].id));
        QVERIFY(editing->confirmButton()->isEnabled());
        // The rights are taken away under an open sheet, whose Save must go off without the sheet
        // being opened again.
        x.becomeMember(TeamRole::viewOnly);
        QVERIFY(!editing->confirmButton()->isEnabled());
        editing->titleField()->setText(u"Shaft seals, both sides"_s); // the sheet's own rule asks again
        // A changed title makes the sheet judge again whether it may be saved. That judgement has
        // to include the right to edit, or typing would switch Save back on.
        QVERIFY(!editing->confirmButton()->isEnabled());
        x.becomeMember(TeamRole::editor);
        QVERIFY(editing->confirmButton()->isEnabled());
    }

    void punchItemsResolveReopenAndDelete()
    {
        Fixture x;
        YardRefitView view(*x.f.store);
        const YardPeriod p = fullPeriod(x.vessel.id);
        openSaved(view, p);
        auto *tab = showTab<YardPunchListTab>(view, YardPeriodDetailView::DetailTab::punchList);
        // The id is taken from the local copy, as the stored list changes with the calls below.
        const QUuid open = p.punchList[0].id;
        tab->setResolved(open, true);
        QVERIFY(view.store().find(p.id)->punchList[0].isResolved);
        // Resolving sets the date and reopening removes it, so the date is present exactly while
        // the item is resolved.
        QVERIFY(view.store().find(p.id)->punchList[0].resolvedDate);
        tab->setResolved(open, false);
        QVERIFY(!view.store().find(p.id)->punchList[0].resolvedDate);
        tab->deleteItem(open);
        QCOMPARE(view.store().find(p.id)->punchList.size(), 1);
        // Removing the item from the period is not enough: its deletion is also noted as pending,
        // under the table name and the item's id.
        QVERIFY(pendingYardDeletions(*x.f.store).contains(u"punch_list_items/"_s + JsonValues::uuidText(open)));

        // The sheet's resolution date: set once when ticked, kept when saved again ticked.
        PunchListItem item = p.punchList[0];
        PunchListEditSheet sheet(*x.f.store, item, tab->crewNames(), false, {});
        sheet.resolvedBox()->setChecked(true);
        const PunchListItem resolved = sheet.built();
        QVERIFY(resolved.resolvedDate);
        PunchListEditSheet again(*x.f.store, p.punchList[1], {}, false, {});
        // The stored date of March 10 has to come back, not the time at which the sheet was
        // opened.
        QCOMPARE(again.built().resolvedDate, p.punchList[1].resolvedDate);
        QCOMPARE(again.assigneePicker()->currentText(), u"Sam Reyes"_s); // kept though not crew
    }

    // The painted punch and log rows answer clicks on their controls; a long description makes
    // its row taller.
    void punchAndLogRowsAnswerClicks()
    {
        Fixture x;
        YardRefitView view(*x.f.store);
        YardPeriod p = fullPeriod(x.vessel.id);
        openSaved(view, p);
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *punch = showTab<YardPunchListTab>(view, YardPeriodDetailView::DetailTab::punchList);
        // Lets the new tab finish its layout. Before that the row rectangles could still be those
        // of an earlier size.
        QCoreApplication::processEvents();
        QListView *open = punch->openList();
        QCOMPARE(open->model()->rowCount(), 1);
        const int plainHeight = open->sizeHintForRow(0);
        PunchListItem described = p.punchList[0];
        described.description = QString(u"Fair and fill the gouge, then match the gelcoat colour. "_s).repeated(8);
        // The id is unchanged, so saving replaces the item and the list keeps its one row, which
        // now has a longer text.
        punch->saveItem(described);
        QVERIFY(open->sizeHintForRow(0) > plainHeight + 20);
        // The list has grown along with its row, so the whole description is visible.
        QCOMPARE(open->height(), open->sizeHintForRow(0));

        QCoreApplication::processEvents();
        auto *openRows = qobject_cast<PunchItemRowDelegate *>(open->itemDelegate());
        // The rectangle is fetched after the row has grown and the layout has settled; one taken
        // earlier would put the click in the wrong place.
        QRect row = open->visualRect(open->model()->index(0, 0));
        QTest::mouseClick(open->viewport(), Qt::LeftButton, {},
            openRows->actionRect(row, PunchItemRowDelegate::Action::toggleResolved).center());
        QVERIFY(view.store().find(p.id)->punchList[0].isResolved);
        // A resolved item leaves the open list at once.
        QCOMPARE(open->model()->rowCount(), 0);

        // The toggle opens the resolved section, whose rows are needed on screen for the click
        // below.
        punch->findChild<ui::PillButton *>(u"resolvedToggle"_s)->click();
        QListView *resolved = punch->resolvedList();
        // Two rows: the hatch, resolved from the start, and the scratch that was resolved by the
        // click above.
        QCOMPARE(resolved->model()->rowCount(), 2);
        QCoreApplication::processEvents();
        auto *resolvedRows = qobject_cast<PunchItemRowDelegate *>(resolved->itemDelegate());
        row = resolved->visualRect(resolved->model()->index(0, 0));
        QTest::mouseClick(resolved->viewport(), Qt::LeftButton, {},
            resolvedRows->actionRect(row, PunchItemRowDelegate::Action::remove).center());
        QCOMPARE(view.store().find(p.id)->punchList.size(), 1);

        auto *log = showTab<YardLogTab>(view, YardPeriodDetailView::DetailTab::log);
        QCoreApplication::processEvents();
        QListView *entries = log->entryList();
        QCOMPARE(entries->model()->rowCount(), p.logEntries.size());
        auto *logRows = qobject_cast<LogEntryRowDelegate *>(entries->itemDelegate());
        row = entries->visualRect(entries->model()->index(0, 0));
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, logRows->deleteRect(row).center());
        QCOMPARE(view.store().find(p.id)->logEntries.size(), p.logEntries.size() - 1);
    }

    void logEntriesAddNewestFirst()
    {
        Fixture x;
        YardRefitView view(*x.f.store);
        const YardPeriod p = fullPeriod(x.vessel.id);
        openSaved(view, p);
        auto *tab = showTab<YardLogTab>(view, YardPeriodDetailView::DetailTab::log);
        // A title of blanks adds nothing, so the count stays at the one entry the period came
        // with.
        tab->titleField()->setText(u"   "_s);
        tab->addEntry();
        QCOMPARE(view.store().find(p.id)->logEntries.size(), 1);
        tab->titleField()->setText(u"Surveyor on board"_s);
        // The category is chosen by its enum value, so the picker must list the categories in the
        // order of the enum.
        tab->categoryPicker()->setCurrentIndex(int(YardLogCategory::inspection));
        tab->addEntry();
        QCOMPARE(view.store().find(p.id)->logEntries.size(), 2);
        // A new entry is stored at the end of the period's list.
        QCOMPARE(view.store().find(p.id)->logEntries.last().category, YardLogCategory::inspection);
        QVERIFY(tab->titleField()->text().isEmpty());
        tab->deleteEntry(p.logEntries.first().id);
        QCOMPARE(view.store().find(p.id)->logEntries.size(), 1);
    }

    // The punch list keeps its stored order in both sections; with nobody active, every crew
    // member may be assigned; without the edit right a row has no check box at all.
    void punchListOrderAssigneesAndRights()
    {
        Fixture x;
        // Both crew members start inactive, the case in which the whole crew is offered.
        CrewMember anna;
        anna.firstName = u"Anna"_s;
        anna.isActive = false;
        CrewMember bo;
        bo.firstName = u"Bo"_s;
        bo.lastName = u"Lind"_s;
        bo.isActive = false;
        x.f.store->addCrewMember(anna);
        x.f.store->addCrewMember(bo);
        YardRefitView view(*x.f.store);
        YardPeriod p = fullPeriod(x.vessel.id);
        PunchListItem low = p.punchList[0];
        low.id = QUuid::createUuid();
        low.title = u"Scuffed locker"_s;
        low.priority = PunchListPriority::low;
        PunchListItem critical = low;
        critical.id = QUuid::createUuid();
        critical.title = u"Bilge alarm dead"_s;
        critical.priority = PunchListPriority::critical;
        // Stored as low, high, critical and then the resolved item. A list sorted by severity
        // would turn the first three round, so the expected titles show that the stored order is
        // kept.
        p.punchList = {low, p.punchList[0], critical, p.punchList[1]};
        openSaved(view, p);
        auto *tab = showTab<YardPunchListTab>(view, YardPeriodDetailView::DetailTab::punchList);
        QStringList titles;
        for (int row = 0; row < tab->openList()->model()->rowCount(); ++row)
            titles.append(tab->openList()->model()->index(row, 0).data().toString());
        QCOMPARE(titles, (QStringList {u"Scuffed locker"_s, u"Gelcoat scratch, port bow"_s, u"Bilge alarm dead"_s}));
        // The name is the first name, a space and the last name. Anna has no last name, so her
        // entry ends in a space.
        QCOMPARE(tab->crewNames(), (QStringList {u"Anna "_s, u"Bo Lind"_s}));
        bo.isActive = true;
        x.f.store->updateCrewMember(bo);
        // As soon as one member is active, the inactive ones are no longer offered. The tab is the
        // one opened before, so it has to take account of the changed crew.
        QCOMPARE(tab->crewNames(), (QStringList {u"Bo Lind"_s}));

        // The rectangle is made up. The delegate works out its areas from any rectangle it is
        // given, so no shown window is needed here.
        const QRect row(0, 0, 600, 60);
        const auto checkBox = [&](const YardPunchListTab &shown) {
            return qobject_cast<PunchItemRowDelegate *>(shown.openList()->itemDelegate())
                ->actionRect(row, PunchItemRowDelegate::Action::toggleResolved);
        };
        QVERIFY(!checkBox(*tab).isEmpty());
        x.becomeMember(TeamRole::viewOnly);
        const YardPunchListTab readOnly(*x.f.store, p, {});
        // An empty rectangle means that the check box takes no room and no click can hit it.
        QVERIFY(checkBox(readOnly).isEmpty());
    }

    // The log's arrow waits for a title, untrimmed: blanks light it and adding then does nothing.
    void logSendButtonWaitsForATitle()
    {
        Fixture x;
        YardRefitView view(*x.f.store);
        const YardPeriod p = fullPeriod(x.vessel.id);
        openSaved(view, p);
        auto *tab = showTab<YardLogTab>(view, YardPeriodDetailView::DetailTab::log);
        QVERIFY(!tab->sendButton()->isEnabled());
        tab->titleField()->setText(u"  "_s);
        QVERIFY(tab->sendButton()->isEnabled());
        tab->sendButton()->click();
        QCOMPARE(view.store().find(p.id)->logEntries.size(), 1);
        // The blanks stay in the field, as nothing was added. It is emptied by a successful add,
        // and that also turns the button off, as the last check shows.
        QCOMPARE(tab->titleField()->text(), u"  "_s);
        tab->titleField()->setText(u"Shaft out"_s);
        tab->sendButton()->click();
        QCOMPARE(view.store().find(p.id)->logEntries.size(), 2);
        QVERIFY(!tab->sendButton()->isEnabled());
    }

    // A new period proposes an end two weeks after the sheet opened; an edit saves a blank name.
    void periodSheetsDatesAndNames()
    {
        Fixture x;
        const QDateTime opened(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::utc());
        // Holds the clock at the given time for as long as this object lives. It has to come
        // before the sheets, which take their proposed dates from it.
        Clock::Override clock(opened, QTimeZone::utc());
        NewYardPeriodSheet created(x.vessel.id, {});
        created.nameField()->setText(u"Spring refit"_s);
        created.endRow()->box()->setChecked(true);
        created.startRow()->box()->setChecked(true);
        // The proposal is fourteen days from the opening time, which gives March 16 at 9:30. The
        // end box was ticked before the start box, so the end does not depend on a start being
        // set.
        QCOMPARE(created.built().endDate, std::optional(opened.addDays(14)));
        QCOMPARE(created.built().startDate, std::optional(opened));

        YardPeriod period = fullPeriod(x.vessel.id);
        // Without a stored end the edit sheet has to propose one itself when the box is ticked.
        period.endDate.reset();
        std::optional<YardPeriod> saved;
        EditYardPeriodSheet edit(period, false, [&](const YardPeriod &p) { saved = p; }, {});
        edit.nameField()->setText(u"  "_s);
        // A blank name blocks a new period but not an edit, and it is saved untrimmed.
        QVERIFY(edit.confirmButton()->isEnabled());
        edit.endRow()->box()->setChecked(true);
        edit.confirmButton()->click();
        QVERIFY(saved);
        QCOMPARE(saved->name, u"  "_s);
        QCOMPARE(saved->endDate, std::optional(opened)); // an edit without an end proposes today

        // A new work order takes its period's currency; an edited one keeps its own.
        period.currency = u"EUR"_s;
        WorkOrderEditSheet order(*x.f.store, std::nullopt, period, {});
        QCOMPARE(order.built().currency, u"EUR"_s);
        // Made without a currency, so it has the dollars of a new work order. The sheet must not
        // replace them with the euros of the period.
        WorkOrder inDollars(period.vesselID, period.id);
        WorkOrderEditSheet edited(*x.f.store, inDollars, period, {});
        QCOMPARE(edited.built().currency, u"USD"_s);
    }

    void completionAndAmounts()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        YardPeriod p;
        // A period without work orders has no percentage, so the text is a dash and not "0%".
        QCOMPARE(Yard::completionText(p), u"—"_s);
        for (int i = 0; i < 50; ++i)
            p.workOrders.append(order(p, u"o"_s, WorkOrderTrade::hull,
                i < 29 ? WorkOrderStatus::complete : WorkOrderStatus::pending, WorkOrderPriority::low, std::nullopt,
                std::nullopt));
        // 29 of 50 is exactly 58 percent, but 0.58 × 100 in double arithmetic falls just short of
        // it. Cutting that off would show 57%.
        QCOMPARE(Yard::completionText(p), u"58%"_s);
        QCOMPARE(Yard::amount(1000000, u"USD"_s), u"$1,000,000.00"_s);
        // An amount without a currency code is shown in dollars.
        QCOMPARE(Yard::amount(1234.5, QString()), u"$1,234.50"_s);
        YardPeriod est;
        est.currency = u"EUR"_s;
        est.estimatedCost = 125000.4;
        QCOMPARE(YardPeriodCardDelegate::estimateText(est), u"€125,000.40 est."_s);
    }

    // The cards' model tells the view exactly which rows an edit, a delete, an insert or a reorder
    // touched, never a reset.
    void periodCardsChangeOneRowAtATime()
    {
        YardPeriodListModel model;
        // Watches the model for the whole test and reports a failure when its signals and its rows
        // do not agree, for instance a removal that was announced but not made.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<YardPeriod> periods(4);
        for (int i = 0; i < periods.size(); ++i)
            periods[i].name = u"Period %1"_s.arg(i);
        model.setRecords(periods);
        QCOMPARE(model.rowCount(), 4);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // Handing over an equal list must send no signal at all.
        model.setRecords(periods); // nothing changed
        QCOMPARE(changed.size() + inserted.size() + removed.size() + moved.size(), 0);

        periods[2].workOrders.append(WorkOrder(periods[2].vesselID, periods[2].id));
        model.setRecords(periods);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        // The first and the last changed row are the same one, so just that card is painted again.
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);

        YardPeriod added;
        added.name = u"New"_s;
        periods.insert(0, added);
        // The insertion at the front has moved "Period 2" from index 2 to index 3. The model gets
        // both changes in a single call and must report one insertion and one removal.
        periods.removeAt(3); // "Period 2"
        model.setRecords(periods);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(removed.size(), 1);
        // The list was New, Period 0, Period 1, Period 3 and becomes New, Period 3, Period 0,
        // Period 1. The model must report this as one move and not as a removal with an insertion.
        periods.move(3, 1); // "Period 3" up
        model.setRecords(periods);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(model.records(), periods);
    }

    void groupingsAndOrderings()
    {
        YardPeriod p;
        QList<WorkOrder> orders {order(p, u"1"_s, WorkOrderTrade::paint, WorkOrderStatus::pending, WorkOrderPriority::low, 10, std::nullopt),
            order(p, u"2"_s, WorkOrderTrade::hull, WorkOrderStatus::pending, WorkOrderPriority::low, std::nullopt, 50),
            order(p, u"3"_s, WorkOrderTrade::paint, WorkOrderStatus::pending, WorkOrderPriority::low, 5, std::nullopt)};
        const auto byTrade = Yard::workOrdersByTrade(orders);
        QCOMPARE(byTrade.size(), 2);
        QCOMPARE(byTrade[0].first, WorkOrderTrade::hull); // trade order, not appearance
        QCOMPARE(byTrade[1].second.size(), 2);
        // Inside a trade the orders keep the sequence in which they were given: "1", then "3".
        QCOMPARE(byTrade[1].second[1].title, u"3"_s);

        // A contractor of one blank is not treated as absent and forms its own group under that
        // name.
        orders[1].contractor = u" "_s;
        auto byContractor = Yard::workOrdersByContractor(orders);
        QCOMPARE(byContractor.size(), 2);
        QCOMPARE(byContractor[0].first, u"Bay Coatings"_s);
        sortContractorGroupsBySpend(byContractor);
        // The group's spend is its actual cost, else its quote: 50 for the hull order against 10 +
        // 5 = 15 for the two paint orders, so it moves to the front.
        QCOMPARE(byContractor[0].first, u" "_s); // 50 actual beats 15 quoted

        PunchListItem a, b;
        b.assignedTo = u"Zed"_s;
        a.assignedTo = u"anna"_s;
        auto groups = Yard::punchItemsByAssignee({a, b, PunchListItem {}});
        QCOMPARE(groups.size(), 3);
        sortPunchListGroupsByName(groups);
        QCOMPARE(groups[0].first, u"Unassigned"_s);
        QCOMPARE(groups[1].first, u"Zed"_s);
        // Names are compared by character code, which puts capitals before small letters, so
        // "anna" comes after "Zed".
        QCOMPARE(groups[2].first, u"anna"_s);
    }

    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        // Without the environment variable the test is skipped, so a normal run writes no
        // pictures.
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Fixture x;
        YardRefitView view(*x.f.store);
        view.resize(1150, 760);
        view.store().loadCache();
        view.show();
        QCoreApplication::processEvents();
        QVERIFY(view.grab().save(folder + u"/yard-empty.png"_s));

        const YardPeriod p = fullPeriod(x.vessel.id);
        YardPeriod planned;
        planned.vesselID = x.vessel.id;
        planned.name = u"Winter paint refresh"_s;
        planned.estimatedCost = 42000;
        planned.currency = u"EUR"_s;
        // Puts both periods into the store in one step, so the list picture shows two cards, one
        // planned with an estimate in euros and one in the yard.
        view.store().replacePeriods({planned, p}, x.vessel.id);
        QCoreApplication::processEvents();
        QVERIFY(view.grab().save(folder + u"/yard-periods.png"_s));

        view.openPeriod(p.id);
        const QList<std::pair<YardPeriodDetailView::DetailTab, QString>> tabs {
            {YardPeriodDetailView::DetailTab::overview, u"overview"_s},
            {YardPeriodDetailView::DetailTab::workOrders, u"work-orders"_s},
            {YardPeriodDetailView::DetailTab::punchList, u"punch-list"_s},
            {YardPeriodDetailView::DetailTab::log, u"log"_s},
            {YardPeriodDetailView::DetailTab::budget, u"budget"_s},
            {YardPeriodDetailView::DetailTab::reports, u"reports"_s},
        };
        for (const auto &[tab, name] : tabs) {
            view.detailView()->setActiveTab(tab);
            QTest::qWait(400); // the scroll page takes its new size over two layout passes
            QVERIFY(view.grab().save(folder + u"/yard-"_s + name + u".png"_s));
        }
        auto *edit = view.detailView()->openEditSheet();
        QCoreApplication::processEvents();
        QVERIFY(edit->grab().save(folder + u"/yard-edit-period.png"_s));
        // The sheet is closed before the next one is opened, so each picture shows a single sheet.
        edit->close();
        auto *created = view.presentNewPeriod();
        QCoreApplication::processEvents();
        QVERIFY(created->grab().save(folder + u"/yard-new-period.png"_s));
        created->close();
        auto *orders = showTab<YardWorkOrdersTab>(view, YardPeriodDetailView::DetailTab::workOrders);
        QWidget *orderSheet = orders->openSheet(p.workOrders.first().id);
        QCoreApplication::processEvents();
        QVERIFY(orderSheet->grab().save(folder + u"/yard-work-order.png"_s));
        orderSheet->close();
        auto *punch = showTab<YardPunchListTab>(view, YardPeriodDetailView::DetailTab::punchList);
        QWidget *punchSheet = punch->openSheet(p.punchList.first().id);
        QCoreApplication::processEvents();
        QVERIFY(punchSheet->grab().save(folder + u"/yard-punch-item.png"_s));
        punchSheet->close();
        QDialog *punchReport = punch->openReport();
        QCoreApplication::processEvents();
        QVERIFY(punchReport->grab().save(folder + u"/yard-punch-report.png"_s));
        punchReport->close();
        auto *reports = showTab<YardReportsTab>(view, YardPeriodDetailView::DetailTab::reports);
        auto *full = qobject_cast<YardFullReportSheet *>(reports->openFullReport());
        QCoreApplication::processEvents();
        QVERIFY(full->grab().save(folder + u"/yard-full-report.png"_s));
        QScrollBar *reportScroll = full->findChild<QScrollArea *>()->verticalScrollBar();
        // The report is longer than its window, so a second picture is taken from the lower end.
        reportScroll->setValue(reportScroll->maximum());
        QCoreApplication::processEvents();
        QVERIFY(full->grab().save(folder + u"/yard-full-report-end.png"_s));
        QSignalSpy written(full, &YardFullReportSheet::pdfWritten);
        full->writePDF(folder + u"/yard-work-orders.pdf"_s);
        // The sheet must stay alive until the file is written; it is closed just after the signal
        // has come.
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), 1, 20000);
        full->close();
        WorkOrder detailed = p.workOrders.first();
        detailed.description = u"Blast to bare gelcoat below the boot stripe, fair and fill, two coats of epoxy primer."_s;
        detailed.photoPaths = {u"missing.jpg"_s};
        detailed.documentPaths = {u"quote.pdf"_s};
        WorkOrderDetailReportSheet detailSheet(*x.f.store, detailed, p, u"Aurora"_s);
        // This sheet is made directly and not opened by a tab, so the test has to show it itself.
        detailSheet.show();
        QTest::qWait(20);
        QVERIFY(detailSheet.grab().save(folder + u"/yard-work-order-detail.png"_s));
        QSignalSpy detailWritten(&detailSheet, &WorkOrderDetailReportSheet::pdfWritten);
        detailSheet.writePDF(folder + u"/yard-work-order-detail.pdf"_s);
        // The sheet lives on the stack and is destroyed when the function ends, so the test waits
        // here for the PDF to be finished.
        QTRY_COMPARE_WITH_TIMEOUT(detailWritten.size(), 1, 20000);
    }
};

QTEST_MAIN(TestYardView)
#include "tst_yard_view.moc"
