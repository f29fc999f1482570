#pragma once

#include "app/ui/Ink.h"
#include "features/home/HomeFigures.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <array>
#include <optional>

class AppViewModel;
class CrewBoardCard;
class HomeTable;
class QHBoxLayout;
class QVBoxLayout;
class TasksCard;
class TodayOverviewCard;
class VesselCard;
class VesselTaskRows;

namespace ui {
class Card;
class Label;
class SymbolLabel;
} // namespace ui

// The sections of the home dashboard. Each is built once with the page and shown again when what
// it reads changes: the page tells each section when (HomeDashboardView), and a section touches
// its widgets only where what it shows has changed. None keeps figures of its own between showings.
namespace HomeSections {

// What a section shows is worked out from: the store, the page's clock reading, the crew board
// notices the page loaded and the page's one pass over the tasks at that reading.
struct Context {
    AppViewModel &vm;
    QDateTime now;
    const QList<CrewBoardPost> &crewBoardPosts;
    const HomeFigures::TaskFigures &tasks;
    const HomeFigures::FleetFigures &fleet;
};

// One notice per vessel whose engine hours are stale, each with an "Update" button; hidden when no
// vessel is stale.
class StaleNotices : public QWidget {
    Q_OBJECT
public:
    StaleNotices(AppViewModel &vm, QWidget *page);
    void refresh(const Context &context);

private:
    AppViewModel &m_vm;
    QWidget *m_page;
    QVBoxLayout *m_layout;
    QStringList m_shown; // the notices' texts, by vessel
    QList<QWidget *> m_notices;
};

// The six fleet tiles.
class FleetTiles : public QWidget {
    Q_OBJECT
public:
    FleetTiles();
    // The vessels and the ship's log figures.
    void refreshFleet(const Context &context);
    // The open maintenance tile.
    void refreshOpenTasks(const Context &context);

private:
    void show(size_t tile, const ui::Ink &tint, const QString &value);

    struct Tile {
        ui::Card *card;
        ui::SymbolLabel *symbol;
        ui::Label *value;
        std::optional<ui::Ink> tint; // the colour it shows, once shown
    };
    std::array<Tile, 6> m_tiles {};
};

// The selected vessel's card (only while the selection names a vessel), today's overview, the crew
// board notices and the tasks ring.
class SummaryCards : public QWidget {
    Q_OBJECT
public:
    SummaryCards(AppViewModel &vm, QWidget *page);
    void refreshVessel(const Context &context);
    void refreshToday(const Context &context);
    void refreshCrewBoard(const Context &context);
    void refreshTasks(const Context &context);
    TodayOverviewCard *today() const { return m_today; }

private:
    AppViewModel &m_vm;
    QWidget *m_page;
    QHBoxLayout *m_layout;
    VesselCard *m_vessel = nullptr;
    TodayOverviewCard *m_today;
    CrewBoardCard *m_crewBoard;
    TasksCard *m_tasks;
};

// The table of every vessel's type, engine hours and ship's log figures, with the fleet's totals.
class VesselStatistics : public QWidget {
    Q_OBJECT
public:
    VesselStatistics();
    void refresh(const Context &context);
    HomeTable *table() const { return m_table; }

private:
    HomeTable *m_table;
};

// The open maintenance panel (counts per vessel) beside the task status panel (a bar per vessel).
class MaintenanceRow : public QWidget {
    Q_OBJECT
public:
    MaintenanceRow();
    void refresh(const Context &context);

private:
    VesselTaskRows *m_counts;
    VesselTaskRows *m_bars;
    ui::Label *m_countsEmpty;
    ui::Label *m_barsEmpty;
};

// The expired documents (at most three) and those expiring within 90 days (at most five), with
// the number of the others; "All documents are current ✓" without any.
class ExpiringDocuments : public QWidget {
    Q_OBJECT
public:
    ExpiringDocuments();
    void refresh(const Context &context);

private:
    QVBoxLayout *m_content;
    QWidget *m_body = nullptr;
    QStringList m_shown; // what the rows say, to build them again only when that changes
};

// Every vessel's bunkered gallons, cost, average price and records, with the fleet's totals.
class FuelBunkering : public QWidget {
    Q_OBJECT
public:
    FuelBunkering();
    void refresh(const Context &context);
    HomeTable *table() const { return m_table; }

private:
    HomeTable *m_table;
};

// The ISM figures of every vessel that uses ISM, most urgent first, with the fleet's totals; a
// message when no vessel uses ISM.
class ISMStatus : public QWidget {
    Q_OBJECT
public:
    ISMStatus();
    void refresh(const Context &context);
    HomeTable *table() const { return m_table; }

private:
    ui::Label *m_excluded;
    ui::Label *m_message;
    HomeTable *m_table;
};

} // namespace HomeSections
