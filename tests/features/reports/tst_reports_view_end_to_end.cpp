#include "SyncPair.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/export/ExportFile.h"
#include "app/ui/Label.h"
#include "features/reports/FilterControls.h"
#include "features/reports/ReportsFeature.h"
#include "features/reports/ReportsView.h"
#include "features/reports/YardPickers.h"
#include "store/YardPeriodStore.h"

#include <QAbstractButton>
#include <QDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {
// The text of every page of a PDF, as pdftotext reads it; nothing when pdftotext is not installed.
std::optional<QString> pdfText(const QString &path)
{
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(pdftotext, {u"-layout"_s, path, u"-"_s});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

// The reports centre on a second device of one account, through the real server: what device A
// records reaches B, whose centre (from the Reports menu's sheet and from the tab) counts it and
// writes the files the count promised; a file that cannot be written says so.
class TestReportsViewEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (!m_pair.start(u"captain@example.com"_s))
            return m_pair.skipOrFail();
        a = m_pair.a.get();
        b = m_pair.b.get();
    }
    void cleanup() { ExportFile::setPresenter({}); }

    void countedRecordsAreExportedOnTheOtherDevice()
    {
        const QUuid vessel = m_pair.vessel.id;
        QList<MaintenanceTask> tasks;
        for (const auto &[title, category] : {std::pair {u"Antifouling, \"hull\" side"_s, TaskCategory::hull},
                 std::pair {u"Impeller swap"_s, TaskCategory::engine},
                 std::pair {u"Keel survey"_s, TaskCategory::hull}}) {
            MaintenanceTask task;
            task.vesselID = vessel;
            task.title = title;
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

        // A yard period as the yard screen keeps it: cached, then pushed with its work orders.
        a->store->setCloudClient(a->client.get());
        b->store->setCloudClient(b->client.get());
        YardPeriodStore yardA(*a->store);
        yardA.loadCache();
        YardPeriod period;
        period.vesselID = vessel;
        period.name = u"Spring haul-out"_s;
        period.status = YardPeriodStatus::inYard;
        WorkOrder antifouling(vessel, period.id);
        antifouling.title = u"Antifouling"_s;
        antifouling.trade = WorkOrderTrade::paint;
        antifouling.quotedCost = 12500;
        antifouling.actualCost = 13100;
        WorkOrder seal(vessel, period.id);
        seal.title = u"Shaft seal, \"aft\""_s;
        seal.trade = WorkOrderTrade::mechanical;
        seal.quotedCost = 2400;
        seal.currency = u"EUR"_s;
        period.workOrders = {antifouling, seal};
        yardA.savePeriod(period);
        QTRY_VERIFY_WITH_TIMEOUT(!yardA.isPushing(period.id) && !yardA.isPending(period.id), 30000);

        QCOMPARE(m_pair.syncAThenB(), QString());
        QCOMPARE(b->store->tasks().size(), 3);
        QCOMPARE(b->store->yardPeriods().size(), 1);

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
        const auto intoFolder = [&](QWidget *, const QString &name, const QString &, auto done) {
            destination = dir.filePath(name);
            done(destination);
        };
        ExportFile::setPresenter(intoFolder);
        const auto exportAs = [&](ReportType report, ExportFormat format) -> QByteArray {
            centre->startExport(report, format);
            if (!QTest::qWaitFor([&] { return !centre->state().isGenerating; }, 20000))
                return {};
            return readFileBytes(destination);
        };

        // The count, the CSV and the PDF agree on the two hull tasks.
        const QByteArray csv = exportAs(ReportType::maintenanceTasks, ExportFormat::csv);
        QCOMPARE(QFileInfo(destination).fileName(), u"Sea Breeze — Maintenance Tasks.csv"_s);
        const QList<QByteArray> csvLines = csv.split('\n');
        QCOMPARE(csvLines.size(), 1 + 2);
        QVERIFY(csv.contains("\"Antifouling, \"\"hull\"\" side\""));
        QVERIFY(csv.contains("\"Keel survey\""));
        QVERIFY(!csv.contains("Impeller"));
        QVERIFY(exportAs(ReportType::maintenanceTasks, ExportFormat::pdf).startsWith("%PDF"));
        std::optional<QString> text = pdfText(destination);
        if (text) {
            QVERIFY2(text->contains(u"· 2 tasks"_s), qPrintable(*text));
            QCOMPARE(text->count(u"Antifouling, \"hull\" side"_s), 1);
            QCOMPARE(text->count(u"Keel survey"_s), 1);
            QVERIFY(!text->contains(u"Impeller"_s));
            // One table row per counted task, each with its status cell.
            QCOMPARE(text->count(QRegularExpression(u"\\bHull\\s.*\\bOpen\\b"_s)), 2);
        }

        // The service history and the detailed crew profiles hold what A recorded, once the
        // category filter is reset (the engine logs are not "Hull").
        centre->selectReport(ReportType::serviceHistory);
        QCOMPARE(centre->findChild<ui::Label *>(u"recordCount"_s)->text(), u"0 records"_s);
        centre->findChild<QAbstractButton *>(u"resetAllFilters"_s)->click();
        QCOMPARE(centre->findChild<ui::Label *>(u"recordCount"_s)->text(), u"2 records"_s);
        QVERIFY(exportAs(ReportType::serviceHistory, ExportFormat::pdf).startsWith("%PDF"));
        if ((text = pdfText(destination))) {
            QVERIFY2(text->contains(u"· 2 records"_s), qPrintable(*text));
            QVERIFY2(text->contains(QRegularExpression(u"Oil change 0\\s+Engine\\s+\\$120\\.00"_s)), qPrintable(*text));
            QVERIFY2(text->contains(QRegularExpression(u"Oil change 1\\s+Engine\\s+\\$121\\.00"_s)), qPrintable(*text));
        }
        centre->edit([](ReportsState &state) {
            state.crewReportKind = CrewReportKind::profile;
            state.crewProfileDetailed = true;
        });
        QVERIFY(exportAs(ReportType::crewReport, ExportFormat::pdf).startsWith("%PDF"));
        if ((text = pdfText(destination))) {
            // Each member starts a page of their own, in the roster's order.
            QStringList starts;
            for (const QString &page : text->split(u'\f'))
                if (!page.startsWith(u"Ana Silva — continued"_s) && !page.startsWith(u"Ben Ode — continued"_s))
                    starts.append(page.section(u'\n', 0, 1));
            starts.removeAll(QString()); // after the last page's form feed
            QCOMPARE(starts,
                QStringList({u"Ana Silva\nCaptain · Sea Breeze · Active"_s, u"Ben Ode\nChef · Sea Breeze · Active"_s}));
        }
        QVERIFY2(
            centre->state().statusMessage.startsWith(u"✅ Exported to "_s), qPrintable(centre->state().statusMessage));

        // The yard budget of A's period, chosen through the yard picker: counted and written.
        centre->selectReport(ReportType::yardRefit);
        auto *yardPicker = centre->findChild<YardReportPicker *>();
        QVERIFY(yardPicker);
        qobject_cast<QAbstractButton *>(yardPicker->cardFor(ReportType::yardBudget))->click();
        QCOMPARE(centre->state().selectedReport, std::optional(ReportType::yardBudget));
        QTRY_COMPARE(centre->findChild<ui::Label *>(u"recordCount"_s)->text(), u"2 records"_s);
        const QByteArray budget = exportAs(ReportType::yardBudget, ExportFormat::csv);
        QCOMPARE(QFileInfo(destination).fileName(), u"Sea Breeze — Yard Budget.csv"_s);
        QCOMPARE(budget,
            "Period,Trade,Work Order,Quoted,Actual,Variance,Currency\n"
            "\"Spring haul-out\",\"Paint\",\"Antifouling\",\"12500.00\",\"13100.00\",\"+600.00\",\"USD\"\n"
            "\"Spring haul-out\",\"Mechanical\",\"Shaft seal, \"\"aft\"\"\",\"2400.00\",\"\",\"\",\"EUR\""_ba);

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
        tabCentre->selectReport(ReportType::yardWorkOrders);
        QCOMPARE(tabCentre->findChild<ui::Label *>(u"recordCount"_s)->text(), u"2 records"_s);

        // A work order A adds later reaches the open centre with B's next sync.
        YardPeriod changed = *yardA.find(period.id);
        WorkOrder rigging(vessel, period.id);
        rigging.title = u"Standing rigging"_s;
        rigging.trade = WorkOrderTrade::rigging;
        rigging.quotedCost = 0; // a quote of nothing is still a quote
        changed.workOrders.append(rigging);
        yardA.savePeriod(changed);
        QTRY_VERIFY_WITH_TIMEOUT(!yardA.isPushing(period.id) && !yardA.isPending(period.id), 30000);
        QCOMPARE(m_pair.syncAThenB(), QString());
        QTRY_COMPARE(tabCentre->findChild<ui::Label *>(u"recordCount"_s)->text(), u"3 records"_s);
        tabCentre->chooseYardReport(ReportType::yardBudget);
        QTRY_COMPARE(tabCentre->findChild<ui::Label *>(u"recordCount"_s)->text(), u"3 records"_s);
        ExportFile::setPresenter(intoFolder);
        tabCentre->startExport(ReportType::yardBudget, ExportFormat::csv);
        QTRY_VERIFY(!tabCentre->state().isGenerating);
        QCOMPARE(QFileInfo(destination).fileName(), u"Sea Breeze — Yard Budget.csv"_s);
        const QByteArray grown = readFileBytes(destination);
        QCOMPARE(grown.split('\n').size(), 1 + 3);
        QVERIFY(grown.endsWith("\"Standing rigging\",\"0.00\",\"\",\"\",\"USD\""));
    }

private:
    SyncPair m_pair;
    SyncDevice *a = nullptr;
    SyncDevice *b = nullptr;
};

QTEST_MAIN(TestReportsViewEndToEnd)
#include "tst_reports_view_end_to_end.moc"
