// The application's window at fleet scale. The data set is bench_store's (5 vessels, 20,000 tasks,
// 100,000 service records, 5,000 ship's log entries) times `--scale N` (default 1), with the other
// per-record collections a fleet of that size keeps (crew, guests, equipment, documents, bunkering,
// ISM checks, calendar events, yard periods; FleetCollections.h). Reports:
//
//  1. The real application binary started on a copy of the data set, signed in, opening on Home
//     (`corvanta --data-dir <copy> --no-splash`, offscreen; a probe plugin watches it, see
//     probe/PaintProbe.cpp): start to the first paint of the window's shell (its header bar) and
//     to Home filled (the first paint of the home page with the records), resident memory and
//     widgets alive at that paint, and the longest stall of its event loop in the three seconds
//     after. The median of `--runs` starts (default 3), each beside the plain parse of the same
//     copy (every row read and decoded on one thread in this process). Beside it the task screen's
//     first paint (bench_task_screen --first-paint) on the same copy.
//  2. In a fresh process, the same window built as main() builds it: the longest gap of a 2 ms
//     heartbeat timer while Home takes a minute tick, a sync applying a pull (tasks and ship's log
//     entries changed, added and removed elsewhere) and switches of the selected vessel.
//  3. In that window, every tab that lists records: its first show (built, shown and painted), and
//     nine edits of one record of the selected vessel through the store, each making a text of it
//     longer (as a user's edit mostly does: the stored row changes size): each edit until the
//     screen has painted it, and the longest stall of the event loop from an edit to a quarter of
//     a second after it. `--edit-runs N` (default 1) goes round every tab N times, leaving each
//     tab in between, and gives per tab the least, the median and the most over the runs of the
//     first show, the first edit, the run's slowest edit and its longest stall.
//  4. The screen tour, in that window: every tab and the screens a user reaches from one
//     (Statistics ten times, the rows of each tab's lists chosen, each report's page and a change
//     of its filters, the calendar's month switch and day panel, History's filters, the record
//     sheets): the first show and the longest stall of each, min/median/max of `--tour-runs`
//     (default 3). `--tour-only` runs the tour alone, `--no-tour` leaves it out; `--tour-screens
//     <start>` tours only the screens whose name starts so (`History`, `Reports`, ...).
//
// The machine is never asked for anything over the network: the cloud's address is a closed port
// (bench_app_sync measures the window against corvanta-cloud). It never fails on time.
// `--core-only` leaves out the other collections (bench_store's data set as it is); `--write
// <folder>` writes only the data set (at `--scale`), to start the application on a copy of it by
// hand or under a profiler; `--binary <path>` starts another build of the application (to compare
// with an earlier one) and `--start-only` reports only its start; `--edits-only` reports only 3.

#include "BenchTiming.h"
#include "FleetCollections.h"
#include "Heartbeat.h"
#include "ProbedApp.h"

#include "app/AboutWindow.h"
#include "app/ApplicationServices.h"
#include "app/ContentView.h"
#include "app/CorvantaApp.h"
#include "app/MainWindow.h"
#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/ui/Style.h"
#include "cloud/CloudConfig.h"
#include "features/Features.h"
#include "features/calendar/CalendarFullView.h"
#include "features/home/HomeDashboardView.h"
#include "features/reports/ReportCatalog.h"
#include "features/reports/ReportsState.h"
#include "features/reports/ReportsView.h"
#include "features/service_history/HistoryFilters.h"
#include "features/service_history/HistoryView.h"
#include "features/statistics/DashboardView.h"
#include "features/yard/YardRefitView.h"
#include "model/CachedRowReading.h"
#include "model/Clock.h"
#include "model/JsonCoding.h"
#include "model/JsonRowReader.h"
#include "platform/AppPaths.h"
#include "platform/AttachmentStore.h"
#include "platform/FreedMemory.h"
#include "platform/SearchIndex.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"
#include "store/SyncDirtyTracker.h"
#include "store/YardPeriodStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString benchUser = u"bench-user"_s;

// `next` as a sync step hands it to the collection: the records it keeps exactly as they are stand
// as their rows, the others (changed, new) as fresh records.
template <typename T>
struct AsPulled {
    QList<qsizetype> order;
    QList<T> fresh;

    AsPulled(const RecordListModel<T> &model, const QList<T> &next)
    {
        order.reserve(next.size());
        for (const T &record : next) {
            const qsizetype row = model.rowOf(record.id);
            if (row >= 0 && model.at(row) == record) {
                order.append(row);
            } else {
                fresh.append(record);
                order.append(-fresh.size());
            }
        }
    }
    void applyTo(RecordListModel<T> &model) { model.assignChanges(order, std::move(fresh)); }
};
// Nothing listens there: every request fails at once, as without a network.
const QString closedCloud = u"http://127.0.0.1:9"_s;

// The other collections at 1x; each grows with the scale. `--core-only` leaves them empty, for
// bench_store's data set as it is.
ExtraCounts extraCounts;

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// --- The data set ----------------------------------------------------------------------------------

