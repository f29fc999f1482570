#pragma once

#include "features/reports/OutputTable.h"
#include "features/reports/ReportOutput.h"
#include "model/YardPeriod.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class AppViewModel;

// The yard outputs of the reports centre: four layouts (period overview, work orders, punch list,
// budget) over a vessel's yard periods, each period narrowed by the centre's work-order and
// punch-list filters. Periods, work orders and punch items keep their stored order.
namespace reports::yard {

enum class Layout { overview, workOrders, punchList, budget };
Layout layoutFor(ReportType type);

// The yard periods of one vessel as this device knows them: those the view model holds for the
// selected vessel, else the vessel's own yard cache. With no vessel, whatever the view model holds.
QList<YardPeriod> periodsOfVessel(const AppViewModel &vm, const std::optional<QUuid> &vesselID);

// The periods a yard export writes: the export vessel's periods, each narrowed by the centre's
// work-order status, trade and priority choices and its resolved-items switch.
QList<YardPeriod> exportedPeriods(const ReportRequest &request);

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
