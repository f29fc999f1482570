#pragma once

#include "features/home/HomeFigures.h"

#include <QList>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppViewModel;
class QListView;
class TaskDonutRing;
class TodayOverviewModel;

namespace ui {
class Card;
class Label;
} // namespace ui

// The four cards of the home dashboard's summary row. Each is built once and shown again with new
// content when what it shows changes; none reads the store by itself.

// The selected vessel: its name and its photo (the file "<id in lower case>.jpg" of the vessel
// photos, or a placeholder), with a link to the vessel profile.
class VesselCard : public QWidget {
    Q_OBJECT
public:
    VesselCard(AppViewModel &vm, QWidget *page, QWidget *parent = nullptr);
    // Shows `vessel`. The photo file is read again only for another vessel or a new photo counter.
    void showVessel(const Vessel &vessel);

private:
    AppViewModel &m_vm;
    ui::Label *m_name;
    class VesselPhoto *m_photo;
    std::optional<std::pair<QUuid, int>> m_photoFor; // the vessel and photo counter of the shown photo
};

// Today's events, agenda notices and the selected vessel's urgent tasks on a timeline, in a list
// that draws only the rows in sight; "Nothing scheduled today" when there are none.
class TodayOverviewCard : public QWidget {
    Q_OBJECT
public:
    // At most this many rows are in sight; the list scrolls for the others.
    static constexpr int rowsInSight = 6;

    explicit TodayOverviewCard(QWidget *page, QWidget *parent = nullptr);
    void setItems(QList<HomeFigures::OverviewItem> items);
    TodayOverviewModel *model() const { return m_model; }
    QListView *list() const { return m_list; }

private:
    TodayOverviewModel *m_model;
    QListView *m_list;
    QWidget *m_empty;
    QWidget *m_listHost;
};

// Up to four crew board notices with their type badge, "NEW" mark and pin; "No active
// announcements" without any. A click on a notice, or on "View All", opens the crew board.
class CrewBoardCard : public QWidget {
    Q_OBJECT
public:
    explicit CrewBoardCard(QWidget *parent = nullptr);
    // The notices the card shows (HomeFigures::crewBoardCardPosts) and the moment their "NEW" mark
    // is judged at; the rows are built again only when what they show changes.
    void setPosts(const QList<CrewBoardPost> &posts, const QDateTime &now);

private:
    QWidget *m_empty;
    QWidget *m_rows = nullptr;
    class QVBoxLayout *m_layout;
    QList<std::pair<CrewBoardPost, bool>> m_shown; // the notices with their "NEW" mark
};

// The fleet's open tasks as a ring with their number and a legend; "No open tasks" without any.
class TasksCard : public QWidget {
    Q_OBJECT
public:
    explicit TasksCard(QWidget *page, QWidget *parent = nullptr);
    void setCounts(const HomeFigures::TaskCounts &counts);

private:
    QWidget *m_empty;
    QWidget *m_body;
    TaskDonutRing *m_ring;
    ui::Label *m_total;
    std::array<ui::Label *, 3> m_legendCounts {};
};
