// Voyage plan and saved waypoint rows.

#include "cloud/rows/SBSavedWaypointRow.h"
#include "cloud/rows/SBVoyagePlanRow.h"
#include "model/Clock.h"
#include "tst_rows_support.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);
// Tests match this time as literal text: the plan text shows it as 2025-11-02T08:30:00Z, so a
// change here has to be carried into those strings.
const QDateTime earlier(QDate(2025, 11, 2), QTime(8, 30, 0), Qt::UTC);
const QUuid vessel(u"6f9619ff-8b86-d011-b42d-00c04fc964ff"_s);

// Waypoint ids are random on each call, so two sample plans do not have equal legs. A test that
// compares plans must keep one in a variable and convert that same one.
VoyagePlan samplePlan()
{
    VoyagePlan p;
    p.vesselID = vessel;
    p.planName = u"Palma to Ibiza"_s;
    p.dateCreated = earlier;
    p.fuelTankGallons = 2400;
    p.bladderGallons = 100;
    p.unusablePct = 0.1;
    p.contingencyPct = 0.2;
    p.fuelPricePerGallon = 6.25;
    p.defaultEngineBurnGPH = 30;
    p.defaultGeneratorGPH = 1.5;
    p.notes = u"watch the Mistral"_s;
    VoyageLeg first;
    first.legNumber = 1;
    first.fromPort = u"Palma"_s;
    first.toPort = u"Andratx"_s;
    first.distanceNM = 18.5;
    first.speedKnots = 9;
    first.engineBurnGPH = 28;
    first.generatorGPH = 1;
    first.fuelAdded = 0;
    // One day after the creation date, which gives 2025-11-03T08:30:00Z, the text that the bad
    // date case in unreadablePlanText_data looks for.
    first.departDate = earlier.addDays(1);
    // Only the first waypoint has empty notes. The case that strips a waypoint's notes finds its
    // target by that.
    first.waypoints = {Waypoint {QUuid::createUuid(), u"Cap"_s, 39.5, 2.4, QString()},
        Waypoint {QUuid::createUuid(), u"Dragonera"_s, 39.58, 2.31, u"pass west"_s}};
    VoyageLeg second;
    second.legNumber = 2;
    second.fromPort = u"Andratx"_s;
    second.toPort = u"Ibiza"_s;
    p.legs = {first, second}; // the second leg has no departure date and no waypoints
    return p;
}

SavedWaypoint sampleWaypoint()
{
    SavedWaypoint w;
    w.name = u"Cape Horn"_s;
    // 55 degrees 58.9 minutes south is 55.981666... degrees. The repeating decimals on both axes
    // make rounding in the JSON visible, where a short number such as 39.5 would hide it.
    w.latitude = -55.98166666666667;
    w.longitude = -67.27416666666666;
    w.notes = QString();
    w.category = QString();
    w.createdAt = earlier;
    return w;
}

// Gives the row as a JSON object, so that a test can change columns by name before pulling it
// back. value() needs a successful conversion, so this fits only plans that can be written.
QJsonObject planRowObject(const VoyagePlan &plan)
{
    return RowTest::encodeObject(toRow(plan, u"u"_s, u"a"_s).value());
}
} // namespace

class TestRowsVoyage : public QObject {
    Q_OBJECT

private slots:
    void columns()
    {
        Clock::Override clock(now);
        RowTest::checkColumnTable(toRow(samplePlan(), u"u"_s, u"a"_s).value());
        RowTest::checkColumnTable(toRow(sampleWaypoint(), u"u"_s, u"a"_s).value());
    }

