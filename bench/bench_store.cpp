// The store's local copy at realistic size: 5 vessels, 20,000 tasks, 100,000 service records and
// 5,000 ship's log entries, times `--scale N` (default 1). Reports, each beside its baseline:
//  - the cold load (a new store reading the copy from disk) in a fresh process, against reading
//    the same stored rows with SQLite's C API and parsing them one by one as JSON in another fresh
//    process, with the resident memory of each;
//  - the task screen's first paint after a cold start over the copy, with the process's peak
//    resident memory (bench_task_screen --first-paint, when that benchmark is built beside this one);
//  - the median of 200 single-task edits (change detection, dirty marks and the durable save),
//    with no marks pending and then with every task marked dirty (a long offline stretch).
// It never fails on time.

#include "BenchTiming.h"
#include "FleetDataSet.h"
#include "store/SyncDirtyTracker.h"
#include "model/JsonWriter.h"
#include "platform/AttachmentStore.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
FleetDataSet makeData(int scale)
{
    QRandomGenerator rng(7);
    return makeFleetDataSet(scale, rng, QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC));
}

struct Services {
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<LocalCacheDatabase> cache;
    std::unique_ptr<SyncDirtyTracker> tracker;
    std::unique_ptr<FolderAttachmentStore> files;
    AppViewModel::Services forStore()
    {
        return {defaults.get(), cache.get(), tracker.get(), nullptr, nullptr, files.get()};
    }
};

Services open(const QDir &dir)
{
    Services s;
    s.defaults = UserDefaults::open(dir.filePath(u"defaults.sqlite"_s));
    s.cache = LocalCacheDatabase::open(dir.filePath(u"cache.sqlite"_s));
    s.defaults->setString(u"sb_user_id"_s, u"bench-user"_s);
    s.tracker = std::make_unique<SyncDirtyTracker>(s.defaults.get(), s.cache.get());
    s.files = std::make_unique<FolderAttachmentStore>(dir.filePath(u"attachments"_s));
    return s;
}

