// One fleet's figures read on every screen, card, page and file that shows them, under German,
// French and English: a meter, a task's hour interval and target, the counts of open tasks and
// of On Track, the user's name, a unit price, a passage's distance, fuel and hours, a vessel's
// length, a task's days to go and a work order's missing actual cost. Every place that shows a
// figure must show the same text; a CSV must hold the stored value in the C locale. A place that
// rounds, groups or counts in its own way fails here.

#include "app/export/TripReportPDF.h"
#include "app/support/PdfPages.h"
#include "app/support/Pictures.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/Theme.h"
#include "app/widgets/SummaryCard.h"
#include "features/bunkering/BunkeringDetail.h"
#include "features/bunkering/BunkeringDetailView.h"
#include "features/bunkering/BunkeringRecordPDF.h"
#include "features/bunkering/BunkeringReportPDF.h"
#include "features/calendar/CalendarItems.h"
#include "features/crew_board/CrewBoardNewPostSheet.h"
#include "features/home/HomeDashboardView.h"
#include "features/home/HomeTable.h"
#include "features/home/UpdateHoursView.h"
#include "features/reports/ReportWriter.h"
#include "features/reports/YardOutputs.h"
#include "features/reports/support/CentreRequest.h"
#include "features/service_history/HistoryExport.h"
#include "features/service_history/ServiceLogDetailView.h"
#include "features/service_history/ServiceLogPage.h"
#include "features/ships_log/ShipsLogDetailView.h"
#include "features/ships_log/ShipsLogEntryPDF.h"
#include "features/ships_log/ShipsLogValues.h"
#include "features/ships_log/ShipsLogView.h"
#include "features/statistics/DashboardView.h"
#include "features/statistics/StatisticsCards.h"
#include "features/task_library/RecurringTaskExports.h"
#include "features/task_library/TaskListTexts.h"
#include "features/task_library/TaskReportPDF.h"
#include "features/task_library/TaskStatusDetailView.h"
#include "features/tasks/DetailRow.h"
#include "features/tasks/HoursChip.h"
#include "features/tasks/HoursEditorRow.h"
#include "features/tasks/HoursEditorView.h"
#include "features/tasks/MainTaskView.h"
#include "features/tasks/TaskDetailView.h"
#include "features/tasks/TaskRowDelegate.h"
#include "features/vessels/HourMetersSection.h"
#include "features/vessels/VesselProfileExport.h"
#include "features/yard/YardReports.h"
#include "features/yard/YardSupport.h"
#include "model/Clock.h"
#include "model/DueStatusJudge.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "store/CsvReader.h"
#include "store/UserName.h"
#include "store/support/StoreFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

using namespace Qt::Literals::StringLiterals;
using FilterOption = AppViewModel::FilterOption;

namespace {

const QDateTime fixedNow(QDate(2026, 12, 19), QTime(9, 0), QTimeZone::utc());

// Every blank a locale groups or sets apart with (no-break, narrow no-break) as a plain space, so
// that a page read back and a label compare alike.
QString plain(QString text)
{
    return text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
}

QStringList plain(QStringList texts)
{
    for (QString &text : texts)
        text = plain(text);
    return texts;
}

// The texts of every label under `root`, and of the rows of its Home tables.
QStringList shownTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : root.findChildren<QLabel *>())
        texts.append(label->text());
    for (const HomeTable *table : root.findChildren<HomeTable *>())
        texts.append(table->texts());
    QList<PaintedText> painted;
    for (const CategoryCountGrid *grid : root.findChildren<CategoryCountGrid *>())
        painted += grid->paintedTexts();
    for (const CategoryHealthView *health : root.findChildren<CategoryHealthView *>())
        painted += health->paintedTexts();
    for (const PaintedText &text : painted)
        texts.append(text.text);
    return plain(texts);
}

// A PDF's text as poppler reads it; null when pdftotext is missing.
QString pageText(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"page.pdf"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    const QString text = extractedText(file.fileName());
    return text.isNull() ? text : plain(text);
}

