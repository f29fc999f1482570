#include "features/reports/LogsLayouts.h"
#include "features/reports/ReportOutput.h"
#include "features/reports/ReportsState.h"

#include <QTest>

using namespace reports;
using namespace reports::logs;
using namespace Qt::Literals::StringLiterals;

namespace {

QDateTime at(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

// The cell that every layout must keep whole: a quote, a comma and a line break.
const QString tricky = u"Say \"hi\", then\nleave"_s;
const QString trickyCell = u"\"Say \"\"hi\"\", then\nleave\""_s;

VoyageLeg leg(const QString &from, const QString &to, double distance = 0, double speed = 0, double engine = 0,
    double generator = 0)
{
    VoyageLeg leg;
    leg.fromPort = from;
    leg.toPort = to;
    leg.distanceNM = distance;
    leg.speedKnots = speed;
    leg.engineBurnGPH = engine;
    leg.generatorGPH = generator;
    return leg;
}

} // namespace

class TestLogsOutputs : public QObject {
    Q_OBJECT

    ReportsState state {at(2026, 12, 17)};
    ReportRequest request;
    QList<Vessel> vessels;

    ReportRequest requestFor(ReportType type, ExportFormat format) const
    {
        ReportRequest r = request;
        r.report = type;
        r.format = format;
        return r;
    }

private slots:
    void init()
    {
        state = ReportsState(at(2026, 12, 17));
        request = ReportRequest {};
        request.vesselName = u"Aurora"_s;
        request.exportDate = at(2026, 12, 17);
        request.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        request.timeZone = QTimeZone::utc();
        request.state = &state;
        Vessel aurora;
        aurora.name = u"Aurora"_s;
        vessels = {aurora};
    }

    // ---- CSV documents

    void shipsLogCSVKeepsOrderAndQuotesEveryCell()
    {
        const ShipsLogEntry older {.date = at(2026, 3, 1), .departurePort = u"Nice"_s, .arrivalPort = tricky,
            .distanceNM = 12.34, .seaState = SeaState::veryRough, .weather = WeatherCondition::partCloud,
            .crewCount = 0, .skipper = u"Ann"_s};
        const ShipsLogEntry newer {.date = at(2026, 4, 1), .crewCount = 3};
        QCOMPARE(shipsLogCSV({older, newer}, request),
            (QStringList {u"Date,Captain,Departure,Arrival,Crew Count,Weather,Sea State,Distance (NM)"_s,
                u"\"Mar 1, 2026\",\"Ann\",\"Nice\","_s + trickyCell
                    + u",\"0\",\"Partly Cloudy\",\"Very Rough\",\"12.3\""_s,
                u"\"Apr 1, 2026\",\"\",\"\",\"\",\"3\",\"Sunny\",\"Calm\",\"\""_s}));
        QCOMPARE(shipsLogCSV({}, request).size(), 1);
    }

    void ismCSV()
    {
        ISMRecord failed;
        failed.completedDate = at(2026, 5, 2);
        failed.checkTitle = u"Fire drill"_s;
        failed.checkCategory = u"Drills"_s;
        failed.passed = false;
        failed.completedBy = u"Bo"_s;
        failed.notes = tricky;
        ISMRecord passed = failed;
        passed.passed = true;
        passed.nextDueDate = at(2026, 6, 2);
        passed.notes.clear();
        QCOMPARE(ismSafetyLogCSV({failed, passed}, request),
            (QStringList {u"Date,Check,Category,Status,Completed By,Next Due,Notes"_s,
                u"\"May 2, 2026\",\"Fire drill\",\"Drills\",\"Non-Conformity\",\"Bo\",\"\","_s + trickyCell,
                u"\"May 2, 2026\",\"Fire drill\",\"Drills\",\"Passed\",\"Bo\",\"Jun 2, 2026\",\"\""_s}));
    }

