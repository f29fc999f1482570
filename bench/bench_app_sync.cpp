// The application's window synchronising a fleet with corvanta-cloud. The cloud is seeded through
// its REST interface in bulk with the fleet of the window benchmarks (FleetCollections.h) times
// `--scale N` (default 1), every collection, tasks with due dates, and photos of tasks, guests and
// vessels in storage. Then the real application binary (offscreen, with the probe plugin in it;
// probe/PaintProbe.cpp) is measured:
//
//  1. First sign-in on a new computer: an empty data folder that holds only the session. Reports
//     the first run's time (from the process start and from the sync indicator's showing), the
//     longest freeze of the event loop from the window's first paint to the run's end and in the
//     10 s after it (the launch sweep's run and the photo downloads fall there), resident memory
//     (the peak at the run's end, and 10 s after), and the progress the header showed. Beside it,
//     bench_sync's first pull of its own rows (`bench_sync --first-pull-only`), a store without a
//     window.
//  2. The steady state: the application on a copy of the folder that run left, with the cloud out
//     of reach, settled 10 s after Home was filled: its resident memory.
//  3. A start on the folder that run left, with the cloud: the shell's first paint and Home filled,
//     then, once its own syncs have ended, three runs with nothing changed on either side (the
//     administrator's Force Sync), each timed, beside the same listing GETs sent straight to the
//     server one after another; the peak memory after the three, against the steady state.
//  4. On Home, a run pulling what another device did: 1 % of the tasks changed, a few added and
//     removed on the server. Reports the run's longest freeze.
//
// A user meets the worst of many runs, so figures 1, 3 and 4 are each made `--runs N` times (default
// 10) and reported run by run and as min/median/max, with the machine's load (/proc/loadavg) beside
// each run: the first sign-in on a fresh folder each time, N runs with nothing changed, N pulls of a
// fresh set of changes.
//
// It never fails on time. `--keep` keeps the data folders; `--first-only` stops after the first
// sign-ins; `--runs N` sets the number of runs; `--binary <path>` starts another build
// of the application; `--serve` seeds the cloud, writes the new computer's folder and keeps the
// cloud running (until stopped) for the application to be started on it by hand. Run it with four
// cores to itself (`taskset -c 0-3`): the figures are the machine's.

#include "BenchTiming.h"
#include "FleetCollections.h"
#include "ProbedApp.h"
#include "RunFigures.h"
#include "SyncDevices.h"

#include "app/ContentView.h"
#include "cloud/rows/SBBunkeringRow.h"
#include "cloud/rows/SBCalendarEventRow.h"
#include "cloud/rows/SBContactRow.h"
#include "cloud/rows/SBCrewMemberRow.h"
#include "cloud/rows/SBDocumentRow.h"
#include "cloud/rows/SBEquipmentRow.h"
#include "cloud/rows/SBGMDSSTestLogRow.h"
#include "cloud/rows/SBGuestProfileRow.h"
#include "cloud/rows/SBISMRecordRow.h"
#include "cloud/rows/SBMarpolRecordRow.h"
#include "cloud/rows/SBSavedWaypointRow.h"
#include "cloud/rows/SBServiceLogRow.h"
#include "cloud/rows/SBShipsLogRow.h"
#include "cloud/rows/SBSubscriptionAccountRow.h"
#include "cloud/rows/SBTaskRow.h"
#include "cloud/rows/SBVesselProfileRow.h"
#include "cloud/rows/SBVesselRow.h"
#include "cloud/rows/SBVoyagePlanRow.h"
#include "cloud/rows/SBWorkOrderRow.h"
#include "cloud/rows/SBYardPeriodRow.h"
#include "cloud/sync/SyncErrors.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString email = u"captain@example.org"_s;
const QString password = u"bench password 1"_s;
// Nothing listens there: the back end's services (weather, invitations) fail at once.
const QString closedPort = u"http://127.0.0.1:9"_s;

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// "min/median/max" of `values`, and the values in their order.
QString spread(const QList<double> &values, int decimals = 1)
{
    if (values.isEmpty())
        return u"none"_s;
    QStringList each;
    for (double v : values)
        each.append(QString::number(v, 'f', decimals));
    return u"%1/%2/%3 (%4)"_s.arg(*std::min_element(values.begin(), values.end()), 0, 'f', decimals)
        .arg(median(values), 0, 'f', decimals)
        .arg(*std::max_element(values.begin(), values.end()), 0, 'f', decimals)
        .arg(each.join(u", "_s));
}

