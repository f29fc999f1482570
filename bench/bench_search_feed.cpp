// The desktop's search index following the store at fleet size: 80,000 tasks, 2,500 equipment
// items, 1,000 guests and 500 contacts on five vessels, the index in a file as the application
// keeps it. Reports, on the window's thread:
//  - the index made to hold a loaded copy's entries (a start): its time to the end, and the longest
//    the event loop went without a turn meanwhile;
//  - one record edited (the store's hook, then the feed's turn, which hands its entry to the
//    index), median and worst of 200 edits, and the longest stall over them and the index's
//    writing of them;
//  - a pull that changes 150 tasks (one batch): the feed's turn;
//  - a pull that changes every task (indexed in steps): the pull's own turn in the store, then the
//    time until the index has it all, and the longest stall meanwhile.
// Figures are min / median / max over the runs (5 unless --runs N). It never fails on time.

#include "BenchStore.h"
#include "Heartbeat.h"
#include "platform/SearchIndex.h"
#include "store/SearchIndexFeed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString user = u"6f1c0a9e-0000-4000-8000-0000000000a1"_s;

struct Figures {
    QList<double> loadMs, loadStallMs, editMedianUs, editWorstUs, writeMedianUs, writeWorstUs, editStallMs, batchMs,
        pullTurnMs, pullDoneMs, pullStallMs;
};

QString range(QList<double> values, const char *unit)
{
    std::sort(values.begin(), values.end());
    return QString::asprintf(
        "%9.1f / %9.1f / %9.1f %s", values.first(), values.at(values.size() / 2), values.last(), unit);
}

