/*
 * Stores secrets as string members of a single JSON object on disk. Nothing is held in memory: a
 * read loads the whole file, and a change loads it, alters one member and saves everything again,
 * which keeps the other keys.
 */
#include "cloud/FileSecretStore.h"

#include "cloud/SyncLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

FileSecretStore::FileSecretStore(QString path) : m_path(std::move(path))
{
}

QJsonObject FileSecretStore::load() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Text that is not a JSON object gives an empty object, the same as a missing file.
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool FileSecretStore::save(const QJsonObject &values)
{
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(syncLog).noquote() << u"⚠️ Cannot write the session file %1: %2"_s.arg(
            m_path, file.errorString());
        return false;
    }
    // Narrow the temporary file before any secret is written into it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(values).toJson(QJsonDocument::Compact));
    // Also reports errors of the write() above. The old file stays in place until commit() renames
    // the new one over it.
    if (!file.commit()) {
        qCWarning(syncLog).noquote() << u"⚠️ Cannot write the session file %1: %2"_s.arg(
            m_path, file.errorString());
        return false;
    }
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

std::optional<QString> FileSecretStore::read(const QString &key)
{
    const QJsonValue v = load().value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

bool FileSecretStore::write(const QString &key, const QString &value)
{
    QJsonObject values = load();
    values.insert(key, value);
    return save(values);
}

bool FileSecretStore::remove(const QString &key)
{
    QJsonObject values = load();
    // Nothing to remove counts as success and does not touch the disk.
    if (!values.contains(key))
        return true;
    values.remove(key);
    return save(values);
}
