/*
 * Exercises the task list screen from outside: the tests change the store, click widgets or post
 * notifications, then look at the rows, the cards, the open sheets and the exported file. Most of
 * them start from addMixedTasks(), which puts two open tasks in each bucket, and read the cards
 * back through cardCounts(). Fixture, store and view are new in each test, but the notification
 * center, the export presenter and the threshold for filling in steps belong to the whole process.
 * A test that changes one of the last two relies on its being put back, by cleanup() for the
 * presenter and right after the view is built for the threshold.
 */
#include "app/AppNotificationNames.h"
#include "app/Shell.h"
#include "app/TabRouter.h"
#include "app/export/ExportFile.h"
#include "app/support/Pictures.h"
#include "app/widgets/SummaryCard.h"
#include "features/task_library/CSVImportView.h"
#include "features/tasks/HoursChip.h"
#include "features/tasks/HoursEditorView.h"
#include "features/tasks/MainTaskView.h"
#include "features/tasks/TaskListExport.h"
#include "features/tasks/TaskStatusLegend.h"
#include "features/tasks/TasksFeature.h"
#include "model/LocaleFormat.h"
#include "platform/NotificationCenter.h"
#include "store/support/RightsCase.h"

#include "TaskListFixture.h"
#include "TaskTestData.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using Sheet = MainTaskView::Sheet;
using FilterOption = AppViewModel::FilterOption;

namespace {

using TaskTestData::titles;

// Tasks in every bucket and of every kind, plus a completed task and another vessel's task.
void addMixedTasks(TaskListFixture &f)
{
    // The number is the due date in days from the fixture's present, so -5 is five days overdue.
    // This task and the foreign one below must stay out of every list and count: if either leaked
    // in, the overdue card would read 3 instead of 2.
    MaintenanceTask done = f.task(u"Done squawk"_s, -5, TaskKind::deficiencySquawk);
    done.isCompleted = true;
    MaintenanceTask foreign = f.task(u"Other boat"_s, -5, TaskKind::deficiencySquawk);
    foreign.vesselID = QUuid::createUuid();
    // Two tasks fall in each bucket: -3 and -1 are overdue, 3 and 5 due soon, 15 and 60 on track.
    // Each bucket holds exactly one squawk, so the kind filter has something to pick out of each.
    f.store->setTasks({f.task(u"Overdue planned"_s, -3), f.task(u"Overdue squawk"_s, -1, TaskKind::deficiencySquawk),
        f.task(u"Soon warranty"_s, 3, TaskKind::warranty), f.task(u"Soon squawk"_s, 5, TaskKind::deficiencySquawk),
        f.task(u"Track planned"_s, 15), f.task(u"Far squawk"_s, 60, TaskKind::deficiencySquawk), done, foreign});
}

// Reads the counts off the labels the user sees, in card order, rather than from the store. A card
// without a matching label gives -1, which no real count can equal.
QList<int> cardCounts(const MainTaskView &view)
{
    QList<int> counts;
    for (SummaryCard *card : view.summaryCards()) {
        // The count is the card's largest label.
        int best = -1;
        for (QLabel *l : card->findChildren<QLabel *>()) {
            bool ok = false;
            const int n = l->text().toInt(&ok);
            // Both conditions matter: the text must be a whole number and the font large, or a
            // small number elsewhere on the card could be taken for the count. pixelSize() is -1
            // for a font set in points, so the count has to be sized in pixels to be found here.
            if (ok && l->font().pixelSize() >= 28)
                best = n;
        }
        counts << best;
    }
    return counts;
}

} // namespace

class TestMainTaskView : public QObject {
    Q_OBJECT
private slots:
    // The presenters set below capture locals of their test by reference, so they must not outlive
    // it. Qt Test runs this after every test function and every data row, even when a check has
    // failed.
    void cleanup() { ExportFile::setPresenter({}); }

    void defaultBucketWhenShown_data()
    {
        QTest::addColumn<FilterOption>("before");
        QTest::addColumn<FilterOption>("after");
        QTest::addColumn<int>("checkedSegment");
        // The segments stand in the order overdue, due soon, on track, and the last column is the
        // index of the checked one. There is no segment for "all", so that filter cannot stay
        // selected on this screen.
        QTest::newRow("all becomes overdue") << FilterOption::all << FilterOption::overdue << 0;
        QTest::newRow("due soon stays") << FilterOption::dueSoon << FilterOption::dueSoon << 1;
        QTest::newRow("on track stays") << FilterOption::onTrack << FilterOption::onTrack << 2;
    }

