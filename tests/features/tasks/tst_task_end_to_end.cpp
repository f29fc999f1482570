/*
 * Drives the real task screens with simulated mouse and key events on one device, then reads the
 * result back from a second device's store. The steps form one chain: the id of the added task
 * leads to its completion, its service record and its next occurrence, and those ids are what gets
 * looked up after the sync. The helpers at the top search a store and return copies, type into
 * fields and take optional pictures. A `SyncPair` is started once before the test and supplies
 * both devices and the vessel they share.
 */
#include "SyncPair.h"

#include "app/export/ExportFile.h"
#include "app/ui/NumberField.h"
#include "features/task_library/RecurringTasksSummaryView.h"
#include "features/tasks/AddTaskView.h"
#include "features/tasks/CompleteTaskView.h"
#include "features/tasks/MainTaskView.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A date-driven template that repeats every 180 days and follows no meter.
const QString templateTitle = u"Zincs / anodes replacement"_s;
const QString completionNotes = u"Both shaft anodes were half wasted"_s;
// These two must agree with the literals 1200 and "1234.5" in the engine-hours step, where the
// reading is checked and typed as text.
constexpr double meterBefore = 1200;
constexpr double meterAfter = 1234.5;

// The open occurrence of `title` other than `exclude`.
std::optional<MaintenanceTask> nextOccurrence(const AppViewModel &store, const QString &title, const QUuid &exclude)
{
    // Matching is by title, since the id of the following occurrence is not known beforehand. The
    // first open match in store order wins, and the result is a copy, so it stays usable when the
    // store changes later.
    for (const MaintenanceTask &task : store.tasks()) {
        if (task.title == title && task.id != exclude && !task.isCompleted)
            return task;
    }
    return std::nullopt;
}

// Finds the record through the task it belongs to, because the record's own id is not known until
// it has been found here. Gives an empty optional when no record refers to the task.
std::optional<ServiceLog> logOf(const AppViewModel &store, const QUuid &taskID)
{
    for (const ServiceLog &log : store.logs()) {
        if (log.taskID == taskID)
            return log;
    }
    return std::nullopt;
}

// Clearing first matters for prefilled fields such as the engine reading, where the typed text
// would otherwise be added to the old value. The text goes in as key events, so the field handles
// it as it would a user's typing.
void typeInto(QLineEdit *field, const QString &text)
{
    field->clear();
    QTest::keyClicks(field, text);
}

void saveShot(QWidget *widget, const QString &name)
{
    // Without this variable no picture is taken and the test runs the same. When it is set, the
    // folder has to exist, because saving does not create it.
    const QString folder = qEnvironmentVariable("CORVANTA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // Lets pending layout requests settle, so the picture shows what the user sees.
    QCoreApplication::processEvents();
    // A failed check here marks the test as failed but leaves just this helper; the calling test
    // function carries on with its next line.
    QVERIFY2(widget->grab().save(folder + u'/' + name), qPrintable(u"could not save "_s + name));
}

} // namespace

// One maintenance task from start to finish, through the task screens of one device and the
// real server: picked from the template library, completed with a part and a new meter reading,
// exported, and found complete (with its next occurrence, its service record and the raised
// meter) on a second device of the same account after both have synchronised.
class TestTaskEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs this even when a check ended the test early. The presenter set during the
    // export step refers to local variables of the test function, so it must not stay installed
    // once that function has returned.
    void cleanup() { ExportFile::setPresenter({}); }
    void templateTaskCompletedExportedAndSynced();

private:
    // Holds the devices that `a` and `b` point to; those two are borrowed pointers and must not be
    // deleted or used after it is gone.
    SyncPair m_pair;
    SyncDevice *a = nullptr;
    SyncDevice *b = nullptr;
    Vessel m_vessel;
};

void TestTaskEndToEnd::initTestCase()
{
    // Device A owns the vessel; B learns of it before any task exists.
    Vessel owned = SyncPair::seaBreeze();
    // Set before the pair starts, so the vessel already carries this reading when the complete
    // sheet prefills its engine field.
    owned.engineHours = meterBefore;
    if (!m_pair.start(u"skipper@example.com"_s, owned))
        return m_pair.skipOrFail();
    a = m_pair.a.get();
    b = m_pair.b.get();
    m_vessel = m_pair.vessel;
}

