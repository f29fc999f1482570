/*
 * Stateless rules that turn member records into labels, card order and the actions offered. The
 * permission rules share one convention: an empty `current` counts as full rights, so callers must
 * not pass it to mean "no access".
 */
#include "features/team_admin/TeamRules.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace TeamRules {

QString memberLabel(const AccountMember &member, const QString &fallback)
{
    if (!member.name.isEmpty())
        return member.name;
    // The address is optional and may also be present but empty; both cases reach the fallback.
    if (member.invitedEmail && !member.invitedEmail->isEmpty())
        return *member.invitedEmail;
    return fallback;
}

QString roleText(const AccountMember &member)
{
    return member.isOwner ? u"Owner \u00B7 Admin"_s : displayName(member.role);
}

int customRuleCount(const AccountMember &member)
{
    return int(std::count_if(member.moduleOverrides.cbegin(), member.moduleOverrides.cend(),
        [](ModuleAccess access) { return access != ModuleAccess::inherit; }));
}

QList<AccountMember> shownMembers(const QList<AccountMember> &members)
{
    QList<AccountMember> shown;
    const auto owner = std::find_if(members.cbegin(), members.cend(), [](const AccountMember &m) { return m.isOwner; });
    if (owner != members.cend())
        shown.append(*owner);
    for (const AccountMember &member : members) {
        if (!member.isOwner)
            shown.append(member);
    }
    return shown;
}

bool mayManage(const std::optional<AccountMember> &current)
{
    return !current || current->isOwner || current->role == TeamRole::admin;
}

bool showsUsersSection(const std::optional<AccountMember> &current)
{
    return !current || current->isOwner;
}

CardActions cardActions(const AccountMember &card, const std::optional<AccountMember> &current)
{
    // The owner's card offers nothing, even to the owner.
    if (card.isOwner || !mayManage(current))
        return {};
    // Without a member record no card counts as one's own, so all three actions are offered. An
    // admin's own card gives {true, false, false}: edit only.
    const bool own = current && current->id == card.id;
    return {true, !own, !own};
}

bool inviteCanSend(const QString &email)
{
    return email.contains(u'@') && email.contains(u'.');
}

QString trimSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    // Stopping at `begin` keeps the length from going negative: for a space and a tab both indexes
    // end at 2, and the result is empty.
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace TeamRules