    void defaultBucketWhenShown()
    {
        QFETCH(FilterOption, before);
        QFETCH(FilterOption, after);
        QFETCH(int, checkedSegment);
        TaskListFixture f;
        // Set before the view exists, as when another screen left this filter behind in the store.
        f.store->setSelectedFilter(before);
        MainTaskView view(*f.store);
        view.show();
        QCOMPARE(f.store->selectedFilter(), after);
        // Looks at all three segments, so a second one left checked fails as well as a wrong one.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(view.filterSegments()[i]->isChecked(), i == checkedSegment);
    }

    // The status bucket and the kind filter intersect; the cards count every open task regardless.
    void bucketAndKindIntersect_data()
    {
        QTest::addColumn<FilterOption>("bucket");
        QTest::addColumn<std::optional<TaskKind>>("kind");
        QTest::addColumn<QStringList>("shown");
        // An empty optional means no kind filter, the same value kindFilter() returns once the
        // chips are cleared.
        const auto all = std::optional<TaskKind>();
        QTest::newRow("overdue, every kind")
            << FilterOption::overdue << all << QStringList {u"Overdue planned"_s, u"Overdue squawk"_s};
        QTest::newRow("overdue squawks") << FilterOption::overdue << std::optional(TaskKind::deficiencySquawk)
                                         << QStringList {u"Overdue squawk"_s};
        QTest::newRow("due soon squawks")
            << FilterOption::dueSoon << std::optional(TaskKind::deficiencySquawk) << QStringList {u"Soon squawk"_s};
        // The only warranty task is due in 3 days and so belongs to due soon; on track and
        // warranty have no task in common.
        QTest::newRow("on track warranty: none")
            << FilterOption::onTrack << std::optional(TaskKind::warranty) << QStringList {};
        // A task not yet due reads "On Track" on its row and is listed there, as Home counts it.
        QTest::newRow("on track, not yet due too")
            << FilterOption::onTrack << all << QStringList {u"Track planned"_s, u"Far squawk"_s};
    }

    void bucketAndKindIntersect()
    {
        QFETCH(FilterOption, bucket);
        QFETCH(std::optional<TaskKind>, kind);
        QFETCH(QStringList, shown);
        TaskListFixture f;
        addMixedTasks(f);
        MainTaskView view(*f.store);
        view.show();
        view.setGroupByCategory(false);
        view.setKindFilter(kind);
        // The bucket changes in the store after the view is up, so the rows checked below also
        // show that the list follows the store.
        f.store->setSelectedFilter(bucket);
        QCOMPARE(titles(view.listTasks()), shown);
        // listTasks() and shownTasks() are two ways to the same rows, and their sizes must agree
        // for every combination.
        QCOMPARE(view.shownTasks().size(), shown.size());
        // Stays 2, 2, 2 in every row of the table, even where the list is empty: neither the kind
        // nor the bucket may narrow the cards.
        QCOMPARE(cardCounts(view), (QList<int> {2, 2, 2}));
    }

    void kindChips()
    {
        TaskListFixture f;
        addMixedTasks(f);
        MainTaskView view(*f.store);
        view.show();
        const QList<QPushButton *> chips = view.kindChips();
        QCOMPARE(chips.size(), 4);
        // Chip 0 stands for every kind and is the active one while no kind is set.
        QVERIFY(chips[0]->property("active").toBool());
        chips[2]->click(); // Squawk
        QCOMPARE(view.kindFilter(), std::optional(TaskKind::deficiencySquawk));
        QVERIFY(chips[2]->property("active").toBool());
        QVERIFY(!chips[0]->property("active").toBool());
        // The chips exclude each other: this click must replace the squawk filter, not add to it.
        chips[3]->click(); // Warranty, straight from Squawk
        QCOMPARE(view.kindFilter(), std::optional(TaskKind::warranty));
        // A click on the chip already active clears the filter, which hands the active state back
        // to chip 0.
        chips[3]->click();
        QCOMPARE(view.kindFilter(), std::nullopt);
        QVERIFY(chips[0]->property("active").toBool());
        QCOMPARE(cardCounts(view), (QList<int> {2, 2, 2}));
    }

