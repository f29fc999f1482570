#pragma once

#include "features/home/HomeFigures.h"
#include "model/CrewBoardPost.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class AppViewModel;
class CrewBoardCloud;
class TodayOverviewModel;

namespace HomeSections {
class ExpiringDocuments;
class FleetTiles;
class FuelBunkering;
class ISMStatus;
class MaintenanceRow;
class StaleNotices;
class SummaryCards;
class VesselStatistics;
} // namespace HomeSections
namespace ui {
class Label;
}

// The home tab's page: one scrolling column that sums up the fleet — stale-hours notices, the fleet
// tiles, the selected vessel, today's overview, the crew board and the tasks ring, the vessel
// statistics, open maintenance and task status, expiring documents, fuel bunkering and ISM.
//
// The sections are built once. A change of a collection shows again only the sections that read it
// (once, on the next turn of the event loop, however many changes came in that turn); the minute
// clock shows again only what depends on the time. Every figure is worked out afresh when its
// section is shown again; the tasks are judged in one pass that the sections showing them share.
// The crew board notices are read from the cloud each time the page is shown, once the account is
// known; a failed read keeps what the card had.
class HomeDashboardView : public QWidget {
    Q_OBJECT
public:
    explicit HomeDashboardView(AppViewModel &vm, QWidget *parent = nullptr);
    ~HomeDashboardView() override;

    // The time the page is shown for (the minute clock's reading).
    QDateTime now() const { return m_now; }
    const QList<CrewBoardPost> &crewBoardPosts() const { return m_crewBoardPosts; }
    // Replaces the notices (the load's result); the cards that show them follow.
    void setCrewBoardPosts(QList<CrewBoardPost> posts);
    // Reads the notices from the cloud; what the card shows stays on failure.
    QCoro::Task<> loadCrewBoardPosts();
    // Where the notices are read from (the application's client unless set).
    void setCrewBoardCloud(CrewBoardCloud *cloud) { m_crewBoardCloud = cloud; }
    // Reads the clock and shows every section again now (instead of on the next turn of the loop).
    void redraw();
    // A fleet of at least this many tasks fills the page away from the window's thread: the page
    // is first shown with its header alone, and its sections come once their figures are worked
    // out on the pool. Smaller ones are filled as the page is made.
    static constexpr int filledAwayFrom = 10'000;
    // For tests: the task count from which the page fills away (filledAwayFrom unless set); 0 goes
    // back to that.
    static void setFilledAwayFrom(int tasks);
    // True while the first figures are worked out away; the sections are hidden until then.
    bool isFilling() const { return m_filling; }
    // What the minute clock does: reads the clock and shows again the sections that depend on it.
    void tick();
    // The update-hours sheet over the page (a second request while it is up does nothing).
    void presentUpdateHours();
    QWidget *updateHoursSheet() const { return m_updateHoursSheet; }

    // The sections' widgets, by the names tests and pictures use: "staleNotices" (none while no
    // vessel is stale), "weatherCard", "fleetTiles", "summaryCards", "vesselStatistics",
    // "maintenanceRow", "openMaintenance", "taskStatus", "expiringDocuments", "fuelBunkering",
    // "ismStatus".
    QWidget *section(const QString &name) const;
    // The rows of today's overview.
    TodayOverviewModel *todayOverview() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The parts of the page, each shown again on its own.
    enum Part : quint32 {
        header = 1u << 0,
        stale = 1u << 1,
        tiles = 1u << 2,
        vesselCard = 1u << 3,
        today = 1u << 4,
        crewBoard = 1u << 5,
        tasksCard = 1u << 6,
        vesselStatistics = 1u << 7,
        maintenance = 1u << 8,
        documents = 1u << 9,
        fuel = 1u << 10,
        ism = 1u << 11,
        openTile = 1u << 12, // the fleet tile of open maintenance
        everything = (1u << 13) - 1,
    };
    // The parts whose figures come from the tasks' marks.
    static constexpr quint32 taskParts = openTile | today | tasksCard | maintenance;
    // The parts whose figures depend on the time.
    static constexpr quint32 timeParts = header | stale | today | crewBoard | tasksCard | maintenance | documents | ism;

    // Marks parts to be shown again on the next turn of the event loop; `judgeAll` when every task
    // must be judged again for them (the clock or the vessels' meters moved, tasks came or went).
    void invalidate(quint32 parts, bool judgeAll = false);
    void followTasks();
    // Judges the rows edited in place since the last show, before rows come or go.
    void judgeEditedRows();
    void showPending();
    void requestCrewBoard();
    // Works out the first figures on the pool and shows the sections with them (see filledAwayFrom).
    void fillAway();
    static int filledAwayFromTasks();

    AppViewModel &m_vm;
    QDateTime m_now;
    QList<CrewBoardPost> m_crewBoardPosts;
    HomeFigures::TaskMarks m_marks; // every task's status at m_now
    HomeFigures::TaskFigures m_tasks; // summed from m_marks
    quint32 m_pending = 0;
    bool m_judgeAll = true;
    QList<std::pair<qsizetype, qsizetype>> m_rowsToJudge; // tasks edited in place since, by row
    std::optional<QUuid> m_shownSelection; // the selected vessel the vessel card and today's overview show
    // Shows what is pending on a turn of its own after the change that asked for it (see invalidate()).
    QTimer m_showTimer;
    // The page's first figures are worked out away (fillAway()); what changed meanwhile decides
    // which of them are taken when they come.
    bool m_filling = false;
    bool m_fillTasksStale = false; // tasks came, went or moved, or every task is to be judged again
    bool m_fillFleetStale = false; // the records of the ship's log, fuel or ISM figures changed
    quint64 m_fillGeneration = 0;
    std::optional<HomeFigures::FleetFigures> m_fleetAhead; // worked out away, for the next show
    QWidget *m_sectionsHost = nullptr;
    QTimer m_minuteTimer;
    bool m_listening = false;

    ui::Label *m_greeting = nullptr;
    ui::Label *m_dateLine = nullptr;
    HomeSections::StaleNotices *m_stale = nullptr;
    QWidget *m_weatherCard = nullptr;
    HomeSections::FleetTiles *m_tiles = nullptr;
    HomeSections::SummaryCards *m_summary = nullptr;
    HomeSections::VesselStatistics *m_vesselStatistics = nullptr;
    HomeSections::MaintenanceRow *m_maintenance = nullptr;
    HomeSections::ExpiringDocuments *m_documents = nullptr;
    HomeSections::FuelBunkering *m_fuel = nullptr;
    HomeSections::ISMStatus *m_ism = nullptr;

    QPointer<QWidget> m_updateHoursSheet;
    quint64 m_loadGeneration = 0;
    QString m_boardAccount; // the account whose notices this showing has asked for
    CrewBoardCloud *m_crewBoardCloud = nullptr;
};
