#include "RpcApi.h"

#include "CloudDatabase.h"
#include "ColumnValues.h"
#include "Schema.h"
#include "ServerContext.h"
#include "Values.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

HttpReply denied()
{
    return HttpReply::restError(403, u"42501"_s, u"permission denied"_s);
}

bool insertMember(QSqlDatabase db, const QString &id, const QString &accountId, const QVariant &userId,
    const QVariant &invitedEmail, const QString &name, const QString &role, bool owner, QString *error)
{
    QSqlQuery query(db);
    query.prepare(u"INSERT INTO account_members (id, account_id, user_id, invited_email, name, role, is_owner, "
                  "is_active, module_overrides, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, 1, '{}', ?)"_s);
    query.addBindValue(id);
    query.addBindValue(accountId);
    query.addBindValue(userId);
    query.addBindValue(invitedEmail);
    query.addBindValue(name);
    query.addBindValue(role);
    query.addBindValue(owner ? 1 : 0);
    query.addBindValue(Values::nowTimestamp());
    if (CloudDatabase::run(query))
        return true;
    *error = query.lastError().text();
    return false;
}

} // namespace

HttpReply RpcApi::handle(const HttpRequest &request, const QString &name, Caller caller)
{
    static const QStringList known {
        u"claim_pending_invite"_s, u"bootstrap_own_account"_s, u"invite_team_member"_s, u"admin_account_summary"_s};
    if (!known.contains(name))
        return HttpReply::restError(
            404, u"PGRST202"_s, u"Could not find the function public."_s + ColumnValues::safeName(name));
    if (request.method != "POST")
        return HttpReply::restError(405, u"PGRST101"_s, u"Only POST is allowed for this function"_s);
    QJsonObject body;
    if (!request.body.trimmed().isEmpty()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return HttpReply::restError(400, u"PGRST102"_s, u"Empty or invalid json"_s);
        if (!Values::isStorableJson(document.object()))
            return ColumnValues::unstorableTextError();
        body = document.object();
    }
    if (name == "claim_pending_invite"_L1)
        return claimPendingInvite(caller);
    if (name == "bootstrap_own_account"_L1)
        return bootstrapOwnAccount(caller);
    if (name == "invite_team_member"_L1)
        return inviteTeamMember(body, caller);
    return adminAccountSummary(caller);
}

HttpReply RpcApi::claimPendingInvite(Caller &caller)
{
    if (caller.hasAccount())
        return HttpReply::json(
            200, QJsonArray {QJsonObject {{"account_id"_L1, caller.accountId}, {"claimed"_L1, false}}});
    // An invitation goes to an address, so only its proven owner takes it up: anyone may sign up
    // with any address, but only the owner can follow the link mailed to it. Until then there is
    // nothing to claim, as for an address nobody invited.
    const QJsonArray nothingClaimed {QJsonObject {{"account_id"_L1, QJsonValue::Null}, {"claimed"_L1, false}}};
    if (!caller.emailConfirmed)
        return HttpReply::json(200, nothingClaimed);
    WriteTransaction transaction(m_context.db());
    if (!transaction.active())
        return HttpReply::internalError(u"claim_pending_invite: "_s + transaction.error());
    QSqlQuery find(m_context.db());
    find.prepare(u"SELECT id, account_id FROM account_members WHERE user_id IS NULL AND is_active = 1 "
                 "AND lower(trim(invited_email)) = lower(trim(?)) ORDER BY created_at, rowid LIMIT 1"_s);
    find.addBindValue(caller.email);
    if (!CloudDatabase::run(find))
        return HttpReply::internalError(u"claim_pending_invite: "_s + find.lastError().text());
    if (!find.next())
        return HttpReply::json(200, nothingClaimed);
    const QString memberId = find.value(0).toString();
    const QString accountId = find.value(1).toString();
    QSqlQuery claim(m_context.db());
    claim.prepare(u"UPDATE account_members SET user_id = ? WHERE id = ? AND user_id IS NULL"_s);
    claim.addBindValue(caller.userId);
    claim.addBindValue(memberId);
    if (!CloudDatabase::run(claim) || !transaction.commit())
        return HttpReply::internalError(u"claim_pending_invite: "_s + claim.lastError().text() + transaction.error());
    return HttpReply::json(200, QJsonArray {QJsonObject {{"account_id"_L1, accountId}, {"claimed"_L1, true}}});
}

