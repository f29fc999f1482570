// Two machines edit one record between syncs: each keeps the other's change. A table of cases,
// each (what A changes, what B changes, who syncs first), run over two rounds of syncs; then both
// machines and the server must hold the same record.

#include "SyncDevices.h"

#include "cloud/rows/SBTaskRow.h"
#include "cloud/rows/SBVesselRow.h"
#include "cloud/sync/SyncMerge.h"
#include "store/TaskCompletion.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The first pair signs in both a and b, two machines of one user. The second pair signs in mate,
// another user who joins the same account by invitation.
const QString email = u"captain@example.com"_s;
const QString password = u"correct horse battery"_s;
const QString memberEmail = u"engineer@example.com"_s;
const QString memberPassword = u"another horse battery"_s;

// One case of the table. `seed` makes the record on A (A and B then sync, so both hold it and it
// is clean); `onA` and `onB` are the concurrent edits; `check` runs on each machine at the end.
struct MergeCase {
    // Returns the id that onA, onB and check are later given. The vessel cases create nothing and
    // hand back the vessel's own id.
    std::function<QUuid(SyncDevice &a, const QUuid &vessel)> seed;
    std::function<void(SyncDevice &, const QUuid &record)> onA;
    std::function<void(SyncDevice &, const QUuid &record)> onB;
    // A failed QCOMPARE or QVERIFY in here marks the test as failed but by default returns only
    // from this lambda, so the checks on the remaining machines still run. `aFirst` matters only
    // where the outcome depends on who pushed last.
    std::function<void(SyncDevice &, const QUuid &record, bool aFirst)> check;
};

QUuid seedTask(SyncDevice &a, const QUuid &vessel)
{
    MaintenanceTask task;
    task.vesselID = vessel;
    task.title = u"Raw-water impeller"_s;
    task.notes = u"Spare in locker 3"_s;
    // The case that clears the due date needs one to clear.
    task.dueDate = QDateTime(QDate(2031, 5, 1), QTime(12, 0), Qt::UTC);
    // The completion case relies on this: only a recurring task is expected to leave a next
    // occurrence behind.
    task.recurringDays = 365;
    a.store->addTask(task);
    return task.id;
}

// Writes the whole task back, not just the edited field, so the untouched fields go in with the
// values this machine last saw. That makes the cases meaningful: A stores notes "A" beside the
// seeded title, B stores title "B" beside the seeded notes, and letting either whole record win
// would lose the other's edit.
void editTask(SyncDevice &d, const QUuid &id, const std::function<void(MaintenanceTask &)> &edit)
{
    // The task must already be in this machine's store, so on B it works only after the sync that
    // follows the seed.
    MaintenanceTask task = *findTask(*d.store, id);
    edit(task);
    d.store->updateTask(task);
}

