// The task screen at size: 20,000 tasks of one vessel, 3,000 of them open (1,000 overdue, 1,000
// due soon, 1,000 on track) and the rest completed. Reports, offscreen:
//  - the first show (building the screen and painting it once),
//  - one task on screen edited through the store until the screen has painted it,
//  - switching the bucket filter until the screen has painted the new bucket,
// each beside the store edit alone, measured in the same run on a store without a screen. Then the
// screen build and one edit with 1,000 and 3,000 overdue tasks only. Each figure is split into the
// change itself (with every slot it reaches), the events it leaves queued and the paint. It never
// fails on time.
//
// `--first-paint <folder>`: the first paint of the screen after a cold start over the local copy in
// <folder> (bench_store writes one and runs this mode at its scale): from the start of main, the
// application and the store made, the copy loaded, the screen built, shown and painted; with the
// largest resident set of the process.

#include "BenchHeadless.h"
#include "BenchTiming.h"
#include "features/tasks/MainTaskView.h"
#include "model/Clock.h"
#include "platform/AttachmentStore.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"
#include "store/SyncDirtyTracker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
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

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Counts the paints of the task list's rows.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Where a change's time goes: the store call with every slot it reaches (models, proxies, cards),
// then the events it leaves queued, which include Qt's own paint of what changed on screen. A full
// paint of the window is measured after them for reference.
struct Split {
    double change = 0, events = 0, fullPaint = 0;
    bool rowsPainted = false; // the events painted the list's rows
    // Until the screen shows the change: when the queued events painted no rows (the change lay
    // outside the window, or the platform defers paints), the full paint is counted too.
    double total() const { return change + events + (rowsPainted ? 0 : fullPaint); }
};

template <typename Change>
Split timed(MainTaskView &view, Change change)
{
    PaintCounter counter;
    view.taskList()->viewport()->installEventFilter(&counter);
    Split split;
    QElapsedTimer t;
    t.start();
    change();
    split.change = ms(t);
    t.restart();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    split.events = ms(t);
    split.rowsPainted = counter.paints > 0;
    t.restart();
    view.repaint();
    split.fullPaint = ms(t);
    view.taskList()->viewport()->removeEventFilter(&counter);
    return split;
}

// The run with the median total.
Split median(QList<Split> values)
{
    std::sort(values.begin(), values.end(), [](const Split &a, const Split &b) { return a.total() < b.total(); });
    return values.isEmpty() ? Split() : values[values.size() / 2];
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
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
    Split firstShow;
    Split edit;
    Split bucketSwitch;
};

ScreenFigures screen(int total, int overdue, int dueSoon, int onTrack, int editRounds, bool switchBuckets)
{
    Store s(total, overdue, dueSoon, onTrack);
    ScreenFigures figures;
    // The screen made and shown is the first show's change.
    QElapsedTimer t;
    t.start();
    auto view = std::make_unique<MainTaskView>(*s.vm);
    view->resize(1200, 900);
    view->show();
    // A store this size fills the list over a few turns: made is once the rows are in.
    while (view->isFilling())
        QApplication::processEvents();
    const double made = ms(t);
    figures.firstShow = timed(*view, [] {});
    figures.firstShow.change = made;

    // A task on screen gets a new title (which may move it within its section).
    const QList<MaintenanceTask> shown = view->shownTasks();
    QList<Split> edits;
    for (int r = 0; r < editRounds && !shown.isEmpty(); ++r) {
        MaintenanceTask edited = shown[(r * 3) % std::min<qsizetype>(shown.size(), 10)];
        edited.title = u"Edited title "_s + QString::number(r);
        edits.append(timed(*view, [&] { s.vm->updateTask(edited); }));
    }
    figures.edit = median(edits);

    if (switchBuckets) {
        QList<Split> switches;
        const FilterOption order[] = {FilterOption::dueSoon, FilterOption::onTrack, FilterOption::overdue};
        for (int r = 0; r < 9; ++r)
            switches.append(timed(*view, [&] { s.vm->setSelectedFilter(order[r % 3]); }));
        figures.bucketSwitch = median(switches);
    }
    view.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figures;
}

