/*
 * Decides which secret store this machine gets. forThisMachine() returns at once with a
 * BackgroundSecretStore holding a factory; the factory calls openForThisMachine(), which asks
 * secretServiceRunning() and makes either the keychain store or the file store.
 */
#include "cloud/SecretStore.h"

#include "cloud/BackgroundSecretStore.h"
#include "cloud/FileSecretStore.h"
#include "cloud/KeychainSecretStore.h"
#include "cloud/SyncLog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>

using namespace Qt::Literals::StringLiterals;

bool SecretStore::secretServiceRunning()
{
    // With no session bus address in the environment the answer is no, without contacting a bus.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = u"org.freedesktop.secrets"_s;
    if (bus.interface()->isServiceRegistered(name).value())
        return true;
    // A service that is not running but that the bus can start on demand counts too; a failed
    // reply counts as no.
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

std::unique_ptr<SecretStore> SecretStore::forThisMachine(const QString &dataDir, const QStringList &keys)
{
    // dataDir is captured by value, since the factory may run after this call has returned.
    return std::make_unique<BackgroundSecretStore>([dataDir] { return openForThisMachine(dataDir); }, keys);
}

std::unique_ptr<SecretStore> SecretStore::openForThisMachine(const QString &dataDir)
{
    if (secretServiceRunning())
        return std::make_unique<KeychainSecretStore>();
    auto store = std::make_unique<FileSecretStore>(QDir(dataDir).filePath(u"session-tokens.json"_s));
    qCWarning(syncLog).noquote()
        << u"⚠️ No Secret Service running: the sign-in tokens are kept in %1, readable only by you"_s.arg(
               store->path());
    return store;
}
