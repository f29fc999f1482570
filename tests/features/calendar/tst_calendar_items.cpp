/*
 * Checks how the calendar's indexes are worked out from plain data, without a window. The index
 * tests fill a CalendarFixture's sources, call build() and look up days in the maps it returns,
 * while the month grid, the weekday names and the due texts come from static functions called
 * directly. Cells read the maps by date; the selected day's panel reads dayTasks() and
 * dayBirthdays(), which sort by their own rules. The expected days are counted from the fixture's
 * noon on 1 June 2026, so moving that moment moves nearly every expectation here.
 */
#include "CalendarFixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList titles(const QList<MaintenanceTask> &tasks)
{
    QStringList out;
    for (const MaintenanceTask &t : tasks)
        out.append(t.title);
    return out;
}

QDate day(int month, int d, int year = 2026)
{
    return QDate(year, month, d);
}

} // namespace

class TestCalendarItems : public QObject {
    Q_OBJECT
private slots:
    void monthDays_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<int>("leading");
        QTest::addColumn<int>("count");
        // February 2026 begins on a Sunday: no empty slot with Sunday first, six with Monday first.
        QTest::newRow("Feb 2026, Sunday first") << day(2, 1) << 1 << 0 << 28;
        // Six empty slots and 28 days make 34, which is filled up to whole week rows: 35.
        QTest::newRow("Feb 2026, Monday first") << day(2, 1) << 2 << 6 << 35;
        // August 2026 begins on a Saturday, the day before Sunday: 6 leading and 5 trailing slots.
        QTest::newRow("Aug 2026, Sunday first") << day(8, 1) << 1 << 6 << 42;
        // Five empty slots and 31 days make 36, one more than five rows hold, so the grid takes a
        // sixth row and ends with six empty slots.
        QTest::newRow("Aug 2026, Monday first") << day(8, 1) << 2 << 5 << 42;
        // 1 February 2024 is a Thursday, three slots after Monday; 3 + 29 = 32, filled up to 35.
        QTest::newRow("Feb 2024 leap, Monday first") << day(2, 1, 2024) << 2 << 3 << 35;
    }
    void monthDays()
    {
        QFETCH(QDate, month);
        QFETCH(int, firstWeekday);
        QFETCH(int, leading);
        QFETCH(int, count);
        const QList<std::optional<QDate>> days = CalendarItems::monthDays(month, firstWeekday);
        // The size is compared first because a failed QCOMPARE leaves the method, which keeps the
        // indexing below within the list.
        QCOMPARE(days.size(), count);
        for (int i = 0; i < leading; ++i)
            QVERIFY(!days[i]);
        QCOMPARE(days[leading], std::optional(QDate(month.year(), month.month(), 1)));
        // With 6 leading slots and 28 days the last day is at index 33, and index 34 is the one
        // empty slot after it.
        const int last = leading + month.daysInMonth() - 1;
        QCOMPARE(days[last], std::optional(QDate(month.year(), month.month(), month.daysInMonth())));
        for (int i = last + 1; i < count; ++i)
            QVERIFY(!days[i]);
    }

    // Weekdays are numbered here from 1 for Sunday, with 2 for Monday. Qt::DayOfWeek differs: it
    // has 1 for Monday and 7 for Sunday, so the two must not be mixed.
    void weekdaySymbolsStartAtTheFirstWeekday()
    {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(CalendarItems::weekdaySymbols(english, 1),
            (QStringList {u"Sun"_s, u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s}));
        QCOMPARE(CalendarItems::weekdaySymbols(english, 2).first(), u"Mon"_s);
        QCOMPARE(CalendarItems::weekdaySymbols(english, 2).last(), u"Sun"_s);
    }

    // Each title names the case its task stands for. Overdue dates and hour-only tasks that are
    // nearly due gather on today; a task with a date still to come stays on that date, even when
    // its engine hours have run out.
    void tasksAreOnTheirDays()
    {
        CalendarFixture f;
        const QDateTime now = CalendarFixture::fixedNow();
        f.task(u"due yesterday"_s, now.addDays(-1));
        f.task(u"due in 10 days"_s, now.addDays(10));
        f.task(u"due earlier today"_s, now.addSecs(-3600));
        f.task(u"hours, due soon"_s, std::nullopt, 1005);
        f.task(u"hours, on track"_s, std::nullopt, 1030);
        f.task(u"date in 20 days, hours overdue"_s, now.addDays(20), 990);
        f.task(u"done"_s, now);
        // Set on the stored task, since task() hands back a copy.
        f.sources.tasks.last().isCompleted = true;
        f.task(u"other vessel"_s, now);
        f.sources.tasks.last().vesselID = f.otherVessel;
        f.task(u"snoozed"_s, now.addDays(3));
        f.sources.tasks.last().snoozedUntil = now.addDays(30);

        const CalendarIndexes indexes = f.build();
        // With the meter at 1000, the task due at 1005 hours is on today. The one due at 1030 is
        // on no day checked here, though it counts among the open tasks below.
        QCOMPARE(titles(indexes.tasksByDate.value(CalendarFixture::today())),
            (QStringList {u"due yesterday"_s, u"due earlier today"_s, u"hours, due soon"_s}));
        QCOMPARE(titles(indexes.tasksByDate.value(day(6, 11))), QStringList {u"due in 10 days"_s});
        QCOMPARE(titles(indexes.tasksByDate.value(day(6, 21))), QStringList {u"date in 20 days, hours overdue"_s});
        // Snoozing until 1 July does not move the task: it stays on its due date, three days
        // ahead.
        QCOMPARE(titles(indexes.tasksByDate.value(day(6, 4))), QStringList {u"snoozed"_s});
        QCOMPARE(indexes.allTasks.size(), 7); // open tasks of the vessel, snoozed and hour-only ones included
        // The three counts add up to the seven open tasks, 2 + 3 + 2, so each task has one status.
        QCOMPARE(indexes.overdueCount, 2);
        QCOMPARE(indexes.dueSoonCount, 3);
        QCOMPARE(indexes.onTrackCount, 2);
    }

    // The character codes are 65 for A, 97 for a and 98 for b, so capitals come before small
    // letters whatever the locale. The tasks are added in another order to show that the list is
    // sorted.
    void selectedDayTasksSortByCharacterCode()
    {
        CalendarFixture f;
        for (const QString &title : {u"b"_s, u"A"_s, u"a"_s})
            f.task(title, CalendarFixture::fixedNow().addDays(2));
        QCOMPARE(titles(f.build().dayTasks(day(6, 3))), (QStringList {u"A"_s, u"a"_s, u"b"_s}));
    }

    void noVesselShowsNoTasksButEveryonesBirthdaysAndEvents()
    {
        CalendarFixture f;
        f.task(u"due"_s, CalendarFixture::fixedNow());
        CrewMember crew;
        crew.vesselID = f.otherVessel;
        crew.firstName = u"Ann"_s;
        crew.dateOfBirth = QDateTime(QDate(1990, 6, 3), QTime(0, 0), Qt::UTC);
        f.sources.crewMembers = {crew};
        // Without a vessel the tasks are empty, but birthdays are no longer filtered by vessel, so
        // the other vessel's crew member appears.
        f.sources.vesselID.reset();
        const CalendarIndexes indexes = f.build();
        QVERIFY(indexes.allTasks.isEmpty());
        QVERIFY(indexes.tasksByDate.isEmpty());
        QCOMPARE(indexes.birthdaysByDate.value(day(6, 3)).size(), 1);
        f.sources.vesselID = f.vessel;
        QVERIFY(f.build().birthdaysByDate.isEmpty()); // another vessel's crew
    }

    // A check falls due its interval after the latest record of this vessel. Unlike an overdue
    // task, an overdue check stays on the day it fell due and is not moved to today; only a check
    // without any record is put on today.
    void ismChecksFallDueAfterTheirLatestRecord()
    {
        CalendarFixture f;
        ISMCheckDefinition drill {QUuid::createUuid(), u"Fire Drill"_s, u"Drills"_s, u"flame.fill"_s, 30, true, true, {}};
        ISMCheckDefinition raft {QUuid::createUuid(), u"Life Raft Inspection"_s, u"Equipment"_s, u"lifepreserver"_s, 365, true, true, {}};
        ISMCheckDefinition never {QUuid::createUuid(), u"Security Drill"_s, u"Drills"_s, u"lock"_s, 90, true, true, {}};
        f.sources.scheduledChecks = {drill, raft, never};
        const QDateTime now = CalendarFixture::fixedNow();
        const auto record = [&f](std::optional<QUuid> definition, const QString &title, const QDateTime &done,
                                QUuid vessel) {
            ISMRecord r;
            r.vesselID = vessel;
            r.checkDefinitionID = definition;
            r.checkTitle = title;
            r.completedDate = done;
            r.passed = false; // a failed check still counts as done
            f.sources.ismRecords.append(r);
        };
        record(drill.id, u"Fire Drill"_s, now.addDays(-40), f.vessel);
        // The older record must lose: counted from it, the drill would have been due on 12 May and
        // not on the 22nd.
        record(drill.id, u"Fire Drill"_s, now.addDays(-50), f.vessel);
        record(std::nullopt, u"Life Raft Inspection"_s, now.addDays(-300), f.vessel); // matched by title
        // If the other vessel's record counted, the raft would be due in 355 days instead of 65.
        record(raft.id, u"Life Raft Inspection"_s, now.addDays(-10), f.otherVessel);

        const CalendarIndexes indexes = f.build();
        // Done 40 days ago, on 22 April; 30 days later is 22 May, ten days before today.
        const QList<ISMScheduleItem> overdue = indexes.ismItemsByDate.value(day(5, 22));
        QCOMPARE(overdue.size(), 1);
        QCOMPARE(overdue[0].definition.title, u"Fire Drill"_s);
        QCOMPARE(overdue[0].daysDue, qint64(-10));
        QCOMPARE(*overdue[0].lastCompleted, now.addDays(-40));
        // Done 300 days ago with an interval of 365 days leaves 65, which is 5 August. On an empty
        // list value(0) gives a default item, so a missing check fails the comparison instead of
        // reading out of range.
        QCOMPARE(indexes.ismItemsByDate.value(day(8, 5)).value(0).daysDue, qint64(65));
        const QList<ISMScheduleItem> today = indexes.ismItemsByDate.value(CalendarFixture::today());
        QCOMPARE(today.size(), 1);
        QCOMPARE(today[0].definition.title, u"Security Drill"_s);
        QCOMPARE(today[0].daysDue, qint64(0));
        QVERIFY(!today[0].lastCompleted);
    }

    // The age is the shown year less the birth year. An invalid shown date marks a row where no
    // birthday is expected at all.
    void birthdays_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<int>("age");
        QTest::newRow("35th") << QDate(1990, 3, 15) << 2025 << QDate(2025, 3, 15) << 35;
        QTest::newRow("birth year") << QDate(1980, 3, 15) << 1980 << QDate(1980, 3, 15) << 0;
        QTest::newRow("29 Feb, leap year") << QDate(1992, 2, 29) << 2024 << QDate(2024, 2, 29) << 32;
        // 2025 has no 29 February, so the birthday moves back to the 28th and stays in its month.
        QTest::newRow("29 Feb, common year") << QDate(1992, 2, 29) << 2025 << QDate(2025, 2, 28) << 33;
        QTest::newRow("before birth") << QDate(1990, 3, 15) << 1985 << QDate() << 0;
    }
    void birthdays()
    {
        QFETCH(QDate, born);
        QFETCH(int, year);
        QFETCH(QDate, shown);
        QFETCH(int, age);
        CalendarFixture f;
        CrewMember crew;
        crew.vesselID = f.vessel;
        // The spaces around the name are there to be trimmed: the event must read "Ann".
        crew.firstName = u" Ann "_s;
        crew.dateOfBirth = QDateTime(born, QTime(0, 0), Qt::UTC);
        f.sources.crewMembers = {crew};
        const CalendarIndexes indexes = f.build(year);
        // Before the birth year nothing may be listed on any day, so the whole map is checked.
        if (!shown.isValid()) {
            QVERIFY(indexes.birthdaysByDate.isEmpty());
            return;
        }
        const QList<BirthdayEvent> list = indexes.birthdaysByDate.value(shown);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].name, u"Ann"_s);
        QCOMPARE(list[0].age, age);
    }

    void birthdayNamesAndOrder()
    {
        CalendarFixture f;
        const QDateTime born(QDate(1990, 6, 3), QTime(0, 0), Qt::UTC);
        CrewMember nameless;
        nameless.vesselID = f.vessel;
        nameless.dateOfBirth = born;
        CrewMember zed;
        zed.vesselID = f.vessel;
        zed.firstName = u"Zed"_s;
        zed.dateOfBirth = born;
        GuestProfile guest(f.vessel);
        guest.dateOfBirth = born;
        f.sources.crewMembers = {nameless, zed};
        f.sources.guestProfiles = {guest};
        const CalendarIndexes indexes = f.build();
        QStringList inCell;
        for (const BirthdayEvent &b : indexes.birthdaysByDate.value(day(6, 3)))
            inCell.append(b.name);
        // The cell lists the crew first, in their source order, and then the guest.
        QCOMPARE(inCell, (QStringList {u"Unknown"_s, u"Zed"_s, u"Unnamed Guest"_s}));
        QStringList inPanel;
        for (const BirthdayEvent &b : indexes.dayBirthdays(day(6, 3)))
            inPanel.append(b.name);
        // The panel sorts by name across crew and guests, so the guest comes before Zed.
        QCOMPARE(inPanel, (QStringList {u"Unknown"_s, u"Unnamed Guest"_s, u"Zed"_s}));
    }

    void eventRunsAndChipFlags()
    {
        CalendarFixture f;
        // Only 71 hours long, yet it is on four days: the run is counted by calendar days, not by
        // elapsed time.
        CalendarEvent run(f.vessel, u"Haul-out"_s, QDateTime(day(6, 5), QTime(9, 0), Qt::UTC),
            QDateTime(day(6, 8), QTime(8, 0), Qt::UTC), false, {}, {});
        CalendarEvent open(f.vessel, u"No end"_s, QDateTime(day(6, 10), QTime(9, 0), Qt::UTC),
            QDateTime(day(6, 9), QTime(9, 0), Qt::UTC), false, {}, {});
        // Runs for 21 days in the data, but the index places it on the first 15 only, 1 to 15
        // July.
        CalendarEvent long20(f.vessel, u"Yard period"_s, QDateTime(day(7, 1), QTime(9, 0), Qt::UTC),
            QDateTime(day(7, 21), QTime(9, 0), Qt::UTC), false, {}, {});
        f.sources.calendarEvents = {run, open, long20};
        const CalendarIndexes indexes = f.build();
        // 5 June 2026 is a Friday; the run crosses the week row after Saturday the 6th.
        const auto flags = [&](const QDate &date) {
            const QList<EventChipInfo> chips = indexes.eventChips(date, f.settings);
            if (chips.isEmpty())
                return QString();
            const EventChipInfo &c = chips[0];
            QString text;
            text += QChar(c.isStartOfRun ? u'S' : u'-');
            text += QChar(c.isEndOfRun ? u'E' : u'-');
            text += QChar(c.isStartOfWeek ? u'W' : u'-');
            text += QChar(c.isEndOfWeek ? u'L' : u'-');
            return text;
        };
        QCOMPARE(flags(day(6, 5)), u"S---"_s);
        QCOMPARE(flags(day(6, 6)), u"---L"_s);
        QCOMPARE(flags(day(6, 7)), u"--W-"_s);
        QCOMPARE(flags(day(6, 8)), u"-E--"_s);
        QCOMPARE(flags(day(6, 9)), QString());
        QCOMPARE(flags(day(6, 10)), u"SE--"_s); // an end before the start: its first day only
        QCOMPARE(indexes.eventsByDate.value(day(7, 15)).size(), 1); // the 15th day
        // The 15th day is where the listing stops, not where the event ends, so it is not marked
        // as the end of the run.
        QVERIFY(!indexes.eventChips(day(7, 15), f.settings)[0].isEndOfRun);
        QVERIFY(!indexes.eventsByDate.contains(day(7, 16)));

        // The week flags are worked out on each eventChips() call from the settings passed in, so
        // the same indexes serve without another build().
        f.settings.firstWeekday = 2; // Monday first: Sunday closes the row
        QCOMPARE(flags(day(6, 7)), u"---L"_s);
        QCOMPARE(flags(day(6, 8)), u"-EW-"_s);

        const EventChipInfo a {run, true, false, false, false};
        EventChipInfo b = a;
        b.isEndOfWeek = true;
        QVERIFY(a != b);
        // The id takes in the flags, so two chips of the same event that are drawn differently do
        // not share an id.
        QVERIFY(a.id() != b.id());
        QCOMPARE(a.id(), run.id.toString(QUuid::WithoutBraces).toUpper() + u"_true_false_false_false"_s);
    }

    // Days are whole spans of 24 hours, cut towards zero: 30 hours give 1 and 50 hours ago give 2.
    // Anything within a day either way is "Due today", even 20 hours ahead, which is already
    // tomorrow's date.
    void dueTexts_data()
    {
        QTest::addColumn<qint64>("hoursAhead");
        QTest::addColumn<QString>("expected");
        QTest::newRow("30 h ahead") << qint64(30) << u"In 1d"_s;
        QTest::newRow("20 h ahead") << qint64(20) << u"Due today"_s;
        QTest::newRow("20 h ago") << qint64(-20) << u"Due today"_s;
        QTest::newRow("50 h ago") << qint64(-50) << u"Overdue 2d"_s;
    }
    void dueTexts()
    {
        QFETCH(qint64, hoursAhead);
        QFETCH(QString, expected);
        CalendarFixture f;
        const MaintenanceTask t = f.task(u"t"_s, CalendarFixture::fixedNow().addSecs(hoursAhead * 3600));
        QCOMPARE(CalendarItems::taskDueText(t, CalendarFixture::fixedNow(), CalendarFixture::utc()), expected);
        // Checks have their own wording and take a finished day count, negative once overdue.
        QCOMPARE(CalendarItems::ismDueText(14), u"Due in 14d"_s);
        QCOMPARE(CalendarItems::ismDueText(-1), u"Overdue by 1d"_s);
        QCOMPARE(CalendarItems::ismDueText(0), u"Due today"_s);
    }
};

// Starts a QCoreApplication only. A test that makes a widget needs QTEST_MAIN, as a QWidget cannot
// exist without a QApplication.
QTEST_GUILESS_MAIN(TestCalendarItems)
#include "tst_calendar_items.moc"