HttpReply RpcApi::bootstrapOwnAccount(Caller &caller)
{
    if (caller.hasAccount())
        return HttpReply::json(200, QJsonArray {QJsonObject {{"account_id"_L1, caller.accountId}}});
    const auto user = m_context.users().findById(caller.userId);
    QString name = user ? user->metadata.value("display_name"_L1).toString() : QString();
    if (name.trimmed().isEmpty())
        name = caller.email;
    QSqlDatabase db = m_context.db();
    WriteTransaction transaction(db);
    if (!transaction.active())
        return HttpReply::internalError(u"bootstrap_own_account: "_s + transaction.error());
    // Looked at again under the write lock: two first calls at once make one account.
    Caller current = caller;
    if (!m_context.loadMembership(current))
        return HttpReply::internalError(u"bootstrap_own_account: the membership could not be read"_s);
    if (current.hasAccount())
        return HttpReply::json(200, QJsonArray {QJsonObject {{"account_id"_L1, current.accountId}}});
    const QString accountId = Values::newUuid();
    QSqlQuery account(db);
    account.prepare(u"INSERT INTO accounts (id, name, owner_user_id, created_at) VALUES (?, ?, ?, ?)"_s);
    account.addBindValue(accountId);
    account.addBindValue(name);
    account.addBindValue(caller.userId);
    account.addBindValue(Values::nowTimestamp());
    if (!CloudDatabase::run(account))
        return HttpReply::internalError(u"bootstrap_own_account: "_s + account.lastError().text());
    QString error;
    if (!insertMember(db, Values::newUuid(), accountId, caller.userId, QVariant(), name, u"admin"_s, true, &error)
        || !transaction.commit())
        return HttpReply::internalError(u"bootstrap_own_account: "_s + error + transaction.error());
    return HttpReply::json(200, QJsonArray {QJsonObject {{"account_id"_L1, accountId}}});
}

HttpReply RpcApi::inviteTeamMember(const QJsonObject &body, const Caller &caller)
{
    if (!caller.isAccountAdmin())
        return denied();
    const QString email = body.value("p_email"_L1).toString().trimmed();
    const QString name = body.value("p_name"_L1).toString();
    const QString role = body.value("p_role"_L1).toString();
    if (!Schema::isRole(role))
        return HttpReply::restError(400, u"22023"_s, u"invalid role"_s);
    if (email.isEmpty() || !email.contains(u'@'))
        return HttpReply::restError(400, u"22023"_s, u"invalid email"_s);

    WriteTransaction transaction(m_context.db());
    if (!transaction.active())
        return HttpReply::internalError(u"invite_team_member: "_s + transaction.error());
    // A user who already belongs somewhere could never take the invitation up.
    bool failed = false;
    const auto user = m_context.users().findByEmail(email, &failed);
    if (failed)
        return HttpReply::internalError(u"invite_team_member: the user could not be read"_s);
    if (user) {
        QSqlQuery member(m_context.db());
        member.prepare(u"SELECT account_id FROM account_members WHERE user_id = ? AND is_active = 1"_s);
        member.addBindValue(user->id);
        if (!CloudDatabase::run(member))
            return HttpReply::internalError(u"invite_team_member: "_s + member.lastError().text());
        if (member.next()) {
            if (member.value(0).toString() == caller.accountId)
                return HttpReply::restError(409, u"23505"_s, u"already a member of this account"_s);
            return HttpReply::restError(409, u"23505"_s, u"already a member of another account"_s);
        }
    }
    QSqlQuery pending(m_context.db());
    pending.prepare(u"SELECT id FROM account_members WHERE account_id = ? AND user_id IS NULL AND is_active = 1 "
                    "AND lower(trim(invited_email)) = lower(?) ORDER BY created_at, rowid LIMIT 1"_s);
    pending.addBindValue(caller.accountId);
    pending.addBindValue(email);
    if (!CloudDatabase::run(pending))
        return HttpReply::internalError(u"invite_team_member: "_s + pending.lastError().text());
    if (pending.next()) {
        const QString id = pending.value(0).toString();
        QSqlQuery update(m_context.db());
        update.prepare(u"UPDATE account_members SET name = ?, role = ? WHERE id = ?"_s);
        update.addBindValue(name);
        update.addBindValue(role);
        update.addBindValue(id);
        if (!CloudDatabase::run(update) || !transaction.commit())
            return HttpReply::internalError(u"invite_team_member: "_s + update.lastError().text() + transaction.error());
        return HttpReply::json(200, QJsonArray {QJsonObject {{"invited_id"_L1, id}}});
    }
    const QString id = Values::newUuid();
    QString error;
    if (!insertMember(m_context.db(), id, caller.accountId, QVariant(), email, name, role, false, &error)
        || !transaction.commit())
        return HttpReply::internalError(u"invite_team_member: "_s + error + transaction.error());
    return HttpReply::json(200, QJsonArray {QJsonObject {{"invited_id"_L1, id}}});
}

