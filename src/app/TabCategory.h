#pragma once

#include "app/AppTab.h"

#include <QList>
#include <QString>

#include <optional>

// The groups of the category bar. The raw text is also the title and the key of the category in
// the last-sub-tab memory.
enum class TabCategory { home, operations, vessel, crew, guestServices, compliance, modules, reports, admin };

struct TabCategoryRow {
    TabCategory value;
    const char *raw;
    const char *symbol;
};

template <>
struct RawEnumTable<TabCategory> {
    static constexpr std::array rows {
        TabCategoryRow {TabCategory::home, "Home", "house.fill"},
        TabCategoryRow {TabCategory::operations, "Operations", "checklist"},
        TabCategoryRow {TabCategory::vessel, "Vessel", "ferry.fill"},
        TabCategoryRow {TabCategory::crew, "Crew", "person.3.fill"},
        TabCategoryRow {TabCategory::guestServices, "Guest Services", "star.fill"},
        TabCategoryRow {TabCategory::compliance, "Compliance", "checkmark.shield.fill"},
        TabCategoryRow {TabCategory::modules, "Modules", "puzzlepiece.extension"},
        TabCategoryRow {TabCategory::reports, "Reports", "chart.bar.doc.horizontal.fill"},
        TabCategoryRow {TabCategory::admin, "Admin", "person.badge.key.fill"},
    };
};

inline QString title(TabCategory category)
{
    return rawValue(category);
}
inline QString symbol(TabCategory category)
{
    return QString::fromUtf8(enumRow(category).symbol);
}

// The category's sub-tabs in strip order; constant, and no tab is in two lists.
QList<AppTab> subTabs(TabCategory category);

// The category whose strip holds the tab; `home` for `home`, `admin` for `admin`, and `home` for a
// tab that no list holds (reports, compliance, crewCerts, crewDocs).
TabCategory categoryForTab(AppTab tab);

// The category whose button is lit while `tab` is up, however it was reached: the one whose strip
// holds it, else the one whose own screen it is (Reports, Admin, and Compliance for its second
// entry to the ISM screen); Home for a tab no bar offers (crewCerts, crewDocs).
TabCategory categoryShowing(AppTab tab);

// The tab a category opens on when nothing is remembered; none when the category has no tab.
std::optional<AppTab> defaultTab(TabCategory category);
