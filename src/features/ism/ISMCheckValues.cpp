/*
 * Turns check definitions into what a list and an editor show: filtered sections, totals,
 * frequency words and the fixed choices of category, interval and icon. Nothing is kept between
 * calls except constant tables built on first use, so the functions can be called in any order.
 * The sections depend on the category list; the other functions work from their arguments alone.
 */
#include "features/ism/ISMCheckValues.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ISMCheckValues {

const QStringList &categories()
{
    static const QStringList names {u"Drills"_s, u"Safety Equipment"_s, u"Navigation"_s, u"Audit & Compliance"_s,
        u"Personnel"_s, u"Environmental"_s, u"Other"_s};
    return names;
}

QList<QPair<QString, QList<ISMCheckDefinition>>> groupedChecks(
    const QList<ISMCheckDefinition> &checks, bool showDisabled, const QString &search)
{
    QList<QPair<QString, QList<ISMCheckDefinition>>> groups;
    for (const ISMCheckDefinition &check : checks) {
        if (!showDisabled && !check.isEnabled)
            continue;
        // An empty search lets everything through; otherwise the text has to occur in the title or
        // in the category, whatever its case.
        if (!search.isEmpty() && !check.title.contains(search, Qt::CaseInsensitive)
            && !check.category.contains(search, Qt::CaseInsensitive))
            continue;
        // Only the section changes, not the check: one whose category is "Galley" is listed under
        // "Other" but still carries "Galley", and a search for "galley" finds it.
        const QString category = categories().contains(check.category) ? check.category : u"Other"_s;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.first == category; });
        if (group == groups.end())
            groups.append({category, {check}});
        else
            group->second.append(check);
    }
    // Section names are unique by now, so the sort meets no ties. Checks inside a section stay in
    // the order they came in.
    std::sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return groups;
}

Counts counts(const QList<ISMCheckDefinition> &checks)
{
    Counts c;
    for (const ISMCheckDefinition &check : checks) {
        ++c.total;
        c.active += check.isEnabled;
        c.disabled += !check.isEnabled;
        c.custom += !check.isBuiltIn;
        // Only enabled checks count here, while custom takes in disabled ones too. A disabled
        // check with interval 0 adds to total and disabled but not to onDemand.
        c.onDemand += check.isEnabled && check.intervalDays <= 0;
    }
    return c;
}

IntervalLabel intervalLabel(int days)
{
    if (days <= 0)
        return {u"On Demand"_s, ui::Tint::orange};
    // The bounds are tested upwards and the first that fits wins, so their order matters: 30 is
    // "Monthly", 31 "Quarterly" and 181 "Annual".
    if (days <= 30)
        return {u"Monthly"_s, ui::Tint::blue};
    if (days <= 90)
        return {u"Quarterly"_s, ui::Tint::teal};
    if (days <= 180)
        return {u"6 Months"_s, ui::Tint::green};
    return {u"Annual"_s, ui::Tint::purple};
}

int customInterval(std::optional<double> days)
{
    constexpr int unreadable = 30;
    // The range is tested before the cast because converting a double that int can't hold is
    // undefined. 14.0 gives 14 and 2.5 gives 30. 0 is accepted and reads as on demand in
    // intervalLabel.
    if (!days || *days < 0 || *days > longestCustomInterval || std::trunc(*days) != *days)
        return unreadable;
    return int(*days);
}

QList<QPair<QString, int>> intervalPresets()
{
    return {{u"Weekly"_s, 7}, {u"Monthly"_s, 30}, {u"Quarterly"_s, 90}, {u"6 Months"_s, 180}, {u"Annual"_s, 365},
        {u"2 Years"_s, 730}, {u"Custom…"_s, -1}};
}

const QStringList &iconChoices()
{
    static const QStringList names {u"flame.fill"_s, u"lifepreserver"_s, u"person.fill.questionmark"_s,
        u"drop.fill"_s, u"lock.shield.fill"_s, u"ferry.fill"_s, u"flame.circle.fill"_s, u"location.north.fill"_s,
        u"dot.radiowaves.left.and.right"_s, u"cross.circle.fill"_s, u"person.2.fill"_s,
        u"doc.text.magnifyingglass"_s, u"exclamationmark.triangle.fill"_s, u"shield.lefthalf.filled"_s,
        u"phone.fill"_s, u"leaf.fill"_s, u"checkmark.seal.fill"_s, u"wrench.and.screwdriver.fill"_s, u"doc.text"_s,
        u"gear"_s, u"bell.fill"_s, u"anchor"_s, u"binoculars.fill"_s, u"map.fill"_s, u"radio.fill"_s};
    return names;
}

QString iconName(const QString &symbol)
{
    static const QHash<QString, QString> names {{u"flame.fill"_s, u"Flame"_s}, {u"lifepreserver"_s, u"Lifebuoy"_s},
        {u"person.fill.questionmark"_s, u"Person overboard"_s}, {u"drop.fill"_s, u"Water"_s},
        {u"lock.shield.fill"_s, u"Security"_s}, {u"ferry.fill"_s, u"Vessel"_s}, {u"flame.circle.fill"_s, u"Fire"_s},
        {u"location.north.fill"_s, u"Navigation"_s}, {u"dot.radiowaves.left.and.right"_s, u"Radio signal"_s},
        {u"cross.circle.fill"_s, u"First aid"_s}, {u"person.2.fill"_s, u"Crew"_s},
        {u"doc.text.magnifyingglass"_s, u"Inspection"_s}, {u"exclamationmark.triangle.fill"_s, u"Warning"_s},
        {u"shield.lefthalf.filled"_s, u"Safety"_s}, {u"phone.fill"_s, u"Phone"_s}, {u"leaf.fill"_s, u"Environment"_s},
        {u"checkmark.seal.fill"_s, u"Approved"_s}, {u"wrench.and.screwdriver.fill"_s, u"Maintenance"_s},
        {u"doc.text"_s, u"Document"_s}, {u"gear"_s, u"Machinery"_s}, {u"bell.fill"_s, u"Alarm"_s},
        {u"anchor"_s, u"Anchor"_s}, {u"binoculars.fill"_s, u"Lookout"_s}, {u"map.fill"_s, u"Chart"_s},
        {u"radio.fill"_s, u"Radio"_s}};
    // A symbol without an entry is returned unchanged, so the caller still has some text to show.
    return names.value(symbol, symbol);
}

} // namespace ISMCheckValues
