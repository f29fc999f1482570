/*
 * Tests the ship's log screen against a real store: order, filter and totals, live updates,
 * deletion, rights and registration in the shell. Edits are made in the store and the results read
 * from the view's filtered model and total texts, so the whole path between them is covered. The
 * shared fixture has two vessels with the first one selected, which lets a passage of the other
 * vessel show that the list keeps to the selection. Rights are set by signing in before the view
 * is built.
 */
#include "app/Shell.h"
#include "app/support/DateColumn.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/ships_log/AddShipsLogEntryView.h"
#include "features/ships_log/ShipsLogDetailView.h"
#include "features/ships_log/ShipsLogFeature.h"
#include "features/ships_log/ShipsLogSearch.h"
#include "features/ships_log/ShipsLogView.h"
#include "store/support/StoreFixture.h"

#include <QAbstractItemModelTester>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Used both to sign in and as the member's userId; the two must agree for the role to apply to the
// current user.
const QString memberUser = u"6f1c0a9e-0000-4000-8000-000000000001"_s;

struct LogFixture : StoreFixture {
    Vessel vessel;
    Vessel other;

    LogFixture()
    {
        // The second figure returns as the "Engine 1" total: 1234.56 here, and 10 for the other
        // vessel.
        vessel = addVessel(u"Aurora"_s, 1234.56);
        other = addVessel(u"Borealis"_s, 10);
        store->setSelectedVesselID(vessel.id);
    }

    // Belongs to the selected vessel unless a test changes vesselID. Distance and fuel are
    // optional, so a figure left out stays distinct from an entered 0. The time is always 09:00
    // UTC, so two passages on one day fall at the same moment.
    ShipsLogEntry passage(const QString &from, const QString &to, int day, std::optional<double> distance = {},
        std::optional<double> fuel = {}) const
    {
        ShipsLogEntry entry;
        entry.vesselID = vessel.id;
        entry.departurePort = from;
        entry.arrivalPort = to;
        entry.date = QDateTime(QDate(2026, 5, day), QTime(9, 0), Qt::UTC);
        entry.distanceNM = distance;
        entry.fuelUsedGallons = fuel;
        return entry;
    }

    enum class Who { nobody, owner, admin, editor, viewOnly, readOnlyOverride };
    // Signs in and makes the user the sole account member. For nobody it returns early, leaving no
    // sign-in and no members. An owner also gets the admin role, and the read-only override is an
    // editor whose access is cut for this one module.
    void become(Who who)
    {
        if (who == Who::nobody)
            return;
        signIn(memberUser);
        AccountMember member;
        member.userId = QUuid(memberUser);
        member.isOwner = who == Who::owner;
        member.role = who == Who::owner || who == Who::admin ? TeamRole::admin
            : who == Who::viewOnly                           ? TeamRole::viewOnly
                                                             : TeamRole::editor;
        if (who == Who::readOnlyOverride)
            member.moduleOverrides.insert(AppTabPermissionKey::shipslog, ModuleAccess::readOnly);
        store->setAccountMembers({member});
    }
};

// Reads the rows in the order shown, as "from>to", so one comparison checks both the filter and
// the sorting.
QStringList shownRoutes(const ShipsLogView &view)
{
    QStringList routes;
    for (int row = 0; row < view.shown().rowCount(); ++row) {
        const ShipsLogEntry &entry = view.shown().entryAt(row);
        routes << entry.departurePort + u'>' + entry.arrivalPort;
    }
    return routes;
}

} // namespace

// Lets the enum travel through the test data columns. The macro has to stand at global scope,
// after the type is complete.
Q_DECLARE_METATYPE(LogFixture::Who)

class TestShipsLogView : public QObject {
    Q_OBJECT
private slots:
    // The default locale belongs to the whole process, so the German one set below would otherwise
    // reach the tests that follow.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // The totals read as the user's locale writes figures.
    void listOrderFilterAndTotals()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        LogFixture fx;
        // Its 80 miles would make the total 230,4 instead of 150,4 if the other vessel's passages
        // were counted.
        ShipsLogEntry foreign = fx.passage(u"Nassau"_s, u"Exuma"_s, 9, 80);
        foreign.vesselID = fx.other.id;
        // The crew name holds "Bimini" but the ports do not, so the search for that word below
        // shows that the crew is left out. The distance is an entered 0.
        ShipsLogEntry crewOnly = fx.passage(u"Key West"_s, u"Havana"_s, 3, 0);
        crewOnly.crewRoster = {CrewDutyEntry {.name = u"Bimini Bob"_s}};
        ShipsLogEntry captained = fx.passage(u"Miami"_s, u"Cat Cay"_s, 4);
        captained.skipper = u"Cal SKIPPER"_s;
        fx.store->setShipsLog({fx.passage(u"Fort Lauderdale"_s, u"Bimini"_s, 5, 50.4, 30),
            fx.passage(u"Bimini"_s, u"Nassau"_s, 5, 100, 60.2), foreign, crewOnly, captained,
            fx.passage(u"Nassau"_s, u"Exuma"_s, 7)});

