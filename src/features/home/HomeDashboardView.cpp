#include "features/home/HomeDashboardView.h"

#include "app/AppNotificationNames.h"
#include "app/Shell.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "features/home/HomeFeature.h"
#include "features/home/HomeKit.h"
#include "features/home/HomeSections.h"
#include "features/home/HomeSummaryCards.h"
#include "features/home/TodayOverviewModel.h"
#include "features/weather/WeatherWidget.h"
#include "model/AwayWork.h"
#include "model/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/CrewBoardLoad.h"
#include "store/ISMCheckLibrary.h"
#include "store/UserName.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

HomeDashboardView::HomeDashboardView(AppViewModel &vm, QWidget *parent) : QWidget(parent), m_vm(vm), m_now(Clock::now())
{
    setObjectName(u"homeDashboard"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll);

    auto *page = new QWidget(scroll);
    page->setMinimumWidth(900);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *headerBar = new ui::Card(page);
    headerBar->setFill(ui::ColorRole::window);
    headerBar->setOutline(std::nullopt);
    headerBar->setRadius(0);
    auto *headerRow = new QHBoxLayout(headerBar);
    headerRow->setContentsMargins(20, 14, 20, 14);
    headerRow->setSpacing(12);
    headerRow->addWidget(new ui::SymbolLabel(u"house.fill"_s, 20, ui::ColorRole::accentText));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Home"_s, ui::Text::screenTitle));
    titles->addWidget(
        new ui::Label(u"Fleet overview across all vessels"_s, ui::Text::body, ui::ColorRole::secondaryText));
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    auto *greeting = new QVBoxLayout;
    greeting->setSpacing(2);
    m_greeting = new ui::Label(QString(), ui::Text::headline);
    m_greeting->setObjectName(u"greeting"_s);
    m_greeting->setTextFormat(Qt::PlainText);
    m_greeting->setAlignment(Qt::AlignRight);
    m_dateLine = new ui::Label(QString(), ui::Text::footnote, ui::ColorRole::secondaryText);
    m_dateLine->setAlignment(Qt::AlignRight);
    greeting->addWidget(m_greeting);
    greeting->addWidget(m_dateLine);
    headerRow->addLayout(greeting);
    column->addWidget(headerBar);
    column->addWidget(new ui::Divider(page));

    auto *sectionsHost = new QWidget(page);
    m_sectionsHost = sectionsHost;
    auto *sections = new QVBoxLayout(sectionsHost);
    sections->setContentsMargins(0, 16, 0, 36);
    sections->setSpacing(16);
    m_stale = new HomeSections::StaleNotices(m_vm, this);
    m_weatherCard = new QWidget;
    auto *weatherRow = HomeKit::row(0, m_weatherCard);
    weatherRow->setContentsMargins(20, 0, 20, 0);
    weatherRow->addWidget(new WeatherWidget(m_vm.defaults()));
    m_tiles = new HomeSections::FleetTiles;
    m_summary = new HomeSections::SummaryCards(m_vm, this);
    m_vesselStatistics = new HomeSections::VesselStatistics;
    m_maintenance = new HomeSections::MaintenanceRow;
    m_documents = new HomeSections::ExpiringDocuments;
    m_fuel = new HomeSections::FuelBunkering;
    m_ism = new HomeSections::ISMStatus;
    const std::array<std::pair<QWidget *, QString>, 9> order {{{m_stale, u"staleNotices"_s},
        {m_weatherCard, u"weatherCard"_s}, {m_tiles, u"fleetTiles"_s}, {m_summary, u"summaryCards"_s},
        {m_vesselStatistics, u"vesselStatistics"_s}, {m_maintenance, u"maintenanceRow"_s},
        {m_documents, u"expiringDocuments"_s}, {m_fuel, u"fuelBunkering"_s}, {m_ism, u"ismStatus"_s}}};
    for (const auto &[widget, name] : order) {
        widget->setObjectName(name);
        sections->addWidget(widget);
    }
    for (QWidget *panel : std::initializer_list<QWidget *> {m_vesselStatistics, m_documents, m_fuel, m_ism})
        panel->setContentsMargins(20, 0, 20, 0);
    column->addWidget(sectionsHost);
    column->addStretch(1);
    scroll->setWidget(page);

    // Each collection shows again the sections that read it, a list read in from the local copy
    // included.
    const auto on = [this](auto signal, quint32 parts, bool judgeAll = false) {
        connect(&m_vm, signal, this, [this, parts, judgeAll] { invalidate(parts, judgeAll); });
    };
    // A vessel's meters judge its tasks.
    on(&AppViewModel::vesselsChanged,
        stale | tiles | vesselCard | today | tasksCard | vesselStatistics | maintenance | fuel | ism, true);
    followTasks();
    on(&AppViewModel::shipsLogChanged, tiles | vesselStatistics);
    on(&AppViewModel::bunkeringRecordsChanged, fuel);
    on(&AppViewModel::documentsChanged, documents);
    on(&AppViewModel::ismRecordsChanged, ism);
    on(&AppViewModel::calendarEventsChanged, today);
    // The store announces a selection also when it names the vessel already shown (the user's own
    // choice restored after the launch's load, which has just built this page).
    connect(&m_vm, &AppViewModel::selectedVesselIDChanged, this, [this] {
        if (m_vm.selectedVesselID() != m_shownSelection)
            invalidate(vesselCard | today);
    });
    on(&AppViewModel::displayNameChanged, header);
    on(&AppViewModel::vesselPhotoCacheVersionChanged, vesselCard);
    // A reload for the user brings the records with their own announcements above, a load of the
    // local copy included: what is left is the greeting's name. Showing every section again here
    // held the launch's first paint of Home for a whole second pass over a fleet's tasks.
    on(&AppViewModel::reloadedForUser, header);
    connect(&m_vm, &AppViewModel::accountIDChanged, this, [this] {
        if (isVisible())
            requestCrewBoard();
    });
    connect(&m_vm, &AppViewModel::isAuthenticatedChanged, this, [this] {
        if (isVisible())
            requestCrewBoard();
    });
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(0);
    connect(&m_showTimer, &QTimer::timeout, this, &HomeDashboardView::showPending);
    m_minuteTimer.setInterval(60'000);
    connect(&m_minuteTimer, &QTimer::timeout, this, &HomeDashboardView::tick);
    m_minuteTimer.start();
    if (m_vm.tasks().size() >= filledAwayFromTasks())
        fillAway();
    else
        redraw();
}

HomeDashboardView::~HomeDashboardView() = default;

namespace {
std::atomic<int> filledAwayFromSet {0};
} // namespace

int HomeDashboardView::filledAwayFromTasks()
{
    const int set = filledAwayFromSet.load();
    return set > 0 ? set : filledAwayFrom;
}

void HomeDashboardView::setFilledAwayFrom(int tasks)
{
    filledAwayFromSet.store(tasks);
}

namespace {
// Runs `here` on this thread and `away` on the application's pool at once, and returns once both
// have ended. Should no thread of the pool take `away` before `here` has ended, this thread runs it
// too: it never waits for a free thread.
void alongside(const std::function<void()> &here, const std::function<void()> &away)
{
    struct Turn {
        std::atomic<bool> taken {false};
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    auto turn = std::make_shared<Turn>();
    AwayWork::pool().tryStart([turn, &away] {
        if (turn->taken.exchange(true))
            return; // the window's thread ran it
        away();
        const std::lock_guard lock(turn->mutex);
        turn->done = true;
        turn->ended.notify_one();
    });
    here();
    if (!turn->taken.exchange(true)) {
        away();
        return;
    }
    std::unique_lock lock(turn->mutex);
    turn->ended.wait(lock, [&] { return turn->done; });
}
} // namespace

// The task list tells which rows changed: an edit in place judges those tasks again; any other
// change (tasks added, removed or moved, a new list) judges them all.
void HomeDashboardView::followTasks()
{
    const RecordListModel<MaintenanceTask> &tasks = m_vm.collection<MaintenanceTask>();
    connect(&tasks, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        m_rowsToJudge.append({from.row(), to.row()});
        invalidate(taskParts);
    });
    const auto judgeAll = [this] { invalidate(taskParts, true); };
    // Tasks that came or went (a pull) move the marks of the others and judge the new ones alone:
    // judging every task of a fleet again took a frame of each pull. The rows edited before are
    // judged first, while their numbers still hold.
    connect(&tasks, &QAbstractItemModel::rowsAboutToBeInserted, this, &HomeDashboardView::judgeEditedRows);
    connect(&tasks, &QAbstractItemModel::rowsAboutToBeRemoved, this, &HomeDashboardView::judgeEditedRows);
    connect(&tasks, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        m_fillTasksStale = m_fillTasksStale || m_filling;
        if (!m_judgeAll)
            m_marks.insertRows(m_vm.vessels(), m_vm.tasks(), first, last, m_now, Clock::timeZone());
        invalidate(taskParts);
    });
    connect(&tasks, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        m_fillTasksStale = m_fillTasksStale || m_filling;
        if (!m_judgeAll)
            m_marks.removeRows(first, last);
        invalidate(taskParts);
    });
    connect(&tasks, &QAbstractItemModel::rowsMoved, this, judgeAll);
    connect(&tasks, &QAbstractItemModel::layoutChanged, this, judgeAll);
    connect(&tasks, &QAbstractItemModel::modelReset, this, judgeAll);
}

