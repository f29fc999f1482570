/*
 * Checks how ISM records and check definitions turn into JSON and back, and which title, category
 * and icon a record shows. Most record tests start from a fully filled record, encode it to an
 * object, remove or spoil a key and decode it again. Records read leniently, so a bad value costs
 * its own key and the rest is kept. Definitions read strictly: a bad key fails the whole read and
 * is named in the error. A decoded record takes the current time for a missing completion date, so
 * tests that depend on it pin the clock first.
 */
#include "model/ISMCheckDefinition.h"
#include "model/ISMRecord.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Qt Test runs the private slots one by one. A slot whose name ends in _data fills a table for the
// slot of the same name, which then runs once per row.
class TestIsmRecord : public QObject {
    Q_OBJECT

    const QDateTime fixedNow = QDateTime::fromSecsSinceEpoch(1'750'000'000, Qt::UTC);

    // Fills the optionals too, so the encoded form holds all 16 keys. Values such as passed =
    // false differ from what a missing key reads as, so a key lost on the way shows up. The ids
    // are random: two calls give different records, and a test that compares must keep its copy.
    static ISMRecord full()
    {
        ISMRecord r;
        r.vesselID = QUuid::createUuid();
        r.checkDefinitionID = QUuid::createUuid();
        r.checkTitle = u"Fire Drill"_s;
        r.checkCategory = u"Drills"_s;
        r.checkIcon = u"flame.fill"_s;
        r.completedDate = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        r.completedBy = u"Master"_s;
        r.crewPresent = u"All hands"_s;
        r.location = u"Aft deck"_s;
        r.notes = u"good response"_s;
        r.passed = false;
        r.correctiveAction = u"retrain"_s;
        // 30 days after completedDate: 2,592,000 seconds at 86,400 a day.
        r.nextDueDate = QDateTime::fromSecsSinceEpoch(1'702'592'000, Qt::UTC);
        r.checkType = ISMCheckTypeLegacy::fireDrill;
        r.customTitle = u"x"_s;
        return r;
    }

private slots:
    void legacyTable()
    {
        QCOMPARE(allCases<ISMCheckTypeLegacy>().size(), 17);
        QCOMPARE(displayName(ISMCheckTypeLegacy::floodingDrill), u"Flooding / Damage Control Drill"_s);
        QCOMPARE(icon(ISMCheckTypeLegacy::manOverboardDrill), u"person.fill.questionmark"_s);
        QCOMPARE(category(ISMCheckTypeLegacy::navigationEquipment), u"Navigation"_s);
        QCOMPARE(category(ISMCheckTypeLegacy::sewagePollution), u"Environmental"_s);
        // The raw value is the text kept in JSON and need not resemble the enumerator's name.
        // Changing it would make stored records lose their type.
        QCOMPARE(rawValue(ISMCheckTypeLegacy::sewagePollution), u"Pollution Prevention Check"_s);
        QCOMPARE(fromRawValue<ISMCheckTypeLegacy>(u"EPIRB / SART Test"), ISMCheckTypeLegacy::epirb);
        // Lookup is case-sensitive, and text that matches no case gives an empty result instead of
        // a fallback type.
        QVERIFY(!fromRawValue<ISMCheckTypeLegacy>(u"epirb / sart test"));
    }

    void writesEveryKeyInOrder()
    {
        const ISMRecord r = full();
        // The order is taken from the encoded text, because a QJsonObject does not keep the order
        // in which keys were written. Moving a field in the writer fails here.
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(r)),
            QStringList({u"id"_s, u"vesselID"_s, u"checkDefinitionID"_s, u"checkTitle"_s, u"checkCategory"_s,
                u"checkIcon"_s, u"completedDate"_s, u"completedBy"_s, u"crewPresent"_s, u"location"_s, u"notes"_s,
                u"passed"_s, u"correctiveAction"_s, u"nextDueDate"_s, u"checkType"_s, u"customTitle"_s}));
        QCOMPARE(JsonTest::encodeObject(r).value("checkType"_L1).toString(), u"Fire Drill"_s);
        // No equality of its own: a round trip must give the same JSON form.
        QCOMPARE(JsonTest::encode(JsonTest::roundTrip(r).value()), JsonTest::encode(r));
        // The cloud form has other key names and date texts, so it needs its own round trip.
        // Reading and both encodings must use the same coding.
        QCOMPARE(JsonTest::encode(JsonTest::roundTrip(r, JsonCoding::cloud()).value(), JsonCoding::cloud()),
            JsonTest::encode(r, JsonCoding::cloud()));
    }

