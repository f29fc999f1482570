#pragma once

#include "model/AccountMember.h"

#include <QList>
#include <QString>

#include <optional>

// What the team screens show of a member and what they offer the signed-in user. These decide
// only what the screens offer; the server refuses member changes from anyone but the account's
// owner or an active admin, role raises and changes to the owner, whatever the client sends.
namespace TeamRules {

// The member's name; else the invited address; else `fallback` ("Unnamed User", "This user").
QString memberLabel(const AccountMember &member, const QString &fallback);
// "Owner · Admin" for the owner whatever the stored role, else the role's label.
QString roleText(const AccountMember &member);
// Overrides that narrow the role (view only or hidden); "Default" entries do not count.
int customRuleCount(const AccountMember &member);
// The cards in the order shown: the first member marked owner, then every member not marked owner
// in the store's order (a second owner is not shown).
QList<AccountMember> shownMembers(const QList<AccountMember> &members);

// Whether the signed-in user may manage the team (invite, edit, remove): without a member record
// everything is offered, as for the owner; otherwise the owner or an admin.
bool mayManage(const std::optional<AccountMember> &current);
// The "Users" section of the preferences: no member record, or the owner.
bool showsUsersSection(const std::optional<AccountMember> &current);

// What one card offers the signed-in user.
struct CardActions {
    bool edit = false;
    bool remove = false;
    // The editor's role picker; off on one's own card, so nobody changes their own role.
    bool roleEditable = false;
};
CardActions cardActions(const AccountMember &card, const std::optional<AccountMember> &current);

// The invite sheet's send condition: the address as typed holds an "@" and a ".".
bool inviteCanSend(const QString &email);
// Spaces and tabs off both ends (line breaks stay).
QString trimSpacesAndTabs(const QString &text);

} // namespace TeamRules
