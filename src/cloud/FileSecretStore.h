#pragma once

#include "cloud/SecretStore.h"

#include <QJsonObject>

// Secrets in one JSON file that only the user may read or write (mode 0600), for machines without
// a Secret Service. Read afresh at every call; written atomically.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(QString path);

    const QString &path() const { return m_path; }
    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;

private:
    QJsonObject load() const;
    bool save(const QJsonObject &values);

    QString m_path;
};
