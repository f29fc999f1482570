/*
 * Drives the add-task form through its widgets and then checks what reached the store: tasks,
 * service logs and photo files. Most tests build a fresh form over a store with one selected
 * vessel, fill in fields, call save and read back the single stored task. Refused input is checked
 * the other way round, by the store staying empty and, where the form is shown, by it staying
 * open. Tests that compare times fix the clock before the form is built, and the locale test sets
 * the default locale before that too.
 */
#include "features/tasks/AddTaskView.h"

#include "app/support/Pictures.h"

#include "app/ui/NumberField.h"
#include "features/tasks/PhotoStrip.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/support/StoreFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The hour defaults to noon; tests that need to see where a time of day comes from pass another
// one.
QDateTime utc(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC);
}

// A store with one selected vessel, Engine 1 at 1234.4 h.
struct Form {
    // Members are built in this order and destroyed in reverse. The view refers to the store, so
    // the fixture must come first, and the vessel is added before the view is built.
    StoreFixture f;
    Vessel vessel = f.addVessel(u"Aurora"_s, 1234.4);
    AddTaskView view {*f.store};

    void setIndex(QComboBox *box, int index) { box->setCurrentIndex(index); }
    // The one task stored by the save.
    const MaintenanceTask &stored() const
    {
        // QVERIFY leaves the function with a plain return, which cannot be used where a value is
        // returned, so a wrong count aborts the run instead. It also keeps first() from being
        // called on an empty list.
        if (f.store->tasks().size() != 1)
            qFatal("expected exactly one stored task");
        return f.store->tasks().first();
    }
};

// Writes a 40 by 30 picture of one flat colour and returns its path. Tests pass different colours
// so that the photos can be told apart by their bytes.
QString writeJpeg(const QTemporaryDir &dir, const QString &name, QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "JPEG");
    return path;
}

// Returns the first match in library order, or null when there is none, so callers must test the
// pointer before using it.
const TaskTemplate *findTemplate(const std::function<bool(const TaskTemplate &)> &match)
{
    for (const TaskTemplate &tmpl : TaskTemplate::builtInLibrary()) {
        if (match(tmpl))
            return &tmpl;
    }
    return nullptr;
}

} // namespace

class TestAddTaskView : public QObject {
    Q_OBJECT

private slots:
    void templateFilter_data()
    {
        QTest::addColumn<QString>("search");
        // The plain search that the typed one must be equivalent to. An empty value stands for the
        // whole library.
        QTest::addColumn<QString>("sameAs");

        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("spaces and tabs") << u" \t  "_s << QString();
        QTest::newRow("upper case") << u"OIL"_s << u"oil"_s;
        QTest::newRow("padded") << u"  oil\t"_s << u"oil"_s;
        QTest::newRow("category name") << u"hull"_s << u"hull"_s;
        QTest::newRow("nothing") << u"zzzz-no-such"_s << u"zzzz-no-such"_s;
    }
    void templateFilter()
    {
        QFETCH(QString, search);
        QFETCH(QString, sameAs);

        const QList<TaskTemplate> &library = TaskTemplate::builtInLibrary();
        // Pins the size of the built-in library, so adding or removing a template means changing
        // this number too.
        QCOMPARE(library.size(), 355);
        const QList<TaskTemplate> found = AddTaskView::filterTemplates(library, search);
        // The expected list is worked out from the plain needle, not from the typed text, so
        // trimming and case folding are left to the filter under test. For "  oil\t" the needle
        // here is "oil".
        const QString needle = sameAs.toLower();
        // Every match, and only matches, in library order.
        QList<QUuid> expected;
        for (const TaskTemplate &tmpl : library) {
            // A template matches by its title or by the raw name of its category; an empty needle
            // matches everything.
            if (needle.isEmpty() || tmpl.title.toLower().contains(needle)
                || rawValue(tmpl.category).toLower().contains(needle))
                expected.append(tmpl.id);
        }
        QList<QUuid> got;
        for (const TaskTemplate &tmpl : found)
            got.append(tmpl.id);
        // Comparing the ids as lists checks the order as well as the content.
        QCOMPARE(got, expected);
        if (sameAs == u"hull"_s) {
            // Every template of the Hull category is there, and some of other categories too.
            for (const TaskTemplate &tmpl : library) {
                if (tmpl.category == TaskCategory::hull)
                    QVERIFY(got.contains(tmpl.id));
            }
            // Shows that titles are searched too: a filter looking only at categories would find
            // nothing outside Hull.
            QVERIFY(std::any_of(
                found.begin(), found.end(), [](const TaskTemplate &t) { return t.category != TaskCategory::hull; }));
        }

        // The picker shows the same list, grouped; the label keeps the library count.
        Form form;
        form.view.setShowTemplates(true);
        form.view.templateSearchField()->setText(search);
        QCOMPARE(form.view.visibleTemplateRows().size(), found.size());
        QCOMPARE(form.view.filteredTemplates().size(), found.size());
    }