// bench_store's four collections, drawn the same way, and the others of `extraCounts`.
void writeDataSet(const QDir &dir, int scale)
{
    FleetCollections d = makeFleetCollections(scale, extraCounts, false, false);
    std::unique_ptr<UserDefaults> defaults = UserDefaults::open(dir.filePath(u"defaults.sqlite"_s));
    std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::open(dir.filePath(u"local-cache.sqlite"_s));
    defaults->setString(u"sb_user_id"_s, benchUser);
    defaults->setString(u"sb_user_email"_s, u"captain@example.org"_s);
    SyncDirtyTracker tracker(defaults.get(), cache.get());
    FolderAttachmentStore files(dir.filePath(u"attachments"_s));
    {
        AppViewModel store({defaults.get(), cache.get(), &tracker, nullptr, nullptr, &files});
        store.applyRemote([&] {
            store.setVessels(d.core.vessels);
            store.setTasks(d.core.tasks);
            store.setLogs(d.core.logs);
            store.setShipsLog(d.core.shipsLog);
            store.collection<CrewMember>().assign(d.crew);
            store.collection<GuestProfile>().assign(d.guests);
            store.collection<EquipmentItem>().assign(d.equipment);
            store.collection<ShipDocument>().assign(d.documents);
            store.collection<BunkeringRecord>().assign(d.bunkering);
            store.collection<ISMRecord>().assign(d.ismRecords);
            store.collection<CalendarEvent>().assign(d.events);
        });
        store.saveLocal();
    }
    for (const Vessel &vessel : d.core.vessels) {
        QList<YardPeriod> periods;
        for (const YardPeriod &period : d.yardPeriods) {
            if (period.vesselID == vessel.id)
                periods.append(period);
        }
        YardCache::write(*defaults, vessel.id, periods);
    }
    // A signed-in user who is past the terms, the wizard and the tour, with the first vessel selected.
    defaults->setString(u"sb_access_token"_s, u"bench-access-token"_s);
    defaults->setString(u"sb_refresh_token"_s, u"bench-refresh-token"_s);
    defaults->setBoolean(u"termsAccepted_"_s + benchUser, true);
    defaults->setBoolean(u"onboardingComplete_"_s + benchUser, true);
    defaults->setBoolean(ContentView::featureTourKey, true);
    defaults->setString(benchUser + u"_selectedVesselID"_s, JsonValues::uuidText(d.core.vessels.first().id));
}

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files)) {
        if (!QFile::copy(entry.filePath(), QDir(to).filePath(entry.fileName())))
            return false;
    }
    return true;
}

// --- 1. The real binary ----------------------------------------------------------------------------

struct AppStart {
    double shellMs = 0; // the first paint of the shell (its header bar)
    double homeMs = 0; // the first paint of the home page
    double residentMB = 0;
    double peakMB = 0;
    qint64 widgets = 0;
    double settleGapMs = 0;
};