        ShipsLogView view(*fx.store);
        QAbstractItemModelTester tester(const_cast<ShipsLogFilter *>(&view.shown()));
        // Newest first; the two passages of the same moment keep their stored order.
        QCOMPARE(shownRoutes(view), (QStringList {u"Nassau>Exuma"_s, u"Fort Lauderdale>Bimini"_s,
                                        u"Bimini>Nassau"_s, u"Miami>Cat Cay"_s, u"Key West>Havana"_s}));
        QCOMPARE(view.totalText(u"Passages"_s), u"5"_s);
        // 50.4 + 100 + 0, while the two passages without a distance add nothing. The comma is the
        // German decimal sign.
        QCOMPARE(view.totalText(u"Total distance"_s), u"150,4 nm"_s); // the decimals as entered
        QCOMPARE(view.totalText(u"Total fuel"_s), u"90,2 gal"_s);
        QCOMPARE(view.totalText(u"Engine 1"_s), u"1.234,56"_s); // the meters as every screen shows them
        QCOMPARE(view.totalText(u"Hydraulic"_s), u"0"_s);

        // Finds the word as arrival and as departure, in any case, and the count follows the
        // filter.
        view.setSearchText(u"bimini"_s);
        QCOMPARE(shownRoutes(view), (QStringList {u"Fort Lauderdale>Bimini"_s, u"Bimini>Nassau"_s}));
        QCOMPARE(view.totalText(u"Passages"_s), u"2"_s);
        view.setSearchText(u"skipper"_s);
        QCOMPARE(shownRoutes(view), QStringList {u"Miami>Cat Cay"_s});
        // Leaves just the passage with distance 0 and no fuel, and both totals show a dash instead
        // of a zero.
        view.setSearchText(u"Havana"_s);
        QCOMPARE(view.totalText(u"Total distance"_s), u"—"_s); // a distance of 0 adds nothing
        QCOMPARE(view.totalText(u"Total fuel"_s), u"—"_s);
        view.setSearchText(u"zzz"_s);
        // The empty state tells two cases apart: a search without hits says "No results" and has
        // no message, while a log with no rows and no search says "No log entries yet".
        QCOMPARE(view.emptyState()->titleLabel()->text(), u"No results"_s);
        QVERIFY(view.emptyState()->messageLabel()->isHidden());
        view.setSearchText(QString());
        QCOMPARE(view.shown().rowCount(), 5);

