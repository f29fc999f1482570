#include "features/voyage/VoyagePlanCSV.h"

#include "features/voyage/VoyageFigures.h"

#include <QLocale>

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace VoyagePlanCSV {

namespace {

QString cell(const QString &value)
{
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    return u'"' + QString(value).replace(u"\""_s, u"\"\""_s) + u'"';
}

QString line(const QStringList &cells)
{
    QStringList quoted;
    for (const QString &c : cells)
        quoted << cell(c);
    return quoted.join(u',');
}

QString oneDecimal(double value)
{
    return QString::asprintf("%.1f", value);
}

// Grouped with two decimals in the C locale, whatever the desktop writes: "1,234.50".
QString groupedMoney(double amount)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(amount, 'f', 2);
}

} // namespace

QString plain(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest); // never in exponent form
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u"inf"_s) && !text.contains(u"nan"_s))
        text += u".0"_s;
    return text;
}

QString text(const VoyagePlan &plan, const QString &vesselName)
{
    const VoyageFigures::FuelBudget budget = VoyageFigures::fuelBudget(plan);
    QStringList lines;
    lines << line({u"Voyage Plan: "_s + plan.planName});
    lines << line({u"Vessel: "_s + vesselName});
    lines << QString();
    lines << u"FUEL CONFIGURATION"_s << u"Field,Value"_s;
    lines << line({u"Fuel Onboard (gal)"_s, plain(plan.fuelTankGallons)});
    lines << line({u"Bunker Tanks Onboard (gal)"_s, plain(plan.bladderGallons)});
    lines << line({u"Total Fuel (gal)"_s, oneDecimal(budget.totalFuel)});
    lines << line({u"Unusable Fuel (gal)"_s, oneDecimal(budget.unusable)});
    lines << line({u"Fuel Available (gal)"_s, oneDecimal(budget.available)});
    lines << line({u"Default Engine Burn Rate (GPH)"_s, plain(plan.defaultEngineBurnGPH)});
    lines << line({u"Default Generator Burn (GPH)"_s, plain(plan.defaultGeneratorGPH)});
    lines << line({u"Contingency %"_s, plain(plan.contingencyPct * 100)});
    lines << line({u"Fuel Price/gal"_s, u"$"_s + plain(plan.fuelPricePerGallon)});
    lines << QString() << u"LEGS"_s;
    lines << u"Leg,From,To,Distance (NM),Speed (kts),Eng Burn (GPH),Gen Burn (GPH),Hours,Fuel Added (gal),"
             u"Eng Fuel (gal),Gen Fuel (gal),Total Fuel (gal)"_s;
    for (const VoyageLeg &leg : plan.legs) {
        const double hours = leg.legHours();
        lines << line({QString::number(leg.legNumber), leg.fromPort, leg.toPort, plain(leg.legDistanceNM()),
            plain(leg.speedKnots), plain(leg.engineBurnGPH), plain(leg.generatorGPH), oneDecimal(hours),
            oneDecimal(leg.fuelAdded), oneDecimal(leg.engineBurnGPH * hours), oneDecimal(leg.generatorGPH * hours),
            oneDecimal(leg.fuelConsumed())});
    }
    lines << QString() << u"SUMMARY"_s;
    lines << line({u"Total Distance (NM)"_s, oneDecimal(plan.totalDistanceNM())});
    lines << line({u"Total Hours"_s, oneDecimal(plan.totalHours())});
    lines << line({u"Total Fuel Needed (gal)"_s, oneDecimal(budget.needed)});
    lines << line({u"Reserve Fuel (gal)"_s, oneDecimal(budget.reserve)});
    lines << line({u"Fuel Surplus/Deficit (gal)"_s, oneDecimal(budget.surplus)});
    lines << line({u"Est. Fuel Cost"_s, u"$"_s + groupedMoney(budget.cost)});
    lines << line({u"Go/No-Go"_s, budget.go() ? u"GO"_s : u"NO-GO"_s});
    return lines.join(u'\n');
}

} // namespace VoyagePlanCSV