    // Opening the picker brings it into the form's view; a new filter starts its list at the top.
    void pickerScrollsToWhatItShows()
    {
        Form form;
        // A limited height leaves the form something to scroll, so that bringing the picker into
        // view means something.
        form.view.resize(560, 640);
        form.view.show();
        // Positions and scroll ranges are only dependable once the window is on screen and laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(&form.view));
        form.view.setShowTemplates(true);
        // The picker is reached as the grandparent of its search field, so a change in that
        // nesting breaks this lookup.
        QWidget *picker = form.view.templateSearchField()->parentWidget()->parentWidget();
        QScrollArea *formScroll = nullptr;
        // The walk starts above the picker, so it finds the scroll area that holds the form and
        // not the one inside the picker that holds the template list.
        for (QWidget *w = picker->parentWidget(); w && !formScroll; w = w->parentWidget())
            formScroll = qobject_cast<QScrollArea *>(w);
        QVERIFY(formScroll);
        // Its top is inside the form's viewport.
        QTRY_VERIFY(formScroll->viewport()->rect().contains(
            picker->mapTo(formScroll->viewport(), QPoint(0, 0))));

        auto *list = picker->findChild<QScrollArea *>();
        QVERIFY(list);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        // Without this the last check would prove nothing, since a list too short to scroll is at
        // 0 anyway.
        QVERIFY(list->verticalScrollBar()->value() > 0);
        form.view.templateSearchField()->setText(u"oil"_s);
        QCOMPARE(list->verticalScrollBar()->value(), 0);
    }

    void grouping()
    {
        const QList<TaskTemplate> &library = TaskTemplate::builtInLibrary();
        QVERIFY(groupTemplatesByCategory({}).isEmpty());
        const QList<AddTaskView::TemplateGroup> groups = AddTaskView::groupTemplates(library);
        qsizetype total = 0;
        // Starts below the first enum value, so a category numbered 0 also passes the strict
        // comparison.
        int lastCategory = -1;
        for (const auto &[category, templates] : groups) {
            QVERIFY(int(category) > lastCategory); // category declaration order, each once
            lastCategory = int(category);
            QVERIFY(!templates.isEmpty());
            // Library order inside the group.
            qsizetype previous = -1;
            for (const TaskTemplate &tmpl : templates) {
                QCOMPARE(tmpl.category, category);
                // Looks up the template's position in the library by id. Positions must rise
                // strictly within a group, which rules out both reordering and repeats.
                const qsizetype at = std::find_if(library.begin(), library.end(), [&](const TaskTemplate &t) {
                    return t.id == tmpl.id;
                }) - library.begin();
                QVERIFY(at > previous);
                previous = at;
            }
            total += templates.size();
        }
        // Each group holds only its own category, without repeats, and no category comes twice, so
        // an equal total means that no template was lost.
        QCOMPARE(total, library.size());
        QCOMPARE(groups.first().first, TaskCategory::engine);
        // A filter that matches nothing gives no groups at all, not empty ones.
        QVERIFY(AddTaskView::groupTemplates(AddTaskView::filterTemplates(library, u"zzzz-no-such"_s)).isEmpty());
    }

