// Every CSV file the application writes, plain and for Excel, as users in several regions get it.
//
// A plain CSV is the same text whatever the user's locale: its dates ISO 8601 (the day in the
// user's zone), its numbers as stored in the C locale. An Excel-compatible CSV splits at its
// region's list separator into whole cells (a cell holding ";", ",", a quote or a line break stays
// one cell), its dates ISO 8601 and its numbers with the region's decimal.

#include "features/bunkering/BunkeringExport.h"
#include "features/crew/CrewExportSheet.h"
#include "features/crew/CrewProfileExport.h"
#include "features/equipment_documents/DocumentExport.h"
#include "features/equipment_documents/EquipmentExport.h"
#include "features/ism/ISMHistory.h"
#include "features/marpol_gmdss/GMDSSLog.h"
#include "features/marpol_gmdss/MarpolLog.h"
#include "features/reports/ReportWriter.h"
#include "features/reports/support/CentreRequest.h"
#include "features/service_history/HistoryExport.h"
#include "features/task_library/RecurringTaskExports.h"
#include "features/task_library/TaskStatusListExports.h"
#include "features/vessels/VesselProfileExport.h"
#include "model/Clock.h"
#include "store/CsvReader.h"
#include "store/ShipDocuments.h"
#include "store/support/StoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Noon in UTC is 07:00 the same day in New York, nine days before the records' own date. writtenIn
// pins the clock to this moment and centreFile hands it to the reports state, so no file depends
// on the day the test runs.
const QDateTime now(QDate(2026, 12, 20), QTime(12, 0), QTimeZone::utc());
// 03:30 in UTC on the 29th is 22:30 on the 28th in New York: every file names the 28th.
const QDateTime when(QDate(2026, 12, 29), QTime(3, 30), QTimeZone::utc());
// The pair tells a zone mistake apart: a dated file must hold the first and must not hold the
// second. This works only while `when` falls before 05:00 UTC, as New York is five hours behind in
// December; later than that both days would be the 29th.
const QString userDay = u"2026-12-28"_s;
const QString utcDay = u"2026-12-29"_s;
// Text no cell may split: a separator of either kind, a quote and a line break.
const QString tricky = u"Qx7 impeller; 2nd try, \"spare\"\nrefit"_s;

// The first region is the reference the others are compared with, and the failure message calls it
// en_US, so it has to stay in front.
const QStringList regions {u"en_US"_s, u"de_DE"_s, u"pl_PL"_s, u"de_CH"_s, u"ja_JP"_s};

// One vessel with one record of every kind a CSV writes, each dated `when`.
struct Fleet {
    StoreFixture f;
    // 82.5 is the number the Excel vessel profile is searched for; it has a fraction so that the
    // decimal sign shows.
    Vessel vessel {u"Aurora"_s, u"Motor yacht"_s, 82.5, 1234.5};
    // The records kept as members are those some writer takes directly as an argument. The reports
    // centre is given the store instead, so each record is filled in before it is added and both
    // routes see the same values.
    MaintenanceTask task;
    ServiceLog service;
    ShipDocument document;
    ISMRecord check;
    MarpolRecord marpol;
    GMDSSTestLog radio;
    BunkeringRecord bunkering;
    CrewMember crew;
    EquipmentItem pump;

