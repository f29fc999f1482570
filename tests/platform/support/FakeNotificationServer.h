#pragma once

#include "PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTimer>
#include <QVariantMap>

// A desktop's notification service on a private session bus (PrivateSessionBus), answering from the test's main thread
// on a connection of its own: a notifier that called the bus from that thread and waited would never hear it answer. It
// can answer late (answerDelayMs), as a busy or slow server does.
class FakeNotificationServer final : public QDBusVirtualObject {
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");

    struct Call {
        QString application;
        uint replaces;
        QString title;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Call> calls;
    QList<uint> closed;
    QStringList capabilities {QStringLiteral("body"), QStringLiteral("actions")};
    uint lastID = 40;
    int answerDelayMs = 0; // how much later than asked it answers Notify

    ~FakeNotificationServer() override { stop(); }

    // Starts the bus and makes it this process's session bus, before anything reaches for one;
    // false without a dbus-daemon.
    bool startBus() { return m_bus.start(); }
    // Takes the service's name on the bus, and gives it up.
    bool serve()
    {
        return bus().registerVirtualObject(path, this, QDBusConnection::SingleNode) && bus().registerService(service);
    }
    void leave()
    {
        if (!m_bus.isRunning())
            return;
        bus().unregisterService(service);
        bus().unregisterObject(path);
    }
    void stop()
    {
        leave();
        m_bus.stop();
    }

    // What the service sends when the user clicks a notification ("default") or it leaves.
    bool click(uint id, const QString &action = QStringLiteral("default"))
    {
        return emitSignal(QStringLiteral("ActionInvoked"), {id, action});
    }
    bool dismiss(uint id) { return emitSignal(QStringLiteral("NotificationClosed"), {id, 2u}); }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QList<QVariant> args = message.arguments();
        if (message.member() == QLatin1StringView("GetCapabilities")) {
            connection.send(message.createReply(QVariant(capabilities)));
            return true;
        }
        if (message.member() == QLatin1StringView("Notify") && args.size() == 8) {
            const uint replaces = args[1].toUInt();
            calls.append({args[0].toString(), replaces, args[3].toString(), args[4].toString(), args[5].toStringList(),
                qdbus_cast<QVariantMap>(args[6])});
            const uint id = replaces ? replaces : ++lastID;
            const QDBusMessage reply = message.createReply(QVariant(id));
            if (answerDelayMs > 0) {
                QTimer::singleShot(answerDelayMs, [connection, reply] { connection.send(reply); });
            } else {
                connection.send(reply);
            }
            return true;
        }
        if (message.member() == QLatin1StringView("CloseNotification") && args.size() == 1) {
            closed.append(args[0].toUInt());
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    QDBusConnection bus() const { return m_bus.peer(); }
    bool emitSignal(const QString &name, const QVariantList &arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, service, name);
        signal.setArguments(arguments);
        return bus().send(signal);
    }

    PrivateSessionBus m_bus {QStringLiteral("fake-notifications")};
};
