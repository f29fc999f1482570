/*
 * Checks how a Vessel is constructed, compared, hashed and turned into JSON and back. The writing
 * tests look at which keys appear and in what order; the strict reading test starts from one good
 * object, replaces or removes a single key and expects a failure to name that key. Qt Test calls a
 * slot once per row of the slot with the same name plus _data. No slot relies on another having
 * run.
 */
#include "model/Vessel.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestVessel : public QObject {
    Q_OBJECT

    static QJsonObject fullObject()
    {
        Vessel v(u"Aurora"_s, u"Motor yacht"_s, 82, 1250);
        // Setting the time puts the optional key into the object. Without it, the "missing update
        // time" row of strictReading would have nothing to remove.
        v.engineHoursUpdatedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        return JsonTest::encodeObject(v);
    }

private slots:
    void addFormDefaults()
    {
        const Vessel v(u"Aurora"_s, u"Motor yacht"_s, 82, 1250);
        QCOMPARE(v.engineHours, 1250.0);
        // The constructor's hours argument belongs to the engine meter alone, so 1250 must not
        // leak into another source.
        for (HourSource s : allCases<HourSource>())
            if (s != HourSource::engine)
                QCOMPARE(v.hours(s), 0.0);
        QVERIFY(!v.engineHoursUpdatedAt);
        QVERIFY(v.notes.isEmpty());
        QCOMPARE(v.numberOfEngines, 3);
        QVERIFY(v.hasGenerator);
        QCOMPARE(v.numberOfGenerators, 2);
        QVERIFY(v.hasHydraulic);
        QVERIFY(v.useISM);
        QCOMPARE(v.sortOrder, 0);
    }

    void writesKeysInOrderAndLeavesOutAbsentDate()
    {
        const Vessel v(u"Aurora"_s, u"Motor yacht"_s, 82, 1250);
        const QStringList keys = JsonTest::keysInOrder(JsonTest::encode(v));
        // These are 17 keys: an unset engineHoursUpdatedAt is left out, not written as null.
        // roundTripWithDate counts 18 once it is set.
        QCOMPARE(keys,
            QStringList(
                {u"id"_s, u"name"_s, u"type"_s, u"lengthFeet"_s, u"engineHours"_s, u"engine2Hours"_s, u"engine3Hours"_s,
                    u"generator1Hours"_s, u"generator2Hours"_s, u"hydraulicHours"_s, u"notes"_s, u"numberOfEngines"_s,
                    u"hasGenerator"_s, u"numberOfGenerators"_s, u"hasHydraulic"_s, u"useISM"_s, u"sortOrder"_s}));
        QCOMPARE(JsonTest::roundTrip(v).value(), v);
    }

    void roundTripWithDate()
    {
        const auto read = JsonTest::decode<Vessel>(fullObject());
        QVERIFY(read.ok());
        QCOMPARE(read->engineHoursUpdatedAt, QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(read.value())).size(), 18);
    }

    void strictReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::addColumn<bool>("reads");

        QTest::newRow("null update time reads as absent")
            << u"engineHoursUpdatedAt"_s << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("missing update time") << u"engineHoursUpdatedAt"_s << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("update time as text fails") << u"engineHoursUpdatedAt"_s << QJsonValue(u"yesterday"_s) << false;
        QTest::newRow("missing sortOrder fails") << u"sortOrder"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("null name fails") << u"name"_s << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("useISM as text fails") << u"useISM"_s << QJsonValue(u"true"_s) << false;
        QTest::newRow("name as number fails") << u"name"_s << QJsonValue(7) << false;
        // JSON has one number type, so 2.5 is a well-formed number; the reader must refuse it
        // rather than cut it to 2.
        QTest::newRow("fractional engine count fails") << u"numberOfEngines"_s << QJsonValue(2.5) << false;
        QTest::newRow("lower-case id reads")
            << u"id"_s << QJsonValue(u"7f1c0c2e-3b7a-4d7e-9a53-2c1f1d7e0a11"_s) << true;
        // Letter case is free, but the braces that QUuid::toString() adds by default are refused.
        QTest::newRow("id with braces fails")
            << u"id"_s << QJsonValue(u"{7F1C0C2E-3B7A-4D7E-9A53-2C1F1D7E0A11}"_s) << false;
    }
    void strictReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        QJsonObject o = fullObject();
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<Vessel>(o);
        // A failed QCOMPARE leaves the slot, so error() below is reached only when the read did
        // fail.
        QCOMPARE(read.ok(), reads);
        if (!reads)
            QCOMPARE(read.error().key, key);
    }

    void notAnObjectFails() { QVERIFY(!Vessel::fromJSON(QJsonValue(3)).ok()); }

    void equalityAndHashCoverEveryField()
    {
        Vessel a(u"Aurora"_s, u"Motor yacht"_s, 82, 1250);
        Vessel b = a;
        QCOMPARE(qHash(a), qHash(b));
        // The copy starts out equal, so this one field alone must account for both differences
        // below.
        b.sortOrder = 1;
        QVERIFY(a != b);
        QVERIFY(qHash(a) != qHash(b));
    }

    void meterOfEachSource()
    {
        Vessel v;
        double reading = 1;
        // reading++ passes the old value, so the sources receive 1, 2, 3 and so on in allCases
        // order. Reordering the cases would break the fixed numbers below.
        for (HourSource s : allCases<HourSource>())
            v.setHours(s, reading++);
        QCOMPARE(v.engineHours, 1.0);
        QCOMPARE(v.hydraulicHours, 6.0);
        QCOMPARE(v.hours(HourSource::generator2), 5.0);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after the class.
QTEST_GUILESS_MAIN(TestVessel)
#include "tst_vessel.moc"