    // Every record carries the vessel's id, and the tricky text goes into a title, notes or name
    // wherever a record has room for it. Dates derived from `when` land on other days, such as
    // 2027-12-29 for the document's expiry, so they cannot trip the check that 2026-12-29 is
    // absent.
    Fleet()
    {
        f.store->addVessel(vessel);
        f.store->setSelectedVesselID(vessel.id);
        task.vesselID = vessel.id;
        task.title = tricky;
        task.notes = tricky;
        task.dueDate = when;
        task.triggerType = TriggerType::both;
        task.recurringDays = 30;
        // The Excel recurring list must show this as 250.5 or 250,5, depending on the region.
        task.recurringEngineHours = 250.5;
        task.dueAtEngineHours = 1485;
        f.store->addTask(task);
        pump.vesselID = vessel.id;
        pump.component = u"Raw water pump"_s;
        pump.notes = tricky;
        f.store->addEquipment(pump);
        service.vesselID = vessel.id;
        // Ties the service to the pump; the history writers get the pump through indexEquipment
        // beside the log.
        service.equipmentID = pump.id;
        service.taskTitle = tricky;
        service.completedDate = when;
        // Above a thousand and with a fraction, so a cell with digit grouping, such as 1.234,5,
        // fails the search for 1234,5.
        service.engineHoursAtService = 1234.5;
        service.cost = 87.5;
        f.store->addServiceLog(service);
        document.vesselID = vessel.id;
        document.title = tricky;
        document.issueDate = when;
        document.expiryDate = when.addYears(1);
        addShipDocument(*f.store, document);
        check.vesselID = vessel.id;
        check.checkTitle = tricky;
        check.completedDate = when;
        check.nextDueDate = when.addDays(30);
        f.store->addISMRecord(check);
        marpol.vesselID = vessel.id;
        marpol.date = when;
        marpol.notes = tricky;
        f.store->addMarpolRecord(marpol);
        radio.vesselID = vessel.id;
        radio.date = when;
        radio.notes = tricky;
        f.store->addGMDSSTestLog(radio);
        bunkering.vesselID = vessel.id;
        bunkering.date = when;
        bunkering.quantityGallons = 862.5;
        bunkering.pricePerGallon = 3.4567;
        bunkering.notes = tricky;
        f.store->addBunkeringRecord(bunkering);
        crew.vesselID = vessel.id;
        crew.firstName = u"Hélène"_s;
        crew.lastName = u"D'Arcy"_s;
        crew.embarkDate = when;
        crew.dateOfBirth = when.addYears(-30);
        CrewCertification stcw;
        stcw.customName = u"STCW Basic Safety"_s;
        stcw.issueDate = when;
        stcw.expiryDate = when.addYears(5);
        crew.certifications = {stcw};
        f.store->addCrewMember(crew);
        // The passage, the plan and the subscription are locals because no writer takes them
        // directly; they are there for the reports centre, which reads the store.
        ShipsLogEntry passage;
        passage.vesselID = vessel.id;
        passage.date = when;
        passage.distanceNM = 42.7;
        passage.notes = tricky;
        f.store->addShipsLogEntry(passage);
        VoyagePlan plan;
        plan.vesselID = vessel.id;
        plan.planName = tricky;
        plan.dateCreated = when;
        f.store->addVoyagePlan(plan);
        SubscriptionAccount subscription;
        subscription.vesselID = vessel.id;
        subscription.serviceName = tricky;
        subscription.monthlyCost = 49.5;
        subscription.renewalDate = when;
        f.store->addSubscription(subscription);
    }

    double hours(HourSource source) const { return f.store->currentHours(source); }
};

using Writer = std::function<QString(Fleet &)>;

// The reports centre's file of `type`, as the centre writes it for the fleet's vessel.
QString centreFile(Fleet &fleet, reports::ReportType type)
{
    const reports::ReportsState state(now);
    // The folder is removed when this function returns, so the file is read back into a string
    // before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"report.csv"_s);
    // writeReport returns a callable that takes the path, and a result that tests true is treated
    // as failure. The empty string returned then fails the test, either as an empty reference or
    // as a text unlike the reference.
    if (reports::writeReport(centreRequest(type, reports::ExportFormat::csv, *fleet.f.store, fleet.vessel, state))(
            path))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

Writer centre(reports::ReportType type)
{
    // The type is captured by value because the writer is stored in the test table and runs long
    // after this call has returned.
    return [type](Fleet &fleet) { return centreFile(fleet, type); };
}

// Runs `write` with the user's locale set to `region` and the calendar in New York.
QString writtenIn(const QString &region, const Writer &write)
{
    // The locale and the clock are set before the fleet is built and the writer runs, so both work
    // under them. The clock override ends with this scope, but the default locale stays changed
    // until cleanup.
    QLocale::setDefault(QLocale(region));
    const Clock::Override clock(now, QTimeZone("America/New_York"));
    // Each call builds a new fleet, so no run sees another's changes. It also means that a value
    // differing between two fleets, if written to a file, would break the comparison between
    // regions.
    Fleet fleet;
    return write(fleet);
}

} // namespace

// Lets the writers be a column of the test table. The macro has to stand at global scope, hence
// after the anonymous namespace closes.
Q_DECLARE_METATYPE(Writer)

