/*
 * Tests how ISMSchedule turns check definitions and completion records into due dates, day counts,
 * an ordered list and status groups. The tests build up from a single item, through record
 * matching and time zones, to a whole schedule and to several vessels at once. The moment and the
 * zone are passed in as arguments, which keeps the expected numbers independent of the machine's
 * clock. Items get a new id on each call, so schedules are compared by their contents.
 */
#include "store/ISMSchedule.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QUuid vessel = QUuid::fromString(u"11111111-1111-1111-1111-111111111111"_s);
const QUuid otherVessel = QUuid::fromString(u"22222222-2222-2222-2222-222222222222"_s);
const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);

// The id is left to the type's default. schedule() needs those ids to be distinct, or one
// definition's records would complete the others.
ISMCheckDefinition definition(const QString &title, int interval, bool enabled = true)
{
    ISMCheckDefinition d;
    d.title = title;
    d.category = u"Drills"_s;
    d.intervalDays = interval;
    d.isEnabled = enabled;
    return d;
}

// Without a definition id the record can match only by its title. The next-due date stays unset
// unless a test fills it in.
ISMRecord record(const QUuid &vesselID, std::optional<QUuid> definitionID, const QString &title, const QDateTime &done)
{
    ISMRecord r;
    r.vesselID = vesselID;
    r.checkDefinitionID = definitionID;
    r.checkTitle = title;
    r.completedDate = done;
    return r;
}
} // namespace

class TestIsmSchedule : public QObject {
    Q_OBJECT

private slots:
    // The day count of a weekly check whose next due moment lies at an offset from now, and the
    // group it lands in.
    void daysDueAndGroup_data()
    {
        // Part days are cut off towards zero: 30 hours past is 1.25 days and gives -1, not -2, and
        // 10 hours past gives 0. A check is therefore overdue only after a full day. Day 14 still
        // counts as due soon, and day 15 is the first on schedule.
        QTest::addColumn<qint64>("offsetSeconds");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<int>("status");
        const qint64 hour = 3600;
        // Cast to int so that the test table needs no metatype for the enum.
        const auto overdue = int(ISMSchedule::DueStatus::overdue);
        const auto soon = int(ISMSchedule::DueStatus::dueSoon);
        const auto onSchedule = int(ISMSchedule::DueStatus::onSchedule);
        QTest::newRow("10 h past") << -10 * hour << qint64(0) << soon;
        QTest::newRow("30 h past") << -30 * hour << qint64(-1) << overdue;
        QTest::newRow("10 h ahead") << 10 * hour << qint64(0) << soon;
        QTest::newRow("30 h ahead") << 30 * hour << qint64(1) << soon;
        QTest::newRow("14 days") << 14 * 24 * hour << qint64(14) << soon;
        QTest::newRow("15 days") << 15 * 24 * hour << qint64(15) << onSchedule;
        QTest::newRow("done a minute ago") << 7 * 24 * hour - 60 << qint64(6) << soon;
    }
    void daysDueAndGroup()
    {
        QFETCH(qint64, offsetSeconds);
        QFETCH(qint64, days);
        QFETCH(int, status);
        const ISMCheckDefinition weekly = definition(u"Fire Drill"_s, 7);
        // Works back from the wanted due moment: with an offset of -30 hours the check was done 7
        // days and 30 hours ago, so adding the 7-day interval lands 30 hours before now.
        const QDateTime done = now.addSecs(offsetSeconds).addDays(-7);
        const ISMScheduleItem item
            = ISMSchedule::item(weekly, vessel, {record(vessel, weekly.id, weekly.title, done)}, now, QTimeZone::utc());
        QCOMPARE(item.lastCompleted, done);
        QCOMPARE(item.nextDue, done.addDays(7));
        QCOMPARE(item.daysDue, days);
        QCOMPARE(int(ISMSchedule::dueStatus(item.daysDue)), status);
        // The application clock is the default.
        Clock::Override clock(now, QTimeZone::utc());
        // Leaves out the moment and the zone, so both have to come from the overridden clock to
        // give the same count.
        QCOMPARE(ISMSchedule::item(weekly, vessel, {record(vessel, weekly.id, weekly.title, done)}).daysDue, days);
    }

