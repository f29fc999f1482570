#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// Keeps one running application per user and data folder.
//
// The first launch takes a lock file and listens on a local socket, both named after the data
// folder (in the user's runtime folder, so no other user can reach them). A later launch finds the
// lock held, hands its arguments to the running instance over the socket and is told to exit. A
// lock left by a crashed process is taken over (the lock records the owner's process id), and the
// socket file it left behind is removed before listening, so a crash never blocks the next start.
//
// What arrives is only a list of texts; the receiver decides what to do with them.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary, // this process is the running instance and listens
        forwarded, // another instance got the arguments; this process should exit
        unreachable, // another instance holds the lock but did not take the arguments
    };
    static constexpr qint64 maximumMessageBytes = 64 * 1024;

    // `path`: the socket's full path; the lock file is the same path with ".lock".
    explicit SingleInstance(QString path, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket path for a data folder: in the runtime folder (else the temporary folder, with
    // the user's name in the hash), one name per user and folder.
    static QString defaultPath(const QString &dataDir);

    // Becomes the running instance, or hands `arguments` to the one that runs. Waits at most
    // `timeoutMs` for the running instance to answer (it runs a local event loop meanwhile).
    Role start(const QStringList &arguments, int timeoutMs = 5000);
    // Becomes the running instance when none runs; false, handing nothing over, when one does.
    bool becomePrimary();
    QString path() const { return m_path; }

signals:
    // A later launch's arguments (possibly none: it only asks to be brought to the front).
    void argumentsReceived(const QStringList &arguments);

private:
    bool listen();
    bool forward(const QStringList &arguments, int timeoutMs);
    void acceptConnection();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
