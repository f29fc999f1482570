#include "UserStore.h"

#include "Crypto.h"
#include "Values.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

const char *const userColumns
    = "SELECT id, email, password_hash, created_at, last_sign_in_at, confirmed_at, banned_until, user_metadata "
      "FROM auth_users ";

} // namespace

UserStore::UserStore(
    QSqlDatabase db, const Jwt &jwt, QByteArray secret, QString issuer, qint64 accessLifetime, qint64 reuseWindow)
    : m_db(std::move(db)), m_jwt(jwt), m_secret(std::move(secret)), m_issuer(std::move(issuer)),
      m_accessLifetime(accessLifetime), m_reuseWindow(reuseWindow)
{
}

UserRecord UserStore::read(QSqlQuery &query) const
{
    UserRecord user;
    user.id = query.value(0).toString();
    user.email = query.value(1).toString();
    user.passwordHash = query.value(2).toByteArray();
    user.createdAt = query.value(3).toString();
    user.lastSignInAt = query.value(4).toString();
    user.confirmedAt = query.value(5).toString();
    user.bannedUntil = query.value(6).toString();
    user.metadata = QJsonDocument::fromJson(query.value(7).toByteArray()).object();
    return user;
}

std::optional<UserRecord> UserStore::findById(const QString &id) const
{
    QSqlQuery query(m_db);
    query.prepare(QLatin1StringView(userColumns) + u"WHERE id = ?"_s);
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return read(query);
}

std::optional<UserRecord> UserStore::findByEmail(const QString &email) const
{
    QSqlQuery query(m_db);
    query.prepare(QLatin1StringView(userColumns) + u"WHERE email = ? COLLATE NOCASE"_s);
    query.addBindValue(email.trimmed());
    if (!query.exec() || !query.next())
        return std::nullopt;
    return read(query);
}

std::optional<UserRecord> UserStore::createUser(
    const QString &email, const QString &password, bool confirmed, const QJsonObject &metadata)
{
    if (findByEmail(email))
        return std::nullopt;
    UserRecord user;
    user.id = Values::newUuid();
    user.email = email.trimmed();
    user.passwordHash = Crypto::hashPassword(password);
    user.createdAt = Values::nowTimestamp();
    if (confirmed)
        user.confirmedAt = user.createdAt;
    user.metadata = metadata;
    QSqlQuery query(m_db);
    query.prepare(u"INSERT INTO auth_users (id, email, password_hash, created_at, confirmed_at, user_metadata) "
                  "VALUES (?, ?, ?, ?, ?, ?)"_s);
    query.addBindValue(user.id);
    query.addBindValue(user.email);
    query.addBindValue(QString::fromLatin1(user.passwordHash));
    query.addBindValue(user.createdAt);
    query.addBindValue(confirmed ? QVariant(user.confirmedAt) : QVariant());
    query.addBindValue(QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact)));
    if (user.passwordHash.isEmpty() || !query.exec())
        return std::nullopt;
    return user;
}

bool UserStore::deleteUser(const QString &id)
{
    revokeUserSessions(id);
    QSqlQuery query(m_db);
    query.prepare(u"DELETE FROM auth_users WHERE id = ?"_s);
    query.addBindValue(id);
    return query.exec();
}

bool UserStore::setPassword(const QString &id, const QString &password)
{
    const QByteArray hash = Crypto::hashPassword(password);
    if (hash.isEmpty())
        return false;
    QSqlQuery query(m_db);
    query.prepare(u"UPDATE auth_users SET password_hash = ? WHERE id = ?"_s);
    query.addBindValue(QString::fromLatin1(hash));
    query.addBindValue(id);
    return query.exec();
}

bool UserStore::setMetadata(const QString &id, const QJsonObject &metadata)
{
    QSqlQuery query(m_db);
    query.prepare(u"UPDATE auth_users SET user_metadata = ? WHERE id = ?"_s);
    query.addBindValue(QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact)));
    query.addBindValue(id);
    return query.exec();
}

bool UserStore::setBannedUntil(const QString &id, const QString &bannedUntil)
{
    QSqlQuery query(m_db);
    query.prepare(u"UPDATE auth_users SET banned_until = ? WHERE id = ?"_s);
    query.addBindValue(bannedUntil.isEmpty() ? QVariant() : QVariant(bannedUntil));
    query.addBindValue(id);
    return query.exec();
}

void UserStore::touchSignIn(const QString &id)
{
    QSqlQuery query(m_db);
    query.prepare(u"UPDATE auth_users SET last_sign_in_at = ? WHERE id = ?"_s);
    query.addBindValue(Values::nowTimestamp());
    query.addBindValue(id);
    query.exec();
}

std::optional<QString> UserStore::blockReason(const UserRecord &user) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!user.bannedUntil.isEmpty()) {
        const auto until = Values::parseTimestamp(user.bannedUntil);
        if (!until || *until > now)
            return u"user_banned"_s;
    }
    const QJsonValue expires = user.metadata.value("expires_at"_L1);
    if (expires.isString() && !expires.toString().isEmpty()) {
        const auto at = Values::parseTimestamp(expires.toString());
        if (at && *at <= now)
            return u"user_expired"_s;
    }
    return std::nullopt;
}