HttpReply RpcApi::adminAccountSummary(const Caller &caller)
{
    if (!m_context.isPlatformAdmin(caller))
        return denied();
    QStringList activity;
    for (const Table &table : Schema::tables())
        if (table.scope == Scope::Account && table.column(u"updated_at"))
            activity << u"SELECT account_id, max(updated_at) AS t FROM "_s + table.quotedName()
                    + u" GROUP BY account_id"_s;
    const QString sql = u"SELECT a.id, m.user_id, u.email, "
                        "(SELECT name FROM vessels v WHERE v.account_id = a.id ORDER BY v.sort_order IS NULL, "
                        "v.sort_order, v.name LIMIT 1), "
                        "(SELECT count(*) FROM vessels v WHERE v.account_id = a.id), "
                        "(SELECT count(*) FROM maintenance_tasks t WHERE t.account_id = a.id), "
                        "(SELECT max(t) FROM ("_s
        + activity.join(u" UNION ALL "_s)
        + u") x WHERE x.account_id = a.id), "
          "(SELECT app_version FROM user_settings s WHERE s.user_id = m.user_id) "
          "FROM accounts a LEFT JOIN account_members m ON m.account_id = a.id AND m.is_owner = 1 "
          "LEFT JOIN auth_users u ON u.id = m.user_id"_s;
    QSqlQuery query(m_context.db());
    QList<QJsonObject> rows;
    if (!query.exec(sql))
        return HttpReply::internalError(u"admin_account_summary: "_s + query.lastError().text());
    {
        while (query.next()) {
            const auto text
                = [&](int i) { return query.value(i).isNull() ? QJsonValue() : QJsonValue(query.value(i).toString()); };
            rows.append(QJsonObject {{"account_id"_L1, query.value(0).toString()}, {"owner_user_id"_L1, text(1)},
                {"owner_email"_L1, text(2)}, {"first_vessel_name"_L1, text(3)},
                {"vessels"_L1, query.value(4).toLongLong()}, {"tasks"_L1, query.value(5).toLongLong()},
                {"last_active"_L1,
                    query.value(6).isNull() ? QJsonValue()
                                            : QJsonValue(Values::stampInWholeSeconds(query.value(6).toString()))},
                {"app_version"_L1, text(7)}});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const QJsonValue x = a.value("last_active"_L1), y = b.value("last_active"_L1);
        if (x.isNull() != y.isNull())
            return y.isNull();
        return x.toString() > y.toString();
    });
    QJsonArray array;
    for (const QJsonObject &row : rows)
        array.append(row);
    return HttpReply::json(200, array);
}
