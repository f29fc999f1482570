#include "TwoAccounts.h"

using namespace Qt::Literals::StringLiterals;

bool TwoAccounts::makeAccounts()
{
    users.insert(u"owner"_s, project.createUser(u"owner-a@example.com"_s));
    users.insert(u"outsider"_s, project.createUser(u"owner-b@example.com"_s));
    const auto bootstrap = [&](const QString &caller) {
        return project
            .as(users.value(caller), u"select account_id from public.bootstrap_own_account()"_s, {},
                HostedProject::Outcome::Committed)
            .value()
            .toString();
    };
    accountA = bootstrap(u"owner"_s);
    accountB = bootstrap(u"outsider"_s);
    return !accountA.isEmpty() && !accountB.isEmpty() && accountA != accountB;
}

QString TwoAccounts::join(const QString &caller, const QString &role)
{
    const QString id = project.createUser(caller + u"@example.com"_s);
    users.insert(caller, id);
    const SqlResult invited
        = project.as(users.value(u"owner"_s), u"select invited_id from public.invite_team_member(?, ?, ?)"_s,
            {caller + u"@example.com"_s, caller, role}, HostedProject::Outcome::Committed);
    const SqlResult claimed = project.as(
        id, u"select account_id from public.claim_pending_invite()"_s, {}, HostedProject::Outcome::Committed);
    return invited.ok ? claimed.value().toString() : QString();
}
