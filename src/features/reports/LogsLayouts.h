#pragma once

#include "app/export/PDFTableExporter.h"
#include "features/reports/OutputTable.h"
#include "model/BunkeringRecord.h"
#include "model/GMDSSTestLog.h"
#include "model/ISMRecord.h"
#include "model/MarpolRecord.h"
#include "model/ShipContact.h"
#include "model/ShipsLogEntry.h"
#include "model/SubscriptionAccount.h"
#include "model/Vessel.h"
#include "model/VoyagePlan.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace reports {

struct ReportRequest;

// The files of the logs family (ship's log, ISM, MARPOL, GMDSS, fuel, contacts, voyage plans and
// subscriptions) as plain functions over the records the selection chose for the export, in the
// order it gave them. Each CSV layout returns the document's lines, header first; each PDF layout
// returns the table handed to the shared table writer. Dates go through the request's one
// formatting; nothing here reads the view model.
namespace logs {

// ---- Money. An amount is only ever labelled with its own currency, in the one money style of every
// screen and page (LocaleFormat::money: "$425.00", "425,00 €"). An empty stored currency counts as
// USD.

QString currencyCode(const QString &stored);
QString moneyText(double amount, const QString &currency, int decimals, const QLocale &locale);

// Sums kept apart per currency, in order of first appearance; amounts in different currencies
// are never added together.
class CurrencyTotals {
public:
    void add(const QString &currency, double amount);
    // "$0.00" when nothing was added, one money text for one currency, and one per currency in
    // order of first appearance for several ("€1.00  ·  $2.00").
    QString text(int decimals, const QLocale &locale) const;

private:
    struct Total {
        QString currency;
        double amount = 0;
    };
    QList<Total> m_totals;
};

// ---- Shared texts.

// The name of the first vessel with that id; none when no vessel has it.
std::optional<QString> vesselName(const QList<Vessel> &vessels, const QUuid &id);
// The ports of the legs in sailing order, each leg's departure then its arrival, leaving out empty
// ports and a port equal to the one just taken, joined by " → "; "—" when no port is left.
QString routeText(const QList<VoyageLeg> &legs);
// First and last name joined by a space, with spaces and tabs (not line breaks) cut from both ends.
QString contactCSVName(const ShipContact &contact);

// ---- CSV documents: the header line, then one quoted line per record.

QStringList shipsLogCSV(const QList<ShipsLogEntry> &entries, const ReportRequest &request);
QStringList ismSafetyLogCSV(const QList<ISMRecord> &records, const ReportRequest &request);
QStringList marpolLogCSV(const QList<MarpolRecord> &records, const ReportRequest &request);
QStringList gmdssLogCSV(const QList<GMDSSTestLog> &logs, const ReportRequest &request);
QStringList fuelBunkeringCSV(const QList<BunkeringRecord> &records, const ReportRequest &request);
QStringList contactsCSV(const QList<ShipContact> &contacts, const ReportRequest &request);
QStringList voyagePlansCSV(const QList<VoyagePlan> &plans, const QList<Vessel> &vessels, const ReportRequest &request);
QStringList subscriptionsCSV(
    const QList<SubscriptionAccount> &accounts, const QList<Vessel> &vessels, const ReportRequest &request);

// ---- PDF tables.

// The amount a bunkering charged: the entered total when above 0, else quantity times price.
double bunkeringLineTotal(const BunkeringRecord &record);
// "Exported <date>  ·  <n> fuel-ups  ·  <g> gal total  ·  <spend> total spend", the spend per currency.
QString fuelBunkeringSubtitle(const QList<BunkeringRecord> &records, const ReportRequest &request);
OutputTable fuelBunkeringPDF(const QList<BunkeringRecord> &records, const ReportRequest &request);

// "Exported <date>  ·  <n> voyages", then the chosen captain and the date range when they narrow the log.
QString shipsLogSubtitle(qsizetype count, const ReportRequest &request);
OutputTable shipsLogPDF(const QList<ShipsLogEntry> &entries, const ReportRequest &request);

OutputTable ismSafetyLogPDF(const QList<ISMRecord> &records, const ReportRequest &request);
OutputTable marpolLogPDF(const QList<MarpolRecord> &records, const ReportRequest &request);
OutputTable gmdssLogPDF(const QList<GMDSSTestLog> &logs, const ReportRequest &request);

QStringList contactReportRow(const ShipContact &contact);
QList<QStringList> contactReportRows(const QList<ShipContact> &contacts);
OutputTable contactsPDF(const QList<ShipContact> &contacts, const ReportRequest &request);

// "Exported <date>  ·  <n> plan(s)", then the date range and the voyage filters as typed.
QString voyagePlansSubtitle(qsizetype count, const ReportRequest &request);
OutputTable voyagePlansPDF(const QList<VoyagePlan> &plans, const QList<Vessel> &vessels, const ReportRequest &request);

// The annualised cost of the accounts, per currency ("$1,200.00", "$1,200.00  ·  €300.00").
QString annualisedTotalText(const QList<SubscriptionAccount> &accounts, const QLocale &locale);
OutputTable subscriptionsPDF(
    const QList<SubscriptionAccount> &accounts, const QList<Vessel> &vessels, const ReportRequest &request);

// ---- The family's files for an export: the records the centre counts, selected with the
// request's vessel and filters, in the layouts above. None for a report of another family.

std::optional<QStringList> familyCSV(const ReportRequest &request);
std::optional<OutputTable> familyPDF(const ReportRequest &request);

} // namespace logs
} // namespace reports
