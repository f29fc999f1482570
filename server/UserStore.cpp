/*
 * Keeps accounts, sessions, refresh tokens and one-time tokens in the database and turns them into
 * the JSON and signed access tokens a client gets. startSession() stores a random first refresh
 * token, refresh() swaps a token for the successor that nextToken() derives, and revokeSession()
 * ends the chain. Access tokens are signed from the user's record and not stored, so the end of a
 * session shows in sessionActive() and not in the token itself. Where rows must change together a
 * WriteTransaction holds them, and a nested call opens its own inside the caller's.
 */
#include "UserStore.h"

#include "CloudDatabase.h"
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

// read() takes these columns by position, so a column added or moved here has to be matched there.
// The trailing space lets a WHERE clause follow directly.
const char *const userColumns = "SELECT id, email, password_hash, created_at, last_sign_in_at, confirmed_at, "
                                "banned_until, user_metadata, may_sign_in_unconfirmed FROM auth_users ";

QString tokenHash(const QString &token)
{
    return QString::fromLatin1(Crypto::sha256Hex(token.toLatin1()));
}

} // namespace

// Holds references to the database and the signer, so both have to outlive the store. The secret
// feeds nextToken(): under another secret a live token can still be refreshed, but a retired one
// no longer leads to the successor stored for it.
UserStore::UserStore(const CloudDatabase &database, const Jwt &jwt, QByteArray secret, QString issuer,
    qint64 accessLifetime, qint64 reuseWindow)
    : m_database(database), m_jwt(jwt), m_secret(std::move(secret)), m_issuer(std::move(issuer)),
      m_accessLifetime(accessLifetime), m_reuseWindow(reuseWindow)
{
}

QSqlDatabase UserStore::db() const
{
    return m_database.connection();
}

// Expects the query to stand on a row. NULL columns come out as empty strings, which the other
// methods take as "not set"; metadata that is no JSON object becomes an empty one.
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
    user.maySignInUnconfirmed = query.value(8).toInt() != 0;
    return user;
}

std::optional<UserRecord> UserStore::findById(const QString &id, bool *failed) const
{
    QSqlQuery query(db());
    query.prepare(QLatin1StringView(userColumns) + u"WHERE id = ?"_s);
    query.addBindValue(id);
    const bool ok = CloudDatabase::run(query);
    if (failed)
        *failed = !ok;
    if (!ok || !query.next())
        return std::nullopt;
    return read(query);
}

std::optional<UserRecord> UserStore::findByEmail(const QString &email, bool *failed) const
{
    QSqlQuery query(db());
    // NOCASE folds ASCII letters alone: AB finds ab, but Ä doesn't find ä. Blanks around the
    // address are cut here as in createUser(), so both work on the same text.
    query.prepare(QLatin1StringView(userColumns) + u"WHERE email = ? COLLATE NOCASE"_s);
    query.addBindValue(email.trimmed());
    const bool ok = CloudDatabase::run(query);
    if (failed)
        *failed = !ok;
    if (!ok || !query.next())
        return std::nullopt;
    return read(query);
}

std::optional<UserRecord> UserStore::createUser(const QString &email, const QByteArray &passwordHash,
    Confirmation confirmation, const QJsonObject &metadata, bool *failed)
{
    if (failed)
        *failed = false;
    bool lookupFailed = false;
    // An address already taken returns nothing with `failed` false; a failed look-up or an empty
    // password hash returns nothing with `failed` true. That flag is how the caller tells them
    // apart.
    if (findByEmail(email, &lookupFailed) || lookupFailed || passwordHash.isEmpty()) {
        if (failed)
            *failed = lookupFailed || passwordHash.isEmpty();
        return std::nullopt;
    }
    UserRecord user;
    user.id = Values::newUuid();
    user.email = email.trimmed();
    user.passwordHash = passwordHash;
    user.createdAt = Values::nowTimestamp();
    if (confirmation == Confirmation::Confirmed)
        user.confirmedAt = user.createdAt;
    user.maySignInUnconfirmed = confirmation == Confirmation::UnconfirmedMaySignIn;
    user.metadata = metadata;
    QSqlQuery query(db());
    query.prepare(u"INSERT INTO auth_users (id, email, password_hash, created_at, confirmed_at, user_metadata, "
                  "may_sign_in_unconfirmed) VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
    query.addBindValue(user.id);
    query.addBindValue(user.email);
    query.addBindValue(QString::fromLatin1(user.passwordHash));
    query.addBindValue(user.createdAt);
    // An unconfirmed address is stored as NULL because confirmEmail() fills the column through
    // coalesce(), which would keep an empty string as if it were a date.
    query.addBindValue(user.confirmedAt.isEmpty() ? QVariant() : QVariant(user.confirmedAt));
    query.addBindValue(QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact)));
    query.addBindValue(user.maySignInUnconfirmed ? 1 : 0);
    if (!CloudDatabase::run(query)) {
        // A concurrent sign-up of the same address loses on the unique e-mail; anything else is
        // a failure to write.
        bool again = false;
        // Decides what the failed insert meant. Should this look-up fail as well, `exists` is
        // false and the caller sees `failed`, so an unreadable database isn't taken for a
        // duplicate.
        const bool exists = findByEmail(email, &again).has_value();
        if (failed)
            *failed = !exists;
        return std::nullopt;
    }
    return user;
}