    void absentOptionalsAreLeftOut()
    {
        ISMRecord r = full();
        r.checkDefinitionID.reset();
        r.nextDueDate.reset();
        r.checkType.reset();
        const QJsonObject o = JsonTest::encodeObject(r);
        // 16 keys less the three cleared ones. An empty optional is dropped, not written as null.
        QCOMPARE(o.size(), 13);
        QVERIFY(!o.contains("nextDueDate"_L1));
        QVERIFY(!o.contains("checkDefinitionID"_L1));
        QVERIFY(!o.contains("checkType"_L1));
    }

    void emptyObjectTakesTheDefaults()
    {
        // Must stand before the decoding, which is when the default completion date is taken.
        Clock::Override clock(fixedNow);
        // Read twice to show that a missing id or vesselID gets a fresh UUID on each read. The
        // same stored object without ids therefore gives two distinct records.
        const auto a = JsonTest::decode<ISMRecord>(QJsonObject());
        const auto b = JsonTest::decode<ISMRecord>(QJsonObject());
        QVERIFY(a.ok() && b.ok());
        QVERIFY(!a->id.isNull() && !a->vesselID.isNull());
        QVERIFY(a->id != b->id);
        QVERIFY(a->vesselID != b->vesselID);
        QCOMPARE(a->completedDate, fixedNow);
        QVERIFY(a->passed);
        QCOMPARE(a->checkIcon, u"checkmark.seal.fill"_s);
        QVERIFY(a->checkTitle.isEmpty() && a->checkCategory.isEmpty() && a->completedBy.isEmpty());
        QVERIFY(a->crewPresent.isEmpty() && a->location.isEmpty() && a->notes.isEmpty());
        QVERIFY(a->correctiveAction.isEmpty() && a->customTitle.isEmpty());
        QVERIFY(!a->checkDefinitionID && !a->nextDueDate && !a->checkType);
    }

    void notAnObjectFails()
    {
        // Leniency covers the keys inside an object. A top-level value of another type gives an
        // error, not a record full of defaults.
        QVERIFY(!ISMRecord::fromJSON(QJsonValue(u"record"_s)).ok());
        QVERIFY(!ISMRecord::fromJSON(QJsonValue(QJsonArray())).ok());
    }

