/*
 * Drives the sheet that completes a maintenance task and checks what it leaves in the store: the
 * task, its next occurrence, the service log, the vessel's meters and the photo files. A test
 * usually builds a Sheet, alters its task or its store, calls open() to store the task and build
 * the view on it, types into the view's fields and calls save(). Results are then read back from
 * the store, because the Sheet's own task and vessel are copies that do not follow it. Locale,
 * clock and task have to be set before the view is built, since its fields are filled from them.
 * Tests with a _data partner get their inputs and expected values from its rows.
 */
#include "features/tasks/CompleteTaskView.h"

#include "app/support/Pictures.h"

#include "app/ui/NumberField.h"
#include "features/tasks/PhotoStrip.h"
#include "model/AppTabPermissionKey.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "model/ModuleAccess.h"
#include "store/support/StoreFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The same id goes to the fixture as its user and to the account member in rights(), which is what
// ties the role to the user. It has to be valid UUID text: QUuid::fromString() gives a null id for
// anything else.
const QString userID = u"0b7c6a2e-4d1f-4f3a-9b2e-7a1c5d9e8f01"_s;

// Noon keeps the calendar date the same in zones less than 12 hours away from UTC, which midnight
// would not.
QDateTime utc(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC);
}

// A store with one selected vessel (Engine 1 at 1200 h) and one open task of it.
struct Sheet {
    StoreFixture f;
    Vessel vessel;
    // Not in the store until open() or store() is called, so a test can still change the title,
    // targets or notes before that. The store receives the values the task has at that moment.
    MaintenanceTask task;

    explicit Sheet(const QString &user = {}, double engineHours = 1200) : f(user)
    {
        vessel = f.addVessel(u"Aurora"_s, engineHours);
        task.vesselID = vessel.id;
        task.title = u"Impeller"_s;
        task.category = TaskCategory::engine;
    }
    void store(const MaintenanceTask &t) { f.store->addTask(t); }
    // Stores the task first, so that save() can find it by its id. Each call adds the task again,
    // so call it once per Sheet. A view declared after its Sheet is destroyed before it, while the
    // store it was given still exists.
    std::unique_ptr<CompleteTaskView> open()
    {
        store(task);
        return std::make_unique<CompleteTaskView>(*f.store, task);
    }
    // Gives the task as the store has it now. The reference points into the store's list, so take
    // a copy when the tasks will change while the value is still needed, as photosAreFiles() does.
    const MaintenanceTask &stored(const QUuid &id) const
    {
        for (const MaintenanceTask &t : f.store->tasks()) {
            if (t.id == id)
                return t;
        }
        // Ends the whole test run, not just the current test: a task missing here means that the
        // setup itself failed. qFatal() does not return, so no value is needed after it.
        qFatal("task not stored");
    }
    // Read from the store each time; the copy in vessel keeps the hours it had when the Sheet was
    // built.
    double engine1() const { return f.store->vessels().first().engineHours; }
};

// Text as a user types it, not numbers, so that the view has to parse it under the row's locale.
// An empty cost means that the part has none.
struct Part {
    QString name;
    QString quantity;
    QString cost;
};

// addPart() appends a row, so the new one is at parts().size() - 1: with two rows present, the
// third gets index 2. The row's fields go by position, with the name at 0, the quantity at 1 and
// the cost at 3; the field at 2 keeps its initial text.
void fillParts(CompleteTaskView &view, const QList<Part> &parts)
{
    for (const Part &part : parts) {
        view.addPart();
        const QList<QLineEdit *> fields = view.partRowFields(int(view.parts().size() - 1));
        fields[0]->setText(part.name);
        fields[1]->setText(part.quantity);
        fields[3]->setText(part.cost);
    }
}

// Returns the path to hand to addPhotoFiles(). The file is deleted together with dir, so dir must
// live until the view has read it.
QString writeJpeg(const QTemporaryDir &dir, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    image.save(path, "JPEG");
    return path;
}

} // namespace

// Qt Test runs a test slot once for each row of its _data partner, or once if it has none, and
// calls cleanup() after each run, also after a failed one. Every test builds its own Sheet; the
// default locale is state they share, which is why cleanup() puts it back.
class TestCompleteTaskView : public QObject {
    Q_OBJECT

private slots:
    // Rows that pin a locale set it; every other check reads the locale the test runs under.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // The labour cost and the part rows read as the user's locale writes numbers, then with a
    // point; the total shows in that locale's money; what reads as no number completes nothing,
    // and the field says so.
    void totals_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("labour");
        QTest::addColumn<QList<Part>>("parts");
        // What the total label should show, labour and parts together; 0 stands for an empty
        // label.
        QTest::addColumn<double>("total");
        // Empty in two cases: a labour text that is no number, and a blank one. recordParts tells
        // them apart, with -1 for the first and 0 or more for the second.
        QTest::addColumn<std::optional<double>>("recordCost");
        QTest::addColumn<int>("recordParts"); // -1: nothing is completed