void TestTaskEndToEnd::templateTaskCompletedExportedAndSynced()
{
    AppViewModel &storeA = *a->store;
    MainTaskView screen(storeA);
    screen.resize(1180, 820);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    // --- Add the task from a template -------------------------------------------------------
    QVERIFY2(screen.addTaskButton()->isEnabled(), "the owner may not add tasks");
    QTest::mouseClick(screen.addTaskButton(), Qt::LeftButton);
    // `QPointer` turns null if the sheet is destroyed, so the pointer does not dangle once the
    // form has closed.
    QPointer<AddTaskView> add = qobject_cast<AddTaskView *>(screen.sheet(MainTaskView::Sheet::addTask));
    QVERIFY2(add, "\"Add Task\" did not present the new-task form");
    QVERIFY(QTest::qWaitForWindowExposed(add));
    add->setShowTemplates(true);
    QTest::keyClicks(add->templateSearchField(), u"zincs"_s);
    // The search narrows the picker to the zinc templates; the row of ours is clicked.
    QAbstractButton *templateRow = nullptr;
    const QList<QAbstractButton *> rows = add->visibleTemplateRows();
    for (QAbstractButton *shown : rows) {
        QVERIFY2(shown->text().contains(u"zinc"_s, Qt::CaseInsensitive),
            qPrintable(u"the search for zincs shows \"%1\""_s.arg(shown->text())));
        if (shown->text() == templateTitle)
            templateRow = shown;
    }
    QVERIFY2(templateRow, "the search does not show the zincs template");
    saveShot(add->templateContent(), u"e2e-add-task-picker.png"_s);
    QTest::mouseClick(templateRow, Qt::LeftButton);
    QCOMPARE(add->titleField()->text(), templateTitle);
    QVERIFY2(add->recurringToggle()->isChecked(), "the template's repeat interval was not taken over");
    QCOMPARE(add->recurringDaysField()->value(), 180);
    QVERIFY2(!add->showTemplates(), "picking a template did not fold the picker");
    // Due in ten days: on track or due soon, never overdue, whatever the day the test runs.
    const QDate due = Clock::now().toTimeZone(Clock::timeZone()).date().addDays(10);
    add->dueDateEdit()->setDate(due);
    saveShot(add, u"e2e-add-task-filled.png"_s);
    QVERIFY2(add->saveButton()->isEnabled(), "\"Add task\" is disabled with a title filled in");
    QTest::mouseClick(add->saveButton(), Qt::LeftButton);
    // Polls while events are processed, so a sheet that closes a little after the click still
    // passes; it fails after five seconds.
    QTRY_VERIFY2_WITH_TIMEOUT(!screen.isSheetShown(MainTaskView::Sheet::addTask), "the form stayed open", 5000);

    // Relies on the store holding no tasks beforehand; the final count on device B rests on the
    // same starting point.
    QCOMPARE(storeA.tasks().size(), 1);
    const MaintenanceTask added = storeA.tasks().first();
    QCOMPARE(added.title, templateTitle);
    QCOMPARE(added.vesselID, m_vessel.id);
    QCOMPARE(added.category, TaskCategory::hull);
    QCOMPARE(added.recurringDays, std::optional<int>(180));
    QVERIFY2(added.dueDate, "the template task was stored without a due date");
    // The comparison is by calendar day in the clock's time zone, the zone `due` was worked out
    // in, so the time of day stored with the date plays no part.
    QCOMPARE(added.dueDate->toTimeZone(Clock::timeZone()).date(), due);
    QVERIFY(!added.isCompleted);

    // --- Complete it from its row in the task list --------------------------------------------
    QRect completeButton;
    // Clicks through the filters until the row is shown; an empty rectangle means the task is not
    // listed under the current one. Stopping there leaves that filter selected, which the next
    // click needs because it uses the row's position.
    for (QPushButton *segment : screen.filterSegments()) {
        QTest::mouseClick(segment, Qt::LeftButton);
        completeButton = screen.rowPartRect(added.id, TaskRowDelegate::Part::complete);
        if (!completeButton.isEmpty())
            break;
    }
    QVERIFY2(!completeButton.isEmpty(), "the new task is in no status bucket of the list");
    // Item views receive mouse events on their viewport, so the click goes there and not to the
    // list widget itself.
    QTest::mouseClick(screen.taskList()->viewport(), Qt::LeftButton, {}, completeButton.center());
    QPointer<CompleteTaskView> complete = qobject_cast<CompleteTaskView *>(screen.sheet(MainTaskView::Sheet::complete));
    QVERIFY2(complete, "the row's complete action did not present the complete sheet");
    QVERIFY(QTest::qWaitForWindowExposed(complete));
    QCOMPARE(complete->task().id, added.id);
    QTest::keyClicks(complete->notesEdit(), completionNotes);

    complete->setSelectedTab(CompleteTaskView::Tab::partsUsed);
    complete->addPart();
    const QList<QLineEdit *> part = complete->partRowFields(0);
    // The fields come in the order name, quantity, part number, cost, as the stored part confirms
    // further down.
    QCOMPARE(part.size(), 4);
    typeInto(part[0], u"Shaft anode 30 mm"_s);
    typeInto(part[1], u"2"_s);
    typeInto(part[2], u"ZA-30"_s);
    typeInto(part[3], u"18.5"_s);
    // The cost is per unit: 2 × 18.5 = 37.0.
    QCOMPARE(complete->total(), 37.0);
    saveShot(complete, u"e2e-complete-parts.png"_s);

    complete->setSelectedTab(CompleteTaskView::Tab::engineHours);
    QLineEdit *engine1 = complete->readingField(u"engine1"_s);
    QVERIFY2(engine1, "the complete sheet has no Engine 1 reading");
    QCOMPARE(engine1->text(), LocaleFormat::hours(1200)); // prefilled with the current reading, as shown
    typeInto(engine1, u"1234.5"_s);
    saveShot(complete, u"e2e-complete-hours.png"_s);

    // The doubled ampersand is how Qt writes a literal "&" in button text; `text()` returns it
    // unreduced.
    QCOMPARE(complete->saveButton()->text(), u"Mark complete && log"_s);
    QTest::mouseClick(complete->saveButton(), Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(!screen.isSheetShown(MainTaskView::Sheet::complete), "the sheet stayed open", 5000);

    const std::optional<MaintenanceTask> done = SyncPair::findByID(storeA.tasks(), added.id);
    QVERIFY2(done && done->isCompleted, "the task is not completed on device A");
    QCOMPARE(done->notes, completionNotes);
    const std::optional<ServiceLog> log = logOf(storeA, added.id);
    QVERIFY2(log, "no service record for the completed task on device A");
    QCOMPARE(log->taskTitle, templateTitle);
    QCOMPARE(log->technicianNotes, completionNotes);
    QCOMPARE(log->engineHoursAtService, meterAfter);
    QCOMPARE(log->partsUsed.size(), 1);
    QCOMPARE(log->partsUsed.first().name, u"Shaft anode 30 mm"_s);
    QCOMPARE(log->partsUsed.first().quantity, 2.0);
    QCOMPARE(log->partsUsed.first().partNumber, u"ZA-30"_s);
    QCOMPARE(log->partsUsed.first().cost, std::optional<double>(18.5));
    QCOMPARE(SyncPair::findByID(storeA.vessels(), m_vessel.id)->engineHours, meterAfter);
    // Completing the task must have created this one, as the store held a single task before.
    const std::optional<MaintenanceTask> next = nextOccurrence(storeA, templateTitle, added.id);
    QVERIFY2(next, "the recurring task has no next occurrence on device A");
    QCOMPARE(next->recurringDays, std::optional<int>(180));
    QVERIFY(next->dueDate);
    // The interval counts from the old due date, not from the day of completion. The task was due
    // ten days from today and is completed today, so the next one falls 190 days from today, not
    // 180.
    QCOMPARE(next->dueDate->toTimeZone(Clock::timeZone()).date(), due.addDays(180));

    // --- Export: the PDF report from the list, the CSV from the recurring-task summary --------
    QTemporaryDir exports;
    QVERIFY(exports.isValid());
    const QString pdfPath = exports.filePath(u"tasks.pdf"_s);
    const QString csvPath = exports.filePath(u"recurring.csv"_s);
    QStringList proposed;
    QString answer = pdfPath;
    // Takes the place of the prompt for a file name: it notes the proposed name and answers at
    // once. `answer` is captured by reference, so assigning the CSV path later redirects the
    // second export without a new presenter.
    ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto answerWith) {
        proposed.append(name);
        answerWith(answer);
    });
    QAction *exportAll = nullptr;
    for (QAction *action : screen.exportMenu()->actions()) {
        if (action->text() == u"Export all tasks"_s)
            exportAll = action;
    }
    QVERIFY2(exportAll, "the list's export menu has no \"Export all tasks\"");
    // The checks below follow without waiting, so the PDF has to be written by the time
    // `trigger()` returns.
    exportAll->trigger();
    QCOMPARE(proposed.value(0), u"Sea Breeze – All Tasks.pdf"_s);
    QVERIFY2(!screen.findChild<QMessageBox *>(u"exportFailedAlert"_s), "the PDF export reported a failure");
    QVERIFY2(readFileBytes(pdfPath).startsWith("%PDF"), "the exported report is not a PDF");

    answer = csvPath;
    QTest::mouseClick(screen.taskLibraryButton(), Qt::LeftButton);
    auto *summary = qobject_cast<RecurringTasksSummaryView *>(screen.sheet(MainTaskView::Sheet::recurring));
    QVERIFY2(summary, "\"Task Library\" did not present the recurring-task summary");
    // The spy has to exist before the export is triggered, or a signal sent early would be missed.
    // Unlike the PDF, this export is awaited, for up to ten seconds.
    QSignalSpy exported(summary, &RecurringTasksSummaryView::exportFinished);
    QAction *csvAction = summary->exportButton()->menu()->findChild<QAction *>(u"exportCSV"_s);
    QVERIFY(csvAction);
    csvAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(exported.size(), 1, 10000);
    QCOMPARE(exported.first().at(0).toString(), csvPath);
    QCOMPARE(exported.first().at(1).toString(), QString());
    const QString csv = QString::fromUtf8(readFileBytes(csvPath));
    QVERIFY2(csv.contains(templateTitle), qPrintable(u"the CSV does not name the task:\n"_s + csv));
    summary->accept();

    // --- Sync A, then B ---------------------------------------------------------------------
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    QVERIFY2(a->downloadsDone(), "device A's downloads did not finish");
    b->syncNow();
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QVERIFY2(b->downloadsDone(), "device B's downloads did not finish");

    const AppViewModel &storeB = *b->store;
    const std::optional<MaintenanceTask> doneOnB = SyncPair::findByID(storeB.tasks(), added.id);
    QVERIFY2(doneOnB, "the completed task did not reach device B");
    QVERIFY2(doneOnB->isCompleted, "the task reached device B but not as completed");
    QCOMPARE(doneOnB->notes, completionNotes);
    // Looked up by the id from device A, so an occurrence that B had made up for itself under
    // another id would not pass.
    const std::optional<MaintenanceTask> nextOnB = SyncPair::findByID(storeB.tasks(), next->id);
    QVERIFY2(nextOnB, "the next occurrence did not reach device B");
    QVERIFY(!nextOnB->isCompleted);
    QCOMPARE(nextOnB->recurringDays, std::optional<int>(180));
    QVERIFY(nextOnB->dueDate);
    // Allows less than a second of difference in either direction, so a loss of milliseconds on
    // the way through the server does not fail the test.
    QVERIFY2(std::abs(nextOnB->dueDate->msecsTo(*next->dueDate)) < 1000,
        qPrintable(u"next due date on B %1, on A %2"_s.arg(
            nextOnB->dueDate->toString(Qt::ISODateWithMs), next->dueDate->toString(Qt::ISODateWithMs))));
    const std::optional<ServiceLog> logOnB = SyncPair::findByID(storeB.logs(), log->id);
    QVERIFY2(logOnB, "the service record did not reach device B");
    QCOMPARE(logOnB->taskID, added.id);
    QCOMPARE(logOnB->engineHoursAtService, meterAfter);
    QCOMPARE(logOnB->partsUsed, log->partsUsed);
    const std::optional<Vessel> vesselOnB = SyncPair::findByID(storeB.vessels(), m_vessel.id);
    QVERIFY(vesselOnB);
    QCOMPARE(vesselOnB->engineHours, meterAfter);
    // Exactly the completed task and its next occurrence; a duplicate occurrence created on B
    // would make this three.
    QCOMPARE(storeB.tasks().size(), 2);
}

QTEST_MAIN(TestTaskEndToEnd)
#include "tst_task_end_to_end.moc"
