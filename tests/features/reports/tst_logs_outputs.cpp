/*
 * Checks the log reports from the layout functions up to the files on disk. The first tests pass
 * hand-built records straight to the CSV, PDF and subtitle functions and compare whole lines or
 * rows, so a change to a header, a column order or a placeholder shows up there. The later ones
 * fill a store, set filters in the shared state and go through familyCSV, familyPDF, recordCount
 * and writeReport, which must agree on what is selected. Qt Test runs init before each test
 * function and each data row, so a test may change the shared state, request and vessels freely.
 * Slots ending in _data supply the rows for the slot of the same name without that ending.
 */
#include "features/reports/LogsLayouts.h"
#include "features/reports/ReportCounts.h"
#include "features/reports/ReportOutput.h"
#include "features/reports/ReportWriter.h"
#include "features/reports/ReportsState.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;
using namespace reports::logs;
using namespace Qt::Literals::StringLiterals;

namespace {

// Noon UTC is the default because the reports print dates in the user's zone: from UTC-12 up to
// just under UTC+12 noon stays on the same calendar day, so the expected date texts hold on
// machines in those zones. Midnight would slip to the day before anywhere west of Greenwich.
QDateTime at(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
}

// The cell that every layout must keep whole: a quote, a comma and a line break.
const QString tricky = u"Say \"hi\", then\nleave"_s;
// The quoted form of the text above: an outer pair of quotes, the inner quotes doubled, the comma
// and line break left as they are. The CSV tests put this value in one column, so an unquoted or
// split cell would shift the rest of the line.
const QString trickyCell = u"\"Say \"\"hi\"\", then\nleave\""_s;

// Ports alone are enough for the route and filter tests; the figures default to zero so that only
// the tests on hours and fuel need to give them. Hours come from distance over speed, so a leg
// with a burn but no speed would not exercise the fuel columns.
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

// The members are working data for one test at a time. Request holds a pointer to state, so a test
// that changes a filter after init has run sees it in the next layout call without touching the
// request.
class TestLogsOutputs : public QObject {
    Q_OBJECT

    ReportsState state {at(2026, 12, 17)};
    ReportRequest request;
    // The fleet handed to the layouts that print a vessel name. The tests use the id of its first
    // entry to tie a plan or an account to a known vessel; an id not in this list stands for a
    // vessel that cannot be found.
    QList<Vessel> vessels;

    // Works on a copy, so one test can ask for CSV and PDF, or for several reports, without the
    // calls affecting each other. Changes made to the member request beforehand, such as vm or
    // vesselID, are carried along.
    ReportRequest requestFor(ReportType type, ExportFormat format) const
    {
        ReportRequest r = request;
        r.report = type;
        r.format = format;
        return r;
    }

private slots:
    // Starts each test and data row from the same point: no filters set, US English, one vessel,
    // and an export date that the subtitles print as Dec 17, 2026. Tests that switch the locale or
    // set filters rely on this and do not restore anything themselves.
    void init()
    {
        state = ReportsState(at(2026, 12, 17));
        request = ReportRequest {};
        request.vesselName = u"Aurora"_s;
        request.exportDate = at(2026, 12, 17);
        request.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        // The user's zone, as the reports centre gives it: the date filter works in that zone too.
        request.timeZone = Clock::timeZone();
        // State was assigned in place above, so this address stays valid for the whole life of the
        // test object. The pointer has to be set again here because the request was just replaced
        // by an empty one.
        request.state = &state;
        Vessel aurora;
        aurora.name = u"Aurora"_s;
        vessels = {aurora};
    }

    // ---- CSV documents

    void shipsLogCSVKeepsOrderAndQuotesEveryCell()
    {
        // Fields left out of the designated initialisers keep their defaults, which is part of the
        // test: the second entry shows what an almost empty record prints. The initialisers must
        // follow the declaration order of the struct, or the code does not compile.
        const ShipsLogEntry older {.date = at(2026, 3, 1),
            .departurePort = u"Nice"_s,
            .arrivalPort = tricky,
            .distanceNM = 12.34,
            .seaState = SeaState::veryRough,
            .weather = WeatherCondition::partCloud,
            .crewCount = 0,
            .skipper = u"Ann"_s};
        const ShipsLogEntry newer {.date = at(2026, 4, 1), .crewCount = 3};
        // The lines come back in the order given, oldest first here, so the layout does no
        // sorting. A crew count of 0 is written as "0", while a distance that was not set becomes
        // an empty cell, not "0". The header line is the one line without quotes.
        QCOMPARE(shipsLogCSV({older, newer}, request),
            (QStringList {u"Date,Captain,Departure,Arrival,Crew Count,Weather,Sea State,Distance (NM)"_s,
                u"\"2026-03-01\",\"Ann\",\"Nice\","_s + trickyCell
                    + u",\"0\",\"Partly Cloudy\",\"Very Rough\",\"12.34\""_s,
                u"\"2026-04-01\",\"\",\"\",\"\",\"3\",\"Sunny\",\"Calm\",\"\""_s}));
        // Without records the header is still there, which is why other tests subtract one line to
        // count the records.
        QCOMPARE(shipsLogCSV({}, request).size(), 1);
    }