    void applyTemplate()
    {
        // This template fills both intervals, while the next one has neither. The first is
        // required below; the part that uses the second runs only if the library has such a
        // template.
        const TaskTemplate *both
            = findTemplate([](const TaskTemplate &t) { return t.recurringDays && t.recurringEngineHours; });
        const TaskTemplate *plain
            = findTemplate([](const TaskTemplate &t) { return !t.recurringDays && !t.recurringEngineHours; });
        QVERIFY(both);
        Form form;
        AddTaskView &v = form.view;
        v.setShowTemplates(true);
        // The search text and the priority are set beforehand to show that applying a template
        // leaves them alone, although it closes the picker.
        v.templateSearchField()->setText(u"e"_s);
        v.priorityPicker()->setCurrentIndex(int(TaskPriority::high));
        v.applyTemplate(*both);

        QCOMPARE(v.titleField()->text(), both->title);
        QCOMPARE(v.categoryPicker()->currentIndex(), int(both->category));
        QCOMPARE(v.triggerTypePicker()->currentIndex(), int(both->triggerType));
        QCOMPARE(v.notesEdit()->toPlainText(), both->notes);
        QVERIFY(v.recurringToggle()->isChecked());
        // The template keeps days as a whole number and the field holds a double, hence the
        // conversion before comparing.
        QCOMPARE(v.recurringDaysField()->value(), std::optional(double(*both->recurringDays)));
        QCOMPARE(v.recurringHoursField()->value(), both->recurringEngineHours);
        QVERIFY(!v.showTemplates());
        QVERIFY(v.templateContent()->isHidden());
        QCOMPARE(v.templateSearchField()->text(), u"e"_s);
        QCOMPARE(v.priorityPicker()->currentIndex(), int(TaskPriority::high)); // untouched

        // A template without intervals keeps the earlier recurrence settings.
        if (plain) {
            // Applied over the first template, so any interval still in the form comes from that
            // one. The title is replaced all the same.
            v.applyTemplate(*plain);
            QCOMPARE(v.titleField()->text(), plain->title);
            QVERIFY(v.recurringToggle()->isChecked());
            QCOMPARE(v.recurringDaysField()->value(), std::optional(double(*both->recurringDays)));
            QCOMPARE(v.recurringHoursField()->value(), both->recurringEngineHours);
        }

        // Fractional hours reach the form as the user's locale writes them, and read back exactly.
        TaskTemplate fractional;
        fractional.title = u"Grease"_s;
        // 12.5 has an exact binary form, so reading it back can be compared without rounding in
        // the way.
        fractional.recurringEngineHours = 12.5;
        v.applyTemplate(fractional);
        QCOMPARE(v.recurringHoursField()->text(), LocaleFormat::fieldText(12.5));
        QCOMPARE(v.recurringHoursField()->value(), std::optional(12.5));
    }

    // The hour fields read what the user's locale writes, then a point; what reads as no number
    // saves no task, and the field says so.
    void hoursAsTheLocaleWritesThem_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dueHours");
        QTest::addColumn<QString>("repeatHours");
        // No value here means either that the text is refused or that the field was left empty;
        // the test tells the two apart by the typed text.
        QTest::addColumn<std::optional<double>>("due");
        QTest::addColumn<std::optional<double>>("repeat");

