/*
 * Checks how maintenance tasks are ranked, sorted and grouped, first on TaskListOrdering alone and
 * then through MainTaskView. The ordering tests pass plain task lists and a fixed moment to the
 * functions and compare ranks or titles, so an expected order reads as a list of names. The view
 * tests build a view over the store of a TaskListFixture, drive sorting, grouping and collapsing
 * through it, and read back its rows or state. Each test builds its own data, so none depends on
 * another having run.
 */
#include "features/tasks/MainTaskView.h"
#include "features/tasks/TaskListModels.h"
#include "features/tasks/TaskListOrdering.h"

#include "TaskListFixture.h"
#include "TaskTestData.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

using TaskTestData::titles;

// Titles in the order the view shows them. Section headers are not included, nor are tasks inside
// a collapsed section, which the collapsing test relies on.
QStringList rowTitles(const MainTaskView &view)
{
    return titles(view.shownTasks());
}

} // namespace

// Qt Test runs a slot ending in _data before its namesake, which then runs once per row. The names
// and types in QFETCH must match the columns added there.
class TestTaskListOrdering : public QObject {
    Q_OBJECT
private slots:
    // The limits are half-open: below 0 ms is rank 0, 0 to 604'799'999 is rank 1, and from
    // 604'800'000 (7 × 86'400'000) it is rank 2, which undated tasks share. Completion outranks
    // the date, so a finished task a day overdue gets 3, not 0.
    void urgencyRank_data()
    {
        // Rows must stream exactly the column's type, so the values are wrapped in an explicit
        // optional; a bare -500 would be an int and be rejected at run time.
        QTest::addColumn<std::optional<qint64>>("msFromNow");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<int>("rank");
        QTest::newRow("one second ago") << std::optional<qint64>(-1'000) << false << 0;
        // Guards against comparing in whole seconds: -500 ms cut down to seconds is 0, which would
        // wrongly give rank 1.
        QTest::newRow("half a second ago") << std::optional<qint64>(-500) << false << 0;
        QTest::newRow("exactly now") << std::optional<qint64>(0) << false << 1;
        QTest::newRow("a second short of a week") << std::optional<qint64>(604'799'000) << false << 1;
        QTest::newRow("a millisecond short of a week") << std::optional<qint64>(604'799'999) << false << 1;
        QTest::newRow("exactly a week") << std::optional<qint64>(604'800'000) << false << 2;
        QTest::newRow("undated") << std::optional<qint64>() << false << 2;
        QTest::newRow("completed and overdue") << std::optional<qint64>(-86'400'000) << true << 3;
    }

    // The rank, and the same from the moment's milliseconds (a pass over many tasks).
    void urgencyRank()
    {
        QFETCH(std::optional<qint64>, msFromNow);
        QFETCH(bool, completed);
        QFETCH(int, rank);
        // A fixed moment in UTC keeps the millisecond limits exact, whatever the clock or time
        // zone of the machine running the test.
        const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
        MaintenanceTask task;
        if (msFromNow)
            task.dueDate = now.addMSecs(*msFromNow);
        task.isCompleted = completed;
        // Hours past target do not make an undated task urgent.
        task.dueAtEngineHours = 10;
        QCOMPARE(TaskListOrdering::urgencyRank(task, now), rank);
        // Both call forms must agree on every row, or a list sorted with the precomputed
        // milliseconds would differ from a single rank lookup.
        QCOMPARE(TaskListOrdering::urgencyRank(task, now, now.toMSecsSinceEpoch()), rank);
    }

    // The flat order of one field and direction, over tasks in store order.
    void flatOrder_data()
    {
        QTest::addColumn<TaskSortField>("field");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        // Store order: b(Hull, +20d), a(Engine, -2d), C(Safety, undated), d(Engine, +3d), A(Hull, +3d), e(undated)
        QTest::newRow("name ascending, case ties keep store order")
            << TaskSortField::name << true << QStringList {u"a"_s, u"A"_s, u"b"_s, u"C"_s, u"d"_s, u"e"_s};
        // Descending is the exact mirror of ascending, ties included: a comes before A going up
        // because it is earlier in the store, so A comes before a going down.
        QTest::newRow("name descending reverses ties too")
            << TaskSortField::name << false << QStringList {u"e"_s, u"d"_s, u"C"_s, u"b"_s, u"A"_s, u"a"_s};
        // d and A are both due in 3 days and stay in store order, d first; the title is not used
        // to break a tie between equal dates.
        QTest::newRow("due ascending: dated, then undated by title")
            << TaskSortField::due << true << QStringList {u"a"_s, u"d"_s, u"A"_s, u"b"_s, u"C"_s, u"e"_s};
        QTest::newRow("due descending: undated first, Z to A")
            << TaskSortField::due << false << QStringList {u"e"_s, u"C"_s, u"b"_s, u"A"_s, u"d"_s, u"a"_s};
        // Here the title does decide within a category: b precedes A in the store, yet the two
        // Hull tasks come out as A, b.
        QTest::newRow("category ascending by display text, then title")
            << TaskSortField::category << true << QStringList {u"a"_s, u"d"_s, u"A"_s, u"b"_s, u"e"_s, u"C"_s};
        QTest::newRow("category descending")
            << TaskSortField::category << false << QStringList {u"C"_s, u"e"_s, u"b"_s, u"A"_s, u"d"_s, u"a"_s};
        // Only the rank counts here: a is 0, d and A are 1, and b, C and e are all 2 although b
        // has a date and the other two have none.
        QTest::newRow("status ascending: overdue first, equal ranks keep store order")
            << TaskSortField::status << true << QStringList {u"a"_s, u"d"_s, u"A"_s, u"b"_s, u"C"_s, u"e"_s};
        QTest::newRow("status descending: equal ranks reversed")
            << TaskSortField::status << false << QStringList {u"e"_s, u"C"_s, u"b"_s, u"A"_s, u"d"_s, u"a"_s};
    }

    void flatOrder()
    {
        QFETCH(TaskSortField, field);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        TaskListFixture f;
        MaintenanceTask e = f.task(u"e"_s, std::nullopt, TaskKind::plannedMaintenance, TaskCategory::other);
        // The position in this list is the store order that the tie rows depend on, so moving an
        // entry changes the expected results even if its date and category stay the same.
        const QList<MaintenanceTask> tasks {f.task(u"b"_s, 20, TaskKind::plannedMaintenance, TaskCategory::hull),
            f.task(u"a"_s, -2, TaskKind::plannedMaintenance, TaskCategory::engine),
            f.task(u"C"_s, std::nullopt, TaskKind::plannedMaintenance, TaskCategory::safety),
            f.task(u"d"_s, 3, TaskKind::plannedMaintenance, TaskCategory::engine),
            f.task(u"A"_s, 3, TaskKind::plannedMaintenance, TaskCategory::hull), e};
        QCOMPARE(titles(TaskListOrdering::sorted(tasks, field, ascending, f.fixedNow())), expected);
    }

    // The hull task comes first in the input and the engine tasks are out of date order, so
    // neither the sections nor the rows can pass by merely keeping the input order.
    void sectionsFollowCategoryOrderAndUrgency()
    {
        TaskListFixture f;
        const QList<MaintenanceTask> tasks {
            f.task(u"Zinc anodes"_s, std::nullopt, TaskKind::plannedMaintenance, TaskCategory::hull),
            f.task(u"Raw water"_s, -1, TaskKind::plannedMaintenance, TaskCategory::engine),
            f.task(u"Oil"_s, -7, TaskKind::plannedMaintenance, TaskCategory::engine),
            f.task(u"Belts"_s, 20, TaskKind::plannedMaintenance, TaskCategory::engine),
            f.task(u"Alarm"_s, std::nullopt, TaskKind::plannedMaintenance, TaskCategory::engine),
            f.task(u"Filters"_s, 3, TaskKind::plannedMaintenance, TaskCategory::engine),
            f.task(u"Polish"_s, 2, TaskKind::plannedMaintenance, TaskCategory::other),
        };
        const QList<TaskCategorySection> sections = TaskListOrdering::sections(tasks, f.fixedNow());
        // Seven tasks give three sections, because a category without tasks gets none.
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections[0].category, TaskCategory::engine);
        QCOMPARE(sections[1].category, TaskCategory::hull);
        QCOMPARE(sections[2].category, TaskCategory::other);
        // Overdue oldest first, then within a week, then later dated before undated.
        QCOMPARE(
            titles(sections[0].tasks), (QStringList {u"Oil"_s, u"Raw water"_s, u"Filters"_s, u"Belts"_s, u"Alarm"_s}));
    }

