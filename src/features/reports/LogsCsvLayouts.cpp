#include "features/reports/LogsLayouts.h"

#include "features/reports/ReportOutput.h"
#include "model/Formatting.h"
#include "model/RawEnum.h"

using namespace Qt::Literals::StringLiterals;

namespace reports::logs {

namespace {

QString fixed(double value, int decimals)
{
    return Formatting::number(value, decimals);
}

QString fixed(const std::optional<double> &value, int decimals)
{
    return value ? fixed(*value, decimals) : QString();
}

// A stored figure as stored, with at least `decimals` decimals: the files keep every decimal
// entered. Money and figures worked out from others (a plan's totals) keep their fixed decimals.
QString stored(const std::optional<double> &value, int decimals)
{
    return value ? Formatting::storedNumber(*value, decimals) : QString();
}

// Builds a document: the header as written, then each record's cells quoted and joined.
template <typename Record, typename Cells>
QStringList document(const QString &header, const QList<Record> &records, Cells cells)
{
    QStringList lines;
    lines.reserve(records.size() + 1);
    lines.append(header);
    for (const Record &record : records)
        lines.append(csvLine(cells(record)));
    return lines;
}

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QStringList shipsLogCSV(const QList<ShipsLogEntry> &entries, const ReportRequest &request)
{
    return document(u"Date,Captain,Departure,Arrival,Crew Count,Weather,Sea State,Distance (NM)"_s, entries,
        [&](const ShipsLogEntry &e) {
            return QStringList {request.fileDate(e.date), e.skipper, e.departurePort, e.arrivalPort,
                QString::number(e.crewCount), rawValue(e.weather), rawValue(e.seaState), stored(e.distanceNM, 1)};
        });
}

QStringList ismSafetyLogCSV(const QList<ISMRecord> &records, const ReportRequest &request)
{
    return document(u"Date,Check,Category,Status,Completed By,Next Due,Notes"_s, records, [&](const ISMRecord &r) {
        return QStringList {request.fileDate(r.completedDate), r.displayTitle(), r.displayCategory(),
            r.passed ? u"Passed"_s : u"Non-Conformity"_s, r.completedBy, request.fileDate(r.nextDueDate), r.notes};
    });
}

QStringList marpolLogCSV(const QList<MarpolRecord> &records, const ReportRequest &request)
{
    return document(u"Date,Type,Category,Quantity,Disposal Method,Port,Receipt #,Signed By,Notes"_s, records,
        [&](const MarpolRecord &r) {
            // The category as entered, also when empty: the book's name is a screen fallback only.
            return QStringList {request.fileDate(r.date), rawValue(r.recordType), r.operationCategory, r.quantity,
                rawValue(r.disposalMethod), r.port, r.receiptNumber, r.signedBy, r.notes};
        });
}

QStringList gmdssLogCSV(const QList<GMDSSTestLog> &logs, const ReportRequest &request)
{
    return document(u"Date,Test Type,Result,Performed By,Notes"_s, logs, [&](const GMDSSTestLog &l) {
        return QStringList {request.fileDate(l.date), rawValue(l.testType), rawValue(l.result), l.performedBy, l.notes};
    });
}

// The charge is the record's as every other output shows it: the entered invoice total, else
// quantity × price (a record saved without a total is not a purchase of 0.00).
QStringList fuelBunkeringCSV(const QList<BunkeringRecord> &records, const ReportRequest &request)
{
    return document(u"Date,Port,Supplier,Fuel Type,Quantity (gal),Price/gal,Total Charge"_s, records,
        [&](const BunkeringRecord &r) {
            return QStringList {request.fileDate(r.date), r.port, r.supplierName, rawValue(r.fuelType),
                stored(r.quantityGallons, 1), stored(r.pricePerGallon, 3), fixed(r.chargedAmount(), 2)};
        });
}

QString contactCSVName(const ShipContact &contact)
{
    const QString joined = contact.firstName + u' ' + contact.lastName;
    qsizetype begin = 0;
    qsizetype end = joined.size();
    while (begin < end && isBlank(joined.at(begin)))
        ++begin;
    while (end > begin && isBlank(joined.at(end - 1)))
        --end;
    return joined.mid(begin, end - begin);
}

QStringList contactsCSV(const QList<ShipContact> &contacts, const ReportRequest &)
{
    return document(
        u"Name,Role,Company,Phone,Mobile,Email,VHF,Authorized Dealer"_s, contacts, [](const ShipContact &c) {
            return QStringList {contactCSVName(c), rawValue(c.role), c.company, c.phone, c.mobile, c.email,
                c.vhfChannel, c.isAuthorizedDealer ? u"Yes"_s : u"No"_s};
        });
}

QStringList voyagePlansCSV(const QList<VoyagePlan> &plans, const QList<Vessel> &vessels, const ReportRequest &request)
{
    return document(
        u"Plan Name,Created,Vessel,Legs,Route,Distance NM,Hours Underway,Engine Fuel gal,Generator Fuel gal,Notes"_s,
        plans, [&](const VoyagePlan &p) {
            return QStringList {p.planName, request.fileDate(p.dateCreated),
                vesselName(vessels, p.vesselID).value_or(u"—"_s), QString::number(p.legs.size()), routeText(p.legs),
                fixed(p.totalDistanceNM(), 1), fixed(p.totalHours(), 1), fixed(p.totalEngineFuel(), 1),
                fixed(p.totalGeneratorFuel(), 1), p.notes};
        });
}

QStringList subscriptionsCSV(
    const QList<SubscriptionAccount> &accounts, const QList<Vessel> &vessels, const ReportRequest &request)
{
    return document(u"Service,Provider,Category,Vessel,Username,Account #,Login URL,Recovery Email,Cost,Currency,"
                    u"Cycle,Renewal,Support Phone,MFA Notes,Notes"_s,
        accounts, [&](const SubscriptionAccount &a) {
            const std::optional<QString> vessel = a.vesselID ? vesselName(vessels, *a.vesselID) : std::nullopt;
            return QStringList {a.serviceName, a.provider, rawValue(a.category), vessel.value_or(u"All vessels"_s),
                a.username, a.accountNumber, a.loginURL, a.recoveryEmail, fixed(a.monthlyCost, 2), a.currency,
                rawValue(a.billingCycle), request.fileDate(a.renewalDate), a.contactPhone, a.mfaNotes, a.notes};
        });
}

} // namespace reports::logs