void HomeDashboardView::judgeEditedRows()
{
    if (m_judgeAll)
        return;
    const QList<MaintenanceTask> &tasks = m_vm.tasks();
    if (!m_marks.covers(tasks)) {
        m_judgeAll = true;
    } else {
        m_marks.judgeRows(m_vm.vessels(), tasks, m_rowsToJudge, m_now, Clock::timeZone());
    }
    m_rowsToJudge.clear();
}

void HomeDashboardView::tick()
{
    m_now = Clock::now();
    m_pending |= timeParts;
    m_judgeAll = true;
    showPending();
}

void HomeDashboardView::redraw()
{
    if (m_filling) {
        // Shown now, here: the figures on their way are dropped.
        m_filling = false;
        ++m_fillGeneration;
        m_sectionsHost->show();
    }
    m_now = Clock::now();
    m_pending = everything;
    m_judgeAll = true;
    showPending();
}

void HomeDashboardView::invalidate(quint32 parts, bool judgeAll)
{
    if (m_filling) {
        m_fillTasksStale = m_fillTasksStale || judgeAll;
        m_fillFleetStale = m_fillFleetStale || (parts & (tiles | vesselStatistics | fuel | ism));
    }
    m_pending |= parts;
    m_judgeAll = m_judgeAll || judgeAll;
    // A timer's turn rather than a queued call: a queued call ran straight after the change that
    // asked for it, before any timer of the event loop, so that a pull's apply and the figures it
    // moves held the window as one stretch. The events that came meanwhile now go first.
    if (!m_showTimer.isActive())
        m_showTimer.start();
}

