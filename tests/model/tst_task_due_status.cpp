/*
 * Checks how a maintenance task's urgency follows from its due date, its engine-hour target and
 * its completion flag. taskDueIn builds tasks relative to a fixed instant, and the tests pin Clock
 * to an instant of their own before asking for a verdict. The table-driven tests ask twice, once
 * through the task itself and once through judged(), so the two routes cannot drift apart
 * unnoticed. The date and hour limits are first probed separately, then together, and last across
 * daylight-saving changes.
 */
#include "model/Clock.h"
#include "model/DueStatusJudge.h"
#include "model/MaintenanceTask.h"

#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Typed as qint64 so that products such as 30 * day match the offset column; QTest checks the type
// of each streamed value against its column at run time.
constexpr qint64 hour = 3600;
constexpr qint64 day = 24 * hour;

// Noon on a summer day, far from any daylight-saving change.
const QDateTime now(QDate(2025, 6, 15), QTime(12, 0), Qt::UTC);

// Either argument may be absent, which leaves that trigger unset. The due date counts from the
// constant now, so a caller must pin Clock to the same instant or the day count would shift with
// the real date.
MaintenanceTask taskDueIn(std::optional<qint64> seconds, std::optional<double> hourTarget = std::nullopt)
{
    MaintenanceTask t;
    if (seconds)
        t.dueDate = now.addSecs(*seconds);
    t.dueAtEngineHours = hourTarget;
    return t;
}

// A fleet pass judges with a DueStatusJudge made once: it must agree with the task's own verdict.
TaskDueStatus judged(const MaintenanceTask &task, double reading)
{
    // Time and zone are read from Clock at the moment of the call, so the caller's Clock::Override
    // must still be in scope.
    return DueStatusJudge(Clock::now(), Clock::timeZone()).status(task, reading);
}

} // namespace

// Case names in failure messages (the labels do not tell onTrack from notDue).
char *toString(TaskDueStatus status)
{
    // Indexed by the enumerator's numeric value: the order here must match the declaration of
    // TaskDueStatus, and a new case needs an entry or the lookup runs past the end.
    static const char *const names[] = {"overdue", "dueSoon", "onTrack", "notDue", "completed"};
    // QTest releases the returned text with delete[], so it has to be a heap copy and not the
    // literal itself.
    return qstrdup(names[static_cast<int>(status)]);
}

class TestTaskDueStatus : public QObject {
    Q_OBJECT

private slots:
    void labels()
    {
        QCOMPARE(label(TaskDueStatus::overdue), u"Overdue"_s);
        QCOMPARE(label(TaskDueStatus::dueSoon), u"Due Soon"_s);
        QCOMPARE(label(TaskDueStatus::onTrack), u"On Track"_s);
        // Two statuses share one label, so comparing labels could not tell them apart; the other
        // tests compare the enum values.
        QCOMPARE(label(TaskDueStatus::notDue), u"On Track"_s);
        QCOMPARE(label(TaskDueStatus::completed), u"Completed"_s);
    }