    // Which records complete a definition: its id, or else its exact title; on the vessel only; the
    // newest completion wins whatever the order of logging; the record's own next-due is ignored.
    void matching()
    {
        ISMCheckDefinition drill = definition(u"Fire Drill"_s, 30);
        const QDateTime older = now.addDays(-20);
        const QDateTime newer = now.addDays(-3);

        ISMRecord renamed = record(vessel, drill.id, u"Old name"_s, older);
        // Would put the due date five years ahead if it were used. The expected 10 days come from
        // the interval alone: 30 days less the 20 since completion.
        renamed.nextDueDate = now.addYears(5);
        QCOMPARE(ISMSchedule::item(drill, vessel, {renamed}, now, QTimeZone::utc()).lastCompleted, older);
        QCOMPARE(ISMSchedule::item(drill, vessel, {renamed}, now, QTimeZone::utc()).daysDue, 10);

        const ISMRecord byTitle = record(vessel, std::nullopt, u"Fire Drill"_s, newer);
        // The newer record comes first in the list, so simply taking the last match would give the
        // older date.
        QCOMPARE(ISMSchedule::item(drill, vessel, {byTitle, renamed}, now, QTimeZone::utc()).lastCompleted, newer);

        // Titles are compared with case, and a matching id does not help a record of another
        // vessel; neither of these two completes the drill.
        const ISMRecord caseDiffers = record(vessel, std::nullopt, u"fire drill"_s, newer);
        const ISMRecord otherShip = record(otherVessel, drill.id, u"Fire Drill"_s, newer);
        // Names a different definition but still counts, because the title match applies even when
        // the record carries an id of its own.
        const ISMRecord otherDefinition = record(vessel, QUuid::createUuid(), u"Fire Drill"_s, newer);
        QCOMPARE(ISMSchedule::item(drill, vessel, {caseDiffers, otherShip}, now, QTimeZone::utc()).lastCompleted,
            std::nullopt);
        QCOMPARE(ISMSchedule::item(drill, vessel, {otherDefinition}, now, QTimeZone::utc()).lastCompleted, newer);

        // Has neither id nor title; only the legacy type links it to the definition titled "Fire
        // Drill".
        ISMRecord legacy = record(vessel, std::nullopt, QString(), newer);
        legacy.checkType = ISMCheckTypeLegacy::fireDrill;
        QCOMPARE(ISMSchedule::item(drill, vessel, {legacy}, now, QTimeZone::utc()).lastCompleted, newer);

        // Without a completion there is no due date to count from. daysDue then holds the
        // neverCompleted sentinel, which must fall in the overdue range so that the check shows up
        // as urgent.
        const ISMScheduleItem never = ISMSchedule::item(drill, vessel, {}, now, QTimeZone::utc());
        QCOMPARE(never.daysDue, ISMSchedule::neverCompleted);
        QCOMPARE(never.nextDue, std::nullopt);
        QCOMPARE(ISMSchedule::dueStatus(never.daysDue), ISMSchedule::DueStatus::overdue);
    }

    // Calendar days in the user's zone: across a daylight-saving change the next check keeps its
    // wall-clock time.
    void calendarDaysInZone()
    {
        const QTimeZone berlin("Europe/Berlin");
        // Berlin moves its clocks forward on 29 March 2026, inside this interval. Adding 7 times
        // 24 hours would give 10:00 on 1 April; adding calendar days keeps 09:00.
        const QDateTime done(QDate(2026, 3, 25), QTime(9, 0), berlin);
        const ISMScheduleItem item = ISMSchedule::item(
            definition(u"Fire Drill"_s, 7), vessel, {record(vessel, std::nullopt, u"Fire Drill"_s, done)}, now, berlin);
        // Converted before comparing, so the check does not depend on the zone in which nextDue is
        // held.
        QCOMPARE(item.nextDue->toTimeZone(berlin).time(), QTime(9, 0));
        QCOMPARE(item.nextDue->toTimeZone(berlin).date(), QDate(2026, 4, 1));
    }

