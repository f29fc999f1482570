#pragma once

#include "model/CrewBoardPost.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class AppViewModel;
class CrewBoardCloud;
class QVBoxLayout;

// The home tab's page: one scrolling column that sums up the fleet — stale-hours notices, the fleet
// tiles, the selected vessel, today's overview, the crew board and the tasks ring, the vessel
// statistics, open maintenance and task status, expiring documents, fuel bunkering and ISM.
//
// Nothing is cached: every figure is worked out again when the page redraws, which it does (once,
// on the next turn of the event loop) after any change of the collections it reads, and at least
// once a minute so that date-based figures move with the clock. The crew board notices are read
// from the cloud each time the page is shown; a failed read keeps what the card had.
class HomeDashboardView : public QWidget {
    Q_OBJECT
public:
    explicit HomeDashboardView(AppViewModel &vm, QWidget *parent = nullptr);

    // The time the page was last drawn for (the minute clock's reading).
    QDateTime now() const { return m_now; }
    const QList<CrewBoardPost> &crewBoardPosts() const { return m_crewBoardPosts; }
    // Replaces the notices (the load's result); the page redraws.
    void setCrewBoardPosts(QList<CrewBoardPost> posts);
    // Reads the notices from the cloud; what the card shows stays on failure.
    QCoro::Task<> loadCrewBoardPosts();
    // Where the notices are read from (the application's client unless set).
    void setCrewBoardCloud(CrewBoardCloud *cloud) { m_crewBoardCloud = cloud; }
    // Draws the page again now (instead of on the next turn of the event loop).
    void redraw();
    // The update-hours sheet over the page (a second request while it is up does nothing).
    void presentUpdateHours();
    QWidget *updateHoursSheet() const { return m_updateHoursSheet; }

    // The sections' widgets are named for tests and pictures: "staleNotices", "weatherCard", "fleetTiles",
    // "summaryCards", "vesselStatistics", "openMaintenance", "taskStatus", "expiringDocuments",
    // "fuelBunkering", "ismStatus".
    QWidget *section(const QString &name) const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void scheduleRedraw();
    void rebuildSections();
    void tick();

    AppViewModel &m_vm;
    QDateTime m_now;
    QList<CrewBoardPost> m_crewBoardPosts;
    QTimer m_minuteTimer;
    bool m_redrawPending = false;
    bool m_listening = false;
    QWidget *m_sectionsHost = nullptr;
    QVBoxLayout *m_sections = nullptr;
    class QLabel *m_greeting = nullptr;
    class QLabel *m_dateLine = nullptr;
    QPointer<QWidget> m_updateHoursSheet;
    QWidget *m_weatherCard = nullptr;
    quint64 m_loadGeneration = 0;
    CrewBoardCloud *m_crewBoardCloud = nullptr;
};