// Built once, on first use. The keys serve both as the names of the data rows and as the lookup in
// the test body, and two member rows repeat keys by hand, so a renamed key must be changed there
// too.
const QMap<QString, MergeCase> &cases()
{
    static const QMap<QString, MergeCase> table {
        {u"different fields of a task"_s,
            {seedTask, [](SyncDevice &d, const QUuid &id) { editTask(d, id, [](auto &t) { t.notes = u"A"_s; }); },
                [](SyncDevice &d, const QUuid &id) { editTask(d, id, [](auto &t) { t.title = u"B"_s; }); },
                [](SyncDevice &d, const QUuid &id, bool) {
                    const MaintenanceTask t = *findTask(*d.store, id);
                    QCOMPARE(t.notes, u"A"_s);
                    QCOMPARE(t.title, u"B"_s);
                }}},
        {u"the same field: the later push wins"_s,
            {seedTask, [](SyncDevice &d, const QUuid &id) { editTask(d, id, [](auto &t) { t.notes = u"A"_s; }); },
                [](SyncDevice &d, const QUuid &id) { editTask(d, id, [](auto &t) { t.notes = u"B"_s; }); },
                [](SyncDevice &d, const QUuid &id, bool aFirst) {
                    // With A first, B's "B" reaches the server after A's "A" and stays; with B
                    // first it is the other way round. The second round must not flip the result.
                    QCOMPARE(findTask(*d.store, id)->notes, aFirst ? u"B"_s : u"A"_s);
                }}},
        {u"cleared due date and renamed title"_s,
            {seedTask,
                [](SyncDevice &d, const QUuid &id) { editTask(d, id, [](auto &t) { t.dueDate.reset(); }); },
                [](SyncDevice &d, const QUuid &id) {
                    editTask(d, id, [](auto &t) { t.title = u"Impeller (spare)"_s; });
                },
                [](SyncDevice &d, const QUuid &id, bool) {
                    const MaintenanceTask t = *findTask(*d.store, id);
                    // An emptied field is a change like any other. If the merge took a missing
                    // value for "not changed", the date B still held at its own edit would come
                    // back.
                    QVERIFY(!t.dueDate);
                    QCOMPARE(t.title, u"Impeller (spare)"_s);
                }}},
        {u"completion and a note"_s,
            {seedTask,
                [](SyncDevice &d, const QUuid &id) {
                    completeTask(*d.store, *findTask(*d.store, id), QString(), std::nullopt, std::nullopt,
                        u"Engineer"_s, {}, {});
                },
                [](SyncDevice &d, const QUuid &id) {
                    editTask(d, id, [](auto &t) { t.notes = u"Check the cam too"_s; });
                },
                [](SyncDevice &d, const QUuid &id, bool) {
                    const MaintenanceTask t = *findTask(*d.store, id);
                    QVERIFY(t.isCompleted);
                    QCOMPARE(t.notes, u"Check the cam too"_s);
                    // The next occurrence has an id of its own that the check cannot know, so it
                    // is found by title. Rows run earlier leave tasks with this title on other
                    // vessels, hence the vessel comparison. A sum of 0 would mean the occurrence
                    // was lost, 2 that it was made twice.
                    int open = 0;
                    for (const MaintenanceTask &other : d.store->tasks())
                        open += other.vesselID == t.vesselID && other.title == t.title && !other.isCompleted;
                    QCOMPARE(open, 1); // one next occurrence
                }}},
        {u"two meters of one vessel"_s,
            {[](SyncDevice &, const QUuid &vessel) { return vessel; },
                [](SyncDevice &d, const QUuid &) { d.store->setGenerator1Hours(812); },
                [](SyncDevice &d, const QUuid &) {
                    // The meter setters take no vessel id; the test body selects the new vessel on
                    // both machines before these edits run.
                    d.store->setEngine3Hours(2210);
                    d.store->setHydraulicHours(95.5);
                },
                [](SyncDevice &d, const QUuid &vessel, bool) {
                    // Looked up by id, not through the selection, because the third machine never
                    // selects this vessel.
                    const Vessel v = *d.store->collection<Vessel>().find(vessel);
                    QCOMPARE(v.generator1Hours, 812.0);
                    QCOMPARE(v.engine3Hours, 2210.0);
                    QCOMPARE(v.hydraulicHours, 95.5);
                }}},
        {u"a meter and the vessel's name"_s,
            {[](SyncDevice &, const QUuid &vessel) { return vessel; },
                [](SyncDevice &d, const QUuid &) { d.store->setEngineHours(1234.5); },
                [](SyncDevice &d, const QUuid &vessel) {
                    // This copy still carries B's old engine hours, and updateVessel gets them
                    // along with the new name; they must not overwrite A's 1234.5.
                    Vessel v = *d.store->collection<Vessel>().find(vessel);
                    v.name = u"M/Y Aurora II"_s;
                    d.store->updateVessel(v);
                },
                [](SyncDevice &d, const QUuid &vessel, bool) {
                    const Vessel v = *d.store->collection<Vessel>().find(vessel);
                    QCOMPARE(v.engineHours, 1234.5);
                    QCOMPARE(v.name, u"M/Y Aurora II"_s);
                }}},
        {u"a service record's parts and its notes"_s,
            {[](SyncDevice &a, const QUuid &vessel) {
                 ServiceLog log;
                 log.vesselID = vessel;
                 log.taskTitle = u"Oil change"_s;
                 log.completedDate = QDateTime(QDate(2026, 11, 2), QTime(9, 0), Qt::UTC);
                 a.store->addServiceLog(log);
                 return log.id;
             },
                [](SyncDevice &d, const QUuid &id) {
                    ServiceLog log = *d.store->collection<ServiceLog>().find(id);
                    PartUsage part;
                    part.name = u"Oil filter"_s;
                    part.quantity = 1;
                    part.cost = 18.5;
                    log.partsUsed.append(part);
                    d.store->updateServiceLog(log);
                },
                [](SyncDevice &d, const QUuid &id) {
                    ServiceLog log = *d.store->collection<ServiceLog>().find(id);
                    log.technicianNotes = u"Sample sent to the lab"_s;
                    d.store->updateServiceLog(log);
                },
                [](SyncDevice &d, const QUuid &id, bool) {
                    const ServiceLog log = *d.store->collection<ServiceLog>().find(id);
                    // The list was seeded empty and one part was added, so a size of 0 means B's
                    // note carried the old list over it, and 2 that a round of syncs added the
                    // part again.
                    QCOMPARE(log.partsUsed.size(), 1);
                    QCOMPARE(log.partsUsed.first().name, u"Oil filter"_s);
                    QCOMPARE(log.technicianNotes, u"Sample sent to the lab"_s);
                }}},
        {u"a crew member's certificates and phone"_s,
            {[](SyncDevice &a, const QUuid &vessel) {
                 CrewMember member;
                 member.vesselID = vessel;
                 member.firstName = u"Ana"_s;
                 member.lastName = u"Reyes"_s;
                 a.store->addCrewMember(member);
                 return member.id;
             },
                [](SyncDevice &d, const QUuid &id) {
                    CrewMember member = *d.store->collection<CrewMember>().find(id);
                    CrewCertification certificate;
                    certificate.customName = u"STCW Basic Safety"_s;
                    member.certifications.append(certificate);
                    d.store->updateCrewMember(member);
                },
                [](SyncDevice &d, const QUuid &id) {
                    CrewMember member = *d.store->collection<CrewMember>().find(id);
                    member.phone = u"+44 7700 900123"_s;
                    d.store->updateCrewMember(member);
                },
                [](SyncDevice &d, const QUuid &id, bool) {
                    const CrewMember member = *d.store->collection<CrewMember>().find(id);
                    QCOMPARE(member.certifications.size(), 1);
                    QCOMPARE(member.phone, u"+44 7700 900123"_s);
                }}},
        {u"deleted on one side, edited on the other: the delete wins"_s,
            {seedTask, [](SyncDevice &d, const QUuid &id) { d.store->deleteTask(id); },
                [](SyncDevice &d, const QUuid &id) { editTask(d, id, [](auto &t) { t.notes = u"B"_s; }); },
                [](SyncDevice &d, const QUuid &id, bool) {
                    // Both orders are covered: with A first, B syncs an edit to a task already
                    // deleted; with B first, A's delete follows an edit it has not seen. Either
                    // way the task must go, and the losing edit must not stay marked as waiting to
                    // be sent.
                    QVERIFY(!findTask(*d.store, id));
                    QVERIFY(!d.isDirty(u"maintenance_tasks"_s, id));
                }}},
    };
    return table;
}
} // namespace

