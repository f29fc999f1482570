#pragma once

#include "app/ui/Theme.h"
#include "model/YardPeriod.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The small rules the yard screens share: looks per status and priority, amounts, counts and the
// groupings of work orders and punch-list items.
namespace Yard {

QString statusIcon(YardPeriodStatus status);
ui::Tint statusTint(YardPeriodStatus status);
ui::Tint workOrderStatusTint(WorkOrderStatus status);
ui::Tint priorityTint(WorkOrderPriority priority);
ui::Tint priorityTint(PunchListPriority priority);
QString logCategoryIcon(YardLogCategory category);
ui::Tint logCategoryTint(YardLogCategory category);

// The period's name, or "Unnamed Yard Period" when it has none.
QString displayName(const YardPeriod &period);

// An amount with "," grouping in the user's locale (at most three decimals): 12,500 and 1,234.5.
QString formatGroupedAmount(double amount);
// The text a cost field starts with: empty without an amount, else the amount rounded ("%.0f").
QString costEditText(std::optional<double> amount);
// The cost a field holds at save: the stored value while the text is what the form put there,
// else the typed text read as a cost.
std::optional<double> costFromField(const QString &text, const QString &loadedText, std::optional<double> stored);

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
// "12,500" for one currency (no code: the Parts' plain figures), the figures joined by "  ·  "
// with their codes for several; "—" when there is no amount at all and `dashWhenNone`.
QString totalsText(const CurrencyTotals &totals, bool withCode, bool dashWhenNone = true);
// The one currency all the totals are in, when there is exactly one.
std::optional<QString> singleCurrency(const CurrencyTotals &a, const CurrencyTotals &b);

// Severity order of priorities: Critical, High, Medium, Low.
int severityRank(WorkOrderPriority priority);
int severityRank(PunchListPriority priority);
// Work orders that pass the filters, most severe first; equal priorities keep their stored order.
QList<WorkOrder> filteredWorkOrders(
    const QList<WorkOrder> &orders, std::optional<WorkOrderTrade> trade, std::optional<WorkOrderStatus> status);
// Punch-list items of one state (open or resolved), most severe first, stored order within.
QList<PunchListItem> punchItems(const QList<PunchListItem> &items, bool resolved);

// Work orders grouped by trade, the groups in trade order, trades without orders left out.
QList<std::pair<WorkOrderTrade, QList<WorkOrder>>> workOrdersByTrade(const QList<WorkOrder> &orders);
// Punch-list items grouped by assignee ("Unassigned" for none), in order of first appearance.
QList<std::pair<QString, QList<PunchListItem>>> punchItemsByAssignee(const QList<PunchListItem> &items);
// Work orders grouped by contractor ("No Contractor" for none), in order of first appearance.
QList<std::pair<QString, QList<WorkOrder>>> workOrdersByContractor(const QList<WorkOrder> &orders);

} // namespace Yard