bool UserStore::deleteUser(const QString &id)
{
    WriteTransaction transaction(db());
    if (!revokeUserSessions(id))
        return false;
    QSqlQuery query(db());
    query.prepare(u"DELETE FROM auth_users WHERE id = ?"_s);
    query.addBindValue(id);
    return CloudDatabase::run(query) && transaction.commit();
}

// An empty hash is refused, as in createUser(). No row count is looked at, so an id that matches
// no user isn't told apart from a stored change.
bool UserStore::setPasswordHash(const QString &id, const QByteArray &passwordHash)
{
    if (passwordHash.isEmpty())
        return false;
    QSqlQuery query(db());
    query.prepare(u"UPDATE auth_users SET password_hash = ? WHERE id = ?"_s);
    query.addBindValue(QString::fromLatin1(passwordHash));
    query.addBindValue(id);
    return CloudDatabase::run(query);
}

bool UserStore::setMetadata(const QString &id, const QJsonObject &metadata)
{
    QSqlQuery query(db());
    query.prepare(u"UPDATE auth_users SET user_metadata = ? WHERE id = ?"_s);
    query.addBindValue(QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Compact)));
    query.addBindValue(id);
    return CloudDatabase::run(query);
}

bool UserStore::setBannedUntil(const QString &id, const QString &bannedUntil)
{
    QSqlQuery query(db());
    query.prepare(u"UPDATE auth_users SET banned_until = ? WHERE id = ?"_s);
    // An empty value lifts the ban by storing NULL. Other text is stored unchecked, and
    // blockReason() takes text it can't parse as a ban in force. Open sessions aren't revoked
    // here.
    query.addBindValue(bannedUntil.isEmpty() ? QVariant() : QVariant(bannedUntil));
    query.addBindValue(id);
    return CloudDatabase::run(query);
}

bool UserStore::confirmEmail(const QString &id)
{
    QSqlQuery query(db());
    // coalesce() keeps the first confirmation time, so confirming twice doesn't move the date.
    query.prepare(u"UPDATE auth_users SET confirmed_at = coalesce(confirmed_at, ?) WHERE id = ?"_s);
    query.addBindValue(Values::nowTimestamp());
    query.addBindValue(id);
    return CloudDatabase::run(query);
}

std::optional<QString> UserStore::blockReason(const UserRecord &user) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!user.bannedUntil.isEmpty()) {
        const auto until = Values::parseTimestamp(user.bannedUntil);
        // A ban whose end can't be parsed counts as in force; one ending exactly now is over.
        if (!until || *until > now)
            return u"user_banned"_s;
    }
    const QJsonValue expires = user.metadata.value("expires_at"_L1);
    if (expires.isString() && !expires.toString().isEmpty()) {
        const auto at = Values::parseTimestamp(expires.toString());
        // Expiry works the other way round: text that can't be parsed doesn't block, and a moment
        // equal to now has already expired. Fractions are dropped in parsing, so 12:00:00.9
        // expires at 12:00:00.
        if (at && *at <= now)
            return u"user_expired"_s;
    }
    return std::nullopt;
}

// The successor follows from the token and the secret alone, so refresh() can work it out again
// from a retired token without its having been stored in clear. Changing the prefix would cut the
// chains in progress just as another secret would.
QString UserStore::nextToken(const QString &token) const
{
    return QString::fromLatin1(Crypto::base64Url(Crypto::hmacSha256(m_secret, "refresh:" + token.toLatin1())));
}