    void roundTrip_data()
    {
        QTest::addColumn<VoyagePlan>("plan");
        QTest::newRow("legs, waypoints, one departure date") << samplePlan();
        // A plan without legs must come back without legs. It must not be confused with the blank
        // plan used for unreadable text, which has one leg.
        VoyagePlan empty = samplePlan();
        empty.legs.clear();
        QTest::newRow("no legs") << empty;
    }
    void roundTrip()
    {
        QFETCH(VoyagePlan, plan);
        Clock::Override clock(now);
        const auto row = toRow(plan, u"u"_s, u"a"_s);
        QVERIFY(row);
        QCOMPARE(row->updatedAt, now);
        // QUuid writes lower-case digits, while the row's id is in upper case, hence toUpper().
        QCOMPARE(row->id, plan.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(fromRow(RowTest::throughJSON(row.value())), plan);
        // An empty list is written out as an empty array, which keeps it apart from a text where
        // the key is missing.
        if (plan.legs.isEmpty())
            QVERIFY(row->planJson.contains(u"\"legs\":[]"_s));
    }

    void planTextKeysAndDates()
    {
        const QJsonObject text
            = QJsonDocument::fromJson(toRow(samplePlan(), u"u"_s, u"a"_s)->planJson.toUtf8()).object();
        QCOMPARE(text.value(u"date_created"_s).toString(), u"2025-11-02T08:30:00Z"_s);
        const QJsonArray legs = text.value(u"legs"_s).toArray();
        QVERIFY(legs.at(0).toObject().contains(u"depart_date"_s));
        // A leg without a departure date leaves the key out altogether; it is not written as null.
        QVERIFY(!legs.at(1).toObject().contains(u"depart_date"_s));
        QCOMPARE(legs.at(0).toObject().value(u"waypoints"_s).toArray().size(), 2);
    }

    // On reading, the name and creation date columns win over the plan text; the text's id stands in
    // for an id column that is not a UUID.
    void columnsWinOverThePlanText()
    {
        const VoyagePlan plan = samplePlan();
        QJsonObject o = planRowObject(plan);
        o.insert(u"plan_name"_s, u"Renamed"_s);
        o.insert(u"date_created"_s, u"2026-01-01T00:00:00Z"_s);
        o.insert(u"id"_s, u"none"_s);
        const SBVoyagePlanRow row = RowTest::pulled<SBVoyagePlanRow>(o);
        const VoyagePlan back = fromRow(row);
        QCOMPARE(back.planName, u"Renamed"_s);
        QCOMPARE(back.dateCreated, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(back.id, plan.id);
        // A second reading gives the same id because it comes from the plan text. An id made up on
        // the spot would differ between readings, as it does in
        // unreadablePlanWithBrokenIdGetsNewIds.
        QCOMPARE(fromRow(row).id, plan.id);
        QCOMPARE(back.legs, plan.legs);
    }

    // The plan text is read strictly: anything wrong in it rejects all of it.
    void unreadablePlanText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty object") << u"{}"_s;
        // Longer than the 300 characters that the warning quotes, so this case also covers the
        // cut.
        QTest::newRow("not JSON") << QString(1000, u'x');
        QString missingNotes = QString::fromUtf8(encodeJSON(samplePlan(), JsonCoding::isoDates()).value());
        // The pattern needs empty notes as the last member of an object. The second waypoint says
        // "pass west" and the plan has notes of its own, so neither matches. If nothing matched,
        // the text would stay readable and the test would fail for want of the expected warnings.
        missingNotes.replace(u",\"notes\":\"\"}"_s, u"}"_s); // the first waypoint's empty notes
        QTest::newRow("one waypoint without notes") << missingNotes;
        QString camel = QString::fromUtf8(samplePlan().planJSON().value());
        // The value stays and only the spelling of one key changes, which is enough for the whole
        // text to be refused.
        camel.replace(u"\"plan_name\""_s, u"\"planName\""_s);
        QTest::newRow("camelCase keys") << camel;
        QString badDate = QString::fromUtf8(samplePlan().planJSON().value());
        badDate.replace(u"2025-11-03T08:30:00Z"_s, u"tomorrow"_s);
        QTest::newRow("departure date not ISO-8601") << badDate;
    }
    void unreadablePlanText()
    {
        QFETCH(QString, text);
        Clock::Override clock(now);
        // Kept in one variable because its id and its random waypoint ids are needed again for the
        // comparison at the end.
        const VoyagePlan local = samplePlan();
        QJsonObject o = planRowObject(local);
        o.insert(u"plan_json"_s, text);
        // Differs from the sample's "Palma to Ibiza", so the results show that the name column is
        // applied even though the text beside it cannot be read.
        o.insert(u"plan_name"_s, u"From the row"_s);
        const SBVoyagePlanRow row = RowTest::pulled<SBVoyagePlanRow>(o);

        // Without a local plan: the blank plan, with the row's id, vessel, name and date.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(u"^❌ VoyagePlan JSON decode FAILED for 'From the row': "_s));
        // Expected messages must be registered before the call that logs them, and Qt Test fails
        // the case if one never arrives. Here the whole line must match: for the text of 1000
        // letters that means the first 300 of them.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(u"   plan_json head: "_s + text.left(300)));
        const VoyagePlan fallback = fromRow(row);
        QCOMPARE(fallback.id, local.id);
        QCOMPARE(fallback.vesselID, vessel);
        QCOMPARE(fallback.planName, u"From the row"_s);
        QCOMPARE(fallback.dateCreated, earlier);
        // The blank plan has a single empty leg numbered 1 and 0.05 for both percentages. The
        // sample has two legs, 0.1 and 0.2, so anything left over from it would show.
        QCOMPARE(fallback.legs.size(), 1);
        QCOMPARE(fallback.legs.first().legNumber, 1);
        QVERIFY(fallback.legs.first().waypoints.isEmpty());
        QCOMPARE(fallback.unusablePct, 0.05);
        QCOMPARE(fallback.contingencyPct, 0.05);
        QCOMPARE(fallback.fuelTankGallons, 0.0);

        // With the plan this device holds: its legs and amounts are not wiped.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^❌ VoyagePlan JSON decode FAILED"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^   plan_json head: "_s));
        // With a local plan given, the expected result is that plan with just the name replaced.
        // The row's id, vessel and date equal the local ones already.
        VoyagePlan expected = local;
        expected.planName = u"From the row"_s;
        QCOMPARE(fromRow(row, &local), expected);
    }

    void unreadablePlanWithBrokenIdGetsNewIds()
    {
        QJsonObject o = planRowObject(samplePlan());
        o.insert(u"plan_json"_s, u"{}"_s);
        o.insert(u"id"_s, u"none"_s);
        const SBVoyagePlanRow row = RowTest::pulled<SBVoyagePlanRow>(o);
        // Two pairs of warnings are registered because fromRow runs twice below and each
        // registration covers one message.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^❌"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^   plan_json head: \\{\\}$"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^❌"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^   plan_json head: "_s));
        // Neither the id column nor the text "{}" offers a UUID, so each reading has to make up an
        // id, and two readings of one row disagree.
        QVERIFY(fromRow(row).id != fromRow(row).id);
    }

    // A plan that cannot be written is not pushed: never "{}" over the stored plan.
    void unwritablePlanIsNotPushed()
    {
        VoyagePlan plan = samplePlan();
        // One bad number in the second leg is enough to fail the conversion of the whole plan.
        plan.legs[1].speedKnots = std::numeric_limits<double>::quiet_NaN();
        const auto row = toRow(plan, u"u"_s, u"a"_s);
        QVERIFY(!row);
        QVERIFY(row.error().message().contains(u"plan_json"_s));
    }

    void waypointRoundTrip()
    {
        Clock::Override clock(now);
        const SavedWaypoint w = sampleWaypoint();
        const auto row = toRow(w, u"u"_s, u"a"_s);
        QVERIFY(row);
        const QJsonObject o = RowTest::encodeObject(row.value());
        QCOMPARE(o.value(u"category"_s), QJsonValue(u""_s)); // empty texts travel as texts
        // QCOMPARE allows doubles a tiny relative difference, so this checks the value and not its
        // last bit.
        QCOMPARE(o.value(u"latitude"_s).toDouble(), w.latitude);
        QCOMPARE(fromRow(RowTest::throughJSON(row.value())), w);
    }

    void waypointColumnsMustBePresent_data()
    {
        QTest::addColumn<QString>("column");
        // Chooses the damage: false removes the column, true leaves it in place holding JSON null.
        // Either must make decoding fail and not yield an empty text.
        QTest::addColumn<bool>("null");
        QTest::newRow("category missing") << u"category"_s << false;
        QTest::newRow("name null") << u"name"_s << true;
    }
    void waypointColumnsMustBePresent()
    {
        QFETCH(QString, column);
        QFETCH(bool, null);
        QJsonObject o = RowTest::encodeObject(toRow(sampleWaypoint(), u"u"_s, u"a"_s).value());
        if (null)
            o.insert(column, QJsonValue::Null);
        else
            o.remove(column);
        QVERIFY(!RowTest::decode<SBSavedWaypointRow>(o));
    }

    void unwritableCoordinateIsNotPushed()
    {
        SavedWaypoint w = sampleWaypoint();
        // Infinity has no JSON form either. The latitude stays valid, so the longitude alone
        // causes the refusal.
        w.longitude = std::numeric_limits<double>::infinity();
        QVERIFY(!toRow(w, u"u"_s, u"a"_s));
    }
};

QTEST_GUILESS_MAIN(TestRowsVoyage)
#include "tst_rows_voyage.moc"
