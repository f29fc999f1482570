/*
 * Checks that a Vessel and its cloud row convert into each other, including the meters, the
 * equipment flags and the defaults for columns a pulled row lacks. roundTrip() goes from vessel to
 * row to JSON and back under a pinned clock, while missingOptionalColumnsTakeTheDefaults() starts
 * from hand-written JSON. Notes are the one field taken from the local vessel, because the row
 * cannot hold them.
 */
#include "cloud/rows/SBVesselRow.h"

#include "model/Clock.h"
#include "tst_rows_support.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);

// The equipment values and the sort order differ from the defaults that fromRow() uses: 2 engines
// instead of 3, 1 generator instead of 2, order 5 instead of 0, and the flags false instead of
// true. A column lost on the way therefore changes the vessel.
Vessel sampleVessel()
{
    Vessel v(u"Sea Lark"_s, u"Motor yacht"_s, 64.5, 1234.5);
    v.id = QUuid(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s);
    v.engineHoursUpdatedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    v.engine2Hours = 1200.25;
    v.engine3Hours = 7;
    v.generator1Hours = 800;
    v.generator2Hours = 650.5;
    v.hydraulicHours = 42;
    v.notes = u"Keep the port shaft seal under watch"_s;
    v.numberOfEngines = 2;
    v.hasGenerator = false;
    v.numberOfGenerators = 1;
    v.hasHydraulic = false;
    v.useISM = false;
    v.sortOrder = 5;
    return v;
}
} // namespace

class TestRowsVessel : public QObject {
    Q_OBJECT

private slots:
    void columns()
    {
        SBVesselRow row;
        row.updatedAt = now;
        RowTest::checkColumnTable(row);
    }

    void roundTrip_data()
    {
        QTest::addColumn<Vessel>("vessel");
        QTest::newRow("every field set") << sampleVessel();
        // Has an empty type text and zero for length and hours, which must come back as they are.
        Vessel fresh(u"Dinghy"_s, QString(), 0, 0);
        QTest::newRow("new vessel, meters never set") << fresh;
    }
    void roundTrip()
    {
        QFETCH(Vessel, vessel);
        Clock::Override clock(now);
        const auto row = toRow(vessel, u"user-1"_s, u"acct-1"_s);
        QVERIFY(row);
        // The row's update time comes from the clock at conversion and not from the vessel, which
        // is why the override above is needed.
        QCOMPARE(row->updatedAt, now);
        QCOMPARE(row->id, vessel.id.toString(QUuid::WithoutBraces).toUpper());
        const SBVesselRow back = RowTest::throughJSON(row.value());
        QCOMPARE(back, row.value());

        // The notes have no column: kept from the local vessel, empty without one.
        QCOMPARE(fromRow(back, &vessel), vessel);
        Vessel withoutNotes = vessel;
        withoutNotes.notes.clear();
        QCOMPARE(fromRow(back), withoutNotes);
    }

    // The update time is optional in the model but its key is always written, so a cleared time
    // reaches the cloud as null.
    void clearedUpdateTimeIsSentAsNull()
    {
        Vessel v = sampleVessel();
        v.engineHoursUpdatedAt.reset();
        const QJsonObject object = RowTest::encodeObject(toRow(v, u"u"_s, u"a"_s).value());
        QVERIFY(object.contains(u"engine_hours_updated_at"_s));
        QVERIFY(object.value(u"engine_hours_updated_at"_s).isNull());
        // The flags a vessel always has are always sent.
        QCOMPARE(object.value(u"use_ism"_s), QJsonValue(false));
        QCOMPARE(object.value(u"number_of_engines"_s), QJsonValue(2));
    }

    void missingOptionalColumnsTakeTheDefaults()
    {
        const QJsonObject pulled = QJsonDocument::fromJson(R"({"id":"bogus","user_id":"u","account_id":"a",
            "name":"N","type":"T","length_feet":40,"engine_hours":1,"engine2_hours":2,"engine3_hours":3,
            "generator1_hours":4,"generator2_hours":5,"hydraulic_hours":6,"updated_at":"2026-03-05T14:07:09.123+01:00",
            "created_at":"2020-01-01T00:00:00Z"})")
                                       .object();
        const auto row = RowTest::decode<SBVesselRow>(pulled);
        QVERIFY(row);
        // 14:07:09.123 at offset +01:00 is 13:07:09.123 in UTC, and the milliseconds are kept.
        QCOMPARE(row->updatedAt, QDateTime(QDate(2026, 3, 5), QTime(13, 7, 9, 123), Qt::UTC));
        const Vessel v = fromRow(row.value());
        // The JSON has no columns for the flags, the counts or the sort order. They take the
        // defaults checked here: three engines, two generators, hydraulics and ISM on, order 0.
        QVERIFY(v.useISM);
        QCOMPARE(v.sortOrder, 0);
        QCOMPARE(v.numberOfEngines, 3);
        QVERIFY(v.hasGenerator);
        QCOMPARE(v.numberOfGenerators, 2);
        QVERIFY(v.hasHydraulic);
        QVERIFY(!v.engineHoursUpdatedAt);
        // An id that is not a UUID gives a new one at every conversion.
        QVERIFY(!v.id.isNull());
        // A caller that needs a stable id must keep the first converted vessel, since converting
        // the row again does not give the same one.
        QVERIFY(fromRow(row.value()).id != v.id);
    }

    void unwritableNumberFailsTheConversion_data()
    {
        QTest::addColumn<double>("reading");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    }
    // Both readings are doubles that JSON cannot express. toRow() must refuse them and name the
    // column, so that the reading at fault can be found.
    void unwritableNumberFailsTheConversion()
    {
        QFETCH(double, reading);
        Vessel v = sampleVessel();
        v.generator2Hours = reading;
        const auto row = toRow(v, u"u"_s, u"a"_s);
        QVERIFY(!row);
        QVERIFY(row.error().message().contains(u"generator2_hours"_s));
    }
};

QTEST_GUILESS_MAIN(TestRowsVessel)
#include "tst_rows_vessel.moc"