    void byDate_data()
    {
        QTest::addColumn<qint64>("offset"); // due date minus now, in seconds
        QTest::addColumn<int>("days");
        QTest::addColumn<TaskDueStatus>("status");

        // Status follows from whole days: below 0 is overdue, 0 to 7 due soon, 8 to 30 on track,
        // 31 and more not due.
        QTest::newRow("a year ago") << -365 * day << -365 << TaskDueStatus::overdue;
        QTest::newRow("25 h ago") << -25 * hour << -1 << TaskDueStatus::overdue;
        QTest::newRow("exactly 1 day ago") << -day << -1 << TaskDueStatus::overdue;
        // Part days are cut toward zero, not rounded down: 86399 seconds ago counts as 0 days,
        // hence due soon, and a task turns overdue only after a full day has passed.
        QTest::newRow("1 s short of a day ago") << -day + 1 << 0 << TaskDueStatus::dueSoon;
        QTest::newRow("5 h ago") << -5 * hour << 0 << TaskDueStatus::dueSoon;
        // The cast is needed because a bare 0 is an int and the column holds qint64.
        QTest::newRow("now") << qint64(0) << 0 << TaskDueStatus::dueSoon;
        // 36 hours is one and a half days and counts as 1.
        QTest::newRow("36 h ahead") << 36 * hour << 1 << TaskDueStatus::dueSoon;
        QTest::newRow("7 d ahead") << 7 * day << 7 << TaskDueStatus::dueSoon;
        QTest::newRow("7 d 23 h ahead") << 7 * day + 23 * hour << 7 << TaskDueStatus::dueSoon;
        QTest::newRow("8 d ahead") << 8 * day << 8 << TaskDueStatus::onTrack;
        QTest::newRow("30 d ahead") << 30 * day << 30 << TaskDueStatus::onTrack;
        QTest::newRow("1 s short of 31 d") << 31 * day - 1 << 30 << TaskDueStatus::onTrack;
        QTest::newRow("31 d ahead") << 31 * day << 31 << TaskDueStatus::notDue;
        QTest::newRow("ten years ahead") << 3653 * day << 3653 << TaskDueStatus::notDue;
    }
    void byDate()
    {
        QFETCH(qint64, offset);
        QFETCH(int, days);
        QFETCH(TaskDueStatus, status);
        Clock::Override clock(now, QTimeZone("UTC"));
        const MaintenanceTask t = taskDueIn(offset);
        QCOMPARE(t.daysUntilDue(), std::optional<int>(days));
        // The task has no hour target, so the reading passed here has no bearing on the verdict.
        QCOMPARE(t.dueStatus(0), status);
        QCOMPARE(judged(t, 0), status);
    }

    void byHours_data()
    {
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("reading");
        QTest::addColumn<TaskDueStatus>("status");
        const double nan = std::numeric_limits<double>::quiet_NaN();

        // What counts is target minus reading: 0 or less is overdue, up to 10 due soon, up to 50
        // on track, above that not due. For example, 1000 - 989.5 leaves 10.5, just past the
        // due-soon limit.
        QTest::newRow("remaining 0") << 1000.0 << 1000.0 << TaskDueStatus::overdue;
        QTest::newRow("passed by 20") << 1000.0 << 1020.0 << TaskDueStatus::overdue;
        QTest::newRow("remaining 0.01") << 1000.0 << 999.99 << TaskDueStatus::dueSoon;
        QTest::newRow("remaining 10") << 1000.0 << 990.0 << TaskDueStatus::dueSoon;
        QTest::newRow("remaining 10.5") << 1000.0 << 989.5 << TaskDueStatus::onTrack;
        QTest::newRow("remaining 50") << 1000.0 << 950.0 << TaskDueStatus::onTrack;
        QTest::newRow("remaining 50.1") << 1000.0 << 949.9 << TaskDueStatus::notDue;
        QTest::newRow("no vessel selected (reading 0)") << 1000.0 << 0.0 << TaskDueStatus::notDue;
        // A reading of 0 is judged like any other number: against a target of 0 nothing remains,
        // so the task is overdue.
        QTest::newRow("target 0 at reading 0") << 0.0 << 0.0 << TaskDueStatus::overdue;
        // NaN on either side makes the remaining hours NaN, for which every ordered comparison is
        // false. Reordering or inverting the limit checks could turn these two rows into false
        // alarms.
        QTest::newRow("reading not a number") << 1000.0 << nan << TaskDueStatus::notDue;
        QTest::newRow("target not a number") << nan << 0.0 << TaskDueStatus::notDue;
    }
    void byHours()
    {
        QFETCH(double, target);
        QFETCH(double, reading);
        QFETCH(TaskDueStatus, status);
        Clock::Override clock(now, QTimeZone("UTC"));
        const MaintenanceTask t = taskDueIn(std::nullopt, target);
        QCOMPARE(t.dueStatus(reading), status);
        QCOMPARE(judged(t, reading), status);
        // An hour target alone never produces a day count.
        QCOMPARE(t.daysUntilDue(), std::nullopt);
    }

