#include "features/yard/YardSupport.h"

#include "model/Formatting.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Yard {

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
    return ui::Tint::gray;
}

ui::Tint workOrderStatusTint(WorkOrderStatus status)
{
    switch (status) {
    case WorkOrderStatus::pending:
        return ui::Tint::gray;
    case WorkOrderStatus::inProgress:
        return ui::Tint::blue;
    case WorkOrderStatus::complete:
        return ui::Tint::orange;
    case WorkOrderStatus::approved:
        return ui::Tint::green;
    case WorkOrderStatus::cancelled:
        return ui::Tint::red;
    }
    return ui::Tint::gray;
}

namespace {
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
    switch (category) {
    case YardLogCategory::general:
        return u"note.text"_s;
    case YardLogCategory::inspection:
        return u"magnifyingglass.circle.fill"_s;
    case YardLogCategory::contractor:
        return u"person.fill.checkmark"_s;
    case YardLogCategory::delivery:
        return u"shippingbox.fill"_s;
    case YardLogCategory::issue:
        return u"exclamationmark.triangle.fill"_s;
    case YardLogCategory::milestone:
        return u"flag.fill"_s;
    }
    return u"note.text"_s;
}

ui::Tint logCategoryTint(YardLogCategory category)
{
    switch (category) {
    case YardLogCategory::general:
        return ui::Tint::gray;
    case YardLogCategory::inspection:
        return ui::Tint::blue;
    case YardLogCategory::contractor:
        return ui::Tint::purple;
    case YardLogCategory::delivery:
        return ui::Tint::teal;
    case YardLogCategory::issue:
        return ui::Tint::red;
    case YardLogCategory::milestone:
        return ui::Tint::green;
    }
    return ui::Tint::gray;
}

QString displayName(const YardPeriod &period)
{
    return period.name.isEmpty() ? u"Unnamed Yard Period"_s : period.name;
}

QString formatGroupedAmount(double amount)
{
    if (!std::isfinite(amount))
        return QString::asprintf("%.0f", amount);
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    QString text = locale.toString(amount, 'f', 3);
    const QString decimal = locale.decimalPoint();
    // At most three decimals, trailing zeros dropped, as a decimal number style gives them.
    if (const qsizetype point = text.lastIndexOf(decimal); point >= 0) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(decimal))
            text.chop(decimal.size());
    }
    const QString group = locale.groupSeparator();
    if (group != u","_s && !group.isEmpty())
        text.replace(group, u","_s);
    return text;
}

QString costEditText(std::optional<double> amount)
{
    return amount ? QString::asprintf("%.0f", *amount) : QString();
}

std::optional<double> costFromField(const QString &text, const QString &loadedText, std::optional<double> stored)
{
    if (text == loadedText)
        return stored;
    return Formatting::parseCostText(text);
}

QString completionText(const YardPeriod &period)
{
    const qsizetype total = period.workOrders.size();
    if (total == 0)
        return u"—"_s;
    qsizetype done = 0;
    for (const WorkOrder &order : period.workOrders) {
        if (order.status == WorkOrderStatus::complete || order.status == WorkOrderStatus::approved)
            ++done;
    }
    return QString::number(done * 100 / total) + u'%';
}

void addAmount(CurrencyTotals &totals, const QString &currency, double amount)
{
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

QString totalsText(const CurrencyTotals &totals, bool withCode, bool dashWhenNone)
{
    if (totals.isEmpty())
        return dashWhenNone ? u"—"_s : u"0"_s;
    if (totals.size() == 1 && !withCode)
        return formatGroupedAmount(totals.first().amount);
    QStringList parts;
    for (const CurrencyTotal &total : totals)
        parts.append(total.currency + u' ' + formatGroupedAmount(total.amount));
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
    if (codes.size() > 1)
        return std::nullopt;
    return codes.isEmpty() ? u"USD"_s : codes.first();
}

QList<WorkOrder> filteredWorkOrders(
    const QList<WorkOrder> &orders, std::optional<WorkOrderTrade> trade, std::optional<WorkOrderStatus> status)
{
    QList<WorkOrder> kept;
    for (const WorkOrder &order : orders) {
        if ((!trade || order.trade == *trade) && (!status || order.status == *status))
            kept.append(order);
    }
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
    std::stable_sort(kept.begin(), kept.end(), [](const PunchListItem &a, const PunchListItem &b) {
        return severityRank(a.priority) < severityRank(b.priority);
    });
    return kept;
}

QList<std::pair<WorkOrderTrade, QList<WorkOrder>>> workOrdersByTrade(const QList<WorkOrder> &orders)
{
    QList<std::pair<WorkOrderTrade, QList<WorkOrder>>> groups;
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
        return item.assignedTo.isEmpty() ? u"Unassigned"_s : item.assignedTo;
    });
}

QList<std::pair<QString, QList<WorkOrder>>> workOrdersByContractor(const QList<WorkOrder> &orders)
{
    return groupByText(orders, [](const WorkOrder &order) {
        return order.contractor.isEmpty() ? u"No Contractor"_s : order.contractor;
    });
}

} // namespace Yard
