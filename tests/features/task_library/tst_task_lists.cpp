/*
 * Checks the recurring task summary and the status list on screen: which tasks belong to them, how
 * they sort, search and filter, and what their rows do. A test fills the store, opens a view on
 * it, and compares titles in display order with the footer and count texts. Sorting goes through
 * toggleSort() or the header buttons, and repeated toggles on one column reverse it. Opening a
 * task passes through the shell of the window by id, and deleting acts on the store, after which
 * the open view has to follow. The fixture is rebuilt around every test, and the views borrow its
 * store.
 */
#include "SheetFixture.h"
#include "TaskLibraryTestSupport.h"
#include "app/SheetNames.h"
#include "app/Shell.h"
#include "features/task_library/RecurringTasksSummaryView.h"
#include "features/task_library/SortHeaderButton.h"
#include "features/task_library/TaskRowList.h"
#include "features/task_library/TaskStatusDetailView.h"
#include "model/Clock.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using TaskLibraryTest::task;
using SortField = RecurringTasksSummaryView::SortField;
using SortCol = TaskStatusDetailView::SortCol;

namespace {
const QDateTime now = TaskLibraryTest::SheetFixture::fixedNow();

// Reduces tasks to their titles in the same order, so a comparison tests membership and order
// together.
QStringList titles(const QList<MaintenanceTask> &tasks)
{
    QStringList out;
    for (const MaintenanceTask &t : tasks)
        out.append(t.title);
    return out;
}
} // namespace

class TestTaskLists : public QObject {
    Q_OBJECT

    std::unique_ptr<TaskLibraryTest::SheetFixture> m_f;
    QUuid m_vessel;

private slots:
    void init()
    {
        m_f = std::make_unique<TaskLibraryTest::SheetFixture>();
        m_vessel = m_f->vessel;
    }
    // The views are local to the test functions and are gone by now, so no view is left with a
    // reference to the destroyed store.
    void cleanup() { m_f.reset(); }

    void recurringMembership()
    {
        // One task for each reason to be left out or kept: completed, on another vessel, without
        // an interval, with an interval of 0 days, and with an hour interval alone. Zero counts as
        // recurring, so membership asks whether an interval is set, not whether it is positive.
        MaintenanceTask done = task(m_vessel, u"done"_s, TaskCategory::engine, now.addDays(5), 30);
        done.isCompleted = true;
        m_f->store->setTasks({done, task(QUuid::createUuid(), u"other vessel"_s, TaskCategory::engine, now, 30),
            task(m_vessel, u"one-off"_s, TaskCategory::engine, now.addDays(2)),
            task(m_vessel, u"zero days"_s, TaskCategory::engine, now.addDays(2), 0),
            task(m_vessel, u"hours only"_s, TaskCategory::engine, std::nullopt, std::nullopt, 250.0)});
        RecurringTasksSummaryView view(*m_f->store);
        QCOMPARE(titles(view.recurringTasks()), QStringList({u"zero days"_s, u"hours only"_s}));
        // The first number is the rows shown, the second all recurring tasks of the vessel; a
        // search changes the first alone.
        QCOMPARE(view.footerText(), u"2 of 2 recurring tasks"_s);
        view.setSearchText(u"zero"_s);
        QCOMPARE(view.footerText(), u"1 of 2 recurring tasks"_s);
        view.setSearchText(u"nothing like it"_s);
        QVERIFY(view.showsEmptyState());
        // With no rows on display there is nothing to write, so the export button is off.
        QVERIFY(!view.exportButton()->isEnabled());
    }

    void recurringWithoutVessel()
    {
        // The task would count for its vessel. Removing the selection afterwards shows that the
        // view then lists nothing, not the tasks of every vessel.
        m_f->store->setTasks({task(m_vessel, u"a"_s, TaskCategory::engine, now, 30)});
        m_f->store->setSelectedVesselID(std::nullopt);
        RecurringTasksSummaryView view(*m_f->store);
        QVERIFY(view.showsEmptyState());
        QCOMPARE(view.footerText(), u"0 of 0 recurring tasks"_s);
        QCOMPARE(view.overdueCount() + view.dueSoonCount() + view.onTrackCount(), 0);
        QVERIFY(!view.exportButton()->isEnabled());
    }

