#pragma once

#include "app/AppTab.h"
#include "app/TabCategory.h"
#include "model/AccountMember.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Which tabs and categories the bars offer. The user's hidden modules and the signed-in member's
// `hidden` overrides take tabs away; the Admin tab and category belong to the administrator
// alone. Only what the bars offer depends on this; rights themselves are enforced by the server.
struct TabVisibility {
    QSet<AppTab> hidden;
    // The signed-in user's member of the loaded account; none: nothing is restricted.
    std::optional<AccountMember> currentMember;
    bool isAdministrator = false;

    bool isTabVisible(AppTab tab) const;
    bool isCategoryVisible(TabCategory category) const;

    // The loaded member whose user id equals the stored "sb_user_id" (letter case ignored); none
    // when no id is stored or no member matches. Pending members never match.
    static std::optional<AccountMember> memberForUser(
        const QList<AccountMember> &members, const std::optional<QString> &storedUserID);
    // Visible unless the member has the `hidden` override for the module.
    static bool isModuleVisible(const std::optional<AccountMember> &member, AppTabPermissionKey key);
};
