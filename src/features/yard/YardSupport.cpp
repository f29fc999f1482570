/*
 * Turns yard-period records into what the screens show: icons and tints, currency sums, ordered
 * and grouped lists, and ready-made cards and rows. Looks come from constant tables or switches,
 * priorities go through one severity rank that drives both colour and sorting, and money goes
 * through per-currency totals that are never added across currencies. The card and row builders at
 * the end combine these helpers: they sum the orders, filter the totals, then format them as text.
 * The functions keep no state between calls, and apart from the running totals that the summing
 * helper extends in place, they return new values and leave their input unchanged.
 */
#include "features/yard/YardSupport.h"

#include "model/LocaleFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Yard {

// The switch has no default, so a compiler that checks enum switches can report a newly added
// status that lacks a case. The return after it covers a value outside the enumerators.
QString statusIcon(YardPeriodStatus status)
{
    switch (status) {
    case YardPeriodStatus::planning:
        return u"calendar.badge.clock"_s;
    case YardPeriodStatus::inYard:
        return u"wrench.and.screwdriver.fill"_s;
    case YardPeriodStatus::complete:
        return u"checkmark.seal.fill"_s;
    }
    return u"calendar.badge.clock"_s;
}

ui::Tint statusTint(YardPeriodStatus status)
{
    switch (status) {
    case YardPeriodStatus::planning:
        return ui::Tint::orange;
    case YardPeriodStatus::inYard:
        return ui::Tint::blue;
    case YardPeriodStatus::complete:
        return ui::Tint::green;
    }
    // Gray is used by none of the cases above, so a value outside them stands out from the real
    // statuses.
    return ui::Tint::gray;
}

namespace {
// One row per status, in case order: the list colour, the detail page's symbol and colour, and
// whether a row draws the order as open.
struct WorkOrderStatusLooks {
    WorkOrderStatus status;
    ui::Tint listTint;
    // Plain character data lets the table be constexpr; it becomes a QString through fromLatin1
    // when a look is requested, so symbol names must stay within Latin-1.
    const char *detailSymbol;
    ui::Tint detailTint;
    bool rowOpen;
};
// Rows are found by their status field, not by position, so their order matters only for the first
// one, which doubles as the fallback.
constexpr WorkOrderStatusLooks workOrderStatusLooks[] {
    {WorkOrderStatus::pending, ui::Tint::orange, "clock", ui::Tint::orange, true},
    {WorkOrderStatus::inProgress, ui::Tint::blue, "hammer.fill", ui::Tint::blue, true},
    {WorkOrderStatus::complete, ui::Tint::teal, "checkmark.circle.fill", ui::Tint::green, false},
    {WorkOrderStatus::approved, ui::Tint::green, "seal.fill", ui::Tint::teal, false},
    {WorkOrderStatus::cancelled, ui::Tint::gray, "xmark.circle", ui::Tint::gray, false},
};

// Returns a reference into the constant table, which lives as long as the program, so callers may
// hold it without copying.
const WorkOrderStatusLooks &looksOf(WorkOrderStatus status)
{
    for (const WorkOrderStatusLooks &row : workOrderStatusLooks) {
        if (row.status == status)
            return row;
    }
    // A status without a row gets the Pending looks, including being drawn as open; a new status
    // therefore needs its own row above.
    return workOrderStatusLooks[0];
}

// One row per category, in case order: the symbol, the daily log's colour and the full report's.
struct LogCategoryLooks {
    YardLogCategory category;
    const char *symbol;
    ui::Tint logTint;
    ui::Tint reportTint;
};
// The two tints differ only for inspection and delivery. As with the status table, rows are
// matched by value and the first one, general, serves a category that has no row.
constexpr LogCategoryLooks logCategoryLooks[] {
    {YardLogCategory::general, "note.text", ui::Tint::gray, ui::Tint::gray},
    {YardLogCategory::inspection, "magnifyingglass.circle.fill", ui::Tint::teal, ui::Tint::gray},
    {YardLogCategory::contractor, "person.fill.checkmark", ui::Tint::blue, ui::Tint::blue},
    {YardLogCategory::delivery, "shippingbox.fill", ui::Tint::orange, ui::Tint::gray},
    {YardLogCategory::issue, "exclamationmark.triangle.fill", ui::Tint::red, ui::Tint::red},
    {YardLogCategory::milestone, "flag.fill", ui::Tint::green, ui::Tint::green},
};

const LogCategoryLooks &looksOf(YardLogCategory category)
{
    for (const LogCategoryLooks &row : logCategoryLooks) {
        if (row.category == category)
            return row;
    }
    return logCategoryLooks[0];
}
} // namespace

