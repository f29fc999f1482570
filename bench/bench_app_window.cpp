// The application's window at fleet scale. The data set is bench_store's (5 vessels, 20,000 tasks,
// 100,000 service records, 5,000 ship's log entries) times `--scale N` (default 1), with the other
// per-record collections a fleet of that size keeps (crew, guests, equipment, documents, bunkering,
// ISM checks, calendar events, yard periods, contacts, subscriptions, MARPOL and GMDSS entries;
// FleetCollections.h). Reports:
//
//  1. The real application binary started on a copy of the data set, signed in, opening on Home
//     (`corvanta --data-dir <copy> --no-splash`, offscreen; a probe plugin watches it, see
//     probe/PaintProbe.cpp): start to the first paint of the window's shell (its header bar) and
//     to Home filled (the first paint of the home page's fleet tiles, which come with the records:
//     a fleet's page is painted with its header alone first), resident memory and
//     widgets alive at that paint, and the longest stall of its event loop in the three seconds
//     after. `--runs` starts (default 10), each beside the plain parse of the same copy (every row
//     read and decoded on one thread in this process). Beside it the task screen's first paint
//     (bench_task_screen --first-paint) on the same copy.
//  2. In a fresh process, the same window built as main() builds it: the longest gap of a 2 ms
//     heartbeat timer while Home takes a minute tick, a sync applying a pull (tasks and ship's log
//     entries changed, added and removed elsewhere) and switches of the selected vessel, each
//     `--window-runs` times (default 10).
//  3. In that window, every tab that lists records: its first show (built, shown and painted), and
//     nine edits of one record of the selected vessel through the store, each making a text of it
//     longer (as a user's edit mostly does: the stored row changes size): each edit until the
//     screen has painted it, and the longest stall of the event loop from an edit to a quarter of
//     a second after it. `--edit-runs N` (default 1) goes round every tab N times, leaving each
//     tab in between, and gives per tab the least, the median and the most over the runs of the
//     first show, the first edit, the run's slowest edit and its longest stall. Admin lists the
//     platform's users (the fleet's crew, from a back end in this process: BenchAdminBackEnd.h);
//     its edit is a user's display name changed in its edit sheet, until the panel shows it.
//  4. The screen tour, in that window: every tab and the screens a user reaches from one
//     (Statistics ten times, the rows of each tab's lists chosen, each report's page and a change
//     of its filters, the calendar's month switch and day panel, History's filters, each tab's Add
//     sheet and a record's edit sheet, opened by their buttons and cancelled, with the sheets opened
//     from inside a record's (a crew member's Add Cert, a contact's Add Document), and the sheets
//     offered by name): the first show and the longest stall of each, min/median/max of
//     `--tour-runs` (default 3 with `--tour-only`, which runs the tour alone, and 1 after the other
//     figures, which keeps the whole run to a few minutes). `--no-tour` leaves it out,
//     `--tour-record-sheets` tours only the tabs' Add and edit sheets;
//     `--tour-screens <start>` tours only the screens whose name starts so (`History`, `Reports`,
//     ...).
//
// Every figure is given as min/median/max over its runs, with how many runs met its goal and the
// machine's load (/proc/loadavg) at its start and end.
//
// The machine is never asked for anything over the network: the cloud's address is a closed port
// (bench_app_sync measures the window against corvanta-cloud). It never fails on time.
// `--core-only` leaves out the other collections (bench_store's data set as it is); `--write
// <folder>` writes only the data set (at `--scale`), to start the application on a copy of it by
// hand or under a profiler; `--binary <path>` starts another build of the application (to compare
// with an earlier one) and `--start-only` reports only its start; `--edits-only` reports only 3.

#include "BenchAdminBackEnd.h"
#include "BenchTiming.h"
#include "FleetCollections.h"
#include "Heartbeat.h"
#include "ProbedApp.h"
#include "RunFigures.h"

#include "app/AboutWindow.h"
#include "app/ApplicationServices.h"
#include "app/ContentView.h"
#include "app/CorvantaApp.h"
#include "app/MainWindow.h"
#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/ShellServices.h"
#include "app/ui/Style.h"
#include "cloud/CloudConfig.h"
#include "features/Features.h"
#include "features/calendar/CalendarCards.h"
#include "features/calendar/CalendarFullView.h"
#include "features/home/HomeDashboardView.h"
#include "features/marpol_gmdss/LogRowDelegate.h"
#include "features/reports/ReportCatalog.h"
#include "features/reports/ReportsState.h"
#include "features/reports/ReportsView.h"
#include "features/service_history/HistoryFilters.h"
#include "features/service_history/HistoryView.h"
#include "features/statistics/DashboardView.h"
#include "features/tasks/MainTaskView.h"
#include "features/team_admin/AdminClient.h"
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

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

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

// --- The data set ----------------------------------------------------------------------------------

