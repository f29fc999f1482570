/*
 * Turns voyage plans and legs into the numbers, texts and lists a planner shows, and makes small
 * edits to a plan's legs. The functions keep no state between calls: readers take a plan or leg
 * and return a new value, editors change the plan passed to them. Leg numbers follow list
 * position, from 1, and addLeg and removeLastLeg finish with renumberLegs to keep it so.
 */
#include "features/voyage/VoyageFigures.h"

#include "model/Clock.h"
#include "model/LocaleFormat.h"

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
    // The base widths apply to a row of 1100: at 550 each column gets half. Columns are rounded
    // one by one, so their sum can miss the row width by a few pixels.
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
        return u"Manual distance — click to plan on a map"_s;
    if (n == 1)
        return u"1 waypoint (need 2+)"_s;
    return LocaleFormat::counted(n, u"waypoint") + u" · "_s + LocaleFormat::number(leg.routeDistanceNM(), 1) + u" NM"_s;
}

QString gallons(double value)
{
    QString text = LocaleFormat::number(value, 1);
    // A deficit too small to show still shows as one: "-0.0 gal" beside its NO-GO.
    const QLocale locale;
    if (value < 0 && !text.startsWith(locale.negativeSign()))
        text.prepend(locale.negativeSign());
    return text + u" gal"_s;
}

QString dayMonthTime(const QDateTime &moment, const QTimeZone &zone, const QLocale &locale)
{
    // The locale's short date without its year and the separator that joins it.
    static const QRegularExpression year(u"[^dM]*y+[^dM]*"_s);
    QString dayMonth = locale.dateFormat(QLocale::ShortFormat);
    // The pattern takes the separators next to the year with it: M/d/yy becomes M/d, and
    // yyyy-MM-dd becomes MM-dd.
    dayMonth.remove(year);
    return locale.toString(moment.toTimeZone(zone), dayMonth + u" HH:mm"_s);
}

QString etaText(const VoyageLeg &leg, const QTimeZone &zone, const QLocale &locale)
{
    const std::optional<QDateTime> eta = leg.eta();
    if (!eta)
        return u"—"_s;
    return dayMonthTime(*eta, zone, locale);
}

FuelBudget fuelBudget(const VoyagePlan &plan)
{
    FuelBudget b;
    // The percentages are fractions, applied one after the other: 900 in the tank and 100 in
    // bladders with 0.1 unusable and 0.2 contingency leave 900 available, of which 180 is reserve.
    // Fuel added on the legs is summed apart and is not part of totalFuel.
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

QString money(double amount, int decimals, const QLocale &locale)
{
    return LocaleFormat::money(amount, u"USD", decimals, locale);
}

QString totalMinutesText(const VoyagePlan &plan)
{
    const double minutes = std::trunc(plan.totalMinutes());
    // Converting a double beyond qint64's range is undefined, so NaN, infinity and anything close
    // to the limit of about 9.22e18 give a dash.
    if (!std::isfinite(minutes) || std::abs(minutes) >= 9.2e18)
        return u"— min"_s;
    return QString::number(qint64(minutes)) + u" min"_s;
}

QList<LegSummary> legSummaries(const VoyagePlan &plan)
{
    QList<LegSummary> rows;
    for (const VoyageLeg &leg : plan.legs) {
        const double distance = leg.legDistanceNM();
        // The negated test also skips NaN. Rows keep their legs' own numbers, so the list may run
        // from Leg 1 to Leg 3.
        if (!(distance > 0))
            continue;
        rows.append({u"Leg %1"_s.arg(leg.legNumber),
            LocaleFormat::number(distance, 1) + u" NM · "_s + LocaleFormat::number(leg.legHours(), 1) + u" hrs"_s});
    }
    return rows;
}

void sortVoyagePlansNewestFirst(QList<VoyagePlan> &plans)
{
    // Stable, so plans created at the same moment keep their given order.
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
    // Read before the append below, while last() is still the previous leg.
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
    // last() needs a leg to exist.
    if (plan.legs.isEmpty())
        plan.legs.append(VoyageLeg {});
    plan.legs.last().waypoints.append(point);
}

void prefillEngineBurn(VoyagePlan &plan, double rate)
{
    // A burn of 0 counts as not entered; a rate already there is kept.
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

} // namespace VoyageFigures