ui::Tint workOrderStatusTint(WorkOrderStatus status)
{
    return looksOf(status).listTint;
}

StatusBadgeLook workOrderDetailStatusLook(WorkOrderStatus status)
{
    const WorkOrderStatusLooks &row = looksOf(status);
    return {QString::fromLatin1(row.detailSymbol), row.detailTint};
}

WorkOrderRowLook workOrderRowLook(WorkOrderStatus status)
{
    const WorkOrderStatusLooks &row = looksOf(status);
    // An open row outlines at 0.25 opacity and width 1.0 over a 0.10 tile, while a closed one gets
    // 0.08 for both and a width of 0.5. The missing tint of a closed row is what tells the drawing
    // code to use the secondary colour.
    if (row.rowOpen)
        return {true, row.listTint, 0.10, 0.25, 1.0};
    return {false, std::nullopt, 0.08, 0.08, 0.5};
}

namespace {
// Takes the rank from severityRank, so both priority enums share one colour scale; rank 3 and
// anything unexpected end up gray.
ui::Tint tintOfRank(int rank)
{
    switch (rank) {
    case 0:
        return ui::Tint::red;
    case 1:
        return ui::Tint::orange;
    case 2:
        return ui::Tint::blue;
    default:
        return ui::Tint::gray;
    }
}
} // namespace

// A lower number is more severe, which lets the sorts below use a plain ascending comparison.
int severityRank(WorkOrderPriority priority)
{
    switch (priority) {
    case WorkOrderPriority::critical:
        return 0;
    case WorkOrderPriority::high:
        return 1;
    case WorkOrderPriority::medium:
        return 2;
    case WorkOrderPriority::low:
        return 3;
    }
    return 3;
}

int severityRank(PunchListPriority priority)
{
    // Converts by numeric value, so both enums must give the same number to the same priority.
    // Reordering just one of them would still compile, but would change the ranks, colours and
    // sorting of punch-list items.
    return severityRank(static_cast<WorkOrderPriority>(static_cast<int>(priority)));
}

ui::Tint priorityTint(WorkOrderPriority priority)
{
    return tintOfRank(severityRank(priority));
}

ui::Tint priorityTint(PunchListPriority priority)
{
    return tintOfRank(severityRank(priority));
}

QString logCategoryIcon(YardLogCategory category)
{
    return QString::fromLatin1(looksOf(category).symbol);
}

ui::Tint logCategoryTint(YardLogCategory category)
{
    return looksOf(category).logTint;
}

ui::Tint fullReportLogCategoryTint(YardLogCategory category)
{
    return looksOf(category).reportTint;
}

QString displayName(const YardPeriod &period)
{
    return period.name.isEmpty() ? u"Unnamed Yard Period"_s : period.name;
}

QString amount(double value, const QString &currency)
{
    return LocaleFormat::money(value, currency);
}

QString completionText(const YardPeriod &period)
{
    // Cancelled orders stay in the total without counting as done: one approved and one cancelled
    // order give 50%. The early return for no orders also prevents a division by zero.
    const qsizetype total = period.workOrders.size();
    if (total == 0)
        return u"—"_s;
    qsizetype done = 0;
    for (const WorkOrder &order : period.workOrders) {
        if (order.status == WorkOrderStatus::complete || order.status == WorkOrderStatus::approved)
            ++done;
    }
    // Multiplying before the integer division keeps the fraction: 2 of 3 gives 200 / 3 = 66, where
    // 2 / 3 first would give 0. The result is cut, not rounded, so 199 of 200 shows 99% and 100%
    // appears only when every order is done.
    return QString::number(done * 100 / total) + u'%';
}

