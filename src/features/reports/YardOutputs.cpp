/*
 * Turns yard periods into four reports, each as CSV lines or a PDF table. yardFamilyReport filters
 * the periods once, picks the layout from the report type and passes the matching builder's result
 * to a writer, so both formats start from the same periods. CSV cells hold plain amounts and leave
 * missing ones empty; PDF cells follow the request's locale and show a dash for a missing amount
 * or date. The builders keep the periods in the order given, and only the punch list PDF reorders
 * what is inside them.
 */
#include "features/reports/YardOutputs.h"

#include "features/reports/ReportSelection.h"
#include "model/LocaleFormat.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

// Used for the columns of dates, counts and amounts; text columns keep the default fit.
constexpr auto whole = PDFTableExporter::Fit::whole;

namespace reports::yard {

namespace {

const QString dash = u"—"_s;

// Amounts as a CSV cell holds them: in cents as the pages show them (never rounded to whole
// units), a point, no grouping and no currency sign.
QString money(double value)
{
    // 1234.5 becomes 1234.50, whatever the user's locale.
    return QString::asprintf("%.2f", value);
}

// Actual minus quoted, only for an order that has both: an order not yet costed has no variance.
QString variance(const std::optional<double> &quoted, const std::optional<double> &actual)
{
    // Quoted 1000 and actual 1250.5 give +250.50, actual 900 gives -100.00, and equal amounts give
    // +0.00, which stays distinct from the empty cell of an unknown variance.
    return quoted && actual ? QString::asprintf("%+.2f", *actual - *quoted) : QString();
}

QString optionalMoney(const std::optional<double> &value, const QString &absent)
{
    // A stored zero is written as 0.00; only a missing amount gives `absent`.
    return value ? money(*value) : absent;
}

// Amounts as a page shows them: in their currency, in the user's locale.
QString pageMoney(double value, const QString &currency, const ReportRequest &request)
{
    return LocaleFormat::money(value, currency, 2, request.locale);
}

QString pageMoney(const std::optional<double> &value, const QString &currency, const ReportRequest &request)
{
    return value ? pageMoney(*value, currency, request) : dash;
}

QString pageVariance(const std::optional<double> &quoted, const std::optional<double> &actual, const QString &currency,
    const ReportRequest &request)
{
    if (!quoted || !actual)
        return dash;
    // The sign is always written before the amount, also for no difference.
    const double difference = *actual - *quoted;
    // Formatted without its sign, so that the locale's currency pattern cannot place the minus
    // elsewhere.
    const QString magnitude = pageMoney(std::abs(difference), currency, request);
    // A difference of -0.004 prints the same digits as zero and so gets the plus sign. Comparing
    // the formatted texts applies whatever rounding the formatter uses.
    const bool below = difference < 0 && magnitude != pageMoney(0.0, currency, request);
    return (below ? request.locale.negativeSign() : request.locale.positiveSign()) + magnitude;
}

QString pdfDate(const std::optional<QDateTime> &date, const ReportRequest &request)
{
    return date ? request.formatDate(*date) : dash;
}

QString resolvedText(const PunchListItem &item)
{
    return item.isResolved ? u"Resolved"_s : u"Open"_s;
}

} // namespace

Layout layoutFor(ReportType type)
{
    switch (type) {
    case ReportType::yardBudget: return Layout::budget;
    case ReportType::yardPunchList: return Layout::punchList;
    case ReportType::yardWorkOrders: return Layout::workOrders;
    // Any type not named above ends up here, so a new yard report without its own case would be
    // exported as the overview.
    default: return Layout::overview;
    }
}

QString currencyOf(const WorkOrder &order)
{
    // " EUR " gives EUR and a blank code gives USD. Case is kept, so "eur" and "EUR" count as two
    // currencies in the totals. The CSV tables write the stored currency instead.
    const QString code = order.currency.trimmed();
    return code.isEmpty() ? u"USD"_s : code;
}

QList<std::pair<QString, double>> quotedTotals(const QList<YardPeriod> &periods)
{
    // Amounts in different currencies are never added together. A list, not a map, keeps the
    // currencies in the order they first appear.
    QList<std::pair<QString, double>> totals;
    for (const YardPeriod &period : periods) {
        for (const WorkOrder &order : period.workOrders) {
            const QString code = currencyOf(order);
            auto it = std::find_if(totals.begin(), totals.end(), [&](const auto &t) { return t.first == code; });
            // insert may move the list's storage, so the iterator it returns replaces the old one.
            if (it == totals.end())
                it = totals.insert(totals.end(), {code, 0.0});
            // An order without a quote adds nothing but still lists its currency: EUR 100, USD 50
            // and an unquoted GBP order give 100, 50 and 0.
            it->second += order.quotedCost.value_or(0);
        }
    }
    return totals;
}

QStringList overviewCSV(const QList<YardPeriod> &periods, const ReportRequest &request)
{
    // Nine headings: seven cells come from csvLine and the two counts are appended as bare digits,
    // which need no quoting. The order here must match the cells below.
    QStringList lines {u"Period Name,Yard,Location,Status,Start,End,Estimated,Work Orders,Punch Items"_s};
    for (const YardPeriod &p : periods)
        lines.append(csvLine({p.name, p.yardName, p.location, rawValue(p.status), request.fileDate(p.startDate),
                         request.fileDate(p.endDate), optionalMoney(p.estimatedCost, QString())})
            + u',' + QString::number(p.workOrders.size()) + u',' + QString::number(p.punchList.size()));
    return lines;
}

QStringList workOrdersCSV(const QList<YardPeriod> &periods)
{
    QStringList lines {u"Period,Title,Trade,Contractor,Status,Priority,Quoted,Actual,Currency,Notes"_s};
    for (const YardPeriod &p : periods) {
        // A period without work orders adds no line, so the result may be the heading alone.
        for (const WorkOrder &o : p.workOrders)
            lines.append(csvLine({p.name, o.title, rawValue(o.trade), o.contractor, rawValue(o.status),
                rawValue(o.priority), optionalMoney(o.quotedCost, QString()), optionalMoney(o.actualCost, QString()),
                o.currency, o.notes}));
    }
    return lines;
}

QStringList punchListCSV(const QList<YardPeriod> &periods, const ReportRequest &request)
{
    QStringList lines {u"Period,Title,Assigned To,Trade,Priority,Status,Resolved Date"_s};
    for (const YardPeriod &p : periods) {
        // Items stay in their stored order here, unlike in the PDF.
        for (const PunchListItem &i : p.punchList)
            lines.append(csvLine({p.name, i.title, i.assignedTo, rawValue(i.trade), rawValue(i.priority),
                resolvedText(i), request.fileDate(i.resolvedDate)}));
    }
    return lines;
}

QStringList budgetCSV(const QList<YardPeriod> &periods)
{
    QStringList lines {u"Period,Trade,Work Order,Quoted,Actual,Variance,Currency"_s};
    for (const YardPeriod &p : periods) {
        for (const WorkOrder &o : p.workOrders) {
            // One line per order and no totals, since the orders may be in different currencies.
            lines.append(csvLine({p.name, rawValue(o.trade), o.title, optionalMoney(o.quotedCost, QString()),
                optionalMoney(o.actualCost, QString()), variance(o.quotedCost, o.actualCost), o.currency}));
        }
    }
    return lines;
}

QString subtitle(const QList<YardPeriod> &periods, const ReportRequest &request)
{
    // Counts the periods, not the table's rows: two periods with forty punch items are still
    // counted as two.
    return u"Exported "_s + request.formatDate(request.exportDate) + u"  ·  "_s
        + LocaleFormat::counted(periods.size(), u"period", {}, request.locale);
}

OutputTable overviewPDF(const QList<YardPeriod> &periods, const ReportRequest &request)
{
    // Headings and cells are matched by position, so a column must be added or moved in both
    // places. The location appears only in the CSV.
    OutputTable table {u"Yard & Refit Overview — "_s + request.vesselName, subtitle(periods, request),
        {{u"Period Name"_s, 110}, {u"Yard"_s, 100}, {u"Status"_s, 65}, {u"Start"_s, 70, whole}, {u"End"_s, 70, whole},
            {u"WOs"_s, 35, whole}, {u"Punch"_s, 40, whole}, {u"Budget Est."_s, 70, whole}},
        {}};
    for (const YardPeriod &p : periods)
        table.rows.append({p.name, p.yardName, rawValue(p.status), pdfDate(p.startDate, request),
            pdfDate(p.endDate, request), LocaleFormat::count(p.workOrders.size(), request.locale),
            LocaleFormat::count(p.punchList.size(), request.locale), pageMoney(p.estimatedCost, p.currency, request)});
    return table;
}

OutputTable workOrdersPDF(const QList<YardPeriod> &periods, const ReportRequest &request)
{
    // There is no currency column as in the CSV, because each amount is formatted with its
    // currency. Notes are left out too.
    OutputTable table {u"Work Orders — "_s + request.vesselName, subtitle(periods, request),
        {{u"Period"_s, 100}, {u"Work Order"_s, 130}, {u"Trade"_s, 70}, {u"Contractor"_s, 100}, {u"Status"_s, 65},
            {u"Priority"_s, 55}, {u"Quoted"_s, 55, whole}, {u"Actual"_s, 55, whole}},
        {}};
    for (const YardPeriod &p : periods) {
        for (const WorkOrder &o : p.workOrders)
            table.rows.append(
                {p.name, o.title, rawValue(o.trade), o.contractor, rawValue(o.status), rawValue(o.priority),
                    pageMoney(o.quotedCost, currencyOf(o), request), pageMoney(o.actualCost, currencyOf(o), request)});
    }
    return table;
}

OutputTable punchListPDF(const QList<YardPeriod> &periods, const ReportRequest &request)
{
    OutputTable table {u"Punch List — "_s + request.vesselName, subtitle(periods, request),
        {{u"Period"_s, 100}, {u"Item"_s, 160}, {u"Assigned To"_s, 90}, {u"Trade"_s, 70}, {u"Priority"_s, 55},
            {u"Status"_s, 60}, {u"Resolved"_s, 80, whole}},
        {}};
    for (const YardPeriod &p : periods) {
        // Most severe first (the priorities are declared from low to critical), as the punch list
        // report on screen lists them; equal priorities keep their stored order.
        QList<PunchListItem> items = p.punchList;
        // Sorts a copy, since the periods are read-only, and only within one period: a critical
        // item of the second period still comes after a low one of the first.
        std::stable_sort(items.begin(), items.end(),
            [](const PunchListItem &a, const PunchListItem &b) { return a.priority > b.priority; });
        for (const PunchListItem &i : std::as_const(items))
            table.rows.append({p.name, i.title, i.assignedTo, rawValue(i.trade), rawValue(i.priority),
                resolvedText(i), pdfDate(i.resolvedDate, request)});
    }
    return table;
}

OutputTable budgetPDF(const QList<YardPeriod> &periods, const ReportRequest &request)
{
    OutputTable table {u"Yard Budget — "_s + request.vesselName, subtitle(periods, request),
        {{u"Period"_s, 100}, {u"Trade"_s, 80}, {u"Work Order"_s, 140}, {u"Quoted"_s, 65, whole},
            {u"Actual"_s, 65, whole}, {u"Variance"_s, 65, whole}},
        {}};
    for (const YardPeriod &p : periods) {
        for (const WorkOrder &o : p.workOrders) {
            // One code serves all three amounts, so the variance is shown in the same currency as
            // the figures it comes from.
            const QString code = currencyOf(o);
            table.rows.append({p.name, rawValue(o.trade), o.title, pageMoney(o.quotedCost, code, request),
                pageMoney(o.actualCost, code, request), pageVariance(o.quotedCost, o.actualCost, code, request)});
        }
    }
    return table;
}

} // namespace reports::yard

namespace reports {

ReportWriter yardFamilyReport(const ReportRequest &request)
{
    using namespace yard;
    // The rows are taken during this call. The writers returned below are made from finished lines
    // or tables, so later changes to the filters do not reach them.
    const QList<YardPeriod> periods = filteredYardPeriods(*request.state, *request.vm, request.vesselID);
    const bool csv = request.format == ExportFormat::csv;
    // Without a default case, a compiler can warn when a layout is added and not handled. The PDF
    // tables are temporaries, so the writer made from one must keep its own rows.
    switch (layoutFor(request.report)) {
    case Layout::budget: return csv ? csvWriter(budgetCSV(periods)) : budgetPDF(periods, request).writer();
    case Layout::punchList:
        return csv ? csvWriter(punchListCSV(periods, request)) : punchListPDF(periods, request).writer();
    case Layout::workOrders: return csv ? csvWriter(workOrdersCSV(periods)) : workOrdersPDF(periods, request).writer();
    case Layout::overview: return csv ? csvWriter(overviewCSV(periods, request)) : overviewPDF(periods, request).writer();
    }
    // Reached only by a value outside the four layouts; it gives every path a writer to return.
    return csvWriter({});
}

} // namespace reports
