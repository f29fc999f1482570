#pragma once

#include "features/reports/OutputTable.h"
#include "features/reports/ReportOutput.h"
#include "model/YardPeriod.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The yard outputs of the reports centre: four layouts (period overview, work orders, punch list,
// budget) over the export vessel's yard periods (filteredYardPeriods: each period narrowed by the
// centre's work-order and punch-list filters). Periods, work orders and punch items keep their
// stored order.
namespace reports::yard {

enum class Layout { overview, workOrders, punchList, budget };
Layout layoutFor(ReportType type);

// The currency an amount is in: an empty one counts as "USD".
QString currencyOf(const WorkOrder &order);
// The sum of the quoted costs per currency, in order of first appearance (absent quotes add
// nothing, but the currency of such a work order still takes its place).
QList<std::pair<QString, double>> quotedTotals(const QList<YardPeriod> &periods);

QStringList overviewCSV(const QList<YardPeriod> &periods, const ReportRequest &request);
QStringList workOrdersCSV(const QList<YardPeriod> &periods);
QStringList punchListCSV(const QList<YardPeriod> &periods, const ReportRequest &request);
QStringList budgetCSV(const QList<YardPeriod> &periods);

// "Exported <date>  ·  <n> period(s)".
QString subtitle(const QList<YardPeriod> &periods, const ReportRequest &request);
OutputTable overviewPDF(const QList<YardPeriod> &periods, const ReportRequest &request);
OutputTable workOrdersPDF(const QList<YardPeriod> &periods, const ReportRequest &request);
OutputTable punchListPDF(const QList<YardPeriod> &periods, const ReportRequest &request);
// When the work orders are in more than one currency, each amount carries its code ("EUR 1200").
OutputTable budgetPDF(const QList<YardPeriod> &periods, const ReportRequest &request);

} // namespace reports::yard