    // An absent key and an unreadable one differ here: absent gives the default true, while a
    // value that is present but not a Boolean gives false. A garbled result thus does not read as
    // a pass.
    void passed_data()
    {
        QTest::addColumn<QJsonValue>("stored"); // undefined: the key is left out
        QTest::addColumn<bool>("passed");
        QTest::newRow("missing keeps the default") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("text \"true\" is not a Boolean") << QJsonValue(u"true"_s) << false;
        QTest::newRow("number 1 is not a Boolean") << QJsonValue(1) << false;
        QTest::newRow("null is not a Boolean") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("object") << QJsonValue(QJsonObject()) << false;
    }
    void passed()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, passed);
        QJsonObject o = JsonTest::encodeObject(full());
        // The full record stores false, so the key has to go first; otherwise the undefined row
        // would read that false instead of testing absence.
        o.remove("passed"_L1);
        if (!stored.isUndefined())
            o.insert("passed"_L1, stored);
        const auto read = JsonTest::decode<ISMRecord>(o);
        QVERIFY(read.ok());
        QCOMPARE(read->passed, passed);
        QCOMPARE(read->checkTitle, u"Fire Drill"_s); // the rest of the record is kept
    }

    void unreadableKeysTakeTheirDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        // Differs from the valid "Fire Drill" only in the case of one letter, which is enough to
        // leave the type empty.
        QTest::newRow("unknown legacy type") << u"checkType"_s << QJsonValue(u"Fire drill"_s);
        QTest::newRow("malformed definition id") << u"checkDefinitionID"_s << QJsonValue(u"abc"_s);
        QTest::newRow("next due as text") << u"nextDueDate"_s << QJsonValue(u"soon"_s);
        QTest::newRow("title as number") << u"checkTitle"_s << QJsonValue(4);
        QTest::newRow("null icon") << u"checkIcon"_s << QJsonValue(QJsonValue::Null);
        QTest::newRow("completed date as text") << u"completedDate"_s << QJsonValue(u"today"_s);
    }
    void unreadableKeysTakeTheirDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        // The row with a bad completed date falls back to the current time in two separate decodes
        // below. With a running clock the two could differ.
        Clock::Override clock(fixedNow);
        const ISMRecord original = full();
        QJsonObject o = JsonTest::encodeObject(original);
        o.insert(key, stored);
        const auto read = JsonTest::decode<ISMRecord>(o);
        QVERIFY(read.ok());
        // Expected values come from decoding an empty object, so no list of defaults has to be
        // kept here. For an optional key the default is absence: both lookups then give undefined
        // and compare equal.
        const ISMRecord defaults = JsonTest::decode<ISMRecord>(QJsonObject()).value();
        const QJsonObject readBack = JsonTest::encodeObject(read.value());
        QCOMPARE(readBack.value(key), JsonTest::encodeObject(defaults).value(key));
        QCOMPARE(read->id, original.id);
        QCOMPARE(read->completedBy, u"Master"_s);
    }

    void display_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("legacy"); // -1: none
        QTest::addColumn<QString>("customTitle");
        QTest::addColumn<QStringList>("shown"); // title, category, symbol

        // The legacy type disagrees with the copied fields on purpose, so a value taken from the
        // type would be noticed.
        QTest::newRow("copied fields win")
            << u"Fire Drill"_s << u"Drills"_s << u"flame.fill"_s << int(ISMCheckTypeLegacy::epirb) << QString()
            << QStringList({u"Fire Drill"_s, u"Drills"_s, u"flame.fill"_s});
        QTest::newRow("legacy EPIRB") << QString() << QString() << QString() << int(ISMCheckTypeLegacy::epirb)
                                      << QString()
                                      << QStringList({u"EPIRB / SART Test"_s, u"Safety Equipment"_s,
                                             u"dot.radiowaves.left.and.right"_s});
        QTest::newRow("custom check with title")
            << QString() << QString() << QString() << int(ISMCheckTypeLegacy::customCheck) << u"Tender drill"_s
            << QStringList({u"Tender drill"_s, u"Other"_s, u"checkmark.seal.fill"_s});
        QTest::newRow("custom check without title")
            << QString() << QString() << QString() << int(ISMCheckTypeLegacy::customCheck) << QString()
            << QStringList({u"Custom Check"_s, u"Other"_s, u"checkmark.seal.fill"_s});
        QTest::newRow("custom title ignored for other types")
            << QString() << QString() << QString() << int(ISMCheckTypeLegacy::fireDrill) << u"Tender drill"_s
            << QStringList({u"Fire Drill"_s, u"Drills"_s, u"flame.fill"_s});
        QTest::newRow("nothing at all") << QString() << QString() << QString() << -1 << u"ignored"_s
                                        << QStringList({u"ISM Check"_s, u"Other"_s, u"checkmark.seal.fill"_s});
        // Only an empty field counts as missing; blanks are not trimmed. The row also shows that
        // each field falls back by itself: the title stays while category and icon take the
        // general ones.
        QTest::newRow("a space is a title") << u" "_s << QString() << QString() << -1 << QString()
                                            << QStringList({u" "_s, u"Other"_s, u"checkmark.seal.fill"_s});
    }
    void display()
    {
        QFETCH(QString, title);
        QFETCH(QString, category);
        QFETCH(QString, icon);
        QFETCH(int, legacy);
        QFETCH(QString, customTitle);
        QFETCH(QStringList, shown);
        ISMRecord r;
        r.checkTitle = title;
        r.checkCategory = category;
        r.checkIcon = icon;
        // With -1 the optional stays empty. Casting it would give a value that is no case of the
        // enum.
        if (legacy >= 0)
            r.checkType = static_cast<ISMCheckTypeLegacy>(legacy);
        r.customTitle = customTitle;
        QCOMPARE(QStringList({r.displayTitle(), r.displayCategory(), r.displayIcon()}), shown);
    }

    // A missing checkIcon key reads as the general seal icon, which is not empty and so beats the
    // legacy type. Only when the key is stored as empty text does the type choose, here ferry.fill
    // for the life raft.
    void legacyIconDependsOnTheKey()
    {
        QJsonObject o {{u"checkType"_s, u"Life Raft Inspection"_s}};
        QCOMPARE(JsonTest::decode<ISMRecord>(o)->displayIcon(), u"checkmark.seal.fill"_s);
        o.insert(u"checkIcon"_s, QString());
        QCOMPARE(JsonTest::decode<ISMRecord>(o)->displayIcon(), u"ferry.fill"_s);
    }

    void checkDefinitionJson()
    {
        ISMCheckDefinition d;
        d.title = u"Tender drill"_s;
        d.category = u"Drills"_s;
        d.icon = u"sailboat.fill"_s;
        d.intervalDays = 60;
        d.isEnabled = false;
        d.notes = u"with rescue boat"_s;
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(d)),
            QStringList({u"id"_s, u"title"_s, u"category"_s, u"icon"_s, u"intervalDays"_s, u"isEnabled"_s,
                u"isBuiltIn"_s, u"notes"_s}));
        QCOMPARE(JsonTest::roundTrip(d).value(), d);

        // The copy shares the id, so changing the notes alone shows that equality and hash look
        // beyond the id.
        ISMCheckDefinition e = d;
        QCOMPARE(qHash(e), qHash(d));
        e.notes = u"alone"_s;
        QVERIFY(e != d);
        QVERIFY(qHash(e) != qHash(d));
    }

    void checkDefinitionStrictReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: removed
        QTest::newRow("missing notes") << u"notes"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("interval as text") << u"intervalDays"_s << QJsonValue(u"30"_s);
        // A fraction is refused, not rounded to 30 or 31.
        QTest::newRow("fractional interval") << u"intervalDays"_s << QJsonValue(30.5);
        // This is 2^32 + 30. Cut to 32 bits it would become a believable 30, so the range has to
        // be checked before narrowing.
        QTest::newRow("interval beyond int") << u"intervalDays"_s << QJsonValue(4'294'967'326.0);
        QTest::newRow("enabled as number") << u"isEnabled"_s << QJsonValue(1);
        QTest::newRow("null title") << u"title"_s << QJsonValue(QJsonValue::Null);
        QTest::newRow("missing built-in flag") << u"isBuiltIn"_s << QJsonValue(QJsonValue::Undefined);
    }
    void checkDefinitionStrictReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        // The untouched keys must all read well, or the error could name one of them instead of
        // the key under test.
        QJsonObject o = JsonTest::encodeObject(ISMCheckDefinition());
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<ISMCheckDefinition>(o);
        QVERIFY(!read.ok());
        QCOMPARE(read.error().key, key);
    }
};

// Starts a QCoreApplication, so the tests run without a display. The moc include that follows is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestIsmRecord)
#include "tst_ism_record.moc"