        const std::optional<double> none;
        const auto row = [](const char *name, const char *locale, const QString &due, const QString &repeat,
                             std::optional<double> dueValue, std::optional<double> repeatValue) {
            QTest::newRow(name) << QString::fromLatin1(locale) << due << repeat << dueValue << repeatValue;
        };
        row("German comma and grouping", "de_DE", u"1.534,5"_s, u"300,5"_s, 1534.5, 300.5);
        // In German the point is the grouping mark, but "1200.5" is no valid grouping, so the
        // reading with a decimal point applies and gives 1200.5.
        row("German field, point typed", "de_DE", u"1200.5"_s, u"12.5"_s, 1200.5, 12.5);
        row("English grouping", "en_US", u"1,534.5"_s, u"300.5"_s, 1534.5, 300.5);
        // The reverse case is refused: in English the comma only groups digits, and "1200,5" is no
        // number with a decimal point either.
        row("English field, comma typed", "en_US", u"1200,5"_s, u"250"_s, none, 250.0);
        row("Swiss apostrophes", "de_CH", u"1'534.5"_s, u"1'000"_s, 1534.5, 1000.0);
        row("Polish blanks", "pl_PL", u"1 534,5"_s, u"12 000"_s, 1534.5, 12000.0);
        // A negative due reading is accepted here, unlike a negative interval, which the save
        // refuses.
        row("negative and exponent", "de_DE", u"-5"_s, u"1e2"_s, -5.0, 100.0);
        row("blanks around", "de_DE", u" 1200,5 "_s, u"250"_s, 1200.5, 250.0);
        row("a unit", "de_DE", u"1200,5h"_s, u"250"_s, none, 250.0);
        // Empty fields are acceptable and save a task without hours; they do not count as a failed
        // reading.
        row("empty", "de_DE", QString(), QString(), none, none);
        // 1e999 is beyond the range of a double and nan is no usable number, so both fields
        // refuse.
        row("out of range", "de_DE", u"1e999"_s, u"nan"_s, none, none);
    }
    void hoursAsTheLocaleWritesThem()
    {
        QFETCH(QString, locale);
        QFETCH(QString, dueHours);
        QFETCH(QString, repeatHours);
        QFETCH(std::optional<double>, due);
        QFETCH(std::optional<double>, repeat);

        // Set before the form is built, so that its fields work in this locale from the start.
        QLocale::setDefault(QLocale(locale));
        Form form;
        form.view.titleField()->setText(u"Oil change"_s);
        form.view.triggerTypePicker()->setCurrentIndex(int(TriggerType::engineHours));
        // Types key by key as a user would, so the text passes through the field's input handling,
        // which setText would bypass in part.
        QTest::keyClicks(form.view.dueHoursField(), dueHours);
        QTest::keyClicks(form.view.recurringHoursField(), repeatHours);
        // The condition asks whether a value is present, not whether it is non-zero, so -5 counts
        // as readable.
        QCOMPARE(form.view.dueHoursField()->isAcceptable(), due || dueHours.isEmpty());
        // One unreadable field is enough to stop the save. In the row "a unit" the repeat hours
        // are fine, yet nothing may be stored.
        const bool refused = !form.view.dueHoursField()->isAcceptable() || !form.view.recurringHoursField()->isAcceptable();
        form.view.save();
        // Put back before the checks that follow, because a failing check returns at once and
        // would leave the locale set for later tests.
        QLocale::setDefault(QLocale::system());
        if (refused) {
            QVERIFY(form.f.store->tasks().isEmpty());
            return;
        }
        QCOMPARE(form.stored().dueAtEngineHours, due);
        // No step of this test touches the recurring toggle; the hours interval is saved all the
        // same.
        QCOMPARE(form.stored().recurringEngineHours, repeat);
        QCOMPARE(form.stored().dueDate, std::optional<QDateTime>()); // by hours: no due date
    }

    void saveBuildsTheTask()
    {
        // The hour is 9 and not the usual noon so that the due time checked below can be traced to
        // the clock.
        Clock::Override clock(utc(2025, 3, 10, 9));
        Form form;
        AddTaskView &v = form.view;
        QTemporaryDir dir;
        v.titleField()->setText(u"  "_s);
        QVERIFY(v.saveButton()->isEnabled()); // spaces are a title
        v.notesEdit()->setPlainText(u" raw water side "_s);
        v.categoryPicker()->setCurrentIndex(int(TaskCategory::plumbing));
        v.priorityPicker()->setCurrentIndex(int(TaskPriority::low));
        v.triggerTypePicker()->setCurrentIndex(int(TriggerType::engineHours));
        QVERIFY(v.dateSection()->isHidden());
        QVERIFY(!v.hoursSection()->isHidden());
        // Chosen while the hours section is showing. The later switch to a date trigger hides the
        // section but must keep the meter as well as the hours.
        v.hourSourcePicker()->setCurrentIndex(int(HourSource::generator1));
        v.dueHoursField()->setText(u"500"_s);
        v.recurringHoursField()->setText(u"250"_s);
        v.triggerTypePicker()->setCurrentIndex(int(TriggerType::date)); // hours typed before still count
        QVERIFY(v.hoursSection()->isHidden());
        v.dueDateEdit()->setDate(QDate(2025, 4, 1));
        v.recurringToggle()->setChecked(true);
        QVERIFY(!v.everyDaysRow()->isHidden());
        v.recurringDaysField()->setText(u"30"_s);
        v.addPhotoFiles({writeJpeg(dir, u"a.jpg"_s, Qt::red), writeJpeg(dir, u"b.jpg"_s, Qt::green),
            writeJpeg(dir, u"c.jpg"_s, Qt::blue)});
        // The bytes are taken from the form and not from the files, so the test does not rely on
        // how the form prepares a picture.
        const QList<QByteArray> photos = v.selectedPhotos();
        // Removing the middle one of three shows that the index is respected and that the others
        // keep their order.
        v.removePhoto(1);
        QCOMPARE(v.selectedPhotos(), (QList<QByteArray> {photos[0], photos[2]}));
        v.save();

        QCOMPARE(v.result(), int(QDialog::Accepted));
        const MaintenanceTask &task = form.stored();
        QCOMPARE(task.vesselID, form.vessel.id);
        // Stored exactly as typed: neither the title nor the notes below are trimmed.
        QCOMPARE(task.title, u"  "_s);
        QCOMPARE(task.notes, u" raw water side "_s);
        QCOMPARE(task.category, TaskCategory::plumbing);
        QCOMPARE(task.priority, TaskPriority::low);
        QCOMPARE(task.kind, TaskKind::plannedMaintenance);
        QCOMPARE(task.triggerType, TriggerType::date);
        QCOMPARE(task.hourSource, HourSource::generator1);
        // The date field gives only the day, 1 April; the time 09:00 is that of the fixed clock.
        QCOMPARE(task.dueDate, std::optional(utc(2025, 4, 1, 9)));
        QCOMPARE(task.recurringDays, std::optional(30));
        QCOMPARE(task.dueAtEngineHours, std::optional(500.0));
        QCOMPARE(task.recurringEngineHours, std::optional(250.0));
        QVERIFY(!task.isCompleted);
        // Without the immediate close option, a save writes no service log.
        QVERIFY(form.f.store->logs().isEmpty());
        // The photos reached files through the store, in order.
        QVERIFY(task.photoData.isEmpty());
        // The stored task carries file paths instead of picture bytes. Loading each path for the
        // current user must return the bytes the form held.
        QCOMPARE(task.photoPaths.size(), 2);
        const QString user = form.f.store->currentStorageUserKey();
        QCOMPARE(form.f.files->loadAttachmentFile(task.photoPaths[0], u"task_photos"_s, user), photos[0]);
        QCOMPARE(form.f.files->loadAttachmentFile(task.photoPaths[1], u"task_photos"_s, user), photos[2]);
    }

    void kindRule()
    {
        Form form;
        AddTaskView &v = form.view;
        v.titleField()->setText(u"Warranty claim"_s);
        v.recurringToggle()->setChecked(true);
        // Recurrence is filled in before the kind changes, so the test covers clearing settings
        // already made and not just blocking new ones.
        v.recurringHoursField()->setText(u"100"_s);
        v.kindPicker()->setCurrentIndex(int(TaskKind::warranty));
        QVERIFY(!v.recurringToggle()->isChecked());
        QVERIFY(!v.recurringToggle()->isEnabled());
        QVERIFY(v.everyDaysRow()->isHidden());
        QCOMPARE(v.recurringToggle()->toolTip(), u"Recurring is only available for Planned Maintenance tasks."_s);
        v.save();
        QCOMPARE(form.stored().recurringDays, std::optional<int>());
        // The field had 100 typed into it, but only planned maintenance may repeat, so the save
        // drops the hours along with the days.
        QCOMPARE(form.stored().recurringEngineHours, std::optional<double>());
        QCOMPARE(form.stored().kind, TaskKind::warranty);
    }

    void refusesZeroRecurrence_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<bool>("refused");

        QTest::newRow("0 days") << 0 << QString() << true;
        QTest::newRow("negative days") << -7 << QString() << true;
        // The days are valid in both hour rows, so only the hours can be the cause of the refusal.
        QTest::newRow("0 hours") << 30 << u"0"_s << true;
        QTest::newRow("negative hours") << 30 << u"-50"_s << true;
        QTest::newRow("positive") << 30 << u"50"_s << false;
        QTest::newRow("grouped days") << 1000 << u"50"_s << false;
    }
    void refusesZeroRecurrence()
    {
        QFETCH(int, days);
        QFETCH(QString, hours);
        QFETCH(bool, refused);

        Form form;
        AddTaskView &v = form.view;
        // The form must be shown first, since a dialog never shown is not visible either and the
        // check after the save could not tell that it stayed open.
        v.show();
        v.titleField()->setText(u"Anodes"_s);
        v.recurringToggle()->setChecked(true);
        v.recurringDaysField()->setText(LocaleFormat::number(days, 0)); // "1,000" as the locale groups it
        v.recurringHoursField()->setText(hours);
        v.save();
        // A refusal has three signs that go together: no task stored, the form still open and the
        // message showing. An accepted save has none of them.
        QCOMPARE(form.f.store->tasks().size(), refused ? 0 : 1);
        QCOMPARE(v.isVisible(), refused);
        QCOMPARE(v.messageLabel()->isHidden(), !refused);
        // Checked only after an accepted save, because stored() aborts the run when there is no
        // task.
        if (!refused)
            QCOMPARE(form.stored().recurringDays, std::optional(days));
    }

    // A day interval that is no whole number is shown as such, and never saved as the last one
    // the field held: the task waits for a whole number.
    void dayIntervalIsSavedOnlyAsTyped()
    {
        Form form;
        AddTaskView &v = form.view;
        v.titleField()->setText(u"Anodes"_s);
        v.recurringToggle()->setChecked(true);
        // A new form proposes 90 days, so there is a valid earlier value that could be saved by
        // mistake.
        QCOMPARE(v.recurringDaysField()->value(), std::optional(90.0));
        // A good value goes in first and a bad one after it: a field that fell back to its last
        // number would save 45 here.
        v.recurringDaysField()->setText(u"45"_s);
        v.recurringDaysField()->setText(u"45.5x"_s);
        QVERIFY(!v.recurringDaysField()->isAcceptable());
        v.save();
        QVERIFY(form.f.store->tasks().isEmpty());
        QCOMPARE(v.recurringDaysField()->text(), u"45.5x"_s);
        // The same form can be corrected and saved. stored() also confirms that the refused
        // attempt left no task behind.
        v.recurringDaysField()->setText(u"46"_s);
        v.save();
        QCOMPARE(form.stored().recurringDays, std::optional(46));
    }

    // The service record takes the reading of the task's own meter, as completing a task does.
    void markCompleteImmediately_data()
    {
        QTest::addColumn<HourSource>("source");
        QTest::addColumn<double>("reading");
        QTest::newRow("Engine 1") << HourSource::engine << 1234.4;
        QTest::newRow("Engine 2") << HourSource::engine2 << 1250.46;
        QTest::newRow("Engine 3") << HourSource::engine3 << 812.0;
        QTest::newRow("Generator 1") << HourSource::generator1 << 300.07;
        // This meter is never set in the test, so it still reads 0, and the log must carry that 0
        // and not the reading of another meter.
        QTest::newRow("Generator 2") << HourSource::generator2 << 0.0;
        QTest::newRow("Hydraulic") << HourSource::hydraulic << 95.5;
    }
    void markCompleteImmediately()
    {
        QFETCH(HourSource, source);
        QFETCH(double, reading);
        Clock::Override clock(utc(2025, 3, 10));
        Form form;
        // The readings change in the store after the form was built, so the save must use the
        // current vessel and not a copy taken when the form opened. Engine 1 keeps the 1234.4 from
        // the fixture.
        form.f.store->collection<Vessel>().modify(form.vessel.id, [](Vessel &vessel) {
            vessel.setHours(HourSource::engine2, 1250.46);
            vessel.setHours(HourSource::engine3, 812);
            vessel.setHours(HourSource::generator1, 300.07);
            vessel.setHours(HourSource::hydraulic, 95.5);
        });
        AddTaskView &v = form.view;
        v.titleField()->setText(u"Replaced bilge pump"_s);
        v.notesEdit()->setPlainText(u"New float switch"_s);
        v.hourSourcePicker()->setCurrentIndex(int(source));
        QCOMPARE(v.saveButton()->text(), u"Add task"_s);
        v.immediateCloseToggle()->setChecked(true);
        QCOMPARE(v.saveButton()->text(), u"Log && Close"_s); // shown as "Log & Close"
        v.save();

        const MaintenanceTask &task = form.stored();
        QVERIFY(task.isCompleted);
        // One save makes both records, and the log points to the new task by its id.
        QCOMPARE(form.f.store->logs().size(), 1);
        const ServiceLog &log = form.f.store->logs().first();
        QCOMPARE(log.taskID, task.id);
        QCOMPARE(log.vesselID, form.vessel.id);
        QCOMPARE(log.taskTitle, u"Replaced bilge pump"_s);
        QCOMPARE(log.engineHoursAtService, reading);
        QCOMPARE(log.technicianNotes, u"New float switch"_s);
        // The form's title, notes and meter reach the log; cost, the person and the parts stay
        // empty.
        QCOMPARE(log.cost, std::optional<double>());
        QCOMPARE(log.completedBy, QString());
        QVERIFY(log.partsUsed.isEmpty());
        // The completion time is the moment held by the clock override, noon on 10 March.
        QCOMPARE(log.completedDate, utc(2025, 3, 10));
    }

    void quickFill_data()
    {
        QTest::addColumn<QString>("interval");
        // An empty label means that no quick fill is offered for this interval.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("dueHours");

        // Engine 1 stands at 1234.4, so 1234.4 + 100 = 1334.4, which is filled in as 1334.
        QTest::newRow("100") << u"100"_s << u"Set to current + 100h"_s << u"1334"_s;
        // 1234.4 + 12.7 = 1247.1, filled in as 1247. Only the sum is rounded; the label keeps
        // 12.7.
        QTest::newRow("fraction: label with its decimal, sum rounded")
            << u"12.7"_s << u"Set to current + "_s + LocaleFormat::hours(12.7) + u"h"_s << u"1247"_s;
        // The label groups the interval as the locale does, while the hours go into the field
        // without grouping: 1234.4 + 1000 becomes 2234.
        QTest::newRow("grouped interval")
            << u"1000"_s << u"Set to current + "_s + LocaleFormat::number(1000, 0) + u"h"_s << u"2234"_s;
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("no number") << u"ten"_s << QString() << QString();
        QTest::newRow("beyond a whole-number label") << u"1e30"_s << QString() << QString();
    }
    void quickFill()
    {
        QFETCH(QString, interval);
        QFETCH(QString, label);
        QFETCH(QString, dueHours);

        Form form;
        AddTaskView &v = form.view;
        // With both triggers the form asks for a date and for hours, so the quick fill has a due
        // hours field to write to.
        v.triggerTypePicker()->setCurrentIndex(int(TriggerType::both));
        v.recurringHoursField()->setText(interval);
        QCOMPARE(v.quickFillColumn()->isHidden(), label.isEmpty());
        if (label.isEmpty())
            return;
        QCOMPARE(v.quickFillButton()->text(), label);
        v.quickFillButton()->click();
        QCOMPARE(v.dueHoursField()->text(), dueHours);
        // The field's value must equal the whole number it shows, with no hidden fraction such as
        // 1334.4 behind it.
        QCOMPARE(v.dueHoursField()->value(), std::optional(dueHours.toDouble())); // the whole number shown
    }

    // Pictures of the form for looking at, only when a folder is given.
    void searchBarKeepsItsHeightWhenTheListShortens()
    {
        Form form;
        AddTaskView &v = form.view;
        v.show();
        v.setShowTemplates(true);
        QCoreApplication::processEvents();
        auto *bar = v.findChild<QWidget *>(u"templateFilterBar"_s);
        QVERIFY(bar);
        // Measured with the full list showing and after pending events have run, so the layout has
        // settled. The narrow search then shortens the list, and the bar must not take up the
        // space that becomes free.
        const int height = bar->height();
        v.templateSearchField()->setText(u"zincs"_s);
        QCoreApplication::processEvents();
        QCOMPARE(bar->height(), height);
    }

    void screenshots()
    {
        // An ordinary run skips this test. The folder has to exist beforehand, since saving a
        // picture creates no folders.
        const QString folder = qEnvironmentVariable("CORVANTA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("set CORVANTA_SCREENSHOT_DIR to save pictures of the form");
        preparePictures();
        Form form;
        AddTaskView &v = form.view;
        v.show();
        // Lets pending layout and paint work finish before the form is grabbed; the same is done
        // before each later picture.
        QCoreApplication::processEvents();
        v.grab().save(folder + u"/add-task.png"_s);
        QTemporaryDir dir;
        v.titleField()->setText(u"Raw water impeller"_s);
        v.triggerTypePicker()->setCurrentIndex(int(TriggerType::both));
        v.recurringToggle()->setChecked(true);
        v.recurringHoursField()->setText(u"250"_s);
        v.immediateCloseToggle()->setChecked(true);
        v.addPhotoFiles({writeJpeg(dir, u"a.jpg"_s, Qt::darkCyan), writeJpeg(dir, u"b.jpg"_s, Qt::darkYellow)});
        QCoreApplication::processEvents();
        v.grab().save(folder + u"/add-task-both.png"_s);
        v.setShowTemplates(true);
        v.templateSearchField()->setText(u"oil"_s);
        v.resize(560, 900);
        QCoreApplication::processEvents();
        v.grab().save(folder + u"/add-task-templates.png"_s);
    }

    void noVesselOrCancelStoresNothing()
    {
        // This store has no vessel, so a task would have nothing to belong to. The save must leave
        // the form open with its text and store nothing.
        StoreFixture f;
        AddTaskView unselected(*f.store);
        unselected.show();
        unselected.titleField()->setText(u"Orphan"_s);
        unselected.save();
        QVERIFY(unselected.isVisible());
        QVERIFY(f.store->tasks().isEmpty());

        Form form;
        form.view.show();
        QVERIFY(!form.view.saveButton()->isEnabled()); // empty title
        form.view.titleField()->setText(u"Draft"_s);
        form.view.cancelButton()->click();
        // Cancel ends the dialog as rejected, and the typed title is dropped without reaching the
        // store.
        QCOMPARE(form.view.result(), int(QDialog::Rejected));
        QVERIFY(form.f.store->tasks().isEmpty());
    }
};

// The test class is declared in this source file with Q_OBJECT, so its generated moc code has to
// be included after it.
QTEST_MAIN(TestAddTaskView)
#include "tst_add_task_view.moc"
