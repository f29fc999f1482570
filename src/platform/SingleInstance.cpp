#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

// The message: a 4-byte big-endian length, then a UTF-8 JSON array of texts. The running instance
// answers one byte, 'k', once it has taken the message.

namespace {
constexpr char acknowledgement = 'k';

QByteArray encode(const QStringList &arguments)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    QByteArray message(4, '\0');
    qToBigEndian(quint32(json.size()), message.data());
    return message + json;
}
} // namespace

SingleInstance::SingleInstance(QString path, QObject *parent) : QObject(parent), m_path(std::move(path))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file before the lock is released
}

QString SingleInstance::defaultPath(const QString &dataDir)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString user;
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
        user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    }
    const QByteArray key = (user + u'\n' + QDir(dataDir).absolutePath()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return QDir(folder).filePath(u"corvanta-%1.sock"_s.arg(QString::fromLatin1(hash)));
}

SingleInstance::Role SingleInstance::start(const QStringList &arguments, int timeoutMs)
{
    if (becomePrimary())
        return Role::primary;
    return forward(arguments, timeoutMs) ? Role::forwarded : Role::unreachable;
}

bool SingleInstance::becomePrimary()
{
    m_lock = std::make_unique<QLockFile>(m_path + u".lock"_s);
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    if (!listen()) {
        std::fprintf(
            stderr, "⚠️ cannot listen on %s: %s\n", qPrintable(m_path), qPrintable(m_server->errorString()));
        // Still the only instance (the lock says so); later launches will not reach it.
    }
    return true;
}

bool SingleInstance::listen()
{
    // Holding the lock means no live instance owns the socket: a file there is left from a crash.
    QLocalServer::removeServer(m_path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return m_server->listen(m_path);
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that says nothing useful within a few seconds is dropped.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->property("done").toBool())
                return;
            if (socket->bytesAvailable() < 4)
                return;
            char header[4];
            socket->peek(header, 4);
            const quint32 length = qFromBigEndian<quint32>(header);
            if (length > maximumMessageBytes) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < qint64(4 + length))
                return;
            socket->read(4);
            const QJsonDocument document = QJsonDocument::fromJson(socket->read(length));
            socket->setProperty("done", true);
            if (!document.isArray()) {
                socket->abort();
                return;
            }
            QStringList arguments;
            for (const QJsonValue &value : document.array())
                arguments.append(value.toString());
            socket->write(&acknowledgement, 1);
            socket->flush();
            emit argumentsReceived(arguments);
        });
    }
}

bool SingleInstance::forward(const QStringList &arguments, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray message = encode(arguments);
    // The running instance may still be starting up (lock taken, not yet listening): retry.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        QEventLoop loop;
        bool acknowledged = false;
        connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(message); });
        connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
            acknowledged = socket.read(1) == QByteArray(1, acknowledgement);
            loop.quit();
        });
        connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
        connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::max<qint64>(deadline.remainingTime(), 1), &loop, &QEventLoop::quit);
        socket.connectToServer(m_path);
        // A missing socket fails at once, before the loop could see the signal.
        if (socket.state() != QLocalSocket::UnconnectedState)
            loop.exec();
        if (acknowledged) {
            socket.disconnectFromServer();
            return true;
        }
        socket.abort();
        QEventLoop pause;
        QTimer::singleShot(
            std::min<qint64>(100, std::max<qint64>(deadline.remainingTime(), 1)), &pause, &QEventLoop::quit);
        pause.exec();
    }
    return false;
}