bool UserStore::storeToken(const QString &token, const QString &sessionId, const QString &userId)
{
    QSqlQuery query(db());
    // A hash already present is left as it is and still counts as success. revoked_at isn't given,
    // and refresh() reads NULL there as a live token.
    query.prepare(u"INSERT OR IGNORE INTO auth_refresh_tokens (token_hash, session_id, user_id, created_at) "
                  "VALUES (?, ?, ?, ?)"_s);
    query.addBindValue(tokenHash(token));
    query.addBindValue(sessionId);
    query.addBindValue(userId);
    query.addBindValue(nowSeconds());
    return CloudDatabase::run(query);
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

std::optional<SessionTokens> UserStore::startSession(const UserRecord &user)
{
    WriteTransaction transaction(db());
    if (!transaction.active())
        return std::nullopt;
    SessionTokens tokens;
    tokens.sessionId = Values::newUuid();
    QSqlQuery query(db());
    query.prepare(u"INSERT INTO auth_sessions (id, user_id, created_at) VALUES (?, ?, ?)"_s);
    query.addBindValue(tokens.sessionId);
    query.addBindValue(user.id);
    query.addBindValue(Values::nowTimestamp());
    tokens.refreshToken = Crypto::randomToken(32);
    // The session row goes in before the token that refers to it, and the access token is signed
    // after the commit, so a failed write leaves the caller with no token.
    if (!CloudDatabase::run(query) || !storeToken(tokens.refreshToken, tokens.sessionId, user.id)
        || !transaction.commit())
        return std::nullopt;
    tokens.accessToken = accessToken(user, tokens.sessionId, tokens.expiresAt);
    return tokens;
}

// Takes the user as given: neither password, ban nor confirmation is looked at here.
// startSession() runs inside this transaction, and its tokens are handed on only if the outer
// commit succeeds too. `user` isn't changed, so it still holds the former lastSignInAt.
std::optional<SessionTokens> UserStore::signIn(const UserRecord &user)
{
    WriteTransaction transaction(db());
    QSqlQuery touch(db());
    touch.prepare(u"UPDATE auth_users SET last_sign_in_at = ? WHERE id = ?"_s);
    touch.addBindValue(Values::nowTimestamp());
    touch.addBindValue(user.id);
    if (!transaction.active() || !CloudDatabase::run(touch))
        return std::nullopt;
    auto tokens = startSession(user);
    if (!tokens || !transaction.commit())
        return std::nullopt;
    return tokens;
}

// A live token is rotated, one retired within the reuse window is answered with the chain's live
// token, and one retired earlier ends the session. Unavailable stands for a database failure,
// Invalid for a token that can't be honoured. `out` is filled on Ok alone, while `userId` may be
// set on other results too.
UserStore::RefreshResult UserStore::refresh(const QString &refreshToken, SessionTokens &out, QString &userId)
{
    if (refreshToken.isEmpty() || refreshToken.size() > 200)
        return RefreshResult::Invalid;
    // The look-up and the rotation happen under the write lock, so two refreshes of one token
    // agree on which token is the newest.
    WriteTransaction transaction(db());
    if (!transaction.active())
        return RefreshResult::Unavailable;
    QSqlQuery query(db());
    query.prepare(u"SELECT t.session_id, t.user_id, t.revoked_at, s.revoked FROM auth_refresh_tokens t "
                  "JOIN auth_sessions s ON s.id = t.session_id WHERE t.token_hash = ?"_s);
    query.addBindValue(tokenHash(refreshToken));
    if (!CloudDatabase::run(query))
        return RefreshResult::Unavailable;
    if (!query.next())
        return RefreshResult::Invalid;
    const QString sessionId = query.value(0).toString();
    userId = query.value(1).toString();
    const bool retired = !query.value(2).isNull();
    const qint64 retiredAt = query.value(2).toLongLong();
    if (query.value(3).toInt() != 0)
        return RefreshResult::Invalid;
    bool failed = false;
    const auto user = findById(userId, &failed);
    if (failed)
        return RefreshResult::Unavailable;
    if (!user)
        return RefreshResult::Invalid;

    const qint64 now = nowSeconds();
    QString newest;
    if (!retired) {
        // Retiring the old token and storing its successor happen together or not at all.
        QSqlQuery retire(db());
        // `revoked_at IS NULL` keeps an earlier retirement time from being overwritten, which
        // would stretch the reuse window.
        retire.prepare(u"UPDATE auth_refresh_tokens SET revoked_at = ? WHERE token_hash = ? AND revoked_at IS NULL"_s);
        retire.addBindValue(now);
        retire.addBindValue(tokenHash(refreshToken));
        newest = nextToken(refreshToken);
        if (!CloudDatabase::run(retire) || !storeToken(newest, sessionId, userId) || !transaction.commit())
            return RefreshResult::Unavailable;
    } else if (now - retiredAt <= m_reuseWindow) {
        // A retry of a refresh that already succeeded: walk the chain to the live token.
        QString candidate = nextToken(refreshToken);
        QSqlQuery look(db());
        look.prepare(u"SELECT revoked_at FROM auth_refresh_tokens WHERE token_hash = ? AND session_id = ?"_s);
        // With A and B retired and C live, presenting A makes B the candidate, found retired, then
        // C, found live and returned. No token is made on this path, so there is nothing to
        // commit. The window was measured for the token presented, not for those passed on the
        // way. A link missing from the table, or a hundred retired in a row, ends in Invalid.
        for (int step = 0; step < 100 && newest.isEmpty(); ++step) {
            look.bindValue(0, tokenHash(candidate));
            look.bindValue(1, sessionId);
            if (!CloudDatabase::run(look))
                return RefreshResult::Unavailable;
            if (!look.next())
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
        if (!revokeSession(sessionId) || !transaction.commit())
            return RefreshResult::Unavailable;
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
    QSqlQuery tokens(db());
    tokens.prepare(u"DELETE FROM auth_refresh_tokens WHERE revoked_at IS NOT NULL AND revoked_at < ?"_s);
    // Retired rows have to outlast the reuse window because refresh() walks through them, and they
    // are kept for at least an hour: a window of 10 seconds gives a cut-off of now - 3600, one of
    // 7200 gives now - 7200. Live tokens have a NULL revoked_at and stay, however old.
    tokens.addBindValue(now - qMax<qint64>(m_reuseWindow, 3600));
    CloudDatabase::run(tokens);
    QSqlQuery links(db());
    links.prepare(u"DELETE FROM auth_one_time_tokens WHERE expires_at < ? OR used = 1"_s);
    links.addBindValue(now);
    CloudDatabase::run(links);
}

bool UserStore::sessionActive(const QString &sessionId, bool *failed) const
{
    QSqlQuery query(db());
    query.prepare(u"SELECT revoked FROM auth_sessions WHERE id = ?"_s);
    query.addBindValue(sessionId);
    const bool ok = CloudDatabase::run(query);
    if (failed)
        *failed = !ok;
    return ok && query.next() && query.value(0).toInt() == 0;
}

// The session row stays, marked, so sessionActive() goes on answering false; the tokens are
// deleted, so refresh() no longer finds them, the live one included.
bool UserStore::revokeSession(const QString &sessionId)
{
    WriteTransaction transaction(db());
    QSqlQuery query(db());
    query.prepare(u"UPDATE auth_sessions SET revoked = 1 WHERE id = ?"_s);
    query.addBindValue(sessionId);
    QSqlQuery tokens(db());
    tokens.prepare(u"DELETE FROM auth_refresh_tokens WHERE session_id = ?"_s);
    tokens.addBindValue(sessionId);
    return transaction.active() && CloudDatabase::run(query) && CloudDatabase::run(tokens) && transaction.commit();
}

bool UserStore::revokeUserSessions(const QString &userId, const QString &exceptSession)
{
    WriteTransaction transaction(db());
    QSqlQuery query(db());
    query.prepare(u"SELECT id FROM auth_sessions WHERE user_id = ? AND revoked = 0 AND id <> ?"_s);
    query.addBindValue(userId);
    query.addBindValue(exceptSession);
    if (!transaction.active() || !CloudDatabase::run(query))
        return false;
    // The ids are read to the end first, so auth_sessions isn't updated while the select on it is
    // still being stepped through.
    QStringList ids;
    while (query.next())
        ids << query.value(0).toString();
    for (const QString &id : ids)
        if (!revokeSession(id))
            return false;
    return transaction.commit();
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
    QSqlQuery query(db());
    query.prepare(u"INSERT INTO auth_one_time_tokens (token_hash, user_id, kind, expires_at) VALUES (?, ?, ?, ?)"_s);
    query.addBindValue(tokenHash(token));
    query.addBindValue(userId);
    query.addBindValue(kind);
    query.addBindValue(nowSeconds() + lifetime);
    return CloudDatabase::run(query) ? token : QString();
}

UserStore::Consumed UserStore::consumeOneTimeToken(const QString &token, const QString &kind, QString &userId)
{
    const QString hash = tokenHash(token);
    WriteTransaction transaction(db());
    if (!transaction.active())
        return Consumed::Unavailable;
    QSqlQuery query(db());
    // A wrong kind, an expired token, a used one and an unknown one all give Invalid, and a wrong
    // kind doesn't use the token up. A token expiring at 5000 is already refused at 5000.
    query.prepare(u"SELECT user_id FROM auth_one_time_tokens WHERE token_hash = ? AND kind = ? AND used = 0 "
                  "AND expires_at > ?"_s);
    query.addBindValue(hash);
    query.addBindValue(kind);
    query.addBindValue(nowSeconds());
    if (!CloudDatabase::run(query))
        return Consumed::Unavailable;
    if (!query.next())
        return Consumed::Invalid;
    userId = query.value(0).toString();
    QSqlQuery use(db());
    // Marked in the same transaction as the look-up, so two requests with one token can't both get
    // Ok.
    use.prepare(u"UPDATE auth_one_time_tokens SET used = 1 WHERE token_hash = ?"_s);
    use.addBindValue(hash);
    if (!CloudDatabase::run(use) || !transaction.commit())
        return Consumed::Unavailable;
    return Consumed::Ok;
}
