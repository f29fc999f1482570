#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// Keeps a few secret texts, one per key name (the sign-in tokens). Used by SessionStore only.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual std::optional<QString> read(const QString &key) = 0;
    // False when the value did not reach the store (the failure is logged). A store that writes
    // behind its caller says true once it has taken the value: reads give it from then on.
    virtual bool write(const QString &key, const QString &value) = 0;
    // Removing an absent value is no error.
    virtual bool remove(const QString &key) = 0;
    // Writes, then tells `done` whether the value reached the store: at once here, on the
    // application's thread once it did for a store that writes behind its caller.
    virtual void writeThen(const QString &key, const QString &value, std::function<void(bool written)> done)
    {
        const bool written = write(key, value);
        if (done)
            done(written);
    }

    // Whether reads answer without waiting for the store behind (always, here).
    virtual bool isReady() const { return true; }
    // Calls `ready` once reads answer without waiting: at once when they do, else on the
    // application's thread, while `context` lives.
    virtual void whenReady(QObject *context, std::function<void()> ready)
    {
        Q_UNUSED(context)
        ready();
    }
    // Waits at most `timeoutMs` for the writes and removals made so far to reach the store; false
    // when some have not.
    virtual bool finishWrites(int timeoutMs)
    {
        Q_UNUSED(timeoutMs)
        return true;
    }

    // The store for this machine, for `keys` (read ahead as it opens): the desktop's Secret Service
    // through QtKeychain when one is running, else a file in `dataDir` that only the user can read
    // (with a warning line). Which one, and every call to it, is worked out on a thread of its own
    // (BackgroundSecretStore): asking the bus, and the keyring's answers, never hold the window.
    static std::unique_ptr<SecretStore> forThisMachine(const QString &dataDir, const QStringList &keys);
    // The store `forThisMachine` works through, made on the calling thread, which it may hold.
    static std::unique_ptr<SecretStore> openForThisMachine(const QString &dataDir);
    // Whether a Secret Service owns its name on the session bus, or can be started for it; asks
    // the bus and waits for its answers.
    static bool secretServiceRunning();
};

// Keeps the secrets in memory only: for tests.
class MemorySecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString &key) override
    {
        const auto it = m_values.constFind(key);
        return it == m_values.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    bool write(const QString &key, const QString &value) override
    {
        m_values.insert(key, value);
        return true;
    }
    bool remove(const QString &key) override
    {
        m_values.remove(key);
        return true;
    }

private:
    QHash<QString, QString> m_values;
};
