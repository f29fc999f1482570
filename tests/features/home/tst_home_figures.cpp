/*
 * Checks the calculations behind the home screen, from greeting, fleet totals and task counts to
 * documents, ISM, fuel, today's list and the crew board card, by comparing them with figures
 * worked out by hand. The small builders below make model objects that are tied together by vessel
 * id, and the tests pass them in as plain lists. The current time and zone are fixed values handed
 * to the functions, with Clock::Override where a function takes none, so results do not depend on
 * the machine or the day. Tests with a matching _data function run once per row of its table.
 */
#include "features/home/HomeFigures.h"
#include "features/home/TaskDonutRing.h"
#include "model/Clock.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace HomeFigures;

namespace {

const QTimeZone utc = QTimeZone::utc();
// Built from utc, so it must stay below it: globals in one file are initialised from top to
// bottom.
const QDateTime noon(QDate(2026, 6, 10), QTime(12, 0), utc);

// The tests tell vessels apart by id, so two calls must give two ids even for equal names. Tests
// that depend on a meter reading pass their own hours instead of the default.
Vessel vessel(const QString &name, double engineHours = 1000)
{
    return Vessel(name, u"Motor yacht"_s, 80, engineHours);
}

// An empty due gives a task without a date. Only the owner's id is stored, so the owner may be
// left out of the fleet later to make the task an orphan.
MaintenanceTask task(const Vessel &owner, std::optional<QDateTime> due, bool completed = false)
{
    MaintenanceTask t;
    t.vesselID = owner.id;
    t.title = u"Task"_s;
    t.dueDate = due;
    t.isCompleted = completed;
    return t;
}

ShipDocument document(const QString &title, std::optional<QDateTime> expiry)
{
    ShipDocument d;
    d.title = title;
    d.expiryDate = expiry;
    return d;
}

// Keeps the order of the list, so comparing titles checks the sorting as well as the selection.
QStringList titles(const QList<ShipDocument> &documents)
{
    QStringList out;
    for (const auto &d : documents)
        out.append(d.title);
    return out;
}

} // namespace

