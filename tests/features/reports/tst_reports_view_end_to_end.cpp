#include "SyncPair.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/export/ExportFile.h"
#include "app/ui/Label.h"
#include "features/reports/FilterControls.h"
#include "features/reports/ReportsFeature.h"
#include "features/reports/ReportsView.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

// The reports centre on a second device of one account, through the real server: what device A
// records reaches B, whose centre (from the Reports menu's sheet and from the tab) counts it and
// writes the files the count promised; a file that cannot be written says so.
class TestReportsViewEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (!m_pair.start(u"captain@example.com"_s)) {
            if (m_pair.serverMissing())
                QSKIP(qPrintable(m_pair.why()));
            QFAIL(qPrintable(m_pair.why()));
        }
        a = m_pair.a.get();
        b = m_pair.b.get();
    }
    void cleanup() { ExportFile::setPresenter({}); }

    void countedRecordsAreExportedOnTheOtherDevice()
    {
        const QUuid vessel = m_pair.vessel.id;
        QList<MaintenanceTask> tasks;
        for (TaskCategory category : {TaskCategory::hull, TaskCategory::engine, TaskCategory::hull}) {
            MaintenanceTask task;
            task.vesselID = vessel;
            task.title = u"Antifouling, \"hull\" side"_s;
            task.category = category;
            tasks.append(task);
        }
        a->store->setTasks(tasks);
        QList<ServiceLog> logs;
        for (int i = 0; i < 2; ++i) {
            ServiceLog log;
            log.vesselID = vessel;
            log.taskTitle = u"Oil change %1"_s.arg(i);
            log.category = TaskCategory::engine;
            log.cost = 120 + i;
            logs.append(log);
        }
        a->store->setLogs(logs);
        a->store->setCrewMembers({CrewMember(vessel, u"Ana"_s, u"Silva"_s, CrewRole::captain),
            CrewMember(vessel, u"Ben"_s, u"Ode"_s, CrewRole::chef)});
        QCOMPARE(m_pair.syncAThenB(), QString());
        QCOMPARE(b->store->tasks().size(), 3);

        // Device B opens the centre from the menu's sheet: nothing chosen.
        QWidget window;
        Shell shell(*b->store, &window);
        ReportsFeature().registerWith(shell);
        QDialog *sheet = shell.openSheet(SheetName::reports, u"maintenanceTasks"_s);
        QVERIFY(sheet);
        auto *centre = sheet->findChild<ReportsView *>();
        QVERIFY(centre);
        QVERIFY(!centre->state().selectedReport);

        centre->selectReport(ReportType::maintenanceTasks);
        auto *grid = centre->findChild<QWidget *>(u"group:Task Category"_s)->findChild<OptionGrid *>();
        for (OptionChip *chip : grid->chips())
            if (chip->text() == u"Hull"_s)
                chip->click();
        QCOMPARE(centre->findChild<ui::Label *>(u"recordCount"_s)->text(), u"2 records"_s);

        QTemporaryDir dir;
        QString destination;
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            destination = dir.filePath(name);
            done(destination);
        });
        const auto exportAs = [&](ReportType report, ExportFormat format) -> QByteArray {
            centre->startExport(report, format);
            if (!QTest::qWaitFor([&] { return !centre->state().isGenerating; }, 20000))
                return {};
            return readFileBytes(destination);
        };

        const QByteArray csv = exportAs(ReportType::maintenanceTasks, ExportFormat::csv);
        QCOMPARE(QFileInfo(destination).fileName(), u"Sea Breeze — Maintenance Tasks.csv"_s);
        QCOMPARE(csv.split('\n').size(), 1 + 2);
        QVERIFY(csv.contains("\"Antifouling, \"\"hull\"\" side\""));
        QVERIFY(exportAs(ReportType::maintenanceTasks, ExportFormat::pdf).startsWith("%PDF"));
        QVERIFY(exportAs(ReportType::serviceHistory, ExportFormat::pdf).startsWith("%PDF"));
        centre->edit([](ReportsState &state) {
            state.crewReportKind = CrewReportKind::profile;
            state.crewProfileDetailed = true;
        });
        QVERIFY(exportAs(ReportType::crewReport, ExportFormat::pdf).startsWith("%PDF"));
        QVERIFY2(
            centre->state().statusMessage.startsWith(u"✅ Exported to "_s), qPrintable(centre->state().statusMessage));

        // A destination that cannot be written: the reason, never "Exported".
        ExportFile::setPresenter([&](QWidget *, const QString &, const QString &, auto done) {
            done(dir.filePath(u"Sea Breeze — Maintenance Tasks.csv/inside.csv"_s));
        });
        centre->startExport(ReportType::maintenanceTasks, ExportFormat::csv);
        QTRY_VERIFY(!centre->state().isGenerating);
        QVERIFY2(centre->state().statusMessage.startsWith(u"⚠️ "_s), qPrintable(centre->state().statusMessage));
        sheet->reject();

        // The tab shows the same centre, new and with nothing chosen.
        std::unique_ptr<QWidget> tab(shell.tabScreen(AppTab::reports)(shell));
        auto *tabCentre = qobject_cast<ReportsView *>(tab.get());
        QVERIFY(tabCentre);
        QVERIFY(!tabCentre->state().selectedReport);
        tabCentre->selectReport(ReportType::crewRoster);
        QCOMPARE(tabCentre->findChild<ui::Label *>(u"recordCount"_s)->text(), u"2 records"_s);
    }

private:
    SyncPair m_pair;
    SyncDevice *a = nullptr;
    SyncDevice *b = nullptr;
};

QTEST_MAIN(TestReportsViewEndToEnd)
#include "tst_reports_view_end_to_end.moc"