void waitUntilIndexed(SearchIndex &index)
{
    QEventLoop loop;
    while (index.isReindexing())
        loop.processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void oneRun(Figures &figures)
{
    BenchStore b;
    b.defaults->setString(u"sb_user_id"_s, user);
    AppViewModel &store = b.store;
    store.reloadForUser();
    QRandomGenerator rng(7);
    QList<Vessel> vessels;
    for (int v = 0; v < 5; ++v)
        vessels.append(Vessel(u"Vessel %1"_s.arg(v), u"Motor yacht"_s, 90, 1000));
    const QString words[] = {u"impeller"_s, u"anodes"_s, u"watermaker"_s, u"bilge pump"_s, u"windlass"_s, u"gearbox"_s,
        u"stabiliser"_s, u"generator"_s};
    QList<MaintenanceTask> tasks;
    for (int i = 0; i < 80'000; ++i) {
        MaintenanceTask task;
        task.vesselID = vessels[rng.bounded(5)].id;
        task.title = u"Service the %1 %2"_s.arg(words[rng.bounded(8)]).arg(i);
        tasks.append(task);
    }
    QList<EquipmentItem> equipment;
    for (int i = 0; i < 2'500; ++i) {
        EquipmentItem item;
        item.vesselID = vessels[rng.bounded(5)].id;
        item.component = words[rng.bounded(8)];
        item.serialNumber = u"SN-%1"_s.arg(i);
        equipment.append(item);
    }
    QList<GuestProfile> guests;
    for (int i = 0; i < 1'000; ++i) {
        GuestProfile guest(vessels[rng.bounded(5)].id);
        guest.firstName = u"Guest %1"_s.arg(i);
        guests.append(guest);
    }
    QList<ShipContact> contacts;
    for (int i = 0; i < 500; ++i) {
        ShipContact contact = ShipContact::newForVessel(vessels[rng.bounded(5)].id);
        contact.firstName = u"Contact %1"_s.arg(i);
        contacts.append(contact);
    }
    store.applyRemote([&] {
        store.setVessels(vessels);
        store.setTasks(tasks);
        store.setEquipment(equipment);
        store.setGuestProfiles(guests);
        store.setContacts(contacts);
    });

    QTemporaryDir folder;
    SearchIndex index(folder.filePath(u"search-index.sqlite"_s));
    Heartbeat beat;
    QElapsedTimer clock;

    // A start: the feed finds the copy read and has the index hold it.
    beat.start();
    clock.start();
    SearchIndexFeed feed(store, index, [b = &b] { return b->defaults->string(u"sb_user_id"_s); });
    waitUntilIndexed(index);
    figures.loadMs.append(double(clock.nsecsElapsed()) / 1e6);
    beat.stop();
    figures.loadStallMs.append(beat.longestMs());

    // One record at a time.
    QList<double> edits, writes;
    RecordListModel<MaintenanceTask> &collection = store.collection<MaintenanceTask>();
    beat.start();
    for (int i = 0; i < 200; ++i) {
        const QUuid id = collection.at(rng.bounded(int(collection.count()))).id;
        clock.start();
        collection.modify(id, [i](MaintenanceTask &task) { task.title = u"Edited sea-cock %1"_s.arg(i); });
        const qint64 edited = clock.nsecsElapsed();
        feed.flush();
        edits.append(double(clock.nsecsElapsed()) / 1e3);
        writes.append(double(clock.nsecsElapsed() - edited) / 1e3);
        // The index writes it on the next turns, before the next edit.
        waitUntilIndexed(index);
    }
    beat.stop();
    figures.editStallMs.append(beat.longestMs());
    std::sort(edits.begin(), edits.end());
    std::sort(writes.begin(), writes.end());
    figures.editMedianUs.append(edits.at(edits.size() / 2));
    figures.editWorstUs.append(edits.last());
    figures.writeMedianUs.append(writes.at(writes.size() / 2));
    figures.writeWorstUs.append(writes.last());

    // A pull that changes one batch of tasks.
    QList<MaintenanceTask> pulled = store.tasks();
    for (int i = 0; i < 150; ++i)
        pulled[i * 500].title = u"Batch pulled %1"_s.arg(i);
    store.applyRemote([&] { store.setTasks(pulled); });
    clock.start();
    feed.flush();
    figures.batchMs.append(double(clock.nsecsElapsed()) / 1e6);

    // A pull that changes every task.
    pulled = store.tasks();
    for (MaintenanceTask &task : pulled)
        task.title += u" (revised)"_s;
    clock.start();
    store.applyRemote([&] { store.setTasks(pulled); });
    figures.pullTurnMs.append(double(clock.nsecsElapsed()) / 1e6);
    // What the feed adds: the index's steps after the pull's own turn.
    beat.start();
    clock.start();
    feed.flush();
    waitUntilIndexed(index);
    figures.pullDoneMs.append(double(clock.nsecsElapsed()) / 1e6);
    beat.stop();
    figures.pullStallMs.append(beat.longestMs());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--runs") == 0)
            runs = std::max(1, atoi(argv[i + 1]));
    }
    Figures figures;
    for (int run = 0; run < runs; ++run)
        oneRun(figures);
    std::printf("search index following the store, 84,000 records, %d runs: min / median / max\n", runs);
    std::printf("  a loaded copy indexed, to the end                  %s\n", qPrintable(range(figures.loadMs, "ms")));
    std::printf(
        "    longest stall meanwhile                          %s\n", qPrintable(range(figures.loadStallMs, "ms")));
    std::printf(
        "  one record edited (store and index), median of 200 %s\n", qPrintable(range(figures.editMedianUs, "us")));
    std::printf(
        "    worst of 200                                     %s\n", qPrintable(range(figures.editWorstUs, "us")));
    std::printf(
        "    of which the feed's turn, median of 200          %s\n", qPrintable(range(figures.writeMedianUs, "us")));
    std::printf(
        "    worst of 200                                     %s\n", qPrintable(range(figures.writeWorstUs, "us")));
    std::printf(
        "    longest stall over the 200 and their writes      %s\n", qPrintable(range(figures.editStallMs, "ms")));
    std::printf("  a pull of 150 changed tasks, the feed's turn       %s\n", qPrintable(range(figures.batchMs, "ms")));
    std::printf("  a pull of 80,000 changed tasks:\n");
    std::printf(
        "    the pull's own turn in the store                 %s\n", qPrintable(range(figures.pullTurnMs, "ms")));
    std::printf(
        "    then the index has it all after                  %s\n", qPrintable(range(figures.pullDoneMs, "ms")));
    std::printf(
        "    longest stall meanwhile                          %s\n", qPrintable(range(figures.pullStallMs, "ms")));
    return 0;
}