// The cloud and the three devices are set up once and shared by every test and data row, so
// records pile up in the stores. Tests stay independent by making their own vessel and looking at
// that one only.
class TestSyncFieldMerge : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_cloud = std::make_unique<SyncCloud>();
        // The second user is added before the cloud is started for the first. If either step
        // fails, skipping here skips all the tests of the class, with the cloud's own explanation.
        if (!m_cloud->addUser(memberEmail, memberPassword) || !m_cloud->start(email, password))
            QSKIP(qPrintable(m_cloud->why()));
        NotificationCenter::resetShared();
        a = std::make_unique<SyncDevice>();
        b = std::make_unique<SyncDevice>();
        QVERIFY(a->signIn(*m_cloud, email, password));
        QVERIFY(b->signIn(*m_cloud, email, password));
        // Sent through a's client, so a must be signed in first, and mate signs in only after the
        // invitation is made. The email is pasted into the JSON unescaped, which works as long as
        // it has no quote or backslash.
        const QByteArray invitation
            = "{\"p_email\":\"" + memberEmail.toUtf8() + "\",\"p_name\":\"Engineer\",\"p_role\":\"admin\"}";
        QVERIFY(!run(a->client->rpcJSON(u"invite_team_member"_s, invitation)).error);
        mate = std::make_unique<SyncDevice>();
        QVERIFY(mate->signIn(*m_cloud, memberEmail, memberPassword));
        // Without a shared account, the rows with two members would not be testing one record at
        // all.
        QCOMPARE(mate->account, a->account);
    }

    // The listing's ids are compared with the local records' ids without writing them out: the
    // comparison must agree with the written form for every digit and dash position.
    void idTextComparisonAgreesWithTheWrittenForm()
    {
        // The null id and the all-f id are the two ends of the hex digits; the third contains all
        // sixteen of them. Random ids are added below.
        QList<QUuid> ids {QUuid(), QUuid::fromString(u"ffffffff-ffff-ffff-ffff-ffffffffffff"_s),
            QUuid::fromString(u"0123abcd-4567-89ef-a0b1-c2d3e4f50617"_s)};
        for (int i = 0; i < 50; ++i)
            ids.append(QUuid::createUuid());
        for (const QUuid &id : std::as_const(ids)) {
            const QString text = SyncMerge::idText(id);
            QVERIFY2(SyncMerge::isIdText(text, id), qPrintable(text));
            // Upper case must be refused. An id without letters, such as the null one, is the same
            // in upper case, so there a 37th character is added instead to get a text that is
            // wrong.
            QVERIFY(!SyncMerge::isIdText(text.toUpper() == text ? text + u'0' : text.toUpper(), id));
            // The first and last digits and three of the dashes. Each is replaced by '1', or by
            // '2' where it already is '1', so the text differs in exactly one place.
            for (qsizetype at : {qsizetype(0), qsizetype(8), qsizetype(13), qsizetype(23), qsizetype(35)}) {
                QString other = text;
                other[at] = other[at] == u'1' ? u'2' : u'1';
                QVERIFY2(!SyncMerge::isIdText(other, id), qPrintable(other));
            }
        }
        QVERIFY(!SyncMerge::isIdText(SyncMerge::idText(ids[2]), ids[1]));
        // An empty text is not the null id.
        QVERIFY(!SyncMerge::isIdText(QString(), QUuid()));

        // Read back: only the written form is an id.
        for (const QUuid &id : std::as_const(ids))
            QCOMPARE(SyncMerge::idFromText(SyncMerge::idText(id)), std::optional<QUuid>(id));
        // This id has letters, so its upper-case form really is a different text.
        const QString text = SyncMerge::idText(ids[2]);
        // In turn: upper case, braces, 35 characters, 37 characters, a digit in place of the first
        // dash, and a letter that is no hex digit. QUuid::fromString would accept the first two,
        // so idFromText has to be stricter than it.
        for (const QString &other : {text.toUpper(), u'{' + text + u'}', text.left(35), text + u'0',
                 QString(text).replace(8, 1, u'0'), QString(text).replace(0, 1, u'g')})
            QVERIFY2(!SyncMerge::idFromText(other), qPrintable(other));
    }

    void concurrentEditsBothSurvive_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("aFirst");
        QTest::addColumn<bool>("members");
        for (auto it = cases().cbegin(); it != cases().cend(); ++it) {
            QTest::newRow(qPrintable(it.key() + u", A first"_s)) << it.key() << true << false;
            QTest::newRow(qPrintable(it.key() + u", B first"_s)) << it.key() << false << false;
        }
        // The last column puts mate in the place of b. The name must match a key of the table
        // exactly.
        QTest::newRow("different fields of a task, two members of one account")
            << u"different fields of a task"_s << true << true;
        QTest::newRow("two meters of one vessel, two members of one account")
            << u"two meters of one vessel"_s << false << true;
    }
    void concurrentEditsBothSurvive()
    {
        QFETCH(QString, name);
        QFETCH(bool, aFirst);
        QFETCH(bool, members);
        // The name must be in the table: on a const map a missing key yields a default MergeCase,
        // whose empty functions throw when called.
        const MergeCase &c = cases()[name];
        SyncDevice &one = *a;
        // Whichever of b and mate is not used here becomes the third machine at the end.
        SyncDevice &two = members ? *mate : *b;

        // A fresh vessel per case, known to both.
        Vessel vessel;
        vessel.name = u"Sea Breeze"_s;
        one.store->addVessel(vessel);
        // Selected before the edits, since the meter setters act without being told a vessel.
        one.store->setSelectedVesselID(vessel.id);
        const QUuid record = c.seed(one, vessel.id);
        // `one` goes first here whatever `aFirst` says, because `two` has to pull what `one` has
        // just made. From then on both hold the same state, which the concurrent edits start from.
        syncBoth(one, two, true);
        two.store->setSelectedVesselID(vessel.id);
        // Receiving and selecting the vessel must not count as an edit, or B's change would not
        // start from a clean record.
        QVERIFY(!two.isDirty(u"vessels"_s, vessel.id));

        c.onA(one, record);
        c.onB(two, record);
        // One round is not enough: whoever syncs first does so before the other has pushed. With A
        // first, B gets A's edit in round one, but A gets B's only in round two.
        for (int round = 0; round < 2; ++round)
            syncBoth(one, two, aFirst);
        c.check(one, record, aFirst);
        c.check(two, record, aFirst);
        // A third machine that only pulls sees what the server holds.
        SyncDevice &third = members ? *b : *mate;
        third.syncNow();
        c.check(third, record, aFirst);
    }

    // A base survives a restart between the edit and the sync: the restarted machine still sends
    // only what it changed.
    void baseSurvivesARestart()
    {
        Vessel vessel;
        vessel.name = u"Restarted"_s;
        a->store->addVessel(vessel);
        a->store->setSelectedVesselID(vessel.id);
        syncBoth(*a, *b, true);
        b->store->setSelectedVesselID(vessel.id);

        a->store->setGenerator2Hours(401);
        a->restart();
        // Checked before any sync, so that a pass below cannot come about with the base already
        // lost.
        QVERIFY(a->tracker->base(u"vessels"_s, vessel.id));
        b->store->setEngine2Hours(3300);
        // b goes first on purpose. Its 3300 is then on the server when a syncs while still holding
        // the old engine 2 hours; sending a's whole vessel would undo it. The second round brings
        // a's 401 to b.
        syncBoth(*a, *b, false);
        syncBoth(*a, *b, false);
        for (SyncDevice *d : {a.get(), b.get()}) {
            const Vessel v = *d->store->collection<Vessel>().find(vessel.id);
            QCOMPARE(v.generator2Hours, 401.0);
            QCOMPARE(v.engine2Hours, 3300.0);
        }
        QVERIFY(!a->tracker->base(u"vessels"_s, vessel.id)); // the mark, and its base, are gone
    }

private:
    // The syncs run one after the other, never at once; the edits are concurrent only because
    // neither machine syncs between them.
    static void syncBoth(SyncDevice &one, SyncDevice &two, bool oneFirst)
    {
        SyncDevice &first = oneFirst ? one : two;
        SyncDevice &second = oneFirst ? two : one;
        first.syncNow();
        second.syncNow();
    }

    // Declared before the devices, so it is destroyed after them and outlives the machines signed
    // in to it.
    std::unique_ptr<SyncCloud> m_cloud;
    std::unique_ptr<SyncDevice> a;
    std::unique_ptr<SyncDevice> b;
    std::unique_ptr<SyncDevice> mate;
};

QTEST_MAIN(TestSyncFieldMerge)
#include "tst_sync_field_merge.moc"
