// One fleet's figures read on every screen, card, page and file that shows them, under German,
// French and English: a meter, a task's hour interval and target, the counts of open tasks and
// of On Track, the user's name and a unit price. Every place that shows a figure must show the
// same text; a CSV must hold the stored value in the C locale. A place that rounds, groups or
// counts in its own way fails here.

#include "app/support/PdfPages.h"
#include "app/support/Pictures.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/Theme.h"
#include "app/widgets/SummaryCard.h"
#include "features/bunkering/BunkeringDetail.h"
#include "features/bunkering/BunkeringDetailView.h"
#include "features/bunkering/BunkeringRecordPDF.h"
#include "features/crew_board/CrewBoardNewPostSheet.h"
#include "features/home/HomeDashboardView.h"
#include "features/home/HomeTable.h"
#include "features/home/UpdateHoursView.h"
#include "features/service_history/HistoryExport.h"
#include "features/service_history/ServiceLogDetailView.h"
#include "features/service_history/ServiceLogPage.h"
#include "features/ships_log/ShipsLogView.h"
#include "features/statistics/DashboardView.h"
#include "features/statistics/StatisticsCards.h"
#include "features/task_library/RecurringTaskExports.h"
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
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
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

// The figures one fleet shows in one locale.
struct Expected {
    QString meter; // the Engine 1 reading, 1234.5
    QString interval; // the task's hour interval, 250.5
    QString target; // the task's hour target, 1485
    QString onTrack; // 1,204 open tasks on track or not yet due
    QString open; // 1,207 open tasks
    QString unitPrice; // 3.4567 a gallon
};

struct Fleet {
    StoreFixture f;
    Vessel vessel;
    MaintenanceTask impeller;
    ServiceLog service;

    Fleet()
    {
        vessel = Vessel(u"Aurora"_s, u"Motor yacht"_s, 92, 1234.5);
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

        ShipsLogEntry passage;
        passage.vesselID = vessel.id;
        passage.date = fixedNow.addDays(-2);
        passage.departurePort = u"Antibes"_s;
        passage.arrivalPort = u"Calvi"_s;
        passage.engineHours = 1234.5;
        f.store->addShipsLogEntry(passage);
    }
};

void addLocales()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Expected>("expected");
    QTest::newRow("German") << u"de_DE"_s
                            << Expected {u"1.234,5"_s, u"250,5"_s, u"1.485"_s, u"1.204"_s, u"1.207"_s, u"3,4567 $"_s};
    QTest::newRow("French") << u"fr_FR"_s
                            << Expected {u"1 234,5"_s, u"250,5"_s, u"1 485"_s, u"1 204"_s, u"1 207"_s, u"3,4567 $"_s};
    QTest::newRow("English") << u"en_US"_s
                             << Expected {u"1,234.5"_s, u"250.5"_s, u"1,485"_s, u"1,204"_s, u"1,207"_s, u"$3.4567"_s};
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
