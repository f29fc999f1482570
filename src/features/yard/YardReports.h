#pragma once

#include "app/export/PDFTableExporter.h"
#include "app/ui/Theme.h"
#include "features/yard/YardTabs.h"
#include "model/YardPeriod.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class AppViewModel;
namespace ui {
class PillButton;
}

// The figures of a period's analytics.
struct YardAnalytics {
    std::optional<int> daysInYard; // whole days from start to end, when both are set
    int approvedCount = 0;
    int resolvedCount = 0;
    double workCompletionPercent = 0; // approved of all work orders
    double punchClearancePercent = 0; // resolved of all punch-list items
    QList<WorkOrder> criticalOpenOrders;
    QList<WorkOrder> pastCompletionOrders; // open, with a completion date before `now`

    // A row of "WORK ORDERS BY TRADE": the amounts are "<currency> <whole amount>" per currency,
    // empty when the trade has none above 0; the actual line is red while it is above a quote.
    struct TradeRow {
        WorkOrderTrade trade;
        qsizetype count = 0;
        qsizetype open = 0;
        QString actual;
        QString quoted;
        bool actualOverQuote = false;
    };
    QList<TradeRow> tradeRows;
    // A row of "SPEND BY CONTRACTOR", highest spend first: each order's actual cost, else its quote.
    struct ContractorRow {
        QString contractor;
        qsizetype count = 0;
        QString spend; // empty when the spend is not above 0
    };
    QList<ContractorRow> contractorRows;

    static YardAnalytics of(const YardPeriod &period, const QDateTime &now);
    // Actual minus quoted over the orders that have both costs (Yard::variance), with its sign
    // ("+500", "-250"); "—" at zero, where no order has both and across currencies.
    static QString budgetVarianceText(const YardPeriod &period);
    // Red while the actual costs are above the quotes (in some currency), else green.
    static ui::Tint budgetVarianceTint(const YardPeriod &period);
};

// One card of the full report's financial summary: a value only when its amount is above 0.
struct YardSummaryCard {
    QString label;
    std::optional<QString> value;
    ui::Tint tint;
};

// The work-order table of a period as the full report's PDF writes it: one row per order in
// stored order; amounts grouped, "—" when absent.
struct YardWorkOrdersTable {
    QString title;
    QString subtitle;
    QList<PDFTableExporter::Column> columns;
    QList<QStringList> rows;
    static YardWorkOrdersTable of(const YardPeriod &period, const QDate &exported);
};

// The "Reports" tab: days in yard, budget variance, completion and clearance, what needs attention,
// orders by trade and spend by contractor, and the "Full Report" sheet.
class YardReportsTab : public YardTab {
    Q_OBJECT
public:
    YardReportsTab(AppViewModel &vm, const YardPeriod &period, QWidget *parent = nullptr);
    QDialog *openFullReport();

protected:
    void refresh() override;
};

// "Full Report": the whole period on one scrolling page, and its work orders exported as a
// landscape table PDF.
class YardFullReportSheet : public QDialog {
    Q_OBJECT
public:
    explicit YardFullReportSheet(const YardPeriod &period, QWidget *parent = nullptr);
    // "Estimated" (blue), "Total Quoted" (teal), "Total Actual" (red above the quotes, else green),
    // each "<currency> <grouped amount>" per currency.
    static QList<YardSummaryCard> summaryCards(const YardPeriod &period);
    // Proposes "<name> — Full Report.pdf" and writes the table where the user says.
    void exportPDF();
    // Writes the table to `path` (on a worker thread); a failure is shown.
    void writePDF(const QString &path);
    ui::PillButton *exportButton() const { return m_export; }

signals:
    void pdfWritten(const QString &path, const QString &error);

private:
    YardPeriod m_period;
    ui::PillButton *m_export;
};

// "Punch List Report": the period's punch list by assignee and trade, then open and resolved.
class PunchListReportSheet : public QDialog {
    Q_OBJECT
public:
    explicit PunchListReportSheet(const YardPeriod &period, QWidget *parent = nullptr);
};