    // Choosing a new field starts it in that field's own direction; choosing the current field
    // again flips it. Two category choices therefore go from due ascending to category descending
    // to category ascending, while a single due choice already flips, since due is the default
    // field.
    void sortMenuChoicesSetTheDirection_data()
    {
        QTest::addColumn<QList<TaskSortField>>("choices");
        QTest::addColumn<TaskSortField>("field");
        QTest::addColumn<bool>("ascending");
        using L = QList<TaskSortField>;
        QTest::newRow("defaults") << L {} << TaskSortField::due << true;
        QTest::newRow("category starts descending") << L {TaskSortField::category} << TaskSortField::category << false;
        QTest::newRow("category again ascends")
            << L {TaskSortField::category, TaskSortField::category} << TaskSortField::category << true;
        QTest::newRow("status starts descending") << L {TaskSortField::status} << TaskSortField::status << false;
        // Status is chosen first, leaving the direction descending, to show that name does not
        // inherit it.
        QTest::newRow("name starts ascending")
            << L {TaskSortField::status, TaskSortField::name} << TaskSortField::name << true;
        QTest::newRow("due again descends") << L {TaskSortField::due} << TaskSortField::due << false;
    }

    void sortMenuChoicesSetTheDirection()
    {
        QFETCH(QList<TaskSortField>, choices);
        QFETCH(TaskSortField, field);
        QFETCH(bool, ascending);
        TaskListFixture f;
        MainTaskView view(*f.store);
        // A new view starts grouped, and the sort button is enabled only in the flat order.
        view.setGroupByCategory(false);
        for (TaskSortField choice : choices)
            view.selectSortField(choice);
        QCOMPARE(view.sortField(), field);
        QCOMPARE(view.sortAscending(), ascending);
        QVERIFY(view.sortMenuButton()->isEnabled());
    }

