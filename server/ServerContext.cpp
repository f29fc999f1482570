/*
 * Turns a request's bearer token into a caller and builds the one-time links and outbox rows that
 * endpoints send out. Authentication is a chain in which each step can end with its own status:
 * token, role, user, block, session, membership. The signed token supplies just the role, user id
 * and session id; the rest is looked up for each request, so a block or an ended session counts
 * before the token expires. A failed lookup is kept apart from a negative answer throughout.
 */
#include "ServerContext.h"

#include "CloudDatabase.h"
#include "Values.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// The time a request's tokens are judged at: when its head came in.
qint64 judgedAt(const HttpRequest &request)
{
    // Zero or less means no head time was recorded, and the clock is read instead. With a recorded
    // time, a token that runs out while a slow body is still arriving is accepted.
    return request.headSeconds > 0 ? request.headSeconds : QDateTime::currentSecsSinceEpoch();
}

} // namespace

// The limiters and the user store read m_settings, not the parameter, which has been moved from by
// then. This relies on m_settings being declared before the limiters, since members are
// initialised in declaration order.
ServerContext::ServerContext(
    ServerSettings settings, const CloudDatabase &database, QByteArray secret, QString anonKey, QString baseUrl)
    : m_settings(std::move(settings)), m_database(database), m_jwt(secret), m_anonKey(std::move(anonKey)),
      m_baseUrl(std::move(baseUrl)), m_signInLimiter(m_settings.rateWindowSeconds),
      m_publicLimiter(m_settings.rateWindowSeconds)
{
    m_users = std::make_unique<UserStore>(m_database, m_jwt, secret, m_baseUrl + u"/auth/v1"_s,
        m_settings.accessTokenLifetimeSeconds, m_settings.refreshReuseWindowSeconds);
}

void ServerContext::setBaseUrl(const QString &baseUrl)
{
    // The issuer is built from the base URL exactly as in the constructor, so both change
    // together. Neither assignment takes a lock.
    m_baseUrl = baseUrl;
    m_users->setIssuer(m_baseUrl + u"/auth/v1"_s);
}

QSqlDatabase ServerContext::db() const
{
    return m_database.connection();
}

bool ServerContext::apiKeyValid(const HttpRequest &request) const
{
    // The key is itself a token signed with the server's secret: it is judged by signature, time
    // and role, not compared with m_anonKey. A signed-in user's access token, with role
    // "authenticated", is refused here.
    const QByteArray key = request.header("apikey");
    if (key.isEmpty())
        return false;
    const auto verified = m_jwt.verify(key, judgedAt(request));
    if (!verified.payload)
        return false;
    const QString role = verified.payload->value("role"_L1).toString();
    return role == "anon"_L1 || role == "service_role"_L1;
}

ServerContext::Authentication ServerContext::authenticate(const HttpRequest &request)
{
    Authentication result;
    // No header at all is an anonymous request, while a header that is present but unusable is an
    // invalid token.
    if (!request.hasHeader("authorization")) {
        result.status = AuthStatus::Anonymous;
        return result;
    }
    const QByteArray header = request.header("authorization");
    if (!header.startsWith("Bearer ") && !header.startsWith("bearer ")) {
        result.status = AuthStatus::InvalidToken;
        return result;
    }
    // Seven is the length of "Bearer ", so "Bearer   abc" gives "abc" once trimmed.
    const QByteArray token = header.mid(7).trimmed();
    if (token.isEmpty()) {
        result.status = AuthStatus::InvalidToken;
        return result;
    }
    const auto verified = m_jwt.verify(token, judgedAt(request));
    if (!verified.payload) {
        result.status = verified.failure == Jwt::Failure::Expired ? AuthStatus::Expired : AuthStatus::InvalidToken;
        return result;
    }
    const QJsonObject &payload = *verified.payload;
    const QString role = payload.value("role"_L1).toString();
    // A client may send the anonymous key as its bearer token; that counts as not signed in. A
    // "service_role" token gets no such treatment and fails the role check below.
    if (role == "anon"_L1) {
        result.status = AuthStatus::Anonymous;
        return result;
    }
    const auto userId = Values::canonicalUuid(payload.value("sub"_L1).toString());
    if (role != "authenticated"_L1 || !userId) {
        result.status = AuthStatus::InvalidToken;
        return result;
    }
    bool failed = false;
    const auto user = m_users->findById(*userId, &failed);
    if (failed) {
        // Never taken for a vanished user: that answer signs the client out.
        result.status = AuthStatus::Unavailable;
        result.reason = u"the user could not be read"_s;
        return result;
    }
    if (!user) {
        result.status = AuthStatus::UserGone;
        // The id is still filled in, though no other field of the caller is.
        result.caller.userId = *userId;
        return result;
    }
    if (const auto reason = m_users->blockReason(*user)) {
        result.status = AuthStatus::UserBlocked;
        result.reason = *reason;
        return result;
    }
    const QString sessionId = payload.value("session_id"_L1).toString();
    // A token without a session id is inactive without a lookup. The flag is still false here,
    // because a failed user lookup has already returned.
    const bool active = !sessionId.isEmpty() && m_users->sessionActive(sessionId, &failed);
    if (failed) {
        result.status = AuthStatus::Unavailable;
        result.reason = u"the session could not be read"_s;
        return result;
    }
    if (!active) {
        result.status = AuthStatus::InvalidToken;
        return result;
    }
    // The e-mail and its confirmation come from the stored user, so a change shows even with an
    // older token.
    result.caller.userId = user->id;
    result.caller.email = user->email;
    result.caller.emailConfirmed = !user->confirmedAt.isEmpty();
    result.caller.sessionId = sessionId;
    // Having no membership is not a failure: the status is still Ok, with an empty accountId.
    if (!loadMembership(result.caller)) {
        result.status = AuthStatus::Unavailable;
        result.reason = u"the membership could not be read"_s;
        return result;
    }
    result.status = AuthStatus::Ok;
    return result;
}

