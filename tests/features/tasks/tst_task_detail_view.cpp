/*
 * Tests the task detail sheet against a real store: a fixture puts one known task in it, a view is
 * opened on that task and driven through its buttons and fields, and the result is read back from
 * the store rather than from the view. Tables of rows cover status texts, number parsing per
 * locale, rights per member and photo removal. Photo tests also check the files on disk, and must
 * let the view finish its background read before they look at the photos. Locale is process-wide
 * state, so it is set before a view is built and reset after each test.
 */
#include "TaskTestData.h"
#include "app/ui/NumberField.h"
#include "features/tasks/DetailRow.h"
#include "features/tasks/PhotoCountBadge.h"
#include "features/tasks/PhotoFullscreenView.h"
#include "features/tasks/PhotoThumbnailView.h"
#include "features/tasks/TaskDetailView.h"
#include "features/tasks/TaskPhotosGroup.h"
#include "model/JsonCoding.h"
#include "model/LocaleFormat.h"
#include "store/support/StoreFixture.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The one id ties three things together: the store is signed in with it, the member record carries
// it, and photo files are written and read under it.
const QString userID = u"6f1c0c3e-98b5-4c8e-9b1e-2a3d4c5b6a79"_s;

// Encoding the same colour again must give the same bytes, since tests compare loaded photos with
// a fresh call.
QByteArray jpeg(const QColor &color)
{
    return TaskTestData::jpeg(color, {32, 24});
}

// readOnlyOverride is an editor whose role would allow editing, held back by an override on the
// tasks module alone.
enum class Who { nobody, owner, admin, editor, viewOnly, readOnlyOverride };

// A signed-in store whose current member is `who` (no member record for `nobody`).
struct DetailFixture {
    StoreFixture fx {userID};
    MaintenanceTask task;

    // The member record goes in before the task is added, and rights() reads the task back for
    // each kind of member, so adding has to work even for one who may not edit.
    explicit DetailFixture(Who who = Who::nobody)
    {
        const Vessel vessel = fx.addVessel();
        fx.store->setSelectedVesselID(vessel.id);
        if (who != Who::nobody) {
            AccountMember member;
            member.userId = QUuid(userID);
            member.isOwner = who == Who::owner;
            // An owner also gets the admin role; the read-only override falls through to editor,
            // so only the override inserted below sets it apart.
            member.role = who == Who::admin || who == Who::owner ? TeamRole::admin
                : who == Who::viewOnly                           ? TeamRole::viewOnly
                                                                 : TeamRole::editor;
            if (who == Who::readOnlyOverride)
                member.moduleOverrides.insert(AppTabPermissionKey::tasks, ModuleAccess::readOnly);
            fx.store->setAccountMembers({member});
        }
        task.vesselID = vessel.id;
        task.title = u"Change impeller"_s;
        task.notes = u"Port engine"_s;
        task.category = TaskCategory::engine;
        task.triggerType = TriggerType::both;
        // The spare hour keeps the whole-day count at 20 while a test runs, which the "(in 20d)"
        // badge text depends on.
        task.dueDate = Clock::now().addSecs(20 * 86400 + 3600);
        task.recurringDays = 30;
        // Above a thousand and with a decimal, so both the group separator and the decimal mark of
        // a locale show up in its text.
        task.dueAtEngineHours = 1234.6;
        task.recurringEngineHours = 12.75;
        fx.store->addTask(task);
    }

    // Looks the task up afresh on each call and returns a copy, so a result kept in a variable
    // does not follow later changes. It is empty once the task is deleted; callers that
    // dereference it directly count on the task being there.
    std::optional<MaintenanceTask> stored() const
    {
        for (const MaintenanceTask &t : fx.store->tasks())
            if (t.id == task.id)
                return t;
        return std::nullopt;
    }

    void writePhoto(const QString &name, const QByteArray &bytes)
    {
        // A failed check returns from this helper only: the failure is recorded, but the calling
        // test goes on.
        QVERIFY(fx.files->writeAttachmentFile(name, u"task_photos"_s, userID, bytes));
    }
};

// Returns at once when nothing is being read. The check comes first because a signal sent before
// the spy exists is not counted, and waiting for it would use up the five seconds and fail.
void waitForPhotos(TaskDetailView &view)
{
    if (view.isLoadingPhotos()) {
        QSignalSpy loaded(&view, &TaskDetailView::photosLoaded);
        QVERIFY(loaded.wait(5000));
    }
}

// Reads like the folder store but refuses every write, as a full or read-only disk would.
class RefusingAttachments final : public AttachmentStore {
public:
    // Keeps a reference only, so the folder store must outlive this object.
    explicit RefusingAttachments(FolderAttachmentStore &folder) : m_folder(folder) { }
    std::optional<QString> attachmentDirectory(const QString &folder, const QString &user, QString *error) override
    {
        return m_folder.attachmentDirectory(folder, user, error);
    }
    std::optional<QByteArray> loadAttachmentFile(
        const QString &name, const QString &folder, const QString &user) override
    {
        return m_folder.loadAttachmentFile(name, folder, user);
    }
    void deleteAttachmentFile(const QString &name, const QString &folder, const QString &user) override
    {
        // Deletes do reach the real folder, so a test that finds an old photo file still there
        // shows that nobody asked to delete it.
        m_folder.deleteAttachmentFile(name, folder, user);
    }
    std::optional<QString> certificateAttachmentURL(const QString &name, const QString &user) override
    {
        return m_folder.certificateAttachmentURL(name, user);
    }
    bool writeAttachmentFile(
        const QString &, const QString &, const QString &, const QByteArray &, QString *error) override
    {
        // Callers may pass no error pointer; the refusal itself is the returned false.
        if (error)
            *error = u"disk full"_s;
        return false;
    }

private:
    FolderAttachmentStore &m_folder;
};

} // namespace

