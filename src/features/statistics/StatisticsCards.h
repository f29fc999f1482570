#pragma once

#include "app/ui/Card.h"
#include "features/statistics/StatisticsFigures.h"

#include <QWidget>

class AppViewModel;

// The cards of the statistics screen over the selected vessel. Each is built from the store, or from
// the figures the screen counted, when it is made; the screen makes them again whenever what they
// show changes.

// Open tasks per category, the most urgent categories first.
class CategoryCountGrid : public QWidget {
    Q_OBJECT
public:
    explicit CategoryCountGrid(const QList<StatisticsFigures::CategoryTaskCounts> &counts, QWidget *parent = nullptr);
};

// Per category: overdue, due soon, on track, done and the share done.
class CategoryHealthView : public QWidget {
    Q_OBJECT
public:
    explicit CategoryHealthView(
        const QList<StatisticsFigures::CategoryTaskCounts> &summaries, QWidget *parent = nullptr);
};

// The equipment register in brief: total, critical components, largest systems.
class EquipmentDashboardCard : public ui::Card {
    Q_OBJECT
public:
    explicit EquipmentDashboardCard(const AppViewModel &vm, QWidget *parent = nullptr);
};

// The ship's documents in brief: total, expired and expiring, the next to expire.
class DocumentDashboardCard : public ui::Card {
    Q_OBJECT
public:
    explicit DocumentDashboardCard(const AppViewModel &vm, QWidget *parent = nullptr);
};

// The ship's contacts in brief: total, emergency and favourites, largest roles.
class ContactsDashboardCard : public ui::Card {
    Q_OBJECT
public:
    explicit ContactsDashboardCard(const AppViewModel &vm, QWidget *parent = nullptr);
};
