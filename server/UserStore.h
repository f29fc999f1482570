#pragma once

#include "Jwt.h"

#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>

#include <optional>

struct UserRecord {
    QString id;
    QString email;
    QByteArray passwordHash;
    QString createdAt;
    QString lastSignInAt;
    QString confirmedAt;
    QString bannedUntil;
    QJsonObject metadata;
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
class UserStore {
public:
    UserStore(
        QSqlDatabase db, const Jwt &jwt, QByteArray secret, QString issuer, qint64 accessLifetime, qint64 reuseWindow);

    std::optional<UserRecord> findById(const QString &id) const;
    std::optional<UserRecord> findByEmail(const QString &email) const;
    // Empty optional when the e-mail is already registered.
    std::optional<UserRecord> createUser(
        const QString &email, const QString &password, bool confirmed, const QJsonObject &metadata);
    bool deleteUser(const QString &id);
    bool setPassword(const QString &id, const QString &password);
    bool setMetadata(const QString &id, const QJsonObject &metadata);
    bool setBannedUntil(const QString &id, const QString &bannedUntil);
    void touchSignIn(const QString &id);

    // Why a user may not use the service now (banned, access expired), as a 1.4 error code.
    std::optional<QString> blockReason(const UserRecord &user) const;

    SessionTokens startSession(const UserRecord &user);
    enum class RefreshResult { Ok, Invalid };
    RefreshResult refresh(const QString &refreshToken, SessionTokens &out, QString &userId);
    bool sessionActive(const QString &sessionId) const;
    // Drops retired refresh tokens past any reuse window and spent or expired one-time tokens.
    void purgeExpired();
    void revokeSession(const QString &sessionId);
    void revokeUserSessions(const QString &userId, const QString &exceptSession = {});

    QString accessToken(const UserRecord &user, const QString &sessionId, qint64 &expiresAt) const;
    QJsonObject userJson(const UserRecord &user) const;
    QJsonObject sessionJson(const UserRecord &user, const SessionTokens &tokens) const;

    // One-time tokens behind e-mailed links (recovery).
    QString createOneTimeToken(const QString &userId, const QString &kind, qint64 lifetime);
    std::optional<QString> consumeOneTimeToken(const QString &token, const QString &kind);

    qint64 accessLifetime() const { return m_accessLifetime; }

private:
    QString nextToken(const QString &token) const;
    void storeToken(const QString &token, const QString &sessionId, const QString &userId);
    UserRecord read(class QSqlQuery &query) const;

    QSqlDatabase m_db;
    const Jwt &m_jwt;
    QByteArray m_secret;
    QString m_issuer;
    qint64 m_accessLifetime;
    qint64 m_reuseWindow;
};