void addAmount(CurrencyTotals &totals, const QString &currency, double amount)
{
    // Replacing the empty code before the search makes orders without a currency and orders marked
    // USD share one total, and no total is stored under an empty code.
    const QString code = currency.isEmpty() ? u"USD"_s : currency;
    for (CurrencyTotal &total : totals) {
        if (total.currency == code) {
            total.amount += amount;
            return;
        }
    }
    totals.append({code, amount});
}

CurrencyTotals quotedTotals(const QList<WorkOrder> &orders)
{
    CurrencyTotals totals;
    for (const WorkOrder &order : orders) {
        // A cost that is not set adds nothing, not even an entry for its currency, whereas a
        // stored cost of 0 does create an entry of 0.
        if (order.quotedCost)
            addAmount(totals, order.currency, *order.quotedCost);
    }
    return totals;
}

CurrencyTotals actualTotals(const QList<WorkOrder> &orders)
{
    CurrencyTotals totals;
    for (const WorkOrder &order : orders) {
        if (order.actualCost)
            addAmount(totals, order.currency, *order.actualCost);
    }
    return totals;
}

CurrencyTotals above0(const CurrencyTotals &totals)
{
    CurrencyTotals kept;
    for (const CurrencyTotal &total : totals) {
        // Drops negative totals too, unlike nonZero, which keeps them.
        if (total.amount > 0)
            kept.append(total);
    }
    return kept;
}

CurrencyTotals nonZero(const CurrencyTotals &totals)
{
    CurrencyTotals kept;
    for (const CurrencyTotal &total : totals) {
        if (total.amount != 0)
            kept.append(total);
    }
    return kept;
}

double amountIn(const CurrencyTotals &totals, const QString &currency)
{
    // Compares the code exactly as given and does not map an empty one to USD, so pass a code
    // taken from totals.
    for (const CurrencyTotal &total : totals) {
        if (total.currency == currency)
            return total.amount;
    }
    return 0;
}

bool actualExceedsQuoted(const CurrencyTotals &actual, const CurrencyTotals &quoted)
{
    // Both lists are walked because a currency may occur in just one, and the missing side counts
    // as 0. Actual 100 USD against quoted 500 EUR is true, since 100 > 0 in USD; a negative quote
    // without an actual is found only through the second list.
    for (const CurrencyTotals *totals : {&actual, &quoted}) {
        for (const CurrencyTotal &total : *totals) {
            if (amountIn(actual, total.currency) > amountIn(quoted, total.currency))
                return true;
        }
    }
    return false;
}

std::optional<Variance> variance(const QList<WorkOrder> &orders)
{
    // Filtering comes before summing, so both sums cover the same orders. With one order quoted
    // 1000 and costing 1200, and another only quoted 500, the result is 200 and not -300.
    QList<WorkOrder> costed;
    for (const WorkOrder &order : orders) {
        if (order.quotedCost && order.actualCost)
            costed.append(order);
    }
    if (costed.isEmpty())
        return std::nullopt;
    const CurrencyTotals quoted = quotedTotals(costed);
    const CurrencyTotals actual = actualTotals(costed);
    // At least one order is left here, so the currency comes from real totals and the USD default
    // of singleCurrency does not apply.
    const std::optional<QString> currency = singleCurrency(quoted, actual);
    if (!currency)
        return std::nullopt;
    return Variance {amountIn(actual, *currency) - amountIn(quoted, *currency), *currency};
}

QString signedAmount(double value, const QString &currency, bool plus)
{
    // The sign before the whole amount, also where the locale would write a loss otherwise.
    const QString magnitude = amount(std::abs(value), currency);
    const QLocale locale;
    // Comparing the formatted texts drops the minus from a loss too small to show: if -0.001 is
    // formatted like 0, it appears as plain zero.
    if (value < 0 && magnitude != amount(0, currency))
        return locale.negativeSign() + magnitude;
    return plus && value > 0 ? locale.positiveSign() + magnitude : magnitude;
}