    void rowTexts_data()
    {
        QTest::addColumn<qint64>("secondsAhead");
        QTest::addColumn<QString>("nextDue");
        // Whole days are cut toward zero: 20 hours either way is 0 days and reads "Today", and 30
        // hours is 1 day. Rounding down would turn 20 hours past into a day overdue.
        QTest::newRow("20 hours ahead") << qint64(20 * 3600) << u"Today"_s;
        QTest::newRow("20 hours past") << qint64(-20 * 3600) << u"Today"_s;
        QTest::newRow("30 hours ahead") << qint64(30 * 3600) << u"1 day"_s;
        QTest::newRow("30 hours past") << qint64(-30 * 3600) << u"1d overdue"_s;
    }
    void rowTexts()
    {
        QFETCH(qint64, secondsAhead);
        QFETCH(QString, nextDue);
        const MaintenanceTask t = task(m_vessel, u"a"_s, TaskCategory::engine, now.addSecs(secondsAhead), 30, 250.9);
        QCOMPARE(RecurringTasksSummaryView::nextDueText(t), nextDue);
        QCOMPARE(RecurringTasksSummaryView::intervalText(t), u"Every 30d  ·  Every 250.9 eng hrs"_s);
        // An hour interval gives no date to count down to, so the text is a dash.
        QCOMPARE(RecurringTasksSummaryView::nextDueText(
                     task(m_vessel, u"h"_s, TaskCategory::engine, std::nullopt, std::nullopt, 100.0)),
            u"—"_s);
    }

    void recurringSorting_data()
    {
        QTest::addColumn<QList<SortField>>("clicks");
        QTest::addColumn<QStringList>("order");
        // Tasks in stored order: "apple" (30 d, due +40 d), "Zebra" (30.7 h, no date),
        // "Hull clean" (250 h, due +3 d), "mango" (30 d, due -1 d).
        QTest::newRow("initial: due date ascending, no date last")
            << QList<SortField> {} << QStringList {u"mango"_s, u"Hull clean"_s, u"apple"_s, u"Zebra"_s};
        // The view starts sorted by due date, so a single click on that field already reverses it.
        // The task without a date then moves from last to first.
        QTest::newRow("due date descending: no date first") << QList<SortField> {
            SortField::dueDate} << QStringList {u"Zebra"_s, u"apple"_s, u"Hull clean"_s, u"mango"_s};
        // Titles compare by character code, in which capitals come before small letters: "Z" is
        // 0x5A and "a" is 0x61.
        QTest::newRow("title: capitals first")
            << QList<SortField> {SortField::title} << QStringList {u"Hull clean"_s, u"Zebra"_s, u"apple"_s, u"mango"_s};
        // 30.7 hours counts as 30 and ties with 30 days, so the three keep their stored order.
        // Compared with its decimal, "Zebra" would fall behind "mango".
        QTest::newRow("interval: 30 d, 30 h, 30 d keep their order") << QList<SortField> {
            SortField::interval} << QStringList {u"apple"_s, u"Zebra"_s, u"mango"_s, u"Hull clean"_s};
        // Descending is a stable sort of its own, not the ascending list turned round, which would
        // put "mango" before "Zebra" and "apple".
        QTest::newRow("interval descending keeps equal keys in order") << QList<SortField> {SortField::interval,
            SortField::interval} << QStringList {u"Hull clean"_s, u"apple"_s, u"Zebra"_s, u"mango"_s};
        QTest::newRow("status: overdue first, long range last") << QList<SortField> {
            SortField::status} << QStringList {u"mango"_s, u"Hull clean"_s, u"Zebra"_s, u"apple"_s};
    }
    void recurringSorting()
    {
        QFETCH(QList<SortField>, clicks);
        QFETCH(QStringList, order);
        MaintenanceTask zebra = task(m_vessel, u"Zebra"_s, TaskCategory::hull, std::nullopt, std::nullopt, 30.7);
        zebra.dueAtEngineHours = 1040; // 40 hours left: on track
        m_f->store->setTasks({task(m_vessel, u"apple"_s, TaskCategory::engine, now.addDays(40), 30), zebra,
            task(m_vessel, u"Hull clean"_s, TaskCategory::hull, now.addDays(3), std::nullopt, 250.0),
            task(m_vessel, u"mango"_s, TaskCategory::engine, now.addDays(-1), 30)});
        RecurringTasksSummaryView view(*m_f->store);
        for (SortField field : clicks)
            view.toggleSort(field);
        QCOMPARE(titles(view.displayedTasks()), order);
        // The row widget is checked beside the view's own list, because it has to be refilled
        // after each change of sort.
        QCOMPARE(titles(view.rows()->tasks()), order);
        // The three counts add up to 3 for four tasks: "apple", due in 40 days, has a status
        // further out that none of them includes.
        QCOMPARE(view.overdueCount(), 1);
        QCOMPARE(view.dueSoonCount(), 1);
        QCOMPARE(view.onTrackCount(), 1);
    }

