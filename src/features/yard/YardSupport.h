#pragma once

#include "app/ui/Theme.h"
#include "model/YardPeriod.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The small rules the yard screens share: looks per status, priority and category, amounts,
// counts, the figures of the overview and budget tabs and the groupings of work orders and
// punch-list items. The looks are tables, one per place that shows them: the same status has a
// different colour on the work order's detail page than in the lists, and the same log category
// another colour in the full report than in the daily log.
namespace Yard {

QString statusIcon(YardPeriodStatus status);
ui::Tint statusTint(YardPeriodStatus status);

// The status colour of the work-order rows, the analytics tiles and the full report: Pending
// orange, In Progress blue, Complete teal, Approved green, Cancelled gray.
ui::Tint workOrderStatusTint(WorkOrderStatus status);

// The status badge of a work order's detail page: its own symbols, and Complete green with
// Approved teal.
struct StatusBadgeLook {
    QString symbol;
    ui::Tint tint;
};
StatusBadgeLook workOrderDetailStatusLook(WorkOrderStatus status);

// How a work-order row marks an open order: Pending and In Progress tint the trade tile and the
// outline in the status colour and keep the title in the primary colour; Complete, Approved and
// Cancelled orders are drawn in the secondary grey. (The counts of the overview still take a
// complete order as open: it waits for approval.)
struct WorkOrderRowLook {
    bool open = false;
    std::optional<ui::Tint> tint; // none: the secondary colour
    double tileOpacity = 0;
    double outlineOpacity = 0;
    double outlineWidth = 0;
};
WorkOrderRowLook workOrderRowLook(WorkOrderStatus status);

ui::Tint priorityTint(WorkOrderPriority priority);
ui::Tint priorityTint(PunchListPriority priority);

QString logCategoryIcon(YardLogCategory category);
// The category colours of the daily log tab.
ui::Tint logCategoryTint(YardLogCategory category);
// The category colours of the full report, which leaves inspections and deliveries gray.
ui::Tint fullReportLogCategoryTint(YardLogCategory category);

// The period's name, or "Unnamed Yard Period" when it has none.
QString displayName(const YardPeriod &period);

// An amount in its currency as every screen and page shows money ("$12,500.00", "12.500,00 €");
// an empty currency is US dollars.
QString amount(double value, const QString &currency);

// Done (complete or approved) work orders as a whole percentage of all of them ("66%"); "—"
// without work orders.
QString completionText(const YardPeriod &period);

// Amounts of records that each carry a currency, summed per currency in order of first appearance
// (an empty currency counts as USD).
struct CurrencyTotal {
    QString currency;
    double amount = 0;
    friend bool operator==(const CurrencyTotal &, const CurrencyTotal &) = default;
};
using CurrencyTotals = QList<CurrencyTotal>;
void addAmount(CurrencyTotals &totals, const QString &currency, double amount);
CurrencyTotals quotedTotals(const QList<WorkOrder> &orders);
CurrencyTotals actualTotals(const QList<WorkOrder> &orders);
// The totals whose amount is above 0, and those whose amount is not 0, in their order.
CurrencyTotals above0(const CurrencyTotals &totals);
CurrencyTotals nonZero(const CurrencyTotals &totals);
// The amount of `currency` among the totals; 0 when it has none.
double amountIn(const CurrencyTotals &totals, const QString &currency);
// True when in some currency the actual total is above the quoted one.
bool actualExceedsQuoted(const CurrencyTotals &actual, const CurrencyTotals &quoted);
// Actual minus quoted over the orders that have both a quoted and an actual cost (an order not yet
// costed is no saving against its quote), in their one currency; none when no order has both, or
// when they are in several currencies.
struct Variance {
    double amount = 0;
    QString currency;
};
std::optional<Variance> variance(const QList<WorkOrder> &orders);

// The totals as one place shows them: each amount in its currency, joined by "  ·  ". Empty
// without totals.
QString totalsText(const CurrencyTotals &totals);
// The amount with its sign before it: "-$1,500.00", and "+$2,500.00" above 0 when `plus` is asked
// for.
QString signedAmount(double value, const QString &currency, bool plus = false);
// The one currency all the totals are in, when there is exactly one.
std::optional<QString> singleCurrency(const CurrencyTotals &a, const CurrencyTotals &b);

// Severity order of priorities: Critical, High, Medium, Low.
int severityRank(WorkOrderPriority priority);
int severityRank(PunchListPriority priority);
// Work orders that pass the filters, most severe first; equal priorities keep their stored order.
QList<WorkOrder> filteredWorkOrders(
    const QList<WorkOrder> &orders, std::optional<WorkOrderTrade> trade, std::optional<WorkOrderStatus> status);
// Punch-list items of one state (open or resolved), in stored order.
QList<PunchListItem> punchItems(const QList<PunchListItem> &items, bool resolved);
// The same, most severe first; equal priorities keep their stored order.
QList<PunchListItem> punchItemsBySeverity(const QList<PunchListItem> &items, bool resolved);

// Work orders grouped by trade, the groups in trade order, trades without orders left out.
QList<std::pair<WorkOrderTrade, QList<WorkOrder>>> workOrdersByTrade(const QList<WorkOrder> &orders);
// Punch-list items grouped by assignee ("Unassigned" for none), in order of first appearance.
QList<std::pair<QString, QList<PunchListItem>>> punchItemsByAssignee(const QList<PunchListItem> &items);
// Work orders grouped by contractor ("No Contractor" for none), in order of first appearance.
QList<std::pair<QString, QList<WorkOrder>>> workOrdersByContractor(const QList<WorkOrder> &orders);

// One figure card of the overview tab.
struct StatCard {
    QString symbol;
    QString value;
    QString title;
    QString subtitle;
    ui::Tint tint;
};
// Work orders (blue), punch items (green, orange while any is open), log entries (teal) and
// completion (indigo).
QList<StatCard> overviewCards(const YardPeriod &period);

// One card of the budget tab; a card without a value shows "—" in the secondary colour on its
// own tint.
struct BudgetCard {
    QString label;
    std::optional<QString> value;
    ui::Tint tint;
};
// Estimated (blue), Quoted (teal), Actual and Variance (red while actual is above quoted, else
// green). Each figure carries its currency; the variance (Yard::variance), a difference, is "—"
// across currencies.
QList<BudgetCard> budgetCards(const YardPeriod &period);

// One row of the budget tab's "By Trade" list: the quoted and actual texts are empty when the
// trade has no quote or no actual cost above 0.
struct BudgetTradeRow {
    WorkOrderTrade trade;
    qsizetype orderCount = 0;
    QString quoted;
    QString actual;
    bool overQuote = false; // the actual text in red
};
QList<BudgetTradeRow> budgetTradeRows(const YardPeriod &period);

} // namespace Yard
