/*
 * Checks how a maintenance task is turned into JSON and read back, in the cache and the cloud
 * form. Tasks come from two builders, one that leaves the five optional values unset and one that
 * sets them, and pass through the JsonTest helpers. Reading is lenient: a missing or unusable
 * value costs its own key alone, which falls back to a default, while input that is not an object
 * fails. Further tests tie equality to the JSON form and show that a number JSON cannot hold stops
 * the encoding.
 */
#include "model/MaintenanceTask.h"

#include "JsonTestSupport.h"

#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both dates are whole seconds in UTC, so they survive the cloud form, which keeps no fractions of
// a second.
const QDateTime due = QDateTime::fromSecsSinceEpoch(1'760'000'000, Qt::UTC);
const QDateTime snooze = QDateTime::fromSecsSinceEpoch(1'759'000'000, Qt::UTC);

// The five enumeration values all differ from the defaults that an empty object gives, so a key
// lost on the way shows up as a changed value. Each call makes a new vesselID; a test that
// compares tasks must keep one task and copy it.
MaintenanceTask bareTask()
{
    MaintenanceTask t;
    t.vesselID = QUuid::createUuid();
    t.title = u"Change impeller"_s;
    // The line break and the quotation marks have to be escaped in JSON, so the round trip also
    // covers escaping.
    t.notes = u"Raw-water pump, port side.\n\"Spare\" in locker 3"_s;
    t.category = TaskCategory::engine2;
    t.triggerType = TriggerType::both;
    t.hourSource = HourSource::generator2;
    t.priority = TaskPriority::high;
    t.kind = TaskKind::deficiencySquawk;
    return t;
}

MaintenanceTask fullTask()
{
    MaintenanceTask t = bareTask();
    t.dueDate = due;
    t.recurringDays = 365;
    t.dueAtEngineHours = 1250.5;
    t.recurringEngineHours = 250;
    t.snoozedUntil = snooze;
    t.isCompleted = true;
    // The length is passed explicitly: 4 bytes, a space and 4 letters make 9. The first bytes are
    // not valid UTF-8, so they could not be stored as plain text. The second photo is empty and
    // must come back as an empty photo, not vanish from the list.
    t.photoData = {QByteArray("\xff\xd8\xff\xe0 jpeg", 9), QByteArray()};
    t.photoPaths = {u"tasks/a.jpg"_s, u"tasks/b.jpg"_s};
    return t;
}

// The order matters: it is the order in which the encoder must write the keys. The names are in
// cache spelling and go through JsonCoding::keyName() before they are compared.
const QStringList allKeys {u"id"_s, u"vesselID"_s, u"title"_s, u"notes"_s, u"category"_s, u"triggerType"_s,
    u"hourSource"_s, u"dueDate"_s, u"recurringDays"_s, u"dueAtEngineHours"_s, u"recurringEngineHours"_s, u"priority"_s,
    u"kind"_s, u"snoozedUntil"_s, u"isCompleted"_s, u"photoData"_s, u"photoPaths"_s};

// Marks a row whose key must read as a freshly made UUID.
const QJsonValue newUuid(u"<new uuid>"_s);

} // namespace

// Qt Test runs the private slots; one with a _data twin runs once for each row of that table, and
// QFETCH picks up the columns by name and type.
class TestMaintenanceTask : public QObject {
    Q_OBJECT

private slots:
    void writesKeysInOrderAndReadsBack_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("cloud");
        QTest::newRow("no optionals, cache") << false << false;
        QTest::newRow("every optional, cache") << true << false;
        QTest::newRow("every optional, cloud") << true << true;
    }
    // Builds the expected key list from allKeys, then compares the written bytes and the task read
    // back from them.
    void writesKeysInOrderAndReadsBack()
    {
        QFETCH(bool, full);
        QFETCH(bool, cloud);
        const MaintenanceTask t = full ? fullTask() : bareTask();
        const JsonCoding coding = cloud ? JsonCoding::cloud() : JsonCoding::cache();

        QStringList expected;
        for (const QString &key : allKeys) {
            // An optional without a value is left out of the JSON altogether, not written as null.
            const bool optional = key == u"dueDate"_s || key == u"recurringDays"_s || key == u"dueAtEngineHours"_s
                || key == u"recurringEngineHours"_s || key == u"snoozedUntil"_s;
            if (full || !optional)
                expected.append(coding.keyName(QLatin1StringView(key.toLatin1())));
        }
        // Literal counts guard the expectation itself: 17 keys in all, less the 5 optional ones
        // gives 12. A key lost from allKeys is noticed here.
        QCOMPARE(expected.size(), full ? 17 : 12);
        // The order is taken from the encoded bytes, since a QJsonObject sorts its keys and would
        // hide a wrong order.
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(t, coding)), expected);

        const auto read = JsonTest::roundTrip(t, coding);
        QVERIFY(read.ok());
        QCOMPARE(read.value(), t);
    }

    // Pins the stored texts, which differ from the case names: engine2 is "Engine 2",
    // deficiencySquawk is "squawk". If one changed, data already stored would no longer match and
    // would read as the default.
    void cacheFormOfValues()
    {
        const QJsonObject o = JsonTest::encodeObject(fullTask());
        QCOMPARE(o.value("category"_L1), QJsonValue(u"Engine 2"_s));
        QCOMPARE(o.value("hourSource"_L1), QJsonValue(u"Generator 2"_s));
        QCOMPARE(o.value("kind"_L1), QJsonValue(u"squawk"_s));
        QCOMPARE(o.value("triggerType"_L1), QJsonValue(u"both"_s));
        QCOMPARE(o.value("priority"_L1), QJsonValue(u"high"_s));
        QCOMPARE(o.value("dueDate"_L1).toDouble(), JsonValues::referenceSeconds(due));
        // Looks at the raw text, because a parsed number cannot tell 365 from 365.0. The comma
        // ensures that nothing follows the digits.
        QVERIFY(JsonTest::encode(fullTask()).contains("\"recurringDays\":365,"));
        // Photos are stored as Base64 text; 9 bytes give 12 characters, so no padding is needed.
        QCOMPARE(o.value("photoData"_L1).toArray().at(0), QJsonValue(u"/9j/4CBqcGVn"_s));
        // Empty lists are still written: a reader of an older form finds them.
        const QJsonObject bare = JsonTest::encodeObject(bareTask());
        // value() gives Undefined for a key that is not there, which is not equal to an empty
        // array, so this also proves that the key was written.
        QCOMPARE(bare.value("photoData"_L1), QJsonValue(QJsonArray()));
        QCOMPARE(bare.value("photoPaths"_L1), QJsonValue(QJsonArray()));
    }

    // The case where all keys are missing at once: the read succeeds, and both ids are newly made.
    void emptyObjectGivesDefaults()
    {
        const auto read = JsonTest::decode<MaintenanceTask>(QJsonObject());
        QVERIFY(read.ok());
        const MaintenanceTask &t = read.value();
        QVERIFY(!t.id.isNull());
        QVERIFY(!t.vesselID.isNull());
        // Two separate ids are needed; one fresh UUID used for both would pass the null checks
        // above.
        QVERIFY(t.id != t.vesselID);
        QVERIFY(t.title.isEmpty() && t.notes.isEmpty());
        QCOMPARE(t.category, TaskCategory::other);
        QCOMPARE(t.triggerType, TriggerType::date);
        QCOMPARE(t.hourSource, HourSource::engine);
        QVERIFY(!t.dueDate && !t.recurringDays && !t.dueAtEngineHours && !t.recurringEngineHours);
        QCOMPARE(t.priority, TaskPriority::medium);
        QCOMPARE(t.kind, TaskKind::plannedMaintenance);
        QVERIFY(!t.snoozedUntil);
        QVERIFY(!t.isCompleted);
        QVERIFY(t.photoData.isEmpty() && t.photoPaths.isEmpty());
    }

    // Each row damages one key of a complete task; that key takes the value in `expected` (as the
    // task writes it back; undefined: left out) and every other key reads unchanged.
    void lenientKeyByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::addColumn<QJsonValue>("expected");

        // missing and absent are the same Undefined value in two roles: as a replacement it
        // removes the key, as an expectation it matches what value() returns for a key that was
        // not written.
        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        const QJsonValue absent(QJsonValue::Undefined);

        QTest::newRow("id missing") << u"id"_s << missing << newUuid;
        QTest::newRow("id not a uuid") << u"id"_s << QJsonValue(u"task-1"_s) << newUuid;
        QTest::newRow("vesselID null") << u"vesselID"_s << null << newUuid;
        QTest::newRow("vesselID number") << u"vesselID"_s << QJsonValue(7) << newUuid;
        QTest::newRow("title number") << u"title"_s << QJsonValue(3) << QJsonValue(u""_s);
        QTest::newRow("notes null") << u"notes"_s << null << QJsonValue(u""_s);
        QTest::newRow("category by case name") << u"category"_s << QJsonValue(u"engine"_s) << QJsonValue(u"Other"_s);
        // "Engine 1" is what HourSource::engine writes. The two enumerations have similar texts,
        // but a category does not accept it.
        QTest::newRow("category by hour-source text")
            << u"category"_s << QJsonValue(u"Engine 1"_s) << QJsonValue(u"Other"_s);
        QTest::newRow("category with trailing space")
            << u"category"_s << QJsonValue(u"Engine "_s) << QJsonValue(u"Other"_s);
        // A valid text is taken over, which shows that the category rows around it fall back
        // because of their values.
        QTest::newRow("category valid") << u"category"_s << QJsonValue(u"Bilge Systems"_s)
                                        << QJsonValue(u"Bilge Systems"_s);
        QTest::newRow("triggerType capitalised") << u"triggerType"_s << QJsonValue(u"Both"_s) << QJsonValue(u"date"_s);
        // The complete task holds generator2, so "Engine 1" here proves that the default was
        // taken.
        QTest::newRow("hourSource case name")
            << u"hourSource"_s << QJsonValue(u"engine"_s) << QJsonValue(u"Engine 1"_s);
        QTest::newRow("hourSource missing") << u"hourSource"_s << missing << QJsonValue(u"Engine 1"_s);
        QTest::newRow("dueDate null") << u"dueDate"_s << null << absent;
        // The text names the same instant as the due date, yet it is dropped, because a date must
        // be a number.
        QTest::newRow("dueDate as text") << u"dueDate"_s << QJsonValue(u"2025-10-09T08:53:20Z"_s) << absent;
        QTest::newRow("recurringDays as text") << u"recurringDays"_s << QJsonValue(u"30"_s) << absent;
        // A fraction is not rounded, and in the next row 1e12, far above the largest 32-bit int of
        // 2147483647, is not clamped. Both read as no value.
        QTest::newRow("recurringDays fractional") << u"recurringDays"_s << QJsonValue(2.5) << absent;
        QTest::newRow("recurringDays beyond int") << u"recurringDays"_s << QJsonValue(1e12) << absent;
        QTest::newRow("dueAtEngineHours as text") << u"dueAtEngineHours"_s << QJsonValue(u"1000"_s) << absent;
        QTest::newRow("recurringEngineHours Boolean") << u"recurringEngineHours"_s << QJsonValue(true) << absent;
        QTest::newRow("priority by label") << u"priority"_s << QJsonValue(u"High"_s) << QJsonValue(u"medium"_s);
        QTest::newRow("priority missing") << u"priority"_s << missing << QJsonValue(u"medium"_s);
        QTest::newRow("kind by label") << u"kind"_s << QJsonValue(u"Warranty"_s) << QJsonValue(u"planned"_s);
        QTest::newRow("kind by case name")
            << u"kind"_s << QJsonValue(u"plannedMaintenance"_s) << QJsonValue(u"planned"_s);
        QTest::newRow("kind missing") << u"kind"_s << missing << QJsonValue(u"planned"_s);
        QTest::newRow("snoozedUntil missing") << u"snoozedUntil"_s << missing << absent;
        // Neither the text "true" nor the number 1 counts as true. The complete task is completed,
        // so the change to false is visible.
        QTest::newRow("isCompleted as text") << u"isCompleted"_s << QJsonValue(u"true"_s) << QJsonValue(false);
        QTest::newRow("isCompleted as number") << u"isCompleted"_s << QJsonValue(1) << QJsonValue(false);
        QTest::newRow("photoData not an array")
            << u"photoData"_s << QJsonValue(u"/9j/4A=="_s) << QJsonValue(QJsonArray());
        // One unreadable photo is dropped by itself; the good ones stay.
        QTest::newRow("photoData with a bad element")
            << u"photoData"_s << QJsonValue(QJsonArray {u"/9j/4A=="_s, u"not base64!"_s, 5, u""_s})
            << QJsonValue(QJsonArray {u"/9j/4A=="_s, u""_s});
        // The number and the null are dropped, and the two good paths keep their order.
        QTest::newRow("photoPaths with bad elements")
            << u"photoPaths"_s << QJsonValue(QJsonArray {u"a.jpg"_s, 7, QJsonValue(), u"b.jpg"_s})
            << QJsonValue(QJsonArray {u"a.jpg"_s, u"b.jpg"_s});
        QTest::newRow("photoPaths an object")
            << u"photoPaths"_s << QJsonValue(QJsonObject()) << QJsonValue(QJsonArray());
    }
    // Encodes a complete task, changes one key, decodes it and encodes the result again, so that
    // both sides are compared as JSON.
    void lenientKeyByKey()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(QJsonValue, expected);

        const QJsonObject original = JsonTest::encodeObject(fullTask());
        QJsonObject damaged = original;
        damaged = JsonTest::replaced(damaged, key, replacement);

        const auto read = JsonTest::decode<MaintenanceTask>(damaged);
        QVERIFY(read.ok());
        QJsonObject written = JsonTest::encodeObject(read.value());

        // newUuid is a marker, not a value to match: a fresh id cannot be known in advance, so it
        // must parse, not be null and differ from the one before.
        if (expected == newUuid) {
            const auto id = JsonValues::parseUuid(written.value(key).toString());
            QVERIFY(id && !id->isNull());
            QVERIFY(written.value(key) != original.value(key));
        } else {
            QCOMPARE(written.value(key), expected);
        }
        // With the tested key taken out of both objects, the rest must be identical. Removing a
        // key that is already absent does nothing.
        written.remove(key);
        QJsonObject rest = original;
        rest.remove(key);
        QCOMPARE(written, rest);
    }

    void onlyANonObjectFails_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("number") << QJsonValue(3);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        // An array that holds an object is not unwrapped, and in the next row the text "{}" is not
        // parsed.
        QTest::newRow("array") << QJsonValue(QJsonArray {QJsonObject()});
        QTest::newRow("text") << QJsonValue(u"{}"_s);
    }
    void onlyANonObjectFails()
    {
        QFETCH(QJsonValue, value);
        QVERIFY(!MaintenanceTask::fromJSON(value).ok());
    }

    // The view model notices edits by comparing JSON forms, so every field must show in them.
    void editsChangeEqualityAndJsonForm_data()
    {
        // The number selects a case in the switch of the test, so rows and cases must be kept in
        // step. A number without a case leaves the copy unchanged and fails the first check.
        QTest::addColumn<int>("edit");
        QTest::newRow("priority") << 0;
        QTest::newRow("kind") << 1;
        QTest::newRow("snooze date") << 2;
        QTest::newRow("one photo byte") << 3;
        QTest::newRow("photo path order") << 4;
        QTest::newRow("hour source") << 5;
        QTest::newRow("due date by one second") << 6;
    }
    void editsChangeEqualityAndJsonForm()
    {
        QFETCH(int, edit);
        const MaintenanceTask original = fullTask();
        MaintenanceTask t = original;
        switch (edit) {
        case 0: t.priority = TaskPriority::low; break;
        case 1: t.kind = TaskKind::warranty; break;
        case 2: t.snoozedUntil.reset(); break;
        // Changes the content but not the length, so comparing photo sizes would not be enough.
        case 3: t.photoData[0][1] = 'x'; break;
        // The same two paths in another order make a different task.
        case 4: std::swap(t.photoPaths[0], t.photoPaths[1]); break;
        case 5: t.hourSource = HourSource::engine; break;
        case 6: t.dueDate = due.addSecs(1); break;
        }
        QVERIFY(!(t == original));
        QVERIFY(JsonTest::encode(t) != JsonTest::encode(original));
    }

    void numberThatCannotBeWrittenFailsTheEncoding()
    {
        MaintenanceTask t = bareTask();
        t.dueAtEngineHours = std::nan("");
        // JSON has no form for NaN, so the encoding gives no result. One such task also fails a
        // whole list, while the last check shows that the list is written without it.
        QVERIFY(!encodeJSON(t));
        QVERIFY(!encodeJSONArray(QList<MaintenanceTask> {bareTask(), t}));
        QVERIFY(encodeJSONArray(QList<MaintenanceTask> {bareTask()}));
    }
};

// Runs the tests without a GUI application. The .moc include that follows is needed because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestMaintenanceTask)
#include "tst_maintenance_task.moc"