QByteArray parts(const Split &split)
{
    return QString::asprintf("(change %.1f, queued events %.1f%s; a full window paint %.1f)", split.change,
        split.events, split.rowsPainted ? " with the rows' paint" : ", rows not painted", split.fullPaint)
        .toUtf8();
}

// A cold start over the copy in `folder`, as the application makes its store, up to the screen's
// first paint. Prints the milliseconds since `start`, the tasks loaded and the peak resident MB.
int firstPaint(const QElapsedTimer &start, const QString &folder)
{
    const QDir dir(folder);
    std::unique_ptr<UserDefaults> defaults = UserDefaults::open(dir.filePath(u"defaults.sqlite"_s));
    std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::open(dir.filePath(u"cache.sqlite"_s));
    if (!defaults || !cache)
        return 1;
    SyncDirtyTracker tracker(defaults.get(), cache.get());
    FolderAttachmentStore files(dir.filePath(u"attachments"_s));
    AppViewModel vm(AppViewModel::Services {defaults.get(), cache.get(), &tracker, nullptr, nullptr, &files});
    const double loaded = ms(start);
    MainTaskView view(vm);
    view.resize(1200, 900);
    PaintCounter counter;
    view.taskList()->viewport()->installEventFilter(&counter);
    view.show();
    // The rows' first paint: a large store fills the list over a few turns.
    while (view.isFilling())
        QApplication::processEvents();
    QApplication::processEvents();
    // Offscreen, the first expose paints at once; the loop bound only guards a platform that does not.
    for (int round = 0; round < 100 && counter.paints == 0; ++round)
        QApplication::processEvents();
    if (counter.paints == 0)
        view.repaint();
    std::printf(
        "%.1f %.1f %lld %.0f\n", ms(start), loaded, static_cast<long long>(vm.tasks().size()), peakResidentMB());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer start;
    start.start();
    useOffscreenUnlessAsked();
    QApplication app(argc, argv);
    if (argc == 3 && app.arguments()[1] == u"--first-paint"_s)
        return firstPaint(start, app.arguments()[2]);
    Clock::Override clock {now, QTimeZone(QByteArrayLiteral("UTC"))};
    const bool quick = app.arguments().contains(u"--quick"_s);

    std::printf("task screen, 20,000 tasks (3,000 open, 1,000 overdue), window 1200x900, offscreen\n");
    const double alone = storeEditAlone(20'000, 1'000, 1'000, 1'000, 21);
    const ScreenFigures big = screen(20'000, 1'000, 1'000, 1'000, quick ? 3 : 11, true);
    std::printf("  first show:                         %9.1f ms   (target < 300 ms)  %s\n", big.firstShow.total(),
        parts(big.firstShow).constData());
    std::printf("  one task edited, on screen:         %9.1f ms   (target < 16 ms)   store edit alone: %.2f ms  %s\n",
        big.edit.total(), alone, parts(big.edit).constData());
    std::printf("  bucket filter switched, on screen:  %9.1f ms   (target < 50 ms)   store edit alone: %.2f ms  %s\n",
        big.bucketSwitch.total(), alone, parts(big.bucketSwitch).constData());

    for (const int overdue : {1'000, 3'000}) {
        const double aloneN = storeEditAlone(overdue, overdue, 0, 0, 11);
        const ScreenFigures f = screen(overdue, overdue, 0, 0, quick ? 3 : 11, false);
        std::printf("%5d overdue tasks only: screen build %9.1f ms, one edit on screen %9.1f ms %s, store edit alone "
                    "%.2f ms\n",
            overdue, f.firstShow.total(), f.edit.total(), parts(f.edit).constData(), aloneN);
    }
    return 0;
}