void HomeDashboardView::fillAway()
{
    m_now = Clock::now();
    m_pending = everything;
    m_judgeAll = true;
    m_filling = true;
    m_fillTasksStale = false;
    m_fillFleetStale = false;
    m_fleetAhead.reset();
    m_sectionsHost->hide();
    const quint64 generation = ++m_fillGeneration;
    struct Fill {
        HomeFigures::TaskMarks marks;
        HomeFigures::FleetFigures fleet;
    };
    auto *watcher = new QFutureWatcher<std::shared_ptr<AwayWork::DoneAway<Fill>>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, now = m_now] {
        watcher->deleteLater();
        auto done = watcher->result();
        if (generation != m_fillGeneration) {
            AwayWork::releaseAway(std::move(done));
            return;
        }
        m_filling = false;
        // What changed meanwhile is worked out here, as any change is: the marks stand unless
        // tasks came, went or moved (rows edited in place are judged again on their own), the
        // other figures unless their records changed; neither if the clock was read again.
        if (done->value && now == m_now) {
            if (!m_fillTasksStale) {
                m_marks = std::move(done->value->marks);
                m_judgeAll = false;
            }
            if (!m_fillFleetStale)
                m_fleetAhead = std::move(done->value->fleet);
        }
        AwayWork::releaseAway(std::move(done));
        m_sectionsHost->show();
        showPending();
    });
    // The lists as they are now (copies that cost nothing; a later change leaves them as they are);
    // the zone is a copy of its own there.
    watcher->setFuture(AwayWork::runAway(
        [vessels = m_vm.vessels(), tasks = m_vm.tasks(), log = m_vm.shipsLog(), fuel = m_vm.bunkeringRecords(),
            ism = m_vm.ismRecords(), checks = ISMCheckLibrary::shared().scheduledChecks(), now = m_now,
            zone = QTimeZone(Clock::timeZone().id())] {
            Fill fill;
            fill.marks.judgeAll(vessels, tasks, now, zone);
            fill.fleet.shipsLog = HomeFigures::vesselLogFigures(vessels, log);
            fill.fleet.fuel = HomeFigures::fuelFigures(vessels, fuel);
            fill.fleet.ism = HomeFigures::ismStats(vessels, ism, checks, now, zone);
            return fill;
        }));
}

