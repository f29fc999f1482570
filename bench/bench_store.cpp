// The store's local copy at realistic size: 5 vessels, 20,000 tasks, 100,000 service records and
// 5,000 ship's log entries. Reports the cold load (a new store reading the copy from disk), its
// ratio to merely parsing the same records as JSON, and the median of 200 single-task edits
// (change detection, dirty marks and the durable save). It never fails on time.

#include "store/SyncDirtyTracker.h"
#include "model/JsonWriter.h"
#include "platform/AttachmentStore.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString titles[] = {u"Change engine oil and filters"_s, u"Replace raw-water impeller"_s, u"Inspect anodes"_s,
    u"Service watermaker membranes"_s, u"Test bilge pump float switches"_s};
const QString notes[] = {u"Checked belts and hoses; slight glazing on the alternator belt, order a spare."_s,
    u"Raw-water impeller replaced. Old one had two cracked vanes.\nStrainer cleaned."_s, QString()};

struct Data {
    QList<Vessel> vessels;
    QList<MaintenanceTask> tasks;
    QList<ServiceLog> logs;
    QList<ShipsLogEntry> shipsLog;
};

Data makeData()
{
    QRandomGenerator rng(7);
    Data d;
    for (int v = 0; v < 5; ++v)
        d.vessels.append(Vessel(u"Vessel %1"_s.arg(v), u"Motor yacht"_s, 90, 1000 + v));
    const QDateTime base(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
    const auto categories = allCases<TaskCategory>();
    for (int i = 0; i < 20'000; ++i) {
        MaintenanceTask t;
        t.vesselID = d.vessels[rng.bounded(5)].id;
        t.title = titles[rng.bounded(5)];
        t.notes = notes[rng.bounded(3)];
        t.category = categories[rng.bounded(int(categories.size()))];
        t.triggerType = TriggerType(rng.bounded(3));
        if (t.triggerType != TriggerType::engineHours) {
            t.dueDate = base.addSecs(rng.bounded(400 * 86400));
            t.recurringDays = 30 * (1 + rng.bounded(12));
        }
        if (t.triggerType != TriggerType::date) {
            t.dueAtEngineHours = 500 + rng.bounded(5000) + 0.5;
            t.recurringEngineHours = 250;
        }
        d.tasks.append(std::move(t));
    }
    for (int i = 0; i < 100'000; ++i) {
        const MaintenanceTask &task = d.tasks[rng.bounded(int(d.tasks.size()))];
        ServiceLog log;
        log.taskID = task.id;
        log.vesselID = task.vesselID;
        log.taskTitle = task.title;
        log.category = task.category;
        log.completedDate = base.addSecs(-rng.bounded(1000 * 86400));
        log.engineHoursAtService = rng.bounded(6000);
        log.technicianNotes = notes[rng.bounded(3)];
        log.completedBy = u"Chief engineer"_s;
        if (rng.bounded(3) == 0) {
            PartUsage part;
            part.name = u"Oil filter"_s;
            part.quantity = 2;
            part.cost = 18.5;
            log.partsUsed.append(part);
        }
        d.logs.append(std::move(log));
    }
    for (int i = 0; i < 5'000; ++i) {
        ShipsLogEntry entry;
        entry.vesselID = d.vessels[rng.bounded(5)].id;
        entry.date = base.addSecs(-rng.bounded(1000 * 86400));
        d.shipsLog.append(std::move(entry));
    }
    return d;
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

Services open(const QTemporaryDir &dir)
{
    Services s;
    s.defaults = UserDefaults::open(dir.filePath(u"defaults.sqlite"_s));
    s.cache = LocalCacheDatabase::open(dir.filePath(u"cache.sqlite"_s));
    s.defaults->setString(u"sb_user_id"_s, u"bench-user"_s);
    s.tracker = std::make_unique<SyncDirtyTracker>(s.defaults.get(), s.cache.get());
    s.files = std::make_unique<FolderAttachmentStore>(dir.filePath(u"attachments"_s));
    return s;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const Data data = makeData();

    {
        Services s = open(dir);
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
        store.saveLocal();
        std::printf("first save of the whole data set: %lld ms\n", static_cast<long long>(t.elapsed()));
    }

    // Parsing alone: the same records as JSON arrays, decoded by the JSON parser only.
    const QByteArray arrays[] = {*encodeJSONArray(data.vessels), *encodeJSONArray(data.tasks),
        *encodeJSONArray(data.logs), *encodeJSONArray(data.shipsLog)};
    qint64 bytes = 0;
    QElapsedTimer parse;
    parse.start();
    for (const QByteArray &array : arrays) {
        bytes += array.size();
        if (QJsonDocument::fromJson(array).array().isEmpty())
            return 1;
    }
    const double parseMs = parse.nsecsElapsed() / 1e6;

    Services s = open(dir);
    QElapsedTimer load;
    load.start();
    AppViewModel store(s.forStore());
    const double loadMs = load.nsecsElapsed() / 1e6;
    if (store.tasks().size() != data.tasks.size() || store.logs().size() != data.logs.size())
        return 1;
    std::printf("cold load: %.1f ms (%lld records, %.1f MB of JSON)\n", loadMs,
        static_cast<long long>(
            store.vessels().size() + store.tasks().size() + store.logs().size() + store.shipsLog().size()),
        bytes / 1e6);
    std::printf("parsing the same JSON only: %.1f ms; load / parse = %.2f\n", parseMs, loadMs / parseMs);

    QRandomGenerator rng(11);
    QList<double> edits;
    for (int i = 0; i < 200; ++i) {
        MaintenanceTask task = store.tasks()[rng.bounded(int(store.tasks().size()))];
        task.notes = u"Edit %1"_s.arg(i);
        QElapsedTimer t;
        t.start();
        store.updateTask(task);
        edits.append(t.nsecsElapsed() / 1e6);
    }
    std::sort(edits.begin(), edits.end());
    std::printf("single task edit (detect, mark, save): median %.2f ms, p90 %.2f ms, max %.2f ms\n", edits[100],
        edits[180], edits.last());
    return 0;
}