    // The more urgent of the two verdicts wins; triggerType and the snooze date play no part.
    void combined_data()
    {
        QTest::addColumn<MaintenanceTask>("task");
        QTest::addColumn<TaskDueStatus>("status");
        // combined() passes the same 1000 as a literal; the hour targets below are chosen around
        // it, so both must change together.
        const double reading = 1000;

        QTest::newRow("no trigger at all") << taskDueIn(std::nullopt) << TaskDueStatus::notDue;
        QTest::newRow("date on track, hours overdue") << taskDueIn(20 * day, 1000) << TaskDueStatus::overdue;
        // 60 days alone would be not due, but 1005 - 1000 leaves 5 hours, which is due soon and
        // wins.
        QTest::newRow("date not due, hours due soon") << taskDueIn(60 * day, 1005) << TaskDueStatus::dueSoon;
        QTest::newRow("date overdue, hours not due") << taskDueIn(-2 * day, 5000) << TaskDueStatus::overdue;
        QTest::newRow("date due soon, hours on track") << taskDueIn(3 * day, 1040) << TaskDueStatus::dueSoon;
        QTest::newRow("date not due, hours on track") << taskDueIn(40 * day, 1040) << TaskDueStatus::onTrack;

        // Only the hours can make this task overdue: the target of 990 was passed by 10, while the
        // date is 60 days off. The next task mirrors it, with the date passed and 4000 hours left.
        MaintenanceTask dateOnly = taskDueIn(60 * day, 990);
        dateOnly.triggerType = TriggerType::date;
        QTest::newRow("date trigger still judged by hours") << dateOnly << TaskDueStatus::overdue;
        MaintenanceTask hoursOnly = taskDueIn(-3 * day, 5000);
        hoursOnly.triggerType = TriggerType::engineHours;
        QTest::newRow("hour trigger still judged by date") << hoursOnly << TaskDueStatus::overdue;

        MaintenanceTask snoozed = taskDueIn(-2 * day);
        snoozed.snoozedUntil = now.addDays(5);
        QTest::newRow("snoozed, passed two days ago") << snoozed << TaskDueStatus::overdue;

        // Both triggers are overdue here (a year late, and a target of 999 against 1000), so the
        // row shows that completion is decided before either is considered.
        MaintenanceTask done = taskDueIn(-365 * day, reading - 1);
        done.isCompleted = true;
        QTest::newRow("completed, a year overdue") << done << TaskDueStatus::completed;
        MaintenanceTask doneUntriggered = taskDueIn(std::nullopt);
        doneUntriggered.isCompleted = true;
        QTest::newRow("completed, no trigger") << doneUntriggered << TaskDueStatus::completed;

        // Dates out of any sensible range (a damaged cache) still land on the right side.
        MaintenanceTask ancient;
        // 1e15 seconds is about 11.6 billion days, more than a 32-bit int can hold. A plain
        // narrowing of the day count could flip its sign and put the task on the wrong side.
        ancient.dueDate = JsonValues::fromReferenceSeconds(-1e15);
        QTest::newRow("due thirty million years ago") << ancient << TaskDueStatus::overdue;
        MaintenanceTask distant;
        distant.dueDate = JsonValues::fromReferenceSeconds(1e15);
        QTest::newRow("due in thirty million years") << distant << TaskDueStatus::notDue;
        MaintenanceTask unreadable;
        // The optional holds a value, but that value is an invalid QDateTime. This differs from
        // having no due date, which would be not due.
        unreadable.dueDate = QDateTime();
        QTest::newRow("a due date without a day count reads 0 days") << unreadable << TaskDueStatus::dueSoon;
    }
    void combined()
    {
        QFETCH(MaintenanceTask, task);
        QFETCH(TaskDueStatus, status);
        Clock::Override clock(now, QTimeZone("UTC"));
        QCOMPARE(task.dueStatus(1000), status);
        QCOMPARE(judged(task, 1000), status);
    }

    // A day is a calendar day of the current zone: 23 or 25 hours long across a daylight-saving
    // change, and the count does not move to the start of either day.
    void dayCountAcrossDaylightSaving_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("nowLocal"); // wall-clock times in the zone
        QTest::addColumn<QDateTime>("dueLocal");
        QTest::addColumn<int>("days");
        QTest::addColumn<TaskDueStatus>("status");