    void dueDateHeadersShareTheirField()
    {
        m_f->store->setTasks({task(m_vessel, u"a"_s, TaskCategory::engine, now, 30)});
        RecurringTasksSummaryView view(*m_f->store);
        // Six headers serve fewer sort fields: positions 2 and 5 both sort by due date, so a click
        // on one has to turn the chevron of both.
        const QList<SortHeaderButton *> headers = view.headerButtons();
        QCOMPARE(headers.size(), 6);
        headers[5]->click(); // "Next Due In" while sorted by due date ascending
        QVERIFY(!view.sortAscending());
        QCOMPARE(headers[2]->chevronName(), u"chevron.down"_s);
        QCOMPARE(headers[5]->chevronName(), u"chevron.down"_s);
        QVERIFY(!headers[0]->isActive());
    }

    void recurringSearch()
    {
        // "Antifouling" lacks the word "hull" in its title and is found by its category. All three
        // are due at the same instant, so the results keep their stored order.
        m_f->store->setTasks({task(m_vessel, u"Hull cleaning"_s, TaskCategory::engine, now, 30),
            task(m_vessel, u"Antifouling"_s, TaskCategory::hull, now, 30),
            task(m_vessel, u"Oil"_s, TaskCategory::engine, now, 30)});
        RecurringTasksSummaryView view(*m_f->store);
        view.searchField()->setText(u"hull"_s);
        QCOMPARE(titles(view.displayedTasks()), QStringList({u"Hull cleaning"_s, u"Antifouling"_s}));
        view.searchField()->setText(u"  "_s); // spaces are searched for
        QVERIFY(view.displayedTasks().isEmpty());
        QVERIFY(view.showsEmptyState());
        view.clearSearchButton()->click();
        QCOMPARE(view.displayedTasks().size(), 3);
    }

