/*
 * Drives the task library dialog through its public methods and child widgets and checks what it
 * shows and what it writes to the store. Search text and category together narrow the templates on
 * display, while the ticked templates are kept apart by id and outlive a change of filter. Adding
 * turns the ticked templates into tasks of the selected vessel and closes the dialog. The view
 * works on the fixture's store by reference, so the fixture is declared first in each test and
 * destroyed last.
 */
#include "store/support/StoreFixture.h"

#include "features/task_library/TaskLibraryView.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {
// Names a template by its position in the built-in library, so reordering the library changes what
// the search rows below refer to. The position must be in range, because at() does not tolerate a
// bad index.
QString titleAt(int position)
{
    return TaskTemplate::builtInLibrary().at(position).title;
}
} // namespace

class TestTaskLibraryView : public QObject {
    Q_OBJECT

private slots:
    void intervalChips_data()
    {
        QTest::addColumn<std::optional<int>>("days");
        QTest::addColumn<std::optional<double>>("hours");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("180 days") << std::optional(180) << std::optional<double>() << QStringList {u"Every 180d"_s};
        QTest::newRow("364 days") << std::optional(364) << std::optional<double>() << QStringList {u"Every 364d"_s};
        // Years take over at 365 days and are whole years rounded down: 364 stays in days, 700 /
        // 365 is 1.9 and gives 1yr, and 730 / 365 gives 2yr.
        QTest::newRow("365 days") << std::optional(365) << std::optional<double>() << QStringList {u"Every 1yr"_s};
        QTest::newRow("700 days") << std::optional(700) << std::optional<double>() << QStringList {u"Every 1yr"_s};
        QTest::newRow("730 days") << std::optional(730) << std::optional<double>() << QStringList {u"Every 2yr"_s};
        // The number is built with LocaleFormat::hours, so the row does not depend on which
        // decimal sign the running locale uses.
        QTest::newRow("hours with their decimal")
            << std::optional<int>() << std::optional(99.9)
            << QStringList {u"Every "_s + LocaleFormat::hours(99.9) + u"h"_s};
        QTest::newRow("both, days first")
            << std::optional(30) << std::optional(100.0) << QStringList {u"Every 30d"_s, u"Every 100h"_s};
        QTest::newRow("neither") << std::optional<int>() << std::optional<double>() << QStringList {};
    }
    void intervalChips()
    {
        QFETCH(std::optional<int>, days);
        QFETCH(std::optional<double>, hours);
        QFETCH(QStringList, chips);
        TaskTemplate t;
        t.triggerType = TriggerType::engineHours; // chips ignore the trigger
        t.recurringDays = days;
        t.recurringEngineHours = hours;
        QStringList texts;
        for (const TaskLibraryView::Chip &chip : TaskLibraryView::intervalChips(t))
            texts.append(chip.text);
        QCOMPARE(texts, chips);
    }

