#pragma once

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// A session bus of the test's own: a dbus-daemon that this process takes as its session bus
// (DBUS_SESSION_BUS_ADDRESS), and a connection of its own to it for the peers the test plays.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(QString peerName = QStringLiteral("test-peer")) : m_peerName(std::move(peerName)) { }
    ~PrivateSessionBus() { stop(); }

    // Starts the bus, before anything in the process reaches for a session bus; false without a
    // dbus-daemon. The bus starts no service of its own: what the machine has installed (a keyring,
    // a notification daemon) is not on it.
    bool start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_folder.isValid())
            return false;
        const QString config = m_folder.filePath(QStringLiteral("session.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        file.close();
        m_daemon = std::make_unique<QProcess>();
        m_daemon->start(daemon,
            {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
        if (!m_daemon->waitForStarted() || !m_daemon->waitForReadyRead(10'000))
            return false;
        const QByteArray address = m_daemon->readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return QDBusConnection::connectToBus(QString::fromUtf8(address), m_peerName).isConnected();
    }
    void stop()
    {
        if (!m_daemon)
            return;
        QDBusConnection::disconnectFromBus(m_peerName);
        m_daemon->kill();
        m_daemon->waitForFinished();
        m_daemon.reset();
    }
    bool isRunning() const { return m_daemon != nullptr; }
    // The peers' connection.
    QDBusConnection peer() const { return QDBusConnection(m_peerName); }

private:
    QString m_peerName;
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_daemon;
};