    void statusListFilters()
    {
        QList<MaintenanceTask> list;
        // Task 0 is 1 day overdue and Task 11 is 12 days overdue, so the due date order runs
        // against the order of creation.
        for (int i = 0; i < 12; ++i) // 12 overdue, 3 of them hull
            list.append(task(
                m_vessel, u"Task %1"_s.arg(i), i < 3 ? TaskCategory::hull : TaskCategory::engine, now.addDays(-1 - i)));
        // A hull task that is not overdue: if the category filter replaced the overdue filter
        // instead of narrowing it, the footer would say 4.
        list.append(task(m_vessel, u"future"_s, TaskCategory::hull, now.addDays(100)));
        m_f->store->setTasks(list);
        TaskStatusDetailView view(*m_f->store, AppViewModel::FilterOption::overdue, u"Overdue Tasks"_s, Qt::red);
        view.setCategoryFilter(TaskCategory::hull);
        // The count line covers all overdue tasks whatever the category, while the footer counts
        // the rows left after category and search.
        QCOMPARE(view.countLine(), u"12 tasks  ·  Sea Breeze"_s);
        QCOMPARE(view.footerText(), u"3 tasks"_s);
        // Due date ascending: the most overdue first.
        QCOMPARE(titles(view.displayedTasks()), QStringList({u"Task 2"_s, u"Task 1"_s, u"Task 0"_s}));
        // The text also fits "Task 10" and "Task 11", but those are engine tasks, so the hull
        // filter leaves one row.
        view.searchField()->setText(u"task 1"_s);
        QCOMPARE(view.footerText(), u"1 task"_s);
        view.searchField()->setText(u"nowhere"_s);
        QVERIFY(view.showsEmptyState());
        // Category and search are both set here, and the message names the search. The category
        // message appears once the search is cleared.
        QCOMPARE(view.emptyText(), u"No matches for \"nowhere\""_s);
        view.clearSearchButton()->click();
        view.setCategoryFilter(TaskCategory::sails);
        QCOMPARE(view.emptyText(), u"No tasks in this category"_s);
        QVERIFY(!view.exportButton()->isEnabled());
        const QList<QAction *> entries = view.categoryButton()->menu()->actions();
        QCOMPARE(entries.size(), 2 + 28);
        QVERIFY(entries.last()->isCheckable());
        // Two entries, "all" and the divider, come before the categories, so a category sits at 2
        // plus its enum value. This holds as long as the menu follows the order of the enum.
        QVERIFY(entries[2 + int(TaskCategory::sails)]->isChecked());
    }

    void statusListSorting_data()
    {
        QTest::addColumn<QList<SortCol>>("clicks");
        QTest::addColumn<QStringList>("order");
        // Stored order: "beta" (engine, no date), "Alpha" (hull, +3 d), "gamma" (engine, -2 d),
        // "delta" (engine, +60 d).
        QTest::newRow("due date ascending")
            << QList<SortCol> {} << QStringList {u"gamma"_s, u"Alpha"_s, u"delta"_s, u"beta"_s};
        // Engine sorts before hull, and the three engine tasks stay in stored order.
        QTest::newRow("category keeps stored order")
            << QList<SortCol> {SortCol::category} << QStringList {u"beta"_s, u"gamma"_s, u"delta"_s, u"Alpha"_s};
        // Reversing swaps the groups but leaves the order within them alone.
        QTest::newRow("category descending") << QList<SortCol> {SortCol::category, SortCol::category}
                                             << QStringList {u"Alpha"_s, u"beta"_s, u"gamma"_s, u"delta"_s};
        // A newly chosen column starts ascending even though the column before it was descending.
        QTest::newRow("then title ascending") << QList<SortCol> {SortCol::category, SortCol::category, SortCol::title}
                                              << QStringList {u"Alpha"_s, u"beta"_s, u"delta"_s, u"gamma"_s};
        // "beta" has no date and still ranks ahead of "delta", which is 60 days away; ordering by
        // date would put it last.
        QTest::newRow("status") << QList<SortCol> {SortCol::status}
                                << QStringList {u"gamma"_s, u"Alpha"_s, u"beta"_s, u"delta"_s};
    }
    void statusListSorting()
    {
        QFETCH(QList<SortCol>, clicks);
        QFETCH(QStringList, order);
        m_f->store->setTasks({task(m_vessel, u"beta"_s, TaskCategory::engine),
            task(m_vessel, u"Alpha"_s, TaskCategory::hull, now.addDays(3)),
            task(m_vessel, u"gamma"_s, TaskCategory::engine, now.addDays(-2)),
            task(m_vessel, u"delta"_s, TaskCategory::engine, now.addDays(60))});
        TaskStatusDetailView view(*m_f->store, AppViewModel::FilterOption::all, u"Task Library"_s, Qt::blue);
        for (SortCol column : clicks)
            view.toggleSort(column);
        QCOMPARE(titles(view.displayedTasks()), order);
    }