// The stored rows of the four collections read with SQLite's C API and parsed as JSON one by one:
// what any load must do at the least.
int parseChild(const QString &folder)
{
    const QString user = open(QDir(folder)).defaults->string(u"sb_user_id"_s).value_or(QString());
    QElapsedTimer t;
    t.start();
    sqlite3 *db = nullptr;
    const QByteArray path = QDir(folder).filePath(u"cache.sqlite"_s).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT json FROM records WHERE key = ?1 ORDER BY slot", -1, &statement, nullptr);
    qint64 rows = 0;
    for (const char *suffix : {"_vessels", "_tasks", "_logs", "_shipslog"}) {
        const QByteArray key = (user + QLatin1StringView(suffix)).toUtf8();
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto *blob = static_cast<const char *>(sqlite3_column_blob(statement, 0));
            if (QJsonDocument::fromJson(QByteArray::fromRawData(blob, sqlite3_column_bytes(statement, 0))).isObject())
                ++rows;
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    std::printf("%.1f %lld %.0f\n", t.nsecsElapsed() / 1e6, static_cast<long long>(rows), peakResidentMB());
    return 0;
}

// A new store over the copy, as the application makes it at start.
int loadChild(const QString &folder)
{
    Services s = open(QDir(folder));
    QElapsedTimer t;
    t.start();
    AppViewModel store(s.forStore());
    const double ms = t.nsecsElapsed() / 1e6;
    const qsizetype records = store.vessels().size() + store.tasks().size() + store.logs().size() + store.shipsLog().size();
    std::printf("%.1f %lld %.0f\n", ms, static_cast<long long>(records), peakResidentMB());
    return 0;
}

struct ChildFigures {
    double ms = 0;
    qint64 records = 0;
    double residentMB = 0;
};

// Runs this program again as `mode` over the copy in `folder`: a fresh process, as at start.
std::optional<ChildFigures> runChild(const char *mode, const QString &folder)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), folder});
    if (!child.waitForFinished(600'000) || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (figures.size() != 3)
        return std::nullopt;
    return ChildFigures {figures[0].toDouble(), figures[1].toLongLong(), figures[2].toDouble()};
}

// The median, 90th percentile and largest of 200 edits of random tasks.
void timeEdits(AppViewModel &store, const char *what)
{
    QRandomGenerator rng(11);
    QList<double> edits;
    for (int i = 0; i < 200; ++i) {
        MaintenanceTask task = store.tasks()[rng.bounded(int(store.tasks().size()))];
        task.notes = u"%1 edit %2"_s.arg(QLatin1StringView(what)).arg(i);
        QElapsedTimer t;
        t.start();
        store.updateTask(task);
        edits.append(t.nsecsElapsed() / 1e6);
    }
    std::sort(edits.begin(), edits.end());
    std::printf("single task edit, %s: median %.2f ms, p90 %.2f ms, max %.2f ms\n", what, edits[100], edits[180],
        edits.last());
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == u"--parse-child"_s)
        return parseChild(arguments[2]);
    if (arguments.size() == 3 && arguments[1] == u"--load-child"_s)
        return loadChild(arguments[2]);
    const qsizetype scaleAt = arguments.indexOf(u"--scale"_s);
    const int scale = scaleAt > 0 && scaleAt + 1 < arguments.size() ? std::max(1, arguments[scaleAt + 1].toInt()) : 1;
    // The copy is written to a temporary folder beside the build, not to a RAM disk.
    QTemporaryDir dir(QDir::currentPath() + u"/bench-store-XXXXXX"_s);
    // "--keep": the copy stays after the run, to profile a child on it.
    if (arguments.contains(u"--keep"_s)) {
        dir.setAutoRemove(false);
        std::printf("copy kept in %s\n", qPrintable(dir.path()));
    }
    std::printf("scale %dx\n", scale);
    qint64 bytes = 0;
    {
        const FleetDataSet data = makeData(scale);
        for (const QByteArray &array : {*encodeJSONArray(data.vessels), *encodeJSONArray(data.tasks),
                 *encodeJSONArray(data.logs), *encodeJSONArray(data.shipsLog)})
            bytes += array.size();
        Services s = open(QDir(dir.path()));
        AppViewModel store(s.forStore());
        QElapsedTimer t;
        t.start();
        // As a sync pull delivers it: applied without marks, then saved.
        store.applyRemote([&] {
            store.setVessels(data.vessels);
            store.setTasks(data.tasks);
            store.setLogs(data.logs);
            store.setShipsLog(data.shipsLog);
        });
        // The window's part (taking the rows) and the whole, until the writer thread has written them.
        QElapsedTimer save;
        save.start();
        store.saveLocal();
        const qint64 windowMs = save.elapsed();
        s.cache->finishWrites();
        std::printf("first save of the whole data set: %lld ms (%.1f MB of JSON), of which the save held the window "
                    "%lld ms and wrote for %lld ms after\n",
            static_cast<long long>(t.elapsed()), bytes / 1e6, static_cast<long long>(windowMs),
            static_cast<long long>(save.elapsed() - windowMs));
    }

    const std::optional<ChildFigures> parse = runChild("--parse-child", dir.path());
    const std::optional<ChildFigures> load = runChild("--load-child", dir.path());
    if (!parse || !load) {
        std::printf("a child process failed\n");
        return 1;
    }
    std::printf("fresh process, reading and parsing the stored rows one by one: %.1f ms (%lld rows), %.0f MB resident\n",
        parse->ms, static_cast<long long>(parse->records), parse->residentMB);
    std::printf("fresh process, cold load of the store: %.1f ms (%lld records), %.0f MB resident\n", load->ms,
        static_cast<long long>(load->records), load->residentMB);
    std::printf("load / parse = %.2f (target within 1.5)\n", load->ms / parse->ms);

    const QString screenBench
        = QFileInfo(QCoreApplication::applicationFilePath()).dir().filePath(u"bench_task_screen"_s);
    if (QFileInfo::exists(screenBench)) {
        QProcess screen;
        screen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        screen.start(screenBench, {u"--first-paint"_s, dir.path()});
        const QList<QByteArray> figures = screen.waitForFinished(600'000) && screen.exitCode() == 0
            ? screen.readAllStandardOutput().trimmed().split('\n').last().split(' ')
            : QList<QByteArray>();
        if (figures.size() == 4)
            std::printf("fresh process, the task screen's first paint after a cold start: %.1f ms (the store loaded at "
                        "%.1f ms, %lld tasks), %.0f MB resident (target at 4x: under 2500 ms and 300 MB)\n",
                figures[0].toDouble(), figures[1].toDouble(), figures[2].toLongLong(), figures[3].toDouble());
        else
            std::printf("the task screen's first paint could not be measured\n");
    } else {
        std::printf("(build bench_task_screen beside this benchmark to measure the task screen's first paint)\n");
    }

    Services s = open(QDir(dir.path()));
    AppViewModel store(s.forStore());
    timeEdits(store, "no marks pending");
    QList<QUuid> ids;
    for (const MaintenanceTask &task : store.tasks())
        ids.append(task.id);
    s.tracker->markDirty(u"maintenance_tasks"_s, ids);
    timeEdits(store, qPrintable(u"%1 tasks marked dirty"_s.arg(ids.size())));
    return 0;
}