    // The whole schedule: only scheduled definitions, urgency order with ties in library order, the
    // three groups in their order without empty ones, and the counts.
    void schedule()
    {
        const ISMCheckDefinition a = definition(u"A"_s, 30);
        const ISMCheckDefinition disabled = definition(u"Disabled"_s, 30, false);
        const ISMCheckDefinition onDemand = definition(u"On demand"_s, 0);
        const ISMCheckDefinition negative = definition(u"Negative"_s, -5);
        const ISMCheckDefinition b = definition(u"B"_s, 30);
        const ISMCheckDefinition c = definition(u"C"_s, 30);
        const ISMCheckDefinition d = definition(u"D"_s, 365);
        const ISMCheckDefinition e = definition(u"E"_s, 30);
        const QList<ISMRecord> records {
            record(vessel, c.id, u"C"_s, now.addDays(-40)), // 10 days overdue
            record(vessel, d.id, u"D"_s, now.addDays(-10)), // 355 days ahead
            record(vessel, e.id, u"E"_s, now.addDays(-20)), // due in 10 days
            record(vessel, std::nullopt, u"Disabled"_s, now),
            record(vessel, std::nullopt, u"On demand"_s, now),
            record(vessel, std::nullopt, u"Negative"_s, now),
        };
        // The three definitions that must be left out stand between the others and have records of
        // their own, so a completion alone does not bring them in.
        const QList<ISMCheckDefinition> library {a, disabled, onDemand, negative, b, c, d, e};

        // With no vessel chosen the schedule is empty, although the records would match one.
        QVERIFY(ISMSchedule::items(library, std::nullopt, records, now, QTimeZone::utc()).isEmpty());

        const QList<ISMScheduleItem> items = ISMSchedule::items(library, vessel, records, now, QTimeZone::utc());
        QStringList titles;
        for (const ISMScheduleItem &item : items)
            titles << item.definition.title;
        // A and B were never done and come first, in library order. C follows at 30 - 40 = -10
        // days, then E at 10 and D at 355.
        QCOMPARE(titles, (QStringList {u"A"_s, u"B"_s, u"C"_s, u"E"_s, u"D"_s}));
        // The same input gives items with new ids, so an item's id cannot be used to find it again
        // in a later schedule.
        QVERIFY(items[0].id != ISMSchedule::items(library, vessel, records, now, QTimeZone::utc())[0].id);

        const QList<ISMSchedule::DueGroup> groups = ISMSchedule::dueGroups(items);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].title, u"\U0001F534  Overdue"_s);
        QCOMPARE(groups[0].items.size(), 3);
        QCOMPARE(groups[1].title, u"\U0001F7E1  Due within 14 days"_s);
        QCOMPARE(groups[1].items.first().definition.title, u"E"_s);
        QCOMPARE(groups[2].title, u"\u2705  On Schedule"_s);
        const ISMSchedule::DueCounts counts = ISMSchedule::dueCounts(items);
        QCOMPARE(counts.overdue, 3);
        QCOMPARE(counts.dueSoon, 1);

        // D alone is 355 days ahead, so the overdue and due-soon groups would be empty and are
        // dropped instead of being returned without items.
        QCOMPARE(ISMSchedule::dueGroups({items.last()}).size(), 1);
        QCOMPARE(ISMSchedule::dueGroups({items.last()}).first().status, ISMSchedule::DueStatus::onSchedule);
    }

    // Two definitions with one title each see the other's records.
    void sharedTitle()
    {
        const ISMCheckDefinition first = definition(u"Drill"_s, 30);
        const ISMCheckDefinition second = definition(u"Drill"_s, 30);
        const QList<ISMScheduleItem> items = ISMSchedule::items(
            {first, second}, vessel, {record(vessel, first.id, u"Drill"_s, now.addDays(-1))}, now, QTimeZone::utc());
        // The record carries the first definition's id, yet the title alone completes the second
        // one too.
        QCOMPARE(items[0].lastCompleted, now.addDays(-1));
        QCOMPARE(items[1].lastCompleted, now.addDays(-1));
    }

    // Several vessels read in one pass give each the schedule it has alone: records of the others,
    // a vessel named twice and a vessel without records.
    void severalVessels()
    {
        const ISMCheckDefinition drill = definition(u"Drill"_s, 30);
        const ISMCheckDefinition muster = definition(u"Muster"_s, 7);
        const QUuid idle = QUuid::createUuid();
        const QList<ISMRecord> records {
            record(vessel, drill.id, u"Drill"_s, now.addDays(-40)),
            record(otherVessel, drill.id, u"Drill"_s, now.addDays(-2)),
            record(vessel, std::nullopt, u"Muster"_s, now.addDays(-1)),
            record(otherVessel, std::nullopt, u"Muster"_s, now.addDays(-9)),
            record(vessel, drill.id, u"Drill"_s, now.addDays(-35)),
        };
        // Results are matched to vessels by position, so the repeated vessel must get a full
        // schedule in both places, and the idle one a schedule too, not a gap.
        const QList<QUuid> vessels {vessel, otherVessel, idle, vessel};
        const QList<QList<ISMScheduleItem>> schedules
            = ISMSchedule::itemsOfVessels({drill, muster}, vessels, records, now, QTimeZone::utc());
        QCOMPARE(schedules.size(), vessels.size());
        // Uses the single-vessel call as the reference. Fields are compared one by one, since the
        // item ids differ between the two calls.
        for (qsizetype i = 0; i < vessels.size(); ++i) {
            const QList<ISMScheduleItem> alone
                = ISMSchedule::items({drill, muster}, vessels[i], records, now, QTimeZone::utc());
            QCOMPARE(schedules[i].size(), alone.size());
            for (qsizetype k = 0; k < alone.size(); ++k) {
                QCOMPARE(schedules[i][k].definition.title, alone[k].definition.title);
                QCOMPARE(schedules[i][k].lastCompleted, alone[k].lastCompleted);
                QCOMPARE(schedules[i][k].daysDue, alone[k].daysDue);
            }
        }
        // The drills were 40 and 35 days ago, so the newer one gives 30 - 35 = -5. It comes before
        // the muster, which is due in 7 - 1 = 6 days.
        QCOMPARE(schedules[0].first().daysDue, -5); // the newer of the vessel's two drills
        // Another vessel's completions must not leak into the idle one, even though all records
        // are read in the same pass.
        QCOMPARE(schedules[2].first().daysDue, ISMSchedule::neverCompleted);
    }
};

QTEST_GUILESS_MAIN(TestIsmSchedule)
#include "tst_ism_schedule.moc"
