#pragma once

#include "Caller.h"
#include "HttpExchange.h"
#include "Jwt.h"
#include "RateLimiter.h"
#include "ServerSettings.h"
#include "UserStore.h"

#include <QSqlDatabase>

#include <memory>

class CloudDatabase;

// What every endpoint shares: settings, the database, the signing key, the user store, the rate
// limiters, and the one way a request's caller is established. Requests are handled on several
// threads at once: everything here is safe to use from any of them (db() is the calling thread's
// own connection).
class ServerContext {
public:
    ServerContext(ServerSettings settings, const CloudDatabase &database, QByteArray secret, QString anonKey,
        QString baseUrl);

    enum class AuthStatus { Ok, Anonymous, InvalidApiKey, InvalidToken, Expired, UserGone, UserBlocked, Unavailable };
    struct Authentication {
        AuthStatus status = AuthStatus::Anonymous;
        Caller caller;
        QString reason; // for blocked users: the error code; for Unavailable: what failed
    };

    bool apiKeyValid(const HttpRequest &request) const;
    // Reads the bearer token; does not look at the apikey header.
    Authentication authenticate(const HttpRequest &request);
    // False when the membership could not be read.
    bool loadMembership(Caller &caller) const;
    bool isPlatformAdmin(const Caller &caller) const;

    // Outbox and link writes report failure: a caller inside a transaction then rolls it back.
    bool writeOutbox(const QString &kind, const QString &recipient, const QString &subject, const QString &body);
    // A one-time link that signs the user in for setting a new password; empty when it could not
    // be stored.
    QString recoveryLink(const QString &userId);
    // A one-time link that confirms the user's e-mail address; empty when it could not be stored.
    QString confirmationLink(const QString &userId);

    const ServerSettings &settings() const { return m_settings; }
    QSqlDatabase db() const;
    const CloudDatabase &database() const { return m_database; }
    UserStore &users() { return *m_users; }
    const QString &anonKey() const { return m_anonKey; }
    const QString &baseUrl() const { return m_baseUrl; }
    // Set once the listening port is known, before the first request is served.
    void setBaseUrl(const QString &baseUrl);
    RateLimiter &signInLimiter() { return m_signInLimiter; }
    RateLimiter &publicLimiter() { return m_publicLimiter; }

private:
    ServerSettings m_settings;
    const CloudDatabase &m_database;
    Jwt m_jwt;
    QString m_anonKey;
    QString m_baseUrl;
    std::unique_ptr<UserStore> m_users;
    RateLimiter m_signInLimiter;
    RateLimiter m_publicLimiter;
};
