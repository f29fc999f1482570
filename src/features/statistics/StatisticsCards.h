#pragma once

#include "app/ui/Card.h"
#include "app/ui/Typography.h"
#include "features/statistics/StatisticsFigures.h"

#include <QRectF>
#include <QWidget>

class AppViewModel;

// The cards of the statistics screen over the selected vessel. Each is built from the store, or from
// the figures the screen counted, when it is made; the screen makes them again whenever what they
// show changes.

// A text of the cards that is painted rather than made a label: the box it is drawn in, and the
// badge around it, if any.
struct PaintedText {
    QRectF box;
    QRectF badge;
    QString text;
    ui::TextStyle style;
    bool elided = false; // cut with "…" when longer than its box
};

class PaintedPieces;

// Open tasks per category, the most urgent categories first. The cards are painted by one widget:
// a fleet's categories made a widget of every text, tile and badge, and their layout, paint and
// teardown were the longest turns of the screen.
class CategoryCountGrid : public QWidget {
    Q_OBJECT
public:
    explicit CategoryCountGrid(const QList<StatisticsFigures::CategoryTaskCounts> &counts, QWidget *parent = nullptr);
    // The cards' texts as they are placed at the grid's width now.
    QList<PaintedText> paintedTexts() const;

private:
    PaintedPieces *m_cards = nullptr;
};

// Per category: overdue, due soon, on track, done and the share done. The rows are painted by one
// widget, as the count grid's cards are.
class CategoryHealthView : public QWidget {
    Q_OBJECT
public:
    explicit CategoryHealthView(
        const QList<StatisticsFigures::CategoryTaskCounts> &summaries, QWidget *parent = nullptr);
    QList<PaintedText> paintedTexts() const;

private:
    PaintedPieces *m_rows = nullptr;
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
