#include "features/voyage/VoyageFigures.h"

#include "model/Clock.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace VoyageFigures {

std::array<int, legGridColumnCount> columnWidths(double rowWidth)
{
    std::array<int, legGridColumnCount> widths {};
    for (int i = 0; i < legGridColumnCount; ++i)
        widths[i] = int(std::round(rowWidth / 1100.0 * legGridBaseWidths[i]));
    return widths;
}

double effectiveDistance(const VoyageLeg &leg)
{
    return leg.legDistanceNM();
}

double legHours(const VoyageLeg &leg)
{
    return leg.legHours();
}

QString routeStatusText(const VoyageLeg &leg)
{
    const qsizetype n = leg.waypoints.size();
    if (n == 0)
        return u"Manual distance — tap to plan on a map"_s;
    if (n == 1)
        return u"1 waypoint (need 2+)"_s;
    return u"%1 waypoints · %2 NM"_s.arg(n).arg(QString::asprintf("%.1f", leg.routeDistanceNM()));
}

QString gallons(double value)
{
    return QString::asprintf("%.1f gal", value);
}

QString etaText(const VoyageLeg &leg, const QTimeZone &zone)
{
    const std::optional<QDateTime> eta = leg.eta();
    if (!eta)
        return u"—"_s;
    return eta->toTimeZone(zone).toString(u"M/d HH:mm"_s);
}

FuelBudget fuelBudget(const VoyagePlan &plan)
{
    FuelBudget b;
    b.totalFuel = plan.fuelTankGallons + plan.bladderGallons;
    b.unusable = b.totalFuel * plan.unusablePct;
    b.available = b.totalFuel - plan.unusablePct * b.totalFuel;
    b.reserve = b.available * plan.contingencyPct;
    for (const VoyageLeg &leg : plan.legs)
        b.fuelAdded += leg.fuelAdded;
    b.needed = plan.totalFuelNeeded();
    b.surplus = plan.fuelSurplus();
    b.cost = b.needed * plan.fuelPricePerGallon;
    return b;
}

QString formatMoney(double amount, const QLocale &locale)
{
    if (!std::isfinite(amount))
        return QString::asprintf("%.2f", amount);
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(amount, 'f', 2);
}

QString totalMinutesText(const VoyagePlan &plan)
{
    const double minutes = std::trunc(plan.totalMinutes());
    if (!std::isfinite(minutes) || std::abs(minutes) >= 9.2e18)
        return u"— min"_s;
    return QString::number(qint64(minutes)) + u" min"_s;
}

QList<LegSummary> legSummaries(const VoyagePlan &plan)
{
    QList<LegSummary> rows;
    for (const VoyageLeg &leg : plan.legs) {
        const double distance = leg.legDistanceNM();
        if (!(distance > 0))
            continue;
        rows.append(
            {u"Leg %1"_s.arg(leg.legNumber), QString::asprintf("%.1f NM · %.1f hrs", distance, leg.legHours())});
    }
    return rows;
}

void sortVoyagePlansNewestFirst(QList<VoyagePlan> &plans)
{
    std::stable_sort(plans.begin(), plans.end(),
        [](const VoyagePlan &a, const VoyagePlan &b) { return a.dateCreated > b.dateCreated; });
}

QList<VoyagePlan> plansOfVessel(const QList<VoyagePlan> &plans, const QUuid &vesselID)
{
    QList<VoyagePlan> mine;
    for (const VoyagePlan &plan : plans)
        if (plan.vesselID == vesselID)
            mine.append(plan);
    sortVoyagePlansNewestFirst(mine);
    return mine;
}

VoyagePlan placeholderPlan()
{
    return VoyagePlan {};
}

VoyagePlan freshPlan(const QUuid &vesselID)
{
    VoyagePlan plan;
    plan.vesselID = vesselID;
    plan.unusablePct = 0;
    plan.contingencyPct = 0;
    return plan;
}

void addLeg(VoyagePlan &plan)
{
    VoyageLeg leg;
    leg.legNumber = int(plan.legs.size()) + 1;
    leg.engineBurnGPH = plan.defaultEngineBurnGPH;
    leg.generatorGPH = plan.defaultGeneratorGPH;
    if (!plan.legs.isEmpty())
        leg.departDate = plan.legs.last().eta();
    plan.legs.append(leg);
    renumberLegs(plan);
}

void removeLastLeg(VoyagePlan &plan)
{
    if (plan.legs.isEmpty())
        return;
    plan.legs.removeLast();
    renumberLegs(plan);
}

void renumberLegs(VoyagePlan &plan)
{
    for (qsizetype i = 0; i < plan.legs.size(); ++i)
        plan.legs[i].legNumber = int(i) + 1;
}

void addLibraryWaypoint(VoyagePlan &plan, const QString &name, double latitude, double longitude)
{
    Waypoint point;
    point.name = name;
    point.latitude = latitude;
    point.longitude = longitude;
    if (plan.legs.isEmpty())
        plan.legs.append(VoyageLeg {});
    plan.legs.last().waypoints.append(point);
}

void prefillEngineBurn(VoyagePlan &plan, double rate)
{
    for (VoyageLeg &leg : plan.legs)
        if (leg.engineBurnGPH == 0)
            leg.engineBurnGPH = rate;
}

void prefillGeneratorBurn(VoyagePlan &plan, double rate)
{
    for (VoyageLeg &leg : plan.legs)
        if (leg.generatorGPH == 0)
            leg.generatorGPH = rate;
}

std::optional<double> parseTypedNumber(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    // Only digits, signs, separators and an exponent: this keeps out "inf", "nan" and "0x10",
    // whatever the locale's reader would make of them.
    static const QRegularExpression allowed(u"^[-+]?[0-9.,\\s\u00a0\u202f'’]*([eE][-+]?[0-9]+)?$"_s);
    if (trimmed.isEmpty() || !allowed.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    double value = locale.toDouble(trimmed, &ok);
    if (!ok) {
        // A point typed under a comma locale still reads as the point it is.
        value = QLocale::c().toDouble(trimmed, &ok);
        if (!ok)
            return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

QString fieldText(double value, const QLocale &locale)
{
    if (!std::isfinite(value))
        return QString::asprintf("%g", value);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(value, 'f', 3);
    const QChar point = plain.decimalPoint().front();
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    if (text == u"-0"_s)
        text = u"0"_s;
    return text;
}

} // namespace VoyageFigures
