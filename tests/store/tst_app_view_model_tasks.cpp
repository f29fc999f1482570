/*
 * Tests the life of a maintenance task in the store: completing it, creating the next one of a
 * recurring task, reading meters, snoozing, alerting and querying. Each test builds its own
 * fixture, adds a vessel first since tasks refer to it by id, and then compares the store's tasks,
 * logs, vessels and alerts. Adding the first vessel also selects it, which the meter setters and
 * queries rely on. Tests whose results depend on the current time pin the clock before acting.
 */
#include "StoreFixture.h"

#include "model/Clock.h"
#include "store/DueAlerts.h"
#include "store/TaskCompletion.h"

#include <QScopeGuard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The three tests with data slots run once per row, each time with a new store, so no row sees the
// tasks of another.
class TestAppViewModelTasks : public QObject {
    Q_OBJECT

private:
    // Noon keeps the calendar day the same in zones near UTC, so a test that changes the zone does
    // not shift the day by accident.
    static QDateTime utc(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC); }

private slots:
    // The first four columns describe the task and the last three what completing it should give.
    // An empty nextDue or nextTarget means that the next task keeps the old value, not that the
    // value is cleared.
    void completion_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("dueDate");
        QTest::addColumn<std::optional<int>>("recurringDays");
        QTest::addColumn<std::optional<double>>("dueAt");
        QTest::addColumn<std::optional<double>>("recurringHours");
        QTest::addColumn<bool>("expectNext");
        QTest::addColumn<std::optional<QDateTime>>("nextDue");
        QTest::addColumn<std::optional<double>>("nextTarget");

        const auto none = std::optional<QDateTime>();
        QTest::newRow("one-off") << std::optional(utc(2024, 1, 31)) << std::optional<int>() << std::optional<double>()
                                 << std::optional<double>() << false << none << std::optional<double>();
        // 2024 has a 29 February, so 31 January plus 30 days is 1 March. The count starts from the
        // due date, not from the day of completion, which is 20 April in the test.
        QTest::newRow("date: Jan 31 + 30 days in a leap year")
            << std::optional(utc(2024, 1, 31)) << std::optional(30) << std::optional<double>()
            << std::optional<double>() << true << std::optional(utc(2024, 3, 1)) << std::optional<double>();
        // The next target counts from the old target: 500 + 250 = 750. Counting from the vessel's
        // meter at 530 would give 780.
        QTest::newRow("hours: 500 + 250") << none << std::optional<int>() << std::optional(500.0)
                                          << std::optional(250.0) << true << none << std::optional(750.0);
        // Both sides move together. The 365 days cross the leap day, so the date lands on 30
        // January 2025, one day short of a calendar year.
        QTest::newRow("both") << std::optional(utc(2024, 1, 31)) << std::optional(365) << std::optional(500.0)
                              << std::optional(100.0) << true << std::optional(utc(2025, 1, 30))
                              << std::optional(600.0);
        // An interval alone is not enough: without a due date there is nothing to count from, so
        // no next task is made.
        QTest::newRow("recurring days without a due date")
            << none << std::optional(30) << std::optional<double>() << std::optional<double>() << false << none
            << std::optional<double>();
        QTest::newRow("zero days is no recurrence")
            << std::optional(utc(2024, 1, 31)) << std::optional(0) << std::optional<double>() << std::optional<double>()
            << false << none << std::optional<double>();
        // Adding -10 would put the next target at 490, behind the old one, so a negative interval
        // ends the series like no interval at all.
        QTest::newRow("negative hours is no recurrence")
            << none << std::optional<int>() << std::optional(500.0) << std::optional(-10.0) << false << none
            << std::optional<double>();
    }

    void completion()
    {
        QFETCH(std::optional<QDateTime>, dueDate);
        QFETCH(std::optional<int>, recurringDays);
        QFETCH(std::optional<double>, dueAt);
        QFETCH(std::optional<double>, recurringHours);
        QFETCH(bool, expectNext);
        QFETCH(std::optional<QDateTime>, nextDue);
        QFETCH(std::optional<double>, nextTarget);

        // The clock stands after each next due date of the 30-day row, so a date counted from
        // completion would fail the comparison.
        Clock::Override clock(utc(2024, 4, 20), QTimeZone("Europe/Paris"));
        StoreFixture f;
        const Vessel vessel = f.addVessel(u"Aurora"_s, 530);
        MaintenanceTask task;
        task.vesselID = vessel.id;
        task.title = u"Impeller"_s;
        task.notes = u"Own notes"_s;
        task.dueDate = dueDate;
        task.recurringDays = recurringDays;
        task.dueAtEngineHours = dueAt;
        task.recurringEngineHours = recurringHours;
        f.store->addTask(task);

        // The notes and the name have stray white space on purpose: the checks below show where it
        // is trimmed and where it is kept.
        completeTask(*f.store, task, u"  replaced\n"_s, 42.5, std::nullopt, u" Sam "_s, {}, {});

        // A recurring task is completed in place and a second one is added, so the store holds
        // two. This count has to hold before last() below can mean the next task.
        QCOMPARE(f.store->tasks().size(), expectNext ? 2 : 1);
        QVERIFY(f.store->tasks().first().isCompleted);
        // The completion note replaces the task's own notes, trimmed, while the service log keeps
        // the text exactly as given.
        QCOMPARE(f.store->tasks().first().notes, u"replaced"_s);
        QCOMPARE(f.store->logs().size(), 1);
        const ServiceLog &log = f.store->logs().first();
        QCOMPARE(log.taskID, task.id);
        QCOMPARE(log.technicianNotes, u"  replaced\n"_s);
        QCOMPARE(log.completedBy, u"Sam"_s);
        QCOMPARE(log.cost, std::optional(42.5));
        // The log takes the vessel's meter reading of 530, not the task's target of 500.
        QCOMPARE(log.engineHoursAtService, 530.0);
        if (expectNext) {
            const MaintenanceTask &next = f.store->tasks().last();
            QVERIFY(next.id != task.id);
            QVERIFY(!next.isCompleted);
            // The next task starts again from the notes the task had before completion, so the
            // remark "replaced" is not carried on.
            QCOMPARE(next.notes, u"Own notes"_s);
            // Where the row expects no new date, the next task has the old one, as in the hours
            // row, where both are empty.
            QCOMPARE(next.dueDate, nextDue ? nextDue : dueDate);
            QCOMPARE(next.dueAtEngineHours, nextTarget ? nextTarget : dueAt);
        }
    }

    void completionUsesReadingsAndKeepsNamedParts()
    {
        StoreFixture f;
        const Vessel vessel = f.addVessel(u"Aurora"_s, 1250);
        MaintenanceTask task;
        task.vesselID = vessel.id;
        task.title = u"Oil"_s;
        f.store->addTask(task);
        // One part has no name set and one has only white space; both have to be missing from the
        // log.
        PartUsage blank, spaces, filter;
        spaces.name = u" \t "_s;
        filter.name = u"Oil filter"_s;
        // Three readings: engine1 at 1200 is below the meter's 1250, generator1 at 300 is above
        // its meter, and "engine" is not a key that counts. Were it taken as the main engine, 5000
        // would show in the checks below.
        completeTask(*f.store, task, {}, std::nullopt, std::nullopt, {}, {blank, spaces, filter},
            {{u"engine1"_s, 1200}, {u"generator1"_s, 300}, {u"engine"_s, 5000}});
        QCOMPARE(f.store->vessels().first().engineHours, 1250.0); // a meter is never lowered
        QCOMPARE(f.store->vessels().first().generator1Hours, 300.0); // but raised
        // The log records the meter as it stands after the readings are applied, not the lower
        // value that was entered.
        QCOMPARE(f.store->logs().first().engineHoursAtService, 1250.0);
        QCOMPARE(f.store->logs().first().partsUsed.size(), 1);
        QCOMPARE(f.store->logs().first().partsUsed.first().name, u"Oil filter"_s);

        // Completing a task that is not in the store changes nothing.
        MaintenanceTask stranger;
        // This task was never added, so its id matches nothing: no log is written, and the count
        // stays at the one from before.
        completeTask(*f.store, stranger, {}, std::nullopt, std::nullopt, {}, {}, {});
        QCOMPARE(f.store->logs().size(), 1);
    }

    void recurringTaskGetsItsOwnPhotoFiles()
    {
        StoreFixture f;
        const Vessel vessel = f.addVessel();
        MaintenanceTask task;
        task.vesselID = vessel.id;
        task.dueDate = utc(2030, 1, 1);
        task.recurringDays = 30;
        // The empty picture in the middle gets no file, but the others keep their positions, so
        // the names end in _0 and _2 and not in _0 and _1.
        task.photoData = {QByteArray("first"), QByteArray(), QByteArray("third")};
        f.store->addTask(task);
        // A copy, not a reference: completing the task changes the list, and the old photo names
        // are still needed for comparison afterwards.
        const MaintenanceTask stored = f.store->tasks().first();
        const QString id = JsonValues::uuidText(task.id);
        QCOMPARE(stored.photoPaths, (QList<QString> {id + u"_0.jpg"_s, id + u"_2.jpg"_s}));
        // Once the pictures are in files, the task holds only their names and not the bytes as
        // well.
        QVERIFY(stored.photoData.isEmpty());

        completeTask(*f.store, stored, {}, std::nullopt, std::nullopt, {}, {}, {});
        const MaintenanceTask next = f.store->tasks().last();
        QCOMPARE(next.photoPaths.size(), 2);
        for (const QString &name : next.photoPaths) {
            // The next task must not share a file name with the completed one, and each new name
            // must also have a readable file behind it, not just an entry in the list.
            QVERIFY(!stored.photoPaths.contains(name));
            QVERIFY(f.files->loadAttachmentFile(name, u"task_photos"_s, u"local"_s).has_value());
        }
    }

    void meterReadingsOnlyRise()
    {
        StoreFixture f(u"user-1"_s);
        const Vessel vessel = f.addVessel(u"Aurora"_s, 1250);
        // Adding the vessel marks it as changed. The mark is cleared so that the next check sees
        // only what the reading does.
        f.tracker->clearDirty(u"vessels"_s, {vessel.id});
        applyMeterReadings(*f.store, {{u"engine1"_s, 1200}}, 0);
        // A reading that is too low must leave no trace at all: a mark here would send an
        // unchanged vessel to the next sync.
        QVERIFY(f.tracker->dirtyIDs(u"vessels"_s).isEmpty());
        // NaN is not greater than any number, and index 5 is past the only vessel; both readings
        // are ignored without touching the meter.
        applyMeterReadings(*f.store, {{u"engine1"_s, qQNaN()}}, 0);
        applyMeterReadings(*f.store, {{u"engine1"_s, 1300}}, 5); // out of range
        QCOMPARE(f.store->vessels().first().engineHours, 1250.0);
        applyMeterReadings(*f.store, {{u"engine1"_s, 1300}}, 0);
        QCOMPARE(f.store->vessels().first().engineHours, 1300.0);
        // The raised meter has to be marked as changed again, otherwise the new value would not be
        // sent.
        QVERIFY(f.tracker->dirtyIDs(u"vessels"_s).contains(SyncDirtyTracker::idText(vessel.id)));

        // The setters store any value and stamp the reading; without a selection nothing happens.
        f.store->setGenerator2Hours(10);
        // The setter takes no vessel and acts on the selected one, which here is the first and
        // only vessel added.
        QCOMPARE(f.store->vessels().first().generator2Hours, 10.0);
        QVERIFY(f.store->vessels().first().engineHoursUpdatedAt.has_value());
        QCOMPARE(f.store->currentHours(HourSource::generator2), 10.0);
    }

    void snoozeText_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("rest");
        // The expected word includes the space before it and the dash after it, so "1 days" would
        // not pass for "1 day". Blank old notes leave nothing after the snooze note.
        QTest::newRow("one day, blank notes") << 1 << u"  \n "_s << u" day —"_s << QString();
        // Old notes are trimmed and follow the snooze note after an empty line.
        QTest::newRow("three days, old notes") << 3 << u"  check belts \n"_s << u" days —"_s << u"\n\ncheck belts"_s;
    }

    void snoozeText()
    {
        QFETCH(int, days);
        QFETCH(QString, notes);
        QFETCH(QString, word);
        QFETCH(QString, rest);
        Clock::Override clock(utc(2024, 6, 1), QTimeZone::utc());
        StoreFixture f;
        const Vessel vessel = f.addVessel();
        MaintenanceTask task;
        task.vesselID = vessel.id;
        task.notes = notes;
        f.store->addTask(task);
        f.store->snoozeTask(task.id, days);
        const MaintenanceTask snoozed = f.store->tasks().first();
        QCOMPARE(snoozed.snoozedUntil, std::optional(utc(2024, 6, 1).addDays(days)));
        QVERIFY2(snoozed.notes.startsWith(u"[Snoozed "_s), qPrintable(snoozed.notes));
        // The note ends at the first closing bracket. If there were none, indexOf would give -1,
        // the note would be empty and the next check would fail.
        const QString note = snoozed.notes.left(snoozed.notes.indexOf(u']') + 1);
        QVERIFY2(note.contains(u" for %1"_s.arg(days) + word), qPrintable(note));
        // What follows the bracket has to match exactly, so stray white space after the note is
        // caught too.
        QCOMPARE(snoozed.notes.mid(note.size()), rest);

        // Ending the snooze clears the date but leaves the note in place as a record.
        f.store->unsnoozeTask(task.id);
        QVERIFY(!f.store->tasks().first().snoozedUntil);
        QCOMPARE(f.store->tasks().first().notes, snoozed.notes);
    }

    // The note's dates are written as the locale writes them, with the whole year.
    void snoozeNoteDates_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("note");
        // 19 December plus 3 days is 22 December. The start is written with its time, the end as a
        // date only.
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << u"[Snoozed 19.12.2026 12:00 for 3 days — silent until 22.12.2026]"_s;
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        // The time is formatted by the locale itself because the text between the digits and PM
        // depends on Qt's locale data. The dates are written out since the four-digit year is what
        // is being tested.
        QTest::newRow("English") << english
                                 << u"[Snoozed 12/19/2026 "_s + english.toString(QTime(12, 0), QLocale::ShortFormat)
                + u" for 3 days — silent until 12/22/2026]"_s;
    }
    void snoozeNoteDates()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, note);
        QLocale::setDefault(locale);
        // The default locale applies to the whole process. The guard puts it back even when a
        // comparison fails and leaves the test early, so that later tests are not affected.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        Clock::Override clock(utc(2026, 12, 19), QTimeZone::utc());
        StoreFixture f;
        const Vessel vessel = f.addVessel();
        MaintenanceTask task;
        task.vesselID = vessel.id;
        f.store->addTask(task);
        f.store->snoozeTask(task.id, 3);
        QCOMPARE(f.store->tasks().first().notes, note);
    }

    void dueAlertsFollowTheTask()
    {
        StoreFixture f;
        // The first vessel is selected and the task belongs to the second, so an alert that used
        // the selected vessel would show the wrong name.
        const Vessel selected = f.addVessel(u"Selected"_s);
        const Vessel other = f.addVessel(u"Tender"_s);
        MaintenanceTask task;
        task.vesselID = other.id;
        task.title = u"Anodes"_s;
        task.triggerType = TriggerType::both;
        task.hourSource = HourSource::generator1;
        task.dueAtEngineHours = 400;
        task.dueDate = utc(2031, 5, 2);
        task.recurringDays = 10;
        f.store->addTask(task);
        // A reference, so the checks below see the alerts as they are after each change to the
        // store.
        const DueAlerts &alerts = f.store->dueAlerts();
        QCOMPARE(alerts.pendingDay(task.id), QDate(2031, 5, 2));
        const LocalNotification shown = DueAlerts::notificationFor(task, &other);
        QCOMPARE(shown.identifier, JsonValues::uuidText(task.id));
        QCOMPARE(shown.title, u"Maintenance due: Anodes"_s);
        QCOMPARE(shown.body, u"Vessel: Tender\nGenerator 1 at 400 h"_s); // its own vessel and meter
        Q_UNUSED(selected);

        MaintenanceTask moved = f.store->tasks().first();
        moved.dueDate = utc(2031, 6, 9);
        f.store->updateTask(moved);
        // Changing the due date moves the alert that exists under the task's id; the old day must
        // not remain.
        QCOMPARE(alerts.pendingDay(task.id), QDate(2031, 6, 9));

        MaintenanceTask undated;
        undated.vesselID = other.id;
        f.store->addTask(undated);
        QVERIFY(!alerts.isPending(undated.id));

        completeTask(*f.store, moved, {}, std::nullopt, std::nullopt, {}, {}, {});
        QVERIFY(!alerts.isPending(task.id));
        // The alert passes from the completed task to the next one: 9 June plus 10 days is 19
        // June.
        QCOMPARE(alerts.pendingDay(f.store->tasks().last().id), QDate(2031, 6, 19));

        f.store->deleteVessel(other.id);
        // Deleting the vessel takes its tasks' alerts with it, including that of the next task
        // made above.
        QCOMPARE(alerts.pendingCount(), 0);
        QVERIFY(f.alerts.shown.isEmpty());
    }

    void queriesAndVessels()
    {
        Clock::Override clock(utc(2024, 6, 1), QTimeZone::utc());
        StoreFixture f;
        // With no vessel there is nothing to list, and the query has to return an empty list
        // instead of failing.
        QVERIFY(f.store->filteredTasks(AppViewModel::FilterOption::all).isEmpty());
        QCOMPARE(f.store->selectedFilter(), AppViewModel::FilterOption::overdue);
        const Vessel first = f.addVessel(u"A"_s);
        const Vessel second = f.addVessel(u"B"_s);
        QCOMPARE(f.store->vessels()[0].sortOrder, 0);
        QCOMPARE(f.store->vessels()[1].sortOrder, 1);
        // Adding the second vessel does not move the selection away from the first.
        QCOMPARE(f.store->selectedVesselID(), std::optional(first.id));
        auto task = [&](TaskCategory category, HourSource source, double target) {
            MaintenanceTask t;
            t.vesselID = first.id;
            t.category = category;
            t.hourSource = source;
            t.dueAtEngineHours = target;
            return t;
        };
        // The targets of 900 and 1005 count as overdue and due soon against the engine hours that
        // addVessel gives by default, so changing that default changes the counts below.
        f.store->addTask(task(TaskCategory::hull, HourSource::engine, 900));
        f.store->addTask(task(TaskCategory::hull, HourSource::engine, 900));
        f.store->addTask(task(TaskCategory::engine, HourSource::engine, 1005));
        f.store->addTask(task(TaskCategory::engine, HourSource::generator2, 5)); // generator2 at 0: due soon
        const auto overdue = f.store->tasksByCategory(TaskDueStatus::overdue);
        // Categories come back by display name with a count, and those without an overdue task are
        // left out: the engine tasks do not appear with a zero.
        QCOMPARE(overdue, (QList<std::pair<QString, int>> {{u"Hull"_s, 2}}));
        // The two are the engine task at 1005 and the one counting generator 2, which is measured
        // against its own meter.
        QCOMPARE(f.store->taskCount(TaskDueStatus::dueSoon), 2);
        QCOMPARE(f.store->filteredTasks(AppViewModel::FilterOption::all).size(), 4);

        // Deleting the selected vessel removes its tasks and selects the remaining one. When the
        // last vessel goes, the selection becomes empty and does not keep an id that no longer
        // exists.
        f.store->deleteVessel(first.id);
        QVERIFY(f.store->tasks().isEmpty());
        QCOMPARE(f.store->selectedVesselID(), std::optional(second.id));
        f.store->deleteVessel(second.id);
        QCOMPARE(f.store->selectedVesselID(), std::optional<QUuid>());
    }
};

QTEST_GUILESS_MAIN(TestAppViewModelTasks)
#include "tst_app_view_model_tasks.moc"
