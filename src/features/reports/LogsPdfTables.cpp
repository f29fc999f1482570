/*
 * Lays out the logs reports as PDF tables: each layout returns a title, a subtitle, a list of
 * columns and one row of ready text per record. Rows go through rowsOf in the order the records
 * arrive, so selecting and sorting must be done before. Cells and columns are matched by position,
 * which means a column added to a list needs its cell at the same place in the row lambda. Money
 * passes through currencyCode and CurrencyTotals, so that the rows and the sums in the subtitles
 * treat a missing currency alike. Numbers and dates follow the locale and formats of the request.
 */
#include "features/reports/LogsLayouts.h"

#include "features/reports/ReportOutput.h"
#include "features/reports/ReportSelection.h"
#include "features/reports/ReportsState.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Columns below that name neither of these take the fit that PDFTableExporter::Column has by
// default.
constexpr auto whole = PDFTableExporter::Fit::whole;
constexpr auto wrap = PDFTableExporter::Fit::wrap;

namespace reports::logs {

namespace {

const QString dash = u"—"_s;
const QString separator = u"  ·  "_s;

// Tests for an empty text only: a text of blanks is printed as it is stored.
QString orDash(const QString &text)
{
    return text.isEmpty() ? dash : text;
}

// A figure as the page's reader writes numbers.
QString fixed(double value, int decimals, const ReportRequest &request)
{
    return LocaleFormat::number(value, decimals, request.locale);
}

// A passage's distance, fuel or hours under way as the ship's log shows them: their stored decimals.
QString measureOrDash(const std::optional<double> &value, const ReportRequest &request)
{
    // Only a missing value becomes a dash; a stored 0 is printed as a number, so the reader can
    // tell "none used" from "not recorded".
    return value ? LocaleFormat::measure(*value, request.locale) : dash;
}

QString exported(const ReportRequest &request)
{
    return u"Exported "_s + request.formatDate(request.exportDate);
}

QString titled(const QString &title, const ReportRequest &request)
{
    return title + u" — "_s + request.vesselName;
}

// Leaves the plural form empty. The MARPOL and GMDSS tables call LocaleFormat::counted themselves
// because they pass "entries" as the plural of "entry".
QString counted(qsizetype count, const QString &noun, const QLocale &locale)
{
    return LocaleFormat::counted(count, noun, {}, locale);
}

// The whole days the date filter selects, earlier day first; none while the filter is off.
std::optional<QString> dateRangeText(const ReportsState &state, const ReportRequest &request)
{
    const std::optional<DateWindow> window = dateWindow(state);
    if (!window)
        return std::nullopt;
    return request.formatDate(window->from()) + u" → "_s + request.formatDate(window->to());
}

// Calls row once per record and keeps the order of the list. The callable must return a
// QStringList with the cells in the order of the table's columns.
template <typename Record, typename Row>
QList<QStringList> rowsOf(const QList<Record> &records, Row row)
{
    QList<QStringList> rows;
    rows.reserve(records.size());
    for (const Record &record : records)
        rows.append(row(record));
    return rows;
}

} // namespace

// ---- Money

QString currencyCode(const QString &stored)
{
    // Only an empty code is replaced. Case and blanks are kept, so "usd" and "USD" would count as
    // two currencies in CurrencyTotals.
    return stored.isEmpty() ? u"USD"_s : stored;
}

QString moneyText(double amount, const QString &currency, int decimals, const QLocale &locale)
{
    return LocaleFormat::money(amount, currencyCode(currency), decimals, locale);
}

// Keeps one sum per currency, in the order the currencies first appear. The code is normalised
// before the search, so records without a currency join the USD sum: 100 USD, 50 EUR and 20 with
// no currency give USD 120 and EUR 50.
void CurrencyTotals::add(const QString &currency, double amount)
{
    const QString code = currencyCode(currency);
    for (Total &total : m_totals) {
        if (total.currency == code) {
            total.amount += amount;
            return;
        }
    }
    m_totals.append({code, amount});
}

// Sums of different currencies are never added together; they are printed side by side. With
// nothing added the text is a zero amount in USD rather than an empty string, so a subtitle built
// from it still reads as a sentence.
QString CurrencyTotals::text(int decimals, const QLocale &locale) const
{
    if (m_totals.isEmpty())
        return moneyText(0, u"USD"_s, decimals, locale);
    QStringList parts;
    for (const Total &total : m_totals)
        parts.append(moneyText(total.amount, total.currency, decimals, locale));
    return parts.join(separator);
}

// ---- Shared texts

std::optional<QString> vesselName(const QList<Vessel> &vessels, const QUuid &id)
{
    // Takes the first vessel with the id. An unknown id gives nullopt, not a text, so that each
    // caller can choose its own fallback, such as the dash in the voyage plans.
    for (const Vessel &vessel : vessels) {
        if (vessel.id == id)
            return vessel.name;
    }
    return std::nullopt;
}

// Joins the legs' ports into one line. A port is skipped when it is empty or equals the stop just
// before it, so A to B and B to C read "A → B → C". Only neighbours are compared, so a round trip
// A to B and B to A keeps its return: "A → B → A". No ports at all give a dash.
QString routeText(const QList<VoyageLeg> &legs)
{
    QStringList stops;
    const auto take = [&stops](const QString &port) {
        if (!port.isEmpty() && (stops.isEmpty() || stops.constLast() != port))
            stops.append(port);
    };
    for (const VoyageLeg &leg : legs) {
        take(leg.fromPort);
        take(leg.toPort);
    }
    return stops.isEmpty() ? dash : stops.join(u" → "_s);
}

// ---- Fuel bunkering

double bunkeringLineTotal(const BunkeringRecord &record)
{
    // A positive entered charge wins over the computed one. 100 gallons at 4.25 with a charge of
    // 430 count as 430; with a charge of 0 they count as 425.
    return record.totalCharge > 0 ? record.totalCharge : record.quantityGallons * record.pricePerGallon;
}

// Spend is summed with bunkeringLineTotal, the same function that fills the Total column, so the
// two follow one rule. The sums use unrounded values and are rounded once, when printed. Gallons
// are added over all records, whatever their currency.
QString fuelBunkeringSubtitle(const QList<BunkeringRecord> &records, const ReportRequest &request)
{
    double gallons = 0;
    CurrencyTotals spend;
    for (const BunkeringRecord &record : records) {
        gallons += record.quantityGallons;
        spend.add(record.currency, bunkeringLineTotal(record));
    }
    return exported(request) + separator + counted(records.size(), u"fuel-up"_s, request.locale) + separator
        + fixed(gallons, 1, request) + u" gal total"_s + separator + spend.text(2, request.locale) + u" total spend"_s;
}

OutputTable fuelBunkeringPDF(const QList<BunkeringRecord> &records, const ReportRequest &request)
{
    // The unit price gets four decimals and the total two, so that a price such as 3.8975 is not
    // shown as 3.90 beside a total it would not explain.
    return {titled(u"Fuel Bunkering"_s, request), fuelBunkeringSubtitle(records, request),
        {{u"Date"_s, 75, whole}, {u"Port"_s, 110}, {u"Supplier"_s, 130}, {u"Fuel Type"_s, 70},
            {u"Quantity"_s, 70, whole}, {u"Price/gal"_s, 70, whole}, {u"Total"_s, 85, whole},
            {u"Invoice #"_s, 110, whole}},
        rowsOf(records, [&](const BunkeringRecord &r) {
            return QStringList {request.formatDate(r.date), orDash(r.port), orDash(r.supplierName),
                rawValue(r.fuelType), fixed(r.quantityGallons, 1, request) + u" gal"_s,
                moneyText(r.pricePerGallon, r.currency, 4, request.locale),
                moneyText(bunkeringLineTotal(r), r.currency, 2, request.locale), orDash(r.invoiceNumber)};
        })};
}

// ---- Ship's log

QString shipsLogSubtitle(qsizetype count, const ReportRequest &request)
{
    QStringList parts {exported(request), counted(count, u"voyage"_s, request.locale)};
    // The state is optional here: a request without one gives just the export date and the count.
    // The captain is tested trimmed but printed as stored.
    if (request.state) {
        const ReportsState &state = *request.state;
        // A captain of blanks narrows nothing, so it is not named either.
        if (state.selectedCaptain && !state.selectedCaptain->trimmed().isEmpty())
            parts.append(u"Captain: "_s + *state.selectedCaptain);
        if (const std::optional<QString> range = dateRangeText(state, request))
            parts.append(*range);
    }
    return parts.join(separator);
}

OutputTable shipsLogPDF(const QList<ShipsLogEntry> &entries, const ReportRequest &request)
{
    // The eleven widths add up to 718, near the 720 of the fuel table, so widening one column
    // means narrowing another if the sum is to stay.
    return {titled(u"Ship's Log"_s, request), shipsLogSubtitle(entries.size(), request),
        {{u"Date"_s, 64, whole}, {u"Captain"_s, 78}, {u"From"_s, 86}, {u"To"_s, 86}, {u"Dist (nm)"_s, 52, whole},
            {u"Hours"_s, 46, whole}, {u"Fuel (gal)"_s, 52, whole}, {u"Crew"_s, 34, whole}, {u"Weather"_s, 60},
            {u"Sea"_s, 50}, {u"Notes"_s, 110}},
        rowsOf(entries, [&](const ShipsLogEntry &e) {
            return QStringList {request.formatDate(e.date), orDash(e.skipper), orDash(e.departurePort),
                orDash(e.arrivalPort), measureOrDash(e.distanceNM, request), measureOrDash(e.hoursUnderway, request),
                measureOrDash(e.fuelUsedGallons, request), QString::number(e.crewCount), rawValue(e.weather),
                rawValue(e.seaState), e.notes};
        })};
}

// ---- Compliance logs

OutputTable ismSafetyLogPDF(const QList<ISMRecord> &records, const ReportRequest &request)
{
    // Status knows two outcomes, so a record whose passed flag is not set reads as a
    // non-conformity. A missing next due date becomes a dash, while an empty name or note stays
    // blank.
    return {titled(u"ISM Safety Log"_s, request),
        exported(request) + separator + counted(records.size(), u"check"_s, request.locale),
        {{u"Date"_s, 85, whole}, {u"Check"_s, 160}, {u"Category"_s, 110}, {u"Status"_s, 90}, {u"By"_s, 90},
            {u"Next Due"_s, 85, whole}, {u"Notes"_s, 95}},
        rowsOf(records, [&](const ISMRecord &r) {
            return QStringList {request.formatDate(r.completedDate), r.displayTitle(), r.displayCategory(),
                r.passed ? u"✅ Passed"_s : u"❌ Non-Conformity"_s, r.completedBy,
                r.nextDueDate ? request.formatDate(*r.nextDueDate) : dash, r.notes};
        })};
}

OutputTable marpolLogPDF(const QList<MarpolRecord> &records, const ReportRequest &request)
{
    return {titled(u"MARPOL Compliance Log"_s, request),
        exported(request) + separator + LocaleFormat::counted(records.size(), u"entry", u"entries", request.locale),
        {{u"Date"_s, 75, whole}, {u"Type"_s, 100, wrap}, {u"Category"_s, 110, wrap}, {u"Qty"_s, 55, whole},
            {u"Disposal Method"_s, 130, wrap}, {u"Port"_s, 85, wrap}, {u"Receipt #"_s, 70, whole},
            {u"Signed By"_s, 75, wrap}},
        rowsOf(records, [&](const MarpolRecord &r) {
            // The quantity is stored as text and goes out unformatted, without the locale. Of
            // these cells only the signature falls back to a dash.
            return QStringList {request.formatDate(r.date), rawValue(r.recordType), r.displayCategory(), r.quantity,
                rawValue(r.disposalMethod), r.port, r.receiptNumber, orDash(r.signedBy)};
        })};
}

OutputTable gmdssLogPDF(const QList<GMDSSTestLog> &logs, const ReportRequest &request)
{
    return {titled(u"GMDSS Compliance Log"_s, request),
        exported(request) + separator + LocaleFormat::counted(logs.size(), u"entry", u"entries", request.locale),
        {{u"Date"_s, 90, whole}, {u"Test Type"_s, 200}, {u"Result"_s, 110}, {u"Performed By"_s, 130},
            {u"Notes"_s, 130}},
        rowsOf(logs, [&](const GMDSSTestLog &l) {
            return QStringList {request.formatDate(l.date), rawValue(l.testType), rawValue(l.result),
                orDash(l.performedBy), orDash(l.notes)};
        })};
}

// ---- Contacts

QStringList contactReportRow(const ShipContact &contact)
{
    // The star is part of the name cell, so a favourite needs no column of its own. A contact that
    // is not an authorised dealer gets a dash instead of "No". Nothing in the row depends on the
    // locale or a date, which is why no request is passed.
    const QString name = contact.isFavorite ? u"★ "_s + contact.displayName() : contact.displayName();
    return {name, rawValue(contact.role), orDash(contact.company), contact.phone, contact.mobile, contact.email,
        contact.port, contact.isAuthorizedDealer ? u"Yes"_s : dash};
}

QList<QStringList> contactReportRows(const QList<ShipContact> &contacts)
{
    return rowsOf(contacts, contactReportRow);
}

OutputTable contactsPDF(const QList<ShipContact> &contacts, const ReportRequest &request)
{
    return {titled(u"Contacts"_s, request),
        exported(request) + separator + counted(contacts.size(), u"contact"_s, request.locale),
        {{u"Name"_s, 110}, {u"Role"_s, 80}, {u"Company"_s, 100}, {u"Phone"_s, 85, whole}, {u"Mobile"_s, 85, whole},
            {u"Email"_s, 120, whole}, {u"Port / Location"_s, 80}, {u"Auth. Dealer"_s, 60}},
        contactReportRows(contacts)};
}

// ---- Voyage plans

QString voyagePlansSubtitle(qsizetype count, const ReportRequest &request)
{
    QStringList parts {exported(request), counted(count, u"plan"_s, request.locale)};
    if (request.state) {
        const ReportsState &state = *request.state;
        if (const std::optional<QString> range = dateRangeText(state, request))
            parts.append(*range);
        // The limits are shown as typed, without being parsed: "50" in the distance field adds
        // "min 50 NM". An empty field adds nothing.
        if (!state.voyageMinDistanceText.isEmpty())
            parts.append(u"min "_s + state.voyageMinDistanceText + u" NM"_s);
        if (!state.voyageMinLegsText.isEmpty())
            parts.append(u"min "_s + state.voyageMinLegsText + u" legs"_s);
        // Here only spaces and tabs count as blank. A search made of nothing else, or an empty
        // one, is not named; any other is quoted with its outer blanks kept.
        const bool hasSearch = std::any_of(state.voyageNotesContains.cbegin(), state.voyageNotesContains.cend(),
            [](QChar c) { return c != u' ' && c != u'\t'; });
        if (hasSearch)
            parts.append(u"matches \""_s + state.voyageNotesContains + u'"');
    }
    return parts.join(separator);
}

OutputTable voyagePlansPDF(const QList<VoyagePlan> &plans, const QList<Vessel> &vessels, const ReportRequest &request)
{
    // Legs counts the stored legs while Route lists stops, so a plan with 2 joined legs shows 3
    // ports.
    return {titled(u"Voyage Plans"_s, request), voyagePlansSubtitle(plans.size(), request),
        {{u"Plan Name"_s, 115}, {u"Date Created"_s, 75, whole}, {u"Vessel"_s, 80}, {u"Legs"_s, 35, whole},
            {u"Route"_s, 160}, {u"Total NM"_s, 55, whole}, {u"Total Hours"_s, 60, whole}, {u"Fuel Needed"_s, 60, whole},
            {u"Notes"_s, 80}},
        rowsOf(plans, [&](const VoyagePlan &p) {
            // The same distance as the CSV and the plan's hours and fuel: with waypoints, the route's.
            return QStringList {p.planName, request.formatDate(p.dateCreated),
                vesselName(vessels, p.vesselID).value_or(dash), QString::number(p.legs.size()), routeText(p.legs),
                fixed(p.totalDistanceNM(), 1, request) + u" NM"_s, fixed(p.totalHours(), 1, request) + u" hrs"_s,
                fixed(p.totalFuelNeeded(), 0, request) + u" gal"_s, orDash(p.notes)};
        })};
}

// ---- Subscriptions

QString annualisedTotalText(const QList<SubscriptionAccount> &accounts, const QLocale &locale)
{
    // An account with a tracked cost of 0 still brings in its currency. When no account is
    // tracked, the result is the zero USD amount that CurrencyTotals::text gives for an empty
    // list.
    CurrencyTotals totals;
    for (const SubscriptionAccount &account : accounts) {
        // An account whose cost is not tracked has no amount, so it brings in no currency.
        if (const std::optional<double> annual = account.annualCost())
            totals.add(account.currency, *annual);
    }
    return totals.text(2, locale);
}

OutputTable subscriptionsPDF(
    const QList<SubscriptionAccount> &accounts, const QList<Vessel> &vessels, const ReportRequest &request)
{
    // The title carries no vessel name; the Vessel column tells it row by row.
    return {u"Subscriptions & Accounts"_s,
        exported(request) + separator + counted(accounts.size(), u"account"_s, request.locale) + separator
            + u"Annualised total "_s + annualisedTotalText(accounts, request.locale),
        {{u"Service"_s, 140}, {u"Category"_s, 95}, {u"Vessel"_s, 90}, {u"Username"_s, 130}, {u"Acct #"_s, 90, whole},
            {u"Cost"_s, 55, whole}, {u"Cycle"_s, 60}, {u"Renewal"_s, 75, whole}},
        rowsOf(accounts, [&](const SubscriptionAccount &a) {
            const std::optional<QString> vessel = a.vesselID ? vesselName(vessels, *a.vesselID) : std::nullopt;
            // Cost shows monthlyCost while the subtitle sums annualCost(), so the column need not
            // add up to the printed total. Each amount stays in its account's own currency.
            return QStringList {a.serviceName.isEmpty() ? u"Unnamed Subscription"_s : a.serviceName,
                rawValue(a.category), vessel.value_or(u"All vessels"_s), orDash(a.username), orDash(a.accountNumber),
                a.monthlyCost ? moneyText(*a.monthlyCost, a.currency, 2, request.locale) : dash,
                rawValue(a.billingCycle), a.renewalDate ? request.formatDate(*a.renewalDate) : dash};
        })};
}

} // namespace reports::logs