    void wholeLibraryGroupedInCategoryOrder()
    {
        StoreFixture f;
        TaskLibraryView view(*f.store);
        QCOMPARE(view.filteredTemplates().size(), TaskTemplate::builtInLibrary().size());
        const auto groups = view.groupedTemplates();
        qsizetype total = 0;
        for (qsizetype i = 0; i < groups.size(); ++i) {
            // The strict comparison proves two things at once: the groups follow the category
            // order, and no category heads two groups.
            if (i > 0)
                QVERIFY(groups[i - 1].first < groups[i].first);
            for (const TaskTemplate &t : groups[i].second)
                QCOMPARE(t.category, groups[i].first);
            total += groups[i].second.size();
        }
        // Together with the category check in the loop, the total shows that grouping dropped no
        // template, such as one in a category that is easily missed.
        QCOMPARE(total, TaskTemplate::builtInLibrary().size());
        QVERIFY(!view.showsEmptyState());
    }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("mustContain");
        QTest::addColumn<QString>("mustNotContain");
        // "glazing" is only in the notes of the drive belt template.
        QTest::newRow("notes only, any case") << u"GLAZING"_s << titleAt(4) << titleAt(0);
        QTest::newRow("title") << u"impeller"_s << titleAt(1) << titleAt(0);
        QTest::newRow("leading space counts") << u" oil & filter"_s << titleAt(0) << titleAt(1);
        // The trailing space keeps a title that ends in "change" from matching; trimming the input
        // would bring it back. The empty mustContain switches that check off in search().
        QTest::newRow("trailing space counts") << u"Engine oil & filter change "_s << QString() << titleAt(0);
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(QString, mustContain);
        QFETCH(QString, mustNotContain);
        StoreFixture f;
        TaskLibraryView view(*f.store);
        // The text goes in through the field, not through setSearchText(), so the connection from
        // the field to the filter is tested too.
        view.searchField()->setText(search);
        QCOMPARE(view.searchText(), search);
        QStringList titles;
        for (const TaskTemplate &t : view.filteredTemplates()) {
            // Each hit has to contain the text exactly as typed, spaces included. The loop proves
            // nothing when there are no hits, which is why the two title checks follow it.
            QVERIFY(t.title.contains(search, Qt::CaseInsensitive) || t.notes.contains(search, Qt::CaseInsensitive));
            titles.append(t.title);
        }
        if (!mustContain.isEmpty())
            QVERIFY(titles.contains(mustContain));
        QVERIFY(!titles.contains(mustNotContain));
        // The view is not shown in this test, so isVisible() would be false for every child.
        // isHidden() reads the button's own flag and works without a window on screen.
        QVERIFY(!view.clearSearchButton()->isHidden());
        view.clearSearchButton()->click();
        QVERIFY(view.searchText().isEmpty());
        QVERIFY(view.clearSearchButton()->isHidden());
    }

    void emptyStateAndButtonStates()
    {
        StoreFixture f;
        TaskLibraryView view(*f.store);
        // With nothing ticked there is nothing to clear or add, but the whole library can still be
        // selected.
        QVERIFY(view.selectAllButton()->isEnabled());
        QVERIFY(!view.clearButton()->isEnabled());
        QVERIFY(!view.addButton()->isEnabled());
        QCOMPARE(view.addButton()->text(), u"Add to My Tasks"_s);
        QVERIFY(view.selectedCountLabel()->isHidden());

        // The two filters have to hold together. "impeller" alone finds a template, as the search
        // test shows, but none in the sails category, so the list ends up empty.
        view.setFilterCategory(TaskCategory::sails);
        view.setSearchText(u"impeller"_s);
        QVERIFY(view.filteredTemplates().isEmpty());
        QVERIFY(view.showsEmptyState());
        QVERIFY(!view.selectAllButton()->isEnabled());
        QCOMPARE(view.categoryButton()->menu()->actions().size(), 2 + 28); // all, divider, 28 categories
    }

    void selectAllReplacesTheSelection()
    {
        StoreFixture f;
        TaskLibraryView view(*f.store);
        view.setFilterCategory(TaskCategory::hull);
        const QList<TaskTemplate> hull = view.filteredTemplates();
        // Ticks one hull template before the filter moves to engine. If selectAll() added to the
        // selection, this id would survive and selected() would hold one id more than the engine
        // set.
        view.toggleSelection(hull.first().id);
        view.setFilterCategory(TaskCategory::engine);
        view.selectAll();
        QSet<QUuid> engine;
        for (const TaskTemplate &t : view.filteredTemplates())
            engine.insert(t.id);
        QCOMPARE(view.selected(), engine);
        // The button carries the number of ticked templates; with none ticked it reads plain "Add
        // to My Tasks".
        QCOMPARE(view.addButton()->text(), u"Add %1 to My Tasks"_s.arg(engine.size()));
        view.clearButton()->click();
        QVERIFY(view.selected().isEmpty());
    }

    void addsHiddenSelectionInLibraryOrder()
    {
        const QDateTime now(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC);
        // The clock is pinned before the store and the view exist, and released after both are
        // gone, so nothing they compute sees the real time.
        Clock::Override clock(now, QTimeZone::utc());
        StoreFixture f;
        const Vessel vessel = f.addVessel(u"Sea Breeze"_s, 1000);
        f.store->setSelectedVesselID(vessel.id);
        TaskLibraryView view(*f.store);
        const QList<TaskTemplate> &library = TaskTemplate::builtInLibrary();
        view.toggleSelection(library[5].id); // ticked first, comes second
        view.toggleSelection(library[0].id);
        view.toggleSelection(library[1].id);
        view.toggleSelection(library[1].id); // unticked again
        view.setFilterCategory(TaskCategory::sails); // both ticked templates hidden
        // Three templates were touched, but index 1 was toggled twice, which leaves indexes 5 and
        // 0. The count covers them although the sails filter hides both.
        QCOMPARE(view.selectedCountLabel()->text(), u"2 selected"_s);
        // The start date is the base for the due dates: 1 June plus 10 days is 11 June, and a
        // 180-day template started then falls due on 8 December 2024.
        view.setStartDate(now.addDays(10));
        view.addButton()->click();

        QCOMPARE(view.result(), int(QDialog::Accepted));
        const QList<MaintenanceTask> &tasks = f.store->tasks();
        QCOMPARE(tasks.size(), 2);
        // The tasks come out in library order, 0 before 5, whatever the order of ticking.
        QCOMPARE(tasks[0].title, library[0].title);
        QCOMPARE(tasks[1].title, library[5].title);
        QCOMPARE(tasks[1].dueDate, std::optional(now.addDays(10 + 180))); // a 180-day date template
    }

    void addWithoutVesselAddsNothingAndCloses()
    {
        StoreFixture f;
        TaskLibraryView view(*f.store);
        // No vessel is added or selected in this test, so there is nothing a task could belong to.
        // The dialog still ends as accepted, and the store stays empty.
        view.toggleSelection(TaskTemplate::builtInLibrary().first().id);
        view.addSelected();
        QCOMPARE(view.result(), int(QDialog::Accepted));
        QVERIFY(f.store->tasks().isEmpty());
    }

    // Opened, the sheet takes typing into its search field; the start date keeps its value, and
    // the subtitle shows whole.
    void opensWithTheSearchFocused()
    {
        StoreFixture f;
        TaskLibraryView view(*f.store);
        // open() returns at once, where exec() would block the test in its own event loop.
        // Keyboard focus needs an active window, hence the wait that follows.
        view.open();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto *box = view.findChild<QWidget *>(u"librarySearchBox"_s);
        QVERIFY(box);
        auto *search = box->findChild<QLineEdit *>();
        QVERIFY(search);
        // Focus can settle a little after the window becomes active, so this polls instead of
        // comparing once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search));
        auto *date = view.findChild<QDateEdit *>();
        const QDate before = date->date();
        // The keys go to whichever widget has the focus, not to the search field directly. Were
        // the date editor focused, the digits would change the date, which the comparison with the
        // earlier value would show.
        QTest::keyClicks(QApplication::focusWidget(), u"12"_s);
        QCOMPARE(search->text(), u"12"_s);
        QCOMPARE(date->date(), before);

        auto *subtitle = view.findChild<QLabel *>(u"librarySubtitle"_s);
        QVERIFY(subtitle);
        // A wrapped label that is lower than its text needs at this width would cut off its last
        // lines.
        QVERIFY(subtitle->height() >= subtitle->heightForWidth(subtitle->width()));
        view.reject();
    }
};

QTEST_MAIN(TestTaskLibraryView)
#include "tst_task_library_view.moc"