QString totalsText(const CurrencyTotals &totals)
{
    QStringList parts;
    for (const CurrencyTotal &total : totals)
        parts.append(amount(total.amount, total.currency));
    return parts.join(u"  ·  "_s);
}

std::optional<QString> singleCurrency(const CurrencyTotals &a, const CurrencyTotals &b)
{
    QStringList codes;
    for (const CurrencyTotals *totals : {&a, &b}) {
        for (const CurrencyTotal &total : *totals) {
            if (!codes.contains(total.currency))
                codes.append(total.currency);
        }
    }
    // Two or more distinct codes across both lists give none, while two empty lists give USD.
    if (codes.size() > 1)
        return std::nullopt;
    return codes.isEmpty() ? u"USD"_s : codes.first();
}

QList<WorkOrder> filteredWorkOrders(
    const QList<WorkOrder> &orders, std::optional<WorkOrderTrade> trade, std::optional<WorkOrderStatus> status)
{
    QList<WorkOrder> kept;
    for (const WorkOrder &order : orders) {
        // A filter that is not set lets every order pass; when both are set, an order must match
        // both.
        if ((!trade || order.trade == *trade) && (!status || order.status == *status))
            kept.append(order);
    }
    // The sort must be stable, because orders of equal rank compare as equal and std::sort could
    // shuffle them.
    std::stable_sort(kept.begin(), kept.end(), [](const WorkOrder &a, const WorkOrder &b) {
        return severityRank(a.priority) < severityRank(b.priority);
    });
    return kept;
}

QList<PunchListItem> punchItems(const QList<PunchListItem> &items, bool resolved)
{
    QList<PunchListItem> kept;
    for (const PunchListItem &item : items) {
        if (item.isResolved == resolved)
            kept.append(item);
    }
    return kept;
}

QList<PunchListItem> punchItemsBySeverity(const QList<PunchListItem> &items, bool resolved)
{
    QList<PunchListItem> kept = punchItems(items, resolved);
    std::stable_sort(kept.begin(), kept.end(), [](const PunchListItem &a, const PunchListItem &b) {
        return severityRank(a.priority) < severityRank(b.priority);
    });
    return kept;
}

QList<std::pair<WorkOrderTrade, QList<WorkOrder>>> workOrdersByTrade(const QList<WorkOrder> &orders)
{
    QList<std::pair<WorkOrderTrade, QList<WorkOrder>>> groups;
    // Looping over the trades on the outside gives the groups their fixed order, whatever the
    // order of the records; within a group the orders keep their stored sequence.
    for (WorkOrderTrade trade : allCases<WorkOrderTrade>()) {
        QList<WorkOrder> ofTrade;
        for (const WorkOrder &order : orders) {
            if (order.trade == trade)
                ofTrade.append(order);
        }
        if (!ofTrade.isEmpty())
            groups.append({trade, ofTrade});
    }
    return groups;
}

namespace {
// Groups by the exact text that the key function returns, so names differing in case or spacing
// form separate groups. Each record searches the groups found so far, which keeps first-appearance
// order without a separate index.
template <typename Record, typename Key>
QList<std::pair<QString, QList<Record>>> groupByText(const QList<Record> &records, Key key)
{
    QList<std::pair<QString, QList<Record>>> groups;
    for (const Record &record : records) {
        const QString name = key(record);
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto &group) { return group.first == name; });
        if (it == groups.end())
            groups.append({name, {record}});
        else
            it->second.append(record);
    }
    return groups;
}
} // namespace

QList<std::pair<QString, QList<PunchListItem>>> punchItemsByAssignee(const QList<PunchListItem> &items)
{
    return groupByText(items, [](const PunchListItem &item) {
        // The placeholder is the group key itself, so an item whose assignee is literally
        // "Unassigned" joins the items that have none.
        return item.assignedTo.isEmpty() ? u"Unassigned"_s : item.assignedTo;
    });
}

