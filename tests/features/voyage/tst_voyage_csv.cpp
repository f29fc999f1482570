#include "app/export/ExportFile.h"
#include "features/voyage/VoyagePlanCSV.h"
#include "features/voyage/VoyagePlannerView.h"
#include "features/voyage/support/VoyageFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The plan CSV: the whole text of a known plan, the leg cells, quoting, and the planner's export.
class TestVoyageCsv : public QObject {
    Q_OBJECT
private slots:
    void goldenText()
    {
        VoyagePlan plan;
        plan.planName = u"Run"_s;
        plan.fuelTankGallons = 500;
        plan.bladderGallons = 100;
        plan.unusablePct = 0.05;
        plan.contingencyPct = 0.1;
        plan.defaultEngineBurnGPH = 12;
        plan.defaultGeneratorGPH = 2;
        plan.fuelPricePerGallon = 4.5;
        plan.legs.clear();
        const QString expected
            = QStringList {u"Voyage Plan: Run"_s, u"Vessel: Aurora"_s, QString(), u"FUEL CONFIGURATION"_s,
                u"Field,Value"_s, u"Fuel Onboard (gal),500.0"_s, u"Bunker Tanks Onboard (gal),100.0"_s,
                u"Total Fuel (gal),600.0"_s, u"Unusable Fuel (gal),30.0"_s, u"Fuel Available (gal),570.0"_s,
                u"Default Engine Burn Rate (GPH),12.0"_s, u"Default Generator Burn (GPH),2.0"_s,
                u"Contingency %,10.0"_s, u"Fuel Price/gal,$4.5"_s, QString(), u"LEGS"_s,
                u"Leg,From,To,Distance (NM),Speed (kts),Eng Burn (GPH),Gen Burn (GPH),Hours,Fuel Added (gal),"
                u"Eng Fuel (gal),Gen Fuel (gal),Total Fuel (gal)"_s,
                QString(), u"SUMMARY"_s, u"Total Distance (NM),0.0"_s, u"Total Hours,0.0"_s,
                u"Total Fuel Needed (gal),0.0"_s, u"Reserve Fuel (gal),57.0"_s, u"Fuel Surplus/Deficit (gal),513.0"_s,
                u"Est. Fuel Cost,$0.00"_s, u"Go/No-Go,GO"_s}
                  .join(u'\n');
        QCOMPARE(VoyagePlanCSV::text(plan, u"Aurora"_s), expected);
    }

    void legCellsAndQuoting()
    {
        VoyagePlan plan;
        plan.planName = u"Island \"hop\", spring"_s;
        VoyageLeg &leg = plan.legs[0];
        leg.fromPort = u"Nassau"_s;
        leg.toPort = u"Exuma"_s;
        leg.distanceNM = 40;
        leg.speedKnots = 8;
        leg.engineBurnGPH = 10;
        leg.generatorGPH = 1.5;
        leg.fuelAdded = 20;
        plan.fuelPricePerGallon = 24.69;
        plan.contingencyPct = 0.07;
        VoyageLeg second;
        second.legNumber = 2;
        second.fromPort = u"Exuma, Bahamas"_s;
        second.toPort = u"Line\nbreak"_s;
        second.distanceNM = 12;
        plan.legs << second;
        const QStringList lines = VoyagePlanCSV::text(plan, QString()).split(u'\n');
        QCOMPARE(lines[0], u"\"Voyage Plan: Island \"\"hop\"\", spring\""_s);
        QCOMPARE(lines[1], u"Vessel: "_s);
        QCOMPARE(lines[12], u"Contingency %,7.000000000000001"_s);
        QCOMPARE(lines[17], u"1,Nassau,Exuma,40.0,8.0,10.0,1.5,5.0,20.0,50.0,7.5,57.5"_s);
        QCOMPARE(lines[18], u"2,\"Exuma, Bahamas\",\"Line"_s);
        QCOMPARE(lines[19], u"break\",12.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0"_s);
        QCOMPARE(lines[lines.size() - 2], u"Est. Fuel Cost,\"$1,419.68\""_s);
        QCOMPARE(lines.last(), u"Go/No-Go,NO-GO"_s);
    }

    void plannerExportNamesThePlansVessel()
    {
        VoyageFixture fx;
        const VoyagePlan theirs = fx.plan(u"../a:b"_s, fx.other.id, 3);
        fx.store->addVoyagePlan(theirs);
        VoyagePlannerView planner(*fx.store);
        planner.show();
        planner.loadPlan(theirs);
        QTemporaryDir dir;
        QString proposed;
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            proposed = name;
            done(dir.filePath(u"plan.csv"_s));
        });
        planner.exportCSV();
        ExportFile::setPresenter({});
        QVERIFY(!proposed.contains(u'/'));
        QVERIFY(!proposed.contains(u':'));
        QFile file(dir.filePath(u"plan.csv"_s));
        QTRY_VERIFY(file.exists());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.value(1), QByteArray("Vessel: Borealis"));
    }
};

QTEST_MAIN(TestVoyageCsv)
#include "tst_voyage_csv.moc"