        // Qt Test refuses a row value whose type differs from its column's, so the empty list and
        // the empty optional are typed constants, and a cost is wrapped in std::optional instead
        // of being given as a plain double.
        const QList<Part> none;
        const std::optional<double> noCost;
        QTest::newRow("labour only") << u"en_US"_s << u"12.5"_s << none << 12.5 << std::optional(12.5) << 0;
        QTest::newRow("German comma") << u"de_DE"_s << u"42,50"_s << none << 42.5 << std::optional(42.5) << 0;
        QTest::newRow("German grouping") << u"de_DE"_s << u"1.234,50"_s << none << 1234.5 << std::optional(1234.5)
                                         << 0;
        // The German point groups digits by threes, so 12.5 is no German number; the second
        // reading, with a decimal point, gives 12.5.
        QTest::newRow("a point under German") << u"de_DE"_s << u"12.5"_s << none << 12.5 << std::optional(12.5) << 0;
        QTest::newRow("English grouping") << u"en_US"_s << u"1,234.50"_s << none << 1234.5 << std::optional(1234.5)
                                          << 0;
        // The comma groups by threes in English, so "12,5" fails as a grouped number and also
        // fails with a decimal point. It must not turn into 125.
        QTest::newRow("a comma under English") << u"en_US"_s << u"12,5"_s << none << 0.0 << noCost << -1;
        QTest::newRow("Swiss apostrophe") << u"de_CH"_s << u"1'250.50"_s << none << 1250.5 << std::optional(1250.5) << 0;
        QTest::newRow("Polish space") << u"pl_PL"_s << u"1 234,50"_s << none << 1234.5 << std::optional(1234.5) << 0;
        QTest::newRow("blanks around") << u"en_US"_s << u" 12.5 "_s << none << 12.5 << std::optional(12.5) << 0;
        QTest::newRow("dollar sign") << u"en_US"_s << u"$12.5"_s << none << 0.0 << noCost << -1;
        QTest::newRow("zero") << u"en_US"_s << u"0"_s << none << 0.0 << std::optional(0.0) << 0;
        // The record keeps -20, while the label stays empty because the total is not above 0.
        QTest::newRow("negative passes on") << u"en_US"_s << u"-20"_s << none << 0.0 << std::optional(-20.0) << 0;
        // 5 for labour plus 2 × 10 for the impellers gives 25. The gaskets have no cost and add
        // nothing, yet they are recorded. The record's cost is the labour alone, 5, since the
        // parts carry their own costs.
        QTest::newRow("parts and labour")
            << u"en_US"_s << u"5"_s << QList<Part> {{u"Impeller"_s, u"2"_s, u"10"_s}, {u"Gasket"_s, u"3"_s, QString()}}
            << 25.0 << std::optional(5.0) << 2;
        // A part's cost may carry a dollar sign, before or after the amount, although the labour
        // field refuses one in the "dollar sign" row.
        QTest::newRow("German parts") << u"de_DE"_s << u"5"_s
                                      << QList<Part> {{u"Impeller"_s, u"2"_s, u"$10"_s}, {u"Gasket"_s, u"3"_s, {}}}
                                      << 25.0 << std::optional(5.0) << 2;
        QTest::newRow("German parts, the sign after the amount")
            << u"de_DE"_s << u"5"_s << QList<Part> {{u"Impeller"_s, u"2"_s, u"10,00 $"_s}} << 25.0 << std::optional(5.0)
            << 1;
        // 1 × 7.25 plus 1.5 × 2 gives 10.25. The first part has only blanks for a name, so the
        // record lists just the filter. The labour is left empty, so the record has no cost at
        // all, which differs from a cost of 0.
        QTest::newRow("a blank name counts in the total, not in the record")
            << u"de_DE"_s << QString()
            << QList<Part> {{u"  \t"_s, u"1"_s, u"$7,25"_s}, {u"Filter"_s, u"1,5"_s, u"2"_s}} << 10.25 << noCost << 1;
    }
    void totals()
    {
        QFETCH(QString, locale);
        QFETCH(QString, labour);
        QFETCH(QList<Part>, parts);
        QFETCH(double, total);
        QFETCH(std::optional<double>, recordCost);
        QFETCH(int, recordParts);

        // Comes before the view is built, so that the prefilled readings are written and later
        // parsed under the same locale.
        QLocale::setDefault(QLocale(locale));
        Sheet s;
        auto view = s.open();
        // Typed key by key, so the text passes through the field's own key handling, which
        // setText() would skip.
        QTest::keyClicks(view->costField(), labour);
        // An empty field is acceptable and means no cost, so an empty recordCost does not by
        // itself mean that the text was refused.
        QCOMPARE(view->costField()->isAcceptable(), recordCost.has_value() || labour.isEmpty());
        fillParts(*view, parts);
        QCOMPARE(view->totalLabel()->text(), total > 0 ? u"Total: "_s + LocaleFormat::money(total) : QString());

        view->save();
        if (recordParts < 0) {
            // A labour cost that is no number completes nothing: the field says why.
            QVERIFY(s.f.store->logs().isEmpty());
            QCOMPARE(view->costField()->text(), labour);
            return;
        }
        QCOMPARE(view->result(), int(QDialog::Accepted));
        QCOMPARE(s.f.store->logs().size(), 1);
        const ServiceLog &log = s.f.store->logs().first();
        QCOMPARE(log.cost, recordCost);
        QCOMPARE(log.partsUsed.size(), recordParts);
        // Both rows that record two parts start with 2 at a cost of 10 and end with a part without
        // cost, so the values can be fixed here. A new row with two recorded parts has to follow
        // the same pattern.
        if (recordParts == 2) {
            QCOMPARE(log.partsUsed[0].quantity, 2.0);
            QCOMPARE(log.partsUsed[0].cost, std::optional(10.0));
            QCOMPARE(log.partsUsed[1].cost, std::optional<double>());
        }
    }

    void partRows()
    {
        Sheet s;
        auto view = s.open();
        // Two rows alike in every field: removal has to go by id, as a match on the name would
        // take both and leave only the zinc.
        fillParts(*view, {{u"Oil"_s, u"1"_s, QString()}, {u"Oil"_s, u"1"_s, QString()}, {u"Zinc"_s, u"1"_s, {}}});
        const QUuid second = view->parts()[1].id;
        view->removePart(second);
        QCOMPARE(view->parts().size(), 2);
        QCOMPARE(view->parts()[0].name, u"Oil"_s);
        QCOMPARE(view->parts()[1].name, u"Zinc"_s);
        // A quantity that is no number keeps the last good value, and stays as typed when left.
        QLineEdit *quantity = view->partRowFields(0)[1];
        quantity->setText(u"4"_s);
        quantity->setText(u"4x"_s);
        QCOMPARE(view->parts()[0].quantity, 4.0);
        // setText() does not emit this signal, so the test emits it to stand for leaving the
        // field, the moment at which the view could rewrite the text.
        emit quantity->editingFinished();
        QCOMPARE(quantity->text(), u"4x"_s);
        // A new row starts at one, without cost.
        view->addPart();
        QCOMPARE(view->parts().last().quantity, 1.0);
        // Two rows are left after the removal, so the new one has index 2.
        QCOMPARE(view->partRowFields(2)[1]->text(), u"1"_s);
        QCOMPARE(view->parts().last().cost, std::optional<double>());
    }

    void meterReadings_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("engine1");
        // The entry expected from meterReadings(), before anything is saved; empty means that the
        // key must be missing, not that it holds 0.
        QTest::addColumn<std::optional<double>>("inMap");
        QTest::addColumn<double>("meterAfter");

        const std::optional<double> none;
        QTest::newRow("above the meter raises it") << u"en_US"_s << u"1250"_s << std::optional(1250.0) << 1250.0;
        // The reading is still reported as 1100, but a save does not turn a meter back: the vessel
        // and the record both stay at 1200.
        QTest::newRow("below the meter leaves it") << u"en_US"_s << u"1100"_s << std::optional(1100.0) << 1200.0;
        QTest::newRow("exponent") << u"en_US"_s << u"1.25e3"_s << std::optional(1250.0) << 1250.0;
        QTest::newRow("German comma") << u"de_DE"_s << u"1250,5"_s << std::optional(1250.5) << 1250.5;
        QTest::newRow("German grouping") << u"de_DE"_s << u"1.250,46"_s << std::optional(1250.46) << 1250.46;
        QTest::newRow("Swiss grouping") << u"de_CH"_s << u"1\u2019250.5"_s << std::optional(1250.5) << 1250.5;
        QTest::newRow("Polish grouping") << u"pl_PL"_s << u"1\u202f250,5"_s << std::optional(1250.5) << 1250.5;
        // The rows without a map entry all expect 1200 afterwards, whether the save was refused or
        // went through with the meter unchanged. The test tells these apart by isAcceptable().
        QTest::newRow("a comma under English") << u"en_US"_s << u"1250,5"_s << none << 1200.0;
        QTest::newRow("zero") << u"en_US"_s << u"0"_s << none << 1200.0;
        QTest::newRow("negative") << u"en_US"_s << u"-3"_s << none << 1200.0;
        QTest::newRow("empty") << u"en_US"_s << QString() << none << 1200.0;
        QTest::newRow("blank before") << u"de_DE"_s << u" 1250"_s << std::optional(1250.0) << 1250.0;
        // Beyond the range of a double, which ends near 1.8e308, so it must not reach the meter as
        // infinity.
        QTest::newRow("too large") << u"en_US"_s << u"1e999"_s << none << 1200.0;
    }
    void meterReadings()
    {
        QFETCH(QString, locale);
        QFETCH(QString, engine1);
        QFETCH(std::optional<double>, inMap);
        QFETCH(double, meterAfter);

        QLocale::setDefault(QLocale(locale));
        Sheet s;
        auto view = s.open();
        QCOMPARE(view->readingField(u"engine1"_s)->text(), LocaleFormat::hours(1200)); // pre-filled, as shown elsewhere
        view->readingField(u"engine1"_s)->setText(engine1);
        const QHash<QString, double> readings = view->meterReadings();
        QCOMPARE(readings.contains(u"engine1"_s), inMap.has_value());
        if (inMap)
            QCOMPARE(readings.value(u"engine1"_s), *inMap);
        QVERIFY(!readings.contains(u"engine2"_s)); // no second meter: empty, left out
        view->save();
        QCOMPARE(s.engine1(), meterAfter);
        // A reading that is no number completes nothing (0 and below are numbers the meter
        // does not take, and complete the task with the meter left as it is).
        if (!view->readingField(u"engine1"_s)->isAcceptable()) {
            QVERIFY(s.f.store->logs().isEmpty());
            return;
        }
        // The record takes the meter as it is after the reading has been applied: 1250 typed over
        // 1200 records 1250, while 1100 records 1200.
        QCOMPARE(s.f.store->logs().first().engineHoursAtService, meterAfter);
    }

    void prefillAndRows()
    {
        Sheet s(QString(), 1234.56);
        // The list is copied, changed and set back before open(), so that the view finds the
        // second engine and the generator when it decides which rows to show.
        QList<Vessel> vessels = s.f.store->vessels();
        vessels[0].engine2Hours = 0;
        vessels[0].numberOfEngines = 2;
        vessels[0].generator1Hours = 310;
        s.f.store->setVessels(vessels);
        auto view = s.open();
        QCOMPARE(view->readingField(u"engine1"_s)->text(), LocaleFormat::hours(1234.56)); // as every screen shows it
        QCOMPARE(view->readingField(u"engine2"_s)->text(), QString());
        QVERIFY(!view->isReadingRowShown(u"engine2"_s)); // a configured engine whose meter reads 0
        QVERIFY(view->isReadingRowShown(u"generator1"_s));
        QCOMPARE(view->readingField(u"generator1"_s)->text(), LocaleFormat::hours(310));
        QCOMPARE(view->headerReadingLabel()->text(), LocaleFormat::hours(1234.56) + u" hrs (Engine 1)"_s);

        // The task's vessel has gone: only Engine 1, empty; a reading changes no vessel.
        MaintenanceTask orphan = s.task;
        // Both ids are new: the task's own keeps it apart from the one open() has stored, and the
        // vessel's matches nothing in the store. The 5000 typed below is above the stored meter,
        // so it would raise it if the view fell back on that vessel.
        orphan.id = QUuid::createUuid();
        orphan.vesselID = QUuid::createUuid();
        s.store(orphan);
        CompleteTaskView lost(*s.f.store, orphan);
        QCOMPARE(lost.readingField(u"engine1"_s)->text(), QString());
        QVERIFY(lost.isReadingRowShown(u"engine1"_s));
        QVERIFY(!lost.isReadingRowShown(u"generator1"_s));
        lost.readingField(u"engine1"_s)->setText(u"5000"_s);
        lost.save();
        QCOMPARE(s.engine1(), 1234.56);
    }

    // A reading left as prefilled is no reading: a plain save changes no meter, and the record
    // keeps the task's meter as stored, not as the field rounds it.
    void untouchedReadingsChangeNoMeter_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<HourSource>("source");
        // Follows the task's hourSource: 1250.46 for Engine 1, 300.07 for Generator 1, though both
        // fields are filled in each row.
        QTest::addColumn<double>("recorded");
        QTest::newRow("Engine 1, German") << u"de_DE"_s << HourSource::engine << 1250.46;
        QTest::newRow("Generator 1, German") << u"de_DE"_s << HourSource::generator1 << 300.07;
        QTest::newRow("Engine 1, English") << u"en_US"_s << HourSource::engine << 1250.46;
        QTest::newRow("Generator 1, English") << u"en_US"_s << HourSource::generator1 << 300.07;
    }
    void untouchedReadingsChangeNoMeter()
    {
        QFETCH(QString, locale);
        QFETCH(HourSource, source);
        QFETCH(double, recorded);

        QLocale::setDefault(QLocale(locale));
        Sheet s(QString(), 1250.46);
        // Changes the vessel in the store, not the copy in s.vessel, and does so before open() so
        // that the Generator 1 field is prefilled.
        s.f.store->collection<Vessel>().modify(
            s.vessel.id, [](Vessel &vessel) { vessel.setHours(HourSource::generator1, 300.07); });
        s.task.hourSource = source;
        auto view = s.open();
        // The expected texts are written out instead of coming from LocaleFormat::hours(), so they
        // also pin each locale's grouping and decimal signs.
        const bool german = locale == u"de_DE"_s;
        // Shown as every screen shows the meters; left so, they stand for the stored readings.
        QCOMPARE(view->readingField(u"engine1"_s)->text(), german ? u"1.250,46"_s : u"1,250.46"_s);
        QCOMPARE(view->readingField(u"generator1"_s)->text(), german ? u"300,07"_s : u"300.07"_s);
        // Both fields hold valid numbers, yet neither counts as a reading because neither was
        // changed.
        QVERIFY(view->meterReadings().isEmpty());
        view->save();
        const Vessel &after = s.f.store->vessels().first();
        QCOMPARE(after.engineHours, 1250.46);
        QCOMPARE(after.generator1Hours, 300.07);
        QCOMPARE(s.f.store->logs().first().engineHoursAtService, recorded);
    }

    void serviceRecord()
    {
        // Fixes the current time, so that completedDate can be compared exactly. It has to stay
        // alive until save() has run.
        Clock::Override clock(utc(2025, 3, 10));
        Sheet s;
        EquipmentItem pump;
        pump.vesselID = s.vessel.id;
        pump.component = u"Watermaker"_s;
        pump.make = u"Aqua"_s;
        EquipmentItem engine;
        engine.vesselID = s.vessel.id;
        engine.component = u"Main engine"_s;
        engine.model = u"C18"_s;
        // Given with the watermaker first, so the order checked below has to come from the
        // picker's own sorting.
        s.f.store->setEquipment({pump, engine});
        s.f.store->setCrewMembers({CrewMember(s.vessel.id, u"Ana"_s, u"Silva"_s, CrewRole {}),
            CrewMember(QUuid::createUuid(), u"Other"_s, u"Boat"_s, CrewRole {})});
        s.task.notes = u"old notes"_s;
        auto view = s.open();

        // Equipment: sorted by component, labelled with make and model when present.
        QComboBox *picker = view->equipmentPicker();
        // Two items and the entry for none, which is at index 0.
        QCOMPARE(picker->count(), 3);
        QCOMPARE(picker->itemText(0), u"— None —"_s);
        QCOMPARE(picker->itemText(1), u"Main engine — C18"_s);
        QCOMPARE(picker->itemText(2), u"Watermaker — Aqua"_s);
        picker->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand.
        emit picker->activated(2);

        // Crew: only the selected vessel's; choosing one replaces what was typed.
        view->completedByField()->setText(u"  Bosun  "_s);
        QMenu *menu = view->crewMenuButton()->menu();
        // Stands for opening the menu, without putting it on screen; its entries are read straight
        // after.
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), u"Ana Silva"_s);
        menu->actions().first()->trigger();
        QCOMPARE(view->completedByField()->text(), u"Ana Silva"_s);
        view->completedByField()->setText(u"  Ana Silva \n"_s);

        view->notesEdit()->setPlainText(u"  Replaced impeller\n"_s);
        view->save();

        const MaintenanceTask &done = s.stored(s.task.id);
        QVERIFY(done.isCompleted);
        QCOMPARE(done.notes, u"Replaced impeller"_s);
        const ServiceLog &log = s.f.store->logs().first();
        QCOMPARE(log.taskID, s.task.id);
        QCOMPARE(log.vesselID, s.vessel.id);
        QCOMPARE(log.taskTitle, u"Impeller"_s);
        QCOMPARE(log.category, TaskCategory::engine);
        QCOMPARE(log.completedDate, utc(2025, 3, 10));
        // The record keeps the notes exactly as typed, whereas the task above gets them trimmed.
        // The name of who did the work is trimmed in the record too.
        QCOMPARE(log.technicianNotes, u"  Replaced impeller\n"_s);
        QCOMPARE(log.completedBy, u"Ana Silva"_s);
        QCOMPARE(log.equipmentID, std::optional(pump.id));
        QCOMPARE(log.engineHoursAtService, 1200.0);
    }

    void untouchedFormAndBlankNotes()
    {
        Sheet s;
        s.task.notes = u"keep me"_s;
        auto view = s.open();
        // The view is not shown in this test, so isVisible() would be false for every widget;
        // isHidden() is true just for one that was hidden explicitly.
        QVERIFY(view->equipmentPicker()->parentWidget()->isHidden()); // no equipment: no box
        emit view->crewMenuButton()->menu()->aboutToShow();
        QCOMPARE(view->crewMenuButton()->menu()->actions().first()->text(), u"No crew on file"_s);
        QVERIFY(!view->crewMenuButton()->menu()->actions().first()->isEnabled());
        // Notes made up of blanks count as none, so the task's earlier notes must survive the
        // save.
        view->notesEdit()->setPlainText(u" \n\t "_s);
        view->save();
        const MaintenanceTask &done = s.stored(s.task.id);
        QVERIFY(done.isCompleted);
        QCOMPARE(done.notes, u"keep me"_s);
        const ServiceLog &log = s.f.store->logs().first();
        // No cost, as opposed to the cost of 0 that the "zero" row of totals_data() records when 0
        // is typed.
        QCOMPARE(log.cost, std::optional<double>());
        QCOMPARE(log.completedBy, QString());
        QCOMPARE(log.equipmentID, std::optional<QUuid>());
        QVERIFY(log.partsUsed.isEmpty());
        QCOMPARE(s.engine1(), 1200.0); // the pre-filled reading equals the meter
    }

    void nextOccurrence_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("dueDate");
        QTest::addColumn<std::optional<int>>("recurringDays");
        QTest::addColumn<std::optional<double>>("dueAt");
        QTest::addColumn<std::optional<double>>("recurringHours");
        QTest::addColumn<bool>("expectNext");
        // Empty in a row that expects a next task means that its target stays as it was; the
        // comparison then falls back on the completed task's value. The same goes for nextTarget.
        QTest::addColumn<std::optional<QDateTime>>("nextDue");
        QTest::addColumn<std::optional<double>>("nextTarget");

        const std::optional<QDateTime> noDate;
        const std::optional<double> noHours;
        // Counted from the due date, not from the day of completion: 1 March plus 30 days is 31
        // March, while the clock's 10 March would give 9 April.
        QTest::newRow("days: 1 March + 30") << std::optional(utc(2025, 3, 1)) << std::optional(30) << noHours << noHours
                                            << true << std::optional(utc(2025, 3, 31)) << noHours;
        // Counted from the old target, not from the meter: 500 + 250 gives 750, although the
        // engine already stands at 1200.
        QTest::newRow("hours: 500 + 250") << noDate << std::optional<int>() << std::optional(500.0)
                                          << std::optional(250.0) << true << noDate << std::optional(750.0);
        QTest::newRow("both on one copy")
            << std::optional(utc(2025, 3, 1)) << std::optional(30) << std::optional(500.0) << std::optional(250.0)
            << true << std::optional(utc(2025, 3, 31)) << std::optional(750.0);
        QTest::newRow("no recurrence") << std::optional(utc(2025, 3, 1)) << std::optional<int>() << noHours << noHours
                                       << false << noDate << noHours;
        // An interval needs a target to count from; without a due date there is nothing to move
        // forward, so no copy is made.
        QTest::newRow("days without a due date")
            << noDate << std::optional(30) << noHours << noHours << false << noDate << noHours;
        QTest::newRow("0 days is no recurrence")
            << std::optional(utc(2025, 3, 1)) << std::optional(0) << noHours << noHours << false << noDate << noHours;
        QTest::newRow("negative hours is no recurrence") << noDate << std::optional<int>() << std::optional(500.0)
                                                         << std::optional(-100.0) << false << noDate << noHours;
    }
    void nextOccurrence()
    {
        QFETCH(std::optional<QDateTime>, dueDate);
        QFETCH(std::optional<int>, recurringDays);
        QFETCH(std::optional<double>, dueAt);
        QFETCH(std::optional<double>, recurringHours);
        QFETCH(bool, expectNext);
        QFETCH(std::optional<QDateTime>, nextDue);
        QFETCH(std::optional<double>, nextTarget);

        // Recurrence adds calendar days in the user's zone; these dates are whole UTC days.
        Clock::Override clock(utc(2025, 3, 10), QTimeZone::utc());
        Sheet s;
        s.task.dueDate = dueDate;
        s.task.recurringDays = recurringDays;
        s.task.dueAtEngineHours = dueAt;
        s.task.recurringEngineHours = recurringHours;
        s.task.triggerType = TriggerType::both;
        auto view = s.open();
        view->save();

        // Two tasks are the completed one and a single copy, also when both the days and the hours
        // recur.
        QCOMPARE(s.f.store->tasks().size(), expectNext ? 2 : 1);
        QVERIFY(s.stored(s.task.id).isCompleted);
        QCOMPARE(s.stored(s.task.id).dueDate, dueDate); // the completed task keeps its own targets
        if (!expectNext)
            return;
        // The copy is expected at the end of the list; the comparison of ids makes sure that this
        // is not the completed task itself.
        const MaintenanceTask &next = s.f.store->tasks().last();
        QVERIFY(next.id != s.task.id);
        QVERIFY(!next.isCompleted);
        QCOMPARE(next.title, s.task.title);
        QCOMPARE(next.dueDate, nextDue ? nextDue : dueDate);
        QCOMPARE(next.dueAtEngineHours, nextTarget ? nextTarget : dueAt);
    }

    void rights_data()
    {
        QTest::addColumn<TeamRole>("role");
        // Empty means no override, so the role alone decides. The second row shows an override
        // taking the right to edit tasks away from an editor.
        QTest::addColumn<std::optional<ModuleAccess>>("tasksAccess");
        QTest::addColumn<bool>("mayEdit");

        QTest::newRow("view only") << TeamRole::viewOnly << std::optional<ModuleAccess>() << false;
        QTest::newRow("editor, tasks read only") << TeamRole::editor << std::optional(ModuleAccess::readOnly) << false;
        QTest::newRow("editor") << TeamRole::editor << std::optional<ModuleAccess>() << true;
    }
    void rights()
    {
        QFETCH(TeamRole, role);
        QFETCH(std::optional<ModuleAccess>, tasksAccess);
        QFETCH(bool, mayEdit);

        Sheet s(userID);
        AccountMember member;
        member.userId = QUuid::fromString(userID);
        member.role = role;
        if (tasksAccess)
            member.moduleOverrides.insert(AppTabPermissionKey::tasks, *tasksAccess);
        s.f.store->setAccountMembers({member});
        // The task gets into the store for the refused members too, as stored() below relies on
        // finding it. What is refused is the photo and the completion.
        auto view = s.open();
        // Needed for the visibility checks below: a dialog that was not shown is invisible whether
        // the save was refused or not.
        view->show();
        QTemporaryDir dir;
        view->addPhotoFiles({writeJpeg(dir, u"a.jpg"_s, QSize(40, 30))});
        // Above the stored 1200, so a save that goes through has to raise the meter and a refused
        // one leaves a visible difference.
        view->readingField(u"engine1"_s)->setText(u"1300"_s);
        view->save();

        QCOMPARE(s.stored(s.task.id).isCompleted, mayEdit);
        QCOMPARE(s.stored(s.task.id).photoPaths.size(), mayEdit ? 1 : 0);
        QCOMPARE(s.f.store->logs().size(), mayEdit ? 1 : 0);
        QCOMPARE(s.engine1(), mayEdit ? 1300.0 : 1200.0);
        QCOMPARE(view->isVisible(), !mayEdit); // refused: the sheet stays open, and says why
        QCOMPARE(view->findChild<QMessageBox *>(u"notAllowedAlert"_s) != nullptr, !mayEdit);
        if (!mayEdit) {
            view->cancelButton()->click();
            QVERIFY(!view->isVisible());
            QCOMPARE(view->result(), int(QDialog::Rejected));
        }
    }

    void photosAreFiles()
    {
        Sheet s;
        s.task.dueDate = utc(2025, 3, 1);
        s.task.recurringDays = 30;
        auto view = s.open();
        QTemporaryDir dir;
        // The middle path has no file behind it. It is skipped without stopping the rest, so two
        // photos arrive from three paths.
        view->addPhotoFiles({writeJpeg(dir, u"wide.jpg"_s, QSize(3000, 2000)), dir.filePath(u"missing.jpg"_s),
            writeJpeg(dir, u"small.jpg"_s, QSize(80, 60))});

        const QString user = s.f.store->currentStorageUserKey();
        // A copy, which does not follow the store, so it is read again after each step that
        // changes the photos.
        MaintenanceTask stored = s.stored(s.task.id);
        // The photos are on the stored task before any save(), as paths to files and not as bytes
        // inside the task.
        QVERIFY(stored.photoData.isEmpty());
        QCOMPARE(stored.photoPaths.size(), 2);
        const std::optional<QByteArray> first
            = s.f.files->loadAttachmentFile(stored.photoPaths[0], u"task_photos"_s, user);
        QVERIFY(first);
        // 3000 × 2000 is scaled by 0.4 to 1200 × 800, which keeps the proportions.
        QCOMPARE(QImage::fromData(*first).size(), QSize(1200, 800));
        QCOMPARE(view->photoStrip()->thumbnailCount(), 2);
        QCOMPARE(view->photos().size(), 2);

        // Removing the first keeps the second, and its file; the removed file goes.
        const QString removed = stored.photoPaths[0];
        const QString kept = stored.photoPaths[1];
        view->removePhoto(0);
        stored = s.stored(s.task.id);
        QCOMPARE(stored.photoPaths, QList<QString> {kept});
        QVERIFY(!s.f.files->loadAttachmentFile(removed, u"task_photos"_s, user));
        QCOMPARE(view->photoStrip()->thumbnailCount(), 1);

        // Another photo gets a name of its own; cancelling keeps the photos on the task.
        view->addPhotoFiles({writeJpeg(dir, u"third.jpg"_s, QSize(50, 50))});
        stored = s.stored(s.task.id);
        QCOMPARE(stored.photoPaths.size(), 2);
        // One photo was left when this one was added, so a name made from the number of photos
        // could repeat the kept one's and overwrite its file.
        QVERIFY(stored.photoPaths[1] != kept);
        view->reject();
        QCOMPARE(s.stored(s.task.id).photoPaths.size(), 2);
        QVERIFY(s.f.store->logs().isEmpty());
    }

    void nextOccurrenceHasItsOwnPhotoFiles()
    {
        Sheet s;
        s.task.dueDate = utc(2025, 3, 1);
        s.task.recurringDays = 30;
        QTemporaryDir dir;
        QFile file(writeJpeg(dir, u"p.jpg"_s, QSize(30, 20)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        s.task.photoData = {file.readAll()};
        s.store(s.task); // written to a file by the store
        // value(0) gives an empty string for an empty list, so a missing path fails the check
        // below, where an index would stop the program.
        const QString original = s.stored(s.task.id).photoPaths.value(0);
        QVERIFY(!original.isEmpty());
        // The view gets the task as stored, with its path. open() would hand over s.task, which
        // still carries the bytes in photoData, and would add the task a second time.
        MaintenanceTask opened = s.stored(s.task.id);

        CompleteTaskView view(*s.f.store, opened);
        QCOMPARE(view.photoStrip()->thumbnailCount(), 1);
        view.save();

        const MaintenanceTask &next = s.f.store->tasks().last();
        QVERIFY(next.id != s.task.id);
        QCOMPARE(next.photoPaths.size(), 1);
        // Removing a photo from a task deletes its file, as photosAreFiles() shows, so a file
        // shared by both tasks would be lost to one when the other drops it.
        QVERIFY(next.photoPaths[0] != original);
        const QString user = s.f.store->currentStorageUserKey();
        QVERIFY(s.f.files->loadAttachmentFile(next.photoPaths[0], u"task_photos"_s, user));
        QVERIFY(s.f.files->loadAttachmentFile(original, u"task_photos"_s, user));
    }

    // Pictures of the sheet for looking at, only when a folder is given.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("set CORVANTA_SCREENSHOT_DIR to save pictures of the sheet");
        preparePictures();
        Sheet s;
        QList<Vessel> vessels = s.f.store->vessels();
        vessels[0].generator1Hours = 310.5;
        s.f.store->setVessels(vessels);
        EquipmentItem pump;
        pump.vesselID = s.vessel.id;
        pump.component = u"Watermaker"_s;
        pump.make = u"Aqua"_s;
        s.f.store->setEquipment({pump});
        s.task.title = u"Raw water impeller replacement"_s;
        auto view = s.open();
        QTemporaryDir dir;
        view->addPhotoFiles({writeJpeg(dir, u"a.jpg"_s, QSize(300, 200)), writeJpeg(dir, u"b.jpg"_s, QSize(200, 300))});
        view->costField()->setText(u"120"_s);
        view->show();
        // Lets pending layout and paint events run, so that the picture shows the finished sheet;
        // the same is done before each later picture.
        QCoreApplication::processEvents();
        view->grab().save(folder + u"/complete-task.png"_s);
        view->setSelectedTab(CompleteTaskView::Tab::partsUsed);
        QCoreApplication::processEvents();
        view->grab().save(folder + u"/complete-parts-empty.png"_s);
        fillParts(*view, {{u"Impeller"_s, u"1"_s, u"48.5"_s}, {u"Gasket"_s, u"2"_s, u"3.2"_s}});
        QCoreApplication::processEvents();
        view->grab().save(folder + u"/complete-parts.png"_s);
        view->setSelectedTab(CompleteTaskView::Tab::engineHours);
        QCoreApplication::processEvents();
        view->grab().save(folder + u"/complete-hours.png"_s);
    }

    void goneTask()
    {
        Sheet s;
        auto view = s.open();
        // The task goes while the sheet is open on it. Adding a photo and saving must then neither
        // bring it back nor write a record, and the sheet still closes as accepted.
        s.f.store->deleteTask(s.task.id);
        QTemporaryDir dir;
        view->addPhotoFiles({writeJpeg(dir, u"a.jpg"_s, QSize(20, 20))});
        view->save();
        QVERIFY(s.f.store->tasks().isEmpty());
        QVERIFY(s.f.store->logs().isEmpty());
        QCOMPARE(view->result(), int(QDialog::Accepted));
    }
};

// Supplies main() with an application object and runs the test slots. The .moc include comes after
// the class because the class is declared in a source file, and the generated code needs its full
// definition.
QTEST_MAIN(TestCompleteTaskView)
#include "tst_complete_task_view.moc"
