#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Keeps a few secret texts, one per key name (the sign-in tokens). Synchronous; used by
// SessionStore only.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual std::optional<QString> read(const QString &key) = 0;
    // False when the value did not reach the store (the failure is logged).
    virtual bool write(const QString &key, const QString &value) = 0;
    // Removing an absent value is no error.
    virtual bool remove(const QString &key) = 0;

    // The store for this machine: the desktop's Secret Service through QtKeychain when one is
    // running, else a file in `dataDir` that only the user can read (with a warning line).
    static std::unique_ptr<SecretStore> forThisMachine(const QString &dataDir);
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
