// One service record's cost read on every screen and page that shows it: the same text in each,
// in the user's locale. A figure that one place rounds, groups or places its currency sign in its
// own way shows here as a disagreement.

#include "app/export/ServiceHistoryDetailedPDFExporter.h"
#include "app/support/PdfPages.h"
#include "app/ui/Label.h"
#include "features/reports/MaintenanceLayouts.h"
#include "features/reports/ReportWriter.h"
#include "features/reports/ReportsState.h"
#include "features/service_history/EquipmentServiceHistoryView.h"
#include "features/service_history/HistoryTableModel.h"
#include "features/service_history/HistoryView.h"
#include "features/service_history/ServiceLogDetailView.h"
#include "features/service_history/ServiceLogPage.h"
#include "features/statistics/DashboardView.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The texts of every label under `root`.
QStringList labelTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : root.findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// A PDF's text as poppler reads it, with its blanks (no-break ones too) made plain spaces.
QString pageText(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"page.pdf"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    return extractedText(file.fileName()).replace(QChar(0x00A0), u' ');
}

QString plainBlanks(QString text)
{
    return text.replace(QChar(0x00A0), u' ');
}

} // namespace

class TestOneFigure : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // A record of 87.50 with a priced part among it: the register's cell and total, the record's sheet and
    // its page, the reports centre's service history, detailed history and warranty pages, the
    // item's own service history and the statistics' spend all read the same amount.
    void aServiceRecordsCostReadsOneWay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("amount");
        QTest::newRow("German") << u"de_DE"_s << u"87,50\u00a0$"_s;
        QTest::newRow("English") << u"en_US"_s << u"$87.50"_s;
    }
    void aServiceRecordsCostReadsOneWay()
    {
        QFETCH(QString, locale);
        QFETCH(QString, amount);
        QLocale::setDefault(QLocale(locale));
        const Clock::Override clock(QDateTime(QDate(2026, 12, 19), QTime(15, 0), Qt::UTC));

        StoreFixture f;
        const Vessel vessel = f.addVessel(u"Aurora"_s, 1250.46);
        f.store->setSelectedVesselID(vessel.id);
        EquipmentItem pump;
        pump.vesselID = vessel.id;
        pump.component = u"Raw water pump"_s;
        f.store->addEquipment(pump);
        ServiceLog log;
        log.vesselID = vessel.id;
        log.equipmentID = pump.id;
        log.taskTitle = u"Raw water impeller"_s;
        log.category = TaskCategory::engine;
        log.completedDate = Clock::now().addDays(-2);
        log.engineHoursAtService = 1250.46;
        // Labour of 60.00 and two gaskets at 13.75: every place shows the total with the parts.
        log.cost = 60;
        PartUsage part;
        part.name = u"Gasket"_s;
        part.quantity = 2;
        part.cost = 13.75;
        log.partsUsed = {part};
        f.store->addServiceLog(log);
        const ServiceLog stored = f.store->logs().first();
        QCOMPARE(stored.totalCost(), 87.5);

        // The service history register: the record's cost cell and the total over the list.
        HistoryView history(*f.store);
        QAbstractItemModel *rows = history.table()->model();
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->index(0, ServiceLogTable::cost).data().toString(), amount);
        QCOMPARE(history.totalCostLabel()->text(), amount);

        // The record's sheet and the page it exports.
        ServiceLogDetailView detail(*f.store, stored, [] { });
        QVERIFY(labelTexts(detail).contains(amount));
        const QString page = pageText(ServiceLogPage::render(detail.pageContent()));
        if (page.isNull())
            QSKIP("pdftotext is not installed");
        QVERIFY2(page.contains(plainBlanks(amount)), qPrintable(page));

        // The detailed service history, with the entry the reports centre makes of the record.
        const QList<EquipmentItem> equipment;
        const QList<MaintenanceTask> tasks;
        const reports::MaintenanceLookups lookups(equipment, tasks);
        const QList<ServiceHistoryDetailedPDFExporter::Entry> entries {
            reports::serviceHistoryDetailedEntry(stored, lookups).entry};
        QTemporaryDir dir;
        const QString detailedPath = dir.filePath(u"detailed.pdf"_s);
        QVERIFY(!ServiceHistoryDetailedPDFExporter::exportPDF(vessel.name, Clock::now(), entries, detailedPath));
        const QString detailed = extractedText(detailedPath).replace(QChar(0x00A0), u' ');
        QCOMPARE(detailed.count(plainBlanks(amount)), 2); // the summary row and the record's card

        // The reports centre's service history and warranty claims, written as it writes them.
        reports::ReportsState state(Clock::now());
        reports::ReportRequest request;
        request.format = reports::ExportFormat::pdf;
        request.vesselID = vessel.id;
        request.vesselName = vessel.name;
        request.exportDate = Clock::now();
        request.locale = QLocale();
        request.timeZone = Clock::timeZone();
        request.state = &state;
        request.vm = f.store.get();
        const auto centrePage = [&](reports::ReportType report) {
            request.report = report;
            const QString path = dir.filePath(u"centre.pdf"_s);
            const std::optional<QString> failed = reports::writeReport(request)(path);
            return failed ? QString() : extractedText(path).replace(QChar(0x00A0), u' ');
        };
        const QString serviceHistory = centrePage(reports::ReportType::serviceHistory);
        QCOMPARE(serviceHistory.count(plainBlanks(amount)), 1);

        // The item's own service history: its spend.
        EquipmentServiceHistoryView item(*f.store, pump, [] { });
        QCOMPARE(item.figures().value(1), amount);

        // The statistics: the total spent and the average per service.
        DashboardView statistics(*f.store);
        QCOMPARE(labelTexts(statistics).count(amount), 2);

        // The same record as a closed warranty claim, on the reports centre's warranty page.
        f.store->collection<ServiceLog>().modify(stored.id, [](ServiceLog &l) { l.kind = TaskKind::warranty; });
        const QString warranty = centrePage(reports::ReportType::warrantyReport);
        QVERIFY2(warranty.contains(u"Raw water impeller"_s), qPrintable(warranty));
        QCOMPARE(warranty.count(plainBlanks(amount)), 1);
    }
};

QTEST_MAIN(TestOneFigure)
#include "tst_one_figure.moc"