    void marpolCSVNewestFirstWithCategoryAsEntered()
    {
        MarpolRecord first;
        first.date = at(2026, 1, 5);
        first.recordType = MarpolRecordType::garbageRecordBook;
        first.quantity = u"2 bags"_s;
        first.disposalMethod = MarpolDisposalMethod::landedAshore;
        first.port = u"Genoa"_s;
        first.receiptNumber = u"R-1"_s;
        first.signedBy = u"Cy"_s;
        first.notes = tricky;
        MarpolRecord second;
        second.date = at(2026, 2, 5);
        second.operationCategory = u"Sludge"_s;
        QCOMPARE(marpolLogCSV({first, second}, request),
            (QStringList {u"Date,Type,Category,Quantity,Disposal Method,Port,Receipt #,Signed By,Notes"_s,
                u"\"Feb 5, 2026\",\"Oil Record Book\",\"Sludge\",\"\",\"Discharged to sea (per Annex limits)\","
                u"\"\",\"\",\"\",\"\""_s,
                u"\"Jan 5, 2026\",\"Garbage Record Book\",\"\",\"2 bags\",\"Landed ashore\",\"Genoa\",\"R-1\","
                u"\"Cy\","_s
                    + trickyCell}));
    }

    void gmdssCSVNewestFirstTiesInStoredOrder()
    {
        GMDSSTestLog a;
        a.date = at(2026, 7, 1);
        a.testType = GMDSSTestType::other;
        a.result = GMDSSTestResult::passWithNotes;
        a.performedBy = u"Di"_s;
        a.notes = tricky;
        GMDSSTestLog b = a;
        b.result = GMDSSTestResult::fail;
        b.notes.clear();
        GMDSSTestLog c = a;
        c.date = at(2026, 8, 1);
        c.notes = u"later"_s;
        QCOMPARE(gmdssLogCSV({a, b, c}, request),
            (QStringList {u"Date,Test Type,Result,Performed By,Notes"_s,
                u"\"Aug 1, 2026\",\"Other\",\"Pass with notes\",\"Di\",\"later\""_s,
                u"\"Jul 1, 2026\",\"Other\",\"Pass with notes\",\"Di\","_s + trickyCell,
                u"\"Jul 1, 2026\",\"Other\",\"Fail\",\"Di\",\"\""_s}));
    }

    void fuelCSV()
    {
        BunkeringRecord record;
        record.date = at(2026, 9, 9);
        record.port = tricky;
        record.supplierName = u"Shell"_s;
        record.fuelType = FuelType::vlsfo;
        record.quantityGallons = 100;
        record.pricePerGallon = 3.5;
        record.totalCharge = 1200;
        record.currency = u"EUR"_s;
        QCOMPARE(fuelBunkeringCSV({record}, request),
            (QStringList {u"Date,Port,Supplier,Fuel Type,Quantity (gal),Price/gal,Total Charge"_s,
                u"\"Sep 9, 2026\","_s + trickyCell + u",\"Shell\",\"VLSFO\",\"100.0\",\"3.500\",\"1200.00\""_s}));
    }