    // Grouping on shows sections in urgency order and dims the sort controls; off restores the
    // flat order chosen before.
    void groupingSwitchesBetweenSectionsAndFlatOrder()
    {
        TaskListFixture f;
        f.store->setSelectedFilter(AppViewModel::FilterOption::overdue);
        // Grouped, the engine section comes first with c, then hull with a (3 days overdue) before
        // b (1 day overdue). That differs from the name order in either direction, so the
        // comparisons below can tell the modes apart.
        f.store->setTasks({f.task(u"b"_s, -1, TaskKind::plannedMaintenance, TaskCategory::hull),
            f.task(u"a"_s, -3, TaskKind::plannedMaintenance, TaskCategory::hull),
            f.task(u"c"_s, -2, TaskKind::plannedMaintenance, TaskCategory::engine)});
        MainTaskView view(*f.store);
        QVERIFY(view.groupByCategory());
        QVERIFY(!view.sortMenuButton()->isEnabled());
        QVERIFY(!view.reverseButton()->isEnabled());
        QCOMPARE(rowTitles(view), (QStringList {u"c"_s, u"a"_s, u"b"_s}));

        view.setGroupByCategory(false);
        view.selectSortField(TaskSortField::name);
        // Name starts ascending, so one reversal gives c, b, a; this is the state that must
        // survive the round trip through grouping.
        view.reverseSortOrder();
        QCOMPARE(rowTitles(view), (QStringList {u"c"_s, u"b"_s, u"a"_s}));
        view.setGroupByCategory(true);
        QCOMPARE(view.shownSections().size(), 2);
        view.setGroupByCategory(false);
        QCOMPARE(view.sortField(), TaskSortField::name);
        QVERIFY(!view.sortAscending());
        QCOMPARE(rowTitles(view), (QStringList {u"c"_s, u"b"_s, u"a"_s}));
    }

    // A collapsed section keeps its header and full count, stays collapsed while it is absent or
    // grouping is off, and leaves the other sections alone.
    void collapsingASection()
    {
        TaskListFixture f;
        // Neither kind used here is warranty, so the warranty filter further down empties the list
        // and removes every section.
        f.store->setTasks({f.task(u"Oil"_s, -1, TaskKind::plannedMaintenance, TaskCategory::engine),
            f.task(u"Belts"_s, -2, TaskKind::deficiencySquawk, TaskCategory::engine),
            f.task(u"Hull wash"_s, -1, TaskKind::plannedMaintenance, TaskCategory::hull)});
        MainTaskView view(*f.store);
        // The click below is aimed by the header's rectangle, so the view gets a size and is shown
        // first.
        view.resize(1100, 800);
        view.show();
        QCOMPARE(view.shownTasks().size(), 3);

        QTest::mouseClick(
            view.taskList()->viewport(), Qt::LeftButton, {}, view.headerRect(TaskCategory::engine).center());
        QVERIFY(view.collapsedCategories().contains(TaskCategory::engine));
        QCOMPARE(rowTitles(view), QStringList {u"Hull wash"_s});
        QCOMPARE(view.shownSections().size(), 2);
        QCOMPARE(view.shownSections().first(), TaskCategory::engine);
        // Headers are rows of the model too, so the header's row is looked up by category instead
        // of being derived from task positions.
        const QModelIndex header = view.listModel()->index(view.listModel()->rowOfHeader(TaskCategory::engine));
        // The count is still 2, for Oil and Belts, although neither row is shown.
        QCOMPARE(header.data(TaskSectionModel::CountRole).toInt(), 2);
        QCOMPARE(header.data(TaskSectionModel::ExpandedRole).toBool(), false);

        // The section disappears under a kind filter and comes back still collapsed.
        view.setKindFilter(TaskKind::warranty);
        QVERIFY(view.shownSections().isEmpty());
        view.setKindFilter(std::nullopt);
        // Switching grouping off and on again must not clear the set of collapsed categories.
        view.setGroupByCategory(false);
        view.setGroupByCategory(true);
        QCOMPARE(rowTitles(view), QStringList {u"Hull wash"_s});

        // Expanding brings back the two engine tasks beside Hull wash, 2 + 1 = 3.
        view.toggleCategory(TaskCategory::engine);
        QCOMPARE(view.shownTasks().size(), 3);
    }
};

// The test class is declared in a .cpp file, so the generated moc source has to be included below;
// without it the class's meta-object would be undefined at link time.
QTEST_MAIN(TestTaskListOrdering)
#include "tst_task_list_ordering.moc"