QString UserStore::nextToken(const QString &token) const
{
    return QString::fromLatin1(Crypto::base64Url(Crypto::hmacSha256(m_secret, "refresh:" + token.toLatin1())));
}

void UserStore::storeToken(const QString &token, const QString &sessionId, const QString &userId)
{
    QSqlQuery query(m_db);
    query.prepare(u"INSERT OR IGNORE INTO auth_refresh_tokens (token_hash, session_id, user_id, created_at) "
                  "VALUES (?, ?, ?, ?)"_s);
    query.addBindValue(QString::fromLatin1(Crypto::sha256Hex(token.toLatin1())));
    query.addBindValue(sessionId);
    query.addBindValue(userId);
    query.addBindValue(nowSeconds());
    query.exec();
}

QString UserStore::accessToken(const UserRecord &user, const QString &sessionId, qint64 &expiresAt) const
{
    const qint64 now = nowSeconds();
    expiresAt = now + m_accessLifetime;
    const QJsonObject payload {{"aud"_L1, "authenticated"_L1}, {"exp"_L1, expiresAt}, {"iat"_L1, now},
        {"iss"_L1, m_issuer}, {"sub"_L1, user.id}, {"email"_L1, user.email}, {"role"_L1, "authenticated"_L1},
        {"session_id"_L1, sessionId}};
    return QString::fromLatin1(m_jwt.sign(payload));
}

SessionTokens UserStore::startSession(const UserRecord &user)
{
    SessionTokens tokens;
    tokens.sessionId = Values::newUuid();
    QSqlQuery query(m_db);
    query.prepare(u"INSERT INTO auth_sessions (id, user_id, created_at) VALUES (?, ?, ?)"_s);
    query.addBindValue(tokens.sessionId);
    query.addBindValue(user.id);
    query.addBindValue(Values::nowTimestamp());
    query.exec();
    tokens.refreshToken = Crypto::randomToken(32);
    storeToken(tokens.refreshToken, tokens.sessionId, user.id);
    tokens.accessToken = accessToken(user, tokens.sessionId, tokens.expiresAt);
    return tokens;
}

UserStore::RefreshResult UserStore::refresh(const QString &refreshToken, SessionTokens &out, QString &userId)
{
    if (refreshToken.isEmpty() || refreshToken.size() > 200)
        return RefreshResult::Invalid;
    QSqlQuery query(m_db);
    query.prepare(u"SELECT t.session_id, t.user_id, t.revoked_at, s.revoked FROM auth_refresh_tokens t "
                  "JOIN auth_sessions s ON s.id = t.session_id WHERE t.token_hash = ?"_s);
    query.addBindValue(QString::fromLatin1(Crypto::sha256Hex(refreshToken.toLatin1())));
    if (!query.exec() || !query.next())
        return RefreshResult::Invalid;
    const QString sessionId = query.value(0).toString();
    userId = query.value(1).toString();
    const bool retired = !query.value(2).isNull();
    const qint64 retiredAt = query.value(2).toLongLong();
    if (query.value(3).toInt() != 0)
        return RefreshResult::Invalid;
    const auto user = findById(userId);
    if (!user)
        return RefreshResult::Invalid;

    const qint64 now = nowSeconds();
    QString newest;
    if (!retired) {
        // Retiring the old token and storing its successor happen together or not at all.
        m_db.transaction();
        QSqlQuery retire(m_db);
        retire.prepare(u"UPDATE auth_refresh_tokens SET revoked_at = ? WHERE token_hash = ? AND revoked_at IS NULL"_s);
        retire.addBindValue(now);
        retire.addBindValue(QString::fromLatin1(Crypto::sha256Hex(refreshToken.toLatin1())));
        retire.exec();
        newest = nextToken(refreshToken);
        storeToken(newest, sessionId, userId);
        if (!m_db.commit()) {
            m_db.rollback();
            return RefreshResult::Invalid;
        }
    } else if (now - retiredAt <= m_reuseWindow) {
        // A retry of a refresh that already succeeded: walk the chain to the live token.
        QString candidate = nextToken(refreshToken);
        for (int step = 0; step < 100 && newest.isEmpty(); ++step) {
            QSqlQuery look(m_db);
            look.prepare(u"SELECT revoked_at FROM auth_refresh_tokens WHERE token_hash = ? AND session_id = ?"_s);
            look.addBindValue(QString::fromLatin1(Crypto::sha256Hex(candidate.toLatin1())));
            look.addBindValue(sessionId);
            if (!look.exec() || !look.next())
                return RefreshResult::Invalid;
            if (look.value(0).isNull())
                newest = candidate;
            else
                candidate = nextToken(candidate);
        }
        if (newest.isEmpty())
            return RefreshResult::Invalid;
    } else {
        // A retired token presented again after the window: treat the session as stolen.
        revokeSession(sessionId);
        return RefreshResult::Invalid;
    }
    out.sessionId = sessionId;
    out.refreshToken = newest;
    out.accessToken = accessToken(*user, sessionId, out.expiresAt);
    return RefreshResult::Ok;
}