    // A row opens the task's detail through the window's shell, by the task's id: the sheet is the
    // tasks feature's, which this feature never includes. Here a stand-in takes its place.
    void rowsOpenTheTaskDetailByID()
    {
        m_f->store->setTasks({task(m_vessel, u"a"_s, TaskCategory::engine, now.addDays(-1), 30)});
        const QUuid id = m_f->store->tasks().first().id;
        // Declared before the views, whose shells write to it by reference when a detail is
        // opened.
        QList<QUuid> asked;
        // Gives a window a shell that is its child and goes with it, so callers may ignore the
        // returned pointer. The registered maker notes the id it was asked for and returns an
        // empty dialog over the asking window.
        const auto offerDetail = [&](QWidget &window) {
            auto *shell = new Shell(*m_f->store, &window);
            shell->registerSheet(
                SheetName::taskDetail, u"Task"_s, [&asked](Shell &, const Shell::SheetRequest &request) -> QWidget * {
                    asked << request.subject.toUuid();
                    return new QDialog(request.over);
                });
            return shell;
        };
        RecurringTasksSummaryView recurring(*m_f->store);
        Shell *shell = offerDetail(recurring);
        recurring.show();
        // Row geometry and mouse delivery need a window that has been laid out, so the click waits
        // until it is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&recurring));
        // The click goes to the viewport, since that is the widget of a scroll area that receives
        // mouse events over its contents.
        QTest::mouseClick(recurring.rows()->viewport(), Qt::LeftButton, {}, recurring.rows()->rowRect(0).center());
        QCOMPARE(asked, QList<QUuid> {id});
        // The view remembers the task while its detail is open and has to forget it when the
        // detail closes, even by rejection.
        QCOMPARE(recurring.editingTask()->title, u"a"_s);
        QDialog *detail = shell->shownSheet(SheetName::taskDetail);
        QVERIFY(detail);
        QCOMPARE(detail->parentWidget(), &recurring);
        detail->reject();
        QVERIFY(!recurring.editingTask());

        TaskStatusDetailView status(*m_f->store, AppViewModel::FilterOption::overdue, u"Overdue Tasks"_s, Qt::red);
        offerDetail(status);
        // The second way in is the row's context menu. Its action is triggered directly, so this
        // window need not be shown, and the same id is asked for again.
        status.rowMenu(status.displayedTasks().first())->findChild<QAction *>(u"viewTask"_s)->trigger();
        QCOMPARE(asked, (QList<QUuid> {id, id}));
    }

    void deleteFromContextMenu()
    {
        m_f->store->setTasks({task(m_vessel, u"keep"_s, TaskCategory::engine, now.addDays(-1)),
            task(m_vessel, u"remove"_s, TaskCategory::engine, now.addDays(-2))});
        TaskStatusDetailView view(*m_f->store, AppViewModel::FilterOption::overdue, u"Overdue Tasks"_s, Qt::red);
        QCOMPARE(view.footerText(), u"2 tasks"_s);
        // The longest overdue task is displayed first, so the menu belongs to "remove", which is
        // stored second. Mixing up display and storage positions would delete "keep".
        QMenu *menu = view.rowMenu(view.displayedTasks().first());
        QCOMPARE(menu->actions().at(0)->text(), u"View / edit task"_s);
        menu->findChild<QAction *>(u"deleteTask"_s)->trigger();
        QCOMPARE(titles(m_f->store->tasks()), QStringList({u"keep"_s}));
        // Nothing refreshes the view by hand: the change in the store has to reach it, and both
        // texts switch to the singular.
        QCOMPARE(view.footerText(), u"1 task"_s);
        QCOMPARE(view.countLine(), u"1 task  ·  Sea Breeze"_s);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestTaskLists)
#include "tst_task_lists.moc"
