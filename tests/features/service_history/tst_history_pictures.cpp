/*
 * Builds a small store of four service records and renders the history screens to PNG files and
 * the history reports to PDF files. Each test makes its own Data, hands its store and records to a
 * view, sheet or exporter, and writes the result under the folder that initTestCase reads from the
 * environment. The checks cover only that the windows open and the writing succeeds, so the look
 * of the output is left to whoever opens the files. initTestCase has to come first, since it sets
 * the folder, the locale and the picture setup the tests rely on.
 */
#include "app/export/PDFTableExporter.h"
#include "app/export/ServiceHistoryDetailedPDFExporter.h"
#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/support/Pictures.h"
#include "features/service_history/EquipmentServiceHistoryView.h"
#include "features/service_history/HistoryExport.h"
#include "features/service_history/HistoryView.h"
#include "features/service_history/ServiceLogDetailView.h"
#include "features/service_history/ServiceLogPage.h"
#include "features/service_history/ServiceLogTexts.h"
#include "features/service_history/ServiceHistoryFeature.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the service history's screens and PDFs into the folder named by CORVANTA_PICTURES_DIR,
// for a person to look at; skipped when it is not set.
class TestHistoryPictures : public QObject {
    Q_OBJECT

    static QDateTime fixedNow() { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); }

    // The clock override is a member, so it is in place before the constructor body adds anything
    // to the store. The vessel, engine and logs kept here are values, so later changes in the
    // store do not reach them.
    struct Data : StoreFixture {
        Clock::Override clock {fixedNow(), QTimeZone(QByteArrayLiteral("UTC"))};
        Vessel vessel;
        EquipmentItem engine;
        QList<ServiceLog> logs;

        Data()
        {
            vessel = addVessel(u"Aurora"_s);
            store->setSelectedVesselID(vessel.id);
            engine.vesselID = vessel.id;
            engine.component = u"Main engine"_s;
            engine.make = u"Harbour Diesel"_s;
            engine.model = u"D-13"_s;
            engine.serialNumber = u"SN-4471"_s;
            store->addEquipment(engine);
            // The rows are chosen to differ in what they leave out and in how awkward their text
            // is. The third title carries a formula, markup, path pieces and quotes, which the
            // screens and reports should show as plain text.
            const struct {
                const char *title;
                TaskCategory category;
                TaskKind kind;
                int daysAgo;
                double hours;
                double cost;
                const char *by;
                const char *notes;
            } rows[] = {
                {"Oil and filter change", TaskCategory::engine, TaskKind::plannedMaintenance, 3, 1234.56, 180,
                    "Tomas Varga", "Drained 18 l, new filter, no leaks."},
                {"Bilge pump float switch", TaskCategory::electrical, TaskKind::deficiencySquawk, 12, 1220, 0, "", ""},
                {"=1+1 <b>Impeller</b> / ../ \"quoted\"", TaskCategory::engine, TaskKind::warranty, 40, 1150.2, 95.5,
                    "Ann", "Warranty replacement under claim 7781."},
                {"Hull inspection", TaskCategory::hull, TaskKind::plannedMaintenance, 90, 1100, 1250, "Yard crew",
                    "Antifouling in good order; two blisters port side aft."},
            };
            for (const auto &row : rows) {
                ServiceLog log;
                log.vesselID = vessel.id;
                log.taskTitle = QString::fromUtf8(row.title);
                log.category = row.category;
                log.kind = row.kind;
                // Dates count back from the fixed noon, so 3 days gives 29 May 2026 and 90 days
                // gives 3 March 2026, whatever day the test runs.
                log.completedDate = fixedNow().addDays(-row.daysAgo);
                log.engineHoursAtService = row.hours;
                // A cost of 0 in the table means that no cost was entered. The bilge pump record
                // therefore keeps log.cost unset instead of holding a zero.
                if (row.cost > 0)
                    log.cost = row.cost;
                log.completedBy = QString::fromUtf8(row.by);
                log.technicianNotes = QString::fromUtf8(row.notes);
                // The list is empty on the first pass alone, so just the oil change gets the
                // engine and the parts. Its parts come to 2 x 24.5 + 1.5 x 40 = 109, beside the
                // record's own cost of 180.
                if (logs.isEmpty()) {
                    log.equipmentID = engine.id;
                    PartUsage filter;
                    filter.name = u"Oil filter"_s;
                    filter.partNumber = u"OF-22"_s;
                    filter.quantity = 2;
                    filter.cost = 24.5;
                    PartUsage oil;
                    oil.name = u"Engine oil 15W-40"_s;
                    oil.quantity = 1.5;
                    oil.cost = 40;
                    log.partsUsed = {filter, oil};
                }
                store->addServiceLog(log);
                logs << log;
            }
        }
    };

    QString folder;

    // Events are processed between show and grab so that pending layout and polish work is done
    // before the picture is taken. A failed QVERIFY here marks the test as failed but returns from
    // this helper alone, so the caller goes on to its next picture.
    void save(QWidget &widget, const QString &name, QSize size)
    {
        widget.resize(size);
        widget.show();
        QCoreApplication::processEvents();
        QVERIFY(widget.grab().save(folder + u'/' + name + u".png"_s));
    }