        // Another vessel: its own passages, meters and name at once.
        fx.store->setSelectedVesselID(fx.other.id);
        QCOMPARE(shownRoutes(view), QStringList {u"Nassau>Exuma"_s});
        QCOMPARE(view.totalText(u"Engine 1"_s), u"10"_s);
        // With no vessel selected no passage belongs to the list, and the meters fall back to 0.
        fx.store->setSelectedVesselID(std::nullopt);
        QCOMPARE(view.totalText(u"Passages"_s), u"0"_s);
        QCOMPARE(view.totalText(u"Engine 1"_s), u"0"_s);
        QCOMPARE(view.emptyState()->titleLabel()->text(), u"No log entries yet"_s);
    }

    // An edit elsewhere reaches the list as one changed row, and the totals follow it.
    void followsTheStoreRowByRow()
    {
        LogFixture fx;
        fx.store->setShipsLog({fx.passage(u"A"_s, u"B"_s, 2, 10), fx.passage(u"B"_s, u"C"_s, 3, 20)});
        ShipsLogView view(*fx.store);
        // Attached after the view is built, so the first filling of the list is not counted.
        QSignalSpy resets(&view.shown(), &QAbstractItemModel::modelReset);
        ShipsLogEntry changed = fx.store->shipsLog()[0];
        changed.distanceNM = 15;
        fx.store->collection<ShipsLogEntry>().update(changed);
        // 15 + 20: the edited distance replaces the old 10.
        QCOMPARE(view.totalText(u"Total distance"_s), u"35 nm"_s);
        fx.store->addShipsLogEntry(fx.passage(u"C"_s, u"D"_s, 9, 5));
        QCOMPARE(shownRoutes(view).first(), u"C>D"_s);
        // A model reset makes a table drop its selection and current row, so one edit or one added
        // passage must not cause it.
        QCOMPARE(resets.count(), 0);
    }

    // The log and the search follow every kind of edit (added, moved by a new date, moved to another
    // vessel, removed, the whole list replaced in another order) and every change of their filters
    // in between: after each, the rows are the accepted passages newest first in stored order, and
    // the totals are theirs.
    void followEveryKindOfEdit()
    {
        LogFixture fx;
        QList<ShipsLogEntry> log;
        // Days run 1 to 4 twice over, and i extra minutes keep passages of the same day apart.
        // Even rows leave from Bimini, odd ones from Nassau, and the sixth belongs to the other
        // vessel.
        for (int i = 0; i < 8; ++i) {
            ShipsLogEntry entry = fx.passage(i % 2 ? u"Nassau"_s : u"Bimini"_s, u"Exuma"_s, 1 + i % 4, 10 + i);
            entry.date = entry.date.addSecs(60 * i); // no two of the same moment
            if (i == 5)
                entry.vesselID = fx.other.id;
            log.append(entry);
        }
        fx.store->setShipsLog(log);
        ShipsLogView view(*fx.store);
        QAbstractItemModelTester logTester(const_cast<ShipsLogFilter *>(&view.shown()));
        // The search filter stands on its own column model over the same collection, so both lists
        // must follow the same edits separately.
        ShipsLogColumns columns(fx.store->collection<ShipsLogEntry>());
        ShipsLogSearchFilter search(columns);
        QAbstractItemModelTester searchTester(&search);
        ShipsLogQuery query;
        query.text = u"nassau"_s;
        search.setQuery(query);

        // Works out the expected rows afresh from a sorted copy of the store and compares them by
        // id with what both models show. It reads query by reference, so a change to query must be
        // passed to search.setQuery before the next check.
        const auto check = [&](const char *step) {
            QList<ShipsLogEntry> sorted = fx.store->shipsLog();
            sortShipsLogNewestFirst(sorted);
            QList<QUuid> inLog;
            QList<QUuid> inSearch;
            double distance = 0;
            for (const ShipsLogEntry &entry : sorted) {
                if (entry.vesselID == fx.store->selectedVesselID()
                    && ShipsLogFilter::matches(entry, view.shown().searchText())) {
                    inLog.append(entry.id);
                    distance += entry.distanceNM.value_or(0);
                }
                if (query.matches(entry))
                    inSearch.append(entry.id);
            }
            QList<QUuid> shownLog;
            for (int row = 0; row < view.shown().rowCount(); ++row)
                shownLog.append(view.shown().entryAt(row).id);
            QList<QUuid> shownSearch;
            for (int row = 0; row < search.rowCount(); ++row)
                shownSearch.append(search.entryAt(row).id);
            QVERIFY2(shownLog == inLog, step);
            QVERIFY2(shownSearch == inSearch, step);
            QVERIFY2(view.totalText(u"Passages"_s) == QString::number(inLog.size()), step);
            // Used for its distance text alone, so the fuel is given as 0. A passage without a
            // distance has been added as 0 above.
            const ShipsLogTotals expected {int(inLog.size()), distance, 0};
            QVERIFY2(view.totalText(u"Total distance"_s) == expected.distanceText(), step);
        };
        check("at first");

        RecordListModel<ShipsLogEntry> &collection = fx.store->collection<ShipsLogEntry>();
        fx.store->addShipsLogEntry(fx.passage(u"Nassau"_s, u"Cat Cay"_s, 9, 7));
        fx.store->addShipsLogEntry(fx.passage(u"Key West"_s, u"Nassau"_s, 2, 3));
        check("added");
        ShipsLogEntry moved = fx.store->shipsLog()[6];
        // Dates so far lie between 1 and 9 May, so ten more days make this passage the newest,
        // whichever one it is, and its row has to move.
        moved.date = moved.date.addDays(10);
        collection.update(moved);
        check("a date changed");
        view.setSearchText(u"nassau"_s);
        check("searched");
        // Fetched from the store again, since the edits before it may have changed what stands at
        // an index.
        ShipsLogEntry elsewhere = fx.store->shipsLog()[1];
        elsewhere.vesselID = fx.other.id;
        collection.update(elsewhere);
        check("moved to another vessel while searching");
        collection.remove(fx.store->shipsLog()[3].id);
        check("removed");
        view.setSearchText(QString());
        query.text.clear();
        query.vessel = fx.vessel.id;
        search.setQuery(query);
        check("filters changed");
        // One call brings a reversal, a removal and an insertion together, and the number of
        // passages stays the same, so a row count alone would not notice. No two dates are equal,
        // so reversing the stored order must not change the order shown.
        QList<ShipsLogEntry> next = fx.store->shipsLog();
        std::reverse(next.begin(), next.end());
        next.removeAt(2);
        next.insert(4, fx.passage(u"Havana"_s, u"Nassau"_s, 3, 1));
        fx.store->setShipsLog(next);
        check("replaced in another order");
        // The search query still names the first vessel, so from here the two lists show different
        // vessels.
        fx.store->setSelectedVesselID(fx.other.id);
        check("another vessel");
    }

    // Deleting removes only shown passages; the last one can go and its deletion is recorded.
    void deleteFromTheContextMenu()
    {
        LogFixture fx;
        ShipsLogEntry foreign = fx.passage(u"X"_s, u"Y"_s, 1);
        foreign.vesselID = fx.other.id;
        const ShipsLogEntry only = fx.passage(u"A"_s, u"B"_s, 2);
        fx.store->setShipsLog({only, foreign});
        ShipsLogView view(*fx.store);
        // This passage exists in the store but is not shown for the selected vessel, so the
        // request is ignored and both remain.
        view.deleteEntries({foreign.id});
        QCOMPARE(fx.store->shipsLog().size(), 2);
        QMenu *menu = view.contextMenuFor({only.id}, &view);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions()[0]->text(), u"Delete"_s);
        // Triggering the action deletes at once; the store is one shorter on the next line.
        menu->actions()[0]->trigger();
        QCOMPARE(fx.store->shipsLog().size(), 1);
        QCOMPARE(view.totalText(u"Passages"_s), u"0"_s);
        // Exactly one id: the refused request above left no record.
        QCOMPARE(fx.tracker->deletedIds(u"ships_log"_s).size(), 1);
    }

    void rights_data()
    {
        QTest::addColumn<LogFixture::Who>("who");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        // Without a signed-in member nothing is restricted.
        QTest::newRow("no member") << LogFixture::Who::nobody << true << true << true;
        QTest::newRow("owner") << LogFixture::Who::owner << true << true << true;
        QTest::newRow("admin") << LogFixture::Who::admin << true << true << true;
        // An editor may add and change passages but not delete them, the one row where the three
        // rights differ.
        QTest::newRow("editor") << LogFixture::Who::editor << true << true << false;
        QTest::newRow("view only") << LogFixture::Who::viewOnly << false << false << false;
        QTest::newRow("read-only override") << LogFixture::Who::readOnlyOverride << false << false << false;
    }
    void rights()
    {
        QFETCH(LogFixture::Who, who);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        LogFixture fx;
        const ShipsLogEntry entry = fx.passage(u"A"_s, u"B"_s, 2);
        fx.store->setShipsLog({entry});
        // Before the view is built, so its buttons start out with these rights.
        fx.become(who);
        QCOMPARE(fx.store->canDelete(AppTabPermissionKey::shipslog), remove);

        ShipsLogView view(*fx.store);
        QCOMPARE(!view.newEntryButton()->isHidden(), add);
        // Asks for the form directly, past the hidden button: without the right to add, no sheet
        // may open.
        view.present(ShipsLogView::Sheet::addEntry);
        QCOMPARE(view.shownSheet() != nullptr, add);
        if (view.shownSheet())
            view.shownSheet()->reject();
        // The sheet may go away only once events are handled, so this waits; it has to be gone
        // before the detail sheet is opened and read.
        QTRY_VERIFY(!view.shownSheet());
        // Opening a passage works for all roles; what differs is which controls the sheet shows.
        view.openEntry(entry.id);
        auto *detail = qobject_cast<ShipsLogDetailView *>(view.shownSheet());
        QVERIFY(detail);
        QCOMPARE(!detail->editButton()->isHidden(), edit);
        QCOMPARE(!detail->composeArea()->isHidden(), edit);
        QCOMPARE(!detail->deleteButton()->isHidden(), remove);
        // Calls the edit path itself, which must return null without the right, whether or not its
        // button is hidden.
        QCOMPARE(detail->editEntry() != nullptr, edit);
        detail->reject();
        // Delete is the menu's sole action, so without that right the menu is empty.
        QCOMPARE(view.contextMenuFor({entry.id}, &view)->actions().isEmpty(), !remove);
    }

    void dateColumnFitsTheLocale_data() { DateColumnCase::addRows(); }
    void dateColumnFitsTheLocale()
    {
        const DateColumnCase row;
        LogFixture fx;
        ShipsLogView view(*fx.store);
        row.verifyFits(*view.table(), 0, 12);
    }

    void featureRegistersTheTabAndCommand()
    {
        LogFixture fx;
        Shell shell(*fx.store);
        // The feature object is a temporary that is gone after this statement, so the tab and
        // commands looked up below must work without it.
        ShipsLogFeature().registerWith(shell);
        QVERIFY(shell.tabScreen(AppTab::shipslog));
        QVERIFY(shell.actions().action(u"shipsLog/add"_s));
        // Key sequences are compared by their keys, not their text, so the order of Shift and Ctrl
        // in the string does not matter.
        QCOMPARE(shell.actions().action(u"shipsLog/search"_s)->shortcut(), QKeySequence(u"Shift+Ctrl+L"_s));
    }
};

QTEST_MAIN(TestShipsLogView)
#include "tst_ships_log_view.moc"
