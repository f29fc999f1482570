#include "features/voyage/VoyageFigures.h"

#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace VoyageFigures;

namespace {

VoyageLeg leg(double distance, double speed, double engine = 0, double generator = 0)
{
    VoyageLeg l;
    l.distanceNM = distance;
    l.speedKnots = speed;
    l.engineBurnGPH = engine;
    l.generatorGPH = generator;
    return l;
}

Waypoint point(double latitude, double longitude)
{
    Waypoint p;
    p.latitude = latitude;
    p.longitude = longitude;
    return p;
}

} // namespace

// The planner's arithmetic: grid widths, leg texts, the fuel budget and the plan edits.
class TestVoyageFigures : public QObject {
    Q_OBJECT
private slots:
    // The texts below are the English ones unless a test says otherwise.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void columnWidthsFollowTheRow_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("1100: the bases") << 1100.0 << QList<int> {90, 80, 90, 90, 90, 80, 70, 90, 80, 80, 90, 80, 90};
        QTest::newRow("550: halves") << 550.0 << QList<int> {45, 40, 45, 45, 45, 40, 35, 45, 40, 40, 45, 40, 45};
        QTest::newRow("1000: each rounded by itself")
            << 1000.0 << QList<int> {82, 73, 82, 82, 82, 73, 64, 82, 73, 73, 82, 73, 82};
    }
    void columnWidthsFollowTheRow()
    {
        QFETCH(double, width);
        QFETCH(QList<int>, expected);
        const auto widths = columnWidths(width);
        QCOMPARE(QList<int>(widths.begin(), widths.end()), expected);
    }

    void routeStatusCountsWaypoints()
    {
        VoyageLeg l = leg(20, 10);
        QCOMPARE(routeStatusText(l), u"Manual distance — click to plan on a map"_s);
        l.waypoints = {point(0, 0)};
        QCOMPARE(routeStatusText(l), u"1 waypoint (need 2+)"_s);
        QCOMPARE(l.legDistanceNM(), 20.0);
        // One minute of arc along the equator is close to one nautical mile.
        l.waypoints = {point(0, 0), point(0, 0.1), point(0, 0.2)};
        QCOMPARE(routeStatusText(l), u"3 waypoints · 12.0 NM"_s);
        QCOMPARE(l.distanceNM, 20.0);
    }

    void legTimingAndEta()
    {
        VoyageLeg l = leg(30, 10, 10, 2);
        l.departDate = QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC);
        QCOMPARE(etaText(l, QTimeZone::utc()), u"6/1 11:00"_s);
        QCOMPARE(gallons(l.fuelConsumed()), u"36.0 gal"_s);
        l.speedKnots = -5;
        QCOMPARE(etaText(l, QTimeZone::utc()), u"—"_s);
        QCOMPARE(gallons(l.fuelConsumed()), u"0.0 gal"_s);
    }

    void fuelBudgetAndVerdict()
    {
        VoyagePlan plan = freshPlan(QUuid::createUuid());
        plan.legs.clear();
        plan.fuelTankGallons = 100;
        plan.bladderGallons = 50;
        plan.unusablePct = 0.05;
        plan.contingencyPct = 0.2;
        FuelBudget b = fuelBudget(plan);
        QCOMPARE(QString::asprintf("%.1f", b.unusable), u"7.5"_s);
        QCOMPARE(QString::asprintf("%.1f", b.available), u"142.5"_s);
        QCOMPARE(QString::asprintf("%.1f", b.reserve), u"28.5"_s);
        QCOMPARE(QString::asprintf("%.1f", b.surplus), u"114.0"_s);
        QVERIFY(b.go());

        // A surplus of exactly 0 is enough; a small deficit is not, nor is no number at all.
        plan = freshPlan(QUuid::createUuid());
        QVERIFY(fuelBudget(plan).go());
        plan.legs = {leg(10, 10, 0.04)};
        QCOMPARE(gallons(fuelBudget(plan).surplus), u"-0.0 gal"_s);
        QVERIFY(!fuelBudget(plan).go());
        plan.fuelTankGallons = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!fuelBudget(plan).go());
    }

    void legLinesListRoutedLegsToo()
    {
        VoyagePlan plan = freshPlan(QUuid::createUuid());
        plan.legs = {leg(30, 10), leg(0, 10), leg(0, 0), leg(12, 0)};
        plan.legs[1].waypoints = {point(0, 0), point(0, 0.1)};
        renumberLegs(plan);
        const QList<LegSummary> lines = legSummaries(plan);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].label + u' ' + lines[0].value, u"Leg 1 30.0 NM · 3.0 hrs"_s);
        QCOMPARE(lines[1].label, u"Leg 2"_s);
        QCOMPARE(lines[2].label + u' ' + lines[2].value, u"Leg 4 12.0 NM · 0.0 hrs"_s);
        QCOMPARE(totalMinutesText(plan), QString::number(qint64(std::trunc(plan.totalMinutes()))) + u" min"_s);
        // The plan's hours × 60 with the fraction dropped, not a sum of rounded legs: legs of 157.8
        // and 159.0 minutes make 316 (their rounded minutes would add up to 317).
        VoyagePlan split = freshPlan(QUuid::createUuid());
        split.legs = {leg(26.3, 10), leg(26.5, 10)};
        QCOMPARE(totalMinutesText(split), u"316 min"_s);
        plan.legs[0].distanceNM = std::numeric_limits<double>::infinity();
        QCOMPARE(totalMinutesText(plan), u"— min"_s);
    }

    // One panel, one style: gallons, distances and money as the user's locale writes them.
    void figuresFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("gallons");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("legLine");
        QTest::addColumn<QString>("eta");
        QTest::newRow("en_US") << u"en_US"_s << u"1,234.5 gal"_s << u"$450.39"_s << u"1,234.5 NM · 246.9 hrs"_s
                               << u"6/1 11:00"_s;
        QTest::newRow("de_DE") << u"de_DE"_s << u"1.234,5 gal"_s << u"450,39\u00a0$"_s << u"1.234,5 NM · 246,9 hrs"_s
                               << u"01.06 11:00"_s;
    }
    void figuresFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, gallons);
        QFETCH(QString, money);
        QFETCH(QString, legLine);
        QFETCH(QString, eta);
        QLocale::setDefault(QLocale(locale));
        VoyageLeg timed = leg(30, 10);
        timed.departDate = QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC);
        VoyagePlan plan = freshPlan(QUuid::createUuid());
        plan.legs = {leg(1234.5, 5)};
        QCOMPARE(VoyageFigures::gallons(1234.5), gallons);
        QCOMPARE(VoyageFigures::money(450.39), money);
        QCOMPARE(legSummaries(plan).value(0).value, legLine);
        QCOMPARE(etaText(timed, QTimeZone::utc()), eta);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void plansSortNewestFirstStably()
    {
        const QUuid vessel = QUuid::createUuid();
        const QDateTime day(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
        QList<VoyagePlan> plans;
        for (int i = 0; i < 4; ++i) {
            VoyagePlan p = freshPlan(i == 3 ? QUuid::createUuid() : vessel);
            p.planName = QString::number(i);
            p.dateCreated = i == 2 ? day.addDays(1) : day;
            plans << p;
        }
        const QList<VoyagePlan> mine = plansOfVessel(plans, vessel);
        QStringList names;
        for (const VoyagePlan &p : mine)
            names << p.planName;
        QCOMPARE(names, (QStringList {u"2"_s, u"0"_s, u"1"_s}));
    }

    void planEdits()
    {
        VoyagePlan plan = freshPlan(QUuid::createUuid());
        QCOMPARE(plan.unusablePct, 0.0);
        QCOMPARE(placeholderPlan().unusablePct, 0.05);
        plan.defaultEngineBurnGPH = 10;
        plan.defaultGeneratorGPH = 2;
        plan.legs[0] = leg(20, 10);
        plan.legs[0].departDate = QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC);
        addLeg(plan);
        QCOMPARE(plan.legs.size(), 2);
        QCOMPARE(plan.legs[1].legNumber, 2);
        QCOMPARE(plan.legs[1].departDate, plan.legs[0].departDate->addSecs(2 * 3600));
        QCOMPARE(plan.legs[1].engineBurnGPH, 10.0);
        plan.legs[1].speedKnots = 0;
        addLeg(plan);
        QVERIFY(!plan.legs[2].departDate);

        // A new default fills only the legs still at 0.
        plan.legs[1].engineBurnGPH = 8;
        plan.legs[2].engineBurnGPH = 0;
        prefillEngineBurn(plan, 12);
        QCOMPARE(plan.legs[0].engineBurnGPH, 12.0);
        QCOMPARE(plan.legs[1].engineBurnGPH, 8.0);
        QCOMPARE(plan.legs[2].engineBurnGPH, 12.0);

        removeLastLeg(plan);
        QCOMPARE(plan.legs.size(), 2);
        plan.legs.removeFirst();
        renumberLegs(plan);
        QCOMPARE(plan.legs[0].legNumber, 1);

        VoyagePlan empty = freshPlan(QUuid::createUuid());
        empty.legs.clear();
        addLibraryWaypoint(empty, u"Flat Rock"_s, 26.5, -76.9);
        QCOMPARE(empty.legs.size(), 1);
        QCOMPARE(empty.legs[0].legNumber, 1);
        QCOMPARE(empty.legs[0].waypoints[0].name, u"Flat Rock"_s);
        QVERIFY(empty.legs[0].waypoints[0].notes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVoyageFigures)
#include "tst_voyage_figures.moc"