class TestTaskDetailView : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and each data row. Without it a German or Polish row would leave its
    // locale set for whatever runs next.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void statusTexts_data()
    {
        QTest::addColumn<TaskDueStatus>("status");
        // Days until the due date: negative once it has passed, 0 for today, empty when the task
        // has no date.
        QTest::addColumn<std::optional<int>>("days");
        QTest::addColumn<QString>("text");
        // A task can be overdue by engine hours while its date is still ahead. The text then
        // leaves the days out, since "in 3d" would contradict "Overdue".
        QTest::newRow("overdue by hours, due later") << TaskDueStatus::overdue << std::optional<int>(3) << u"Overdue"_s;
        QTest::newRow("overdue by hours, due today") << TaskDueStatus::overdue << std::optional<int>(0) << u"Overdue"_s;
        // The minus sign becomes the word "ago": -4 gives "4d ago".
        QTest::newRow("overdue 4 days") << TaskDueStatus::overdue << std::optional<int>(-4) << u"Overdue (4d ago)"_s;
        QTest::newRow("due soon, no date") << TaskDueStatus::dueSoon << std::optional<int>() << u"Due Soon"_s;
        QTest::newRow("due soon today") << TaskDueStatus::dueSoon << std::optional<int>(0) << u"Due Soon (today)"_s;
        QTest::newRow("due soon in 3") << TaskDueStatus::dueSoon << std::optional<int>(3) << u"Due Soon (in 3d)"_s;
        // Completed wins over the date: nine days past due adds nothing to the text.
        QTest::newRow("completed") << TaskDueStatus::completed << std::optional<int>(-9) << u"Completed"_s;
        QTest::newRow("no targets") << TaskDueStatus::notDue << std::optional<int>() << u"On Schedule"_s;
        // onTrack and notDue read the same to the user; only the day suffix differs.
        QTest::newRow("on track today") << TaskDueStatus::onTrack << std::optional<int>(0) << u"On Schedule (today)"_s;
        QTest::newRow("not due in 40") << TaskDueStatus::notDue << std::optional<int>(40) << u"On Schedule (in 40d)"_s;
    }
    void statusTexts()
    {
        QFETCH(TaskDueStatus, status);
        QFETCH(std::optional<int>, days);
        QFETCH(QString, text);
        QCOMPARE(TaskDetailView::statusText(status, days), text);
    }

    void readModeShowsScheduleRowsAndBadges()
    {
        DetailFixture f;
        MaintenanceTask task = f.task;
        // Changed on the copy handed to the view, not in the store, to get the singular "1 day"
        // instead of the fixture's 30.
        task.recurringDays = 1;
        TaskDetailView view(*f.fx.store, task);
        QStringList rows;
        for (DetailRow *row : view.scheduleRows())
            rows << row->label() + u": "_s + row->value();
        // A task triggered by both date and hours has four rows. The text of the first is not
        // compared, because the fixture's date moves with the clock.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[1], u"Recurring: Every 1 day"_s);
        // Hours as every screen shows them: the stored value with its decimals.
        QCOMPARE(rows[2], u"Due at hours: "_s + LocaleFormat::hours(1234.6) + u" hrs (Engine 1)"_s);
        QCOMPARE(rows[3], u"Hour interval: Every "_s + LocaleFormat::hours(12.75) + u" hrs"_s);
        QCOMPARE(view.badges().value(0)->text(), u"Engine"_s);
        QCOMPARE(view.badges().value(1)->text(), u"Planned"_s);
        // The 20 comes from the fixture's due date, 20 days and an hour from now.
        QCOMPARE(view.badges().value(2)->text(), u"On Schedule (in 20d)"_s);
        // Raising the meter past the hour target makes the task overdue at once.
        f.fx.store->setEngineHours(1240);
        // 1240 is past the target of 1234.6 while the date is still 20 days off, so the badge
        // carries no day count, as in the first row of statusTexts.
        QCOMPARE(view.badges().value(2)->text(), u"Overdue"_s);
    }

    // Edit seeds the fields; Save writes what was typed (and nothing while a field holds a text
    // it cannot read), and an hour field left as seeded keeps the stored value instead of the
    // rounded text it shows.
    void saveWritesTheEditedFields_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byKeyboard"); // typed key by key rather than set
        QTest::addColumn<std::optional<double>>("expected"); // refused: the field says why, nothing is saved

        // An empty result means the save goes through and the field is stored as having no value.
        const auto none = std::optional<double>();
        // -1 can stand for a refusal because no row expects a negative number to be stored: "-5"
        // and "-3" both save as no value.
        const auto refused = std::optional<double>(-1);
        // Lets a row leave out what is usual: text set in one go, and the US English locale. Days
        // are whole numbers but share the double column with hours.
        const auto row = [](const char *name, const QString &field, const QString &typed,
                             std::optional<double> expected, bool byKeyboard = false, const char *locale = "en_US") {
            QTest::newRow(name) << QString::fromLatin1(locale) << field << typed << byKeyboard << expected;
        };
        row("days 30", u"days"_s, u"30"_s, 30);
        row("days +30", u"days"_s, u"+30"_s, 30);
        row("days 030", u"days"_s, u"030"_s, 30);
        // In German the dot groups thousands, so this is one thousand days and not one.
        row("days grouped", u"days"_s, u"1.000"_s, 1000, false, "de_DE");
        // Zero and negative intervals are accepted as input but clear the value, unlike unreadable
        // text, which blocks the save.
        row("days 0", u"days"_s, u"0"_s, none);
        row("days -5", u"days"_s, u"-5"_s, none);
        row("days with blanks around", u"days"_s, u" 30 "_s, 30);
        row("days with a word", u"days"_s, u"30 days"_s, refused);
        row("days with a fraction", u"days"_s, u"30,5"_s, refused, false, "de_DE");
        // Days are stored as an int, which ends at 2147483647; a larger number has to be refused
        // rather than wrapped or cut.
        row("days too large", u"days"_s, u"99999999999"_s, refused);
        // The plain apostrophe of a keyboard has to count as the Swiss group separator.
        row("days grouped, Swiss", u"days"_s, u"1'000"_s, 1000, true, "de_CH");
        row("due hours untouched", u"dueHours"_s, u"1234.6"_s, 1234.6);
        // The field shows "1,234.6"; typing the figure without its separator must give the same
        // value.
        row("due hours typed back as shown", u"dueHours"_s, u"1234.6"_s, 1234.6, true);
        row("due hours typed back as shown, German", u"dueHours"_s, u"1234,6"_s, 1234.6, true, "de_DE");
        row("due hours rounded by hand", u"dueHours"_s, u"1235"_s, 1235, true);
        row("due hours 12.5", u"dueHours"_s, u"12.5"_s, 12.5, true);
        row("due hours German comma", u"dueHours"_s, u"12,5"_s, 12.5, true, "de_DE");
        row("due hours German grouping", u"dueHours"_s, u"1.534,5"_s, 1534.5, true, "de_DE");
        // In English a comma only groups thousands, and "12,5" is no valid grouping. It is refused
        // rather than read as 125.
        row("due hours comma under English", u"dueHours"_s, u"12,5"_s, refused);
        // Polish groups thousands with a space and marks decimals with a comma.
        row("due hours grouped, Polish", u"dueHours"_s, u"1 534,5"_s, 1534.5, true, "pl_PL");
        row("due hours 0", u"dueHours"_s, u"0"_s, none);
        // Emptying the field is a valid entry that removes the target, not an unreadable text.
        row("due hours emptied", u"dueHours"_s, QString(), none);
        row("interval untouched", u"recurHours"_s, u"12.75"_s, 12.75);
        row("interval untouched, German", u"recurHours"_s, u"12,75"_s, 12.75, false, "de_DE");
        row("interval retyped", u"recurHours"_s, u"14"_s, 14);
        row("interval German", u"recurHours"_s, u"300,5"_s, 300.5, true, "de_DE");
        row("interval negative", u"recurHours"_s, u"-3"_s, none);
    }
    void saveWritesTheEditedFields()
    {
        QFETCH(QString, locale);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, byKeyboard);
        QFETCH(std::optional<double>, expected);

        // Has to come before the view starts editing, since the fields are filled with numbers
        // formatted for the default locale.
        QLocale::setDefault(QLocale(locale));
        DetailFixture f;
        TaskDetailView view(*f.fx.store, f.task);
        // The real button is clicked, so the path from the button into edit mode is covered too.
        view.editButton()->click();
        QVERIFY(view.isEditing());
        const TaskDetailView::EditFields &edit = view.editFields();
        QCOMPARE(edit.title->text(), u"Change impeller"_s);
        QCOMPARE(edit.title->cursorPosition(), 0); // the field shows the title's start
        // As the schedule shows them: "1.234,6" and "12,75" in German, "1,234.6" and "12.75" in English.
        QCOMPARE(edit.dueHours->text(), LocaleFormat::hours(1234.6));
        QCOMPARE(edit.recurHours->text(), LocaleFormat::hours(12.75));
        if (locale == u"de_DE"_s)
            QCOMPARE(edit.dueHours->text(), u"1.234,6"_s);
        QCOMPARE(edit.recurDays->text(), u"30"_s);

        // These four change in each row, whichever number is under test, so a refused number can
        // be seen to hold back the whole form and not just its own field.
        edit.title->setText(u"Replace impeller"_s);
        edit.category->setCurrentIndex(edit.category->findText(u"Plumbing"_s));
        edit.priority->setCurrentIndex(edit.priority->findText(u"High"_s));
        edit.notes->setPlainText(u"Spare on board"_s);
        ui::NumberField *target = field == u"days"_s ? edit.recurDays
            : field == u"dueHours"_s           ? edit.dueHours
                                               : edit.recurHours;
        // Key by key, each half-typed text such as "1." has to get through the field. The check
        // after it shows that no key was dropped or reformatted on the way.
        if (byKeyboard) {
            target->selectAll();
            QTest::keyClick(target, Qt::Key_Backspace);
            QTest::keyClicks(target, typed);
            QCOMPARE(target->text(), typed);
        } else {
            target->setText(typed);
        }
        view.saveButton()->click();
        // After a refusal the sheet stays in edit mode with the typed text still there to correct,
        // and the stored title shows that none of the other edits went through.
        if (expected == std::optional<double>(-1)) {
            QVERIFY(view.isEditing());
            QCOMPARE(target->text(), typed);
            QCOMPARE(f.stored()->title, f.task.title);
            return;
        }

        QVERIFY(!view.isEditing());
        const std::optional<MaintenanceTask> stored = f.stored();
        QVERIFY(stored);
        QCOMPARE(stored->title, u"Replace impeller"_s);
        QCOMPARE(stored->category, TaskCategory::plumbing);
        QCOMPARE(stored->priority, TaskPriority::high);
        QCOMPARE(stored->notes, u"Spare on board"_s);
        // The date was not touched in the form, so it must come back exactly as it was.
        QCOMPARE(stored->dueDate, f.task.dueDate);
        // Widens stored days so they can be compared with the shared double column, keeping an
        // empty value empty.
        const auto asDouble = [](std::optional<int> v) { return v ? std::optional<double>(*v) : std::nullopt; };
        QCOMPARE(field == u"days"_s ? asDouble(stored->recurringDays) : asDouble(f.task.recurringDays),
            field == u"days"_s ? expected : asDouble(f.task.recurringDays));
        // Only the field under test may change. In a "dueHours" row the interval must still be
        // 12.75, and in a "recurHours" row the target must still be 1234.6.
        QCOMPARE(stored->dueAtEngineHours, field == u"dueHours"_s ? expected : f.task.dueAtEngineHours);
        QCOMPARE(stored->recurringEngineHours, field == u"recurHours"_s ? expected : f.task.recurringEngineHours);
        // After a save the view's own copy must match the store, or later actions in the same
        // sheet would start from old values.
        QCOMPARE(view.localTask(), *stored);
    }

    // The hour fields show the stored hours unrounded, in the locale, and an untouched save keeps
    // them exactly.
    void hourFieldsShowTheStoredHours_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QString>("dueText");
        QTest::addColumn<QString>("intervalText");
        // As the schedule above the fields shows them, grouped: the same figure in read and edit mode.
        QTest::newRow("German half hour") << u"de_DE"_s << 1534.25 << 300.5 << u"1.534,25"_s << u"300,5"_s;
        // Whole hours show no decimals, yet are still grouped: 12000.0 reads "12.000" in German.
        QTest::newRow("German whole, grouped") << u"de_DE"_s << 12000.0 << 250.0 << u"12.000"_s << u"250"_s;
        QTest::newRow("English") << u"en_US"_s << 1534.25 << 300.5 << u"1,534.25"_s << u"300.5"_s;
        // Small decimals must survive: 100.04 may not be shown as 100, nor 0.1 as 0.
        QTest::newRow("English small fraction") << u"en_US"_s << 100.04 << 0.1 << u"100.04"_s << u"0.1"_s;
    }
    void hourFieldsShowTheStoredHours()
    {
        QFETCH(QString, locale);
        QFETCH(double, due);
        QFETCH(double, interval);
        QFETCH(QString, dueText);
        QFETCH(QString, intervalText);

        QLocale::setDefault(QLocale(locale));
        DetailFixture f;
        f.task.dueAtEngineHours = due;
        f.task.recurringEngineHours = interval;
        // Stored before the view opens, so the view's copy and the store agree on the hours.
        f.fx.store->updateTask(f.task);
        TaskDetailView view(*f.fx.store, f.task);
        view.beginEditing();
        const TaskDetailView::EditFields &edit = view.editFields();
        QCOMPARE(edit.dueHours->text(), dueText);
        QCOMPARE(edit.recurHours->text(), intervalText);
        // Text the sheet fills in by itself must pass the field's own check; otherwise an edit of
        // the notes alone could be blocked by a number nobody touched.
        QVERIFY(edit.dueHours->isAcceptable());
        QVERIFY(edit.recurHours->isAcceptable());
        // Changes one unrelated field, so the save has something to write while both hour fields
        // stay as filled in.
        edit.notes->setPlainText(u"Checked"_s);
        view.saveButton()->click();

        const std::optional<MaintenanceTask> stored = f.stored();
        QVERIFY(stored);
        QCOMPARE(stored->notes, u"Checked"_s);
        // The round trip goes from number to text and must end at the same number, 1534.25 for
        // instance, in each locale.
        QCOMPARE(stored->dueAtEngineHours, std::optional<double>(due));
        QCOMPARE(stored->recurringEngineHours, std::optional<double>(interval));
    }

    void otherKindsAndHiddenRowsOnSave()
    {
        DetailFixture f;
        TaskDetailView view(*f.fx.store, f.task);
        view.beginEditing();
        const TaskDetailView::EditFields &edit = view.editFields();
        // Items are chosen by their visible label. findText gives -1 for a label that is not
        // there, which would leave the box with no selection.
        edit.kind->setCurrentIndex(edit.kind->findText(u"Warranty"_s));
        // Choosing a kind that cannot recur empties both intervals at once, before any save.
        QVERIFY(edit.recurDays->text().isEmpty());
        QVERIFY(edit.recurHours->text().isEmpty());
        QVERIFY(!edit.recurDays->isEnabled());
        QCOMPARE(edit.recurDaysUnit->text(), u"days  ·  only for Planned Maintenance"_s);
        edit.kind->setCurrentIndex(edit.kind->findText(u"Planned Maintenance"_s));
        QVERIFY(edit.recurDays->text().isEmpty()); // switching back restores nothing
        edit.kind->setCurrentIndex(edit.kind->findText(u"Warranty"_s));
        // "By Date" hides the hour rows, whose values are still saved; unticking removes the date.
        edit.trigger->button(int(TriggerType::date))->click();
        // The view is never shown here, so isVisible() would be false for each row; isHidden()
        // tells whether this row was hidden on purpose.
        QVERIFY(edit.dueHoursRow->isHidden());
        edit.hasDueDate->setChecked(false);
        edit.title->clear(); // an empty title keeps the old one
        view.saveEdits();

        // One save carries all the changes made above: the kind, the trigger, the cleared
        // intervals, the removed date and the empty title.
        const std::optional<MaintenanceTask> stored = f.stored();
        QCOMPARE(stored->kind, TaskKind::warranty);
        QCOMPARE(stored->triggerType, TriggerType::date);
        QCOMPARE(stored->title, u"Change impeller"_s);
        QCOMPARE(stored->recurringDays, std::nullopt);
        QCOMPARE(stored->recurringEngineHours, std::nullopt);
        // The hidden row keeps its value, while the intervals emptied by the change of kind are
        // saved as none.
        QCOMPARE(stored->dueAtEngineHours, std::optional<double>(1234.6));
        QCOMPARE(stored->dueDate, std::nullopt);
    }

    // The sheet shows the task as stored now, keeping notes being typed; Close writes those notes
    // and nothing else (nothing at all when they did not change); a task deleted meanwhile closes it.
    void followsTheStoreAndCloseWritesOnlyNotes()
    {
        DetailFixture f;
        // Changes made directly on this collection bypass the sheet, so they stand for edits from
        // elsewhere.
        RecordListModel<MaintenanceTask> &tasks = f.fx.store->collection<MaintenanceTask>();
        {
            // Its own scope, so this view is gone before the next one opens and cannot react to
            // the changes made there.
            TaskDetailView view(*f.fx.store, *f.stored());
            QSignalSpy writes(&tasks, &RecordListModelBase::recordsChanged);
            view.saveAndClose();
            QCOMPARE(writes.count(), 0); // nothing typed: nothing written
        }
        TaskDetailView view(*f.fx.store, *f.stored());
        view.notesEditor()->setPlainText(u"Starboard too"_s);
        // The title and priority change while the sheet still holds unsaved notes: the title must
        // be refreshed and the typed notes left alone.
        f.fx.store->applyRemote([&] {
            tasks.modify(f.task.id, [](MaintenanceTask &t) {
                t.title = u"Change both impellers"_s;
                t.priority = TaskPriority::high;
            });
        });
        QCOMPARE(view.titleLabel()->text(), u"Change both impellers"_s);
        QCOMPARE(view.notesEditor()->toPlainText(), u"Starboard too"_s);
        // The notes must be written onto the task as stored now. Writing back the copy the sheet
        // was opened with would undo the new title and priority.
        view.saveAndClose();
        QCOMPARE(f.stored()->notes, u"Starboard too"_s);
        QCOMPARE(f.stored()->title, u"Change both impellers"_s);
        QCOMPARE(f.stored()->priority, TaskPriority::high);

        TaskDetailView gone(*f.fx.store, *f.stored());
        gone.show();
        // The sheet has to close during this call; the check right after it does not wait.
        tasks.remove(f.task.id);
        QVERIFY(!gone.isVisible());
        QVERIFY(!f.stored());
    }

    void cancelDiscardsAndEditSeedsAgain()
    {
        DetailFixture f;
        TaskDetailView view(*f.fx.store, f.task);
        // Created after the fixture has added its task, so the count starts at zero and counts
        // only what the sheet causes.
        QSignalSpy changes(f.fx.store.get(), &AppViewModel::tasksChanged);
        view.beginEditing();
        view.editFields().title->setText(u"Something else"_s);
        view.editFields().dueHours->setText(u"10"_s);
        view.cancelButton()->click();
        QVERIFY(!view.isEditing());
        QCOMPARE(view.localTask().title, u"Change impeller"_s);
        QCOMPARE(view.titleLabel()->text(), u"Change impeller"_s);
        QCOMPARE(changes.count(), 0);
        view.beginEditing();
        // The form is filled from the task again, not from the "Something else" left behind by the
        // cancelled edit.
        QCOMPARE(view.editFields().title->text(), u"Change impeller"_s);
        QCOMPARE(view.editFields().dueHours->text(), LocaleFormat::hours(1234.6));

        // Escape cancels an edit; pressed again in read mode it closes the detail as Close does,
        // keeping the notes typed there and nothing of the cancelled edit.
        view.show();
        view.editFields().title->setText(u"Typed"_s);
        // Sent to the field being typed in, so the key has to get from there to the sheet.
        QTest::keyClick(view.editFields().title, Qt::Key_Escape);
        QVERIFY(!view.isEditing());
        QVERIFY(view.isVisible());
        QCOMPARE(changes.count(), 0);
        view.notesEditor()->setPlainText(u"Impeller worn"_s);
        QTest::keyClick(view.notesEditor(), Qt::Key_Escape);
        QVERIFY(!view.isVisible());
        // A plain QDialog answers Escape with Rejected. Accepted shows that the key took the same
        // way out as Close, which is what saves the notes.
        QCOMPARE(view.result(), int(QDialog::Accepted));
        const MaintenanceTask *stored = f.fx.store->collection<MaintenanceTask>().find(f.task.id);
        QVERIFY(stored);
        QCOMPARE(stored->notes, u"Impeller worn"_s);
        QCOMPARE(stored->title, u"Change impeller"_s);
    }

    // Who sees which actions, and whether Save, Close and a confirmed delete reach the store.
    void rights_data()
    {
        QTest::addColumn<Who>("who");
        QTest::addColumn<bool>("mayEdit");
        QTest::addColumn<bool>("mayDelete");
        // Without a member record nothing is restricted: the user may edit and delete.
        QTest::newRow("no member record") << Who::nobody << true << true;
        QTest::newRow("owner") << Who::owner << true << true;
        QTest::newRow("administrator") << Who::admin << true << true;
        // Editing and deleting are separate rights; an editor has only the first.
        QTest::newRow("editor") << Who::editor << true << false;
        QTest::newRow("view only") << Who::viewOnly << false << false;
        QTest::newRow("read-only override") << Who::readOnlyOverride << false << false;
    }
    // Three views in turn cover Save, Close and Delete, each opened on the task as the previous
    // part left it. Methods are called directly where the button may be hidden, so the checks
    // behind the buttons are tested and not just their visibility.
    void rights()
    {
        QFETCH(Who, who);
        QFETCH(bool, mayEdit);
        QFETCH(bool, mayDelete);

        DetailFixture f(who);
        {
            TaskDetailView view(*f.fx.store, f.task);
            // isVisibleTo() answers whether the button would show if the sheet did, which works
            // here although the sheet is not shown.
            QCOMPARE(view.editButton()->isVisibleTo(&view), mayEdit);
            QCOMPARE(view.deleteButton()->isVisibleTo(&view), mayDelete);
            QCOMPARE(view.photosGroup()->addButton()->isVisibleTo(&view), mayEdit);
            view.beginEditing();
            view.editFields().title->setText(u"Edited"_s);
            view.saveEdits();
            // beginEditing() opens the form even without the right; the save is what gets refused,
            // and the form then stays open.
            QCOMPARE(view.isEditing(), !mayEdit);
            QCOMPARE(f.stored()->title, mayEdit ? u"Edited"_s : u"Change impeller"_s);
        }
        {
            TaskDetailView view(*f.fx.store, *f.stored());
            QCOMPARE(view.notesEditor()->isReadOnly(), !mayEdit);
            // Read-only stops typing but not setPlainText(), so changed notes reach Close and it
            // must refuse them itself.
            view.notesEditor()->setPlainText(u"Typed in read mode"_s);
            view.closeButton()->click();
            QVERIFY(!view.isVisible());
            QCOMPARE(f.stored()->notes, mayEdit ? u"Typed in read mode"_s : u"Port engine"_s);
        }
        {
            TaskDetailView view(*f.fx.store, *f.stored());
            view.show();
            view.confirmDelete();
            // The question does not block: confirmDelete() returns with the alert open, and the
            // test can then press its button.
            QVERIFY(view.deleteAlert());
            QVERIFY(f.stored()); // asking deletes nothing
            view.deleteAlert()->findChild<QPushButton *>(u"confirmDeleteButton"_s)->click();
            // The outcome may need the event loop, so this retries. Without the right to delete,
            // the sheet stays open and the task stays stored.
            QTRY_COMPARE(view.isVisible(), !mayDelete);
            QCOMPARE(f.stored().has_value(), !mayDelete);
        }
    }

    // The member's rights arrive (or change) while the sheet is up: the sheet follows them, and
    // notes typed before they changed are not written, and not in silence either.
    void rightsThatChangeWhileOpenAreFollowed()
    {
        // Starts with no member record, so the sheet opens fully editable and loses its rights
        // later.
        DetailFixture f;
        QWidget screen;
        // The sheet is a child of screen, which deletes it. screen is declared after the fixture
        // and so goes first, while the store is still alive.
        auto *view = new TaskDetailView(*f.fx.store, f.task, &screen);
        view->show();
        QVERIFY(!view->notesEditor()->isReadOnly());
        QTest::keyClicks(view->notesEditor(), u" and starboard"_s);

        AccountMember member;
        member.userId = QUuid(userID);
        member.role = TeamRole::viewOnly;
        // The sheet is already open at this point and has to pick up the new rights from the store
        // without being reopened.
        f.fx.store->setAccountMembers({member});
        QVERIFY(view->notesEditor()->isReadOnly());
        QVERIFY(!view->editButton()->isVisibleTo(view));
        QVERIFY(!view->deleteButton()->isVisibleTo(view));

        view->closeButton()->click();
        QCOMPARE(f.stored()->notes, u"Port engine"_s);
        // Searched for under the parent widget, as the sheet has been closed by now.
        auto *alert = screen.findChild<QMessageBox *>(u"notAllowedAlert"_s);
        QVERIFY(alert);
        QCOMPARE(alert->text(), u"You don't have permission to change tasks."_s);
    }

    void deleteAlertCancelKeepsTheTask()
    {
        DetailFixture f;
        TaskDetailView view(*f.fx.store, f.task);
        view.show();
        view.deleteButton()->click();
        QCOMPARE(
            view.deleteAlert()->text(), u"\"Change impeller\" will be permanently deleted. This cannot be undone."_s);
        QCOMPARE(view.deleteAlert()->windowTitle(), u"Delete Task?"_s);
        view.deleteAlert()->button(QMessageBox::NoButton);
        // The button is found by its label, as the user would find it.
        for (QAbstractButton *button : view.deleteAlert()->buttons())
            if (button->text() == u"Cancel"_s)
                button->click();
        // Gives a wrongly started delete time to happen. A retrying check would pass at once and
        // prove nothing here.
        QTest::qWait(20);
        QVERIFY(view.isVisible());
        QVERIFY(f.stored());
    }

    // Stored photos are read from their files; a missing file is skipped.
    void photosLoadedFromFilesAppear()
    {
        DetailFixture f;
        // Names follow the task id and a position. The file for position 1 is never written, which
        // makes it the missing one.
        const QString first = JsonValues::uuidText(f.task.id) + u"_0.jpg"_s;
        const QString third = JsonValues::uuidText(f.task.id) + u"_2.jpg"_s;
        f.writePhoto(first, jpeg(Qt::red));
        f.writePhoto(third, jpeg(Qt::blue));
        MaintenanceTask task = *f.stored();
        task.photoPaths = {first, JsonValues::uuidText(f.task.id) + u"_1.jpg"_s, third};
        f.fx.store->updateTask(task);

        TaskDetailView view(*f.fx.store, task);
        // The read has started but cannot have been reported yet, because the test has not
        // returned to the event loop.
        QVERIFY(view.isLoadingPhotos());
        QVERIFY(!view.photosGroup()->addButton()->isEnabled()); // photo changes wait for the read
        waitForPhotos(view);
        // The missing file leaves no gap: three names give two photos, so the blue one from
        // "_2.jpg" is now at index 1.
        QCOMPARE(view.localTask().photoData, (QList<QByteArray> {jpeg(Qt::red), jpeg(Qt::blue)}));
        QCOMPARE(view.photosGroup()->thumbnails().size(), 2);
        QCOMPARE(view.photosGroup()->countBadge()->text(), u"2"_s);
        QVERIFY(view.photosGroup()->emptyState()->isHidden());
        QVERIFY(view.photosGroup()->addButton()->isEnabled());

        view.photosGroup()->thumbnails()[1]->show();
        QTest::mouseClick(view.photosGroup()->thumbnails()[1], Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(view.photoViewer());
        QCOMPARE(view.selectedPhotoIndex(), std::optional<int>(1));
        QCOMPARE(view.photoViewer()->currentIndex(), 1);
        // The counter starts at one while the index starts at zero: index 1 of two photos reads "2
        // / 2".
        QCOMPARE(view.photoViewer()->counterLabel()->text(), u"2 / 2"_s);
        view.photoViewer()->closeButton()->click();
        // Closing the viewer must also clear the selection in the sheet.
        QCOMPARE(view.selectedPhotoIndex(), std::nullopt);
    }

    void thumbnailCrossRemovesThatPhoto_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("left"); // the positions of the original photos that remain
        QTest::newRow("middle") << 1 << QList<int> {0, 2};
        QTest::newRow("first") << 0 << QList<int> {1, 2};
        QTest::newRow("last") << 2 << QList<int> {0, 1};
    }
    void thumbnailCrossRemovesThatPhoto()
    {
        QFETCH(int, index);
        QFETCH(QList<int>, left);

        DetailFixture f;
        const QList<QByteArray> photos {jpeg(Qt::red), jpeg(Qt::green), jpeg(Qt::blue)};
        MaintenanceTask task = *f.stored();
        // Only the bytes are set. The store writes them to files and fills in the names, which the
        // count of three below confirms.
        task.photoData = photos;
        f.fx.store->updateTask(task);
        QCOMPARE(f.stored()->photoPaths.size(), 3);

        TaskDetailView view(*f.fx.store, *f.stored());
        waitForPhotos(view);
        QCOMPARE(view.photosGroup()->thumbnails().size(), 3);
        view.photosGroup()->thumbnails()[index]->deleteButton()->click();

        const std::optional<MaintenanceTask> stored = f.stored();
        QCOMPARE(stored->photoPaths.size(), 2);
        QList<QByteArray> onDisk;
        // Reads the files behind the remaining names in order, so removing the wrong photo or
        // naming the wrong file fails, not just a wrong count. A file that cannot be read becomes
        // an empty array and fails the comparison too.
        for (const QString &name : stored->photoPaths)
            onDisk.append(f.fx.files->loadAttachmentFile(name, u"task_photos"_s, userID).value_or(QByteArray()));
        QCOMPARE(onDisk, (QList<QByteArray> {photos[left[0]], photos[left[1]]}));
        QCOMPARE(view.photosGroup()->countBadge()->text(), u"2"_s);
        // The row of thumbnails may catch up through the event loop, while the stored names and
        // the badge must be right immediately after the click.
        QTRY_COMPARE(view.photosGroup()->thumbnails().size(), 2);
    }

    void removingTheLastPhotoLeavesNone()
    {
        DetailFixture f;
        MaintenanceTask task = *f.stored();
        task.photoData = {jpeg(Qt::red)};
        f.fx.store->updateTask(task);

        {
            // Closed off in a scope, so the second view below starts from the store alone.
            TaskDetailView view(*f.fx.store, *f.stored());
            waitForPhotos(view);
            view.removePhoto(0);
            QVERIFY(view.photosGroup()->emptyState()->isVisibleTo(view.photosGroup()));
            QVERIFY(view.photosGroup()->countBadge()->isHidden());
        }
        QVERIFY(f.stored()->photoPaths.isEmpty());
        TaskDetailView again(*f.fx.store, *f.stored());
        // With no names stored there is nothing to read, so the sheet is ready at once.
        QVERIFY(!again.isLoadingPhotos());
        QVERIFY(again.localTask().photoData.isEmpty());
    }

    void addedPhotosAreScaledAndSaved()
    {
        DetailFixture f;
        QTemporaryDir dir;
        // Larger than the limit on both sides, so the scaling has work to do: 3000 x 2000 shrinks
        // by 0.4 to 1200 x 800 and keeps its shape.
        QImage big(3000, 2000, QImage::Format_RGB32);
        big.fill(Qt::darkCyan);
        const QString picture = dir.filePath(u"big.png"_s);
        QVERIFY(big.save(picture));
        // The name promises a JPEG but the content is text, so only an attempt to decode it can
        // tell.
        const QString notAPicture = dir.filePath(u"notes.jpg"_s);
        QFile file(notAPicture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain text");
        file.close();

        TaskDetailView view(*f.fx.store, f.task);
        // The unreadable file comes first, to show that it is skipped and the picture after it is
        // still added.
        view.addPhotosFromFiles({notAPicture, picture});
        QCOMPARE(view.localTask().photoData.size(), 1);
        const std::optional<MaintenanceTask> stored = f.stored();
        QCOMPARE(stored->photoPaths.size(), 1);
        // Decoded from the saved file rather than from the view, so the size checked is the one
        // that was stored.
        const QImage saved = QImage::fromData(
            f.fx.files->loadAttachmentFile(stored->photoPaths[0], u"task_photos"_s, userID).value_or(QByteArray()));
        QCOMPARE(saved.size(), QSize(1200, 800));
    }

    // Photos that could not reach a file stay with the task (and its old files stay named), and
    // the sheet says so instead of pretending they were saved.
    void photosThatCannotBeWrittenAreReported()
    {
        DetailFixture f;
        MaintenanceTask task = *f.stored();
        task.photoData = {jpeg(Qt::red)};
        // Saved through the fixture's own store, which can write, so the task has one good file
        // before writes start to fail.
        f.fx.store->updateTask(task);
        const QStringList savedNames = f.stored()->photoPaths;
        QCOMPARE(savedNames.size(), 1);

        RefusingAttachments refusing(*f.fx.files);
        // A second store over the same fixture services, differing only in its attachments. The
        // refusing object is declared before it and therefore outlives it.
        AppViewModel store(AppViewModel::Services {
            f.fx.defaults.get(), f.fx.cache.get(), f.fx.tracker.get(), &f.fx.sync, &f.fx.alerts, &refusing});
        TaskDetailView view(store, *f.stored());
        waitForPhotos(view);
        // Reads still pass through to the folder, so the photo saved earlier loads normally.
        QCOMPARE(view.localTask().photoData.size(), 1);
        QTemporaryDir dir;
        QImage image(50, 40, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(dir.filePath(u"green.png"_s)));
        view.addPhotosFromFiles({dir.filePath(u"green.png"_s)});

        QVERIFY(view.photosGroup()->errorLabel()->isVisibleTo(view.photosGroup()));
        std::optional<MaintenanceTask> kept;
        // Searches the second store; f.stored() would look in the fixture's own one, where the
        // photo was not added.
        for (const MaintenanceTask &t : store.tasks())
            if (t.id == f.task.id)
                kept = t;
        QVERIFY(kept);
        // Both photos stay with the task as bytes, the old one and the one that could not be
        // written, so nothing the user added is lost.
        QCOMPARE(kept->photoData.size(), 2);
        QCOMPARE(kept->photoPaths, savedNames);
        // The old file must survive as well: the names still point to it, and deletes would have
        // reached the real folder.
        QVERIFY(f.fx.files->loadAttachmentFile(savedNames[0], u"task_photos"_s, userID));
    }
};

QTEST_MAIN(TestTaskDetailView)
#include "tst_task_detail_view.moc"