// What the reports centre writes of `type` for the fleet's vessel as a PDF, as poppler reads it;
// null when it could not be written or read.
QString centrePage(const AppViewModel &vm, const Vessel &vessel, reports::ReportType type)
{
    const reports::ReportsState state(Clock::now());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"centre.pdf"_s);
    if (reports::writeReport(centreRequest(type, reports::ExportFormat::pdf, vm, vessel, state))(path))
        return {};
    const QString text = extractedText(path);
    return text.isNull() ? text : plain(text);
}

// The figures one fleet shows in one locale.
struct Expected {
    QString meter; // the Engine 1 reading, 1234.5
    QString interval; // the task's hour interval, 250.5
    QString target; // the task's hour target, 1485
    QString onTrack; // 1,204 open tasks on track or not yet due
    QString open; // 1,207 open tasks
    QString unitPrice; // 3.4567 a gallon
    QString distance; // a passage's 42.7 nm
    QString fuel; // its 234.5 gallons
    QString underway; // its 2.68 hours under way
    QString length; // the vessel's 82.5 ft
    QString variance; // a work order's 1,200.00 against a quote of 1,000.00
};

struct Fleet {
    StoreFixture f;
    Vessel vessel;
    MaintenanceTask impeller;
    ServiceLog service;
    ShipsLogEntry passage;

    Fleet()
    {
        vessel = Vessel(u"Aurora"_s, u"Motor yacht"_s, 82.5, 1234.5);
        vessel.engineHoursUpdatedAt = fixedNow.addDays(-1);
        f.store->addVessel(vessel);
        f.store->setSelectedVesselID(vessel.id);

        // An hour-based task: 250.5 hours apart, next at 1485 (250.5 hours away: not yet due).
        impeller.vesselID = vessel.id;
        impeller.title = u"Raw water impeller"_s;
        impeller.triggerType = TriggerType::engineHours;
        impeller.recurringEngineHours = 250.5;
        impeller.dueAtEngineHours = 1485;
        f.store->addTask(impeller);

        // 1,200 tasks due in 60 days (not yet due), three in 15 days (on track), two due soon and
        // one overdue: 1,204 on track of 1,207 open.
        QList<MaintenanceTask> tasks = f.store->tasks();
        const auto dated = [&](const QString &title, int days) {
            MaintenanceTask task;
            task.vesselID = vessel.id;
            task.title = title;
            task.dueDate = fixedNow.addDays(days);
            tasks.append(task);
        };
        for (int i = 0; i < 1200; ++i)
            dated(u"Inspection %1"_s.arg(i), 60);
        for (int i = 0; i < 3; ++i)
            dated(u"Filter %1"_s.arg(i), 15);
        dated(u"Fuel sample"_s, 3);
        dated(u"Bilge pump test"_s, 5);
        dated(u"Anchor chain"_s, -2);
        f.store->setTasks(tasks);

        service.vesselID = vessel.id;
        service.taskTitle = u"Oil change"_s;
        service.category = TaskCategory::engine;
        service.completedDate = fixedNow.addDays(-3);
        service.engineHoursAtService = 1234.5;
        service.cost = 120;
        f.store->addServiceLog(service);
        // Two earlier services, for the statistics' charts.
        for (const auto &[days, hours, cost] : {std::tuple {70, 1002.0, 310.0}, std::tuple {40, 1120.5, 88.4}}) {
            ServiceLog earlier = service;
            earlier.id = QUuid::createUuid();
            earlier.completedDate = fixedNow.addDays(-days);
            earlier.engineHoursAtService = hours;
            earlier.cost = cost;
            f.store->addServiceLog(earlier);
        }

        passage.vesselID = vessel.id;
        passage.date = fixedNow.addDays(-2);
        passage.departurePort = u"Antibes"_s;
        passage.arrivalPort = u"Calvi"_s;
        passage.engineHours = 1234.5;
        passage.distanceNM = 42.7;
        passage.fuelUsedGallons = 234.5;
        passage.hoursUnderway = 2.68;
        f.store->addShipsLogEntry(passage);
    }
};

