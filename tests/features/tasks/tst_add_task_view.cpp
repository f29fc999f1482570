#include "features/tasks/AddTaskView.h"

#include "app/support/Pictures.h"

#include "features/tasks/PhotoStrip.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QDateTime utc(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC);
}

// A store with one selected vessel, Engine 1 at 1234.4 h.
struct Form {
    StoreFixture f;
    Vessel vessel = f.addVessel(u"Aurora"_s, 1234.4);
    AddTaskView view {*f.store};

    void setIndex(QComboBox *box, int index) { box->setCurrentIndex(index); }
    // The one task stored by the save.
    const MaintenanceTask &stored() const
    {
        if (f.store->tasks().size() != 1)
            qFatal("expected exactly one stored task");
        return f.store->tasks().first();
    }
};

QString writeJpeg(const QTemporaryDir &dir, const QString &name, QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "JPEG");
    return path;
}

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
        QCOMPARE(library.size(), 355);
        const QList<TaskTemplate> found = AddTaskView::filterTemplates(library, search);
        const QString needle = sameAs.toLower();
        // Every match, and only matches, in library order.
        QList<QUuid> expected;
        for (const TaskTemplate &tmpl : library) {
            if (needle.isEmpty() || tmpl.title.toLower().contains(needle)
                || rawValue(tmpl.category).toLower().contains(needle))
                expected.append(tmpl.id);
        }
        QList<QUuid> got;
        for (const TaskTemplate &tmpl : found)
            got.append(tmpl.id);
        QCOMPARE(got, expected);
        if (sameAs == u"hull"_s) {
            // Every template of the Hull category is there, and some of other categories too.
            for (const TaskTemplate &tmpl : library) {
                if (tmpl.category == TaskCategory::hull)
                    QVERIFY(got.contains(tmpl.id));
            }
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
        form.view.resize(560, 640);
        form.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form.view));
        form.view.setShowTemplates(true);
        QWidget *picker = form.view.templateSearchField()->parentWidget()->parentWidget();
        QScrollArea *formScroll = nullptr;
        for (QWidget *w = picker->parentWidget(); w && !formScroll; w = w->parentWidget())
            formScroll = qobject_cast<QScrollArea *>(w);
        QVERIFY(formScroll);
        // Its top is inside the form's viewport.
        QTRY_VERIFY(formScroll->viewport()->rect().contains(
            picker->mapTo(formScroll->viewport(), QPoint(0, 0))));

        auto *list = picker->findChild<QScrollArea *>();
        QVERIFY(list);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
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
        int lastCategory = -1;
        for (const auto &[category, templates] : groups) {
            QVERIFY(int(category) > lastCategory); // category declaration order, each once
            lastCategory = int(category);
            QVERIFY(!templates.isEmpty());
            // Library order inside the group.
            qsizetype previous = -1;
            for (const TaskTemplate &tmpl : templates) {
                QCOMPARE(tmpl.category, category);
                const qsizetype at = std::find_if(library.begin(), library.end(), [&](const TaskTemplate &t) {
                    return t.id == tmpl.id;
                }) - library.begin();
                QVERIFY(at > previous);
                previous = at;
            }
            total += templates.size();
        }
        QCOMPARE(total, library.size());
        QCOMPARE(groups.first().first, TaskCategory::engine);
        QVERIFY(AddTaskView::groupTemplates(AddTaskView::filterTemplates(library, u"zzzz-no-such"_s)).isEmpty());
    }

    void applyTemplate()
    {
        const TaskTemplate *both
            = findTemplate([](const TaskTemplate &t) { return t.recurringDays && t.recurringEngineHours; });
        const TaskTemplate *plain
            = findTemplate([](const TaskTemplate &t) { return !t.recurringDays && !t.recurringEngineHours; });
        QVERIFY(both);
        Form form;
        AddTaskView &v = form.view;
        v.setShowTemplates(true);
        v.templateSearchField()->setText(u"e"_s);
        v.priorityPicker()->setCurrentIndex(int(TaskPriority::high));
        v.applyTemplate(*both);

        QCOMPARE(v.titleField()->text(), both->title);
        QCOMPARE(v.categoryPicker()->currentIndex(), int(both->category));
        QCOMPARE(v.triggerTypePicker()->currentIndex(), int(both->triggerType));
        QCOMPARE(v.notesEdit()->toPlainText(), both->notes);
        QVERIFY(v.recurringToggle()->isChecked());
        QCOMPARE(v.recurringDaysField()->value(), *both->recurringDays);
        QCOMPARE(v.recurringHoursField()->text(), QString::asprintf("%g", *both->recurringEngineHours));
        QVERIFY(!v.showTemplates());
        QVERIFY(v.templateContent()->isHidden());
        QCOMPARE(v.templateSearchField()->text(), u"e"_s);
        QCOMPARE(v.priorityPicker()->currentIndex(), int(TaskPriority::high)); // untouched

        // A template without intervals keeps the earlier recurrence settings.
        if (plain) {
            v.applyTemplate(*plain);
            QCOMPARE(v.titleField()->text(), plain->title);
            QVERIFY(v.recurringToggle()->isChecked());
            QCOMPARE(v.recurringDaysField()->value(), *both->recurringDays);
            QCOMPARE(v.recurringHoursField()->text(), QString::asprintf("%g", *both->recurringEngineHours));
        }

        // Fractional hours reach the form as typed text.
        TaskTemplate fractional;
        fractional.title = u"Grease"_s;
        fractional.recurringEngineHours = 12.5;
        v.applyTemplate(fractional);
        QCOMPARE(v.recurringHoursField()->text(), u"12.5"_s);
    }

    void dueHoursParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("stored");

        QTest::newRow("decimal") << u"1200.5"_s << std::optional(1200.5);
        QTest::newRow("negative") << u"-5"_s << std::optional(-5.0);
        QTest::newRow("exponent") << u"5e2"_s << std::optional(500.0);
        QTest::newRow("leading space") << u" 1200.5"_s << std::optional<double>();
        QTest::newRow("trailing unit") << u"1200.5h"_s << std::optional<double>();
        QTest::newRow("decimal comma") << u"1200,5"_s << std::optional<double>();
        QTest::newRow("empty") << QString() << std::optional<double>();
        QTest::newRow("out of range") << u"1e999"_s << std::optional<double>();
        QTest::newRow("not a number") << u"nan"_s << std::optional<double>();
    }
    void dueHoursParsing()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, stored);

        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Form form;
        form.view.titleField()->setText(u"Oil change"_s);
        form.view.triggerTypePicker()->setCurrentIndex(int(TriggerType::engineHours));
        form.view.dueHoursField()->setText(text);
        form.view.save();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(form.stored().dueAtEngineHours, stored);
        QCOMPARE(form.stored().dueDate, std::optional<QDateTime>()); // by hours: no due date
    }

    void saveBuildsTheTask()
    {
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
        v.hourSourcePicker()->setCurrentIndex(int(HourSource::generator1));
        v.dueHoursField()->setText(u"500"_s);
        v.recurringHoursField()->setText(u"250"_s);
        v.triggerTypePicker()->setCurrentIndex(int(TriggerType::date)); // hours typed before still count
        QVERIFY(v.hoursSection()->isHidden());
        v.dueDateEdit()->setDate(QDate(2025, 4, 1));
        v.recurringToggle()->setChecked(true);
        QVERIFY(!v.everyDaysRow()->isHidden());
        v.recurringDaysField()->setValue(30);
        v.addPhotoFiles({writeJpeg(dir, u"a.jpg"_s, Qt::red), writeJpeg(dir, u"b.jpg"_s, Qt::green),
            writeJpeg(dir, u"c.jpg"_s, Qt::blue)});
        const QList<QByteArray> photos = v.selectedPhotos();
        v.removePhoto(1);
        QCOMPARE(v.selectedPhotos(), (QList<QByteArray> {photos[0], photos[2]}));
        v.save();

        QCOMPARE(v.result(), int(QDialog::Accepted));
        const MaintenanceTask &task = form.stored();
        QCOMPARE(task.vesselID, form.vessel.id);
        QCOMPARE(task.title, u"  "_s);
        QCOMPARE(task.notes, u" raw water side "_s);
        QCOMPARE(task.category, TaskCategory::plumbing);
        QCOMPARE(task.priority, TaskPriority::low);
        QCOMPARE(task.kind, TaskKind::plannedMaintenance);
        QCOMPARE(task.triggerType, TriggerType::date);
        QCOMPARE(task.hourSource, HourSource::generator1);
        QCOMPARE(task.dueDate, std::optional(utc(2025, 4, 1, 9)));
        QCOMPARE(task.recurringDays, std::optional(30));
        QCOMPARE(task.dueAtEngineHours, std::optional(500.0));
        QCOMPARE(task.recurringEngineHours, std::optional(250.0));
        QVERIFY(!task.isCompleted);
        QVERIFY(form.f.store->logs().isEmpty());
        // The photos reached files through the store, in order.
        QVERIFY(task.photoData.isEmpty());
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
        v.recurringHoursField()->setText(u"100"_s);
        v.kindPicker()->setCurrentIndex(int(TaskKind::warranty));
        QVERIFY(!v.recurringToggle()->isChecked());
        QVERIFY(!v.recurringToggle()->isEnabled());
        QVERIFY(v.everyDaysRow()->isHidden());
        QCOMPARE(v.recurringToggle()->toolTip(), u"Recurring is only available for Planned Maintenance tasks."_s);
        v.save();
        QCOMPARE(form.stored().recurringDays, std::optional<int>());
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
        QTest::newRow("0 hours") << 30 << u"0"_s << true;
        QTest::newRow("negative hours") << 30 << u"-50"_s << true;
        QTest::newRow("positive") << 30 << u"50"_s << false;
    }
    void refusesZeroRecurrence()
    {
        QFETCH(int, days);
        QFETCH(QString, hours);
        QFETCH(bool, refused);

        Form form;
        AddTaskView &v = form.view;
        v.show();
        v.titleField()->setText(u"Anodes"_s);
        v.recurringToggle()->setChecked(true);
        v.recurringDaysField()->setValue(days);
        v.recurringHoursField()->setText(hours);
        v.save();
        QCOMPARE(form.f.store->tasks().size(), refused ? 0 : 1);
        QCOMPARE(v.isVisible(), refused);
        QCOMPARE(v.messageLabel()->isHidden(), !refused);
    }

    void markCompleteImmediately()
    {
        Clock::Override clock(utc(2025, 3, 10));
        Form form;
        AddTaskView &v = form.view;
        v.titleField()->setText(u"Replaced bilge pump"_s);
        v.notesEdit()->setPlainText(u"New float switch"_s);
        v.hourSourcePicker()->setCurrentIndex(int(HourSource::generator2));
        QCOMPARE(v.saveButton()->text(), u"Add task"_s);
        v.immediateCloseToggle()->setChecked(true);
        QCOMPARE(v.saveButton()->text(), u"Log && Close"_s); // shown as "Log & Close"
        v.save();

        const MaintenanceTask &task = form.stored();
        QVERIFY(task.isCompleted);
        QCOMPARE(form.f.store->logs().size(), 1);
        const ServiceLog &log = form.f.store->logs().first();
        QCOMPARE(log.taskID, task.id);
        QCOMPARE(log.vesselID, form.vessel.id);
        QCOMPARE(log.taskTitle, u"Replaced bilge pump"_s);
        QCOMPARE(log.engineHoursAtService, 1234.4); // the main engine, whatever the hour source
        QCOMPARE(log.technicianNotes, u"New float switch"_s);
        QCOMPARE(log.cost, std::optional<double>());
        QCOMPARE(log.completedBy, QString());
        QVERIFY(log.partsUsed.isEmpty());
        QCOMPARE(log.completedDate, utc(2025, 3, 10));
    }

    void quickFill_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("dueHours");

        QTest::newRow("100") << u"100"_s << u"Set to current + 100h"_s << u"1334"_s;
        QTest::newRow("fraction: label cut, sum not") << u"12.7"_s << u"Set to current + 12h"_s << u"1247"_s;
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
        v.triggerTypePicker()->setCurrentIndex(int(TriggerType::both));
        v.recurringHoursField()->setText(interval);
        QCOMPARE(v.quickFillColumn()->isHidden(), label.isEmpty());
        if (label.isEmpty())
            return;
        QCOMPARE(v.quickFillButton()->text(), label);
        v.quickFillButton()->click();
        QCOMPARE(v.dueHoursField()->text(), dueHours);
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
        const int height = bar->height();
        v.templateSearchField()->setText(u"zincs"_s);
        QCoreApplication::processEvents();
        QCOMPARE(bar->height(), height);
    }

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("set CORVANTA_SCREENSHOT_DIR to save pictures of the form");
        preparePictures();
        Form form;
        AddTaskView &v = form.view;
        v.show();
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
        QCOMPARE(form.view.result(), int(QDialog::Rejected));
        QVERIFY(form.f.store->tasks().isEmpty());
    }
};

QTEST_MAIN(TestAddTaskView)
#include "tst_add_task_view.moc"