    void contactCSVNames_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("name");
        QTest::newRow("both") << u"Ann"_s << u"Lee"_s << u"Ann Lee"_s;
        QTest::newRow("no first name") << QString() << u"Lee"_s << u"Lee"_s;
        QTest::newRow("none") << QString() << QString() << QString();
        QTest::newRow("tab and no-break space cut") << u"\tAnn"_s << u"Lee\u00A0"_s << u"Ann Lee"_s;
        QTest::newRow("line break kept") << u"\nAnn"_s << QString() << u"\nAnn"_s;
    }
    void contactCSVNames()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, name);
        ShipContact contact;
        contact.firstName = first;
        contact.lastName = last;
        QCOMPARE(contactCSVName(contact), name);
    }

    void contactsCSVKeepsStoredOrder()
    {
        ShipContact zed;
        zed.firstName = u"Zed"_s;
        zed.role = ContactRole::rigger;
        zed.company = tricky;
        zed.vhfChannel = u"16"_s;
        zed.isAuthorizedDealer = true;
        ShipContact amy;
        amy.firstName = u"Amy"_s;
        amy.email = u"amy@example.org"_s;
        QCOMPARE(contactsCSV({zed, amy}, request),
            (QStringList {u"Name,Role,Company,Phone,Mobile,Email,VHF,Authorized Dealer"_s,
                u"\"Zed\",\"Rigger\","_s + trickyCell + u",\"\",\"\",\"\",\"16\",\"Yes\""_s,
                u"\"Amy\",\"Other\",\"\",\"\",\"\",\"amy@example.org\",\"\",\"No\""_s}));
    }

    void routes_data()
    {
        QTest::addColumn<QStringList>("ports"); // from, to, from, to, ...
        QTest::addColumn<QString>("route");
        QTest::newRow("joined") << QStringList {u"A"_s, u"B"_s, u"B"_s, u"C"_s} << u"A → B → C"_s;
        QTest::newRow("gap") << QStringList {u"A"_s, u"B"_s, u"C"_s, u"D"_s} << u"A → B → C → D"_s;
        QTest::newRow("round trip") << QStringList {u"A"_s, u"A"_s} << u"A"_s;
        QTest::newRow("stay in port") << QStringList {u"A"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"C"_s}
                                      << u"A → B → C"_s;
        QTest::newRow("returns later") << QStringList {u"A"_s, u"B"_s, u"B"_s, u"A"_s} << u"A → B → A"_s;
        QTest::newRow("no legs") << QStringList {} << u"—"_s;
        QTest::newRow("empty ports") << QStringList {QString(), QString()} << u"—"_s;
        QTest::newRow("case counts") << QStringList {u"a"_s, u"A"_s} << u"a → A"_s;
    }
    void routes()
    {
        QFETCH(QStringList, ports);
        QFETCH(QString, route);
        QList<VoyageLeg> legs;
        for (qsizetype i = 0; i + 1 < ports.size(); i += 2)
            legs.append(leg(ports.at(i), ports.at(i + 1)));
        QCOMPARE(routeText(legs), route);
    }

    void voyagePlansCSV()
    {
        VoyagePlan plan;
        plan.vesselID = vessels.first().id;
        plan.planName = tricky;
        plan.dateCreated = at(2026, 10, 1);
        plan.legs = {leg(u"A"_s, u"B"_s, 40, 8, 10, 2), leg(u"B"_s, u"C"_s, 10.04, 10)};
        VoyagePlan orphan;
        orphan.planName = u"Gone"_s;
        orphan.dateCreated = at(2026, 9, 1);
        orphan.legs = {};
        QCOMPARE(logs::voyagePlansCSV({plan, orphan}, vessels, request),
            (QStringList {u"Plan Name,Created,Vessel,Legs,Route,Distance NM,Hours Underway,Engine Fuel gal,"
                          u"Generator Fuel gal,Notes"_s,
                trickyCell
                    + u",\"Oct 1, 2026\",\"Aurora\",\"2\",\"A → B → C\",\"50.0\",\"6.0\",\"50.0\",\"10.0\",\"\""_s,
                u"\"Gone\",\"Sep 1, 2026\",\"—\",\"0\",\"—\",\"0.0\",\"0.0\",\"0.0\",\"0.0\",\"\""_s}));
    }

    void subscriptionsCSV()
    {
        SubscriptionAccount tv;
        tv.serviceName = u"Sat TV"_s;
        tv.provider = u"Sky"_s;
        tv.category = SubscriptionCategory::tv;
        tv.vesselID = vessels.first().id;
        tv.username = u"crew"_s;
        tv.monthlyCost = 10;
        tv.currency = u"EUR"_s;
        tv.billingCycle = BillingCycle::annual;
        tv.renewalDate = at(2027, 1, 1);
        tv.mfaNotes = tricky;
        SubscriptionAccount gone;
        gone.serviceName = u"Old"_s;
        gone.vesselID = QUuid::createUuid();
        gone.currency.clear();
        QCOMPARE(logs::subscriptionsCSV({tv, gone}, vessels, request),
            (QStringList {u"Service,Provider,Category,Vessel,Username,Account #,Login URL,Recovery Email,Cost,"
                          u"Currency,Cycle,Renewal,Support Phone,MFA Notes,Notes"_s,
                u"\"Sat TV\",\"Sky\",\"TV\",\"Aurora\",\"crew\",\"\",\"\",\"\",\"10.00\",\"EUR\",\"Annual\","
                u"\"Jan 1, 2027\",\"\","_s
                    + trickyCell + u",\"\""_s,
                u"\"Old\",\"\",\"Other\",\"All vessels\",\"\",\"\",\"\",\"\",\"\",\"\",\"Monthly\",\"\",\"\",\"\","
                u"\"\""_s}));
    }
};

QTEST_GUILESS_MAIN(TestLogsOutputs)
#include "tst_logs_outputs.moc"