// The machine's load over the last minute, as /proc/loadavg gives it.
QString load()
{
    QFile file(u"/proc/loadavg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return u"?"_s;
    return QString::fromLatin1(file.readLine()).section(u' ', 0, 0);
}

// --- The cloud -------------------------------------------------------------------------------------

// Writes `records` as rows, a thousand to a request.
template <typename Record>
bool seed(SupabaseClient &client, const QList<Record> &records, const QString &user, const QString &account)
{
    if (records.isEmpty())
        return true;
    using Row = std::remove_cvref_t<decltype(toRow(records.first(), user, account).value())>;
    const QString table = QString(Row::tableName);
    for (qsizetype start = 0; start < records.size(); start += 1000) {
        QByteArray body = "[";
        for (qsizetype i = start; i < std::min(records.size(), start + 1000); ++i) {
            auto row = toRow(records[i], user, account);
            if (!row) {
                std::printf(
                    "seeding %s: a row cannot be written: %s\n", qPrintable(table), qPrintable(row.error().message()));
                return false;
            }
            if (i > start)
                body += ',';
            body += SupabaseClient::encodeCloud(*row);
        }
        body += ']';
        const auto sent = run(client.upsertJSON(body, table));
        if (sent.error) {
            std::printf("seeding %s failed: %s\n", qPrintable(table), qPrintable(syncErrorDescription(sent.error)));
            return false;
        }
    }
    return true;
}

QByteArray photoBytes()
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 800, 600);
    gradient.setColorAt(0, QColor(20, 60, 120));
    gradient.setColorAt(1, QColor(220, 200, 160));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    for (int i = 0; i < 40; ++i)
        painter.drawLine(i * 20, 0, 800 - i * 20, 600);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

bool seedCloud(SyncDevice &device, const FleetCollections &d)
{
    SupabaseClient &client = *device.client;
    const QString user = device.userID();
    const QString account = device.account;
    QList<WorkOrder> orders;
    for (const YardPeriod &period : d.yardPeriods)
        orders.append(period.workOrders);
    const bool rows = seed(client, d.core.vessels, user, account) && seed(client, d.vesselProfiles, user, account)
        && seed(client, d.core.tasks, user, account) && seed(client, d.core.logs, user, account)
        && seed(client, d.core.shipsLog, user, account) && seed(client, d.bunkering, user, account)
        && seed(client, d.documents, user, account) && seed(client, d.contacts, user, account)
        && seed(client, d.equipment, user, account) && seed(client, d.voyagePlans, user, account)
        && seed(client, d.waypoints, user, account) && seed(client, d.crew, user, account)
        && seed(client, d.guests, user, account) && seed(client, d.events, user, account)
        && seed(client, d.ismRecords, user, account) && seed(client, d.marpol, user, account)
        && seed(client, d.gmdss, user, account) && seed(client, d.subscriptions, user, account)
        && seed(client, d.yardPeriods, user, account) && seed(client, orders, user, account);
    if (!rows)
        return false;
    const QByteArray photo = photoBytes();
    for (const FleetCollections::PhotoFile &file : d.photoFiles) {
        // Guest photos are stored under the path the record names; the others under the account.
        const QString path = file.bucket == u"guest-documents"_s ? file.path : account + u'/' + file.path;
        const QByteArray bytes = photo;
        const auto sent = run(client.uploadFile(file.bucket, path, bytes, u"image/jpeg"_s));
        if (sent.error) {
            std::printf("uploading %s/%s failed: %s\n", qPrintable(file.bucket), qPrintable(path),
                qPrintable(syncErrorDescription(sent.error)));
            return false;
        }
    }
    return true;
}

