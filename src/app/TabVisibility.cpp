/*
 * Answers what the bars offer from the three fields alone. A tab passes the administrator rule,
 * then the user's hidden set, then the member's override; a category follows from its sub-tabs.
 */
#include "app/TabVisibility.h"

bool TabVisibility::isTabVisible(AppTab tab) const
{
    // Decided before the hidden set is read, so hiding Admin has no effect.
    if (tab == AppTab::admin)
        return isAdministrator;
    if (hidden.contains(tab))
        return false;
    const std::optional<AppTabPermissionKey> key = permissionKey(tab);
    if (!key)
        return true;
    return isModuleVisible(currentMember, *key);
}

bool TabVisibility::isCategoryVisible(TabCategory category) const
{
    switch (category) {
    // These have no sub-tabs, so the loop below would hide them.
    case TabCategory::home:
    case TabCategory::reports: return true;
    case TabCategory::admin: return isAdministrator;
    default: break;
    }
    // One visible sub-tab is enough: with guests hidden, Guest Services stays for pantry.
    for (AppTab tab : subTabs(category)) {
        if (isTabVisible(tab))
            return true;
    }
    return false;
}

std::optional<AccountMember> TabVisibility::memberForUser(
    const QList<AccountMember> &members, const std::optional<QString> &storedUserID)
{
    if (!storedUserID)
        return std::nullopt;
    const QString wanted = storedUserID->toLower();
    for (const AccountMember &member : members) {
        if (member.userId && member.userId->toString(QUuid::WithoutBraces).toLower() == wanted)
            return member;
    }
    return std::nullopt;
}

bool TabVisibility::isModuleVisible(const std::optional<AccountMember> &member, AppTabPermissionKey key)
{
    if (!member)
        return true;
    // A module without an entry counts as inherit and so stays visible.
    return member->moduleOverrides.value(key, ModuleAccess::inherit) != ModuleAccess::hidden;
}