std::optional<AppStart> startApplication(const QString &binary, const QString &dataDir)
{
    ProbedApp app;
    app.start(binary,
        {u"--data-dir"_s, dataDir, u"--no-splash"_s, u"--cloud-url"_s, closedCloud, u"--backend-url"_s, closedCloud,
            u"--quit-after"_s, u"600000"_s},
        u"paint=headerBar:paint=homeDashboard:commands"_s, QDir(dataDir).filePath(u"stderr.txt"_s));
    AppStart figures;
    const auto painted = [](const QString &target) {
        return [target](const ProbedApp::Line &line) { return line.fields.value(0) == target; };
    };
    const std::optional<ProbedApp::Line> shell = app.waitFor(u"painted"_s, 600'000, -1, painted(u"headerBar"_s));
    if (shell)
        figures.shellMs = app.sinceStart();
    const std::optional<ProbedApp::Line> home = app.waitFor(u"painted"_s, 600'000, -1, painted(u"homeDashboard"_s));
    if (!home)
        return std::nullopt;
    figures.homeMs = app.sinceStart();
    if (!shell)
        figures.shellMs = figures.homeMs;
    figures.residentMB = home->number(1);
    figures.peakMB = home->number(2);
    figures.widgets = qint64(home->number(3));
    app.idle(3000);
    const std::optional<ProbedApp::Line> settled = app.mark();
    figures.settleGapMs = app.longestGap(home->at, settled ? settled->at : home->at + 3000);
    return figures;
}

// Every collection of the local copy read from the file and each row decoded into its record, on
// one thread, in this process: what no order of loading can make shorter on one core.
double plainParseMs(const QString &folder)
{
    std::unique_ptr<LocalCacheDatabase> cache
        = LocalCacheDatabase::open(QDir(folder).filePath(u"local-cache.sqlite"_s));
    if (!cache)
        return 0;
    QElapsedTimer clock;
    clock.start();
    qsizetype decoded = 0;
    auto read = [&]<typename T>(const AppViewModel::CollectionSpec &spec, std::type_identity<T>) {
        JsonRowTexts texts;
        QList<T> records;
        cache->forEachRow(benchUser + spec.suffix, [&](qint64, const QByteArray &json) {
            if constexpr (requires { readCachedRow(QByteArrayView(), texts, std::type_identity<T>()); }) {
                if (std::optional<T> record = readCachedRow(json, texts, std::type_identity<T>())) {
                    records.append(std::move(*record));
                    return;
                }
            }
            if (Result<T> record = T::fromJSON(QJsonDocument::fromJson(json).object()))
                records.append(std::move(record).value());
        });
        decoded += records.size();
    };
    read(AppViewModel::vesselsSpec, std::type_identity<Vessel>());
    read(AppViewModel::tasksSpec, std::type_identity<MaintenanceTask>());
    read(AppViewModel::logsSpec, std::type_identity<ServiceLog>());
    read(AppViewModel::shipsLogSpec, std::type_identity<ShipsLogEntry>());
    read(AppViewModel::vesselProfilesSpec, std::type_identity<VesselProfile>());
    read(AppViewModel::bunkeringRecordsSpec, std::type_identity<BunkeringRecord>());
    read(AppViewModel::equipmentSpec, std::type_identity<EquipmentItem>());
    read(AppViewModel::subscriptionsSpec, std::type_identity<SubscriptionAccount>());
    read(AppViewModel::documentsSpec, std::type_identity<ShipDocument>());
    read(AppViewModel::contactsSpec, std::type_identity<ShipContact>());
    read(AppViewModel::voyagePlansSpec, std::type_identity<VoyagePlan>());
    read(AppViewModel::savedWaypointsSpec, std::type_identity<SavedWaypoint>());
    read(AppViewModel::ismRecordsSpec, std::type_identity<ISMRecord>());
    read(AppViewModel::marpolRecordsSpec, std::type_identity<MarpolRecord>());
    read(AppViewModel::gmdssTestLogsSpec, std::type_identity<GMDSSTestLog>());
    read(AppViewModel::crewMembersSpec, std::type_identity<CrewMember>());
    read(AppViewModel::guestProfilesSpec, std::type_identity<GuestProfile>());
    read(AppViewModel::calendarEventsSpec, std::type_identity<CalendarEvent>());
    const double elapsed = ms(clock);
    std::printf("the plain parse of the local copy (%lld records read and decoded on one thread): %.0f ms\n",
        static_cast<long long>(decoded), elapsed);
    return elapsed;
}

void reportRealBinary(const QString &dataSet, int runs, QString binary)
{
    if (binary.isEmpty())
        binary = ProbedApp::defaultBinary();
    if (binary.isEmpty()) {
        std::printf("(build the corvanta and corvanta_paint_probe targets to start the real application)\n");
        return;
    }
    QList<AppStart> starts;
    QList<double> parses;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir copy(QDir::currentPath() + u"/bench-window-run-XXXXXX"_s);
        if (!copyFolder(dataSet, copy.path()))
            break;
        // The parse alone, beside each start, on the same copy: the machine's load moves both alike.
        parses.append(plainParseMs(dataSet));
        if (const auto start = startApplication(binary, copy.path()))
            starts.append(*start);
        else
            std::printf("  run %d: the home page was never painted (see the application's stderr)\n", run);
    }
    if (starts.isEmpty())
        return;
    std::sort(starts.begin(), starts.end(), [](const AppStart &a, const AppStart &b) { return a.homeMs < b.homeMs; });
    QStringList all;
    QStringList shells;
    QList<double> shellTimes;
    for (const AppStart &s : starts) {
        all.append(QString::number(s.homeMs, 'f', 0));
        shells.append(QString::number(s.shellMs, 'f', 0));
        shellTimes.append(s.shellMs);
    }
    const AppStart &m = starts[starts.size() / 2];
    const double parse = median(parses);
    std::printf("real application, start to the first paint of the window's shell: %.0f ms (runs: %s ms)   (target "
                "< 500 ms)\n",
        median(shellTimes), qPrintable(shells.join(u", "_s)));
    std::printf("real application, start to Home filled: %.0f ms (runs: %s ms); %.2f times the plain parse (%.0f ms)   "
                "(target at 4x: <= 1.2 times; under 1000 ms at 1x)\n",
        m.homeMs, qPrintable(all.join(u", "_s)), parse > 0 ? m.homeMs / parse : 0.0, parse);
    std::printf("  at that paint: %.0f MB resident (peak %.0f MB), %lld widgets alive\n", m.residentMB, m.peakMB,
        static_cast<long long>(m.widgets));
    std::printf("  longest stall of the event loop in the 3 s after it: %.1f ms\n", m.settleGapMs);

    const QString screenBench
        = QFileInfo(QCoreApplication::applicationFilePath()).dir().filePath(u"bench_task_screen"_s);
    if (!QFileInfo::exists(screenBench))
        return;
    QTemporaryDir copy(QDir::currentPath() + u"/bench-window-tasks-XXXXXX"_s);
    QFile::copy(QDir(dataSet).filePath(u"defaults.sqlite"_s), copy.filePath(u"defaults.sqlite"_s));
    QFile::copy(QDir(dataSet).filePath(u"local-cache.sqlite"_s), copy.filePath(u"cache.sqlite"_s));
    QProcess screen;
    screen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    screen.start(screenBench, {u"--first-paint"_s, copy.path()});
    const QList<QByteArray> figures = screen.waitForFinished(600'000) && screen.exitCode() == 0
        ? screen.readAllStandardOutput().trimmed().split('\n').last().split(' ')
        : QList<QByteArray>();
    if (figures.size() == 4)
        std::printf("beside it, the task screen alone (bench_task_screen --first-paint): %.0f ms, %.0f MB resident\n",
            figures[0].toDouble(), figures[3].toDouble());
}

// --- 2 and 3. The window in this process -----------------------------------------------------------

struct Stall {
    double longest = 0; // the longest gap between two beats, in ms
    double action = 0; // the action's own time, in ms
};

// The longest gap between the beats of a 2 ms timer while `action` runs and for `settleMs` after,
// and the time the action itself took.
Stall longestStall(const std::function<void()> &action, int settleMs = 700)
{
    Heartbeat heartbeat;
    QEventLoop loop;
    double actionMs = 0;
    QTimer::singleShot(20, &loop, [&] {
        QElapsedTimer own;
        own.start();
        action();
        actionMs = ms(own);
    });
    QTimer::singleShot(20 + settleMs, &loop, &QEventLoop::quit);
    heartbeat.start();
    loop.exec();
    heartbeat.stop();
    return {heartbeat.longestMs(), actionMs};
}

// "longest stall X ms (action alone: a, b, c ms; stalls: x, y, z ms)"
QByteArray stallText(const QList<Stall> &stalls)
{
    QStringList actions;
    QStringList gaps;
    double longest = 0;
    for (const Stall &s : stalls) {
        longest = std::max(longest, s.longest);
        actions.append(QString::number(s.action, 'f', 1));
        gaps.append(QString::number(s.longest, 'f', 1));
    }
    return QString::asprintf("longest stall %.1f ms (each: %s ms; the work itself: %s ms)", longest,
        qPrintable(gaps.join(u", "_s)), qPrintable(actions.join(u", "_s)))
        .toUtf8();
}

// Runs the events a change left queued (the paint included).
void settle()
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The edit of the `n`-th record of the selected vessel (the one the screens show), made ready:
// the record is found and changed here, and the returned call only hands it to the collection.
template <typename T>
std::function<void()> editOne(AppViewModel &store, qsizetype n, const std::function<void(T &)> &edit)
{
    RecordListModel<T> &collection = store.collection<T>();
    const std::optional<QUuid> vessel = store.selectedVesselID();
    QList<qsizetype> shown;
    for (qsizetype row = 0; row < collection.count(); ++row) {
        if (vessel && collection.at(row).vesselID == *vessel)
            shown.append(row);
    }
    if (shown.isEmpty())
        return {};
    T record = collection.at(shown[n % shown.size()]);
    edit(record);
    return [&collection, record] { collection.update(record); };
}

struct TabCase {
    const char *name;
    AppTab tab;
    // The edit of round `round`, made ready (null, or an empty call: nothing to edit there).
    std::function<std::function<void()>(AppViewModel &, QWidget *page, int round)> edit;
};

// --- 4. The screen tour ----------------------------------------------------------------------------

// Every screen a user reaches from a tab, opened in the window of figures 2 and 3: each tab built
// afresh, the first rows of its lists chosen (the detail pane or the record's sheet that opens),
// Statistics again and again, each report's page and a change of its filters, the calendar's month
// switch and day panel, History's filters and the record sheets offered by name. For each, the
// first show (until it is painted and, where the screen fills in from a worker, filled) and the
// longest stall of the event loop from the action to half a second after it.

struct TourFigure {
    QList<double> show;
    QList<double> stall;
};

class ScreenTour {
public:
    // Runs `action` (and the events it left, the paint included) and, when `ready` is given, the
    // event loop until it holds; notes the time to that and the longest stall until 500 ms after.
    void measure(const QString &name, const std::function<void()> &action, const std::function<bool()> &ready = {})
    {
        if (!m_figures.contains(name))
            m_order.append(name);
        Heartbeat heartbeat;
        QEventLoop loop;
        double shown = 0;
        QTimer::singleShot(20, &loop, [&] {
            QElapsedTimer own;
            own.start();
            action();
            settle();
            while (ready && !ready() && own.elapsed() < 60'000) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                settle();
            }
            shown = ms(own);
            QTimer::singleShot(500, &loop, &QEventLoop::quit);
        });
        heartbeat.start();
        loop.exec();
        heartbeat.stop();
        m_figures[name].show.append(shown);
        m_figures[name].stall.append(heartbeat.longestMs());
        // As it goes, for a long tour.
        std::fprintf(stderr, "  %s: %.1f ms, longest stall %.1f ms\n", qPrintable(name), shown, heartbeat.longestMs());
    }

    void print() const
    {
        std::printf("screen                                            first show ms (min/median/max)   longest stall "
                    "ms (min/median/max)   runs   (targets at 4x: < 500 ms, < 50 ms; Statistics < 300 ms)\n");
        for (const QString &name : m_order) {
            const TourFigure &f = m_figures[name];
            const auto [showMin, showMax] = std::minmax_element(f.show.begin(), f.show.end());
            const auto [stallMin, stallMax] = std::minmax_element(f.stall.begin(), f.stall.end());
            const bool over = *showMax >= 500 || *stallMax > 50;
            std::printf("%-48s %8.1f %8.1f %8.1f        %8.1f %8.1f %8.1f      %3lld %s\n", qPrintable(name.left(48)),
                *showMin, median(f.show), *showMax, *stallMin, median(f.stall), *stallMax,
                static_cast<long long>(f.show.size()), over ? " <-- over" : "");
        }
    }

private:
    QStringList m_order;
    QHash<QString, TourFigure> m_figures;
};

// The dialogs shown now: the sheets a step opened are those it added.
QList<QDialog *> shownDialogs()
{
    QList<QDialog *> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            dialogs.append(dialog);
    }
    return dialogs;
}

void closeDialogsBut(const QList<QDialog *> &before)
{
    for (QDialog *dialog : shownDialogs()) {
        if (!before.contains(dialog))
            dialog->reject();
    }
    settle();
}

template <typename T>
std::optional<QUuid> firstOfVessel(AppViewModel &store)
{
    const RecordListModel<T> &collection = store.collection<T>();
    for (qsizetype row = 0; row < collection.count(); ++row) {
        if (collection.at(row).vesselID == store.selectedVesselID())
            return collection.at(row).id;
    }
    return std::nullopt;
}

std::optional<QVariant> asSubject(const std::optional<QUuid> &id)
{
    return id ? std::optional(QVariant::fromValue(*id)) : std::nullopt;
}

// Shows `tab` from a page without records, so it is built afresh.
QWidget *showAfresh(Shell &shell, AppTab tab)
{
    shell.showTab(AppTab::pantry);
    settle();
    return shell.showTab(tab);
}

// The lists of a tab: the first two rows of each shown list chosen, as a click does.
void tourLists(ScreenTour &tour, const QString &tabName, QWidget *page)
{
    if (!page)
        return;
    int listNumber = 0;
    for (QAbstractItemView *list : page->findChildren<QAbstractItemView *>()) {
        if (!list->isVisible() || !list->model() || list->model()->rowCount(list->rootIndex()) == 0)
            continue;
        ++listNumber;
        for (int row = 0; row < std::min(2, list->model()->rowCount(list->rootIndex())); ++row) {
            const QPointer<QAbstractItemView> alive(list);
            const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
            const QList<QDialog *> before = shownDialogs();
            tour.measure(u"%1: list %2, row %3 chosen"_s.arg(tabName).arg(listNumber).arg(row + 1), [alive, index] {
                if (!alive)
                    return;
                alive->setCurrentIndex(index);
                emit alive->clicked(index);
            });
            closeDialogsBut(before);
            if (!alive)
                return;
        }
        if (listNumber == 3)
            return;
    }
}

void tourSheets(ScreenTour &tour, Shell &shell, AppViewModel &store)
{
    std::optional<QUuid> workOrder;
    if (auto *yard = qobject_cast<YardRefitView *>(showAfresh(shell, AppTab::yardRefit))) {
        for (const YardPeriod &period : yard->store().periods()) {
            if (!period.workOrders.isEmpty()) {
                workOrder = period.workOrders.first().id;
                break;
            }
        }
    }
    shell.showTab(AppTab::home);
    settle();
    const QList<std::pair<QString, std::optional<QVariant>>> sheets {
        {SheetName::taskDetail, asSubject(firstOfVessel<MaintenanceTask>(store))},
        {SheetName::serviceLogDetail, asSubject(firstOfVessel<ServiceLog>(store))},
        {SheetName::equipmentServiceHistory, asSubject(firstOfVessel<EquipmentItem>(store))},
        {SheetName::workOrderDetailReport, asSubject(workOrder)},
        {SheetName::reports, QVariant()},
        {SheetName::manageVessels, QVariant()},
        {SheetName::waypointLibrary, QVariant()},
        {SheetName::preferences, QVariant()},
    };
    for (const auto &[name, subject] : sheets) {
        if (!subject)
            continue;
        const QList<QDialog *> before = shownDialogs();
        tour.measure(u"sheet %1"_s.arg(name), [&shell, name, subject] {
            if (QDialog *dialog = shell.openSheet(name, *subject))
                dialog->open();
        });
        closeDialogsBut(before);
    }
}

void tourReports(ScreenTour &tour, Shell &shell)
{
    auto *view = showAfresh(shell, AppTab::reports)->findChild<reports::ReportsView *>();
    if (!view) {
        settle();
        view = shell.contentView()->findChild<reports::ReportsView *>();
    }
    if (!view)
        return;
    settle();
    for (int type = 0; type <= int(reports::ReportType::yardFullReport); ++type) {
        const auto report = reports::ReportType(type);
        const QString title = reports::title(report);
        tour.measure(u"Reports: %1"_s.arg(title), [view, report] { view->selectReport(report); });
        tour.measure(u"Reports: %1, date filter on"_s.arg(title),
            [view] { view->edit([](reports::ReportsState &state) { state.useDateFilter = !state.useDateFilter; }); });
        view->edit([](reports::ReportsState &state) { state.useDateFilter = false; });
        settle();
    }
}

void tourCalendar(ScreenTour &tour, Shell &shell)
{
    QWidget *page = showAfresh(shell, AppTab::calendar);
    settle();
    auto *calendar = qobject_cast<CalendarFullView *>(page);
    if (!calendar && page)
        calendar = page->findChild<CalendarFullView *>();
    if (!calendar)
        return;
    tour.measure(u"Calendar: next month"_s, [calendar] { calendar->shiftMonth(1); });
    tour.measure(u"Calendar: previous month"_s, [calendar] { calendar->shiftMonth(-1); });
    tour.measure(u"Calendar: a year back"_s, [calendar] { calendar->shiftMonth(-12); });
    tour.measure(u"Calendar: today"_s, [calendar] { calendar->goToToday(); });
    tour.measure(u"Calendar: day panel"_s, [calendar] { calendar->selectDay(Clock::now()); });
    tour.measure(u"Calendar: another day"_s, [calendar] { calendar->selectDay(Clock::now().addDays(3)); });
    tour.measure(u"Calendar: day panel closed"_s, [calendar] { calendar->closeDayPanel(); });
}

void tourHistory(ScreenTour &tour, Shell &shell)
{
    QWidget *page = showAfresh(shell, AppTab::history);
    settle();
    auto *history = qobject_cast<HistoryView *>(page);
    if (!history && page)
        history = page->findChild<HistoryView *>();
    if (!history)
        return;
    // The page's first rows, worked out away, are in before the first change.
    QElapsedTimer waited;
    waited.start();
    while (history->isFiltering() && waited.elapsed() < 60'000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        settle();
    }
    const auto apply = [history](const std::function<void(HistoryFilters &)> &change) {
        return [history, change] {
            change(history->draft());
            history->syncControls();
            history->applyFilters();
        };
    };
    // A fleet's rows are worked out away: each change is shown once they are in the table.
    const QPointer<HistoryView> alive(history);
    const std::function<bool()> filtered = [alive] { return !alive || !alive->isFiltering(); };
    tour.measure(u"History: last 12 months"_s,
        apply([](HistoryFilters &f) { f.datePreset = HistoryDatePreset::last365; }), filtered);
    tour.measure(
        u"History: category engine"_s, apply([](HistoryFilters &f) { f.category = TaskCategory::engine; }), filtered);
    tour.measure(u"History: search"_s, apply([](HistoryFilters &f) { f.search = u"oil"_s; }), filtered);
    tour.measure(u"History: hours 100 to 5000"_s, apply([](HistoryFilters &f) {
        f.hoursMin = u"100"_s;
        f.hoursMax = u"5000"_s;
    }),
        filtered);
    tour.measure(
        u"History: filters cleared"_s, [history] { history->clearFilters(); }, filtered);
}

// "--tour-runs N" (default 3): the tour's runs; Statistics is opened ten times besides.
int tourRuns(const QStringList &options)
{
    const qsizetype at = options.indexOf(u"--tour-runs"_s);
    return at >= 0 && at + 1 < options.size() ? std::max(1, options[at + 1].toInt()) : 3;
}

// The tour's options, handed on to the window's process.
QStringList tourOptions(const QStringList &arguments)
{
    QStringList options;
    for (const QString &flag : {u"--tour-only"_s, u"--no-tour"_s}) {
        if (arguments.contains(flag))
            options.append(flag);
    }
    for (const QString &option : {u"--tour-runs"_s, u"--tour-screens"_s}) {
        if (const qsizetype at = arguments.indexOf(option); at > 0 && at + 1 < arguments.size())
            options += {arguments[at], arguments[at + 1]};
    }
    return options;
}

// "--tour-screens <start>": only the screens whose name starts so; all of them without it.
QString tourScreens(const QStringList &options)
{
    const qsizetype at = options.indexOf(u"--tour-screens"_s);
    return at >= 0 && at + 1 < options.size() ? options[at + 1] : QString();
}

void screenTour(Shell &shell, AppViewModel &store, int runs, int statisticsRuns, const QString &only = {})
{
    ScreenTour tour;
    const auto toured = [&only](const QString &name) { return only.isEmpty() || name.startsWith(only); };
    if (!toured(u"Statistics"_s))
        statisticsRuns = 0;
    // Statistics is shown once it is filled: it counts a fleet's records on a worker.
    // The screen is looked for once per showing: a search of the whole window on every turn of the
    // wait took longer than a turn of the screen's own.
    const std::function<bool()> statisticsFilled = [&shell, shown = QPointer<DashboardView>()]() mutable {
        if (!shown)
            shown = shell.contentView()->findChild<DashboardView *>();
        return shown && !shown->isCounting();
    };
    // Each tab is shown from a page without records, reached outside the timing: the time the
    // previous page takes to go is its own figure ("left"), not the next one's.
    for (int run = 0; run < statisticsRuns; ++run) {
        tour.measure(
            u"Statistics"_s, [&shell] { shell.showTab(AppTab::dashboard); }, statisticsFilled);
        tour.measure(u"Statistics: left"_s, [&shell] { shell.showTab(AppTab::pantry); });
    }
    for (int run = 0; run < runs; ++run) {
        for (const auto &row : RawEnumTable<AppTab>::rows) {
            if (row.value == AppTab::pantry)
                continue;
            // Two tabs share the title "Documents": the crew's is named by its key too.
            const QString title = QString::fromUtf8(row.title);
            const QString name = row.value == AppTab::crewDocs ? title + u" (crew)"_s : title;
            if (!toured(name))
                continue;
            QWidget *page = nullptr;
            shell.showTab(AppTab::pantry);
            settle();
            // History works out a fleet's rows away: it is shown once they are in its table.
            const std::function<bool()> historyFilled = [&shell] {
                auto *history = shell.contentView()->findChild<HistoryView *>();
                return !history || !history->isFiltering();
            };
            tour.measure(
                name, [&] { page = shell.showTab(row.value); },
                row.value == AppTab::dashboard
                    ? statisticsFilled
                    : (row.value == AppTab::history ? historyFilled : std::function<bool()>()));
            const QPointer<QWidget> alive(page);
            if (alive)
                tourLists(tour, name, alive);
        }
        if (toured(u"Reports"_s))
            tourReports(tour, shell);
        if (toured(u"Calendar"_s))
            tourCalendar(tour, shell);
        if (toured(u"History"_s))
            tourHistory(tour, shell);
        if (only.isEmpty())
            tourSheets(tour, shell, store);
    }
    shell.showTab(AppTab::home);
    settle();
    tour.print();
}

// The machine's load, as /proc/loadavg gives it (the 1, 5 and 15 minute averages).
QString loadAverage()
{
    QFile file(u"/proc/loadavg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return u"unknown"_s;
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 2);
}

// "least / median / most" of the values.
QByteArray spread(QList<double> values)
{
    if (values.isEmpty())
        return QByteArray("-");
    std::sort(values.begin(), values.end());
    return QByteArray::number(values.first(), 'f', 1) + '/' + QByteArray::number(median(values), 'f', 1) + '/'
        + QByteArray::number(values.last(), 'f', 1);
}

// 3. Every tab that lists records, `runs` times round: each edit makes a text longer, as a user's
// edit mostly does, so the stored row and the painted texts change size.
void reportTabEdits(AppViewModel &store, ContentView *content, int runs)
{
    const QList<TabCase> tabs {
        {"Home", AppTab::home,
            [](AppViewModel &s, QWidget *, int r) {
                return editOne<MaintenanceTask>(s, 101 * r, [r](MaintenanceTask &t) { t.title += u" %1"_s.arg(r); });
            }},
        {"Tasks", AppTab::tasks,
            [](AppViewModel &s, QWidget *, int r) {
                return editOne<MaintenanceTask>(
                    s, 103 * r, [r](MaintenanceTask &t) { t.title += u" (edited %1)"_s.arg(r); });
            }},
        {"Crew", AppTab::crew,
            [](AppViewModel &s, QWidget *, int r) {
                return editOne<CrewMember>(s, 7 * r, [r](CrewMember &m) { m.lastName += u"-%1"_s.arg(r); });
            }},
        {"Guests", AppTab::guests,
            [](AppViewModel &s, QWidget *, int r) {
                return editOne<GuestProfile>(s, 7 * r, [r](GuestProfile &g) { g.lastName += u"-%1"_s.arg(r); });
            }},
        {"Equipment", AppTab::equipment,
            [](AppViewModel &s, QWidget *, int r) {
                return editOne<EquipmentItem>(s, 7 * r, [r](EquipmentItem &e) { e.component += u" %1"_s.arg(r); });
            }},
        {"Documents", AppTab::documents,
            [](AppViewModel &s, QWidget *, int r) {
                return editOne<ShipDocument>(s, 7 * r, [r](ShipDocument &d) { d.title += u" (rev. %1)"_s.arg(r); });
            }},
        {"Ship's Log", AppTab::shipslog,
            [](AppViewModel &s, QWidget *, int r) {
                return editOne<ShipsLogEntry>(s, 7 * r, [r](ShipsLogEntry &e) { e.notes += u" Edited %1."_s.arg(r); });
            }},
        {"Bunkering", AppTab::bunkering,
            [](AppViewModel &s, QWidget *, int r) {
                return editOne<BunkeringRecord>(s, 7 * r, [r](BunkeringRecord &b) {
                    b.quantityGallons = 1000 + r;
                    b.supplierName += u" %1"_s.arg(r);
                });
            }},
        {"ISM", AppTab::ism,
            [](AppViewModel &s, QWidget *, int r) {
                return editOne<ISMRecord>(s, 7 * r, [r](ISMRecord &i) { i.notes += u" Edited %1."_s.arg(r); });
            }},
        {"Calendar", AppTab::calendar,
            [](AppViewModel &s, QWidget *, int r) {
                return editOne<CalendarEvent>(s, 7 * r, [r](CalendarEvent &e) { e.title += u" %1"_s.arg(r); });
            }},
        {"Yard", AppTab::yardRefit,
            [](AppViewModel &, QWidget *page, int r) -> std::function<void()> {
                auto *yard = qobject_cast<YardRefitView *>(page);
                if (!yard || yard->store().periods().isEmpty())
                    return {};
                YardPeriod period = yard->store().periods().first();
                period.notes += u" Edited %1."_s.arg(r);
                return [yard, period] { yard->store().savePeriod(period); };
            }},
        {"Reports", AppTab::reports,
            [](AppViewModel &s, QWidget *, int r) {
                return editOne<MaintenanceTask>(
                    s, 107 * r, [r](MaintenanceTask &t) { t.notes += u" Edited %1."_s.arg(r); });
            }},
    };
    constexpr int editsPerRun = 9;
    // Per tab, one value of each run.
    struct Figures {
        QList<double> firstShow, firstEdit, slowestEdit, longestStall;
    };
    QList<Figures> figures(tabs.size());
    const QString loadBefore = loadAverage();
    Shell *shell = Shell::of(content);
    for (int run = 0; run < runs; ++run) {
        for (qsizetype i = 0; i < tabs.size(); ++i) {
            const TabCase &c = tabs[i];
            // Away to a page without records, and back: every tab is built afresh, and the timing
            // holds no other screen's deletion.
            shell->showTab(AppTab::pantry);
            settle();
            QElapsedTimer t;
            t.start();
            QWidget *page = shell->showTab(c.tab);
            settle();
            // History works out a fleet's rows away: shown is once they are in its table.
            auto *history = c.tab == AppTab::history && page
                ? (qobject_cast<HistoryView *>(page) ? qobject_cast<HistoryView *>(page)
                                                     : page->findChild<HistoryView *>())
                : nullptr;
            while (history && history->isFiltering() && t.elapsed() < 60'000) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                settle();
            }
            figures[i].firstShow.append(ms(t));
            // Each edit until the screen has painted it, and the longest the event loop went
            // unanswered from the edit until a quarter of a second after it (work the edit left for
            // later included).
            QList<double> edits;
            double longest = 0;
            for (int r = 0; r < editsPerRun && c.edit; ++r) {
                const std::function<void()> edit = c.edit(store, page, run * editsPerRun + r);
                if (!edit)
                    break;
                const Stall stall = longestStall(
                    [&edit] {
                        edit();
                        settle();
                    },
                    250);
                edits.append(stall.action);
                longest = std::max(longest, stall.longest);
            }
            if (edits.isEmpty())
                continue;
            figures[i].firstEdit.append(edits.first());
            figures[i].slowestEdit.append(*std::max_element(edits.cbegin(), edits.cend()));
            figures[i].longestStall.append(longest);
        }
    }
    std::printf("every tab, %d run(s) of %d edits each (least/median/most over the runs, ms; load %s before, %s "
                "after; targets at 4x: first show < 500 ms, every edit < 16 ms)\n",
        runs, editsPerRun, qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf(
        "%-12s %-20s %-20s %-22s %-20s\n", "tab", "first show", "first edit", "slowest edit of a run", "longest stall");
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const Figures &f = figures[i];
        std::printf("%-12s %-20s %-20s %-22s %-20s\n", tabs[i].name, spread(f.firstShow).constData(),
            spread(f.firstEdit).constData(), spread(f.slowestEdit).constData(), spread(f.longestStall).constData());
    }
}

// "--edit-runs N" (default 1): the rounds of every tab's edits.
int editRuns(const QStringList &options)
{
    const qsizetype at = options.indexOf(u"--edit-runs"_s);
    return at >= 0 && at + 1 < options.size() ? std::max(1, options[at + 1].toInt()) : 1;
}

// The edits' options, handed on to the window's process.
QStringList editOptions(const QStringList &arguments)
{
    QStringList options;
    if (arguments.contains(u"--edits-only"_s))
        options.append(u"--edits-only"_s);
    if (const qsizetype at = arguments.indexOf(u"--edit-runs"_s); at > 0 && at + 1 < arguments.size())
        options += {arguments[at], arguments[at + 1]};
    return options;
}

int windowChild(const QString &folder, const QStringList &options)
{
    // The application's own heap settings, made at its start.
    keepLargeBlocksOffTheHeap();
    mergeSmallBlocksWhenFreed();
    AppPaths::configureDataDir({u"bench"_s, u"--data-dir"_s, folder});
    UserDefaults::setStandard(UserDefaults::openOrStartFresh(AppPaths::userDefaultsPath(), nullptr));
    CloudConfig::setCurrent(CloudConfig::fromSettings(
        {u"bench"_s, u"--cloud-url"_s, closedCloud}, QProcessEnvironment::systemEnvironment(), nullptr));
    ApplicationServices services;
    CorvantaApp corvanta;
    corvanta.setFeatures(corvantaFeatures());
    corvanta.setShowsSplash(false);
    MainWindow &window = corvanta.mainWindow();
    window.show();
    // The window opens on Home; let the start-up work (the session resumed, the copy reloaded for
    // the user) run out before anything is measured.
    for (int i = 0; i < 40; ++i) {
        settle();
        QThread::msleep(25);
    }
    // The search index is built in steps after the launch's first sync; measure once it is done.
    QElapsedTimer indexing;
    indexing.start();
    while (SearchIndex::shared().isReindexing() && indexing.elapsed() < 300'000)
        settle();
    std::printf("search index built in steps, done %.0f ms after the window settled\n", ms(indexing));
    AppViewModel &store = AppViewModel::shared();
    ContentView *content = window.contentView();
    auto *home = window.findChild<HomeDashboardView *>();
    if (!home) {
        std::printf("the window did not open on Home\n");
        return 1;
    }
    std::printf("window in this process: %lld tasks, %lld ship's log entries, %lld widgets alive on Home\n",
        static_cast<long long>(store.tasks().size()), static_cast<long long>(store.shipsLog().size()),
        static_cast<long long>(QApplication::allWidgets().size()));
    if (options.contains(u"--tour-only"_s)) {
        screenTour(*Shell::of(content), store, tourRuns(options), 10, tourScreens(options));
        return 0;
    }
    if (options.contains(u"--edits-only"_s)) {
        reportTabEdits(store, content, editRuns(options));
        return 0;
    }

    // 2. Freezes on Home.
    QList<Stall> ticks;
    for (int i = 0; i < 3; ++i)
        ticks.append(longestStall([home] { home->tick(); }));
    std::printf("Home, the minute tick: %s   (target < 50 ms)\n", stallText(ticks).constData());

    QRandomGenerator rng(19);
    QList<Stall> pulls;
    QList<double> applyMs; // the store's assign with every slot it reaches (the screens' own work within it)
    QList<double> saveMs; // the run's save of the local copy
    for (int round = 0; round < 3; ++round) {
        // As a sync step applies what it fetched: the records it keeps and those it pulled, with 200
        // tasks changed elsewhere, 20 new and 10 gone; 50 ship's log entries changed; then the run's
        // one save.
        QList<MaintenanceTask> tasks = store.tasks();
        for (int i = 0; i < 200; ++i) {
            MaintenanceTask &t = tasks[rng.bounded(int(tasks.size()))];
            t.notes = u"Pulled change %1.%2"_s.arg(round).arg(i);
            if (t.dueDate)
                t.dueDate = t.dueDate->addDays(1);
        }
        for (int i = 0; i < 20; ++i) {
            MaintenanceTask t = tasks[rng.bounded(int(tasks.size()))];
            t.id = QUuid::createUuid();
            t.title = u"Added elsewhere %1"_s.arg(i);
            tasks.append(t);
        }
        for (int i = 0; i < 10; ++i)
            tasks.removeAt(rng.bounded(int(tasks.size())));
        QList<ShipsLogEntry> entries = store.shipsLog();
        for (int i = 0; i < 50; ++i)
            entries[rng.bounded(int(entries.size()))].notes = u"Pulled %1"_s.arg(i);
        AsPulled<MaintenanceTask> pulledTasks(store.collection<MaintenanceTask>(), tasks);
        AsPulled<ShipsLogEntry> pulledEntries(store.collection<ShipsLogEntry>(), entries);
        pulls.append(longestStall([&] {
            QElapsedTimer step;
            step.start();
            store.applyRemote([&] {
                pulledTasks.applyTo(store.collection<MaintenanceTask>());
                pulledEntries.applyTo(store.collection<ShipsLogEntry>());
            });
            applyMs.append(ms(step));
            step.restart();
            store.saveLocal();
            saveMs.append(ms(step));
        }));
    }
    std::printf("Home, a sync applying a pull (230 tasks, 50 log entries, then the run's save): %s   (target < 50 "
                "ms)\n",
        stallText(pulls).constData());
    std::printf(
        "  of the work: the store's assign with every slot it reaches %.1f, %.1f, %.1f ms; the save %.1f, %.1f, "
        "%.1f ms\n",
        applyMs[0], applyMs[1], applyMs[2], saveMs[0], saveMs[1], saveMs[2]);

    QList<Stall> switches;
    for (int i = 1; i <= 5; ++i) {
        const QUuid id = store.vessels()[i % store.vessels().size()].id;
        switches.append(longestStall([&store, id] { store.setSelectedVesselID(id); }));
    }
    std::printf("Home, switching the selected vessel: %s   (target < 50 ms)\n", stallText(switches).constData());

    reportTabEdits(store, content, editRuns(options));
    Shell *shell = Shell::of(content);
    if (!options.contains(u"--no-tour"_s))
        screenTour(*shell, store, tourRuns(options), 10, tourScreens(options));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // lines in order with the child process's
    QApplication::setApplicationName(u"Corvanta"_s);
    QApplication::setOrganizationName(u"Corvanta"_s);
    ui::install(app);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == u"--window-child"_s)
        return windowChild(arguments[2], arguments.mid(3));
    auto option = [&arguments](const QString &name, int fallback) {
        const qsizetype at = arguments.indexOf(name);
        return at > 0 && at + 1 < arguments.size() ? std::max(1, arguments[at + 1].toInt()) : fallback;
    };
    const int scale = option(u"--scale"_s, 1);
    const int runs = option(u"--runs"_s, 3);
    if (arguments.contains(u"--core-only"_s))
        extraCounts = ExtraCounts::none();
    // "--write <folder>": only the data set, for starting the application on it by hand.
    if (const qsizetype at = arguments.indexOf(u"--write"_s); at > 0 && at + 1 < arguments.size()) {
        QDir().mkpath(arguments[at + 1]);
        writeDataSet(QDir(arguments[at + 1]), scale);
        return 0;
    }
    QTemporaryDir dataSet(QDir::currentPath() + u"/bench-window-XXXXXX"_s);
    if (arguments.contains(u"--keep"_s)) {
        dataSet.setAutoRemove(false);
        std::printf("data set kept in %s\n", qPrintable(dataSet.path()));
    }
    std::printf(
        "scale %dx%s\n", scale, arguments.contains(u"--core-only"_s) ? ", bench_store's four collections only" : "");
    QElapsedTimer t;
    t.start();
    writeDataSet(QDir(dataSet.path()), scale);
    std::printf("data set written in %.0f ms\n", ms(t));

    // "--binary <path>": another build of the application (an earlier one, to compare).
    const qsizetype binaryAt = arguments.indexOf(u"--binary"_s);
    const QString binary = binaryAt > 0 && binaryAt + 1 < arguments.size() ? arguments[binaryAt + 1] : QString();
    if (!arguments.contains(u"--tour-only"_s) && !arguments.contains(u"--edits-only"_s))
        reportRealBinary(dataSet.path(), runs, binary);
    if (arguments.contains(u"--start-only"_s))
        return 0;

    QTemporaryDir copy(QDir::currentPath() + u"/bench-window-child-XXXXXX"_s);
    if (!copyFolder(dataSet.path(), copy.path()))
        return 1;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        QStringList {u"--window-child"_s, copy.path()} + tourOptions(arguments) + editOptions(arguments));
    if (!child.waitForFinished(1'800'000) || child.exitCode() != 0)
        std::printf("the window's own measurements failed\n");
    return 0;
}