void HomeDashboardView::showPending()
{
    m_showTimer.stop();
    if (m_filling)
        return; // shown once the first figures come, with what is pending by then
    const quint32 parts = std::exchange(m_pending, 0);
    if (parts == 0)
        return;
    const QList<Vessel> &vessels = m_vm.vessels();
    const auto judgeTasks = [&] {
        const QList<MaintenanceTask> &tasks = m_vm.tasks();
        if (m_judgeAll || !m_marks.covers(tasks)) {
            m_marks.judgeAll(vessels, tasks, m_now, Clock::timeZone());
        } else {
            m_marks.judgeRows(vessels, tasks, m_rowsToJudge, m_now, Clock::timeZone());
        }
        m_judgeAll = false;
        m_rowsToJudge.clear();
        m_tasks = m_marks.figures(vessels, tasks, m_vm.selectedVesselID(), m_now);
    };
    // The other fleet figures read only records and the clock reading: at a fleet's scale they are
    // worked out on another core while the tasks are judged here, nothing changing the store
    // meanwhile. The zone is a copy of its own there.
    HomeFigures::FleetFigures fleet;
    std::function<void()> fleetFigures;
    if (parts & (tiles | vesselStatistics | fuel | ism)) {
        if (m_fleetAhead) {
            // Worked out away from the same records and moment (fillAway()).
            fleet = std::move(*std::exchange(m_fleetAhead, std::nullopt));
        } else {
            fleetFigures = [&, parts, zone = QTimeZone(Clock::timeZone().id()),
                               checks = ISMCheckLibrary::shared().scheduledChecks()] {
                if (parts & (tiles | vesselStatistics))
                    fleet.shipsLog = HomeFigures::vesselLogFigures(vessels, m_vm.shipsLog());
                if (parts & fuel)
                    fleet.fuel = HomeFigures::fuelFigures(vessels, m_vm.bunkeringRecords());
                if (parts & ism)
                    fleet.ism = HomeFigures::ismStats(vessels, m_vm.ismRecords(), checks, m_now, zone);
            };
        }
    }
    if ((parts & taskParts) && fleetFigures)
        alongside(judgeTasks, fleetFigures);
    else if (parts & taskParts)
        judgeTasks();
    else if (fleetFigures)
        fleetFigures();
    if ((parts & vesselCard) && (parts & today))
        m_shownSelection = m_vm.selectedVesselID();
    const HomeSections::Context context {m_vm, m_now, m_crewBoardPosts, m_tasks, fleet};
    if (parts & header) {
        m_greeting->setText(HomeFigures::greeting(
            m_now, Clock::timeZone(), UserName::given(m_vm), m_vm.defaults().string(u"sb_user_email"_s)));
        m_dateLine->setText(QLocale().toString(m_now.toTimeZone(Clock::timeZone()).date(), QLocale::LongFormat));
    }
    if (parts & stale)
        m_stale->refresh(context);
    if (parts & tiles)
        m_tiles->refreshFleet(context);
    if (parts & openTile)
        m_tiles->refreshOpenTasks(context);
    if (parts & vesselCard)
        m_summary->refreshVessel(context);
    if (parts & today)
        m_summary->refreshToday(context);
    if (parts & crewBoard)
        m_summary->refreshCrewBoard(context);
    if (parts & tasksCard)
        m_summary->refreshTasks(context);
    if (parts & vesselStatistics)
        m_vesselStatistics->refresh(context);
    if (parts & maintenance)
        m_maintenance->refresh(context);
    if (parts & documents)
        m_documents->refresh(context);
    if (parts & fuel)
        m_fuel->refresh(context);
    if (parts & ism)
        m_ism->refresh(context);
}