QList<std::pair<QString, QList<WorkOrder>>> workOrdersByContractor(const QList<WorkOrder> &orders)
{
    return groupByText(orders, [](const WorkOrder &order) {
        return order.contractor.isEmpty() ? u"No Contractor"_s : order.contractor;
    });
}

QList<StatCard> overviewCards(const YardPeriod &period)
{
    // Counted once, so the card's subtitle and its tint always agree.
    const int openItems = period.openPunchItemCount();
    return {
        {u"list.bullet.clipboard"_s, LocaleFormat::count(period.workOrders.size()), u"Work Orders"_s,
            LocaleFormat::count(period.openWorkOrderCount()) + u" open"_s, ui::Tint::blue},
        {u"checkmark.square"_s, LocaleFormat::count(period.punchList.size()), u"Punch Items"_s,
            LocaleFormat::count(openItems) + u" open"_s, openItems > 0 ? ui::Tint::orange : ui::Tint::green},
        {u"book.pages"_s, LocaleFormat::count(period.logEntries.size()), u"Log Entries"_s, u"total entries"_s,
            ui::Tint::teal},
        {u"chart.pie"_s, completionText(period), u"Completion"_s, u"work orders done"_s, ui::Tint::indigo},
    };
}

QList<BudgetCard> budgetCards(const YardPeriod &period)
{
    const CurrencyTotals quoted = quotedTotals(period.workOrders);
    const CurrencyTotals actual = actualTotals(period.workOrders);
    const auto figures = [&](const CurrencyTotals &totals) -> std::optional<QString> {
        // A negative total is still shown, and only a sum of exactly 0 disappears. When nothing
        // remains, the card has no value instead of an empty text.
        const CurrencyTotals shown = nonZero(totals);
        if (shown.isEmpty())
            return std::nullopt;
        return totalsText(shown);
    };
    std::optional<QString> estimated;
    // Only presence is tested, so an estimate of 0 is shown as an amount, unlike a quoted or
    // actual total of 0.
    if (period.estimatedCost)
        estimated = amount(*period.estimatedCost, period.currency);
    std::optional<QString> shownVariance;
    if (const std::optional<Variance> v = variance(period.workOrders))
        shownVariance = signedAmount(v->amount, v->currency, true);
    // Uses the totals of all orders, including those with only one of the two costs, while the
    // variance figure covers only orders with both.
    const ui::Tint overrun = actualExceedsQuoted(actual, quoted) ? ui::Tint::red : ui::Tint::green;
    return {
        {u"Estimated"_s, estimated, ui::Tint::blue},
        {u"Quoted"_s, figures(quoted), ui::Tint::teal},
        {u"Actual"_s, figures(actual), overrun},
        {u"Variance"_s, shownVariance, overrun},
    };
}

QList<BudgetTradeRow> budgetTradeRows(const YardPeriod &period)
{
    QList<BudgetTradeRow> rows;
    for (const auto &[trade, orders] : workOrdersByTrade(period.workOrders)) {
        const CurrencyTotals quoted = above0(quotedTotals(orders));
        const CurrencyTotals actual = above0(actualTotals(orders));
        BudgetTradeRow row {trade, orders.size(), QString(), QString(), false};
        if (!quoted.isEmpty())
            row.quoted = totalsText(quoted) + u" quoted"_s;
        if (!actual.isEmpty())
            row.actual = totalsText(actual) + u" actual"_s;
        // Only currencies with a quote above 0 are checked, so a trade with costs but no quote is
        // not marked. Quoted 100 USD with actual 500 EUR is not marked either, since the actual in
        // USD is 0; quoted 100 USD with actual 120 USD is.
        for (const CurrencyTotal &q : quoted) {
            if (q.amount < amountIn(actual, q.currency))
                row.overQuote = true;
        }
        rows.append(row);
    }
    return rows;
}

} // namespace Yard
