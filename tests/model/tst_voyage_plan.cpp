/*
 * Checks the voyage plan model on two sides: the arithmetic of distance, hours, arrival and fuel,
 * and the JSON form of plans, legs and waypoints. The arithmetic tests build small legs and
 * compare with figures worked out beforehand. The JSON tests write a sample plan or a saved
 * waypoint, alter the text or the object, and read it back to see what is accepted. Reading is
 * strict here: a required key that is missing or of the wrong type fails the whole plan, whereas
 * an absent departure date is a legal state.
 */
#include "model/SavedWaypoint.h"
#include "model/VoyagePlan.h"

#include "JsonTestSupport.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

Waypoint at(double latitude, double longitude)
{
    Waypoint p;
    p.latitude = latitude;
    p.longitude = longitude;
    return p;
}

VoyageLeg leg(double distance, double speed, double engine, double generator)
{
    VoyageLeg l;
    l.distanceNM = distance;
    l.speedKnots = speed;
    l.engineBurnGPH = engine;
    l.generatorGPH = generator;
    return l;
}

// Fixing the zone to UTC keeps the expected arrivals and dates independent of the time zone of the
// machine that runs the tests.
QDateTime utc(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

} // namespace

// QTest runs the private slots as tests; a slot ending in _data fills the table for its namesake,
// which then runs once per row. samplePlan stands outside the slots section, so it is a plain
// helper.
class TestVoyagePlan : public QObject {
    Q_OBJECT

    static VoyagePlan samplePlan()
    {
        VoyagePlan p;
        p.vesselID = QUuid::fromString(u"11111111-2222-3333-4444-555555555555"_s);
        p.planName = u"Bahamas crossing"_s;
        p.dateCreated = utc(2026, 2, 1, 9);
        p.fuelTankGallons = 1000;
        p.bladderGallons = 200;
        p.fuelPricePerGallon = 4.25;
        p.defaultEngineBurnGPH = 18;
        p.defaultGeneratorGPH = 1.5;
        VoyageLeg first = leg(100, 10, 20, 2);
        first.fromPort = u"Miami"_s;
        first.toPort = u"Bimini"_s;
        first.departDate = utc(2026, 2, 10, 8);
        // The two legs hold opposite states: the first has a typed distance, a departure and no
        // waypoints, this one a typed distance of 0, no departure and two waypoints. The check for
        // a left-out depart_date relies on this leg at index 1.
        VoyageLeg second = leg(0, 12, 20, 2);
        second.legNumber = 2;
        second.waypoints = {at(25.77, -80.13), at(24.55, -81.80)};
        second.waypoints[0].name = u"Start \"A\""_s;
        p.legs = {first, second};
        p.notes = u"watch the stream"_s;
        return p;
    }

private slots:
    void routeDistance_data()
    {
        QTest::addColumn<QList<Waypoint>>("route");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("expected");

        QTest::newRow("no waypoints: typed distance") << QList<Waypoint>() << 42.0 << 42.0;
        QTest::newRow("one waypoint: typed distance") << QList<Waypoint>({at(10, 10)}) << 42.0 << 42.0;
        // 1 degree of latitude: c = pi/180, 3440.065 * 0.0174532925 = 60.04046
        QTest::newRow("one degree north, typed ignored")
            << QList<Waypoint>({at(0, 0), at(1, 0)}) << 42.0 << 60.04046073261873;
        // along the equator Δλ = 1°: a = sin²(0.5°), the same arc as one degree of latitude
        QTest::newRow("one degree east on the equator")
            << QList<Waypoint>({at(0, 0), at(0, 1)}) << 0.0 << 60.04046073261873;
        // second pair at 1° N: c = 2·asin(cos 1° · sin 0.5°) = 2·asin(0.99984770 · 0.00872654) = 0.01745044,
        // × 3440.065 = 60.03132; sum with the first pair 60.04046 = 120.07178
        QTest::newRow("two pairs summed in order")
            << QList<Waypoint>({at(0, 0), at(1, 0), at(1, 1)}) << 0.0 << 120.07177678017138;
        // Two waypoints already make a route, even one without length, so the result is 0 and the
        // typed 42 is not brought back.
        QTest::newRow("same point twice") << QList<Waypoint>({at(5, 5), at(5, 5)}) << 42.0 << 0.0;
    }
    void routeDistance()
    {
        QFETCH(QList<Waypoint>, route);
        QFETCH(double, typed);
        QFETCH(double, expected);
        VoyageLeg l = leg(typed, 10, 0, 0);
        l.waypoints = route;
        // The tolerance is absolute because QCOMPARE on doubles compares relative to their size,
        // which leaves no room for rounding around an expected 0.
        QVERIFY2(
            std::fabs(l.legDistanceNM() - expected) < 1e-6, qPrintable(QString::number(l.legDistanceNM(), 'g', 17)));
        // The fallback to the typed distance belongs to legDistanceNM alone. With fewer than two
        // points routeDistanceNM stays at 0, so a leg typed as 42 gives 42 from the one and 0 from
        // the other.
        if (route.size() < 2)
            QCOMPARE(l.routeDistanceNM(), 0.0);
    }