class TestCsvExports : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this after each data row, also when a check has ended the row early, so the last
    // region set does not leak into the next one.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void plainFilesReadTheSameInEveryRegion_data()
    {
        using reports::ReportType;
        QTest::addColumn<Writer>("write");
        QTest::addColumn<bool>("dated");
        // The inner lambda refers to the fleet and is valid only during one writer call. The rows
        // copy the outer one, since they run after this function has returned.
        const auto hours = [](Fleet &fleet) { return [&fleet](HourSource s) { return fleet.hours(s); }; };
        QTest::newRow("recurring tasks") << Writer([hours](Fleet &fleet) {
            return RecurringTaskExports::csvText({fleet.task}, hours(fleet));
        }) << true;
        QTest::newRow("task status list")
            << Writer([hours](Fleet &fleet) { return TaskStatusListExports::csvText({fleet.task}, hours(fleet)); })
            << true;
        QTest::newRow("service history") << Writer([](Fleet &fleet) {
            return HistoryExport::csv({fleet.service}, HistoryExport::indexEquipment({fleet.pump}));
        }) << true;
        QTest::newRow("documents") << Writer([](Fleet &fleet) { return DocumentExport::csvText({fleet.document}); })
                                   << true;
        QTest::newRow("equipment") << Writer([](Fleet &fleet) { return EquipmentExport::csvText({fleet.pump}); })
                                   << false;
        QTest::newRow("ISM log") << Writer([](Fleet &fleet) { return ISMHistory::csv({fleet.check}, false); }) << true;
        QTest::newRow("MARPOL") << Writer([](Fleet &fleet) { return MarpolLog::csv({fleet.marpol}); }) << true;
        QTest::newRow("GMDSS") << Writer([](Fleet &fleet) { return GMDSSLog::csv({fleet.radio}); }) << true;
        QTest::newRow("bunkering") << Writer([](Fleet &fleet) { return BunkeringExport::csv({fleet.bunkering}); })
                                   << true;
        QTest::newRow("crew list") << Writer([](Fleet &fleet) {
            return CrewExportSheet::csv({fleet.crew}, CrewExportSheet::Options());
        }) << true;
        QTest::newRow("crew profile") << Writer([](Fleet &fleet) { return CrewProfileExport::csv(fleet.crew); })
                                      << true;
        QTest::newRow("vessel profile") << Writer([](Fleet &fleet) {
            return VesselProfileExport::csv(
                VesselProfileExport::profileRows(fleet.f.store->vesselProfile(fleet.vessel.id), fleet.vessel));
        }) << false;
        // The flag says whether the file is expected to hold the records' day; equipment and
        // contacts are listed without one, and the date checks are skipped for them.
        const std::pair<ReportType, bool> centreFiles[] = {{ReportType::maintenanceTasks, true},
            {ReportType::serviceHistory, true}, {ReportType::serviceHistoryDetailed, true},
            {ReportType::fuelBunkering, true}, {ReportType::shipsLog, true}, {ReportType::ismSafetyLog, true},
            {ReportType::marpolLog, true}, {ReportType::gmdssLog, true}, {ReportType::crewRoster, true},
            {ReportType::crewReport, true}, {ReportType::equipment, false}, {ReportType::documents, true},
            {ReportType::contacts, false}, {ReportType::voyagePlans, true}, {ReportType::subscriptions, true}};
        // The prefix keeps these rows apart from the writers above that cover the same subject.
        for (const auto &[type, dated] : centreFiles)
            QTest::newRow(qPrintable(u"reports centre: "_s + reports::title(type))) << centre(type) << dated;
    }
    void plainFilesReadTheSameInEveryRegion()
    {
        QFETCH(Writer, write);
        QFETCH(bool, dated);
        const QString reference = writtenIn(regions.first(), write);
        QVERIFY(!reference.isEmpty());
        QVERIFY2(!reference.startsWith(QChar(0xFEFF)), "a plain CSV has no byte-order mark");
        for (const QString &region : regions.mid(1)) {
            const QString text = writtenIn(region, write);
            // The texts must match in full, so what is checked below on the reference holds for
            // every region.
            QVERIFY2(text == reference, qPrintable(region + u":\n"_s + text + u"\n-- en_US:\n"_s + reference));
        }
        if (dated) {
            QVERIFY2(reference.contains(userDay), qPrintable(reference));
            QVERIFY2(!reference.contains(utcDay), qPrintable(reference)); // the user's day, not UTC's
        }
        // Every line splits at commas into whole cells: the tricky text comes back as it was.
        const CsvReader::Document read = CsvReader::parse(reference);
        QVERIFY(read.problems.isEmpty());
        // The marker is the start of the tricky text. The full text cannot be searched for in the
        // raw file, because CSV doubles the quotes inside a cell; files without the marker skip
        // the check.
        if (reference.contains(u"Qx7"_s)) {
            bool whole = false;
            for (const CsvReader::Row &row : read.rows)
                whole = whole || row.cells.contains(tricky);
            QVERIFY2(whole, qPrintable(reference));
        }
    }

    void excelFilesFollowTheRegion_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QChar>("decimal");
        QTest::newRow("en_US") << u"en_US"_s << QChar(u',') << QChar(u'.');
        QTest::newRow("de_DE") << u"de_DE"_s << QChar(u';') << QChar(u',');
        QTest::newRow("pl_PL") << u"pl_PL"_s << QChar(u';') << QChar(u',');
        // Switzerland pairs a semicolon with a decimal point, so neither sign can be worked out
        // from the other.
        QTest::newRow("de_CH") << u"de_CH"_s << QChar(u';') << QChar(u'.');
    }
    void excelFilesFollowTheRegion()
    {
        QFETCH(QString, region);
        QFETCH(QChar, separator);
        QFETCH(QChar, decimal);
        // An empty date or number means that the check is left out for that file.
        struct ExcelFile {
            const char *name;
            Writer write;
            QString date; // a date cell the file holds, or none
            QString number; // a number cell the file holds, as a C number, or none
        };
        const auto hours = [](Fleet &fleet) { return [&fleet](HourSource s) { return fleet.hours(s); }; };
        const QList<ExcelFile> files {
            {"recurring tasks",
                [&](Fleet &fleet) { return RecurringTaskExports::excelText({fleet.task}, hours(fleet)); }, userDay,
                u"250.5"_s},
            {"task status list",
                [&](Fleet &fleet) { return TaskStatusListExports::excelText({fleet.task}, hours(fleet)); }, userDay,
                {}},
            {"service history",
                [](Fleet &fleet) {
                    return HistoryExport::excelCsv({fleet.service}, HistoryExport::indexEquipment({fleet.pump}));
                },
                userDay, u"1234.5"_s},
            {"documents", [](Fleet &fleet) { return DocumentExport::excelText({fleet.document}); }, userDay, {}},
            {"equipment", [](Fleet &fleet) { return EquipmentExport::excelText({fleet.pump}); }, {}, {}},
            {"ISM log", [](Fleet &fleet) { return ISMHistory::csv({fleet.check}, true); }, userDay, {}},
            {"vessel profile",
                [](Fleet &fleet) {
                    return VesselProfileExport::excelCsv(
                        VesselProfileExport::profileRows(fleet.f.store->vesselProfile(fleet.vessel.id), fleet.vessel));
                },
                {}, u"82.5"_s},
        };
        // One data row covers all files of a region, and the first failing check ends it; the
        // context names the file and shows its text.
        for (const ExcelFile &file : files) {
            const QString text = writtenIn(region, file.write);
            const QString context = QString::fromLatin1(file.name) + u":\n"_s + text;
            QVERIFY2(text.startsWith(QChar(0xFEFF)), qPrintable(context));
            // The byte-order mark is dropped first, or it would become part of the first header
            // cell.
            const CsvReader::Document read = CsvReader::parse(text.mid(1), separator);
            // Two rows are the least a file can have: a header and one record, or two lines of the
            // profile.
            QVERIFY2(read.problems.isEmpty() && read.rows.size() >= 2, qPrintable(context));
            QStringList cells;
            for (const CsvReader::Row &row : read.rows) {
                // The header's columns, or the profile's label and value, on every line.
                QVERIFY2(row.cells.size() == read.rows.first().cells.size(), qPrintable(context));
                cells += row.cells;
            }
            if (text.contains(u"Qx7"_s))
                QVERIFY2(cells.contains(tricky), qPrintable(context));
            // The whole cell must equal the day, so a date followed by a time does not count.
            if (!file.date.isEmpty())
                QVERIFY2(cells.contains(file.date), qPrintable(context));
            // The number is copied because replace changes the string in place and the file entry
            // is const. For de_DE 1234.5 becomes 1234,5, while for de_CH it stays as it is.
            if (!file.number.isEmpty())
                QVERIFY2(cells.contains(QString(file.number).replace(u'.', decimal)), qPrintable(context));
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(TestCsvExports)
#include "tst_csv_exports.moc"
