#pragma once

#include "cloud/SecretStore.h"

// Secrets in the desktop's Secret Service (QtKeychain), one item per key under the service name
// "Corvanta". The jobs are asynchronous; each call waits for its job in a local event loop. What
// was read is remembered so that a running session does not ask the service at every request.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Corvanta"));

    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;

private:
    QString m_service;
    QHash<QString, std::optional<QString>> m_known;
};