    void legArrivalAndFuel_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("speed");
        QTest::addColumn<std::optional<QDateTime>>("depart");
        QTest::addColumn<std::optional<QDateTime>>("eta");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("fuel");

        // 100 NM / 10 kn = 10 h; 08:00 + 10 h = 18:00; 10 h × 2 + 20 × 10 h = 220 gal
        QTest::newRow("100 NM at 10 knots") << 100.0 << 10.0 << std::optional(utc(2026, 2, 10, 8))
                                            << std::optional(utc(2026, 2, 10, 18)) << 10.0 << 220.0;
        // 25 NM / 10 kn = 2.5 h = 2 h 30 min; fuel 2.5 × 22 = 55
        QTest::newRow("fractional hours") << 25.0 << 10.0 << std::optional(utc(2026, 2, 10, 23))
                                          << std::optional(utc(2026, 2, 11, 1, 30)) << 2.5 << 55.0;
        // Dividing by a speed of 0 would give infinite hours, so a leg without a positive speed
        // reports 0 hours and therefore 0 fuel. Its arrival is absent, not equal to the departure.
        QTest::newRow("no speed: no arrival, no hours, no fuel")
            << 100.0 << 0.0 << std::optional(utc(2026, 2, 10, 8)) << std::optional<QDateTime>() << 0.0 << 0.0;
        QTest::newRow("negative speed counts as none")
            << 100.0 << -5.0 << std::optional(utc(2026, 2, 10, 8)) << std::optional<QDateTime>() << 0.0 << 0.0;
        QTest::newRow("no departure: no arrival")
            << 100.0 << 10.0 << std::optional<QDateTime>() << std::optional<QDateTime>() << 10.0 << 220.0;
    }
    void legArrivalAndFuel()
    {
        QFETCH(double, distance);
        QFETCH(double, speed);
        QFETCH(std::optional<QDateTime>, depart);
        VoyageLeg l = leg(distance, speed, 20, 2);
        l.departDate = depart;
        QTEST(l.eta(), "eta");
        QTEST(l.legHours(), "hours");
        QTEST(l.fuelConsumed(), "fuel");
    }

    // Adds three legs of different kinds, so that a total which skips a leg or takes the wrong
    // distance shows up. Distance is 100 + 60.04046 + 40 = 200.04046 NM, hours are 10 + 5.00337 +
    // 0 = 15.00337, and minutes 900.2023.
    void planTotals()
    {
        VoyagePlan p;
        p.defaultEngineBurnGPH = 999; // plan defaults take no part in the totals
        p.defaultGeneratorGPH = 999;
        VoyageLeg first = leg(100, 10, 20, 2); // 10 h, engine 200, generator 20
        VoyageLeg second = leg(0, 12, 30, 3);
        second.waypoints = {at(0, 0), at(0, 1)}; // 60.04046 NM / 12 kn = 5.0033717 h
        VoyageLeg stopped = leg(40, 0, 20, 2); // distance counts, nothing else
        p.legs = {first, second, stopped};

        const double secondHours = 60.04046073261873 / 12;
        QVERIFY(std::fabs(p.totalDistanceNM() - (100 + 60.04046073261873 + 40)) < 1e-9);
        QVERIFY(std::fabs(p.totalHours() - (10 + secondHours)) < 1e-9);
        QVERIFY(std::fabs(p.totalMinutes() - (10 + secondHours) * 60) < 1e-9);
        // engine: 20 × 10 + 30 × 5.0033717 = 350.10115; generator: 2 × 10 + 3 × 5.0033717 = 35.01012
        QVERIFY(std::fabs(p.totalEngineFuel() - 350.10115183154683) < 1e-6);
        QVERIFY(std::fabs(p.totalGeneratorFuel() - 35.01011518315468) < 1e-6);
        QVERIFY(std::fabs(p.totalFuelNeeded() - (p.totalEngineFuel() + p.totalGeneratorFuel())) < 1e-9);
    }

    // The surplus is usable fuel minus fuel needed minus reserve, plus fuel added. The rows leave
    // unusablePct and contingencyPct at their default of 0.05, so changing either default changes
    // the expected figures.
    void fuelBudget_data()
    {
        QTest::addColumn<double>("tank");
        QTest::addColumn<double>("bladder");
        QTest::addColumn<QList<VoyageLeg>>("legs");
        QTest::addColumn<double>("surplus");

        // capacity 1200, usable 1200 − 60 = 1140; needed 10 h × (48 + 2) = 500; reserve 1140 × 0.05 = 57
        // surplus 1140 − 500 − 57 = 583
        QTest::newRow("tanks and bladder") << 1000.0 << 200.0 << QList<VoyageLeg>({leg(100, 10, 48, 2)}) << 583.0;
        // usable 950; surplus 950 × (1 − 0.05) = 902.5
        QTest::newRow("no legs") << 1000.0 << 0.0 << QList<VoyageLeg>() << 902.5;
        // fuel taken on a later leg counts for the whole voyage: 583 + 300 = 883
        VoyageLeg refuel = leg(0, 0, 0, 0);
        // Speed 0 keeps this leg's own consumption at 0, so the row shows the added fuel alone.
        // The 300 gal enter in full: neither the unusable share nor the reserve is taken from
        // them, or the result would be below 883.
        refuel.fuelAdded = 300;
        QTest::newRow("fuel added anywhere")
            << 1000.0 << 200.0 << QList<VoyageLeg>({leg(100, 10, 48, 2), refuel}) << 883.0;
        // usable 95; needed 20 h × 10 = 200; reserve 4.75: 95 − 200 − 4.75 = −109.75
        QTest::newRow("deficit") << 100.0 << 0.0 << QList<VoyageLeg>({leg(200, 10, 10, 0)}) << -109.75;
    }
    void fuelBudget()
    {
        QFETCH(double, tank);
        QFETCH(double, bladder);
        QFETCH(QList<VoyageLeg>, legs);
        QFETCH(double, surplus);
        VoyagePlan p;
        p.fuelTankGallons = tank;
        p.bladderGallons = bladder;
        p.legs = legs;
        // A shortfall stays negative, as in the deficit row, and is not cut off at 0.
        QVERIFY2(std::fabs(p.fuelSurplus() - surplus) < 1e-9, qPrintable(QString::number(p.fuelSurplus(), 'g', 17)));
    }

    void defaults()
    {
        const QDateTime now = utc(2026, 2, 1, 9);
        // The override must be in place before the plan is built, because dateCreated is taken
        // from the clock at construction. It still holds at the end of the test, where a new
        // SavedWaypoint takes its createdAt.
        const Clock::Override clock(now);
        const VoyagePlan p;
        QCOMPARE(p.planName, u"New Voyage Plan"_s);
        QCOMPARE(p.dateCreated, now);
        QCOMPARE(p.unusablePct, 0.05);
        QCOMPARE(p.contingencyPct, 0.05);
        QCOMPARE(p.legs.size(), 1);
        QCOMPARE(p.legs.first().legNumber, 1);
        QVERIFY(!p.vesselID.isNull());
        QCOMPARE(SavedWaypoint().createdAt, now);
    }

    void writesSnakeCaseKeysInOrder()
    {
        const VoyagePlan p = samplePlan();
        // The order is read from the encoded text, as a QJsonObject sorts its keys and would hide
        // the order of writing.
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(p)),
            QStringList({u"id"_s, u"vessel_id"_s, u"plan_name"_s, u"date_created"_s, u"fuel_tank_gallons"_s,
                u"bladder_gallons"_s, u"unusable_pct"_s, u"contingency_pct"_s, u"fuel_price_per_gallon"_s,
                u"default_engine_burn_gph"_s, u"default_generator_gph"_s, u"legs"_s, u"notes"_s}));
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(p.legs.at(0))),
            QStringList({u"id"_s, u"leg_number"_s, u"from_port"_s, u"to_port"_s, u"distance_nm"_s, u"speed_knots"_s,
                u"engine_burn_gph"_s, u"generator_gph"_s, u"fuel_added"_s, u"depart_date"_s, u"waypoints"_s}));
        // No departure date: the key is left out.
        QVERIFY(!JsonTest::keysInOrder(JsonTest::encode(p.legs.at(1))).contains(u"depart_date"_s));
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(p.legs.at(1).waypoints.at(0))),
            QStringList({u"id"_s, u"name"_s, u"latitude"_s, u"longitude"_s, u"notes"_s}));
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(SavedWaypoint())),
            QStringList(
                {u"id"_s, u"name"_s, u"latitude"_s, u"longitude"_s, u"notes"_s, u"category"_s, u"created_at"_s}));
    }

    void roundTrips()
    {
        const VoyagePlan p = samplePlan();
        for (const JsonCoding coding : {JsonCoding::cache(), JsonCoding::isoDates(), JsonCoding::cloud()}) {
            const auto read = JsonTest::roundTrip(p, coding);
            QVERIFY2(read.ok(), qPrintable(read.ok() ? QString() : read.error().message()));
            QCOMPARE(read.value(), p);
        }
        SavedWaypoint w;
        w.name = u"Fuel dock"_s;
        w.latitude = -33.86;
        w.longitude = 151.2;
        w.category = u"fuel"_s;
        w.createdAt = utc(2025, 12, 24, 18, 30);
        QCOMPARE(JsonTest::roundTrip(w).value(), w);
    }

    void planText()
    {
        const VoyagePlan p = samplePlan();
        const std::optional<QByteArray> text = p.planJSON();
        QVERIFY(text);
        QVERIFY(text->contains("\"date_created\":\"2026-02-01T09:00:00Z\""));
        QVERIFY(text->contains("\"depart_date\":\"2026-02-10T08:00:00Z\""));
        QCOMPARE(VoyagePlan::fromPlanJSON(*text).value(), p);

        // camelCase keys are not the plan's keys
        QByteArray camel = *text;
        // Renaming one key is enough: plan_name is then missing, the unknown planName does not
        // stand in for it, and the read fails.
        camel.replace("\"plan_name\"", "\"planName\"");
        QVERIFY(!VoyagePlan::fromPlanJSON(camel).ok());
        QVERIFY(!VoyagePlan::fromPlanJSON("{}").ok());

        VoyagePlan broken = p;
        // JSON has no notation for NaN, so one such number in a nested leg leaves the whole plan
        // without text.
        broken.legs[0].distanceNM = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!broken.planJSON());
    }

    void strictReading_data()
    {
        QTest::addColumn<QString>("path"); // "plan.key", "leg.key", "waypoint.key"
        QTest::addColumn<QJsonValue>("replacement"); // undefined: removed
        QTest::addColumn<bool>("reads");

        // Missing and null both mean no departure; depart_date is the only key in this table whose
        // absence is accepted.
        QTest::newRow("leg without depart_date") << u"leg.depart_date"_s << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("leg with null depart_date") << u"leg.depart_date"_s << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("leg without waypoints") << u"leg.waypoints"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("depart_date as text in the cache form")
            << u"leg.depart_date"_s << QJsonValue(u"2026-02-10"_s) << false;
        QTest::newRow("fractional leg number") << u"leg.leg_number"_s << QJsonValue(1.5) << false;
        QTest::newRow("waypoint without notes fails the whole plan")
            << u"waypoint.notes"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("latitude as text") << u"waypoint.latitude"_s << QJsonValue(u"25.7"_s) << false;
        QTest::newRow("missing notes") << u"plan.notes"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("null plan name") << u"plan.plan_name"_s << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("legs not an array") << u"plan.legs"_s << QJsonValue(QJsonObject()) << false;
        QTest::newRow("unknown key ignored") << u"plan.extra"_s << QJsonValue(1) << true;
    }
    // Encodes a plan, changes the one key named by path, and decodes the result. For
    // leg.depart_date the scope is leg and the key depart_date. The scope picks the level of the
    // edit, and one that is neither plan nor leg is taken as waypoint.
    void strictReading()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        const QString scope = path.section(u'.', 0, 0);
        const QString key = path.section(u'.', 1);
        const auto edit = [&](QJsonObject &o) { o = JsonTest::replaced(o, key, replacement); };

        VoyagePlan p = samplePlan();
        // The sample's first leg has no waypoints, so one is added here for the waypoint rows to
        // edit.
        p.legs[0].waypoints = {at(1, 2)};
        QJsonObject plan = JsonTest::encodeObject(p);
        if (scope == u"plan"_s) {
            edit(plan);
        } else {
            // toArray and toObject return copies, so an edit reaches the plan only if the changed
            // pieces are put back from the inside out: point into points, points into the leg, the
            // leg into legs, legs into the plan.
            QJsonArray legs = plan.value(u"legs"_s).toArray();
            QJsonObject first = legs.at(0).toObject();
            if (scope == u"leg"_s) {
                edit(first);
            } else {
                QJsonArray points = first.value(u"waypoints"_s).toArray();
                QJsonObject point = points.at(0).toObject();
                edit(point);
                points[0] = point;
                first.insert(u"waypoints"_s, points);
            }
            legs[0] = first;
            plan.insert(u"legs"_s, legs);
        }
        const auto read = JsonTest::decode<VoyagePlan>(plan);
        QCOMPARE(read.ok(), reads);
        // The sample's first leg has a departure, so an empty one here shows that the edit took
        // effect and was read as absent.
        if (reads && key == u"depart_date"_s)
            QVERIFY(!read->legs.at(0).departDate);
    }

    void savedWaypointStrictReading()
    {
        SavedWaypoint w;
        w.category = u"anchorage"_s;
        QJsonObject o = JsonTest::encodeObject(w);
        QVERIFY(o.contains(u"created_at"_s));
        QVERIFY(!o.contains(u"createdAt"_s));
        o.remove(u"category"_s);
        QVERIFY(!JsonTest::decode<SavedWaypoint>(o).ok());
        // Encoded afresh, since category was removed above and its absence would be an error of
        // its own.
        o = JsonTest::encodeObject(w);
        // take removes created_at and hands its value on, so the date is present but under the
        // wrong key. The error must name the expected key.
        o.insert(u"createdAt"_s, o.take(u"created_at"_s));
        QCOMPARE(JsonTest::decode<SavedWaypoint>(o).error().key, u"created_at"_s);
    }

    // Equality reaches into nested lists: one changed note in the second leg's second waypoint
    // makes the plans differ. A waypoint with a NaN coordinate does not even equal its own copy,
    // as NaN equals nothing, itself included.
    void equalityComparesEveryFieldAndNaNNeverEqual()
    {
        const VoyagePlan a = samplePlan();
        VoyagePlan b = a;
        QCOMPARE(a, b);
        b.legs[1].waypoints[1].notes = u"x"_s;
        QVERIFY(a != b);
        Waypoint w = at(std::numeric_limits<double>::quiet_NaN(), 0);
        const Waypoint copy = w;
        QVERIFY(!(w == copy));
    }
};

QTEST_GUILESS_MAIN(TestVoyagePlan)
#include "tst_voyage_plan.moc"
