#include "features/reports/ReportCatalog.h"
#include "features/reports/ReportOutput.h"
#include "features/reports/ReportsState.h"
#include "store/support/StoreFixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace reports;

class TestReportCatalog : public QObject {
    Q_OBJECT

private slots:
    void everyTitleConstructsItsOwnCase()
    {
        QCOMPARE(allReportTypes().size(), 28);
        QSet<QString> titles;
        for (ReportType type : allReportTypes()) {
            titles.insert(title(type));
            QCOMPARE(reportTypeFromTitle(title(type)), std::optional(type));
        }
        QCOMPARE(titles.size(), 28);
        QCOMPARE(allCrewReportKinds().size(), 3);
        QCOMPARE(allCrewProfileSections().size(), 8);
        for (CrewProfileSection section : allCrewProfileSections())
            QCOMPARE(crewProfileSectionFromTitle(title(section)), std::optional(section));
    }

    void construction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1 for none
        QTest::newRow("yard") << "Yard & Refit" << int(ReportType::yardRefit);
        QTest::newRow("yard overview") << "Yard & Refit Overview" << int(ReportType::yardOverview);
        QTest::newRow("prefix") << "Yard" << -1;
        QTest::newRow("case name") << "maintenanceTasks" << -1;
        QTest::newRow("title") << "Maintenance Tasks" << int(ReportType::maintenanceTasks);
        QTest::newRow("other case") << "maintenance tasks" << -1;
        QTest::newRow("trailing blank") << "Contacts " << -1;
    }
    void construction()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<ReportType> type = reportTypeFromTitle(text);
        QCOMPARE(type ? int(*type) : -1, expected);
    }

    void crewRosterNamesTwoDistinctCases()
    {
        QCOMPARE(reportTypeFromTitle(QStringLiteral("Crew Roster")), std::optional(ReportType::crewRoster));
        QCOMPARE(crewReportKindFromTitle(QStringLiteral("Crew Roster")), std::optional(CrewReportKind::roster));
    }

    void sharedSymbolsAndColours()
    {
        QCOMPARE(icon(ReportType::yardRefit), icon(ReportType::yardOverview));
        QCOMPARE(icon(ReportType::tripReport), icon(ReportType::yardWorkOrderDetail));
        for (ReportType type : allReportTypes())
            if (type >= ReportType::yardRefit)
                QCOMPARE(color(type), color(ReportType::yardRefit));
        QCOMPARE(color(ReportType::yardRefit).resolve(ui::Theme::light()), QColor::fromRgbF(0.1f, 0.5f, 0.9f));
    }

    void groups()
    {
        const QList<ReportType> &list = catalogueListTypes();
        QCOMPARE(list.size(), 22);
        QCOMPARE(list.first(), ReportType::vesselSummary);
        QCOMPARE(list.at(20), ReportType::fullFleet);
        QCOMPARE(list.last(), ReportType::yardRefit);
        QVERIFY(exportNeedsVessel(ReportType::voyagePlans));
        QVERIFY(!exportNeedsVessel(ReportType::subscriptions));
        QVERIFY(!hasCSVForm(ReportType::fullFleet));
        QVERIFY(hasCSVForm(ReportType::yardBudget));
        QVERIFY(!hasFilterCardAndExportBar(ReportType::yardWorkOrderDetail));
        QVERIFY(isExportedFromPicker(ReportType::guestPreferences));
        QVERIFY(isReachedFromYardPageOnly(ReportType::yardOverview));
        QVERIFY(!isReachedFromYardPageOnly(ReportType::yardRefit));
    }

    void stateStartsWithTheYearBeforeCreation()
    {
        const QDateTime leapDay(QDate(2024, 2, 29), QTime(9, 30));
        const ReportsState state(leapDay);
        QCOMPARE(state.dateFrom, QDateTime(QDate(2023, 2, 28), QTime(9, 30)));
        QCOMPARE(state.dateTo, leapDay);
        QVERIFY(!state.selectedReport);
        QVERIFY(state.activeOnly);
        QCOMPARE(state.taskTrigger, QStringLiteral("All"));
        QCOMPARE(state.sortBy, QStringLiteral("dateDesc"));
    }

    void vesselLookups()
    {
        StoreFixture fx;
        AppViewModel &vm = *fx.store;
        const Vessel first = fx.addVessel(QStringLiteral("Aurora"));
        const Vessel second = fx.addVessel(QStringLiteral("Borealis"));
        vm.setSelectedVesselID(std::nullopt);
        ReportsState state(QDateTime::currentDateTime());
        QVERIFY(!state.effectiveVesselID(vm));
        QVERIFY(!state.selectedVessel(vm));

        vm.setSelectedVesselID(second.id);
        QCOMPARE(state.selectedVessel(vm)->name, QStringLiteral("Borealis"));

        // A vessel that no longer exists: the id stays (vessel-bound lists come out empty), the
        // vessel falls back to the application's.
        const QUuid gone = QUuid::createUuid();
        state.selectedVesselID = gone;
        QCOMPARE(state.effectiveVesselID(vm), std::optional(gone));
        QCOMPARE(state.selectedVessel(vm)->name, QStringLiteral("Borealis"));

        state.selectedVesselID = first.id;
        QCOMPARE(state.selectedVessel(vm)->name, QStringLiteral("Aurora"));
    }

    void csvCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("quote") << "a\"b" << "\"a\"\"b\"";
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("comma and line break") << "x,\ny" << "\"x,\ny\"";
    }
    void csvCells()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(csvField(text), cell);
    }

    void csvWriterJoinsWithoutFinalLineFeed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.csv"));
        QVERIFY(!csvWriter({QStringLiteral("A,B"), csvLine({QStringLiteral("1"), QString()})})(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("A,B\n\"1\",\"\""));
    }
};

QTEST_MAIN(TestReportCatalog)
#include "tst_report_catalog.moc"