// bench_store's four collections, drawn the same way, and the others of `extraCounts` (voyage
// plans, saved waypoints and vessel profiles aside: the window's figures were made without them).
void writeDataSet(const QDir &dir, int scale)
{
    FleetCollections d = makeFleetCollections(scale, extraCounts, true, false);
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
            store.collection<ShipContact>().assign(d.contacts);
            store.collection<SubscriptionAccount>().assign(d.subscriptions);
            store.collection<MarpolRecord>().assign(d.marpol);
            store.collection<GMDSSTestLog>().assign(d.gmdss);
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
        u"paint=headerBar:paint=fleetTiles:commands"_s, QDir(dataDir).filePath(u"stderr.txt"_s));
    AppStart figures;
    const auto painted = [](const QString &target) {
        return [target](const ProbedApp::Line &line) { return line.fields.value(0) == target; };
    };
    const std::optional<ProbedApp::Line> shell = app.waitFor(u"painted"_s, 600'000, -1, painted(u"headerBar"_s));
    if (shell)
        figures.shellMs = app.sinceStart();
    const std::optional<ProbedApp::Line> home = app.waitFor(u"painted"_s, 600'000, -1, painted(u"fleetTiles"_s));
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
    static bool told = false;
    if (!std::exchange(told, true))
        std::printf("the plain parse of the local copy: %lld records read and decoded on one thread\n",
            static_cast<long long>(decoded));
    return elapsed;
}

void reportRealBinary(const QString &dataSet, int scale, int runs, QString binary)
{
    if (binary.isEmpty())
        binary = ProbedApp::defaultBinary();
    if (binary.isEmpty()) {
        std::printf("(build the corvanta and corvanta_paint_probe targets to start the real application)\n");
        return;
    }
    QList<AppStart> starts;
    QList<double> parses;
    const QString loadBefore = runfigures::loadAverage();
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir copy(QDir::currentPath() + u"/bench-window-run-XXXXXX"_s);
        if (!copyFolder(dataSet, copy.path()))
            break;
        // The parse alone, beside each start, on the same copy: the machine's load moves both alike.
        const double parse = plainParseMs(dataSet);
        if (const auto start = startApplication(binary, copy.path())) {
            starts.append(*start);
            parses.append(parse);
        } else {
            std::printf("  run %d: the home page was never painted (see the application's stderr)\n", run);
        }
    }
    if (starts.isEmpty())
        return;
    using namespace runfigures;
    QList<double> shells, homes, ratios, resident, peaks, widgets, settles;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const AppStart &s = starts[i];
        shells.append(s.shellMs);
        homes.append(s.homeMs);
        ratios.append(parses.value(i) > 0 ? s.homeMs / parses[i] : 0.0);
        resident.append(s.residentMB);
        peaks.append(s.peakMB);
        widgets.append(double(s.widgets));
        settles.append(s.settleGapMs);
    }
    std::printf("real application, %lld starts (min/median/max; load %s before, %s after):\n",
        static_cast<long long>(starts.size()), qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("  start to the first paint of the window's shell: %s ms (runs: %s)   %s\n",
        qPrintable(spread(shells, 0)), qPrintable(each(shells, 0)), qPrintable(goalText(shells, 500)));
    // Home's own goal is at 1x; at 4x it is the ratio to the plain parse below.
    std::printf("  start to Home filled: %s ms (runs: %s)%s\n", qPrintable(spread(homes, 0)),
        qPrintable(each(homes, 0)), scale == 1 ? qPrintable(u"   "_s + goalText(homes, 1000)) : "");
    std::printf("  Home filled against the plain parse of the same copy (%s ms): %s times   (goal at 4x: <= 1.2 "
                "times; met in %lld of %lld runs)\n",
        qPrintable(spread(parses, 0)), qPrintable(spread(ratios, 2)),
        static_cast<long long>(metCount(ratios, [](double r) { return r <= 1.2; })),
        static_cast<long long>(ratios.size()));
    std::printf("  at that paint: %s MB resident (peak %s MB), %s widgets alive\n", qPrintable(spread(resident, 0)),
        qPrintable(spread(peaks, 0)), qPrintable(spread(widgets, 0)));
    std::printf("  longest stall of the event loop in the 3 s after it: %s ms (runs: %s)   %s\n",
        qPrintable(spread(settles)), qPrintable(each(settles)), qPrintable(goalText(settles, 50)));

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

// "<what>, N runs (load ...): longest stall min/median/max ms (each: ...); the work itself
// min/median/max ms   goal < 50 ms: met in k of N runs"
void printStalls(const char *what, const QList<Stall> &stalls, const QString &loadBefore)
{
    using namespace runfigures;
    QList<double> gaps, actions;
    for (const Stall &s : stalls) {
        gaps.append(s.longest);
        actions.append(s.action);
    }
    std::printf("%s, %lld runs (load %s before, %s after):\n    longest stall %s ms (each: %s); the work itself %s "
                "ms   %s\n",
        what, static_cast<long long>(stalls.size()), qPrintable(loadBefore), qPrintable(loadAverage()),
        qPrintable(spread(gaps)), qPrintable(each(gaps)), qPrintable(spread(actions)), qPrintable(goalText(gaps, 50)));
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
    void measure(const QString &name, const std::function<void()> &action, const std::function<bool()> &ready = {},
        int readyWithinMs = 60'000)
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
            while (ready && !ready() && own.elapsed() < readyWithinMs) {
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

    // Takes back the figure `measure` just noted for `name`: what it measured did not happen (no
    // sheet opened).
    void dropLast(const QString &name)
    {
        auto it = m_figures.find(name);
        if (it == m_figures.end())
            return;
        if (!it->show.isEmpty())
            it->show.removeLast();
        if (!it->stall.isEmpty())
            it->stall.removeLast();
        if (it->show.isEmpty()) {
            m_figures.erase(it);
            m_order.removeOne(name);
        }
    }
    // A screen or sheet the tour looked for and did not find, said once beside the figures.
    void notFound(const QString &what)
    {
        if (!m_notFound.contains(what))
            m_notFound.append(what);
    }

    void print(const QString &loadBefore) const
    {
        std::printf("the screen tour (load %s before, %s after; goals at 4x: first show < 500 ms, Statistics < 300 "
                    "ms, every stall < 50 ms; \"met\" counts the runs that met both)\n",
            qPrintable(loadBefore), qPrintable(runfigures::loadAverage()));
        std::printf("%-56s %-24s %-24s %s\n", "screen", "first show ms", "longest stall ms", "met");
        qsizetype missing = 0;
        for (const QString &name : m_order) {
            const TourFigure &f = m_figures[name];
            const double showGoal = name == u"Statistics"_s ? 300 : 500;
            qsizetype met = 0;
            for (qsizetype r = 0; r < f.show.size(); ++r)
                met += f.show[r] < showGoal && f.stall.value(r) < 50;
            QStringList over;
            if (*std::max_element(f.show.begin(), f.show.end()) >= showGoal)
                over.append(u"show"_s);
            if (*std::max_element(f.stall.begin(), f.stall.end()) >= 50)
                over.append(u"stall"_s);
            missing += !over.isEmpty();
            std::printf("%-56s %-24s %-24s %lld/%lld%s\n", qPrintable(name.left(56)),
                qPrintable(runfigures::spread(f.show)), qPrintable(runfigures::spread(f.stall)),
                static_cast<long long>(met), static_cast<long long>(f.show.size()),
                over.isEmpty() ? "" : qPrintable(u"  <-- over: "_s + over.join(u", "_s)));
        }
        std::printf("%lld of %lld screens and sheets met their goals in every run\n",
            static_cast<long long>(m_order.size() - missing), static_cast<long long>(m_order.size()));
        if (!m_notFound.isEmpty())
            std::printf("not found to open: %s\n", qPrintable(m_notFound.join(u"; "_s)));
    }

private:
    QStringList m_order;
    QStringList m_notFound;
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
    QList<QPointer<QDialog>> opened;
    for (QDialog *dialog : shownDialogs()) {
        if (!before.contains(dialog))
            opened.append(dialog);
    }
    for (const QPointer<QDialog> &dialog : opened) {
        if (dialog)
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

// The screen of type T on `page`: the page itself, or the screen inside it.
template <typename T>
T *screenOf(QWidget *page)
{
    auto *screen = qobject_cast<T *>(page);
    return screen || !page ? screen : page->findChild<T *>();
}

// Whether `page` is still filling in what it shows once shown: History works out a fleet's rows
// away, Tasks fills a fleet's list over a few turns, Home works out a fleet's first figures away,
// Admin lists its users from the back end.
bool stillFilling(QWidget *page)
{
    const HistoryView *history = screenOf<HistoryView>(page);
    const MainTaskView *tasks = screenOf<MainTaskView>(page);
    const HomeDashboardView *home = screenOf<HomeDashboardView>(page);
    const AdminPanelView *admin = screenOf<AdminPanelView>(page);
    return (history && history->isFiltering()) || (tasks && tasks->isFilling()) || (home && home->isFilling())
        || (admin && admin->isLoading());
}

// Runs the event loop while `page` is still filling, up to a minute after `since`.
void waitUntilFilled(QWidget *page, const QElapsedTimer &since)
{
    while (stillFilling(page) && since.elapsed() < 60'000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        settle();
    }
}

// Shows `tab` from a page without records, so it is built afresh.
QWidget *showAfresh(Shell &shell, AppTab tab)
{
    shell.showTab(AppTab::pantry);
    settle();
    return shell.showTab(tab);
}

// Clicks a row as the mouse does (the press and release a row's delegate answers, and the list's
// own choice and clicked signal), at `x` across it (a third of its width when negative).
void clickRow(QAbstractItemView *list, const QModelIndex &index, int x = -1)
{
    const QRect place = list->visualRect(index);
    if (!place.isValid())
        return;
    list->scrollTo(index);
    const QRect shown = list->visualRect(index).intersected(list->viewport()->rect());
    const QPoint at(x >= 0 ? x : shown.left() + shown.width() / 3, shown.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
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
            const int rows = list->model()->rowCount(list->rootIndex());
            tour.measure(u"%1: list %2, row %3 chosen"_s.arg(tabName).arg(listNumber).arg(row + 1), [alive, index] {
                if (alive)
                    clickRow(alive, index);
            });
            closeDialogsBut(before);
            // A section's header folds its rows away: unfolded again, as the user would.
            if (alive && alive->model()->rowCount(alive->rootIndex()) < rows) {
                clickRow(alive, index);
                settle();
            }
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

// --- The record sheets of a tab: its Add sheet and a record's edit sheet ---------------------------

// What a control says: its text, else the labels drawn inside it, else its tooltip or its
// accessible name ("Add Record", a "+" button's "Add new crew member").
QString wordsOf(const QWidget *widget)
{
    QString text;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    if (text.trimmed().isEmpty()) {
        text.clear();
        for (const QLabel *label : widget->findChildren<QLabel *>()) {
            if (!label->isHidden() && !label->text().isEmpty())
                text += (text.isEmpty() ? QString() : u" "_s) + label->text();
        }
    }
    if (text.trimmed().isEmpty())
        text = widget->toolTip();
    if (text.trimmed().isEmpty())
        text = widget->accessibleName();
    return text.remove(u'&').simplified();
}

// The windows shown now (sheets, alerts, popovers; menus and tooltips aside): what a step opened
// is what it added.
QList<QWidget *> shownWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || qobject_cast<QMenu *>(widget) || widget->windowType() == Qt::ToolTip
            || widget->inherits("QMainWindow"))
            continue;
        windows.append(widget);
    }
    return windows;
}

QWidget *openedSince(const QList<QWidget *> &before)
{
    for (QWidget *window : shownWindows()) {
        if (!before.contains(window))
            return window;
    }
    return nullptr;
}

// Closes what opened since `before`, without saving: a sheet is cancelled as its Escape does
// (an alert it raises, asking to discard, is answered too).
void closeWindowsBut(const QList<QWidget *> &before)
{
    for (int pass = 0; pass < 4; ++pass) {
        // Held weakly: closing one may take another with it (an alert with its sheet).
        QList<QPointer<QWidget>> opened;
        for (QWidget *window : shownWindows()) {
            if (!before.contains(window))
                opened.append(window);
        }
        if (opened.isEmpty())
            return;
        // The newest first: an alert over its sheet.
        for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
            const QPointer<QWidget> window = *it;
            if (!window || !window->isVisible())
                continue;
            if (auto *dialog = qobject_cast<QDialog *>(window.data()))
                dialog->reject();
            else if (window)
                window->close();
            settle();
        }
    }
}

// The shown, enabled button of `root` (in `root`'s own window) whose words match `words`, the
// highest on the screen first (a header's Add before an empty list's "Add your first ...").
QAbstractButton *buttonSaying(QWidget *root, const QRegularExpression &words)
{
    QAbstractButton *found = nullptr;
    int foundY = 0;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || !button->isEnabled() || button->window() != root->window())
            continue;
        if (const auto *push = qobject_cast<const QPushButton *>(button); push && push->menu())
            continue; // a menu, not a sheet
        const QString said = wordsOf(button);
        if (!words.match(said).hasMatch())
            continue;
        const int y = button->mapTo(root->window(), QPoint()).y();
        if (!found || y < foundY) {
            found = button;
            foundY = y;
        }
    }
    return found;
}

// The rows a user clicks to reach a record: the shown lists of `page` with rows.
QList<QAbstractItemView *> shownLists(QWidget *page)
{
    QList<QAbstractItemView *> lists;
    for (QAbstractItemView *list : page->findChildren<QAbstractItemView *>()) {
        if (list->isVisible() && list->model() && list->model()->rowCount(list->rootIndex()) > 0
            && list->window() == page->window())
            lists.append(list);
    }
    return lists;
}

// The entry of the row's context menu that edits it ("Edit…"), the menu closed again.
QPointer<QAction> editEntryOf(QAbstractItemView *list, const QModelIndex &index, const QRegularExpression &edit)
{
    const QRect place = list->visualRect(index);
    if (!place.isValid())
        return {};
    const QPoint at = place.center();
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    for (QWidget *target : {list->viewport(), static_cast<QWidget *>(list)}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        settle();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *menu = qobject_cast<QMenu *>(widget);
            if (!menu || !menu->isVisible())
                continue;
            QPointer<QAction> found;
            for (QAction *action : menu->actions()) {
                if (!action->isSeparator() && action->isEnabled() && !action->menu()
                    && edit.match(action->text().remove(u'&')).hasMatch()) {
                    found = action;
                    break;
                }
            }
            menu->hide();
            menu->close();
            settle();
            if (found)
                return found;
        }
        if (target == list->viewport() && list->contextMenuPolicy() != Qt::CustomContextMenu)
            continue;
        break;
    }
    return {};
}