    // Who sees "Add Task", has Ctrl+N and gets the form from "openAddTask"; the owner always.
    void rights_data()
    {
        // membership: 0 signed out, 1 signed in without a row, 2 member
        RightsCase::addColumns();
        QTest::newRow("signed out") << 0 << TeamRole::viewOnly << false << ModuleAccess::inherit << true << true
                                    << true;
        QTest::newRow("no membership row")
            << 1 << TeamRole::viewOnly << false << ModuleAccess::inherit << true << true << true;
        // Ownership outranks both the role and the override: the weakest role together with a
        // hidden module still leaves every right.
        QTest::newRow("owner with hidden override")
            << 2 << TeamRole::viewOnly << true << ModuleAccess::hidden << true << true << true;
        QTest::newRow("administrator") << 2 << TeamRole::admin << false << ModuleAccess::inherit << true << true
                                       << true;
        QTest::newRow("editor") << 2 << TeamRole::editor << false << ModuleAccess::inherit << true << true << false;
        QTest::newRow("view only") << 2 << TeamRole::viewOnly << false << ModuleAccess::inherit << false << false
                                   << false;
        QTest::newRow("editor, read only")
            << 2 << TeamRole::editor << false << ModuleAccess::readOnly << false << false << false;
        // The counterpart of the owner's row: without ownership, a hidden module takes every right
        // even from an administrator.
        QTest::newRow("administrator, hidden")
            << 2 << TeamRole::admin << false << ModuleAccess::hidden << false << false << false;
    }

    void rights()
    {
        const RightsCase row = RightsCase::fetch();
        TaskListFixture f;
        // Membership 0 needs no step here, because the fixture starts signed out. Signing in comes
        // before the view is built, while a member's row arrives after it.
        if (row.membership == 1)
            f.signIn(u"6f1c0a9e-0000-4000-8000-000000000009"_s);
        MainTaskView view(*f.store);
        view.show();
        if (row.membership == 2)
            f.becomeMember(
                row.member(AppTabPermissionKey::tasks)); // after creation: the screen follows membership changes
        QCOMPARE(view.rights().canAdd, row.canAdd);
        QCOMPARE(view.rights().canEdit, row.canEdit);
        QCOMPARE(view.rights().canDelete, row.canDelete);
        QCOMPARE(view.addTaskButton()->isVisible(), row.canAdd);
        QCOMPARE(view.addTaskShortcut()->isEnabled(), row.canAdd);
        // The notification goes past the hidden button and the disabled shortcut, so the screen
        // has to check the right again before it opens the form.
        NotificationCenter::shared().post(AppNotificationName::openAddTask);
        QCOMPARE(view.isSheetShown(Sheet::addTask), row.canAdd);
    }

