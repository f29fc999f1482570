#pragma once

#include "app/ui/Theme.h"
#include "model/ISMCheckDefinition.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

// The rules of the check-schedule manager and its editor: the seven categories, the sections of
// the list, the counts, the frequency words and the reading of a typed interval.
namespace ISMCheckValues {

// "Drills", "Safety Equipment", "Navigation", "Audit & Compliance", "Personnel", "Environmental",
// "Other".
const QStringList &categories();

// The kept definitions by category, sections sorted by name. A category outside the seven is
// listed under "Other" so that its checks can still be edited and disabled.
QList<QPair<QString, QList<ISMCheckDefinition>>> groupedChecks(
    const QList<ISMCheckDefinition> &checks, bool showDisabled, const QString &search);

struct Counts {
    int total = 0;
    int active = 0;
    int disabled = 0;
    int custom = 0;
    int onDemand = 0;
};
// Over every definition; an interval below 0 counts as on demand.
Counts counts(const QList<ISMCheckDefinition> &checks);

struct IntervalLabel {
    QString word;
    ui::Tint tint;
};
// "On Demand" (0 or below), "Monthly" (to 30), "Quarterly" (to 90), "6 Months" (to 180), "Annual".
IntervalLabel intervalLabel(int days);

// The days of a custom interval as its field read them: a whole number of 0 or more; no number (an
// empty field, letters, a fraction, a negative number, a number too large) is 30 days.
int customInterval(std::optional<double> days);
// The most days a custom interval takes.
inline constexpr int longestCustomInterval = std::numeric_limits<int>::max();

// The interval presets of the editor; -1 marks "Custom…".
QList<QPair<QString, int>> intervalPresets();
const QStringList &iconChoices();
// What an icon choice shows, in words (its button's tooltip): "Flame" for "flame.fill".
QString iconName(const QString &symbol);

} // namespace ISMCheckValues