void addLocales()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Expected>("expected");
    QTest::newRow("German") << u"de_DE"_s
                            << Expected {u"1.234,5"_s, u"250,5"_s, u"1.485"_s, u"1.204"_s, u"1.207"_s, u"3,4567 $"_s,
                                   u"42,7"_s, u"234,5"_s, u"2,68"_s, u"82,5"_s, u"+200,00 $"_s};
    QTest::newRow("French") << u"fr_FR"_s
                            << Expected {u"1 234,5"_s, u"250,5"_s, u"1 485"_s, u"1 204"_s, u"1 207"_s, u"3,4567 $"_s,
                                   u"42,7"_s, u"234,5"_s, u"2,68"_s, u"82,5"_s, u"+200,00 $"_s};
    QTest::newRow("English") << u"en_US"_s
                             << Expected {u"1,234.5"_s, u"250.5"_s, u"1,485"_s, u"1,204"_s, u"1,207"_s, u"$3.4567"_s,
                                    u"42.7"_s, u"234.5"_s, u"2.68"_s, u"82.5"_s, u"+$200.00"_s};
}

} // namespace

Q_DECLARE_METATYPE(Expected)

class TestFleetFigures : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // A meter of 1234.5 and a task 250.5 hours apart: the task strip, the hours editor, Update
    // Hours, Home, the vessel's meters, the ship's log, the task's row, detail and edit fields,
    // the recurring list and its page, the task report and the service record read one text each.
    void hoursAndMetersReadOneWay_data() { addLocales(); }
    void hoursAndMetersReadOneWay()
    {
        QFETCH(QString, locale);
        QFETCH(Expected, expected);
        QLocale::setDefault(QLocale(locale));
        const Clock::Override clock(fixedNow, QTimeZone::utc());
        Fleet fleet;
        AppViewModel &vm = *fleet.f.store;
        const QString meterHrs = expected.meter + u" hrs"_s;

        // The maintenance screen's strip and the hours editor it opens.
        MainTaskView tasks(vm);
        QCOMPARE(plain(tasks.hoursStrip()->chips().first()->valueText()), expected.meter);
        HoursEditorView editor(vm);
        QCOMPARE(plain(editor.rows().first()->currentText()), meterHrs);
        // Update Hours, prefilled as the reading shows elsewhere, gives the stored reading back.
        UpdateHoursView update(vm, true);
        QCOMPARE(plain(update.field(HourSource::engine)->text()), expected.meter);
        QCOMPARE(update.field(HourSource::engine)->value(), std::optional(1234.5));
        // The vessel's meters and the ship's log totals.
        HourMetersSection meters(vm);
        QCOMPARE(plain(meters.reading(HourMetersSection::engine1)->text()), meterHrs);
        ShipsLogView log(vm);
        QCOMPARE(plain(log.totalText(u"Engine 1"_s)), expected.meter);
        // Home's vessel table.
        HomeDashboardView home(vm);
        home.redraw();
        QVERIFY2(shownTexts(*home.section(u"vesselStatistics"_s)).contains(meterHrs),
            qPrintable(shownTexts(*home.section(u"vesselStatistics"_s)).join(u" | "_s)));
        // The vessel profile's page rows.
        const QList<VesselProfileExport::Row> profile = VesselProfileExport::profileRows(
            vm.vesselProfile(fleet.vessel.id), fleet.vessel, VesselProfileExport::Figures::shown);
        const auto engineRow = std::find_if(profile.begin(), profile.end(),
            [](const VesselProfileExport::Row &row) { return row.label == u"Engine Hours"_s; });
        QVERIFY(engineRow != profile.end());
        QCOMPARE(plain(engineRow->value), expected.meter);

        // The task: its row, its detail and the fields its edit mode fills.
        const MaintenanceTask &task = fleet.impeller;
        QVERIFY2(plain(TaskRowDelegate::metaParts(task)).contains(u"· every "_s + expected.interval + u"h"_s),
            qPrintable(TaskRowDelegate::metaParts(task).join(u' ')));
        TaskDetailView detail(vm, task);
        QStringList schedule;
        for (const DetailRow *row : detail.scheduleRows())
            schedule.append(plain(row->value()));
        QVERIFY2(schedule.contains(u"Every "_s + expected.interval + u" hrs"_s), qPrintable(schedule.join(u" | "_s)));
        QVERIFY2(schedule.contains(expected.target + u" hrs (Engine 1)"_s), qPrintable(schedule.join(u" | "_s)));
        detail.beginEditing();
        QCOMPARE(plain(detail.editFields().recurHours->text()), expected.interval);
        QCOMPARE(plain(detail.editFields().dueHours->text()), expected.target);
        // The recurring list and its page.
        QVERIFY(plain(RecurringTaskExports::intervalText(task)).contains(expected.interval));
        QCOMPARE(plain(RecurringTaskExports::pdfIntervalText(task)), u"Every "_s + expected.interval + u" eng hrs"_s);

        // The service record's sheet and page.
        const ServiceLog *stored = vm.collection<ServiceLog>().find(fleet.service.id);
        QVERIFY(stored);
        ServiceLogDetailView record(vm, *stored, [] {});
        QVERIFY(shownTexts(record).contains(meterHrs));
        const QString recordPage = pageText(ServiceLogPage::render(record.pageContent()));
        if (recordPage.isNull())
            QSKIP("pdftotext is not installed");
        QVERIFY2(recordPage.contains(meterHrs), qPrintable(recordPage));
        // The task report: the hour target of a task without a due date.
        const TaskReportDocument report = drawTaskReportPDF(
            fleet.vessel, {task}, u"Maintenance"_s, [&vm](HourSource source) { return vm.currentHours(source); });
        QVERIFY2(pageText(report.data).contains(expected.target + u" hrs"_s), qPrintable(pageText(report.data)));

        // What leaves the application holds the stored values in the C locale.
        const auto hours = [&vm](HourSource source) { return vm.currentHours(source); };
        QVERIFY2(RecurringTaskExports::csvText({task}, hours).contains(u"\"250.5\""_s),
            qPrintable(RecurringTaskExports::csvText({task}, hours)));
        QVERIFY(HistoryExport::csvCells(*stored, {}).contains(u"1234.5"_s));
        const QList<VesselProfileExport::Row> exchanged = VesselProfileExport::profileRows(
            vm.vesselProfile(fleet.vessel.id), fleet.vessel, VesselProfileExport::Figures::exchanged);
        QVERIFY(VesselProfileExport::csv(exchanged).contains(u"\"Engine Hours\",\"1234.5\""_s));
    }

    // "On Track" names one count: Home's ring and the task list's card count the tasks on track
    // and those not yet due alike, the On Track segment lists every one of them, so each open task
    // is found in one of the list's three segments; every count is grouped.
    void countsAndOnTrackReadOneWay_data() { addLocales(); }
    void countsAndOnTrackReadOneWay()
    {
        QFETCH(QString, locale);
        QFETCH(Expected, expected);
        QLocale::setDefault(QLocale(locale));
        const Clock::Override clock(fixedNow, QTimeZone::utc());
        Fleet fleet;
        AppViewModel &vm = *fleet.f.store;

        HomeDashboardView home(vm);
        home.redraw();
        const QStringList homeTexts = shownTexts(*home.section(u"summaryCards"_s));
        QVERIFY2(homeTexts.contains(expected.onTrack), qPrintable(homeTexts.join(u" | "_s)));
        QVERIFY(homeTexts.contains(expected.open));

        MainTaskView tasks(vm);
        SummaryCard *onTrack = tasks.summaryCards().at(2);
        QVERIFY(shownTexts(*onTrack).contains(expected.onTrack));
        qsizetype listed = 0;
        for (const FilterOption filter : MainTaskView::paneFilters()) {
            vm.setSelectedFilter(filter);
            listed += tasks.listTasks().size();
        }
        QCOMPARE(listed, qsizetype(1207)); // every open task in one of the three segments
        vm.setSelectedFilter(FilterOption::onTrack);
        QCOMPARE(tasks.listTasks().size(), qsizetype(1204));
        TaskStatusDetailView sheet(vm, FilterOption::onTrack, u"On Track Tasks"_s, ui::Tint::green);
        QVERIFY2(plain(sheet.countLine()).startsWith(expected.onTrack + u" tasks"_s), qPrintable(sheet.countLine()));

        // The statistics count the same open tasks, grouped as Home groups them.
        DashboardView statistics(vm);
        QVERIFY2(shownTexts(statistics).contains(expected.open), qPrintable(shownTexts(statistics).join(u" | "_s)));
    }

    // Pictures of the screens above in the desktop's own locale, for a person to look at:
    // CORVANTA_PICTURES_DIR names the folder (nothing is drawn without it).
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        preparePictures();
        const Clock::Override clock(fixedNow, QTimeZone::utc());
        Fleet fleet;
        AppViewModel &vm = *fleet.f.store;
        const QString prefix = folder + u"/figures-"_s + QLocale().name() + u'-';
        MainTaskView tasks(vm);
        tasks.resize(1100, 760);
        saveShownPicture(tasks, prefix + u"tasks.png"_s);
        HomeDashboardView home(vm);
        home.resize(1200, 1400);
        saveShownPicture(home, prefix + u"home.png"_s);
        UpdateHoursView update(vm, true);
        update.resize(520, 560);
        saveShownPicture(update, prefix + u"update-hours.png"_s);
        DashboardView statistics(vm);
        statistics.resize(1100, 1300);
        saveShownPicture(statistics, prefix + u"statistics.png"_s);
    }

    // A unit price of 3.4567 reads with its four decimals on the record's sheet and its page.
    void aUnitPriceReadsOneWay_data() { addLocales(); }
    void aUnitPriceReadsOneWay()
    {
        QFETCH(QString, locale);
        QFETCH(Expected, expected);
        QLocale::setDefault(QLocale(locale));
        const Clock::Override clock(fixedNow, QTimeZone::utc());
        Fleet fleet;
        BunkeringRecord record;
        record.vesselID = fleet.vessel.id;
        record.date = fixedNow.addDays(-1);
        record.quantityGallons = 862.5;
        record.pricePerGallon = 3.4567;
        record.currency = u"USD"_s;
        fleet.f.store->addBunkeringRecord(record);

        BunkeringDetailView detail(*fleet.f.store, record);
        QVERIFY2(shownTexts(detail).contains(expected.unitPrice + u" / gal"_s),
            qPrintable(shownTexts(detail).join(u" | "_s)));
        const QString page = pageText(BunkeringRecordPDF::render(record, fleet.vessel.name, fixedNow));
        if (page.isNull())
            QSKIP("pdftotext is not installed");
        QVERIFY2(page.contains(expected.unitPrice), qPrintable(page));
        // The register's report and the reports centre's fuel page list it with the same decimals.
        const QString report = pageText(BunkeringReportPDF::draw({record}, fixedNow));
        QVERIFY2(report.contains(expected.unitPrice), qPrintable(report));
        const QString centre = centrePage(*fleet.f.store, fleet.vessel, reports::ReportType::fuelBunkering);
        QVERIFY2(centre.contains(expected.unitPrice), qPrintable(centre));
    }

    // A passage of 42.7 nm, 234.5 gallons and 2.68 hours under way: the log's rows and totals, the
    // passage's sheet, its log page and trip report, Home's tiles and vessel table and the reports
    // centre's log read the stored decimals; none rounds them to 43, 235 or 2.7.
    void aPassagesFiguresReadOneWay_data() { addLocales(); }
    void aPassagesFiguresReadOneWay()
    {
        QFETCH(QString, locale);
        QFETCH(Expected, expected);
        QLocale::setDefault(QLocale(locale));
        const Clock::Override clock(fixedNow, QTimeZone::utc());
        Fleet fleet;
        AppViewModel &vm = *fleet.f.store;
        const ShipsLogEntry &passage = fleet.passage;
        const QString nm = expected.distance + u" nm"_s;
        const QString gal = expected.fuel + u" gal"_s;
        const QString hrs = expected.underway + u" hrs"_s;

        const QStringList row = plain(ShipsLogValues::cells(passage));
        QVERIFY2(row.contains(nm) && row.contains(expected.fuel) && row.contains(expected.underway),
            qPrintable(row.join(u" | "_s)));
        ShipsLogView log(vm);
        QCOMPARE(plain(log.totalText(u"Total distance"_s)), nm);
        QCOMPARE(plain(log.totalText(u"Total fuel"_s)), gal);
        QStringList facts;
        for (const auto &[label, value] : ShipsLogDetailView::facts(passage))
            facts.append(label + u": "_s + plain(value));
        QVERIFY2(facts.contains(u"Distance: "_s + nm) && facts.contains(u"Fuel used: "_s + gal)
                && facts.contains(u"Hours: "_s + hrs),
            qPrintable(facts.join(u" | "_s)));
        const QStringList logPage = plain(ShipsLogEntryPDF::row(passage));
        QVERIFY2(logPage.contains(expected.distance) && logPage.contains(expected.fuel)
                && logPage.contains(expected.underway),
            qPrintable(logPage.join(u" | "_s)));

        HomeDashboardView home(vm);
        home.redraw();
        const QStringList table = shownTexts(*home.section(u"vesselStatistics"_s));
        QVERIFY2(table.contains(expected.distance + u" NM"_s) && table.contains(expected.fuel)
                && table.contains(expected.underway),
            qPrintable(table.join(u" | "_s)));
        const QStringList tiles = shownTexts(*home.section(u"fleetTiles"_s));
        QVERIFY2(
            tiles.contains(expected.distance) && tiles.contains(expected.fuel) && tiles.contains(expected.underway),
            qPrintable(tiles.join(u" | "_s)));

        const QString trip = pageText(TripReportPDF::render({{passage, fleet.vessel.name}}, fixedNow));
        if (trip.isNull())
            QSKIP("pdftotext is not installed");
        QVERIFY2(trip.contains(nm) && trip.contains(gal) && trip.contains(hrs), qPrintable(trip));
        const QString centre = centrePage(vm, fleet.vessel, reports::ReportType::shipsLog);
        QVERIFY2(
            centre.contains(expected.distance) && centre.contains(expected.fuel) && centre.contains(expected.underway),
            qPrintable(centre));
    }

    // A vessel of 82.5 ft: its profile's rows and page and the reports centre's summary read 82.5,
    // none 83.
    void aLengthReadsOneWay_data() { addLocales(); }
    void aLengthReadsOneWay()
    {
        QFETCH(QString, locale);
        QFETCH(Expected, expected);
        QLocale::setDefault(QLocale(locale));
        const Clock::Override clock(fixedNow, QTimeZone::utc());
        Fleet fleet;
        AppViewModel &vm = *fleet.f.store;
        const QList<VesselProfileExport::Row> rows = VesselProfileExport::profileRows(
            vm.vesselProfile(fleet.vessel.id), fleet.vessel, VesselProfileExport::Figures::shown);
        QVERIFY(rows.contains(VesselProfileExport::Row {u"Length (ft)"_s, expected.length}));
        const QString subtitle = plain(VesselProfileExport::pdfSubtitle(fleet.vessel, fixedNow));
        QVERIFY2(subtitle.endsWith(u"  |  "_s + expected.length + u" ft"_s), qPrintable(subtitle));
        const QString summary = centrePage(vm, fleet.vessel, reports::ReportType::vesselSummary);
        if (summary.isNull())
            QSKIP("pdftotext is not installed");
        QVERIFY2(summary.contains(expected.length + u" ft"_s), qPrintable(summary));
        // The files keep the stored number.
        QVERIFY(
            VesselProfileExport::csv(VesselProfileExport::profileRows(vm.vesselProfile(fleet.vessel.id), fleet.vessel))
                .contains(u"\"Length (ft)\",\"82.5\""_s));
    }

    // A task's days to go read one way on every screen and in every file: whole days from now, the
    // fraction dropped, so a due date less than a day away is due today even on tomorrow's date.
    void daysToGoReadOneWay_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("nextDue");
        QTest::addColumn<QString>("file");
        const qint64 hour = 3600, day = 24 * hour;
        QTest::newRow("30 days") << fixedNow.addSecs(30 * day) << 30 << u"On Schedule (in 30d)"_s << u"In 30d"_s
                                 << u"30 days"_s << u"30d"_s;
        QTest::newRow("a minute short of 31 days") << fixedNow.addSecs(31 * day - 60) << 30
                                                   << u"On Schedule (in 30d)"_s << u"In 30d"_s << u"30 days"_s
                                                   << u"30d"_s;
        QTest::newRow("31 days") << fixedNow.addSecs(31 * day) << 31 << u"On Schedule (in 31d)"_s << u"In 31d"_s
                                 << u"31 days"_s << u"31d"_s;
        QTest::newRow("15 hours ahead, tomorrow") << fixedNow.addSecs(15 * hour) << 0 << u"Due Soon (today)"_s
                                                  << u"Due today"_s << u"Today"_s << u"0d"_s;
        QTest::newRow("30 hours ahead") << fixedNow.addSecs(30 * hour) << 1 << u"Due Soon (in 1d)"_s << u"In 1d"_s
                                        << u"1 day"_s << u"1d"_s;
        QTest::newRow("5 hours past") << fixedNow.addSecs(-5 * hour) << 0 << u"Due Soon (today)"_s << u"Due today"_s
                                      << u"Today"_s << u"0d"_s;
        QTest::newRow("25 hours past") << fixedNow.addSecs(-25 * hour) << -1 << u"Overdue (1d ago)"_s
                                       << u"Overdue 1d"_s << u"1d overdue"_s << u"1d overdue"_s;
    }
    void daysToGoReadOneWay()
    {
        QFETCH(QDateTime, due);
        QFETCH(int, days);
        QFETCH(QString, status);
        QFETCH(QString, calendar);
        QFETCH(QString, nextDue);
        QFETCH(QString, file);
        QLocale::setDefault(QLocale(u"en_US"_s));
        const Clock::Override clock(fixedNow, QTimeZone::utc());
        Fleet fleet;
        AppViewModel &vm = *fleet.f.store;
        MaintenanceTask task;
        task.vesselID = fleet.vessel.id;
        task.title = u"Liferaft service"_s;
        task.dueDate = due;
        task.recurringDays = 365;
        vm.addTask(task);

        QCOMPARE(task.daysUntilDue(), std::optional(days));
        // The list's quick judge of many tasks and the task's own status agree at every boundary.
        QCOMPARE(DueStatusJudge(Clock::now(), Clock::timeZone()).status(task, 0), task.dueStatus(0));
        TaskDetailView detail(vm, task);
        QCOMPARE(detail.statusText(), status);
        QCOMPARE(CalendarItems::taskDueText(task, Clock::now(), Clock::timeZone()), calendar);
        QCOMPARE(TaskListTexts::nextDueLong(task.daysUntilDue()), nextDue);
        const QString csv = RecurringTaskExports::csvText({task}, [&vm](HourSource s) { return vm.currentHours(s); });
        const CsvReader::Document read = CsvReader::parse(csv);
        QCOMPARE(read.rows.value(0).cells.value(6), u"Next Due In"_s);
        QCOMPARE(read.rows.value(1).cells.value(6), file);
    }

    // A work order quoted 250.50 and not yet costed, beside one quoted 1,000.00 that cost 1,200.00:
    // every yard report shows its actual as "—" and gives it no variance; the period's variance is
    // the costed order's +200.00 on the budget tab, the reports tab and the budget report alike.
    void aMissingActualCostReadsOneWay_data() { addLocales(); }
    void aMissingActualCostReadsOneWay()
    {
        QFETCH(QString, locale);
        QFETCH(Expected, expected);
        QLocale::setDefault(QLocale(locale));
        const Clock::Override clock(fixedNow, QTimeZone::utc());
        YardPeriod period;
        period.name = u"Spring refit"_s;
        WorkOrder paint;
        paint.title = u"Hull paint"_s;
        paint.quotedCost = 250.5;
        paint.currency = u"USD"_s;
        WorkOrder seal;
        seal.title = u"Shaft seal"_s;
        seal.quotedCost = 1000;
        seal.actualCost = 1200;
        seal.currency = u"USD"_s;
        period.workOrders = {paint, seal};

        const YardWorkOrdersTable fullReport = YardWorkOrdersTable::of(period, fixedNow.date());
        QCOMPARE(fullReport.rows.first().at(6), u"—"_s);
        const QList<Yard::BudgetCard> cards = Yard::budgetCards(period);
        QCOMPARE(cards.at(3).label, u"Variance"_s);
        QCOMPARE(plain(cards.at(3).value.value_or(QString())), expected.variance);
        QCOMPARE(plain(YardAnalytics::budgetVarianceText(period)), expected.variance);

        reports::ReportRequest request;
        request.locale = QLocale();
        request.timeZone = Clock::timeZone();
        request.exportDate = fixedNow;
        const reports::OutputTable orders = reports::yard::workOrdersPDF({period}, request);
        QCOMPARE(orders.rows.first().at(7), u"—"_s);
        const reports::OutputTable budget = reports::yard::budgetPDF({period}, request);
        QCOMPARE(budget.rows.first().mid(4), (QStringList {u"—"_s, u"—"_s}));
        QCOMPARE(plain(budget.rows.at(1).at(5)), expected.variance);
        const QStringList csv = reports::yard::budgetCSV({period});
        QCOMPARE(csv.at(1), u"\"Spring refit\",\"General\",\"Hull paint\",\"250.50\",\"\",\"\",\"USD\""_s);
        QCOMPARE(
            csv.at(2), u"\"Spring refit\",\"General\",\"Shaft seal\",\"1000.00\",\"1200.00\",\"+200.00\",\"USD\""_s);
    }

    // The name given at onboarding names the user wherever a name is shown or sent while no
    // display name is set: the greetings, a new board post, an invitation.
    void aMemberIsNamedOneWay()
    {
        const Clock::Override clock(fixedNow, QTimeZone::utc());
        Fleet fleet;
        AppViewModel &vm = *fleet.f.store;
        UserDefaults &defaults = vm.defaults();
        defaults.setString(u"sb_user_email"_s, u"captain@aurora.example"_s);
        defaults.setString(UserName::onboardingProfileKey(defaults, u"fullName"_s), u"Hélène D'Arcy"_s);
        QCOMPARE(UserName::shown(vm), u"Hélène D'Arcy"_s);
        UserName::fillDisplayName(vm);
        QCOMPARE(vm.displayName(), u"Hélène D'Arcy"_s);

        HomeDashboardView home(vm);
        home.redraw();
        DashboardView statistics(vm);
        const auto greets = [](const QStringList &texts) {
            return std::any_of(
                texts.begin(), texts.end(), [](const QString &t) { return t.contains(u"Hélène D'Arcy"_s); });
        };
        QVERIFY(greets(shownTexts(home)));
        QVERIFY(greets(shownTexts(statistics)));
        CrewBoardNewPostSheet post(vm, {});
        QCOMPARE(post.buildPost().authorName, u"Hélène D'Arcy"_s);

        // A display name set later is the name everywhere; the onboarding name never replaces it.
        vm.setDisplayName(u"Hélène"_s);
        UserName::fillDisplayName(vm);
        QCOMPARE(vm.displayName(), u"Hélène"_s);
        QCOMPARE(post.buildPost().authorName, u"Hélène"_s);
        QCOMPARE(UserName::shown(vm), u"Hélène"_s);
    }
};

QTEST_MAIN(TestFleetFigures)
#include "tst_fleet_figures.moc"