// A session of its own for the application: the server turns a refresh token away once used, so
// the benchmark's client and the application never share one.
struct Session {
    QString accessToken, refreshToken, userID;
};
std::optional<Session> signInForApplication(const SyncCloud &cloud)
{
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    std::unique_ptr<SessionStore> session = SessionStore::inMemory(defaults.get());
    SupabaseClient client(CloudConfig {cloud.url(), cloud.anonKey()}, SupabaseClient::makeSession(), session.get());
    if (run(client.signIn(email, password)).error)
        return std::nullopt;
    return Session {session->accessToken().value_or(QString()), session->refreshToken().value_or(QString()),
        session->userID().value_or(QString())};
}

// A new computer: the data folder holds the session alone, with the user past the terms, the
// wizard and the tour (which the first sign-in would otherwise show before the records).
bool writeSignedInFolder(const QString &folder, const Session &session, const SyncCloud &cloud)
{
    QDir().mkpath(folder);
    std::unique_ptr<UserDefaults> defaults = UserDefaults::open(QDir(folder).filePath(u"defaults.sqlite"_s));
    if (!defaults)
        return false;
    defaults->setString(u"sb_access_token"_s, session.accessToken);
    defaults->setString(u"sb_refresh_token"_s, session.refreshToken);
    defaults->setString(u"sb_user_id"_s, session.userID);
    defaults->setString(u"sb_user_email"_s, email);
    defaults->setBoolean(u"termsAccepted_"_s + session.userID, true);
    defaults->setBoolean(u"onboardingComplete_"_s + session.userID, true);
    defaults->setBoolean(ContentView::featureTourKey, true);
    QFile key(QDir(folder).filePath(u"anon.key"_s));
    if (!key.open(QIODevice::WriteOnly))
        return false;
    key.write(cloud.anonKey().toUtf8());
    return true;
}

QStringList applicationArguments(const QString &folder, const SyncCloud &cloud)
{
    return {u"--data-dir"_s, folder, u"--no-splash"_s, u"--cloud-url"_s, cloud.url(), u"--anon-key-file"_s,
        QDir(folder).filePath(u"anon.key"_s), u"--backend-url"_s, closedPort, u"--admin-email"_s, email,
        u"--quit-after"_s, u"7200000"_s};
}

QString gapsText(const QList<std::pair<double, double>> &gaps, double from)
{
    QStringList texts;
    for (const auto &[at, gap] : gaps)
        texts.append(u"%1 ms at %2 s"_s.arg(gap, 0, 'f', 0).arg((at - from) / 1000.0, 0, 'f', 1));
    if (texts.size() > 12)
        texts = texts.mid(0, 12) << u"…"_s;
    return texts.isEmpty() ? u"none"_s : texts.join(u", "_s);
}

// The listing GETs of a run (every record table's ids and stamps, in the order its step asks),
// sent one after another, each answered before the next leaves. Milliseconds.
double rawListingMs(SupabaseClient &client, const QString &account)
{
    const QList<std::pair<QString, QString>> listings {{u"vessels"_s, u"sort_order.asc,name.asc"_s},
        {u"vessel_profiles"_s, QString()}, {u"maintenance_tasks"_s, QString()},
        {u"service_logs"_s, u"completed_date.desc"_s}, {u"ships_log"_s, u"date.desc"_s},
        {u"bunkering_records"_s, u"date.desc"_s}, {u"ship_documents"_s, QString()}, {u"ship_contacts"_s, QString()},
        {u"equipment"_s, QString()}, {u"voyage_plans"_s, u"date_created.desc"_s}, {u"saved_waypoints"_s, QString()},
        {u"crew_members"_s, QString()}, {u"guest_profiles"_s, QString()}, {u"calendar_events"_s, u"start_date.asc"_s},
        {u"ism_records"_s, u"completed_date.desc"_s}, {u"marpol_records"_s, u"date.desc"_s},
        {u"gmdss_test_logs"_s, u"date.desc"_s}, {u"ism_check_definitions"_s, QString()},
        {u"subscription_accounts"_s, QString()}};
    QElapsedTimer clock;
    clock.start();
    for (const auto &[table, order] : listings) {
        QString query = u"select=id,updated_at&account_id=eq."_s + account;
        if (!order.isEmpty())
            query += u"&order="_s + order;
        const std::optional<QString> filter = query;
        const auto body = run(client.selectBody(table, filter));
        if (body.error)
            std::printf("  the listing of %s failed\n", qPrintable(table));
    }
    return ms(clock);
}

