/*
 * Relates tabs and categories in both directions, with the lists in subTabs() as the common
 * source. categoryForTab() searches those lists backwards, categoryShowing() puts two exceptions
 * before that search, and defaultTab() falls back on a list's first entry.
 */
#include "app/TabCategory.h"

QList<AppTab> subTabs(TabCategory category)
{
    using T = AppTab;
    switch (category) {
    case TabCategory::operations: return {T::dashboard, T::tasks, T::history, T::updateHours};
    case TabCategory::vessel:
        return {T::settings, T::equipment, T::documents, T::contacts, T::calendar, T::yardRefit, T::subscriptions};
    case TabCategory::crew: return {T::crew, T::crewBoard, T::crewLeave};
    case TabCategory::guestServices: return {T::guests, T::pantry};
    case TabCategory::compliance: return {T::ism, T::marpol, T::gmdss};
    case TabCategory::modules: return {T::voyage, T::shipslog, T::bunkering};
    case TabCategory::home:
    case TabCategory::reports:
    case TabCategory::admin: return {};
    }
    return {};
}

TabCategory categoryForTab(AppTab tab)
{
    // Home and Admin stand in no list, so they are answered before the search.
    if (tab == AppTab::home)
        return TabCategory::home;
    if (tab == AppTab::admin)
        return TabCategory::admin;
    for (TabCategory category : allCases<TabCategory>()) {
        if (subTabs(category).contains(tab))
            return category;
    }
    return TabCategory::home;
}

TabCategory categoryShowing(AppTab tab)
{
    switch (tab) {
    // The search would end at Home for these two tabs, because neither is in a list.
    case AppTab::reports: return TabCategory::reports;
    case AppTab::compliance: return TabCategory::compliance;
    default: return categoryForTab(tab);
    }
}

std::optional<AppTab> defaultTab(TabCategory category)
{
    switch (category) {
    case TabCategory::home: return AppTab::home;
    case TabCategory::crew: return AppTab::crew;
    // Compliance opens on its ISM sub-tab, not on the tab named compliance. Home, Reports and
    // Admin have to be named here because their lists are empty.
    case TabCategory::compliance: return AppTab::ism;
    case TabCategory::reports: return AppTab::reports;
    case TabCategory::admin: return AppTab::admin;
    default: break;
    }
    // Operations, for example, gets dashboard and Vessel gets settings, so reordering a list also
    // changes where its category opens.
    const QList<AppTab> tabs = subTabs(category);
    if (tabs.isEmpty())
        return std::nullopt;
    return tabs.first();
}