bool ServerContext::loadMembership(Caller &caller) const
{
    QSqlQuery query(db());
    // A user with several active memberships gets the oldest one; rowid settles equal creation
    // times, so the choice stays the same between requests.
    query.prepare(u"SELECT id, account_id, role, is_owner, module_overrides FROM account_members "
                  "WHERE user_id = ? AND is_active = 1 ORDER BY created_at, rowid LIMIT 1"_s);
    query.addBindValue(caller.userId);
    caller.accountId.clear();
    if (!CloudDatabase::run(query))
        return false;
    if (!query.next())
        return true;
    caller.memberId = query.value(0).toString();
    caller.accountId = query.value(1).toString();
    caller.role = query.value(2).toString();
    caller.isOwner = query.value(3).toInt() != 0;
    // Text that is not a JSON object, or a null column, gives an empty object: no overrides.
    caller.overrides = QJsonDocument::fromJson(query.value(4).toByteArray()).object();
    return true;
}

bool ServerContext::isPlatformAdmin(const Caller &caller) const
{
    if (caller.userId.isEmpty())
        return false;
    // A configured id that is not a UUID becomes an empty string here, which cannot match because
    // an empty userId was refused above.
    if (!m_settings.adminUserId.isEmpty()
        && Values::canonicalUuid(m_settings.adminUserId).value_or(QString()) == caller.userId)
        return true;
    if (m_settings.adminEmail.isEmpty())
        return false;
    // The e-mail comes from the user store, never from the request.
    const auto user = m_users->findById(caller.userId);
    return user && user->email.compare(m_settings.adminEmail.trimmed(), Qt::CaseInsensitive) == 0;
}

bool ServerContext::writeOutbox(
    const QString &kind, const QString &recipient, const QString &subject, const QString &body)
{
    // Runs on the calling thread's connection, so the row belongs to whatever transaction the
    // caller has open there.
    QSqlQuery query(db());
    query.prepare(u"INSERT INTO outbox (kind, recipient, subject, body, created_at) VALUES (?, ?, ?, ?, ?)"_s);
    query.addBindValue(kind);
    query.addBindValue(recipient);
    query.addBindValue(subject);
    query.addBindValue(body);
    query.addBindValue(Values::nowTimestamp());
    return CloudDatabase::run(query);
}

QString ServerContext::recoveryLink(const QString &userId)
{
    const QString token = m_users->createOneTimeToken(userId, u"recovery"_s, m_settings.recoveryLinkLifetimeSeconds);
    if (token.isEmpty())
        return {};
    return m_baseUrl + u"/auth/v1/verify?token="_s + token + u"&type=recovery&redirect_to=corvanta://reset-password"_s;
}

QString ServerContext::confirmationLink(const QString &userId)
{
    const QString token
        = m_users->createOneTimeToken(userId, u"signup"_s, m_settings.confirmationLinkLifetimeSeconds);
    if (token.isEmpty())
        return {};
    return m_baseUrl + u"/auth/v1/verify?token="_s + token + u"&type=signup"_s;
}