    // The second record is a copy with the status turned round, so the two lines differ just in
    // status, due date and notes. A missing due date has to be an empty cell; the PDF writes a
    // dash in the same place.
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
                u"\"2026-05-02\",\"Fire drill\",\"Drills\",\"Non-Conformity\",\"Bo\",\"\","_s + trickyCell,
                u"\"2026-05-02\",\"Fire drill\",\"Drills\",\"Passed\",\"Bo\",\"2026-06-02\",\"\""_s}));
    }

    // The first record has no category and its cell stays empty. The PDF differs: there an empty
    // category is replaced by the name of the record book, as compliancePDFRows checks. The
    // February record is passed first and must stay first.
    void marpolCSVWritesTheCategoryAsEntered()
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
        QCOMPARE(marpolLogCSV({second, first}, request),
            (QStringList {u"Date,Type,Category,Quantity,Disposal Method,Port,Receipt #,Signed By,Notes"_s,
                u"\"2026-02-05\",\"Oil Record Book\",\"Sludge\",\"\",\"Discharged to sea (per Annex limits)\","
                u"\"\",\"\",\"\",\"\""_s,
                u"\"2026-01-05\",\"Garbage Record Book\",\"\",\"2 bags\",\"Landed ashore\",\"Genoa\",\"R-1\","
                u"\"Cy\","_s
                    + trickyCell}));
    }

    // Records a and b share a date and differ in result and notes. They must come out in the order
    // passed, so equal dates are no reason for the layout to rearrange lines.
    void gmdssCSV()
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
        QCOMPARE(gmdssLogCSV({c, a, b}, request),
            (QStringList {u"Date,Test Type,Result,Performed By,Notes"_s,
                u"\"2026-08-01\",\"Other\",\"Pass with notes\",\"Di\",\"later\""_s,
                u"\"2026-07-01\",\"Other\",\"Pass with notes\",\"Di\","_s + trickyCell,
                u"\"2026-07-01\",\"Other\",\"Fail\",\"Di\",\"\""_s}));
    }

    void fuelCSV()
    {
        BunkeringRecord record;
        record.date = at(2026, 9, 9);
        record.port = tricky;
        record.supplierName = u"Shell"_s;
        record.fuelType = FuelType::vlsfo;
        // 100 gallons at 3.5 would give 350, far from the 1200 entered, so the expected line
        // proves that an entered total is taken over the product.
        record.quantityGallons = 100;
        record.pricePerGallon = 3.5;
        record.totalCharge = 1200;
        record.currency = u"EUR"_s;
        // The CSV writes bare numbers: one decimal for the quantity, three for the price, two for
        // the total. The currency has no column here, so the EUR set above leaves no trace in the
        // line.
        QCOMPARE(fuelBunkeringCSV({record}, request),
            (QStringList {u"Date,Port,Supplier,Fuel Type,Quantity (gal),Price/gal,Total Charge"_s,
                u"\"2026-09-09\","_s + trickyCell + u",\"Shell\",\"VLSFO\",\"100.0\",\"3.500\",\"1200.00\""_s}));

        // Without an entered total the charge is quantity × price, as the report's PDF and the
        // register show it.
        record.totalCharge = 0;
        record.quantityGallons = 800;
        record.pricePerGallon = 3.7;
        record.currency = u"USD"_s;
        // 800 × 3.7 gives 2960.00. Taking the section after the last comma works although the port
        // cell has a comma of its own, because the total is the last column and contains none; the
        // quotes stay part of the compared text.
        QCOMPARE(fuelBunkeringCSV({record}, request).last().section(u',', -1), u"\"2960.00\""_s);
    }

    // Covers the join of the two names. With one name missing there must be no stray space, and
    // with both missing the result is empty. Tabs and no-break spaces at the ends are cut but a
    // line feed is not, so a plain QString::trimmed would fail the last row.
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

    // No sorting by name: Zed stays ahead of Amy. A contact who is no authorized dealer gets "No"
    // here, while the PDF shows a dash.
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

    // Each row lists ports in pairs, one pair per leg. A port equal to the one just written is
    // skipped, so A-B, B-C reads A → B → C, and B-B in the middle adds nothing. A later return is
    // written again, since the comparison is with the previous port and not with all ports so far.
    // The comparison respects case, and a route with nothing to print becomes a dash.
    void routes_data()
    {
        QTest::addColumn<QStringList>("ports"); // from, to, from, to, ...
        QTest::addColumn<QString>("route");
        QTest::newRow("joined") << QStringList {u"A"_s, u"B"_s, u"B"_s, u"C"_s} << u"A → B → C"_s;
        QTest::newRow("gap") << QStringList {u"A"_s, u"B"_s, u"C"_s, u"D"_s} << u"A → B → C → D"_s;
        QTest::newRow("round trip") << QStringList {u"A"_s, u"A"_s} << u"A"_s;
        QTest::newRow("stay in port") << QStringList {u"A"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"C"_s} << u"A → B → C"_s;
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
        // Steps two ports at a time. The i + 1 test leaves out an unpaired last port and also
        // handles the empty list, for which no leg is made.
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
        // Worked through: 40 NM at 8 knots is 5 hours, 10.04 NM at 10 knots is 1.004 hours,
        // together 6.004, printed 6.0. The distance of 50.04 prints as 50.0. Only the first leg
        // burns fuel: 5 × 10 = 50 gallons for the engine and 5 × 2 = 10 for the generator.
        plan.legs = {leg(u"A"_s, u"B"_s, 40, 8, 10, 2), leg(u"B"_s, u"C"_s, 10.04, 10)};
        VoyagePlan orphan;
        orphan.planName = u"Gone"_s;
        orphan.dateCreated = at(2026, 9, 1);
        // A new plan starts with one blank leg, as the "Lost" row of
        // voyagePDFTotalDistanceFollowsTheRoute shows with its leg count of 1. It has to be
        // cleared to get a plan with no legs at all.
        orphan.legs = {};
        // The namespace must be spelled out: inside the class the plain name finds the test slot
        // of the same name, which hides the layout function. The orphan has no known vessel, so
        // its vessel cell is a dash.
        QCOMPARE(logs::voyagePlansCSV({plan, orphan}, vessels, request),
            (QStringList {u"Plan Name,Created,Vessel,Legs,Route,Distance NM,Hours Underway,Engine Fuel gal,"
                          u"Generator Fuel gal,Notes"_s,
                trickyCell
                    + u",\"2026-10-01\",\"Aurora\",\"2\",\"A → B → C\",\"50.0\",\"6.0\",\"50.0\",\"10.0\",\"\""_s,
                u"\"Gone\",\"2026-09-01\",\"—\",\"0\",\"—\",\"0.0\",\"0.0\",\"0.0\",\"0.0\",\"\""_s}));
    }

    // Looks at a well-filled account and a nearly empty one. Cost and currency of the second are
    // blank cells rather than 0.00 or USD, so a reader can tell an untracked cost from a free
    // service.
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
        // An id that matches no vessel in the list, as after a vessel was removed. The expected
        // cell is "All vessels", the same text the PDF shows for an account tied to no vessel,
        // whereas voyage plans print a dash in that case.
        gone.vesselID = QUuid::createUuid();
        gone.currency.clear();
        QCOMPARE(logs::subscriptionsCSV({tv, gone}, vessels, request),
            (QStringList {u"Service,Provider,Category,Vessel,Username,Account #,Login URL,Recovery Email,Cost,"
                          u"Currency,Cycle,Renewal,Support Phone,MFA Notes,Notes"_s,
                u"\"Sat TV\",\"Sky\",\"TV\",\"Aurora\",\"crew\",\"\",\"\",\"\",\"10.00\",\"EUR\",\"Annual\","
                u"\"2027-01-01\",\"\","_s
                    + trickyCell + u",\"\""_s,
                u"\"Old\",\"\",\"Other\",\"All vessels\",\"\",\"\",\"\",\"\",\"\",\"\",\"Monthly\",\"\",\"\",\"\","
                u"\"\""_s}));
    }

    // ---- Money

    void currencyTotals_data()
    {
        QTest::addColumn<QStringList>("currencies");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QStringList {} << QList<double> {} << u"$0.00"_s;
        QTest::newRow("USD alone") << QStringList {u"USD"_s, u"USD"_s} << QList<double> {1.5, 2} << u"$3.50"_s;
        QTest::newRow("empty is USD") << QStringList {QString(), u"USD"_s} << QList<double> {1, 2} << u"$3.00"_s;
        QTest::newRow("another alone") << QStringList {u"EUR"_s} << QList<double> {425} << u"€425.00"_s;
        QTest::newRow("several, first seen first") << QStringList {u"EUR"_s, QString(), u"EUR"_s, u"GBP"_s}
                                                   << QList<double> {1, 2, 3, 4} << u"€4.00  ·  $2.00  ·  £4.00"_s;
    }
    void currencyTotals()
    {
        QFETCH(QStringList, currencies);
        QFETCH(QList<double>, amounts);
        QFETCH(QString, text);
        CurrencyTotals totals;
        // The two lists of a row must be of equal length: the index runs over the currencies and
        // at() asserts when the amounts are shorter.
        for (qsizetype i = 0; i < currencies.size(); ++i)
            totals.add(currencies.at(i), amounts.at(i));
        QCOMPARE(totals.text(2, request.locale), text);
    }

    // ---- PDF tables

    void fuelPDFLineTotalsInTheirCurrency()
    {
        BunkeringRecord worked; // no total entered: quantity times price
        worked.date = at(2026, 1, 1);
        worked.fuelType = FuelType::mgo;
        worked.quantityGallons = 100;
        worked.pricePerGallon = 4.25;
        worked.currency = u"USD"_s;
        BunkeringRecord entered; // the entered total wins, whatever quantity and price
        entered.date = at(2026, 2, 1);
        entered.port = u"Palma"_s;
        entered.quantityGallons = 50;
        entered.pricePerGallon = 4.125;
        entered.totalCharge = 380;
        entered.invoiceNumber = u"INV-7"_s;
        entered.currency.clear();

        // The rows are passed newest first and must come out that way: the layout keeps the order
        // it is given, and the sorting belongs to the selection that familyPDF makes.
        const OutputTable table = fuelBunkeringPDF({entered, worked}, request);
        QCOMPARE(table.title, u"Fuel Bunkering — Aurora"_s);
        QCOMPARE(table.columns.size(), 8);
        QCOMPARE(table.columns.at(6).header, u"Total"_s);
        QCOMPARE(table.columns.at(6).width, 85.0);
        // 380.00 is the entered total although 50 × 4.125 would be 206.25, and 425.00 is 100 ×
        // 4.25. The PDF prints prices with four decimals where the CSV has three, and a dash where
        // a text is missing.
        QCOMPARE(table.rows,
            (QList<QStringList> {{u"Feb 1, 2026"_s, u"Palma"_s, u"—"_s, u"Diesel"_s, u"50.0 gal"_s, u"$4.1250"_s,
                                     u"$380.00"_s, u"INV-7"_s},
                {u"Jan 1, 2026"_s, u"—"_s, u"—"_s, u"MGO"_s, u"100.0 gal"_s, u"$4.2500"_s, u"$425.00"_s, u"—"_s}}));
        // 50 + 100 = 150 gallons and 380 + 425 = 805 dollars. The sum uses the same line totals as
        // the rows, so the record without an entered total is counted too.
        QCOMPARE(table.subtitle, u"Exported Dec 17, 2026  ·  2 fuel-ups  ·  150.0 gal total  ·  $805.00 total spend"_s);

        // Another currency is named, never added to dollars.
        BunkeringRecord euros = worked;
        euros.currency = u"EUR"_s;
        // Cells 5 and 6 are the unit price and the line total, the two that carry a currency sign.
        QCOMPARE(fuelBunkeringPDF({euros}, request).rows.first().mid(5, 2), (QStringList {u"€4.2500"_s, u"€425.00"_s}));
        // Gallons are added across currencies, money is not. Euros stand first because that record
        // comes first in the list.
        QCOMPARE(fuelBunkeringSubtitle({euros, entered}, request),
            u"Exported Dec 17, 2026  ·  2 fuel-ups  ·  150.0 gal total  ·  €425.00  ·  $380.00 total spend"_s);
        QCOMPARE(fuelBunkeringSubtitle({}, request),
            u"Exported Dec 17, 2026  ·  0 fuel-ups  ·  0.0 gal total  ·  $0.00 total spend"_s);

        // Under German the page reads as German writes numbers and money, the date whole.
        request.locale = QLocale(QLocale::German, QLocale::Germany);
        BunkeringRecord large = worked;
        large.quantityGallons = 1234.5;
        large.pricePerGallon = 1.859;
        // Close to the product but not equal to it: 1234.5 × 1.859 is about 2294.94. The expected
        // 2.295,00 therefore shows the entered total again, this time with German separators and
        // the sign after a no-break space.
        large.totalCharge = 2295;
        QCOMPARE(fuelBunkeringPDF({large}, request).rows.first(),
            (QStringList {u"1. Jan. 2026"_s, u"—"_s, u"—"_s, u"MGO"_s, u"1.234,5 gal"_s, u"1,8590\u00a0$"_s,
                u"2.295,00\u00a0$"_s, u"—"_s}));
    }

    // The parts have a set order, with the captain ahead of the dates, and a filter that narrows
    // nothing is not mentioned. The first column uses "-" for a captain who is not set at all, to
    // keep that case apart from one made of blanks.
    void shipsLogSubtitles_data()
    {
        QTest::addColumn<QString>("captain"); // "-" for none
        QTest::addColumn<bool>("useDates");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("plain") << u"-"_s << false << false << u"Exported Dec 17, 2026  ·  4 voyages"_s;
        QTest::newRow("captain then dates")
            << u"Ann Lee"_s << true << false
            << u"Exported Dec 17, 2026  ·  4 voyages  ·  Captain: Ann Lee  ·  Mar 1, 2026 → Apr 30, 2026"_s;
        QTest::newRow("blank captain narrows nothing")
            << u"  "_s << false << false << u"Exported Dec 17, 2026  ·  4 voyages"_s;
        QTest::newRow("reversed range reads in order")
            << u"-"_s << true << true << u"Exported Dec 17, 2026  ·  4 voyages  ·  Mar 1, 2026 → Apr 30, 2026"_s;
    }
    void shipsLogSubtitles()
    {
        QFETCH(QString, captain);
        QFETCH(bool, useDates);
        QFETCH(bool, reversed);
        QFETCH(QString, subtitle);
        if (captain != u"-"_s)
            state.selectedCaptain = captain;
        state.useDateFilter = useDates;
        state.dateFrom = at(2026, 3, 1);
        state.dateTo = at(2026, 4, 30);
        // Swaps just the input. The subtitle must still read from the earlier to the later date,
        // so the expected text is the same range as in the row that is not reversed.
        if (reversed)
            std::swap(state.dateFrom, state.dateTo);
        // The count is passed in, not taken from records, so the wording can be checked without
        // building any voyages.
        QCOMPARE(shipsLogSubtitle(4, request), subtitle);
    }

    // Separates "not recorded" from "zero": missing names, ports, distance, hours and fuel become
    // dashes, but a crew of 0 prints as "0". Empty notes stay empty instead of getting a dash. The
    // markup in the notes has to pass through the row unchanged, since the table holds plain text.
    void shipsLogPDFRows()
    {
        const ShipsLogEntry bare {.date = at(2026, 3, 1), .crewCount = 0};
        const ShipsLogEntry full {.date = at(2026, 3, 2),
            .hoursUnderway = 5.24,
            .departurePort = u"Nice"_s,
            .arrivalPort = u"Monaco"_s,
            .distanceNM = 12.34,
            .fuelUsedGallons = 30,
            .seaState = SeaState::slight,
            .weather = WeatherCondition::fog,
            .crewCount = 4,
            .notes = u"<b>calm</b>"_s,
            .skipper = u"Ann"_s};
        const OutputTable table = shipsLogPDF({full, bare}, request);
        QCOMPARE(table.title, u"Ship's Log — Aurora"_s);
        QCOMPARE(table.columns.size(), 11);
        QCOMPARE(table.rows,
            (QList<QStringList> {{u"Mar 2, 2026"_s, u"Ann"_s, u"Nice"_s, u"Monaco"_s, u"12.34"_s, u"5.24"_s, u"30"_s,
                                     u"4"_s, u"Fog"_s, u"Slight"_s, u"<b>calm</b>"_s},
                {u"Mar 1, 2026"_s, u"—"_s, u"—"_s, u"—"_s, u"—"_s, u"—"_s, u"—"_s, u"0"_s, u"Sunny"_s, u"Calm"_s,
                    QString()}}));
    }

    // Runs through the three compliance tables together because their rules for missing values
    // differ from column to column. In the ISM table an unnamed person is blank but a missing due
    // date is a dash; in the MARPOL table a blank quantity stays blank but a missing signature is
    // a dash; in the GMDSS table both the tester and the notes turn into dashes.
    void compliancePDFRows()
    {
        ISMRecord failed;
        failed.completedDate = at(2026, 5, 2);
        failed.checkTitle = u"Fire drill"_s;
        failed.passed = false;
        const OutputTable ism = ismSafetyLogPDF({failed}, request);
        QCOMPARE(ism.title, u"ISM Safety Log — Aurora"_s);
        QCOMPARE(ism.subtitle, u"Exported Dec 17, 2026  ·  1 check"_s);
        QCOMPARE(ism.rows.first(),
            (QStringList {
                u"May 2, 2026"_s, u"Fire drill"_s, u"Other"_s, u"❌ Non-Conformity"_s, QString(), u"—"_s, QString()}));
        failed.passed = true;
        failed.nextDueDate = at(2026, 6, 2);
        // Cells 3 to 5 are status, person and due date. The rest of the record is unchanged from
        // above, so only what the two assignments affect is compared.
        QCOMPARE(ismSafetyLogPDF({failed}, request).rows.first().mid(3, 3),
            (QStringList {u"✅ Passed"_s, QString(), u"Jun 2, 2026"_s}));

        MarpolRecord oil;
        oil.date = at(2026, 1, 1);
        oil.quantity = u"20 L"_s;
        MarpolRecord garbage;
        garbage.date = at(2026, 1, 2);
        garbage.recordType = MarpolRecordType::garbageRecordBook;
        garbage.operationCategory = u"Food waste"_s;
        garbage.signedBy = u"Cy"_s;
        const OutputTable marpol = marpolLogPDF({garbage, oil}, request);
        QCOMPARE(marpol.title, u"MARPOL Compliance Log — Aurora"_s);
        QCOMPARE(marpol.subtitle, u"Exported Dec 17, 2026  ·  2 entries"_s);
        // The oil record has no category, so the record type appears twice in its row: once as
        // itself and once in place of the category. The garbage record has a category and keeps
        // it.
        QCOMPARE(marpol.rows,
            (QList<QStringList> {{u"Jan 2, 2026"_s, u"Garbage Record Book"_s, u"Food waste"_s, QString(),
                                     u"Discharged to sea (per Annex limits)"_s, QString(), QString(), u"Cy"_s},
                {u"Jan 1, 2026"_s, u"Oil Record Book"_s, u"Oil Record Book"_s, u"20 L"_s,
                    u"Discharged to sea (per Annex limits)"_s, QString(), QString(), u"—"_s}}));

        // Both tests carry the same date, so the expected rows also show that ties stay in the
        // order given.
        GMDSSTestLog first;
        first.date = at(2026, 7, 1);
        first.notes = u"first"_s;
        GMDSSTestLog second = first;
        second.notes.clear();
        second.performedBy = u"Di"_s;
        second.testType = GMDSSTestType::annualRadioSurvey;
        const OutputTable gmdss = gmdssLogPDF({first, second}, request);
        QCOMPARE(gmdss.title, u"GMDSS Compliance Log — Aurora"_s);
        QCOMPARE(gmdss.rows,
            (QList<QStringList> {{u"Jul 1, 2026"_s, u"Daily Battery/DSC Check"_s, u"Pass"_s, u"—"_s, u"first"_s},
                {u"Jul 1, 2026"_s, u"Annual Radio Survey"_s, u"Pass"_s, u"Di"_s, u"—"_s}}));
    }

    // Follows the fallback for a contact's label: the person's name, then the company, then
    // "Unnamed Contact". Favourites get a star in front of it. The list is handed over already in
    // its printed order, which the table must not change.
    void contactsPDFRows()
    {
        ShipContact zoe;
        zoe.firstName = u"zoe"_s;
        zoe.phone = u"123"_s;
        ShipContact ann;
        ann.firstName = u"Ann"_s;
        ann.lastName = u"Lee"_s;
        ann.isFavorite = true;
        ann.isAuthorizedDealer = true;
        ann.company = u"Lee Marine"_s;
        ann.role = ContactRole::mechanic;
        ann.port = u"Antibes"_s;
        ShipContact nobody;
        ShipContact bob;
        // Without a first or last name the company becomes the label in the first column, in the
        // case in which it was typed.
        bob.company = u"bob's boats"_s;
        const OutputTable table = contactsPDF({ann, bob, nobody, zoe}, request);
        QCOMPARE(table.title, u"Contacts — Aurora"_s);
        QCOMPARE(table.subtitle, u"Exported Dec 17, 2026  ·  4 contacts"_s);
        QStringList names;
        for (const QStringList &row : table.rows)
            names.append(row.first());
        QCOMPARE(names, (QStringList {u"★ Ann Lee"_s, u"bob's boats"_s, u"Unnamed Contact"_s, u"zoe"_s}));
        QCOMPARE(table.rows.first(),
            (QStringList {u"★ Ann Lee"_s, u"Mechanic / Technician"_s, u"Lee Marine"_s, QString(), QString(), QString(),
                u"Antibes"_s, u"Yes"_s}));
        QCOMPARE(table.rows.last(),
            (QStringList {u"zoe"_s, u"Other"_s, u"—"_s, u"123"_s, QString(), QString(), QString(), u"—"_s}));
        // One record takes the singular; the plural is used for the four above, and
        // voyageSubtitles_data shows it for zero as well.
        QCOMPARE(contactsPDF({zoe}, request).subtitle, u"Exported Dec 17, 2026  ·  1 contact"_s);
    }

    // The filter texts are shown as typed, not as parsed: "5,0" keeps its comma, and " 3" keeps
    // its blank, which gives the two spaces in "min  3 legs". Notes made only of blanks add no
    // part, but blanks around real text stay inside the quotes.
    void voyageSubtitles_data()
    {
        QTest::addColumn<QString>("minDistance");
        QTest::addColumn<QString>("minLegs");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("useDates");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<QString>("subtitle");
        const QString head = u"Exported Dec 17, 2026  ·  "_s;
        // The count is wrapped in qsizetype because Qt Test demands that each value have exactly
        // the type declared for its column; a plain int literal would stop the test.
        QTest::newRow("count only") << QString() << QString() << QString() << false << qsizetype(1)
                                    << head + u"1 plan"_s;
        QTest::newRow("min distance") << u"50"_s << QString() << QString() << false << qsizetype(2)
                                      << head + u"2 plans  ·  min 50 NM"_s;
        QTest::newRow("blank notes add nothing")
            << QString() << QString() << u"  "_s << false << qsizetype(0) << head + u"0 plans"_s;
        QTest::newRow("notes as typed") << QString() << QString() << u" cay "_s << false << qsizetype(3)
                                        << head + u"3 plans  ·  matches \" cay \""_s;
        QTest::newRow("everything, in order")
            << u"5,0"_s << u" 3"_s << u"reef"_s << true << qsizetype(2)
            << head + u"2 plans  ·  Mar 1, 2026 → Apr 30, 2026  ·  min 5,0 NM  ·  min  3 legs  ·  matches \"reef\""_s;
    }
    // Sets the date range for each row, also where useDates is false, so those rows prove that the
    // switch decides and not the presence of dates.
    void voyageSubtitles()
    {
        QFETCH(QString, minDistance);
        QFETCH(QString, minLegs);
        QFETCH(QString, notes);
        QFETCH(bool, useDates);
        QFETCH(qsizetype, count);
        QFETCH(QString, subtitle);
        state.voyageMinDistanceText = minDistance;
        state.voyageMinLegsText = minLegs;
        state.voyageNotesContains = notes;
        state.useDateFilter = useDates;
        state.dateFrom = at(2026, 3, 1);
        state.dateTo = at(2026, 4, 30);
        QCOMPARE(voyagePlansSubtitle(count, request), subtitle);
    }

    // A leg with waypoints is measured along them and its typed distance is ignored. Distance,
    // hours and fuel must all start from that same figure, or a row would contradict itself.
    void voyagePDFTotalDistanceFollowsTheRoute()
    {
        VoyagePlan plan;
        plan.vesselID = vessels.first().id;
        plan.planName = u"Crossing"_s;
        plan.dateCreated = at(2026, 10, 1);
        VoyageLeg drawn = leg(u"A"_s, u"B"_s, 5, 10, 6, 1); // typed 5 NM, drawn over one degree of latitude
        Waypoint start;
        Waypoint end;
        // The start waypoint keeps its default position, so the two points lie one degree of
        // latitude apart on the same meridian, about 60.04 NM.
        end.latitude = 1;
        drawn.waypoints = {start, end};
        // A leg that stays in B still counts as a leg and adds its distance, but the route text
        // shows B once.
        plan.legs = {drawn, leg(u"B"_s, u"B"_s, 10, 10)};
        VoyagePlan elsewhere;
        elsewhere.planName = u"Lost"_s;
        elsewhere.dateCreated = at(2026, 9, 1);
        elsewhere.notes = u"n"_s;
        const OutputTable table = voyagePlansPDF({plan, elsewhere}, vessels, request);
        QCOMPARE(table.title, u"Voyage Plans — Aurora"_s);
        // Worked through: 60.04 + 10 NM prints as 70.0. At 10 knots that is 6.004 + 1 = 7.004
        // hours, printed 7.0. Engine and generator are added in one fuel column here: 6.004 × (6 +
        // 1) is about 42.03, printed 42, and the second leg burns nothing.
        QCOMPARE(table.columns.at(5).header, u"Total NM"_s);
        // 60.04 NM of route plus 10 typed: the same distance the hours and fuel are worked from.
        QCOMPARE(table.rows.first(),
            (QStringList {u"Crossing"_s, u"Oct 1, 2026"_s, u"Aurora"_s, u"2"_s, u"A → B"_s, u"70.0 NM"_s, u"7.0 hrs"_s,
                u"42 gal"_s, u"—"_s}));
        // The plan was given no legs, yet the count is 1 because a new plan starts with a blank
        // leg. The route is a dash, as for a plan without any leg.
        QCOMPARE(table.rows.last(),
            (QStringList {
                u"Lost"_s, u"Sep 1, 2026"_s, u"—"_s, u"1"_s, u"—"_s, u"0.0 NM"_s, u"0.0 hrs"_s, u"0 gal"_s, u"n"_s}));
    }

    // Each account in a row costs 10, so the totals show the factor alone: 12 for monthly, 1 for
    // annual, 0 for one-time. In the last row the euros come to 120 + 10 = 130 and the account
    // with an empty currency adds 10 dollars.
    void annualisedTotals_data()
    {
        QTest::addColumn<QList<int>>("cycles");
        QTest::addColumn<QStringList>("currencies");
        QTest::addColumn<QString>("total");
        const int monthly = int(BillingCycle::monthly);
        const int annual = int(BillingCycle::annual);
        const int oneTime = int(BillingCycle::oneTime);
        QTest::newRow("annual adds the amount") << QList<int> {annual} << QStringList {u"USD"_s} << u"$10.00"_s;
        QTest::newRow("monthly adds twelve") << QList<int> {monthly} << QStringList {u"USD"_s} << u"$120.00"_s;
        QTest::newRow("one-time adds nothing")
            << QList<int> {oneTime, annual} << QStringList {u"USD"_s, u"USD"_s} << u"$10.00"_s;
        QTest::newRow("euros alone") << QList<int> {monthly} << QStringList {u"EUR"_s} << u"€120.00"_s;
        QTest::newRow("per currency") << QList<int> {monthly, annual, annual}
                                      << QStringList {u"EUR"_s, QString(), u"EUR"_s} << u"€130.00  ·  $10.00"_s;
    }
    void annualisedTotals()
    {
        QFETCH(QList<int>, cycles);
        QFETCH(QStringList, currencies);
        QFETCH(QString, total);
        QList<SubscriptionAccount> accounts;
        // Cycles and currencies are parallel lists; each index makes one account. The cycle
        // travels through the data table as an int and is turned back into the enum here.
        for (qsizetype i = 0; i < cycles.size(); ++i) {
            SubscriptionAccount account;
            account.monthlyCost = 10;
            account.billingCycle = BillingCycle(cycles.at(i));
            account.currency = currencies.at(i);
            accounts.append(account);
        }
        SubscriptionAccount untracked; // no cost: no amount and no currency of its own in the total
        untracked.currency = u"GBP"_s;
        // Appended in every row although no expected text has a pound part: an account without a
        // cost must not bring in a "£0.00".
        accounts.append(untracked);
        QCOMPARE(annualisedTotalText(accounts, request.locale), total);
    }

    // The title names no vessel, unlike the other tables, because the list covers the accounts of
    // the whole fleet. The rows are passed in their printed order, dated before undated, and must
    // keep it.
    void subscriptionsPDF()
    {
        SubscriptionAccount undatedLater;
        undatedLater.serviceName = u"zeta"_s;
        SubscriptionAccount undatedFirst;
        undatedFirst.serviceName = u"Alpha"_s;
        undatedFirst.monthlyCost = 10;
        undatedFirst.currency = u"EUR"_s;
        undatedFirst.billingCycle = BillingCycle::annual;
        SubscriptionAccount renewing;
        renewing.renewalDate = at(2026, 12, 24);
        renewing.vesselID = vessels.first().id;
        renewing.username = u"crew"_s;
        renewing.accountNumber = u"42"_s;
        renewing.monthlyCost = 20;
        renewing.category = SubscriptionCategory::tv;
        const OutputTable table = logs::subscriptionsPDF({renewing, undatedFirst, undatedLater}, vessels, request);
        QCOMPARE(table.title, u"Subscriptions & Accounts"_s);
        // 20 dollars a month makes 240 a year and the annual 10 euros count once. The third
        // account has no cost and so appears in the number of accounts but not in the total.
        QCOMPARE(table.subtitle, u"Exported Dec 17, 2026  ·  3 accounts  ·  Annualised total $240.00  ·  €10.00"_s);
        QCOMPARE(table.rows,
            (QList<QStringList> {{u"Unnamed Subscription"_s, u"TV"_s, u"Aurora"_s, u"crew"_s, u"42"_s, u"$20.00"_s,
                                     u"Monthly"_s, u"Dec 24, 2026"_s},
                {u"Alpha"_s, u"Other"_s, u"All vessels"_s, u"—"_s, u"—"_s, u"€10.00"_s, u"Annual"_s, u"—"_s},
                {u"zeta"_s, u"Other"_s, u"All vessels"_s, u"—"_s, u"—"_s, u"—"_s, u"Monthly"_s, u"—"_s}}));
        // With a single currency there is no separator after the amount, and the word for the
        // records is in the singular.
        QCOMPARE(logs::subscriptionsPDF({renewing}, vessels, request).subtitle,
            u"Exported Dec 17, 2026  ·  1 account  ·  Annualised total $240.00"_s);
    }

    // Every table is written as a landscape PDF that fits the page; set CORVANTA_REPORT_SAMPLES to
    // a folder to keep the files and look at them.
    void everyTableWritesAPdfThatFitsThePage()
    {
        // Removed together with its contents when the test ends, so the PDFs survive only when the
        // environment variable points elsewhere.
        QTemporaryDir scratch;
        const QString folder = qEnvironmentVariableIsSet("CORVANTA_REPORT_SAMPLES")
            ? qEnvironmentVariable("CORVANTA_REPORT_SAMPLES")
            : scratch.path();
        // Contains markup and an ampersand and is too long for its column, so the notes cells go
        // through the writer with text that could upset a renderer or the layout.
        const QString longText
            = u"<b>Not bold</b> & a note long enough to run past the edge of its column, twice over"_s;

        ShipsLogEntry passage {.date = at(2026, 3, 2),
            .hoursUnderway = 5.24,
            .departurePort = u"Antibes"_s,
            .arrivalPort = u"Portofino"_s,
            .distanceNM = 92.4,
            .fuelUsedGallons = 130,
            .crewCount = 6,
            .notes = longText,
            .skipper = u"Ann Lee"_s};
        BunkeringRecord usd;
        usd.date = at(2026, 3, 1);
        usd.port = u"Monaco"_s;
        usd.supplierName = u"Riviera Fuels"_s;
        usd.quantityGallons = 1200;
        usd.pricePerGallon = 4.125;
        usd.invoiceNumber = u"INV-2291"_s;
        BunkeringRecord eur = usd;
        eur.currency = u"EUR"_s;
        eur.totalCharge = 4800;
        ISMRecord drill;
        drill.checkTitle = u"Abandon ship drill"_s;
        drill.checkCategory = u"Drills"_s;
        drill.completedBy = u"Bo"_s;
        drill.passed = false;
        drill.notes = longText;
        MarpolRecord marpol;
        marpol.quantity = u"40 L"_s;
        marpol.port = u"Genoa"_s;
        GMDSSTestLog gmdss;
        gmdss.performedBy = u"Di"_s;
        ShipContact contact;
        contact.firstName = u"Ann"_s;
        contact.lastName = u"Lee"_s;
        contact.isFavorite = true;
        contact.email = u"ann@example.org"_s;
        VoyagePlan plan;
        plan.vesselID = vessels.first().id;
        plan.planName = u"Riviera loop"_s;
        plan.legs = {leg(u"Antibes"_s, u"Monaco"_s, 12, 10, 20, 2), leg(u"Monaco"_s, u"Sanremo"_s, 14, 10, 20, 2)};
        plan.notes = longText;
        SubscriptionAccount starlink;
        starlink.serviceName = u"Starlink Maritime"_s;
        starlink.category = SubscriptionCategory::internetSat;
        starlink.monthlyCost = 250;
        SubscriptionAccount marina = starlink;
        marina.serviceName = u"Port Vauban"_s;
        marina.category = SubscriptionCategory::marina;
        marina.currency = u"EUR"_s;
        marina.billingCycle = BillingCycle::annual;

        // The names become the file names in the output folder and also the message when a table
        // is too wide, so they have to differ from one another. A new table layout needs an entry
        // here to be checked for width.
        const QList<std::pair<QString, OutputTable>> tables {
            {u"fuel"_s, fuelBunkeringPDF({usd, eur}, request)},
            {u"ships-log"_s, shipsLogPDF({passage, passage}, request)},
            {u"ism"_s, ismSafetyLogPDF({drill}, request)},
            {u"marpol"_s, marpolLogPDF({marpol}, request)},
            {u"gmdss"_s, gmdssLogPDF({gmdss}, request)},
            {u"contacts"_s, contactsPDF({contact}, request)},
            {u"voyage-plans"_s, voyagePlansPDF({plan}, vessels, request)},
            {u"subscriptions"_s, logs::subscriptionsPDF({starlink, marina}, vessels, request)},
        };
        for (const auto &[name, table] : tables) {
            double width = 0;
            for (const PDFTableExporter::Column &column : table.columns)
                width += column.width;
            // The limit works out at 735, in the unit of the column widths. Widening one column
            // may mean narrowing another in the same table.
            QVERIFY2(width <= 792 - 36 - 21, qPrintable(name));
            // A row with too few or too many cells would put values under the wrong header, so the
            // cell count is checked before anything is drawn.
            for (const QStringList &row : table.rows)
                QCOMPARE(row.size(), table.columns.size());
            const QString path = folder + u'/' + name + u".pdf"_s;
            // pdfTableWriter only returns a function; the file is written by the call with the
            // path. An empty optional means success, a text is the reason for the failure.
            const std::optional<QString> error
                = pdfTableWriter(table.title, table.subtitle, table.columns, table.rows)(path);
            QVERIFY2(!error, qPrintable(error.value_or(QString())));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The first five bytes mark a PDF file. This tells that a document was written, not
            // what it looks like.
            QVERIFY(file.read(5) == "%PDF-");
        }
    }

    // ---- The family through the writer: the selection of the export vessel, then the layout

    void exportsApplyEveryFilterTheCountApplies()
    {
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel aurora = fx.addVessel(u"Aurora"_s);
        const Vessel borealis = fx.addVessel(u"Borealis"_s);
        // recordCount gets only the state and the store, so the selected vessel is what ties its
        // figure to Aurora. The exports use request.vesselID, set below; the two must name the
        // same vessel for the results to agree.
        vm.setSelectedVesselID(aurora.id);
        const auto fuel = [&](const QString &port, FuelType type, const QDateTime &date, const QUuid &vessel) {
            BunkeringRecord record;
            record.vesselID = vessel;
            record.port = port;
            record.fuelType = type;
            record.date = date;
            return record;
        };
        // Each dropped record fails exactly one filter: fuel type, date or vessel. If one filter
        // stopped working, a single extra port name would appear and tell which. The two kept
        // records are stored oldest first, so that store order and newest first give different
        // lists.
        vm.setBunkeringRecords({fuel(u"In range"_s, FuelType::diesel, at(2026, 3, 1), aurora.id),
            fuel(u"Other fuel"_s, FuelType::mgo, at(2026, 3, 5), aurora.id),
            fuel(u"Too early"_s, FuelType::diesel, at(2025, 1, 1), aurora.id),
            fuel(u"Later, in range"_s, FuelType::diesel, at(2026, 6, 1), aurora.id),
            fuel(u"Other vessel"_s, FuelType::diesel, at(2026, 3, 1), borealis.id)});
        const auto ism = [&](const QString &title, const QString &category, bool passed) {
            ISMRecord record;
            record.vesselID = aurora.id;
            record.completedDate = at(2026, 4, 1);
            record.checkTitle = title;
            record.checkCategory = category;
            record.passed = passed;
            return record;
        };
        // Only the second record is both failed and in the Drills category. The first falls to the
        // failed-only filter and the third to the category filter.
        vm.setIsmRecords({ism(u"Drill passed"_s, u"Drills"_s, true), ism(u"Drill failed"_s, u"Drills"_s, false),
            ism(u"Survey failed"_s, u"Surveys"_s, false)});

        state.selectedFuelTypes = {FuelType::diesel};
        state.useDateFilter = true;
        state.dateFrom = at(2026, 1, 1);
        state.dateTo = at(2026, 12, 31);
        state.ismFailedOnly = true;
        state.selectedISMCategories = {u"Drills"_s};
        // The store lives in this function, so the pointer is good until the end of the test. Init
        // replaces the whole request before another test can use it.
        request.vm = &vm;
        request.vesselID = aurora.id;

        const auto firstCells = [](const QStringList &lines) {
            QStringList cells;
            for (qsizetype i = 1; i < lines.size(); ++i)
                cells.append(lines.at(i).section(u"\",\""_s, 1, 1));
            return cells;
        };
        const auto column = [](const OutputTable &table, int index) {
            QStringList cells;
            for (const QStringList &row : table.rows)
                cells.append(row.at(index));
            return cells;
        };

        // The CSV keeps the store's order, the PDF lists newest first; both leave out the other
        // fuel, the early record and the other vessel's, as the count does.
        QCOMPARE(firstCells(*familyCSV(requestFor(ReportType::fuelBunkering, ExportFormat::csv))),
            (QStringList {u"In range"_s, u"Later, in range"_s}));
        // Column 1 is the port in the fuel table and the check title in the ISM table below, the
        // same values that firstCells reads from the CSV lines.
        QCOMPARE(column(*familyPDF(requestFor(ReportType::fuelBunkering, ExportFormat::pdf)), 1),
            (QStringList {u"Later, in range"_s, u"In range"_s}));
        QCOMPARE(recordCount(ReportType::fuelBunkering, state, vm), qint64(2));

        QCOMPARE(firstCells(*familyCSV(requestFor(ReportType::ismSafetyLog, ExportFormat::csv))),
            QStringList {u"Drill failed"_s});
        QCOMPARE(column(*familyPDF(requestFor(ReportType::ismSafetyLog, ExportFormat::pdf)), 1),
            QStringList {u"Drill failed"_s});
        QCOMPARE(recordCount(ReportType::ismSafetyLog, state, vm), qint64(1));
    }

    // One fleet with every filter of the family narrowing something: for each report, the count,
    // the CSV's record lines and the PDF's rows agree.
    void countsAndFilesAgree_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("ship's log") << int(ReportType::shipsLog) << qint64(1);
        QTest::newRow("ISM") << int(ReportType::ismSafetyLog) << qint64(1);
        QTest::newRow("MARPOL") << int(ReportType::marpolLog) << qint64(1);
        QTest::newRow("GMDSS") << int(ReportType::gmdssLog) << qint64(1);
        QTest::newRow("fuel") << int(ReportType::fuelBunkering) << qint64(1);
        QTest::newRow("contacts") << int(ReportType::contacts) << qint64(1);
        QTest::newRow("voyage plans") << int(ReportType::voyagePlans) << qint64(1);
        QTest::newRow("subscriptions") << int(ReportType::subscriptions) << qint64(2);
    }
    // Builds the full fleet for each data row and then looks at one report. The filters of all
    // reports are set together, so a filter of one report that leaked into another would change
    // the count there.
    void countsAndFilesAgree()
    {
        QFETCH(int, type);
        QFETCH(qint64, expected);
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel aurora = fx.addVessel(u"Aurora"_s);
        const Vessel borealis = fx.addVessel(u"Borealis"_s);
        vm.setSelectedVesselID(aurora.id);
        const QDateTime inside = at(2026, 5, 1);
        const QDateTime outside = at(2025, 5, 1);

        // Per list: the one record every filter keeps, then one record each filter drops.
        const auto entry = [&](const QUuid &vessel, const QDateTime &date, const QString &skipper) {
            ShipsLogEntry e;
            e.vesselID = vessel;
            e.date = date;
            e.skipper = skipper;
            return e;
        };
        // The kept entry is stored as " ann " and the filter below is "ANN", so the match has to
        // ignore case and blanks at the ends. The others fail on captain, date and vessel in turn.
        vm.setShipsLog({entry(aurora.id, inside, u" ann "_s), entry(aurora.id, inside, u"Bo"_s),
            entry(aurora.id, outside, u"Ann"_s), entry(borealis.id, inside, u"Ann"_s)});
        const auto check = [&](const QUuid &vessel, const QDateTime &date, bool passed, const QString &category) {
            ISMRecord r;
            r.vesselID = vessel;
            r.completedDate = date;
            r.passed = passed;
            r.checkCategory = category;
            return r;
        };
        // After the kept record come one that failed, one of another category, one outside the
        // dates and one of the other vessel.
        vm.setIsmRecords({check(aurora.id, inside, true, u"Drills"_s), check(aurora.id, inside, false, u"Drills"_s),
            check(aurora.id, inside, true, u"Surveys"_s), check(aurora.id, outside, true, u"Drills"_s),
            check(borealis.id, inside, true, u"Drills"_s)});
        MarpolRecord marpol;
        marpol.vesselID = aurora.id;
        marpol.date = inside;
        MarpolRecord marpolEarly = marpol;
        marpolEarly.date = outside;
        vm.setMarpolRecords({marpol, marpolEarly});
        GMDSSTestLog gmdss;
        gmdss.vesselID = aurora.id;
        gmdss.date = inside;
        GMDSSTestLog gmdssElsewhere = gmdss;
        gmdssElsewhere.vesselID = borealis.id;
        vm.setGmdssTestLogs({gmdss, gmdssElsewhere});
        const auto fuel = [&](const QUuid &vessel, const QDateTime &date, FuelType type) {
            BunkeringRecord r;
            r.vesselID = vessel;
            r.date = date;
            r.fuelType = type;
            return r;
        };
        vm.setBunkeringRecords({fuel(aurora.id, inside, FuelType::mgo), fuel(aurora.id, inside, FuelType::diesel),
            fuel(aurora.id, outside, FuelType::mgo), fuel(borealis.id, inside, FuelType::mgo)});
        const auto contact = [&](const QUuid &vessel, ContactRole role, bool dealer) {
            ShipContact c;
            c.vesselID = vessel;
            c.role = role;
            c.isAuthorizedDealer = dealer;
            return c;
        };
        // Contacts are given no date and still count while the date filter is on; role, dealer
        // status and vessel are what drop the other three.
        vm.setContacts(
            {contact(aurora.id, ContactRole::mechanic, true), contact(aurora.id, ContactRole::mechanic, false),
                contact(aurora.id, ContactRole::rigger, true), contact(borealis.id, ContactRole::mechanic, true)});
        VoyagePlan plan;
        plan.vesselID = aurora.id;
        plan.dateCreated = inside;
        plan.legs = {leg(u"A"_s, u"B"_s), leg(u"B"_s, u"C"_s)};
        VoyagePlan shortPlan = plan;
        // The copy took over the id of the first plan, so it gets one of its own to count as a
        // separate record in the store.
        shortPlan.id = QUuid::createUuid();
        shortPlan.legs = {leg(u"A"_s, u"B"_s)};
        VoyagePlan oldPlan = plan;
        oldPlan.id = QUuid::createUuid();
        oldPlan.dateCreated = outside;
        vm.setVoyagePlans({plan, shortPlan, oldPlan});
        SubscriptionAccount fleetWide;
        SubscriptionAccount ofBorealis;
        ofBorealis.vesselID = borealis.id;
        SubscriptionAccount archived;
        archived.isArchived = true;
        vm.setSubscriptions({fleetWide, ofBorealis, archived});

        state.useDateFilter = true;
        state.dateFrom = at(2026, 1, 1);
        state.dateTo = at(2026, 12, 31);
        state.selectedCaptain = u"ANN"_s;
        state.ismPassedOnly = true;
        state.selectedISMCategories = {u"Drills"_s};
        state.selectedFuelTypes = {FuelType::mgo};
        state.selectedContactRoles = {ContactRole::mechanic};
        state.authorizedDealersOnly = true;
        // The filter is kept as the typed text. The two-leg plan meets it exactly, so the minimum
        // is inclusive; the plan with one leg falls below it.
        state.voyageMinLegsText = u"2"_s;
        request.vm = &vm;
        request.vesselID = aurora.id;

        const ReportType report = ReportType(type);
        QCOMPARE(recordCount(report, state, vm), expected);
        // Subtracts the header line. The PDF rows below have no header among them, as the columns
        // are kept apart in the table.
        QCOMPARE(familyCSV(requestFor(report, ExportFormat::csv))->size() - 1, expected);
        QCOMPARE(familyPDF(requestFor(report, ExportFormat::pdf))->rows.size(), expected);
    }

    // The CSV follows the store, the PDF has an order of its own. No filter is set here, so
    // differences come from the order and from the archived account, which both formats leave out.
    void pdfOrdersDifferFromTheCSVs()
    {
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel aurora = fx.addVessel(u"Aurora"_s);
        ShipContact zoe;
        zoe.vesselID = aurora.id;
        zoe.firstName = u"zoe"_s;
        ShipContact ann = zoe;
        ann.id = QUuid::createUuid();
        ann.firstName = u"Ann"_s;
        ann.isFavorite = true;
        vm.setContacts({zoe, ann});
        SubscriptionAccount undated;
        undated.serviceName = u"Undated"_s;
        SubscriptionAccount renewing;
        renewing.serviceName = u"Renewing"_s;
        renewing.renewalDate = at(2027, 1, 1);
        SubscriptionAccount archived;
        archived.serviceName = u"Archived"_s;
        archived.isArchived = true;
        // The undated account is stored ahead of the dated one, the opposite of the order the PDF
        // must show.
        vm.setSubscriptions({undated, archived, renewing});
        request.vm = &vm;
        request.vesselID = aurora.id;

        const QStringList contactsCSV = *familyCSV(requestFor(ReportType::contacts, ExportFormat::csv));
        QVERIFY(contactsCSV.at(1).startsWith(u"\"zoe\""_s));
        const OutputTable contacts = *familyPDF(requestFor(ReportType::contacts, ExportFormat::pdf));
        QCOMPARE(contacts.rows.first().first(), u"★ Ann"_s);

        const QStringList accountsCSV = *familyCSV(requestFor(ReportType::subscriptions, ExportFormat::csv));
        // The header and two accounts; the archived one would have made it four.
        QCOMPARE(accountsCSV.size(), 3);
        QVERIFY(accountsCSV.at(1).startsWith(u"\"Undated\""_s));
        const OutputTable accounts = *familyPDF(requestFor(ReportType::subscriptions, ExportFormat::pdf));
        QCOMPARE(accounts.rows.size(), 2);
        QCOMPARE(accounts.rows.first().first(), u"Renewing"_s);

        // Subscriptions belong to no export vessel: listed also when there is none.
        request.vesselID.reset();
        QCOMPARE(familyCSV(requestFor(ReportType::subscriptions, ExportFormat::csv))->size(), 3);
        // Contacts do belong to a vessel, so without one the result is a header and no records.
        // That is still a valid CSV, unlike the next case.
        QCOMPARE(familyCSV(requestFor(ReportType::contacts, ExportFormat::csv))->size(), 1);
        // An empty optional means the report is not one of this family. Callers must test for it
        // before they dereference, as an empty selection gives a header line instead.
        QVERIFY(!familyCSV(requestFor(ReportType::maintenanceTasks, ExportFormat::csv)));
    }

    // Goes through writeReport to real files. The function it returns gives an empty optional on
    // success, which is why the checks negate the call.
    void writerWritesTheFileOrSaysWhyNot()
    {
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel aurora = fx.addVessel(u"Aurora"_s);
        GMDSSTestLog test;
        test.vesselID = aurora.id;
        test.date = at(2026, 7, 1);
        test.notes = tricky;
        vm.setGmdssTestLogs({test});
        request.vm = &vm;
        request.vesselID.reset(); // resolved by the writer to the application's vessel
        // Selected after the request was built and before writeReport is called, which is early
        // enough for the writer to find the vessel. Without it the record would not be selected
        // and the CSV would not match.
        vm.setSelectedVesselID(aurora.id);

        QTemporaryDir dir;
        const QString csvPath = dir.filePath(u"gmdss.csv"_s);
        QVERIFY(!writeReport(requestFor(ReportType::gmdssLog, ExportFormat::csv))(csvPath));
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Compares the bytes of the whole file: UTF-8 without a byte order mark, lines joined by a
        // single line feed and none after the last. The line break inside the notes is a bare line
        // feed too.
        QCOMPARE(csv.readAll(),
            (u"Date,Test Type,Result,Performed By,Notes\n\"2026-07-01\",\"Daily Battery/DSC Check\",\"Pass\",\"\","_s
                + trickyCell)
                .toUtf8());

        const QString pdfPath = dir.filePath(u"gmdss.pdf"_s);
        QVERIFY(!writeReport(requestFor(ReportType::gmdssLog, ExportFormat::pdf))(pdfPath));
        QFile pdf(pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");

        // A folder that cannot be made (its parent is a file): the reason, never "Exported".
        for (ExportFormat format : {ExportFormat::csv, ExportFormat::pdf}) {
            // Treats the CSV written above as if it were a folder, so no directory can be created
            // at that place. It depends on that file existing, hence on the steps before it.
            const QString blocked = csvPath + u"/inside.out"_s;
            const std::optional<QString> error = writeReport(requestFor(ReportType::gmdssLog, format))(blocked);
            QVERIFY(error);
            // The message for the user is made from the same path and error. The leading sign has
            // to be there for a failure in either format.
            QVERIFY(exportStatusMessage(blocked, error).startsWith(u"⚠️ "_s));
        }
    }
};

QTEST_MAIN(TestLogsOutputs)
#include "tst_logs_outputs.moc"