// Where in the row its delegate draws the control whose tooltip matches `words` (a row's pencil,
// "Edit"), found as a user finds it, by pointing along the row; -1 when none.
int controlAcrossRow(QAbstractItemView *list, const QModelIndex &index, const QRegularExpression &words)
{
    // The whole row: a table's controls are in a column of their own.
    const QRect cell = list->visualRect(index);
    const QRect place
        = QRect(0, cell.top(), list->viewport()->width(), cell.height()).intersected(list->viewport()->rect());
    if (!place.isValid())
        return -1;
    int found = -1;
    for (int x = place.right() - 2; x >= place.left() && found < 0; x -= 4) {
        const QPoint at(x, place.center().y());
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        if (QToolTip::isVisible() && words.match(QToolTip::text()).hasMatch())
            found = x;
    }
    QToolTip::hideText();
    return found;
}

// The shown buttons of `root`, with what they say: what a tab offers, for a reader looking for
// why no sheet was found.
QString buttonsOf(QWidget *root)
{
    QStringList said;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && button->window() == root->window())
            said.append(u'"' + wordsOf(button) + u'"');
    }
    return said.join(u", "_s);
}

// A sheet a record's detail or edit sheet opens from inside it (a crew member's "Add Cert", a
// contact's "Add Document"): its button in `scope` pressed as a user presses it, its first show and
// longest stall measured, then it is cancelled, leaving `scope` as it was. False when `scope` has no
// such button or it opened nothing.
bool tourInnerSheet(
    ScreenTour &tour, QWidget *scope, const QRegularExpression &words, const QString &tab, const QString &where)
{
    QAbstractButton *found = scope ? buttonSaying(scope, words) : nullptr;
    if (!found)
        return false;
    const QPointer<QAbstractButton> button(found);
    const QList<QWidget *> before = shownWindows();
    const QString label = u"%1: %2 sheet (%3)"_s.arg(tab, wordsOf(found), where);
    tour.measure(
        label,
        [button] {
            if (button)
                button->click();
        },
        [&before] { return openedSince(before) != nullptr; }, 5'000);
    const bool opened = openedSince(before) != nullptr;
    if (!opened)
        tour.dropLast(label);
    closeWindowsBut(before);
    return opened;
}

// The sheets of a tab's records opened from inside another: its button's words, and whether it is
// in the record's detail (its row chosen) or in its edit sheet.
struct InnerSheet {
    AppTab tab;
    QRegularExpression words;
    bool inEditSheet;
};

const QList<InnerSheet> &innerSheets()
{
    static const QList<InnerSheet> sheets {
        {AppTab::crew, QRegularExpression(u"^Add Cert\\b"_s), false},
        {AppTab::contacts, QRegularExpression(u"^Add Document\\b"_s), false},
        {AppTab::contacts, QRegularExpression(u"^Add Document\\b"_s), true},
    };
    return sheets;
}

// For each tab, its Add sheet (the Add button of the page, as a user presses it) and an existing
// record's edit sheet (its row chosen, then the Edit button of its detail pane or sheet, or its
// row's "Edit…" entry): the first show of each and the longest stall, then each sheet cancelled,
// nothing saved.
void tourRecordSheets(ScreenTour &tour, Shell &shell, const std::function<bool(const QString &)> &toured)
{
    static const QRegularExpression adds(
        u"^(Add|New|Log)\\b(?!.*(Photo|to My Tasks|part\\b))"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression edits(u"^Edit\\b(?!.*(route|Photo))"_s, QRegularExpression::CaseInsensitiveOption);
    for (const auto &row : RawEnumTable<AppTab>::rows) {
        if (row.value == AppTab::pantry || row.value == AppTab::dashboard || row.value == AppTab::reports)
            continue; // no records of their own
        const QString title = QString::fromUtf8(row.title);
        const QString name = row.value == AppTab::crewDocs ? title + u" (crew)"_s : title;
        if (!toured(name))
            continue;
        const auto showPage = [&shell, tab = row.value]() -> QWidget * {
            QWidget *page = showAfresh(shell, tab);
            settle();
            // Its rows are there once it has filled in.
            QElapsedTimer waited;
            waited.start();
            waitUntilFilled(page, waited);
            return page;
        };

        // The Add sheet.
        QPointer<QWidget> page = showPage();
        if (!page)
            continue;
        const QList<QWidget *> before = shownWindows();
        if (QAbstractButton *add = buttonSaying(page, adds)) {
            const QPointer<QAbstractButton> button(add);
            const QString label = u"%1: Add sheet (\"%2\")"_s.arg(name, wordsOf(add));
            tour.measure(
                label,
                [button] {
                    if (button)
                        button->click();
                },
                [&before] { return openedSince(before) != nullptr; }, 5'000);
            if (!openedSince(before)) {
                tour.dropLast(label);
                tour.notFound(name + u": the Add button opened no sheet"_s);
            }
            closeWindowsBut(before);
        } else {
            tour.notFound(name + u": no Add button"_s);
            if (qEnvironmentVariableIsSet("CORVANTA_BENCH_TRACE"))
                std::fprintf(stderr, "  %s offers: %s\n", qPrintable(name), qPrintable(buttonsOf(page)));
        }

        // A record's edit sheet: its row chosen (the first rows of the page's lists in turn), then
        // what edits it: an Edit button of the detail shown (a pane, or the record's sheet the row
        // opened), the pencil its row draws, or the row's "Edit…" entry.
        page = showPage();
        if (!page)
            continue;
        bool opened = false;
        QList<const InnerSheet *> innerTried;
        const auto tryEdit = [&](const QString &label, const std::function<void()> &action, bool inPlace) {
            const QList<QWidget *> beforeEdit = shownWindows();
            // A sheet not up within seconds was not opened by this.
            const std::function<bool()> up = [&beforeEdit] { return openedSince(beforeEdit) != nullptr; };
            tour.measure(label, action, inPlace ? std::function<bool()>() : up, 5'000);
            if (inPlace || openedSince(beforeEdit))
                return true;
            tour.dropLast(label);
            return false;
        };
        for (QAbstractItemView *list : shownLists(page)) {
            const QPointer<QAbstractItemView> alive(list);
            for (int r = 0; r < std::min(3, list->model()->rowCount(list->rootIndex())) && !opened && alive; ++r) {
                const QModelIndex index = list->model()->index(r, 0, list->rootIndex());
                if (!(index.flags() & Qt::ItemIsEnabled))
                    continue;
                const QList<QWidget *> beforeRow = shownWindows();
                const int rows = alive->model()->rowCount(alive->rootIndex());
                clickRow(alive, index);
                settle();
                if (alive && alive->model()->rowCount(alive->rootIndex()) != rows && !openedSince(beforeRow)) {
                    // A section's header: it folded its rows away. Unfolded again, the next row.
                    clickRow(alive, index);
                    settle();
                    continue;
                }
                // The row may open its record's sheet (a task's), whose Edit button edits it.
                const QPointer<QWidget> detail = openedSince(beforeRow);
                QWidget *scope = detail ? detail.data() : page.data();
                // The sheets the record's detail opens from inside it, once per tab and run.
                for (const InnerSheet &inner : innerSheets()) {
                    if (inner.tab != row.value || inner.inEditSheet || innerTried.contains(&inner) || !alive)
                        continue;
                    if (tourInnerSheet(tour, scope, inner.words, name,
                            detail ? u"in the record's sheet"_s : u"in the record's detail"_s))
                        innerTried.append(&inner);
                }
                if (QAbstractButton *edit = scope && alive ? buttonSaying(scope, edits) : nullptr) {
                    const QPointer<QAbstractButton> button(edit);
                    opened = tryEdit(
                        u"%1: edit sheet (\"%2\"%3)"_s.arg(
                            name, wordsOf(edit), detail ? u" in the record's sheet"_s : QString()),
                        [button] {
                            if (button)
                                button->click();
                        },
                        // An Edit button in a record's sheet turns that sheet to its form in place.
                        detail != nullptr);
                }
                if (!opened && !detail && alive) {
                    if (const int x = controlAcrossRow(alive, index, edits); x >= 0) {
                        opened = tryEdit(
                            u"%1: edit sheet (the row's pencil)"_s.arg(name),
                            [alive, index, x] {
                                if (alive)
                                    clickRow(alive, index, x);
                            },
                            false);
                    }
                }
                // The compliance logs' rows draw their pencil without a tooltip: pointed at where
                // their delegate draws it.
                auto *logRows = !opened && !detail && alive
                    ? qobject_cast<LogRowDelegate *>(alive->itemDelegateForIndex(index))
                    : nullptr;
                if (logRows) {
                    const QRect pencil = logRows->buttonRect(alive->visualRect(index), LogRowDelegate::Button::edit);
                    if (!pencil.isEmpty()) {
                        opened = tryEdit(
                            u"%1: edit sheet (the row's pencil)"_s.arg(name),
                            [alive, at = pencil.center()] {
                                if (alive)
                                    QTest::mouseClick(alive->viewport(), Qt::LeftButton, {}, at);
                            },
                            false);
                    }
                }
                if (!opened && !detail && alive) {
                    if (const QPointer<QAction> entry = editEntryOf(alive, index, edits)) {
                        opened = tryEdit(
                            u"%1: edit sheet (\"%2\" of the row's menu)"_s.arg(name, entry->text().remove(u'&')),
                            [entry] {
                                if (entry)
                                    entry->trigger();
                            },
                            false);
                    }
                }
                // The sheets the edit sheet opens from inside it.
                if (QWidget *editSheet = !opened ? nullptr : (detail ? detail.data() : openedSince(beforeRow))) {
                    for (const InnerSheet &inner : innerSheets()) {
                        if (inner.tab == row.value && inner.inEditSheet && !innerTried.contains(&inner)
                            && tourInnerSheet(tour, editSheet, inner.words, name, u"in the edit sheet"_s))
                            innerTried.append(&inner);
                    }
                }
                closeWindowsBut(before);
                if (!page)
                    break;
            }
            if (opened || !page)
                break;
        }
        // The calendar's events are cards of the day panel: the day of one chosen, its card clicked.
        auto *calendar = page && !opened ? qobject_cast<CalendarFullView *>(page.data()) : nullptr;
        if (!calendar && page && !opened && row.value == AppTab::calendar)
            calendar = page->findChild<CalendarFullView *>();
        if (calendar) {
            if (const std::optional<QUuid> id = firstOfVessel<CalendarEvent>(shell.store())) {
                calendar->selectDay(shell.store().collection<CalendarEvent>().find(*id)->startDate);
                QElapsedTimer waited;
                waited.start();
                QPointer<CalendarEventCard> card;
                while (!card && waited.elapsed() < 5'000) {
                    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                    settle();
                    for (CalendarEventCard *shown : calendar->findChildren<CalendarEventCard *>()) {
                        if (shown->isVisible())
                            card = shown;
                    }
                }
                if (card) {
                    opened = tryEdit(
                        u"%1: edit sheet (the event's card in the day panel)"_s.arg(name),
                        [card] {
                            if (card)
                                QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
                        },
                        false);
                }
                closeWindowsBut(before);
                if (calendar)
                    calendar->closeDayPanel();
            }
        }
        for (const InnerSheet &inner : innerSheets()) {
            if (inner.tab == row.value && !innerTried.contains(&inner))
                tour.notFound(name + u": no "_s + inner.words.pattern().mid(1).remove(u"\\b"_s)
                    + (inner.inEditSheet ? u" in the edit sheet"_s : u" in the record's detail"_s));
        }
        if (!opened) {
            tour.notFound(name + u": no record's edit sheet"_s);
            if (qEnvironmentVariableIsSet("CORVANTA_BENCH_TRACE") && page)
                std::fprintf(stderr, "  %s offers, a row chosen: %s\n", qPrintable(name), qPrintable(buttonsOf(page)));
        }
        closeWindowsBut(before);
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
    HistoryView *history = screenOf<HistoryView>(page);
    if (!history)
        return;
    // The page's first rows, worked out away, are in before the first change.
    QElapsedTimer waited;
    waited.start();
    waitUntilFilled(history, waited);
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

// "--tour-runs N": the tour's runs; Statistics is opened ten times besides.
// After the other figures the tour goes round once by default, which keeps the whole run to a few
// minutes; alone it goes round three times.
int tourRuns(const QStringList &options, int fallback = 3)
{
    const qsizetype at = options.indexOf(u"--tour-runs"_s);
    return at >= 0 && at + 1 < options.size() ? std::max(1, options[at + 1].toInt()) : fallback;
}

// The tour's options, handed on to the window's process.
QStringList tourOptions(const QStringList &arguments)
{
    QStringList options;
    for (const QString &flag : {u"--tour-only"_s, u"--no-tour"_s, u"--tour-record-sheets"_s}) {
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

void screenTour(
    Shell &shell, AppViewModel &store, int runs, int statisticsRuns, const QString &only = {}, bool sheetsOnly = false)
{
    const QString loadBefore = runfigures::loadAverage();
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
    if (sheetsOnly) {
        for (int run = 0; run < runs; ++run)
            tourRecordSheets(tour, shell, toured);
        shell.showTab(AppTab::home);
        settle();
        tour.print(loadBefore);
        return;
    }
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
            // A page that fills in after it is shown is shown once it has.
            const std::function<bool()> filled = row.value == AppTab::dashboard
                ? statisticsFilled
                : std::function<bool()>([&page] { return !stillFilling(page); });
            tour.measure(
                name, [&] { page = shell.showTab(row.value); }, filled);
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
        tourRecordSheets(tour, shell, toured);
        if (only.isEmpty())
            tourSheets(tour, shell, store);
    }
    shell.showTab(AppTab::home);
    settle();
    tour.print(loadBefore);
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

        {"Admin", AppTab::admin, [](AppViewModel &, QWidget *page, int r) { return adminEdit(page, 7 * r, r); }},
    };
    constexpr int editsPerRun = 9;
    // Per tab, one value of each run.
    struct Figures {
        QList<double> firstShow, firstEdit, slowestEdit, longestStall;
    };
    QList<Figures> figures(tabs.size());
    const QString loadBefore = runfigures::loadAverage();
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
            // Shown is once the page has filled in (History's rows, Tasks' list, Admin's users).
            waitUntilFilled(page, t);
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
    using namespace runfigures;
    std::printf("every tab, %d run(s) of %d edits each (min/median/max over the runs, ms; load %s before, %s "
                "after; goals at 4x: first show < 500 ms, every edit < 16 ms, every stall < 50 ms; \"met\" counts "
                "the runs that met all three)\n",
        runs, editsPerRun, qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("%-12s %-20s %-20s %-22s %-20s %s\n", "tab", "first show", "first edit", "slowest edit of a run",
        "longest stall", "met");
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const Figures &f = figures[i];
        qsizetype met = 0;
        QStringList missed;
        for (qsizetype r = 0; r < f.slowestEdit.size(); ++r) {
            const bool shown = f.firstShow.value(r) < 500;
            const bool edited = f.slowestEdit[r] < 16;
            const bool smooth = f.longestStall.value(r) < 50;
            met += shown && edited && smooth;
        }
        if (!f.firstShow.isEmpty() && *std::max_element(f.firstShow.begin(), f.firstShow.end()) >= 500)
            missed.append(u"show"_s);
        if (!f.slowestEdit.isEmpty() && *std::max_element(f.slowestEdit.begin(), f.slowestEdit.end()) >= 16)
            missed.append(u"edit"_s);
        if (!f.longestStall.isEmpty() && *std::max_element(f.longestStall.begin(), f.longestStall.end()) >= 50)
            missed.append(u"stall"_s);
        std::printf("%-12s %-20s %-20s %-22s %-20s %lld/%lld%s\n", tabs[i].name, qPrintable(spread(f.firstShow)),
            qPrintable(spread(f.firstEdit)), qPrintable(spread(f.slowestEdit)), qPrintable(spread(f.longestStall)),
            static_cast<long long>(met), static_cast<long long>(f.slowestEdit.size()),
            missed.isEmpty() ? "" : qPrintable(u"  <-- over: "_s + missed.join(u", "_s)));
    }
}

// "--edit-runs N" (default 1): the rounds of every tab's edits.
int editRuns(const QStringList &options)
{
    const qsizetype at = options.indexOf(u"--edit-runs"_s);
    return at >= 0 && at + 1 < options.size() ? std::max(1, options[at + 1].toInt()) : 1;
}

// "--window-runs N" (default 10): the runs of each of Home's freezes.
int windowRuns(const QStringList &options)
{
    const qsizetype at = options.indexOf(u"--window-runs"_s);
    return at >= 0 && at + 1 < options.size() ? std::max(1, options[at + 1].toInt()) : 10;
}

// The edits' and Home's options, handed on to the window's process.
QStringList editOptions(const QStringList &arguments)
{
    QStringList options;
    if (arguments.contains(u"--edits-only"_s))
        options.append(u"--edits-only"_s);
    for (const QString &option : {u"--edit-runs"_s, u"--window-runs"_s}) {
        if (const qsizetype at = arguments.indexOf(option); at > 0 && at + 1 < arguments.size())
            options += {arguments[at], arguments[at + 1]};
    }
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
    // The user is the platform's administrator too: the Admin tab lists the fleet's crew (below).
    setAdministratorEmailSetting(u"captain@example.org"_s);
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
    AdminClient::setShared(std::make_unique<AdminClient>(u"http://127.0.0.1"_s, "bench-admin-key",
        std::make_shared<BenchAdminBackEnd>(u"captain@example.org"_s, store.collection<CrewMember>().items()),
        [] { return std::optional<QString>(u"bench-access-token"_s); }));
    ContentView *content = window.contentView();
    auto *home = window.findChild<HomeDashboardView *>();
    if (!home) {
        std::printf("the window did not open on Home\n");
        return 1;
    }
    std::printf("window in this process: %lld tasks, %lld ship's log entries, %lld widgets alive on Home\n",
        static_cast<long long>(store.tasks().size()), static_cast<long long>(store.shipsLog().size()),
        static_cast<long long>(QApplication::allWidgets().size()));
    if (options.contains(u"--tour-only"_s) || options.contains(u"--tour-record-sheets"_s)) {
        screenTour(*Shell::of(content), store, tourRuns(options), 10, tourScreens(options),
            options.contains(u"--tour-record-sheets"_s));
        return 0;
    }
    if (options.contains(u"--edits-only"_s)) {
        reportTabEdits(store, content, editRuns(options));
        return 0;
    }

    // 2. Freezes on Home, each `--window-runs` times.
    const int runs = windowRuns(options);
    QString loadBefore = runfigures::loadAverage();
    QList<Stall> ticks;
    for (int i = 0; i < runs; ++i)
        ticks.append(longestStall([home] { home->tick(); }));
    printStalls("Home, the minute tick", ticks, loadBefore);

    QRandomGenerator rng(19);
    QList<Stall> pulls;
    QList<double> applyMs; // the store's assign with every slot it reaches (the screens' own work within it)
    QList<double> saveMs; // the run's save of the local copy
    loadBefore = runfigures::loadAverage();
    for (int round = 0; round < runs; ++round) {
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
    printStalls("Home, a sync applying a pull (230 tasks, 50 log entries, then the run's save)", pulls, loadBefore);
    std::printf("    of the work: the store's assign with every slot it reaches %s ms; the save %s ms\n",
        qPrintable(runfigures::spread(applyMs)), qPrintable(runfigures::spread(saveMs)));

    QList<Stall> switches;
    loadBefore = runfigures::loadAverage();
    for (int i = 1; i <= runs; ++i) {
        const QUuid id = store.vessels()[i % store.vessels().size()].id;
        switches.append(longestStall([&store, id] { store.setSelectedVesselID(id); }));
    }
    printStalls("Home, switching the selected vessel", switches, loadBefore);
    // The tabs' figures below are of the vessel the window opened on.
    store.setSelectedVesselID(store.vessels().first().id);
    settle();

    reportTabEdits(store, content, editRuns(options));
    Shell *shell = Shell::of(content);
    if (!options.contains(u"--no-tour"_s))
        screenTour(*shell, store, tourRuns(options, 1), 10, tourScreens(options));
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
    const int runs = option(u"--runs"_s, 10);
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
    if (!arguments.contains(u"--tour-only"_s) && !arguments.contains(u"--edits-only"_s)
        && !arguments.contains(u"--tour-record-sheets"_s))
        reportRealBinary(dataSet.path(), scale, runs, binary);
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
