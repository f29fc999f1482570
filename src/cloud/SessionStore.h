#pragma once

#include "cloud/SecretStore.h"

#include <QString>

#include <memory>
#include <optional>

class UserDefaults;

// The signed-in session: four named values, read, written and removed only through this store.
//
// The two tokens ("sb_access_token", "sb_refresh_token") live in the secret store and never in the
// user defaults; a token left in the defaults by an earlier version is moved into the secret store
// at its first read (and leaves the defaults once the store has it). The user id and e-mail
// ("sb_user_id", "sb_user_email") live in the user defaults, where the rest of the application
// reads them. Nothing is cached here: every read asks the backing store, which for the machine's
// secret store answers from memory once it has read the tokens (isReady(); whenReady()). Used from
// the main thread.
class SessionStore {
public:
    static inline const QString accessTokenKey = QStringLiteral("sb_access_token");
    static inline const QString refreshTokenKey = QStringLiteral("sb_refresh_token");
    static inline const QString userIDKey = QStringLiteral("sb_user_id");
    static inline const QString userEmailKey = QStringLiteral("sb_user_email");

    // `defaults` null: the standard user defaults, looked up at every use.
    explicit SessionStore(std::unique_ptr<SecretStore> secrets, UserDefaults *defaults = nullptr);
    ~SessionStore();

    // Tokens in memory only (tests).
    static std::unique_ptr<SessionStore> inMemory(UserDefaults *defaults = nullptr);

    // The application's store, made on first use with the machine's secret store.
    static SessionStore &shared();
    // The same, if it has been made (its secret store is not opened just to be asked).
    static SessionStore *sharedIfMade();
    static void setShared(std::unique_ptr<SessionStore> store);

    std::optional<QString> read(const QString &key);
    // Nothing removes the value.
    void write(const QString &key, const std::optional<QString> &value);
    void remove(const QString &key);

    std::optional<QString> accessToken() { return read(accessTokenKey); }
    std::optional<QString> refreshToken() { return read(refreshTokenKey); }
    std::optional<QString> userID() { return read(userIDKey); }
    std::optional<QString> userEmail() { return read(userEmailKey); }

    SecretStore &secrets() { return *m_secrets; }
    // Whether the tokens read without waiting for the secret store, and a call once they do (at
    // once when they do already; see SecretStore::whenReady).
    bool isReady() const { return m_secrets->isReady(); }
    void whenReady(QObject *context, std::function<void()> ready) { m_secrets->whenReady(context, std::move(ready)); }
    // Waits at most `timeoutMs` for the tokens written so far to reach the secret store.
    bool finishWrites(int timeoutMs = 5000) { return m_secrets->finishWrites(timeoutMs); }

private:
    static bool isToken(const QString &key);
    UserDefaults &defaults() const;

    std::unique_ptr<SecretStore> m_secrets;
    UserDefaults *m_defaults;
};
