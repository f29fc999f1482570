#pragma once

#include "model/VoyagePlan.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

// The planner's arithmetic and texts, apart from any widget: the leg grid's column widths and
// figures, the fuel budget and its verdict, and the edits the planner makes to its working plan.
namespace VoyageFigures {

// --- Legs ---------------------------------------------------------------------------------------

inline constexpr int legGridColumnCount = 13;
inline constexpr std::array<int, legGridColumnCount> legGridBaseWidths {
    90, 80, 90, 90, 90, 80, 70, 90, 80, 80, 90, 80, 90};
// Each column's share of `rowWidth` (bases add up to 1100), rounded by itself, halves away from 0.
std::array<int, legGridColumnCount> columnWidths(double rowWidth);

// The distance every figure works with: the route's with two or more waypoints, else the typed one.
double effectiveDistance(const VoyageLeg &leg);
// Hours under way; 0 unless the speed is above 0.
double legHours(const VoyageLeg &leg);
// "Manual distance — tap to plan on a map", "1 waypoint (need 2+)", "3 waypoints · 12.3 NM" (the
// distance in the user's locale).
QString routeStatusText(const VoyageLeg &leg);
// One decimal and " gal", in the user's locale ("1,234.5 gal", "1.234,5 gal"); a value below 0
// keeps its sign ("-0.0 gal").
QString gallons(double value);
// A moment as the planner shows a departure or arrival: the day and month as the user's locale
// writes them, then the 24-hour time ("6/1 11:00", "01.06 11:00"), in `zone`.
QString dayMonthTime(const QDateTime &moment, const QTimeZone &zone, const QLocale &locale = QLocale());
// The arrival as dayMonthTime gives it, "—" when the leg has none.
QString etaText(const VoyageLeg &leg, const QTimeZone &zone, const QLocale &locale = QLocale());

// --- Fuel budget --------------------------------------------------------------------------------

struct FuelBudget {
    double totalFuel = 0; // tanks and bunkers
    double unusable = 0;
    double available = 0;
    double reserve = 0;
    double fuelAdded = 0;
    double needed = 0;
    double surplus = 0;
    double cost = 0;
    // Enough fuel: a surplus of 0 or more. Not a number is NO-GO.
    bool go() const { return surplus >= 0; }
};
FuelBudget fuelBudget(const VoyagePlan &plan);

// The plan's money, its fuel cost in US dollars, as every screen and page shows money ("$450.39",
// "450,39 $"); `decimals` 3 for a price per gallon.
QString money(double amount, int decimals = 2, const QLocale &locale = QLocale());
// The whole minutes of the voyage, dropping the fraction; "—" when they are no finite number.
QString totalMinutesText(const VoyagePlan &plan);

// One line of the voyage totals for every leg whose effective distance is above 0, so a leg
// routed on the map has its line even with no typed distance.
struct LegSummary {
    QString label; // "Leg 2"
    QString value; // "30.0 NM · 3.0 hrs", in the user's locale
};
QList<LegSummary> legSummaries(const VoyagePlan &plan);

// --- Plans --------------------------------------------------------------------------------------

// Stable, later `dateCreated` first.
void sortVoyagePlansNewestFirst(QList<VoyagePlan> &plans);
// The plans of `vesselID`, newest first.
QList<VoyagePlan> plansOfVessel(const QList<VoyagePlan> &plans, const QUuid &vesselID);

// The plan the screen shows before any vessel is selected (5 % unusable and contingency).
VoyagePlan placeholderPlan();
// The plan New and a vessel change start: no fuel percentages, one blank leg.
VoyagePlan freshPlan(const QUuid &vesselID);

// Appends a leg numbered after the others with the plan's default burn rates, departing when the
// last leg arrives.
void addLeg(VoyagePlan &plan);
void removeLastLeg(VoyagePlan &plan);
void renumberLegs(VoyagePlan &plan);
// Adds the library point (name and position, no notes) to the last leg's route, making leg 1 when
// the plan has none.
void addLibraryWaypoint(VoyagePlan &plan, const QString &name, double latitude, double longitude);
// A changed default burn rate fills every leg still at exactly 0.
void prefillEngineBurn(VoyagePlan &plan, double rate);
void prefillGeneratorBurn(VoyagePlan &plan, double rate);

} // namespace VoyageFigures