        // Used only as a carrier for date and time: the value is in the machine's local zone, and
        // the test rebuilds it in the row's zone.
        const auto at
            = [](int y, int m, int d, int h, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
        const QByteArray berlin = "Europe/Berlin"; // 2025: clocks go forward 30 Mar, back 26 Oct
        const QByteArray newYork = "America/New_York"; // 2025: forward 9 Mar, back 2 Nov

        QTest::newRow("Berlin spring: 23 h is one day")
            << berlin << at(2025, 3, 29, 12) << at(2025, 3, 30, 12) << 1 << TaskDueStatus::dueSoon;
        QTest::newRow("Berlin spring: 22 h 59 is none")
            << berlin << at(2025, 3, 29, 12) << at(2025, 3, 30, 11, 59) << 0 << TaskDueStatus::dueSoon;
        // 24.5 hours pass, yet the wall clock has not reached noon again, so the day is
        // incomplete. Dividing seconds by 86400 would give 1.
        QTest::newRow("Berlin autumn: 24 h 30 is none")
            << berlin << at(2025, 10, 25, 12) << at(2025, 10, 26, 11, 30) << 0 << TaskDueStatus::dueSoon;
        QTest::newRow("Berlin autumn: 25 h is one day")
            << berlin << at(2025, 10, 25, 12) << at(2025, 10, 26, 12) << 1 << TaskDueStatus::dueSoon;
        // Here the count decides the status: elapsed time alone would give 7 days and due soon,
        // the calendar gives 8 and on track. The 31-day row does the same at the limit between on
        // track and not due.
        QTest::newRow("Berlin: 8 calendar days in 7 d 23 h")
            << berlin << at(2025, 3, 24, 12) << at(2025, 4, 1, 12) << 8 << TaskDueStatus::onTrack;
        QTest::newRow("Berlin: 31 calendar days in 30 d 23 h")
            << berlin << at(2025, 3, 20, 12) << at(2025, 4, 20, 12) << 31 << TaskDueStatus::notDue;
        QTest::newRow("New York spring: 23 h behind is a day overdue")
            << newYork << at(2025, 3, 10, 12) << at(2025, 3, 9, 12) << -1 << TaskDueStatus::overdue;
        QTest::newRow("New York spring: 22 h 30 behind is none")
            << newYork << at(2025, 3, 10, 12) << at(2025, 3, 9, 12, 30) << 0 << TaskDueStatus::dueSoon;
        QTest::newRow("New York autumn: 24 h 30 behind is none")
            << newYork << at(2025, 11, 2, 12) << at(2025, 11, 1, 12, 30) << 0 << TaskDueStatus::dueSoon;
        // The same 25-hour day seen backwards: a full calendar day behind gives -1 and overdue,
        // while half an hour less, in the row before, still gives 0.
        QTest::newRow("New York autumn: 25 h behind is a day")
            << newYork << at(2025, 11, 2, 12) << at(2025, 11, 1, 12) << -1 << TaskDueStatus::overdue;
    }
    void dayCountAcrossDaylightSaving()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, nowLocal);
        QFETCH(QDateTime, dueLocal);
        QFETCH(int, days);
        QFETCH(TaskDueStatus, status);
        const QTimeZone tz(zone);
        // On a system without this zone the row is skipped instead of failing; rows for other
        // zones still run.
        if (!tz.isValid())
            QSKIP("time zone data not installed");
        const QDateTime nowAt(nowLocal.date(), nowLocal.time(), tz);
        const QDateTime dueAt(dueLocal.date(), dueLocal.time(), tz);

        // Both the current time and the due date are handed over in UTC, so the zone given to the
        // override is the only source for the length of a day.
        Clock::Override clock(nowAt.toUTC(), tz);
        MaintenanceTask t;
        t.dueDate = dueAt.toUTC();
        QCOMPARE(t.daysUntilDue(), std::optional<int>(days));
        QCOMPARE(t.dueStatus(0), status);
        QCOMPARE(judged(t, 0), status);
    }

    void noDueDateHasNoDayCount()
    {
        Clock::Override clock(now, QTimeZone("UTC"));
        // The target of 10 hours is there to show that it does not stand in for a missing date.
        QCOMPARE(taskDueIn(std::nullopt, 10).daysUntilDue(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestTaskDueStatus)
#include "tst_task_due_status.moc"