    // The menu notifications open their sheets, once.
    void notificationsOpenSheets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<QString>("viewClass");
        QTest::newRow("openAddTask") << AppNotificationName::openAddTask << Sheet::addTask << u"AddTaskView"_s;
        QTest::newRow("openTaskLibrary") << AppNotificationName::openTaskLibrary << Sheet::allTasksLibrary
                                         << u"TaskStatusDetailView"_s;
        QTest::newRow("openTemplateLibrary")
            << AppNotificationName::openTemplateLibrary << Sheet::templateLibrary << u"TaskLibraryView"_s;
        QTest::newRow("openRecurringTasks")
            << AppNotificationName::openRecurringTasks << Sheet::recurring << u"RecurringTasksSummaryView"_s;
        QTest::newRow("openImportTasksCSV")
            << AppNotificationName::openImportTasksCSV << Sheet::import << u"CSVImportView"_s;
    }

    void notificationsOpenSheets()
    {
        QFETCH(QString, name);
        QFETCH(Sheet, sheet);
        QFETCH(QString, viewClass);
        TaskListFixture f;
        MainTaskView view(*f.store);
        view.show();
        NotificationCenter::shared().post(name);
        // Checked without waiting, so the post must reach the screen and open the sheet before it
        // returns.
        QVERIFY(view.isSheetShown(sheet));
        QDialog *first = view.sheet(sheet);
        QCOMPARE(QString::fromLatin1(first->metaObject()->className()), viewClass);
        // A second post while the sheet is up must keep the same dialog. The pointer alone would
        // not show a stray second one, hence the count of QDialog children.
        NotificationCenter::shared().post(name);
        QCOMPARE(view.sheet(sheet), first);
        QCOMPARE(view.findChildren<QDialog *>().size(), 1);
        // Rejecting has to clear the screen's record of the sheet too, or it would still count as
        // shown.
        first->reject();
        QVERIFY(!view.isSheetShown(sheet));
    }

    // The import sheet gets the screen's format note and sample; loading the sample puts exactly
    // its six lines in the editor.
    void importSheetGetsTheHelpTexts()
    {
        // The sizes pin both texts to the character, so any edit to them has to change these
        // numbers as well.
        QCOMPARE(TaskListExport::formatNote().size(), 436);
        QCOMPARE(TaskListExport::sampleCSV().size(), 385);
        // Five line breaks separate six lines, which leaves no break after the last one.
        QCOMPARE(TaskListExport::sampleCSV().count(u'\n'), 5);
        TaskListFixture f;
        MainTaskView view(*f.store);
        view.show();
        NotificationCenter::shared().post(AppNotificationName::openImportTasksCSV);
        auto *sheet = qobject_cast<CSVImportView *>(view.sheet(Sheet::import));
        QVERIFY(sheet);
        // Other text goes in first, so the comparison below fails if the sample is appended
        // instead of replacing it.
        sheet->setCSVText(u"title\nsomething"_s);
        sheet->loadSample();
        QCOMPARE(sheet->csvText(), TaskListExport::sampleCSV());
    }

    void cardsAndButtonsOpenTheirSheets()
    {
        TaskListFixture f;
        MainTaskView view(*f.store);
        view.resize(1100, 800);
        view.show();
        // Despite its name, this button opens the recurring tasks sheet, not the template library
        // or the list of all tasks.
        view.taskLibraryButton()->click();
        QVERIFY(view.isSheetShown(Sheet::recurring));
        QCOMPARE(view.summaryCards()[1]->tooltipText(), u"Click to view Due soon tasks"_s);
        const QList<Sheet> cardSheets {Sheet::overdueDetail, Sheet::dueSoonDetail, Sheet::onTrackDetail};
        for (int i = 0; i < 3; ++i) {
            // The card itself takes the click, near its corner. The loop closes nothing, so each
            // card must open its own sheet whatever the click before left up.
            QTest::mouseClick(view.summaryCards()[i], Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(view.isSheetShown(cardSheets[i]));
        }
        QTest::mouseClick(view.statusInfoButton(), Qt::LeftButton);
        QVERIFY(view.isStatusInfoShown());
        auto *legend = view.findChild<TaskStatusLegend *>();
        QVERIFY(legend);
        QCOMPARE(legend->width(), TaskStatusLegend::panelWidth);
        // The panel's width is fixed, so text that wraps can only make it taller; a low panel
        // would mean lines that were cut or never wrapped.
        QVERIFY(legend->height() > 200); // the texts wrap, never cut
    }

    void hourChips()
    {
        TaskListFixture f;
        // A copy: the changes reach the store and the screen only through updateVessel().
        Vessel v = *f.store->selectedVessel();
        v.engineHours = 1234.6;
        v.generator2Hours = 0;
        f.store->updateVessel(v);
        MainTaskView view(*f.store);
        view.resize(1100, 800);
        view.show();
        const QList<HoursChip *> &chips = view.hoursStrip()->chips();
        QCOMPARE(chips.size(), 6);
        QCOMPARE(chips[0]->valueText(), LocaleFormat::hours(1234.6)); // "1,234.6", as every screen
        QCOMPARE(chips[4]->label(), u"Gen 2"_s);
        // A meter at zero still shows its value, as a plain "0" and not as an empty chip.
        QCOMPARE(chips[4]->valueText(), u"0"_s);
        // The click goes to the strip, at the place where a chip lies, because the strip as a
        // whole opens the editor.
        QTest::mouseClick(view.hoursStrip(), Qt::LeftButton, {}, chips[3]->geometry().center());
        QVERIFY(view.isSheetShown(Sheet::hoursEditor));
        QVERIFY(qobject_cast<HoursEditorView *>(view.sheet(Sheet::hoursEditor)));
        // A new reading redraws the chip.
        f.store->setEngineHours(2000.4);
        QCOMPARE(chips[0]->valueText(), LocaleFormat::hours(2000.4));
    }

    void completeActionOpensTheSheetForThatTask()
    {
        TaskListFixture f;
        // Both tasks are overdue, so both are listed in the bucket that the screen falls back to
        // when shown. The older due date comes first, which makes "Second" row 1.
        f.store->setTasks({f.task(u"First"_s, -2), f.task(u"Second"_s, -1)});
        MainTaskView view(*f.store);
        view.show();
        QCOMPARE(view.shownTasks().size(), 2);
        const MaintenanceTask second = view.shownTasks()[1];
        // Rows are drawn by a delegate and have no widgets of their own to click. The click goes
        // to the list's viewport, at the rectangle the view reports for that part of the row.
        QTest::mouseClick(view.taskList()->viewport(), Qt::LeftButton, {},
            view.rowPartRect(second.id, TaskRowDelegate::Part::complete).center());
        QVERIFY(view.isSheetShown(Sheet::complete));
        // Acting on the second row tells the clicked task apart from one that is merely first in
        // the list.
        QCOMPARE(view.completeTarget()->id, second.id);
        QCOMPARE(QString::fromLatin1(view.sheet(Sheet::complete)->metaObject()->className()), u"CompleteTaskView"_s);
        view.sheet(Sheet::complete)->reject();
        // The target must go with the sheet, or a cancelled task would still count as the one
        // being completed.
        QVERIFY(!view.completeTarget());
    }

    // The export offers "<vessel> – <title>.pdf", writes the report of every kind in the bucket,
    // and shows a failed write instead of taking it for success.
    void exportPDF_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        QTest::newRow("write fails") << false;
    }

    void exportPDF()
    {
        QFETCH(bool, writable);
        TaskListFixture f;
        addMixedTasks(f);
        MainTaskView view(*f.store);
        view.show();
        // No warranty task is overdue, so the list on screen is empty at this point, and the
        // export below still has to write its report.
        view.setKindFilter(TaskKind::warranty);
        QTemporaryDir dir;
        // The folder "missing" is never created, so opening the file for writing fails without any
        // change to permissions.
        const QString path = writable ? dir.filePath(u"report.pdf"_s) : dir.filePath(u"missing/report.pdf"_s);
        QString proposed;
        // Stands in for the save dialog: it notes the proposed name and answers at once with the
        // path, so the export has finished by the time trigger() returns.
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            proposed = name;
            done(path);
        });
        QAction *overdue = view.exportMenu()->actions()[1];
        // Checks the text before triggering, so a reordered menu fails here and not with the wrong
        // report.
        QCOMPARE(overdue->text(), u"Export overdue tasks"_s);
        overdue->trigger();
        QCOMPARE(proposed, u"Aurora – Overdue Tasks.pdf"_s);
        QMessageBox *alert = view.findChild<QMessageBox *>(u"exportFailedAlert"_s);
        if (writable) {
            QVERIFY(!alert);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Every PDF file begins with these four characters; an empty file or one of another
            // format fails here.
            QVERIFY(file.read(5).startsWith("%PDF"));
        } else {
            QVERIFY(alert);
            QVERIFY(!QFile::exists(path));
        }
    }

    // With CORVANTA_SCREENSHOT_DIR set, saves the screen with tasks in every bucket, grouped
    // and flat (scripts/screenshots runs this).
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_SCREENSHOT_DIR is not set");
        preparePictures();
        TaskListFixture f;
        Vessel v = *f.store->selectedVessel();
        v.engineHours = 1234.6;
        v.engine2Hours = 1190.2;
        v.generator1Hours = 12345.6; // a five-digit meter, grouped
        f.store->updateVessel(v);
        MaintenanceTask oil = f.task(u"Engine oil and filter change"_s, -4);
        oil.recurringEngineHours = 250;
        oil.notes = u"SAE 15W-40"_s;
        oil.priority = TaskPriority::high;
        MaintenanceTask impeller = f.task(u"Raw water impeller"_s, std::nullopt, TaskKind::plannedMaintenance);
        // This task has no due date and hangs on the engine meter alone, which stands at 1234.6,
        // 4.6 hours past the 1230 set here.
        impeller.dueAtEngineHours = 1230;
        MaintenanceTask bilge
            = f.task(u"Bilge pump float switch sticking"_s, -1, TaskKind::deficiencySquawk, TaskCategory::bilge);
        MaintenanceTask liferaft = f.task(u"Liferaft service"_s, 2, TaskKind::plannedMaintenance, TaskCategory::safety);
        liferaft.recurringDays = 365;
        liferaft.photoPaths = {u"a.jpg"_s, u"b.jpg"_s};
        MaintenanceTask chart
            = f.task(u"Chart plotter warranty claim"_s, 5, TaskKind::warranty, TaskCategory::electronicsNav);
        // Snoozed for two days but due in five, so the snooze ends before the due date.
        chart.snoozedUntil = TaskListFixture::fixedNow().addDays(2);
        MaintenanceTask zincs = f.task(u"Replace shaft zincs"_s, 20, TaskKind::plannedMaintenance, TaskCategory::hull);
        f.store->setTasks({oil, impeller, bilge, liferaft, chart, zincs,
            f.task(u"Genset belts"_s, 12, TaskKind::plannedMaintenance, TaskCategory::generator)});
        MainTaskView view(*f.store);
        view.resize(1180, 820);
        view.show();
        // A window not yet exposed may lack its final layout, and the picture would show that.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.grab().save(folder + u"/task-list-overdue.png"_s));
        f.store->setSelectedFilter(FilterOption::dueSoon);
        view.setGroupByCategory(false);
        // Runs the event loop briefly, so that pending layout and paint events are handled before
        // the picture is taken.
        QTest::qWait(50);
        QVERIFY(view.grab().save(folder + u"/task-list-due-soon-flat.png"_s));
        view.summaryCards()[0]->setExpanded(true);
        QTest::mouseClick(view.statusInfoButton(), Qt::LeftButton);
        QTest::qWait(50);
        // The legend's picture is taken only if the popover is found; otherwise the run goes on
        // without it and does not fail.
        if (QWidget *popover = view.findChild<QWidget *>(u"statusInfoPopover"_s))
            QVERIFY(popover->grab().save(folder + u"/task-status-legend.png"_s));
        HoursEditorView editor(*f.store);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(editor.grab().save(folder + u"/hours-editor.png"_s));
    }

    // The tasks tab shows this screen, and the window carries the vessel's name while it is up.
    void registeredForTheTasksTab()
    {
        TaskListFixture f;
        QWidget window;
        window.setWindowTitle(u"Corvanta"_s);
        Shell shell(*f.store, &window);
        // The feature object is a temporary, gone at the end of this statement, so what it
        // registers has to work without it.
        TasksFeature().registerWith(shell);
        auto *router = new TabRouter(shell, &window);
        window.show();
        router->setTab(AppTab::tasks);
        QVERIFY(qobject_cast<MainTaskView *>(router->currentScreen()));
        QCOMPARE(window.windowTitle(), u"Aurora"_s);
        router->setTab(AppTab::home);
        // Leaving the tab must bring back the title the window had before, not merely drop the
        // vessel's name.
        QCOMPARE(window.windowTitle(), u"Corvanta"_s);
    }

    // The Add Task button names the key that the screen binds for it, not the window command's
    // Ctrl+Shift+N, as this desktop writes keys; without Qt's translations that stays English
    // under any locale.
    void addTaskTooltipNamesTheButtonsKey()
    {
        TaskListFixture f;
        QWidget window;
        Shell shell(*f.store, &window);
        TasksFeature().registerWith(shell);
        auto *router = new TabRouter(shell, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        router->setTab(AppTab::tasks);
        auto *view = qobject_cast<MainTaskView *>(router->currentScreen());
        QVERIFY(view);
        QCOMPARE(view->addTaskButton()->toolTip(), u"Add a new maintenance task (Ctrl+N)"_s);
        // The tooltip and the bound key are checked separately, so changing one without the other
        // fails.
        QCOMPARE(view->addTaskShortcut()->key(), QKeySequence(u"Ctrl+N"_s));
    }

    // A large store fills the cards and the list over a few turns once the screen is shown: the
    // rows, the headers and the counts are then those of a screen filled at once, with what the
    // user changed meanwhile (the bucket, the kind, the grouping) taken in.
    void fillsInStepsAsAtOnce()
    {
        TaskListFixture f;
        addMixedTasks(f);
        // Set by hand because atOnce is never shown, and showing is when the "all" filter turns
        // into overdue. Otherwise the two screens would be compared in different buckets.
        f.store->setSelectedFilter(FilterOption::overdue);
        MainTaskView atOnce(*f.store);
        QVERIFY(!atOnce.isFilling());
        // With a threshold of 1 the fixture's few tasks already count as a large store. It goes
        // back to 0 right after the constructor, so later views fill at once even if a check below
        // ends the test early.
        MainTaskView::setFilledInStepsFrom(1);
        MainTaskView stepped(*f.store);
        MainTaskView::setFilledInStepsFrom(0);
        stepped.show();
        QVERIFY(stepped.isFilling());
        // No event loop has run since show(), so no step can have added a row yet.
        QVERIFY(stepped.shownTasks().isEmpty());
        // QTRY_VERIFY keeps processing events while it waits, and that is what lets the steps run.
        QTRY_VERIFY(!stepped.isFilling());
        QCOMPARE(titles(stepped.shownTasks()), titles(atOnce.shownTasks()));
        QCOMPARE(stepped.shownSections(), atOnce.shownSections());
        QCOMPARE(cardCounts(stepped), cardCounts(atOnce));

        MainTaskView::setFilledInStepsFrom(1);
        MainTaskView changed(*f.store);
        MainTaskView::setFilledInStepsFrom(0);
        changed.show();
        // These three changes come before any event is processed, so they all meet a screen that
        // is still filling. The end result must follow them, not the state the fill began with.
        f.store->setSelectedFilter(FilterOption::dueSoon);
        changed.setKindFilter(TaskKind::deficiencySquawk);
        changed.setGroupByCategory(false);
        QTRY_VERIFY(!changed.isFilling());
        QCOMPARE(titles(changed.shownTasks()), QStringList {u"Soon squawk"_s});
        QVERIFY(changed.shownSections().isEmpty());
        // The bucket and kind changed during the fill, yet the counts equal those of the untouched
        // screen.
        QCOMPARE(cardCounts(changed), cardCounts(atOnce));
    }

    // The cards follow the open tasks after the list has filled, whether at once or in steps.
    void cardsFollowTheTasks_data()
    {
        QTest::addColumn<bool>("inSteps");
        QTest::newRow("filled at once") << false;
        QTest::newRow("filled in steps") << true;
    }

    void cardsFollowTheTasks()
    {
        QFETCH(bool, inSteps);
        TaskListFixture f;
        addMixedTasks(f);
        // The threshold is read when the view is built, so it can be reset on the next line
        // without affecting a fill still to come.
        MainTaskView::setFilledInStepsFrom(inSteps ? 1 : 0);
        MainTaskView view(*f.store);
        MainTaskView::setFilledInStepsFrom(0);
        view.show();
        QTRY_VERIFY(!view.isFilling());
        QCOMPARE(cardCounts(view), (QList<int> {2, 2, 2}));
        QList<MaintenanceTask> tasks = f.store->tasks();
        // Two days overdue, so only the first card moves, from 2 to 3.
        tasks.append(f.task(u"Overdue too"_s, -2));
        f.store->setTasks(tasks);
        // Waits for the counts because the cards may be updated in a later turn of the event loop.
        QTRY_COMPARE(cardCounts(view), (QList<int> {3, 2, 2}));
    }

    void exportWithoutVesselDoesNothing()
    {
        TaskListFixture f;
        MainTaskView view(*f.store);
        // Deselects the vessel after the view is built, the state of a screen still open when its
        // vessel goes away.
        f.store->setSelectedVesselID(std::nullopt);
        bool asked = false;
        ExportFile::setPresenter([&](QWidget *, const QString &, const QString &, auto) { asked = true; });
        // Called directly, not through the menu. The flag would turn true if the export got as far
        // as asking for a file name.
        view.exportTaskPDF(FilterOption::all, u"All Tasks"_s);
        QVERIFY(!asked);
    }
};

QTEST_MAIN(TestMainTaskView)
#include "tst_main_task_view.moc"