struct Run {
    double ms = 0; // from the trigger (or the indicator's showing) to its hiding
    double longestGap = 0;
    double peakMB = 0;
    double residentMB = 0;
    double endedAt = 0; // on the probe's clock
};

// Triggers a run by the administrator's Force Sync and waits for its end.
std::optional<Run> forcedRun(ProbedApp &app, int timeoutMs)
{
    const double after = app.lines().isEmpty() ? -1 : app.lines().last().at;
    app.send("trigger admin/forceSync");
    const std::optional<ProbedApp::Line> triggered = app.waitFor(u"triggered"_s, 30'000, after);
    if (!triggered)
        return std::nullopt;
    const std::optional<ProbedApp::Line> busy = app.waitFor(u"busy"_s, 30'000, triggered->at - 1);
    if (!busy)
        return std::nullopt;
    const std::optional<ProbedApp::Line> idle = app.waitFor(u"idle"_s, timeoutMs, busy->at);
    if (!idle)
        return std::nullopt;
    app.idle(300); // what the run's end leaves for the next turns
    const std::optional<ProbedApp::Line> settled = app.mark();
    const double to = settled ? settled->at : idle->at;
    return Run {
        idle->at - triggered->at, app.longestGap(triggered->at, to), idle->number(1), idle->number(0), idle->at};
}

// bench_sync's first pull, the engine's own figure without a window.
void reportBenchSyncBeside(int scale)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).dir().filePath(u"bench_sync"_s);
    if (!QFileInfo::exists(program))
        return;
    QProcess bench;
    bench.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bench.start(program, {u"--scale"_s, QString::number(scale), u"--first-pull-only"_s});
    if (!bench.waitForFinished(3'600'000))
        return;
    const QStringList lines = QString::fromUtf8(bench.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(u"first run on an empty device"_s) || line.contains(u"longest the event loop"_s))
            std::printf("beside it, bench_sync --first-pull-only: %s\n", qPrintable(line.trimmed()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QLoggingCategory::setFilterRules(u"sync.info=false\nsync.warning=false"_s);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype scaleAt = arguments.indexOf(u"--scale"_s);
    const int scale = scaleAt > 0 && scaleAt + 1 < arguments.size() ? std::max(1, arguments[scaleAt + 1].toInt()) : 1;
    const qsizetype binaryAt = arguments.indexOf(u"--binary"_s);
    const QString binary
        = binaryAt > 0 && binaryAt + 1 < arguments.size() ? arguments[binaryAt + 1] : ProbedApp::defaultBinary();
    if (binary.isEmpty()) {
        std::printf("(build the corvanta and corvanta_paint_probe targets to start the real application)\n");
        return 0;
    }
    const qsizetype runsAt = arguments.indexOf(u"--runs"_s);
    const int runs = runsAt > 0 && runsAt + 1 < arguments.size() ? std::max(1, arguments[runsAt + 1].toInt()) : 10;
    std::printf("scale %dx, %d runs of each figure\n", scale, runs);

    SyncCloud cloud;
    if (!cloud.start(email, password)) {
        std::printf("corvanta-cloud did not start: %s\n", qPrintable(cloud.why()));
        return 0;
    }
    SyncDevice seeder;
    if (!seeder.signIn(cloud, email, password)) {
        std::printf("sign-in failed\n");
        return 0;
    }
    QElapsedTimer clock;
    clock.start();
    const FleetCollections fleet = makeFleetCollections(scale, ExtraCounts(), true, true, seeder.userID());
    if (!seedCloud(seeder, fleet))
        return 0;
    std::printf("the cloud holds %lld records and %lld photos (seeded in %.1f s)\n",
        static_cast<long long>(fleet.recordCount()), static_cast<long long>(fleet.photoFiles.size()),
        ms(clock) / 1000.0);

    QTemporaryDir folders(QDir::currentPath() + u"/bench-app-sync-XXXXXX"_s);
    if (arguments.contains(u"--keep"_s)) {
        folders.setAutoRemove(false);
        std::printf("data folders kept in %s\n", qPrintable(folders.path()));
    }
    const QString probeArguments = u"paint=headerBar:paint=homeDashboard:busy=syncing:text=syncProgress:commands"_s;
    if (arguments.contains(u"--serve"_s)) {
        // The seeded cloud and a new computer's folder for it, for a profiler by hand.
        const QString folder = folders.filePath(u"computer"_s);
        const std::optional<Session> session = signInForApplication(cloud);
        if (!session || !writeSignedInFolder(folder, *session, cloud)) {
            std::printf("the application's session could not be made\n");
            return 0;
        }
        std::printf("serving until stopped; start the application with:\n  %s %s\n", qPrintable(binary),
            qPrintable(applicationArguments(folder, cloud).join(u' ')));
        folders.setAutoRemove(false);
        return QCoreApplication::exec();
    }

    // 1. The first sign-in, `runs` times, each on a new computer's folder of its own.
    QString folder;
    {
        QList<double> runSeconds, during, after, peaks, settledMB;
        QStringList loads;
        for (int r = 0; r < runs; ++r) {
            folder = folders.filePath(u"computer-%1"_s.arg(r + 1));
            const std::optional<Session> session = signInForApplication(cloud);
            if (!session || !writeSignedInFolder(folder, *session, cloud)) {
                std::printf("the application's session could not be made\n");
                return 0;
            }
            const QString loadBefore = load();
            ProbedApp app;
            const QString stderrFile = folders.filePath(u"first-%1.stderr.txt"_s.arg(r + 1));
            app.start(binary, applicationArguments(folder, cloud), probeArguments, stderrFile);
            const std::optional<ProbedApp::Line> shell = app.waitFor(u"painted"_s, 120'000);
            const std::optional<ProbedApp::Line> busy = app.waitFor(u"busy"_s, 120'000);
            const std::optional<ProbedApp::Line> idle
                = busy ? app.waitFor(u"idle"_s, 3'600'000, busy->at) : std::optional<ProbedApp::Line>();
            if (!shell || !busy || !idle) {
                std::printf("the first sign-in did not run to its end (see %s)\n", qPrintable(stderrFile));
                return 0;
            }
            app.idle(10'000);
            const std::optional<ProbedApp::Line> mark = app.mark();
            const double afterAt = mark ? mark->at : idle->at + 10'000;
            runSeconds.append((idle->at - busy->at) / 1000.0);
            during.append(app.longestGap(shell->at, idle->at));
            after.append(app.longestGap(idle->at, afterAt));
            peaks.append(idle->number(1));
            settledMB.append(mark ? mark->number(0) : 0.0);
            loads.append(loadBefore + u'-' + load());
            std::printf("  first sign-in %d (load %s): the run %.1f s (%.1f s after the start); longest freeze %.1f "
                        "ms, %.1f ms in the 10 s after; peak %.0f MB, %.0f MB 10 s after\n",
                r + 1, qPrintable(loads.last()), runSeconds.last(), idle->at / 1000.0, during.last(), after.last(),
                peaks.last(), settledMB.last());
            const auto over = app.gapsOver(50, shell->at, idle->at);
            const auto overAfter = app.gapsOver(50, idle->at, afterAt);
            if (!over.isEmpty() || !overAfter.isEmpty())
                std::printf("    freezes over 50 ms: during the run %s; after it %s\n",
                    qPrintable(gapsText(over, busy->at)), qPrintable(gapsText(overAfter, idle->at)));
            if (r == runs - 1) {
                QStringList progress;
                for (const ProbedApp::Line &line : app.lines()) {
                    if (line.word == u"text"_s)
                        progress.append(line.fields.value(1));
                }
                const QString range = progress.isEmpty()
                    ? QString()
                    : u", from \u201c"_s + progress.first() + u"\u201d to \u201c"_s + progress.last() + u"\u201d"_s;
                std::printf("  the header showed %lld texts of progress%s\n", static_cast<long long>(progress.size()),
                    qPrintable(range));
            }
            app.stop();
            app.save(folders.filePath(u"first-%1.probe.txt"_s.arg(r + 1)));
        }
        std::printf("first sign-in on a new computer, %d runs (min/median/max; loads %s):\n", runs,
            qPrintable(loads.join(u", "_s)));
        std::printf("  the run: %s s\n", qPrintable(spread(runSeconds)));
        std::printf("  longest freeze from the first paint to the run's end: %s ms   %s\n", qPrintable(spread(during)),
            qPrintable(runfigures::goalText(during, 50)));
        std::printf("  longest freeze in the 10 s after: %s ms   %s\n", qPrintable(spread(after)),
            qPrintable(runfigures::goalText(after, 50)));
        std::printf("  resident memory: peak at the run's end %s MB; 10 s after %s MB   (targets at 4x: < 600 MB, "
                    "< 350 MB; peak < 250 MB at 1x; under 600 MB in %lld and under 250 MB in %lld of %lld runs)\n",
            qPrintable(spread(peaks, 0)), qPrintable(spread(settledMB, 0)),
            static_cast<long long>(runfigures::metCount(peaks, [](double mb) { return mb < 600; })),
            static_cast<long long>(runfigures::metCount(peaks, [](double mb) { return mb < 250; })),
            static_cast<long long>(peaks.size()));
    }
    if (arguments.contains(u"--first-only"_s))
        return 0;
    reportBenchSyncBeside(scale);

    // 2. The steady state: the application on a copy of that folder with the cloud out of reach, its
    // records loaded and its window shown, settled.
    double steadyMB = 0;
    {
        const QString offline = folders.filePath(u"offline"_s);
        QDir().mkpath(offline);
        for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files))
            QFile::copy(entry.filePath(), QDir(offline).filePath(entry.fileName()));
        QStringList offlineArguments = applicationArguments(offline, cloud);
        offlineArguments[offlineArguments.indexOf(u"--cloud-url"_s) + 1] = closedPort;
        ProbedApp app;
        app.start(binary, offlineArguments, probeArguments, folders.filePath(u"offline.stderr.txt"_s));
        if (app.waitFor(u"painted"_s, 600'000, -1,
                [](const ProbedApp::Line &line) { return line.fields.value(0) == u"homeDashboard"_s; })) {
            app.idle(10'000);
            if (const std::optional<ProbedApp::Line> settled = app.mark())
                steadyMB = settled->number(0);
        }
        app.stop();
    }
    std::printf("the steady state: %.0f MB resident (the application on that copy with the cloud out of reach, "
                "settled 10 s after Home)\n",
        steadyMB);

    // 3. A start on that copy with the cloud, and `runs` runs with nothing changed.
    ProbedApp app;
    app.start(binary, applicationArguments(folder, cloud), probeArguments, folders.filePath(u"second.stderr.txt"_s));
    const auto painted = [](const QString &target) {
        return [target](const ProbedApp::Line &line) { return line.fields.value(0) == target; };
    };
    const std::optional<ProbedApp::Line> shell = app.waitFor(u"painted"_s, 600'000, -1, painted(u"headerBar"_s));
    const std::optional<ProbedApp::Line> home = app.waitFor(u"painted"_s, 600'000, -1, painted(u"homeDashboard"_s));
    if (!shell || !home) {
        std::printf("the start on the synced copy never painted Home\n");
        return 0;
    }
    std::printf("a start on that copy: the shell painted at %.0f ms, Home filled at %.0f ms (the application's "
                "clock)\n",
        shell->at, home->at);
    // Its own runs: the one at start and the launch sweep after it.
    double ranUntil = -1;
    for (int i = 0; i < 2; ++i) {
        if (const std::optional<ProbedApp::Line> busy = app.waitFor(u"busy"_s, 30'000, ranUntil)) {
            if (const std::optional<ProbedApp::Line> idle = app.waitFor(u"idle"_s, 1'800'000, busy->at))
                ranUntil = idle->at;
        }
    }
    app.idle(5'000);
    if (const std::optional<ProbedApp::Line> settled = app.mark())
        std::printf(
            "  settled after its own runs: %.0f MB resident (peak %.0f MB)\n", settled->number(0), settled->number(1));

    {
        QList<double> runSeconds, gaps;
        QStringList loads;
        for (int i = 0; i < runs; ++i) {
            const QString loadBefore = load();
            if (const std::optional<Run> r = forcedRun(app, 1'800'000)) {
                runSeconds.append(r->ms / 1000.0);
                gaps.append(r->longestGap);
                loads.append(loadBefore + u'-' + load());
            }
        }
        QList<double> raws;
        for (int i = 0; i < 3; ++i)
            raws.append(rawListingMs(*seeder.client, seeder.account) / 1000.0);
        const double raw = median(raws);
        std::printf("  %lld runs with nothing changed (loads %s):\n", static_cast<long long>(runSeconds.size()),
            qPrintable(loads.join(u", "_s)));
        std::printf("    each run: %s s; the same listing GETs straight: %s s; ratio of the medians %.2f   (target "
                    "<= 1.5; %lld of %lld runs within 1.5 times the median GETs)\n",
            qPrintable(spread(runSeconds, 2)), qPrintable(spread(raws, 2)), raw > 0 ? median(runSeconds) / raw : 0.0,
            static_cast<long long>(runfigures::metCount(runSeconds, [raw](double s) { return s <= 1.5 * raw; })),
            static_cast<long long>(runSeconds.size()));
        std::printf("    longest freeze: %s ms   %s; %s (the yard step's own goal)\n", qPrintable(spread(gaps)),
            qPrintable(runfigures::goalText(gaps, 50)), qPrintable(runfigures::goalText(gaps, 16)));
    }
    app.idle(2'000);
    if (const std::optional<ProbedApp::Line> now = app.mark())
        std::printf("  after start and the runs: peak %.0f MB, %.0f MB resident; the peak is %.2f times the steady "
                    "state   (target < 2)\n",
            now->number(1), now->number(0), steadyMB > 0 ? now->number(1) / steadyMB : 0.0);

    // 4. On Home, `runs` pulls of what another device did, each a fresh set of changes.
    {
        QList<double> runSeconds, gaps;
        QStringList loads;
        const QList<MaintenanceTask> &tasks = fleet.core.tasks;
        QSet<QUuid> removed;
        for (int r = 0; r < runs; ++r) {
            QList<MaintenanceTask> elsewhere;
            for (int i = 0; i < 200 * scale; ++i) {
                MaintenanceTask task = tasks[(qsizetype(i) * 97 + r * 13) % tasks.size()];
                if (removed.contains(task.id))
                    continue;
                task.notes = u"Changed elsewhere %1 in pull %2"_s.arg(i).arg(r + 1);
                if (task.dueDate)
                    task.dueDate = task.dueDate->addDays(1 + r);
                elsewhere.append(task);
            }
            for (int i = 0; i < 20 * scale; ++i) {
                MaintenanceTask task = tasks[(qsizetype(i) * 31 + r * 7) % tasks.size()];
                task.id = QUuid::createUuid();
                task.title = u"Added elsewhere %1 in pull %2"_s.arg(i).arg(r + 1);
                task.photoPaths.clear();
                elsewhere.append(task);
            }
            if (!seed(*seeder.client, elsewhere, seeder.userID(), seeder.account))
                return 0;
            for (int i = 0; i < 10 * scale; ++i) {
                const QUuid id = tasks[(qsizetype(i) * 389 + 7 + r * 1009) % tasks.size()].id;
                if (removed.contains(id))
                    continue;
                removed.insert(id);
                if (run(seeder.client->deleteRow(u"maintenance_tasks"_s, id)).error) {
                    std::printf("removing a task on the server failed\n");
                    return 0;
                }
            }
            const QString loadBefore = load();
            if (const std::optional<Run> pulled = forcedRun(app, 1'800'000)) {
                runSeconds.append(pulled->ms / 1000.0);
                gaps.append(pulled->longestGap);
                loads.append(loadBefore + u'-' + load());
            }
        }
        std::printf("on Home, %lld runs each pulling about %d changed, %d new and %d removed tasks (loads %s):\n",
            static_cast<long long>(runSeconds.size()), 200 * scale, 20 * scale, 10 * scale,
            qPrintable(loads.join(u", "_s)));
        std::printf("  each run: %s s\n", qPrintable(spread(runSeconds, 2)));
        std::printf("  longest freeze: %s ms   %s at 4x; median < 35 ms: %s\n", qPrintable(spread(gaps)),
            qPrintable(runfigures::goalText(gaps, 50)), median(gaps) < 35 ? "met" : "missed");
    }
    app.stop();
    app.save(folders.filePath(u"second.probe.txt"_s));
    return 0;
}
