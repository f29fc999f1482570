#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Starts corvanta-cloud on a free port with a fresh data folder and stops it at the end. The
// binary is CORVANTA_CLOUD_SERVER, else server/corvanta-cloud in this build folder.
class CloudServerProcess {
public:
    CloudServerProcess() = default;
    ~CloudServerProcess();

    static QString binary();
    // Adds a user, then starts the server with `options` on top of the data folder and port; false
    // (with why()) when either fails.
    bool start(const QString &email, const QString &password, const QStringList &options = {});
    // Adds another user (confirmed, as the server's own command makes them) while it runs.
    bool addUser(const QString &email, const QString &password);
    const QString &url() const { return m_url; }
    const QString &anonKey() const { return m_anonKey; }
    const QString &why() const { return m_why; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_url;
    QString m_anonKey;
    QString m_why;
};
