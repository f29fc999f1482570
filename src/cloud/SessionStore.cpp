/*
 * Routes each session value by its key: the two tokens go to the secret store, any other key to
 * the user defaults. read() also carries a token still found in the defaults over to the secret
 * store. One shared instance sits in a slot that shared() fills on demand and setShared()
 * replaces.
 */
#include "cloud/SessionStore.h"

#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

namespace {
// The one place the shared instance lives, so that sharedIfMade() can look without making it.
std::unique_ptr<SessionStore> &sharedSlot()
{
    static std::unique_ptr<SessionStore> store;
    return store;
}
} // namespace

SessionStore::SessionStore(std::unique_ptr<SecretStore> secrets, UserDefaults *defaults)
    : m_secrets(std::move(secrets)), m_defaults(defaults)
{
}

SessionStore::~SessionStore() = default;

std::unique_ptr<SessionStore> SessionStore::inMemory(UserDefaults *defaults)
{
    return std::make_unique<SessionStore>(std::make_unique<MemorySecretStore>(), defaults);
}

SessionStore &SessionStore::shared()
{
    auto &slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<SessionStore>(
            SecretStore::forThisMachine(AppPaths::dataDir(), {accessTokenKey, refreshTokenKey}));
    return *slot;
}

SessionStore *SessionStore::sharedIfMade()
{
    return sharedSlot().get();
}

// Destroys the store held before, so references obtained from shared() end here.
void SessionStore::setShared(std::unique_ptr<SessionStore> store)
{
    sharedSlot() = std::move(store);
}

bool SessionStore::isToken(const QString &key)
{
    return key == accessTokenKey || key == refreshTokenKey;
}

UserDefaults &SessionStore::defaults() const
{
    return m_defaults ? *m_defaults : UserDefaults::standard();
}

std::optional<QString> SessionStore::read(const QString &key)
{
    if (!isToken(key))
        return defaults().string(key);
    if (auto value = m_secrets->read(key))
        return value;
    // A token an earlier version kept in the defaults moves into the secret store, and leaves the
    // defaults once the store has it.
    std::optional<QString> legacy = defaults().string(key);
    // The old value is returned at once, whatever becomes of the write. If the write fails, the
    // defaults keep their copy and the next read tries again.
    if (legacy) {
        // Captures the defaults pointer and the key, not this, because the callback may run later;
        // a null pointer is resolved to the standard defaults only then.
        m_secrets->writeThen(key, *legacy, [defaults = m_defaults, key](bool written) {
            if (written)
                (defaults ? *defaults : UserDefaults::standard()).remove(key);
        });
    }
    return legacy;
}

void SessionStore::write(const QString &key, const std::optional<QString> &value)
{
    if (!value) {
        remove(key);
        return;
    }
    if (isToken(key)) {
        m_secrets->write(key, *value);
        return;
    }
    defaults().setString(key, *value);
}

void SessionStore::remove(const QString &key)
{
    if (isToken(key)) {
        m_secrets->remove(key);
        defaults().remove(key); // a leftover of an earlier version must not come back
        return;
    }
    defaults().remove(key);
}