private slots:
    void initTestCase()
    {
        folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        // A skip in initTestCase makes Qt Test skip the whole class, so the tests below can use
        // folder without checking it.
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        // The locale is fixed before a view is built, so dates and numbers are written the same on
        // each machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        preparePictures();
    }

    void screens()
    {
        Data data;
        HistoryView history(*data.store);
        save(history, u"history"_s, {1280, 760});
        // The draft is changed without being applied, so this picture shows edited controls above
        // the old rows. The minimum of 5000 hours lies above the highest record, 1234.56, so
        // applying it afterwards leaves no matches.
        history.draft().datePreset = HistoryDatePreset::custom;
        history.draft().hoursMin = u"5000"_s;
        history.syncControls();
        save(history, u"history-unapplied"_s, {1280, 760});
        history.applyFilters();
        save(history, u"history-no-matches"_s, {1280, 760});

        // The first record is the one with equipment and parts, so those sections have something
        // to show.
        ServiceLogDetailView detail(*data.store, data.logs.first(), {});
        save(detail, u"service-record"_s, {620, 900});
        EquipmentServiceHistoryView equipment(*data.store, data.engine, {});
        save(equipment, u"equipment-service-history"_s, {880, 600});

        Data empty;
        // The loop walks the fixture's own list while it removes from the store, so the removals
        // do not disturb it. The vessel stays selected and simply has no history.
        for (const ServiceLog &log : empty.logs)
            empty.store->collection<ServiceLog>().remove(log.id);
        HistoryView none(*empty.store);
        save(none, u"history-empty"_s, {1280, 600});
    }

    // The item's history as the equipment register opens it: the shell's sheet, by the item's id,
    // over a window the size of the main window.
    void equipmentSheet()
    {
        Data data;
        // Three of the records on the engine, so that the table shows its rows and their order.
        for (const qsizetype n : {1, 2}) {
            ServiceLog log = data.logs[n];
            // The change is made to a copy and reaches the store through updateServiceLog. The
            // first record is on the engine already and the hull inspection stays without
            // equipment.
            log.equipmentID = data.engine.id;
            data.store->updateServiceLog(log);
        }
        QWidget window;
        window.resize(1280, 800);
        window.show();
        Shell shell(*data.store, &window);
        // The feature is registered before a sheet is asked for by name. It is a temporary that is
        // gone after this statement, so nothing it registers may refer back to it.
        ServiceHistoryFeature().registerWith(shell);
        // QPointer turns null if the dialog is deleted, which lets the check below catch a sheet
        // that was not opened or has already gone. The grab waits until the window is exposed.
        QPointer<QDialog> sheet = shell.openSheet(SheetName::equipmentServiceHistory, data.engine.id, &window);
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QCoreApplication::processEvents();
        QVERIFY(sheet->grab().save(folder + u"/equipment-service-history-sheet.png"_s));
        sheet->close();

        // No record refers to the pump, so its sheet shows the empty state.
        EquipmentItem pump;
        pump.vesselID = data.vessel.id;
        pump.component = u"Bilge pump"_s;
        pump.system = EquipmentSystem::plumbing;
        data.store->addEquipment(pump);
        QPointer<QDialog> none = shell.openSheet(SheetName::equipmentServiceHistory, pump.id, &window);
        QVERIFY(none);
        QVERIFY(QTest::qWaitForWindowExposed(none));
        QCoreApplication::processEvents();
        QVERIFY(none->grab().save(folder + u"/equipment-service-history-sheet-empty.png"_s));
        none->close();
    }

    void pdfs()
    {
        if (qEnvironmentVariable("CORVANTA_APPEARANCE") == u"dark"_s)
            QSKIP("pages print the same in both appearances");
        Data data;
        QList<QStringList> rows;
        for (const ServiceLog &log : data.logs)
            rows << HistoryExport::pdfCells(log, HistoryExport::indexEquipment(data.store->equipment()));
        QVERIFY(PDFTableExporter::exportTable(u"Service History — Aurora"_s, HistoryExport::pdfSubtitle(rows.size()),
            HistoryExport::pdfColumns(), rows, folder + u"/service-history-table.pdf"_s, true));
        ServiceLogPage::Content content;
        content.log = data.logs.first();
        // Ninety numbered lines, each long enough to wrap, push the notes past one page, and the
        // numbers make a lost or repeated line at a page break easy to spot.
        QStringList notes;
        for (int i = 1; i <= 90; ++i)
            notes
                << u"%1. Checked and torqued the mounts; a long line that has to wrap at the right margin of the page."_s
                       .arg(i);
        content.log.technicianNotes = notes.join(u'\n');
        content.vesselName = u"Aurora"_s;
        content.equipment = data.engine;
        content.costText = ServiceLogTexts::totalCostText(content.log);
        content.exportStamp = u"Jun 1, 2026, 12:00 PM"_s;
        // Success here is a result that converts to false, as with exportPDF below, while
        // exportTable above reports success with true.
        QVERIFY(!ServiceLogPage::write(content, folder + u"/service-record.pdf"_s));

        // The detailed report over pages: 40 records, one with long notes and three photos.
        QImage picture(800, 450, QImage::Format_RGB32);
        picture.fill(QColor(40, 110, 160));
        QByteArray png;
        // The buffer writes straight into png, which is declared first so that it outlives the
        // buffer.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QList<ServiceHistoryDetailedPDFExporter::Entry> entries;
        for (int i = 0; i < 40; ++i) {
            // The index wraps round the four records, so 40 entries hold each of them ten times.
            const ServiceLog &log = data.logs[i % data.logs.size()];
            ServiceHistoryDetailedPDFExporter::Entry entry;
            entry.date = log.completedDate;
            entry.taskTitle = log.taskTitle;
            entry.category = rawValue(log.category);
            entry.engineHours = log.engineHoursAtService;
            entry.cost = log.cost;
            entry.notes = i == 3 ? content.log.technicianNotes : log.technicianNotes;
            // Entry 3 also takes the ninety lines of notes. Its third photo is not an image at
            // all, and the export is still expected to succeed.
            if (i == 3)
                entry.photos = {png, png, QByteArray("not an image")};
            entries << entry;
        }
        QVERIFY(!ServiceHistoryDetailedPDFExporter::exportPDF(
            u"Aurora"_s, fixedNow(), entries, folder + u"/service-history-detailed.pdf"_s));
    }
};

QTEST_MAIN(TestHistoryPictures)
#include "tst_history_pictures.moc"