QWidget *HomeDashboardView::section(const QString &name) const
{
    if (name == u"staleNotices"_s)
        return m_stale->isHidden() ? nullptr : m_stale;
    if (name == u"openMaintenance"_s || name == u"taskStatus"_s)
        return m_maintenance->findChild<QWidget *>(name);
    for (QWidget *widget : std::initializer_list<QWidget *> {
             m_weatherCard, m_tiles, m_summary, m_vesselStatistics, m_maintenance, m_documents, m_fuel, m_ism}) {
        if (widget->objectName() == name)
            return widget;
    }
    return nullptr;
}

TodayOverviewModel *HomeDashboardView::todayOverview() const
{
    return m_summary->today()->model();
}

void HomeDashboardView::setCrewBoardPosts(QList<CrewBoardPost> posts)
{
    m_crewBoardPosts = std::move(posts);
    invalidate(crewBoard | today);
}

QCoro::Task<> HomeDashboardView::loadCrewBoardPosts()
{
    QPointer<HomeDashboardView> guard(this);
    const quint64 generation = ++m_loadGeneration;
    const QString accountID = m_vm.accountID();
    std::optional<QList<CrewBoardPost>> loaded;
    try {
        CrewBoardCloud &cloud = m_crewBoardCloud ? *m_crewBoardCloud : CrewBoardCloud::shared();
        loaded = co_await loadCrewBoard(cloud, accountID);
    } catch (const std::exception &) {
        // A failed read keeps what the card shows.
    }
    if (!guard || !loaded || generation != m_loadGeneration)
        co_return;
    setCrewBoardPosts(std::move(*loaded));
}

void HomeDashboardView::requestCrewBoard()
{
    // The notices are the account's: until the account is known (at launch the page is up before
    // the first sync has resolved it) there is nothing to ask for, and the load runs once it is.
    const QString account = m_vm.accountID();
    if (!m_vm.isAuthenticated() || account.isEmpty() || account == m_boardAccount)
        return;
    m_boardAccount = account;
    loadCrewBoardPosts();
}

void HomeDashboardView::presentUpdateHours()
{
    if (m_updateHoursSheet)
        return;
    if (Shell *shell = Shell::of(this))
        m_updateHoursSheet = shell->openSheet(HomeFeature::updateHoursSheet, {}, this);
}

void HomeDashboardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_listening) {
        m_listening = true;
        NotificationCenter::shared().observe(AppNotificationName::openUpdateHours, this, [this](const Notification &) {
            if (isVisible())
                presentUpdateHours();
        });
    }
    requestCrewBoard();
}

void HomeDashboardView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    ++m_loadGeneration; // a load still running belongs to the last showing
    m_boardAccount.clear(); // the next showing loads again
}