class TestHomeFigures : public QObject {
    Q_OBJECT
private slots:
    void greeting_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("displayName");
        // Optional because a missing e-mail and an empty one differ: the first greets "Captain",
        // the second gives an empty name and so two spaces in a row.
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<QString>("expected");
        const std::optional<QString> none;
        // The times sit on the edges of the parts of the day: 11:59 and 12:00, then 16:59 and
        // 17:00. Night has begun at 21:00 and is over by 00:30, which is morning again.
        QTest::newRow("11:59 morning") << 11 << 59 << u"Ana"_s << none << u"Good Morning, Ana \u2600\uFE0F"_s;
        QTest::newRow("12:00 afternoon") << 12 << 0 << u"Ana"_s << none << u"Good Afternoon, Ana \u26F5\uFE0F"_s;
        QTest::newRow("16:59 afternoon") << 16 << 59 << u"Ana"_s << none << u"Good Afternoon, Ana \u26F5\uFE0F"_s;
        QTest::newRow("17:00 evening") << 17 << 0 << u"Ana"_s << none << u"Good Evening, Ana \U0001F305"_s;
        QTest::newRow("21:00 night") << 21 << 0 << u"Ana"_s << none << u"Good Night, Ana \U0001F319"_s;
        QTest::newRow("00:30 morning") << 0 << 30 << u"Ana"_s << none << u"Good Morning, Ana \u2600\uFE0F"_s;
        // Spaces and tabs around a stored name are dropped, but the name is otherwise left as
        // typed, in lower case and with its double space.
        QTest::newRow("inner spaces kept") << 9 << 0 << u" \tana  maria "_s << none
                                           << u"Good Morning, ana  maria \u2600\uFE0F"_s;
        // A name of spaces alone counts as missing. The part of the e-mail before the @ then
        // stands in, with each word capitalised and its other letters made small: "jOHN smith"
        // becomes "John Smith".
        QTest::newRow("blank name: e-mail") << 9 << 0 << u"   "_s << std::optional(u"jOHN smith@x.io"_s)
                                            << u"Good Morning, John Smith \u2600\uFE0F"_s;
        QTest::newRow("e-mail without @") << 9 << 0 << u""_s << std::optional(u"skipper"_s)
                                          << u"Good Morning, Skipper \u2600\uFE0F"_s;
        QTest::newRow("empty e-mail") << 9 << 0 << u""_s << std::optional(u""_s) << u"Good Morning,  \u2600\uFE0F"_s;
        QTest::newRow("nothing stored") << 9 << 0 << u""_s << none << u"Good Morning, Captain \u2600\uFE0F"_s;
    }
    void greeting()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, displayName);
        QFETCH(std::optional<QString>, email);
        QFETCH(QString, expected);
        const QDateTime at(QDate(2026, 6, 10), QTime(hour, minute), utc);
        // The namespace must be spelled out here, as the test function of the same name would
        // otherwise hide the one being tested.
        QCOMPARE(HomeFigures::greeting(at, utc, displayName, email), expected);
    }

    void fleetFiguresCountOnlyTheFleet()
    {
        const Vessel a = vessel(u"A"_s, 100.5);
        const Vessel b = vessel(u"B"_s, 20);
        // Never passed as part of the fleet, so its task and its 999 miles must not reach any
        // total.
        const Vessel gone = vessel(u"Gone"_s);
        ShipsLogEntry withAll;
        withAll.vesselID = a.id;
        withAll.distanceNM = 1234.5;
        withAll.hoursUnderway = 2.25;
        withAll.fuelUsedGallons = 40;
        // Has a distance but no hours or fuel. It still counts as a trip, and the missing values
        // add nothing.
        ShipsLogEntry bare;
        bare.vesselID = b.id;
        bare.distanceNM = 0.4;
        ShipsLogEntry orphan;
        orphan.vesselID = gone.id;
        orphan.distanceNM = 999;
        const QList<MaintenanceTask> tasks {task(a, {}), task(a, {}, true), task(gone, {})};
        const auto totals = fleetTotals({a, b}, tasks, {withAll, bare, orphan});
        QCOMPARE(totals.vessels, 2);
        // Of the three tasks one is completed and one belongs to the missing vessel, which leaves
        // one.
        QCOMPARE(totals.openTasks, 1);
        QCOMPARE(totals.trips, 2);
        // 1234.5 + 0.4. QCOMPARE allows for tiny rounding differences between doubles, so the sum
        // need not match bit for bit.
        QCOMPARE(totals.distanceNM, 1234.9);
        QCOMPARE(totals.underwayHours, 2.25);
        QCOMPARE(totals.fuelUsedGallons, 40.0);
        QCOMPARE(totals.engineHours, 120.5); // the meters, as "Eng Hours" says
        const auto rows = vesselLogFigures({a, b}, {withAll, bare, orphan});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].trips, 1);
        QCOMPARE(rows[1].underwayHours, 0.0);
        // With an empty fleet every log entry is an orphan, even one that has all its values.
        QCOMPARE(fleetTotals({}, tasks, {withAll}).trips, 0);
    }

    void staleThreshold_data()
    {
        QTest::addColumn<std::optional<qint64>>("secondsAgo");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QString>("message");
        QTest::newRow("never") << std::optional<qint64>() << true
                               << u"<b>A&lt;b&gt;</b> — engine hours have never been updated"_s;
        // 30 × 86,400 seconds is 2,592,000. The limit itself is not yet stale; one second more is,
        // although both messages say 30 days.
        QTest::newRow("exactly 30 days") << std::optional<qint64>(2'592'000) << false
                                         << u"<b>A&lt;b&gt;</b> — engine hours last updated 30 days ago"_s;
        QTest::newRow("one second more") << std::optional<qint64>(2'592'001) << true
                                         << u"<b>A&lt;b&gt;</b> — engine hours last updated 30 days ago"_s;
        // Part days are cut off, not rounded: 45.7 days read as 45.
        QTest::newRow("45.7 days") << std::optional<qint64>(qint64(45.7 * 86400)) << true
                                   << u"<b>A&lt;b&gt;</b> — engine hours last updated 45 days ago"_s;
        QTest::newRow("one day") << std::optional<qint64>(86400) << false
                                 << u"<b>A&lt;b&gt;</b> — engine hours last updated 1 day ago"_s;
        // A time one hour ahead, as a wrong device clock could give, reads as 0 days and not as a
        // negative number.
        QTest::newRow("future") << std::optional<qint64>(-3600) << false
                                << u"<b>A&lt;b&gt;</b> — engine hours last updated 0 days ago"_s;
    }
    void staleThreshold()
    {
        QFETCH(std::optional<qint64>, secondsAgo);
        QFETCH(bool, stale);
        QFETCH(QString, message);
        // The message is rich text with the name in bold, so the angle brackets in the name must
        // come out escaped or they would be read as a tag.
        Vessel v = vessel(u"A<b>"_s);
        // No value leaves the time unset, which is the "never updated" case.
        if (secondsAgo)
            v.engineHoursUpdatedAt = noon.addSecs(-*secondsAgo);
        QCOMPARE(staleVessels({v}, noon).size(), stale ? 1 : 0);
        QCOMPARE(staleHoursMessage(v, noon), message);
    }

    void tasksAreJudgedOnTheirOwnMeter()
    {
        Vessel v = vessel(u"A"_s, 100);
        v.generator1Hours = 990;
        // 990 against a target of 1000 leaves 10 hours, so this task is due soon. The next one has
        // the same target on the engine meter, which stands at 100, so 900 hours remain and it is
        // on track.
        MaintenanceTask byGenerator = task(v, {});
        byGenerator.hourSource = HourSource::generator1;
        byGenerator.dueAtEngineHours = 1000;
        MaintenanceTask byEngine = task(v, {});
        byEngine.dueAtEngineHours = 1000;
        MaintenanceTask undated = task(v, {});
        MaintenanceTask done = task(v, noon.addDays(-3), true);
        // vesselTaskCounts() and fleetTaskCounts() take no time, so the clock is fixed for the
        // rest of this test.
        Clock::Override clock(noon, utc);
        const auto counts = vesselTaskCounts(v, {byGenerator, byEngine, undated, done});
        QCOMPARE(counts.dueSoon, 1); // the generator is 10 hours short of its target
        QCOMPARE(counts.onTrack, 2);
        // The completed task is left out of the total, though its date has passed. The undated one
        // counts as on track.
        QCOMPARE(counts.total, 3);
        // A task whose vessel is gone is judged at a reading of 0.
        const auto fleet = fleetTaskCounts({}, {byGenerator, task(v, noon.addDays(-2))});
        // At a reading of 0 the generator task has 1000 hours to go and is not overdue. The other
        // is overdue by its date, which needs no vessel.
        QCOMPARE(fleet.overdue, 1);
        QCOMPARE(fleet.total, 2);
    }

    // Marks judged again for the rows edited in place, and moved for rows removed and added, give
    // the figures of a pass over every task; a change of the selected vessel needs no judging at all.
    void marksFollowEditsInPlace()
    {
        Vessel a = vessel(u"A"_s, 100);
        Vessel b = vessel(u"B"_s, 100);
        QList<MaintenanceTask> tasks {task(a, noon.addDays(-2)), task(a, noon.addDays(3)), task(a, noon.addDays(20)),
            task(b, noon.addDays(-1)), task(b, noon.addDays(60)), task(a, noon.addDays(5))};
        for (qsizetype i = 0; i < tasks.size(); ++i)
            tasks[i].title = u"Task %1"_s.arg(i);
        TaskMarks marks;
        marks.judgeAll({a, b}, tasks, noon, utc);
        // The three edits change a task in different ways: whether it is open at all, when it is
        // due, and which vessel it counts for.
        tasks[1].isCompleted = true; // done
        tasks[4].dueDate = noon.addDays(-3); // now overdue
        tasks[5].vesselID = b.id; // moved to the other vessel
        // The rows are given as first and last, both included, so 1, 1 is a single row and 4, 5
        // covers two.
        marks.judgeRows({a, b}, tasks, 1, 1, noon, utc);
        marks.judgeRows({a, b}, tasks, 4, 5, noon, utc);
        // A pull that removes and adds tasks moves the other marks and judges the new ones alone.
        tasks.remove(2, 1);
        // QList::remove takes a position and a count, removeRows a first and a last row: (2, 1)
        // and (2, 2) both mean row 2 alone.
        marks.removeRows(2, 2);
        tasks.insert(1, task(b, noon.addDays(-4)));
        tasks.insert(2, task(a, noon.addDays(2)));
        // Called after both inserts, because the new tasks are read from the list at their final
        // rows, 1 and 2.
        marks.insertRows({a, b}, tasks, 1, 2, noon, utc);
        tasks.append(task(a, noon.addDays(-6)));
        marks.insertRows({a, b}, tasks, tasks.size() - 1, tasks.size() - 1, noon, utc);
        // The tasks are named again by their final rows without judging them anew. The titles must
        // still match below, so figures() has to take them from the list it is given and not from
        // the marks.
        for (qsizetype i = 0; i < tasks.size(); ++i)
            tasks[i].title = u"Task %1"_s.arg(i);
        QVERIFY(marks.covers(tasks));
        // Hides the function of the same name above, which takes documents. Title and subtitle are
        // joined so that one comparison covers both, in order.
        const auto titles = [](const TaskFigures &f) {
            QStringList out;
            for (const auto &item : f.selectedVesselItems)
                out.append(item.title + u'|' + item.subtitle);
            return out;
        };
        for (const QUuid &selected : {a.id, b.id}) {
            const TaskFigures fromMarks = marks.figures({a, b}, tasks, selected, noon);
            const TaskFigures fresh = taskFigures({a, b}, tasks, selected, noon, utc);
            QCOMPARE(fromMarks.fleet, fresh.fleet);
            QCOMPARE(fromMarks.openInFleet, fresh.openInFleet);
            QCOMPARE(fromMarks.byVessel, fresh.byVessel);
            QCOMPARE(titles(fromMarks), titles(fresh));
        }
        // Written out so that an error shared by both ways of counting would show. The final rows
        // 1, 4 and 5 of vessel B are 4, 1 and 3 days late and row 6 is due in 5 days; the items
        // stay in list order, not in order of date.
        QCOMPARE(titles(marks.figures({a, b}, tasks, b.id, noon)),
            (QStringList {u"Task 1|Overdue"_s, u"Task 4|Overdue"_s, u"Task 5|Overdue"_s, u"Task 6|Due Soon"_s}));
    }

    void donutSpans()
    {
        // The last number is the total, not a fourth slice: the parts 1, 1 and 2 of 4 end at 0.25,
        // 0.5 and 1.0, each starting where the one before ends.
        const auto spans = TaskDonutRing::spans({1, 1, 2, 4});
        QCOMPARE(spans[0].end, 0.25);
        QCOMPARE(spans[1].start, 0.25);
        QCOMPARE(spans[1].end, 0.5);
        QCOMPARE(spans[2].end, 1.0);
        QCOMPARE(TaskDonutRing::spans({1, 0, 0, 1})[0].end, 1.0);
        // A total of 0 must give empty spans and not a division by zero.
        QCOMPARE(TaskDonutRing::spans({}).at(2).end, 0.0);
    }

    void documentsByDayCount()
    {
        const QList<ShipDocument> documents {document(u"90"_s, noon.addDays(90)), document(u"91"_s, noon.addDays(91)),
            document(u"+10h"_s, noon.addSecs(10 * 3600)), document(u"-10h"_s, noon.addSecs(-10 * 3600)),
            document(u"-30h"_s, noon.addSecs(-30 * 3600)), document(u"none"_s, std::nullopt),
            document(u"-5d"_s, noon.addDays(-5))};
        // 90 days is still within the range and 91 is not. "-10h" is 02:00 on the same day, so it
        // counts as 0 days and is not expired yet. The input runs the other way round, so this
        // also checks the sorting by expiry.
        QCOMPARE(titles(expiringDocuments(documents, noon, utc)), (QStringList {u"-10h"_s, u"+10h"_s, u"90"_s}));
        // "-30h" falls on the day before, which makes it expired. The document without a date is
        // in neither list.
        QCOMPARE(titles(expiredDocuments(documents, noon, utc)), (QStringList {u"-30h"_s, u"-5d"_s}));
        QCOMPARE(dayCountText(0), u"0d left"_s);
        // The sign is dropped, since the word already says that the date has passed.
        QCOMPARE(dayCountText(-3), u"3d expired"_s);
    }

    void ismStatsOrder()
    {
        ISMCheckDefinition weekly;
        weekly.title = u"Fire drill"_s;
        weekly.intervalDays = 7;
        ISMCheckDefinition monthly;
        monthly.title = u"Abandon ship"_s;
        monthly.intervalDays = 30;
        Vessel a = vessel(u"A"_s);
        Vessel b = vessel(u"B"_s);
        Vessel c = vessel(u"C"_s);
        Vessel off = vessel(u"Off"_s);
        // Takes this vessel out of the statistics altogether, even though it has a failed record
        // below.
        off.useISM = false;
        auto record = [](const Vessel &v, const ISMCheckDefinition &d, QDateTime at, bool passed) {
            ISMRecord r;
            r.vesselID = v.id;
            r.checkDefinitionID = d.id;
            r.checkTitle = d.title;
            r.completedDate = at;
            r.passed = passed;
            return r;
        };
        // A: both never done (2 overdue), no NCs. B: weekly due in 2 days, monthly done today with a
        // failure (1 overdue? no: 0 overdue, 1 due soon, 1 NC). C: 4 failed checks, none overdue.
        const QList<ISMRecord> records {record(b, weekly, noon.addDays(-5), true),
            record(b, monthly, noon, false), record(c, weekly, noon, false), record(c, weekly, noon, false),
            record(c, monthly, noon, false), record(c, monthly, noon.addDays(-40), false),
            record(off, weekly, noon, false)};
        const auto stats = ismStats({a, b, off, c}, records, {weekly, monthly}, noon, utc);
        // The order fits overdue checks plus open NCs: C has 0 + 4, A has 2 + 0 and B has 0 + 1.
        QCOMPARE(stats.size(), 3);
        QCOMPARE(stats[0].name, u"C"_s); // 4 open NCs come before 2 overdue
        QCOMPARE(stats[0].openNCs, 4);
        // C's record from 40 days ago is too old for this count, but it is still one of the 4 open
        // NCs.
        QCOMPARE(stats[0].last30, 3);
        QCOMPARE(stats[1].name, u"A"_s);
        QCOMPARE(stats[1].overdue, 2);
        QCOMPARE(stats[2].name, u"B"_s);
        // Weekly: done 5 days ago, so due in 2. The monthly check done today starts a new period
        // even though it failed; otherwise B would have an overdue check.
        QCOMPARE(stats[2].dueSoon, 1);
        QCOMPARE(stats[2].openNCs, 1);
        // No scheduled checks: only the logged records count.
        const auto unscheduled = ismStats({a, c}, records, {}, noon, utc);
        QCOMPARE(unscheduled[0].name, u"C"_s);
        // Without definitions there is nothing that could be overdue, so A, which has no records,
        // drops to zero.
        QCOMPARE(unscheduled[1].overdue, 0);
    }

    // "Last 30d" counts whole days from the completion to now: tomorrow counts, 30 days and some
    // hours ago counts, 31 days ago does not, also where a daylight-saving change shortens a day.
    void ismLastThirtyDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<bool>("counted");
        // A negative number of seconds ago lies in the future.
        QTest::newRow("tomorrow") << QByteArray("UTC") << noon << qint64(-86400) << true;
        QTest::newRow("26 days ago") << QByteArray("UTC") << noon << qint64(26 * 86400) << true;
        QTest::newRow("30 days 5 hours ago") << QByteArray("UTC") << noon << qint64(30 * 86400 + 5 * 3600) << true;
        QTest::newRow("31 days ago") << QByteArray("UTC") << noon << qint64(31 * 86400) << false;
        QTest::newRow("40 days ago") << QByteArray("UTC") << noon << qint64(40 * 86400) << false;
        // Berlin springs forward on 29 March 2026: 31 calendar days back from noon on 20 April are
        // 743 hours, not 744.
        const QDateTime april(QDate(2026, 4, 20), QTime(10, 0), Qt::UTC);
        // April noon here is 12:00 in Berlin, two hours ahead of UTC. 743 hours earlier it is
        // 12:00 on 20 March, when Berlin was one hour ahead, so exactly 31 days lie between. One
        // hour less gives 13:00 and only 30 whole days.
        QTest::newRow("Berlin: 743 hours are 31 days") << QByteArray("Europe/Berlin") << april << qint64(743 * 3600)
                                                       << false;
        QTest::newRow("Berlin: 742 hours are 30") << QByteArray("Europe/Berlin") << april << qint64(742 * 3600) << true;
    }
    void ismLastThirtyDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(qint64, secondsAgo);
        QFETCH(bool, counted);
        const QTimeZone tz(zone);
        // Fails the row clearly if the system's time zone data does not know the name.
        QVERIFY(tz.isValid());
        Vessel v = vessel(u"A"_s);
        ISMRecord r;
        r.vesselID = v.id;
        r.completedDate = now.addSecs(-secondsAgo);
        QCOMPARE(ismStats({v}, {r}, {}, now, tz).first().last30, counted ? 1 : 0);
    }

    void ismTiesKeepTheFleetOrderUnlessDueSoonDiffers()
    {
        ISMCheckDefinition d;
        d.title = u"Drill"_s;
        d.intervalDays = 10;
        Vessel a = vessel(u"A"_s);
        Vessel b = vessel(u"B"_s);
        // Neither vessel has done the check, so both have one overdue and the order of the fleet
        // decides.
        QCOMPARE(ismStats({a, b}, {}, {d}, noon, utc).first().name, u"A"_s);
        ISMRecord soon;
        soon.vesselID = b.id;
        soon.checkDefinitionID = d.id;
        soon.completedDate = noon.addDays(-5);
        soon.passed = false; // B: 0 overdue + 1 NC, 1 due soon; A: 1 overdue, 0 due soon
        // The last completion plus 10 days is 5 days from now. With one point each, B's due-soon
        // check now puts it ahead of A, although it is listed second.
        QCOMPARE(ismStats({a, b}, {soon}, {d}, noon, utc).first().name, u"B"_s);
    }

    void fuelPerCurrency()
    {
        // A fixed locale, because symbols and separators would otherwise follow the settings of
        // the machine.
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        Vessel a = vessel(u"A"_s);
        Vessel b = vessel(u"B"_s);
        Vessel gone = vessel(u"Gone"_s);
        auto record = [](const Vessel &v, double gallons, double price, double charge, const QString &currency) {
            BunkeringRecord r;
            r.vesselID = v.id;
            r.quantityGallons = gallons;
            r.pricePerGallon = price;
            r.totalCharge = charge;
            r.currency = currency;
            return r;
        };
        // A charge above zero is taken as it is: the second record costs 350, not 100 × 9. With a
        // charge of 0 or -1 the cost is quantity times price, so 350 for the first and 100 for the
        // third. An empty currency counts as USD.
        const auto rows = fuelFigures({a, b},
            {record(a, 100, 3.5, 0, u""_s), record(a, 100, 9, 350, u"USD"_s), record(b, 50, 2, -1, u"EUR"_s),
                record(gone, 1000, 1, 0, u"USD"_s)});
        QCOMPARE(rows[0].gallons, 200.0);
        QCOMPARE(rows[0].records, 2);
        QCOMPARE(costText(rows[0].costs, en), u"$700.00"_s);
        // The cost divided by the gallons, 700 / 200, and not the mean of the two prices, which
        // would be 6.25.
        QCOMPARE(averagePriceText(rows[0], false, en), u"$3.500"_s);
        QCOMPARE(averagePriceText(rows[1], false, en), u"€2.000"_s);
        QCOMPARE(averagePriceText(rows[1], false, QLocale(u"de_DE"_s)), u"2,000\u00a0€"_s);
        const auto totals = fuelTotals(rows);
        QCOMPARE(totals.gallons, 250.0);
        QCOMPARE(totals.records, 3);
        QCOMPARE(costText(totals.costs, en), u"$700.00 + €100.00"_s); // never added across currencies
        QCOMPARE(costText(totals.costs, QLocale(u"de_DE"_s)), u"700,00\u00a0$ + 100,00\u00a0€"_s);
        QCOMPARE(averagePriceText(totals, true), u"—"_s); // no average across currencies
        const auto empty = fuelFigures({a, b}, {});
        // With no fuel there is nothing to divide by: a vessel's row shows a zero price in
        // dollars, while the totals, asked with true, show a dash.
        QCOMPARE(averagePriceText(empty[0], false, en), u"$0.000"_s);
        QCOMPARE(averagePriceText(fuelTotals(empty), true), u"—"_s);
        QCOMPARE(costText(empty[0].costs, en), u"$0.00"_s);
    }

    void todaysOverviewOrder()
    {
        Vessel v = vessel(u"A"_s);
        CalendarEvent early;
        early.title = u"Survey"_s;
        early.startDate = noon.addSecs(-3 * 3600);
        CalendarEvent same = early;
        same.title = u"Same time"_s;
        same.startDate = noon;
        CalendarEvent yesterday = early;
        yesterday.title = u"Yesterday"_s;
        // Runs from yesterday until tomorrow, yet is left out of today's list: the day it starts
        // decides.
        yesterday.startDate = noon.addDays(-1);
        yesterday.endDate = noon.addDays(1);
        CrewBoardPost agenda;
        agenda.type = CrewBoardPost::PostType::agenda;
        // The agenda has no title, so its body becomes the text of the item and its department the
        // subtitle.
        agenda.body = u"Briefing body"_s;
        agenda.createdAt = noon;
        agenda.department = CrewBoardPost::Department::all;
        CrewBoardPost announcement = agenda;
        announcement.type = CrewBoardPost::PostType::announcement;
        MaintenanceTask overdue = task(v, noon.addDays(-2));
        overdue.title = u"Impeller"_s;
        MaintenanceTask later = task(v, noon.addDays(9));
        Clock::Override clock(noon, utc);
        const auto items = todayItems(
            {same, yesterday, early}, {agenda, announcement}, {later, overdue}, v.id, v, noon, utc);
        QStringList got;
        for (const auto &item : items)
            got.append(item.title + u"|"_s + item.subtitle);
        // Events come first, sorted by start although they were passed the other way round, then
        // the agenda, then the overdue task. The announcement and the task due in 9 days are left
        // out.
        QCOMPARE(got, (QStringList {u"Survey|"_s, u"Same time|"_s, u"Briefing body|All Departments"_s,
                          u"Impeller|Overdue"_s}));
        // Without a selected vessel even an overdue task is not listed.
        QVERIFY(todayItems({}, {}, {overdue}, std::nullopt, std::nullopt, noon, utc).isEmpty());
    }

    void crewBoardCardChoosesPinnedThenNewest()
    {
        // Age is in minutes before noon, so a negative number makes a post from the future.
        auto post = [](const QString &title, int minutesAgo, bool pinned = false) {
            CrewBoardPost p;
            p.title = title;
            p.createdAt = noon.addSecs(-60 * minutesAgo);
            p.isPinned = pinned;
            return p;
        };
        // Pinned and only a minute old, so it would lead the card had it not expired a second ago.
        CrewBoardPost expiredPin = post(u"expired pin"_s, 1, true);
        expiredPin.expiresAt = noon.addSecs(-1);
        CrewBoardPost expiringNow = post(u"now"_s, 5000);
        expiringNow.expiresAt = noon;
        const QList<CrewBoardPost> posts {post(u"old"_s, 600), post(u"pinned old"_s, 60 * 24 * 30, true),
            post(u"newest"_s, 1), post(u"new"_s, 10), post(u"older"_s, 300), expiredPin, expiringNow};
        QStringList got;
        for (const auto &p : crewBoardCardPosts(posts, noon))
            got.append(p.title);
        // The pinned post leads although it is 30 days old, then the others follow by age: 1, 10
        // and 300 minutes. The card holds four, so the one of 600 minutes is dropped.
        QCOMPARE(got, (QStringList {u"pinned old"_s, u"newest"_s, u"new"_s, u"older"_s}));
        QVERIFY(isNewPost(post(u"x"_s, 359), noon));
        // A post stops being new at exactly 6 hours, which is 360 minutes.
        QVERIFY(!isNewPost(post(u"x"_s, 360), noon));
        QVERIFY(isNewPost(post(u"x"_s, -5), noon));
    }

    void hoursTexts()
    {
        QCOMPARE(hoursRowLabel(HourSource::generator2), u"Generator 2 Hours"_s);
    }
};

// Runs without a GUI application, so no test here may create a widget; the donut test only calls a
// static function.
QTEST_GUILESS_MAIN(TestHomeFigures)
#include "tst_home_figures.moc"
