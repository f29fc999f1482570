#pragma once

#include "Jwt.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class CloudDatabase;

struct UserRecord {
    QString id;
    QString email;
    QByteArray passwordHash;
    QString createdAt;
    QString lastSignInAt;
    QString confirmedAt; // when the owner of the e-mail address proved it; empty until then
    QString bannedUntil;
    QJsonObject metadata;
    bool maySignInUnconfirmed = false; // signed up: may sign in before confirming the address
};

struct SessionTokens {
    QString accessToken;
    QString refreshToken;
    QString sessionId;
    qint64 expiresAt = 0;
};

// Users, sessions and refresh tokens. Refresh tokens are stored as SHA-256 hashes only; each
// session's tokens form a chain where the next token is an HMAC of the previous one under the
// server secret, so a token retired moments ago can still be answered with the session's newest
// token without keeping any token in clear. Passwords and tokens are never logged.
//
// Every write reports whether it reached the database: a token is handed out only once the rows
// behind it are stored. Reads report a failed query apart from "not found" (`failed`), so a
// database that cannot be read never looks like a missing user. Password hashes are made by the
// caller, outside any transaction (hashing takes a fraction of a second).
class UserStore {
public:
    UserStore(const CloudDatabase &database, const Jwt &jwt, QByteArray secret, QString issuer, qint64 accessLifetime,
        qint64 reuseWindow);

    std::optional<UserRecord> findById(const QString &id, bool *failed = nullptr) const;
    std::optional<UserRecord> findByEmail(const QString &email, bool *failed = nullptr) const;

    enum class Confirmation { Confirmed, Unconfirmed, UnconfirmedMaySignIn };
    // Empty optional when the e-mail is already registered or the write failed (`failed`).
    std::optional<UserRecord> createUser(const QString &email, const QByteArray &passwordHash,
        Confirmation confirmation, const QJsonObject &metadata, bool *failed = nullptr);
    bool deleteUser(const QString &id);
    bool setPasswordHash(const QString &id, const QByteArray &passwordHash);
    bool setMetadata(const QString &id, const QJsonObject &metadata);
    bool setBannedUntil(const QString &id, const QString &bannedUntil);
    // The owner of the address followed a link mailed to it.
    bool confirmEmail(const QString &id);

    // Why a user may not use the service now (banned, access expired), as an error code.
    std::optional<QString> blockReason(const UserRecord &user) const;

    // A new session with its first refresh token; nothing when a row could not be written.
    std::optional<SessionTokens> startSession(const UserRecord &user);
    // The same after a password sign-in, which also records the time of the sign-in.
    std::optional<SessionTokens> signIn(const UserRecord &user);
    enum class RefreshResult { Ok, Invalid, Unavailable };
    RefreshResult refresh(const QString &refreshToken, SessionTokens &out, QString &userId);
    // False for a revoked or unknown session; `failed` when the database could not be read.
    bool sessionActive(const QString &sessionId, bool *failed = nullptr) const;
    // Drops retired refresh tokens past any reuse window and spent or expired one-time tokens.
    void purgeExpired();
    bool revokeSession(const QString &sessionId);
    bool revokeUserSessions(const QString &userId, const QString &exceptSession = {});

    QString accessToken(const UserRecord &user, const QString &sessionId, qint64 &expiresAt) const;
    QJsonObject userJson(const UserRecord &user) const;
    QJsonObject sessionJson(const UserRecord &user, const SessionTokens &tokens) const;

    // One-time tokens behind mailed links (recovery, sign-up confirmation); empty when the row
    // could not be written.
    QString createOneTimeToken(const QString &userId, const QString &kind, qint64 lifetime);
    enum class Consumed { Ok, Invalid, Unavailable };
    Consumed consumeOneTimeToken(const QString &token, const QString &kind, QString &userId);

    qint64 accessLifetime() const { return m_accessLifetime; }
    void setIssuer(const QString &issuer) { m_issuer = issuer; }

private:
    QString nextToken(const QString &token) const;
    bool storeToken(const QString &token, const QString &sessionId, const QString &userId);
    UserRecord read(class QSqlQuery &query) const;
    class QSqlDatabase db() const;

    const CloudDatabase &m_database;
    const Jwt &m_jwt;
    QByteArray m_secret;
    QString m_issuer;
    qint64 m_accessLifetime;
    qint64 m_reuseWindow;
};
