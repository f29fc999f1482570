/*
 * Drives the report centre's widgets the way a user would and checks three things against each
 * other: the ReportsState behind the view, the widgets on screen and the files written. Tests
 * typically fill a StoreFixture, build a ReportsView on its store, pick a report, then click
 * controls found by object name or label. The store is declared before the view, so the view is
 * destroyed first. Save panels never open: PanelAnswers takes the presenter's place and replies at
 * once. Plain checks demand a result before the call returns, while the QTRY_ forms let the event
 * loop run first, for store changes and finished exports.
 */
#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/export/ExportFile.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "features/reports/FilterControls.h"
#include "features/reports/PickerList.h"
#include "features/reports/ReportPage.h"
#include "features/reports/ReportsActions.h"
#include "features/reports/ReportsFeature.h"
#include "features/reports/ReportsView.h"
#include "features/reports/YardPickers.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

namespace {

// Answers every save panel with `path` (an empty path: the user cancels) and records what it was
// asked to propose.
struct PanelAnswers {
    // Read when the panel is asked, not when this object is built, so a test can set or change it
    // between two exports.
    QString path;
    QString proposed;
    QString filter;
    // Counts requests, cancelled ones included, so a test can tell that a click opened exactly one
    // panel.
    int asked = 0;
    PanelAnswers()
    {
        // The presenter captures this object's address, so the object must stay in place for as
        // long as the presenter is installed.
        ExportFile::setPresenter([this](QWidget *, const QString &name, const QString &nameFilter,
                                     std::function<void(const QString &)> done) {
            ++asked;
            proposed = name;
            filter = nameFilter;
            // A cancel is shown by never calling `done`; it is not called with an empty path. Code
            // that waits for an answer has to cope with the callback being dropped.
            if (!path.isEmpty())
                done(path);
        });
    }
    // Takes the presenter out again, since it holds a pointer to this object and would dangle once
    // the test's scope ends.
    ~PanelAnswers() { ExportFile::setPresenter({}); }
};

// Searches the whole tree below `root` and returns null when no child has both that name and that
// type. Tests use the null to prove that a widget does not exist at all, which is stricter than
// being hidden.
template <typename T = QWidget>
T *find(const QWidget &root, const QString &name)
{
    return root.findChild<T *>(name);
}

QCheckBox *checkBox(const QWidget &root, const QString &text)
{
    // isHidden() is true just for widgets hidden on purpose. isVisible() would not do here,
    // because it is false for every child of a view that was never shown, which is how nearly all
    // these tests run.
    for (QCheckBox *box : root.findChildren<QCheckBox *>())
        if (box->text() == text && !box->isHidden())
            return box;
    return nullptr;
}

// The headings of the filter panel's groups, in order.
QStringList groupHeadings(const QWidget &root)
{
    QStringList headings;
    auto *panel = root.findChild<QWidget *>(u"filtersPanel"_s);
    if (!panel)
        return headings;
    // Walks direct children only, in the order the panel holds them. The result matches the screen
    // as long as the groups are children of the panel itself and were added in display order. The
    // panel's layout is a child too, hence the cast to QWidget.
    for (QObject *child : panel->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // The prefix "group:" is 6 characters, so mid(6) turns "group:Vessel" into "Vessel".
        if (widget && !widget->isHidden() && widget->objectName().startsWith(u"group:"_s))
            headings.append(widget->objectName().mid(6));
    }
    return headings;
}

// Gives null both when the heading has no group and when the group holds no option grid, so a
// wrong heading ends in a null pointer at the caller.
OptionGrid *gridOf(const QWidget &root, const QString &heading)
{
    auto *group = root.findChild<QWidget *>(u"group:"_s + heading);
    return group ? group->findChild<OptionGrid *>() : nullptr;
}

// Reads titles from the rows behind the list, not from painted pixels, so it works on a view that
// was never shown.
QStringList rowTitles(const PickerList *list)
{
    QStringList titles;
    for (int i = 0; i < list->rows()->rowCount(); ++i)
        titles.append(list->rows()->row(i).title);
    return titles;
}

// The match is exact, so "Audit & Compliance" is found only if the chip's text() returns it with a
// single ampersand.
OptionChip *chip(OptionGrid *grid, const QString &text)
{
    for (OptionChip *c : grid->chips())
        if (c->text() == text)
            return c;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in order of declaration. initTestCase() runs once before the
// others, and a slot ending in _data fills the table for the slot of the same name, which then
// runs once per row. Each test builds its own store, so none depends on what another left behind.
class TestReportsView : public QObject {
    Q_OBJECT

private slots:
    // Fixing the locale here makes the expected name orders, such as "bob" before "Émile" before
    // "Smith", independent of the machine that runs the tests.
    void initTestCase()
    {
        // Names are ordered by the user's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void opensWithNoReportChosen()
    {
        StoreFixture fx;
        fx.addVessel(u"Aurora"_s);
        ReportsView view(*fx.store);
        QVERIFY(!view.state().selectedReport);
        // isVisibleTo(&view) asks whether the widget would be visible if the view were shown, so
        // the check needs no window.
        QVERIFY(find(view, u"emptyPage"_s)->isVisibleTo(&view));
        // In the tab there is nothing to close.
        QVERIFY(!find(view, u"closeReports"_s));
        // The test picks no vessel, in the view or in the store, yet the header names the only one
        // there is.
        QCOMPARE(find<ui::Label>(view, u"headerVessel"_s)->text(), u"·  Aurora"_s);
    }

    void registersTabAndSheet()
    {
        StoreFixture fx;
        Shell shell(*fx.store);
        ReportsFeature().registerWith(shell);
        // tabScreen() returns a factory, which the second pair of parentheses calls. The
        // unique_ptr owns the resulting widget and, being declared after the shell, deletes it
        // before the shell goes.
        std::unique_ptr<QWidget> tab(shell.tabScreen(AppTab::reports)(shell));
        QVERIFY(qobject_cast<ReportsView *>(tab.get()));
        QVERIFY(shell.hasSheet(SheetName::reports));
        QWidget window;
        QDialog *sheet = shell.openSheet(SheetName::reports, u"maintenanceTasks"_s, &window);
        QVERIFY(sheet);
        auto *centre = sheet->findChild<ReportsView *>();
        QVERIFY(centre);
        // A report item of the menu chooses nothing.
        QVERIFY(!centre->state().selectedReport);
        // The sheet has the close button that the tab lacks. Its click has to reach the shell,
        // which must then stop listing the sheet as shown.
        find<QAbstractButton>(*centre, u"closeReports"_s)->click();
        QTRY_VERIFY(!shell.isSheetShown(SheetName::reports));
    }

    void exportStart_data()
    {
        // Vessels are given by their index in this list because their ids exist only once the test
        // has added them. Enum values travel as int for use as plain table columns.
        QTest::addColumn<QStringList>("vessels");
        QTest::addColumn<int>("appSelected"); // index, -1 none
        QTest::addColumn<int>("centreChosen"); // index, -1 none
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<int>("vesselIndex"); // -1 none
        // Without any vessel the file name starts with "Fleet" and the plan carries no vessel id.
        QTest::newRow("no vessels: Fleet") << QStringList() << -1 << -1 << int(ReportType::subscriptions) << false
                                           << u"Fleet — Subscriptions & Accounts.csv"_s << -1;
        // Even the full fleet report takes the first vessel's name when nothing is selected;
        // "Fleet" is not used as soon as one vessel exists.
        QTest::newRow("none selected: first vessel")
            << QStringList {u"Aurora"_s, u"Borealis"_s} << -1 << -1 << int(ReportType::fullFleet) << true
            << u"Aurora — Full Fleet Report.pdf"_s << 0;
        QTest::newRow("application's vessel")
            << QStringList {u"Aurora"_s, u"Borealis"_s} << 1 << -1 << int(ReportType::maintenanceTasks) << false
            << u"Borealis — Maintenance Tasks.csv"_s << 1;
        // The application has index 1, Borealis, and the centre index 0, Aurora. The name and the
        // id both follow the centre.
        QTest::newRow("centre's vessel wins") << QStringList {u"Aurora"_s, u"Borealis"_s} << 1 << 0
                                              << int(ReportType::shipsLog) << true << u"Aurora — Ship's Log.pdf"_s << 0;
        // The slash and the colon each become a hyphen, so "M/Y Sea:Breeze" gives "M-Y
        // Sea-Breeze". The id still points to the vessel under its real name.
        QTest::newRow("unsafe vessel name")
            << QStringList {u"M/Y Sea:Breeze"_s} << 0 << -1 << int(ReportType::crewRoster) << false
            << u"M-Y Sea-Breeze — Crew Roster.csv"_s << 0;
    }
    void exportStart()
    {
        QFETCH(QStringList, vessels);
        QFETCH(int, appSelected);
        QFETCH(int, centreChosen);
        QFETCH(int, report);
        QFETCH(bool, pdf);
        QFETCH(QString, proposed);
        QFETCH(int, vesselIndex);
        StoreFixture fx;
        QList<Vessel> made;
        for (const QString &name : vessels)
            made.append(fx.addVessel(name));
        // The selection is set even for -1, so the "none selected" rows do not depend on whether
        // adding a vessel selects it. The conditional also keeps made.at() from being called with
        // -1.
        fx.store->setSelectedVesselID(appSelected < 0 ? std::nullopt : std::optional(made.at(appSelected).id));

        ReportsView view(*fx.store);
        if (centreChosen >= 0)
            view.edit([&](ReportsState &state) { state.selectedVesselID = made.at(centreChosen).id; });
        const ExportFormat format = pdf ? ExportFormat::pdf : ExportFormat::csv;
        // The plan is first checked on its own, then the same report goes through startExport(),
        // so the name computed and the name offered in the panel cannot drift apart.
        const ExportPlan plan = planExport(view.state(), *fx.store, ReportType(report), format);
        QCOMPARE(plan.proposedFileName, proposed);
        QCOMPARE(plan.vesselID, vesselIndex < 0 ? std::nullopt : std::optional(made.at(vesselIndex).id));

        // The panel is asked with that name and the one file type; cancelling only ends the wait.
        PanelAnswers panel;
        // The panel's path is still empty, so this export is cancelled. The busy flag must fall
        // all the same and no message may appear.
        view.startExport(ReportType(report), format);
        QCOMPARE(panel.asked, 1);
        QCOMPARE(panel.proposed, proposed);
        QCOMPARE(panel.filter, pdf ? ExportFile::pdfFilter() : ExportFile::csvFilter());
        QTRY_VERIFY(!view.state().isGenerating);
        QVERIFY(view.state().statusMessage.isEmpty());
    }

    void exportButtonsNeedAVesselForVesselReports()
    {
        StoreFixture fx;
        ReportsView view(*fx.store);
        view.selectReport(ReportType::maintenanceTasks);
        // With no vessel in the store the buttons exist but are disabled. Subscriptions, tested
        // next, do not belong to a vessel and can be exported at once.
        QVERIFY(!find<QAbstractButton>(view, u"exportCSV"_s)->isEnabled());
        QVERIFY(!find<QAbstractButton>(view, u"exportPDF"_s)->isEnabled());
        view.selectReport(ReportType::subscriptions);
        QVERIFY(find<QAbstractButton>(view, u"exportCSV"_s)->isEnabled());
        fx.addVessel(u"Aurora"_s);
        view.selectReport(ReportType::maintenanceTasks);
        QTRY_VERIFY(find<QAbstractButton>(view, u"exportPDF"_s)->isEnabled());
        // The single-record reports export from their pickers only.
        view.selectReport(ReportType::guestPreferences);
        // The button must be absent, not just hidden. As there is no waiting, the previous page
        // has to be out of the view's tree by the time selectReport() returns; a page merely
        // queued for deletion would still be found.
        QVERIFY(!find<QAbstractButton>(view, u"exportCSV"_s));
        QVERIFY(find(view, u"guestPicker"_s));
    }

    void statusLines()
    {
        StoreFixture fx;
        fx.addVessel(u"Aurora"_s);
        ReportsView view(*fx.store);
        view.selectReport(ReportType::fullFleet);
        QTemporaryDir dir;
        PanelAnswers panel;
        // Differs from the name the view proposes, so the message below can only come from the
        // path the panel returned.
        panel.path = dir.filePath(u"My fleet.csv"_s);

        // Success: the file name as confirmed, the busy flag back, the green symbol.
        view.startExport(ReportType::fullFleet, ExportFormat::csv);
        // The panel answers inside startExport(), yet the flag must still be set on return: the
        // export finishes later, through the event loop.
        QVERIFY(view.state().isGenerating);
        QTRY_VERIFY(!view.state().isGenerating);
        QCOMPARE(view.state().statusMessage, u"✅ Exported to My fleet.csv"_s);
        // This pointer is used again after the second export, so the status line has to be updated
        // in place and not built anew for each message.
        auto *line = find(view, u"statusLine"_s);
        QVERIFY(line->isVisibleTo(&view));
        QCOMPARE(line->findChild<ui::SymbolLabel *>()->symbol(), u"checkmark.circle.fill"_s);
        QFile written(panel.path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The full fleet report has no CSV form. The file then holds this one sentence, and the
        // export still counts as a success.
        QCOMPARE(written.readAll(), "Report not available in CSV format for this type."_ba);
        // The same QFile is opened again further down, and open() fails on a file that is already
        // open.
        written.close();

        // A folder that cannot be written (here a "folder" that is a file, which stops any user):
        // "⚠️" and the reason, never "Exported".
        panel.path = panel.path + u"/inside.csv"_s;
        view.startExport(ReportType::subscriptions, ExportFormat::csv);
        QTRY_VERIFY(!view.state().isGenerating);
        QVERIFY2(view.state().statusMessage.startsWith(u"⚠️ "_s), qPrintable(view.state().statusMessage));
        // The warning sign takes two UTF-16 units and the space one, so the prefix alone has size
        // 3. Anything above that means a reason follows it.
        QVERIFY(view.state().statusMessage.size() > 3);
        QVERIFY(!view.state().statusMessage.contains(u"Exported"_s));
        QCOMPARE(line->findChild<ui::SymbolLabel *>()->symbol(), u"exclamationmark.circle.fill"_s);
        // Reading the first file again shows that the failed export left it untouched.
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), "Report not available in CSV format for this type."_ba);

        // A yard card keeps the message; the catalogue list clears it.
        view.chooseYardReport(ReportType::yardBudget);
        // chooseYardReport() and selectReport() both change the page, but only the second clears
        // the message.
        QVERIFY(!view.state().statusMessage.isEmpty());
        // A report of the yard cards has no row of its own, and highlights none.
        for (CatalogueRow *row : view.findChildren<CatalogueRow *>())
            QVERIFY(!row->isSelected());
        view.selectReport(ReportType::contacts);
        QVERIFY(view.state().statusMessage.isEmpty());
        QVERIFY(!find(view, u"statusLine"_s)->isVisibleTo(&view));
    }

    void exportWritesWhatTheCountShows()
    {
        StoreFixture fx;
        const Vessel vessel = fx.addVessel();
        QList<MaintenanceTask> tasks;
        // Two hull tasks and one engine task: the Hull chip must leave 2 of the 3, in the count
        // and in the file.
        for (TaskCategory category : {TaskCategory::hull, TaskCategory::engine, TaskCategory::hull}) {
            MaintenanceTask task;
            task.vesselID = vessel.id;
            // The comma and the quotes force the writer to quote the field. The line count below
            // would also rise if a title were broken over two lines.
            task.title = u"Task, \"quoted\""_s;
            task.category = category;
            tasks.append(task);
        }
        fx.store->setTasks(tasks);
        ReportsView view(*fx.store);
        view.selectReport(ReportType::maintenanceTasks);
        // The count is compared directly after this click, without waiting, so the filter must
        // update the label within the click.
        chip(gridOf(view, u"Task Category"_s), u"Hull"_s)->click();
        QCOMPARE(find<ui::Label>(view, u"recordCount"_s)->text(), u"2 records"_s);

        QTemporaryDir dir;
        PanelAnswers panel;
        panel.path = dir.filePath(u"tasks.csv"_s);
        find<QAbstractButton>(view, u"exportCSV"_s)->click();
        QTRY_VERIFY(!view.state().isGenerating);
        QCOMPARE(view.state().statusMessage, u"✅ Exported to tasks.csv"_s);
        QFile file(panel.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // split() yields one piece more than there are newlines. Three pieces mean two newlines,
        // so the last record must not be followed by one; a closing newline would add an empty
        // fourth piece.
        QCOMPARE(lines.size(), 1 + 2); // the header and the two counted tasks
    }

    void resetAllFiltersKeepsReportExportAndYardChoices()
    {
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());
        // The state is built 40 days before `now`, so the dates checked after the reset can only
        // come from the `now` passed to resetAllFilters().
        ReportsState state(now.addDays(-40));
        state.selectedReport = ReportType::yardFullReport;
        state.statusMessage = u"✅ Exported to a.csv"_s;
        // The report, the message and the two yard fields must survive the reset. The fields set
        // after them hold values other than their defaults, so one that the reset forgot would
        // show up.
        state.yardStatuses = {WorkOrderStatus::pending};
        state.yardShowResolved = false;
        state.selectedVesselID = QUuid::createUuid();
        state.useDateFilter = true;
        state.activeOnly = false;
        state.selectedCategories = {TaskCategory::hull};
        state.taskTrigger = u"both"_s;
        state.selectedISMCategories = {u"Drills"_s};
        state.voyageMinLegsText = u"x"_s;
        state.selectedCaptain = u"Smith"_s;
        state.crewReportKind = CrewReportKind::immigration;
        state.crewProfileSections = {CrewProfileSection::notes};
        state.sortBy = u"costDesc"_s;

        resetAllFilters(state, now);
        QCOMPARE(state.selectedReport, std::optional(ReportType::yardFullReport));
        QCOMPARE(state.statusMessage, u"✅ Exported to a.csv"_s);
        QCOMPARE(state.yardStatuses, QSet<WorkOrderStatus> {WorkOrderStatus::pending});
        QVERIFY(!state.yardShowResolved);
        QVERIFY(!state.selectedVesselID);
        QVERIFY(!state.useDateFilter);
        // The default range is the year up to `now`: 10 March 2025 to 10 March 2026, with the time
        // of day kept.
        QCOMPARE(state.dateFrom, now.addYears(-1));
        QCOMPARE(state.dateTo, now);
        QVERIFY(state.activeOnly);
        QVERIFY(state.selectedCategories.isEmpty());
        QCOMPARE(state.taskTrigger, u"All"_s);
        QVERIFY(state.selectedISMCategories.isEmpty());
        QVERIFY(state.voyageMinLegsText.isEmpty());
        QVERIFY(!state.selectedCaptain);
        QCOMPARE(state.crewReportKind, CrewReportKind::roster);
        QVERIFY(state.crewProfileSections.isEmpty());
        QCOMPARE(state.sortBy, u"dateDesc"_s);
    }

    void dateRange()
    {
        const QTimeZone zone("Europe/Paris");
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), zone);
        ReportsState state(now);
        state.useDateFilter = true;
        state.dateTo = now.addDays(-100);

        // Presets run up to now, whatever end was set before.
        applyDatePreset(state, DatePreset::last30Days, now);
        // 30 days before 10 March 2026: 10 days lead back to 28 February and 20 more to 8
        // February. The clock time stays at 12:00; presets do not round to whole days.
        QCOMPARE(state.dateFrom, QDateTime(QDate(2026, 2, 8), QTime(12, 0), zone));
        QCOMPARE(state.dateTo, now);
        applyDatePreset(state, DatePreset::thisYear, now);
        // "This year" means one year back from `now`, not the first of January.
        QCOMPARE(state.dateFrom, QDateTime(QDate(2025, 3, 10), QTime(12, 0), zone));

        // "All Time" only turns the range off; the dates come back when it is on again.
        applyDatePreset(state, DatePreset::allTime, now);
        QVERIFY(!state.useDateFilter);
        QCOMPARE(state.dateFrom, QDateTime(QDate(2025, 3, 10), QTime(12, 0), zone));

        // The fields pick whole days, and a reversed pick is swapped.
        setDateFields(state, QDate(2026, 3, 5), QDate(2026, 3, 1), zone);
        QCOMPARE(state.dateFrom, QDateTime(QDate(2026, 3, 1), QTime(0, 0), zone));
        QCOMPARE(state.dateTo, QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59, 999), zone));
    }

    void dateFieldsWriteWholeDays()
    {
        StoreFixture fx;
        fx.addVessel();
        ReportsView view(*fx.store);
        view.selectReport(ReportType::shipsLog);
        QVERIFY(!find(view, u"dateFrom"_s)->isVisibleTo(&view));
        // The days are read before the box is ticked, in the clock's time zone, because the same
        // instant can fall on different dates in different zones.
        const QDate first = view.state().dateFrom.toTimeZone(Clock::timeZone()).date();
        const QDate last = view.state().dateTo.toTimeZone(Clock::timeZone()).date();
        // Ticking the box does more than set the flag: it also rewrites both stored times to the
        // full days shown in the fields.
        checkBox(view, u"Filter by date range"_s)->click();
        QVERIFY(view.state().useDateFilter);
        QVERIFY(find(view, u"dateFrom"_s)->isVisibleTo(&view));
        // The days the fields show are covered whole.
        QCOMPARE(view.state().dateFrom, first.startOfDay(Clock::timeZone()));
        QCOMPARE(view.state().dateTo, last.endOfDay(Clock::timeZone()));
        auto *to = find<QDateEdit>(view, u"dateTo"_s);
        to->setDate(QDate(2020, 1, 2));
        // The end is now before the start: swapped, each a whole day.
        QCOMPARE(view.state().dateFrom, QDate(2020, 1, 2).startOfDay(Clock::timeZone()));
        // The former start day has become the end, more than 300 days after 2 January 2020. Had
        // the start simply been moved to match, both ends would fall on the same day.
        QVERIFY(view.state().dateTo > view.state().dateFrom.addDays(300));
        QCOMPARE(view.state().dateTo.toTimeZone(Clock::timeZone()).time(), QTime(23, 59, 59, 999));
    }

    void groupsByReport_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QStringList>("groups");
        // Shortens the table: kind and detail matter for the crew report only, so the other rows
        // leave them at roster and not detailed.
        const auto row
            = [](const char *name, ReportType type, QStringList groups, CrewReportKind kind = CrewReportKind::roster,
                  bool detailed = false) { QTest::newRow(name) << int(type) << int(kind) << detailed << groups; };
        row("summary", ReportType::vesselSummary, {u"Vessel"_s});
        row("tasks", ReportType::maintenanceTasks,
            {u"Vessel"_s, u"Date Range"_s, u"Task Status"_s, u"Task Category"_s, u"Schedule Type"_s});
        row("trip", ReportType::tripReport, {u"Vessel"_s, u"Captain"_s});
        // The yard report puts its vessel group last, where the other reports start with it. The
        // comparison covers order as well as content.
        row("yard full", ReportType::yardFullReport,
            {u"Work Order Status"_s, u"Trade"_s, u"Priority"_s, u"Punch List"_s, u"Vessel"_s});
        row("crew immigration", ReportType::crewReport,
            {u"Vessel"_s, u"Crew Status"_s, u"Crew Role"_s, u"Crew Report Type"_s}, CrewReportKind::immigration);
        row("crew profile detailed", ReportType::crewReport,
            {u"Vessel"_s, u"Crew Status"_s, u"Crew Role"_s, u"Crew Report Type"_s, u"Profile Format"_s,
                u"Sections to Include"_s},
            CrewReportKind::profile, true);
        // `detailed` is true here on purpose: the switch belongs to the profile kind and must not
        // bring up "Sections to Include" for a roster.
        row("crew roster kind", ReportType::crewReport,
            {u"Vessel"_s, u"Crew Status"_s, u"Crew Role"_s, u"Crew Report Type"_s, u"Roster Detail"_s},
            CrewReportKind::roster, true);
        // The full fleet report gathers the groups of many record types, but without the crew
        // report's own type, format and section groups.
        row("full fleet", ReportType::fullFleet,
            {u"Vessel"_s, u"Date Range"_s, u"Task Status"_s, u"Task Category"_s, u"Schedule Type"_s,
                u"Service Category"_s, u"Sort By"_s, u"Crew Status"_s, u"Crew Role"_s, u"Captain"_s,
                u"Equipment System"_s, u"Equipment Options"_s, u"ISM Result"_s, u"ISM Category"_s, u"Document Status"_s,
                u"Document Category"_s, u"Fuel Type"_s, u"Contact Type"_s, u"Contact Options"_s,
                u"Voyage Plan Filters"_s});
    }
    void groupsByReport()
    {
        QFETCH(int, report);
        QFETCH(int, kind);
        QFETCH(bool, detailed);
        QFETCH(QStringList, groups);
        StoreFixture fx;
        fx.addVessel();
        ReportsView view(*fx.store);
        // The crew fields are set before the report is chosen, so selectReport() must keep them
        // and build its groups from them.
        view.edit([&](ReportsState &state) {
            state.crewReportKind = CrewReportKind(kind);
            state.crewProfileDetailed = detailed;
        });
        view.selectReport(ReportType(report));
        QCOMPARE(groupHeadings(view), groups);
        QVERIFY(find(view, u"resetAllFilters"_s));
    }

    void crewGroupsFollowTheirSwitches()
    {
        StoreFixture fx;
        fx.addVessel();
        ReportsView view(*fx.store);
        view.selectReport(ReportType::crewReport);
        auto *kinds = find<QComboBox>(view, u"crewReportKind"_s);
        // Changing a combo box from code does not emit activated(), which stands for a user's
        // choice, so the test emits it. findData() looks the row up by enum value and so does not
        // depend on the order of the entries.
        emit kinds->activated(kinds->findData(int(CrewReportKind::profile)));
        QCOMPARE(view.state().crewReportKind, CrewReportKind::profile);
        // The profile kind alone is not enough; the sections appear once the detailed switch is on
        // as well.
        QVERIFY(!groupHeadings(view).contains(u"Sections to Include"_s));
        checkBox(view, u"Detailed (one page per crew member)"_s)->click();
        QVERIFY(view.state().crewProfileDetailed);
        QCOMPARE(groupHeadings(view).last(), u"Sections to Include"_s);

        // "Select All" stores every section, "All Sections" none; both include everything.
        auto *status = find<ui::Label>(view, u"sectionsStatus"_s);
        QCOMPARE(status->text(), u"All sections included"_s);
        // "Select All" can occur in more than one group, so the visible one is clicked.
        for (auto *button : view.findChildren<ui::PillButton *>())
            if (button->text() == u"Select All"_s && button->isVisibleTo(&view))
                button->click();
        QCOMPARE(view.state().crewProfileSections.size(), 8);
        QCOMPARE(status->text(), u"8 of 8 selected"_s);
        OptionGrid *sections = gridOf(view, u"Sections to Include"_s);
        // With all 8 ticked, a click on "Notes" takes it out and leaves 7. An explicit set has
        // begun, so the clear button shows.
        chip(sections, u"Notes"_s)->click();
        QCOMPARE(status->text(), u"7 of 8 selected"_s);
        QVERIFY(sections->clearButton()->isVisibleTo(&view));
        sections->clearButton()->click();
        QVERIFY(view.state().crewProfileSections.isEmpty());
        QVERIFY(!sections->clearButton()->isVisibleTo(&view));

        // `kinds` was fetched before the groups changed, so the combo box itself must outlive the
        // regrouping it triggers.
        emit kinds->activated(kinds->findData(int(CrewReportKind::immigration)));
        QCOMPARE(find<ui::Label>(view, u"crewReportKindDescription"_s)->text(),
            u"Customs/immigration-friendly list with vessel header and passport details."_s);
        QCOMPARE(groupHeadings(view).last(), u"Crew Report Type"_s);
    }

    void controlsWriteTheirFields()
    {
        StoreFixture fx;
        fx.addVessel();
        ReportsView view(*fx.store);
        view.selectReport(ReportType::fullFleet);

        // Both task switches may be off together; the view does not force one of them back on.
        checkBox(view, u"Open tasks"_s)->click();
        checkBox(view, u"Completed tasks"_s)->click();
        QVERIFY(!view.state().taskShowOpen && !view.state().taskShowCompleted);
        checkBox(view, u"Non-conformities only"_s)->click();
        QVERIFY(view.state().ismFailedOnly);
        checkBox(view, u"Authorized dealers only"_s)->click();
        QVERIFY(view.state().authorizedDealersOnly);

        // The task and service category grids edit one set.
        chip(gridOf(view, u"Task Category"_s), u"Hull"_s)->click();
        QCOMPARE(view.state().selectedCategories, QSet<TaskCategory> {TaskCategory::hull});
        QVERIFY(chip(gridOf(view, u"Service Category"_s), u"Hull"_s)->isChosen());
        gridOf(view, u"Service Category"_s)->clearButton()->click();
        QVERIFY(!chip(gridOf(view, u"Task Category"_s), u"Hull"_s)->isChosen());

        chip(gridOf(view, u"ISM Category"_s), u"Audit & Compliance"_s)->click();
        QCOMPARE(view.state().selectedISMCategories, QSet<QString> {u"Audit & Compliance"_s});
        chip(gridOf(view, u"Fuel Type"_s), u"MGO"_s)->click();
        QCOMPARE(view.state().selectedFuelTypes, QSet<FuelType> {FuelType::mgo});

        auto *schedule = find<ui::SegmentedControl>(view, u"scheduleType"_s);
        // The button ids follow the segments from 0, so id 2 writes "engineHours", and id 0 is the
        // one checked again after the reset.
        schedule->group()->button(2)->click();
        QCOMPARE(view.state().taskTrigger, u"engineHours"_s);
        auto *sort = find<QComboBox>(view, u"sortBy"_s);
        // Emitting the signal does not move the combo box's own current row. The text checked
        // below is right only if the view sets the box from the new state.
        emit sort->activated(3);
        QCOMPARE(view.state().sortBy, u"costDesc"_s);
        QCOMPARE(sort->currentText(), u"Cost (highest)"_s);

        // Text that is no number is kept as typed.
        QTest::keyClicks(find<QLineEdit>(view, u"voyageMinLegs"_s), u"5,0"_s);
        QCOMPARE(view.state().voyageMinLegsText, u"5,0"_s);

        // Contact roles: none means every role, "Select All" ticks all 19.
        auto *status = find<ui::Label>(view, u"contactTypesStatus"_s);
        QCOMPARE(status->text(), u"Matching all roles"_s);
        // An empty set and a full set both match every role but are stored differently, and the
        // status text tells them apart.
        find<QAbstractButton>(view, u"selectAllContactTypes"_s)->click();
        QCOMPARE(status->text(), u"19 of 19 selected"_s);
        find<QAbstractButton>(view, u"allContactTypes"_s)->click();
        QVERIFY(view.state().selectedContactRoles.isEmpty());

        // Reset puts the controls back as well.
        find<QAbstractButton>(view, u"resetAllFilters"_s)->click();
        // The state alone is not enough: the widgets must show the defaults again. `schedule`
        // dates from before the reset, so that control has to be refreshed, not replaced.
        QVERIFY(checkBox(view, u"Open tasks"_s)->isChecked());
        QCOMPARE(find<QLineEdit>(view, u"voyageMinLegs"_s)->text(), QString());
        QVERIFY(schedule->group()->button(0)->isChecked());
        QCOMPARE(view.state().sortBy, u"dateDesc"_s);
    }

    void vesselMenuAndFullFleet()
    {
        StoreFixture fx;
        ReportsView view(*fx.store);
        view.selectReport(ReportType::fullFleet);
        auto *vesselGroup = find(view, u"group:Vessel"_s);
        QStringList texts;
        for (QLabel *label : vesselGroup->findChildren<QLabel *>())
            texts.append(label->text());
        // The whole list of labels is compared, so the group shows its heading and the hint and
        // nothing else while the store has no vessels.
        QCOMPARE(texts, (QStringList {u"Vessel"_s, u"No vessels yet"_s}));
        QVERIFY(!find<QComboBox>(view, u"vesselMenu"_s));

        const Vessel aurora = fx.addVessel(u"Aurora"_s);
        const Vessel borealis = fx.addVessel(u"Borealis"_s);
        fx.store->setSelectedVesselID(aurora.id);
        // The page is already open when the vessels arrive, so it has to replace the hint by
        // itself. The box is there to inform: the full fleet report covers all vessels, and it
        // cannot be unticked.
        QTRY_VERIFY(checkBox(view, u"All vessels"_s));
        QVERIFY(!checkBox(view, u"All vessels"_s)->isEnabled());

        view.selectReport(ReportType::contacts);
        auto *menu = find<QComboBox>(view, u"vesselMenu"_s);
        QCOMPARE(menu->itemText(0), u"Currently selected: Aurora"_s);
        QCOMPARE(menu->currentIndex(), 0);
        // Row 3 stands for Borealis, the second vessel, so menu rows are not vessel indexes and
        // must be mapped to ids.
        emit menu->activated(3);
        QCOMPARE(view.state().selectedVesselID, std::optional(borealis.id));
        QCOMPARE(find<ui::Label>(view, u"headerVessel"_s)->text(), u"·  Borealis"_s);
        // Row 0 stores no id at all. The centre then follows the application's selection instead
        // of pinning today's vessel.
        emit menu->activated(0);
        QVERIFY(!view.state().selectedVesselID);
    }

    void workOrderChips()
    {
        StoreFixture fx;
        ReportsView view(*fx.store);
        view.selectReport(ReportType::yardWorkOrders);
        auto *status = find(view, u"group:Work Order Status"_s);
        // Looked up inside the group because each chip group can have a button of this name; a
        // search from the view might return another group's.
        auto *clear = status->findChild<QAbstractButton *>(u"clearChips"_s);
        QVERIFY(!clear->isVisibleTo(&view));
        status->findChild<QAbstractButton *>(u"chip:In Progress"_s)->click();
        QCOMPARE(view.state().yardStatuses, QSet<WorkOrderStatus> {WorkOrderStatus::inProgress});
        QVERIFY(clear->isVisibleTo(&view));
        find(view, u"group:Trade"_s)->findChild<QAbstractButton *>(u"chip:HVAC"_s)->click();
        // Clears the statuses only. The HVAC trade chosen just before must still be set.
        clear->click();
        QVERIFY(view.state().yardStatuses.isEmpty());
        QCOMPARE(view.state().yardTrades, QSet<WorkOrderTrade> {WorkOrderTrade::hvac});
    }

    void captainNamesAndMenu()
    {
        StoreFixture fx;
        const Vessel vessel = fx.addVessel();
        const auto entry = [&](const QString &skipper) {
            ShipsLogEntry e;
            e.vesselID = vessel.id;
            e.skipper = skipper;
            return e;
        };
        // Seven entries give four names: "Smith", "smith" and "  Smith" fold into one, and the
        // entry of only white space is dropped.
        fx.store->setShipsLog({entry(u"Smith"_s), entry(u"smith"_s), entry(u"  Smith"_s), entry(u"bob"_s),
            entry(u"Alice"_s), entry(u"\t "_s), entry(u"Émile"_s)});

        ReportsView view(*fx.store);
        view.selectReport(ReportType::shipsLog);
        auto *button = find<QAbstractButton>(view, u"captainMenu"_s);
        QCOMPARE(button->text(), u"Any captain"_s);
        QVERIFY(!find(view, u"noCaptains"_s)->isVisibleTo(&view));
        QMenu *menu = button->findChild<QMenu *>();
        QStringList items;
        for (QAction *action : menu->actions())
            items.append(action->text());
        // The empty string is the separator, whose action has no text. The names therefore start
        // at index 2, which is why the click below picks Alice.
        QCOMPARE(items, (QStringList {u"Any captain"_s, QString(), u"Alice"_s, u"bob"_s, u"Émile"_s, u"Smith"_s}));
        menu->actions().at(2)->trigger();
        QCOMPARE(view.state().selectedCaptain, std::optional(u"Alice"_s));
        QCOMPARE(button->text(), u"Alice"_s);
        menu->actions().at(0)->trigger();
        QVERIFY(!view.state().selectedCaptain);
    }

    void pickers()
    {
        StoreFixture fx;
        const Vessel vessel = fx.addVessel();
        const auto guest = [&](const QString &first, const QString &last) {
            GuestProfile g(vessel.id);
            g.firstName = first;
            g.lastName = last;
            return g;
        };
        // The third guest has no name and gets a placeholder title. The fourth belongs to a vessel
        // id that is not in the store and must not be listed.
        fx.store->setGuestProfiles({guest(u"Anna"_s, u"Zeller"_s), guest(u"Zoe"_s, u"Adams"_s),
            guest(QString(), QString()), GuestProfile(QUuid::createUuid())});
        const QDateTime now = Clock::now();
        ShipsLogEntry passage;
        passage.vesselID = vessel.id;
        passage.date = now.addDays(-3);
        passage.departurePort = u"<b>Nassau</b>"_s;
        fx.store->setShipsLog({passage});

        ReportsView view(*fx.store);
        view.selectReport(ReportType::guestPreferences);
        // Sorted by last name: the empty one first, then Adams, then Zeller, although Anna comes
        // before Zoe.
        QCOMPARE(rowTitles(find<PickerList>(view, u"guestList"_s)),
            (QStringList {u"Unnamed Guest"_s, u"Zoe Adams"_s, u"Anna Zeller"_s}));
        QCOMPARE(find<PickerList>(view, u"guestList"_s)->rows()->row(0).initials, u"G"_s);
        // A redraw that changes no guest keeps the row in focus; the rows follow the guests.
        auto *guests = find<PickerList>(view, u"guestList"_s);
        guests->setCurrentIndex(guests->model()->index(1, 0));
        // An edit that changes nothing still makes the view redraw, which is where a list that
        // refills itself would lose its current row.
        view.edit([](ReportsState &) {});
        QCOMPARE(guests->currentIndex().row(), 1);
        fx.store->setGuestProfiles({guest(u"Anna"_s, u"Zeller"_s), guest(u"Bea"_s, u"Brown"_s)});
        QTRY_COMPARE(rowTitles(guests), (QStringList {u"Bea Brown"_s, u"Anna Zeller"_s}));
        // The height follows the number of rows, 56 for each less 8 at the end: two guests give
        // 104.
        QCOMPARE(guests->sizeHint().height(), 2 * 56 - 8);

        view.selectReport(ReportType::tripReport);
        auto *picker = find(view, u"passagePicker"_s);
        auto *passages = find<PickerList>(view, u"passageList"_s);
        // Record text is drawn as text, never as markup.
        QCOMPARE(rowTitles(passages), QStringList {u"<b>Nassau</b> → —"_s});
        QVERIFY(!find(view, u"pickerEmpty"_s)->isVisibleTo(&view));
        // The row's Export button hands that passage on.
        view.resize(1000, 800);
        // The one test here that shows the view itself: the mouse clicks go to positions, and the
        // rows have real positions only once the window is laid out.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy exports(passages, &PickerList::exportRequested);
        PanelAnswers panel;
        QTest::mouseClick(passages->viewport(), Qt::LeftButton, {}, passages->exportButtonRect(0).center());
        QCOMPARE(exports.size(), 1);
        QCOMPARE(exports.at(0).at(0).toInt(), 0);
        QCOMPARE(panel.asked, 1);
        QVERIFY2(panel.proposed.startsWith(u"Trip "_s), qPrintable(panel.proposed));
        // The single-record writers report nothing back to the centre.
        QVERIFY(!view.state().isGenerating);
        QVERIFY(view.state().statusMessage.isEmpty());
        // A click elsewhere in the same row must not export, so the spy's count stays at 1.
        QTest::mouseClick(passages->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(exports.size(), 1);
        view.hide();

        // The date range narrows the list and names itself in the empty text.
        view.edit([&](ReportsState &state) {
            state.useDateFilter = true;
            // The passage lies 3 days back and the range starts 2 days back, so the only row drops
            // out and the empty text takes the list's place.
            state.dateFrom = now.addDays(-2);
            state.dateTo = now;
        });
        QVERIFY(rowTitles(passages).isEmpty());
        QVERIFY(!passages->isVisibleTo(&view));
        QCOMPARE(picker->findChild<ui::Label *>(u"pickerEmpty"_s)->text(),
            u"No ship's-log passages for this vessel in the selected date range."_s);
    }

    void yardPagesEmbedTheirPickers()
    {
        StoreFixture fx;
        fx.addVessel();
        ReportsView view(*fx.store);
        view.edit([](ReportsState &state) { state.statusMessage = u"✅ Exported to a.csv"_s; });
        view.selectReport(ReportType::yardRefit);
        QVERIFY(!find(view, u"filtersPanel"_s));
        auto *picker = view.findChild<YardReportPicker *>();
        QVERIFY(picker);
        // A card opens its report's page and keeps the last export's message.
        view.edit([](ReportsState &state) { state.statusMessage = u"✅ Exported to a.csv"_s; });
        qobject_cast<QAbstractButton *>(picker->cardFor(ReportType::yardBudget))->click();
        QCOMPARE(view.state().selectedReport, std::optional(ReportType::yardBudget));
        QCOMPARE(view.state().statusMessage, u"✅ Exported to a.csv"_s);
        // The clicked card sits on the page that is being replaced. The state changes within the
        // click, but the new page may arrive only when the event loop runs.
        QTRY_VERIFY(find(view, u"reportPage:Yard Budget"_s));
        QVERIFY(find(view, u"exportCSV"_s));

        view.selectReport(ReportType::yardWorkOrderDetail);
        QVERIFY(view.findChild<WorkOrderPicker *>());
        // Either form will do here: no export button at all, or one that is hidden.
        QVERIFY(!find(view, u"exportCSV"_s) || !find(view, u"exportCSV"_s)->isVisibleTo(&view));
    }

    void countLine()
    {
        StoreFixture fx;
        ReportsView view(*fx.store);
        view.selectReport(ReportType::vesselSummary);
        QCOMPARE(find<ui::Label>(view, u"recordCount"_s)->text(), u"0 records"_s);
        QVERIFY(find(view, u"noDataYet"_s)->isVisibleTo(&view));
        const Vessel vessel = fx.addVessel();
        // One record takes the singular "1 record"; 0 and 2 take the plural.
        QTRY_COMPARE(find<ui::Label>(view, u"recordCount"_s)->text(), u"1 record"_s);
        QVERIFY(!find(view, u"noDataYet"_s)->isVisibleTo(&view));

        // The count follows each filter at once.
        QList<MaintenanceTask> tasks;
        for (TaskCategory category : {TaskCategory::hull, TaskCategory::hull, TaskCategory::engine}) {
            MaintenanceTask task;
            task.vesselID = vessel.id;
            task.category = category;
            tasks.append(task);
        }
        fx.store->setTasks(tasks);
        view.selectReport(ReportType::maintenanceTasks);
        QTRY_COMPARE(find<ui::Label>(view, u"recordCount"_s)->text(), u"3 records"_s);
        chip(gridOf(view, u"Task Category"_s), u"Hull"_s)->click();
        QCOMPARE(find<ui::Label>(view, u"recordCount"_s)->text(), u"2 records"_s);
        // The box starts ticked and the tasks are open by default, so this click filters out the
        // two hull tasks left and the hint for an empty result returns.
        checkBox(view, u"Open tasks"_s)->click();
        QCOMPARE(find<ui::Label>(view, u"recordCount"_s)->text(), u"0 records"_s);
        QVERIFY(find(view, u"noDataYet"_s)->isVisibleTo(&view));
    }

    void gridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // Narrower than a single column of 110, yet the answer is 1 and never 0.
        QTest::newRow("narrow") << 100 << 1;
        QTest::newRow("just under two") << 225 << 1;
        // n columns need n × 110 plus 6 for each gap between them. Two need 220 + 6 = 226, so 225
        // still gives one; three need 330 + 12 = 342.
        QTest::newRow("two") << 226 << 2;
        QTest::newRow("three") << 342 << 3;
    }
    void gridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(AdaptiveGridLayout::columnsFor(width, 110, 6), columns);
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in a .cpp file, and its generated code has to be compiled
// where the class is visible.
QTEST_MAIN(TestReportsView)
#include "tst_reports_view.moc"