void UserStore::purgeExpired()
{
    const qint64 now = nowSeconds();
    QSqlQuery tokens(m_db);
    tokens.prepare(u"DELETE FROM auth_refresh_tokens WHERE revoked_at IS NOT NULL AND revoked_at < ?"_s);
    tokens.addBindValue(now - qMax<qint64>(m_reuseWindow, 3600));
    tokens.exec();
    QSqlQuery links(m_db);
    links.prepare(u"DELETE FROM auth_one_time_tokens WHERE expires_at < ? OR used = 1"_s);
    links.addBindValue(now);
    links.exec();
}

bool UserStore::sessionActive(const QString &sessionId) const
{
    QSqlQuery query(m_db);
    query.prepare(u"SELECT revoked FROM auth_sessions WHERE id = ?"_s);
    query.addBindValue(sessionId);
    return query.exec() && query.next() && query.value(0).toInt() == 0;
}

void UserStore::revokeSession(const QString &sessionId)
{
    QSqlQuery query(m_db);
    query.prepare(u"UPDATE auth_sessions SET revoked = 1 WHERE id = ?"_s);
    query.addBindValue(sessionId);
    query.exec();
    QSqlQuery tokens(m_db);
    tokens.prepare(u"DELETE FROM auth_refresh_tokens WHERE session_id = ?"_s);
    tokens.addBindValue(sessionId);
    tokens.exec();
}

void UserStore::revokeUserSessions(const QString &userId, const QString &exceptSession)
{
    QSqlQuery query(m_db);
    query.prepare(u"SELECT id FROM auth_sessions WHERE user_id = ? AND revoked = 0 AND id <> ?"_s);
    query.addBindValue(userId);
    query.addBindValue(exceptSession);
    QStringList ids;
    if (query.exec())
        while (query.next())
            ids << query.value(0).toString();
    for (const QString &id : ids)
        revokeSession(id);
}

QJsonObject UserStore::userJson(const UserRecord &user) const
{
    QJsonObject metadata = user.metadata;
    QJsonObject object {{"id"_L1, user.id}, {"aud"_L1, "authenticated"_L1}, {"role"_L1, "authenticated"_L1},
        {"email"_L1, user.email}, {"created_at"_L1, user.createdAt}, {"updated_at"_L1, user.createdAt},
        {"last_sign_in_at"_L1, user.lastSignInAt.isEmpty() ? QJsonValue() : QJsonValue(user.lastSignInAt)},
        {"app_metadata"_L1, QJsonObject {{"provider"_L1, "email"_L1}}}, {"user_metadata"_L1, metadata}};
    // The key's presence means "confirmed" to the administration panel: leave it out otherwise.
    if (!user.confirmedAt.isEmpty()) {
        object.insert("confirmed_at"_L1, user.confirmedAt);
        object.insert("email_confirmed_at"_L1, user.confirmedAt);
    }
    if (!user.bannedUntil.isEmpty())
        object.insert("banned_until"_L1, user.bannedUntil);
    return object;
}

QJsonObject UserStore::sessionJson(const UserRecord &user, const SessionTokens &tokens) const
{
    return QJsonObject {{"access_token"_L1, tokens.accessToken}, {"token_type"_L1, "bearer"_L1},
        {"expires_in"_L1, m_accessLifetime}, {"expires_at"_L1, tokens.expiresAt},
        {"refresh_token"_L1, tokens.refreshToken}, {"user"_L1, userJson(user)}};
}

QString UserStore::createOneTimeToken(const QString &userId, const QString &kind, qint64 lifetime)
{
    const QString token = Crypto::randomToken(32);
    QSqlQuery query(m_db);
    query.prepare(u"INSERT INTO auth_one_time_tokens (token_hash, user_id, kind, expires_at) VALUES (?, ?, ?, ?)"_s);
    query.addBindValue(QString::fromLatin1(Crypto::sha256Hex(token.toLatin1())));
    query.addBindValue(userId);
    query.addBindValue(kind);
    query.addBindValue(nowSeconds() + lifetime);
    query.exec();
    return token;
}

std::optional<QString> UserStore::consumeOneTimeToken(const QString &token, const QString &kind)
{
    const QString hash = QString::fromLatin1(Crypto::sha256Hex(token.toLatin1()));
    QSqlQuery query(m_db);
    query.prepare(u"SELECT user_id FROM auth_one_time_tokens WHERE token_hash = ? AND kind = ? AND used = 0 "
                  "AND expires_at > ?"_s);
    query.addBindValue(hash);
    query.addBindValue(kind);
    query.addBindValue(nowSeconds());
    if (!query.exec() || !query.next())
        return std::nullopt;
    const QString userId = query.value(0).toString();
    QSqlQuery use(m_db);
    use.prepare(u"UPDATE auth_one_time_tokens SET used = 1 WHERE token_hash = ?"_s);
    use.addBindValue(hash);
    use.exec();
    return userId;
}
