#pragma once

#include "Caller.h"
#include "HttpExchange.h"
#include "Jwt.h"
#include "RateLimiter.h"
#include "ServerSettings.h"
#include "UserStore.h"

#include <QSqlDatabase>

#include <memory>

// What every endpoint shares: settings, the database, the signing key, the user store, the rate
// limiters, and the one way a request's caller is established.
class ServerContext {
public:
    ServerContext(ServerSettings settings, QSqlDatabase db, QByteArray secret, QString anonKey, QString baseUrl);

    enum class AuthStatus { Ok, Anonymous, InvalidApiKey, InvalidToken, Expired, UserGone, UserBlocked };
    struct Authentication {
        AuthStatus status = AuthStatus::Anonymous;
        Caller caller;
        QString reason; // for blocked users: the error code
    };

    bool apiKeyValid(const HttpRequest &request) const;
    // Reads the bearer token; does not look at the apikey header.
    Authentication authenticate(const HttpRequest &request);
    void loadMembership(Caller &caller) const;
    bool isPlatformAdmin(const Caller &caller) const;

    void writeOutbox(const QString &kind, const QString &recipient, const QString &subject, const QString &body);
    // A one-time link that signs the user in for setting a new password.
    QString recoveryLink(const QString &userId);

    const ServerSettings &settings() const { return m_settings; }
    QSqlDatabase db() const { return m_db; }
    UserStore &users() { return *m_users; }
    const QString &anonKey() const { return m_anonKey; }
    const QString &baseUrl() const { return m_baseUrl; }
    RateLimiter &signInLimiter() { return m_signInLimiter; }
    RateLimiter &publicLimiter() { return m_publicLimiter; }

private:
    ServerSettings m_settings;
    QSqlDatabase m_db;
    Jwt m_jwt;
    QString m_anonKey;
    QString m_baseUrl;
    std::unique_ptr<UserStore> m_users;
    RateLimiter m_signInLimiter;
    RateLimiter m_publicLimiter;
};
