// The task screen at size: 20,000 tasks of one vessel, 3,000 of them open (1,000 overdue, 1,000
// due soon, 1,000 on track) and the rest completed. Reports, offscreen:
//  - the first show (building the screen and painting it once),
//  - one task edited through the store until the screen has painted it,
//  - switching the bucket filter until the screen has painted the new bucket,
// each beside the store edit alone, measured in the same run on a store without a screen. Then the
// screen build and one edit with 1,000 and 3,000 overdue tasks only. It never fails on time.

#include "features/tasks/MainTaskView.h"
#include "model/Clock.h"
#include "platform/AttachmentStore.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"
#include "store/SyncDirtyTracker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using FilterOption = AppViewModel::FilterOption;

namespace {

const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
const QString titles[] = {u"Change engine oil and filters"_s, u"Replace raw-water impeller"_s, u"Inspect anodes"_s,
    u"Service watermaker membranes"_s, u"Test bilge pump float switches"_s};

struct Store {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::inMemory();
    std::unique_ptr<SyncDirtyTracker> tracker = std::make_unique<SyncDirtyTracker>(defaults.get(), cache.get());
    std::unique_ptr<FolderAttachmentStore> files = std::make_unique<FolderAttachmentStore>(dir.path());
    std::unique_ptr<AppViewModel> vm = std::make_unique<AppViewModel>(
        AppViewModel::Services {defaults.get(), cache.get(), tracker.get(), nullptr, nullptr, files.get()});
    Vessel vessel {u"Aurora"_s, u"Motor yacht"_s, 80, 1000};

    // `overdue`, `dueSoon` and `onTrack` open tasks, then completed ones up to `total`.
    Store(int total, int overdue, int dueSoon, int onTrack)
    {
        vm->addVessel(vessel);
        vm->setSelectedVesselID(vessel.id);
        const auto categories = allCases<TaskCategory>();
        const auto kinds = allCases<TaskKind>();
        QList<MaintenanceTask> tasks;
        tasks.reserve(total);
        for (int i = 0; i < total; ++i) {
            MaintenanceTask t;
            t.vesselID = vessel.id;
            t.title = titles[i % 5] + u" #"_s + QString::number(i);
            t.category = categories[i % categories.size()];
            t.kind = kinds[(i / 7) % kinds.size()];
            t.notes = i % 3 == 0 ? u"Check the belts."_s : QString();
            t.recurringDays = 30 * (1 + i % 12);
            int days = 0;
            if (i < overdue)
                days = -1 - i % 200;
            else if (i < overdue + dueSoon)
                days = 1 + i % 6;
            else if (i < overdue + dueSoon + onTrack)
                days = 8 + i % 22;
            else {
                days = -(i % 400);
                t.isCompleted = true;
            }
            t.dueDate = now.addSecs(qint64(days) * 86400 + 3600);
            tasks.append(std::move(t));
        }
        vm->applyRemote([&] { vm->setTasks(tasks); });
        vm->setSelectedFilter(FilterOption::overdue);
    }

    // The open overdue task at the middle of the collection, with a new title.
    MaintenanceTask editedTask(int round) const
    {
        MaintenanceTask t = vm->tasks()[qsizetype(round * 37) % 1000 % qMax<qsizetype>(1, vm->tasks().size())];
        t.title = u"Edited title "_s + QString::number(round);
        return t;
    }
};

// The events a change leaves queued (layouts, deferred deletes, updates), then a synchronous paint
// of the whole window: what a user sees once the screen has caught up.
void settle(QWidget &window)
{
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    window.repaint();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double storeEditAlone(int total, int overdue, int dueSoon, int onTrack, int rounds)
{
    Store s(total, overdue, dueSoon, onTrack);
    QList<double> times;
    for (int r = 0; r < rounds; ++r) {
        const MaintenanceTask edited = s.editedTask(r);
        QElapsedTimer t;
        t.start();
        s.vm->updateTask(edited);
        times.append(ms(t));
    }
    return median(times);
}

struct ScreenFigures {
    double firstShow = 0;
    double edit = 0;
    double bucketSwitch = 0;
};

ScreenFigures screen(int total, int overdue, int dueSoon, int onTrack, int editRounds, bool switchBuckets)
{
    Store s(total, overdue, dueSoon, onTrack);
    ScreenFigures figures;
    QElapsedTimer t;
    t.start();
    auto view = std::make_unique<MainTaskView>(*s.vm);
    view->resize(1200, 900);
    view->show();
    settle(*view);
    figures.firstShow = ms(t);

    QList<double> edits;
    for (int r = 0; r < editRounds; ++r) {
        const MaintenanceTask edited = s.editedTask(r);
        t.restart();
        s.vm->updateTask(edited);
        settle(*view);
        edits.append(ms(t));
    }
    figures.edit = median(edits);

    if (switchBuckets) {
        QList<double> switches;
        const FilterOption order[] = {FilterOption::dueSoon, FilterOption::onTrack, FilterOption::overdue};
        for (int r = 0; r < 9; ++r) {
            t.restart();
            s.vm->setSelectedFilter(order[r % 3]);
            settle(*view);
            switches.append(ms(t));
        }
        figures.bucketSwitch = median(switches);
    }
    view.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock::Override clock {now, QTimeZone(QByteArrayLiteral("UTC"))};
    const bool quick = app.arguments().contains(u"--quick"_s);

    std::printf("task screen, 20,000 tasks (3,000 open, 1,000 overdue), window 1200x900, offscreen\n");
    const double alone = storeEditAlone(20'000, 1'000, 1'000, 1'000, 21);
    const ScreenFigures big = screen(20'000, 1'000, 1'000, 1'000, quick ? 3 : 11, true);
    std::printf("  first show:                         %9.1f ms   (target < 300 ms)\n", big.firstShow);
    std::printf("  one task edited, on screen:         %9.1f ms   (target < 16 ms)   store edit alone: %.2f ms\n",
        big.edit, alone);
    std::printf("  bucket filter switched, on screen:  %9.1f ms   (target < 50 ms)   store edit alone: %.2f ms\n",
        big.bucketSwitch, alone);

    for (const int overdue : {1'000, 3'000}) {
        const double aloneN = storeEditAlone(overdue, overdue, 0, 0, 11);
        const ScreenFigures f = screen(overdue, overdue, 0, 0, quick ? 1 : 5, false);
        std::printf("%5d overdue tasks only: screen build %9.1f ms, one edit on screen %9.1f ms, store edit alone "
                    "%.2f ms\n",
            overdue, f.firstShow, f.edit, aloneN);
    }
    return 0;
}
