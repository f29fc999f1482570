#include "ServerContext.h"

#include "Values.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

ServerContext::ServerContext(
    ServerSettings settings, QSqlDatabase db, QByteArray secret, QString anonKey, QString baseUrl)
    : m_settings(std::move(settings)), m_db(std::move(db)), m_jwt(secret), m_anonKey(std::move(anonKey)),
      m_baseUrl(std::move(baseUrl)), m_signInLimiter(m_settings.rateWindowSeconds),
      m_publicLimiter(m_settings.rateWindowSeconds)
{
    m_users = std::make_unique<UserStore>(m_db, m_jwt, secret, m_baseUrl + u"/auth/v1"_s,
        m_settings.accessTokenLifetimeSeconds, m_settings.refreshReuseWindowSeconds);
}

bool ServerContext::apiKeyValid(const HttpRequest &request) const
{
    const QByteArray key = request.header("apikey");
    if (key.isEmpty())
        return false;
    const auto verified = m_jwt.verify(key, QDateTime::currentSecsSinceEpoch());
    if (!verified.payload)
        return false;
    const QString role = verified.payload->value("role"_L1).toString();
    return role == "anon"_L1 || role == "service_role"_L1;
}

ServerContext::Authentication ServerContext::authenticate(const HttpRequest &request)
{
    Authentication result;
    if (!request.hasHeader("authorization")) {
        result.status = AuthStatus::Anonymous;
        return result;
    }
    const QByteArray header = request.header("authorization");
    if (!header.startsWith("Bearer ") && !header.startsWith("bearer ")) {
        result.status = AuthStatus::InvalidToken;
        return result;
    }
    const QByteArray token = header.mid(7).trimmed();
    if (token.isEmpty()) {
        result.status = AuthStatus::InvalidToken;
        return result;
    }
    const auto verified = m_jwt.verify(token, QDateTime::currentSecsSinceEpoch());
    if (!verified.payload) {
        result.status = verified.failure == Jwt::Failure::Expired ? AuthStatus::Expired : AuthStatus::InvalidToken;
        return result;
    }
    const QJsonObject &payload = *verified.payload;
    const QString role = payload.value("role"_L1).toString();
    if (role == "anon"_L1) {
        result.status = AuthStatus::Anonymous;
        return result;
    }
    const auto userId = Values::canonicalUuid(payload.value("sub"_L1).toString());
    if (role != "authenticated"_L1 || !userId) {
        result.status = AuthStatus::InvalidToken;
        return result;
    }
    const auto user = m_users->findById(*userId);
    if (!user) {
        result.status = AuthStatus::UserGone;
        result.caller.userId = *userId;
        return result;
    }
    if (const auto reason = m_users->blockReason(*user)) {
        result.status = AuthStatus::UserBlocked;
        result.reason = *reason;
        return result;
    }
    const QString sessionId = payload.value("session_id"_L1).toString();
    if (sessionId.isEmpty() || !m_users->sessionActive(sessionId)) {
        result.status = AuthStatus::InvalidToken;
        return result;
    }
    result.status = AuthStatus::Ok;
    result.caller.userId = user->id;
    result.caller.email = user->email;
    result.caller.sessionId = sessionId;
    loadMembership(result.caller);
    return result;
}

void ServerContext::loadMembership(Caller &caller) const
{
    QSqlQuery query(m_db);
    query.prepare(u"SELECT id, account_id, role, is_owner, module_overrides FROM account_members "
                  "WHERE user_id = ? AND is_active = 1 ORDER BY created_at, rowid LIMIT 1"_s);
    query.addBindValue(caller.userId);
    caller.accountId.clear();
    if (!query.exec() || !query.next())
        return;
    caller.memberId = query.value(0).toString();
    caller.accountId = query.value(1).toString();
    caller.role = query.value(2).toString();
    caller.isOwner = query.value(3).toInt() != 0;
    caller.overrides = QJsonDocument::fromJson(query.value(4).toByteArray()).object();
}

bool ServerContext::isPlatformAdmin(const Caller &caller) const
{
    if (caller.userId.isEmpty())
        return false;
    if (!m_settings.adminUserId.isEmpty()
        && Values::canonicalUuid(m_settings.adminUserId).value_or(QString()) == caller.userId)
        return true;
    if (m_settings.adminEmail.isEmpty())
        return false;
    // The e-mail comes from the user store, never from the request.
    const auto user = m_users->findById(caller.userId);
    return user && user->email.compare(m_settings.adminEmail.trimmed(), Qt::CaseInsensitive) == 0;
}

void ServerContext::writeOutbox(
    const QString &kind, const QString &recipient, const QString &subject, const QString &body)
{
    QSqlQuery query(m_db);
    query.prepare(u"INSERT INTO outbox (kind, recipient, subject, body, created_at) VALUES (?, ?, ?, ?, ?)"_s);
    query.addBindValue(kind);
    query.addBindValue(recipient);
    query.addBindValue(subject);
    query.addBindValue(body);
    query.addBindValue(Values::nowTimestamp());
    query.exec();
}

QString ServerContext::recoveryLink(const QString &userId)
{
    const QString token = m_users->createOneTimeToken(userId, u"recovery"_s, m_settings.recoveryLinkLifetimeSeconds);
    return m_baseUrl + u"/auth/v1/verify?token="_s + token + u"&type=recovery&redirect_to=corvanta://reset-password"_s;
}
