#include "platform/NotificationBus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;

// Servers that take markup in the body read "&", "<" and ">" as markup; task titles and vessel
// names are the user's text and are shown as typed.
QString escapedMarkup(const QString &text)
{
    return text.toHtmlEscaped();
}

// When each post was asked for, on one clock for the thread: a post waiting for the service's
// capabilities has waited that long already when it is sent.
qint64 now()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}
} // namespace

NotificationBus::NotificationBus(QObject *owner, Callbacks callbacks) : m_owner(owner), m_callbacks(std::move(callbacks))
{
}

std::optional<QDBusConnection> NotificationBus::bus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    if (!m_listening) {
        m_listening = true;
        bus.connect(service, path, service, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
        bus.connect(service, path, service, u"NotificationClosed"_s, this, SLOT(onNotificationClosed(uint, uint)));
    }
    return bus;
}

NotificationBus::Failure NotificationBus::failureOf(const QString &errorName)
{
    // Nobody on the bus owns the service's name.
    static const QStringList missing {u"org.freedesktop.DBus.Error.ServiceUnknown"_s,
        u"org.freedesktop.DBus.Error.NameHasNoOwner"_s, u"org.freedesktop.DBus.Error.Disconnected"_s,
        u"org.freedesktop.DBus.Error.NoServer"_s};
    // The service has the call and did not answer it in time.
    static const QStringList silent {u"org.freedesktop.DBus.Error.NoReply"_s, u"org.freedesktop.DBus.Error.Timeout"_s,
        u"org.freedesktop.DBus.Error.TimedOut"_s};
    // Nor could the bus start the one it knows of.
    if (missing.contains(errorName) || errorName.startsWith(u"org.freedesktop.DBus.Error.Spawn."_s))
        return Failure::noService;
    if (silent.contains(errorName))
        return Failure::noAnswer;
    return Failure::refused;
}

void NotificationBus::post(const LocalNotification &notification, uint replacesID, quint64 serial)
{
    const std::optional<QDBusConnection> connection = bus();
    if (!connection) {
        report([done = m_callbacks.notPosted, notification, serial] { done(notification, serial, Failure::noService); });
        return;
    }
    Post post {notification, replacesID, serial, now()};
    if (!m_knowsCapabilities) {
        m_waiting.append(std::move(post));
        askCapabilities(*connection);
        return;
    }
    send(*connection, post);
}

void NotificationBus::askCapabilities(QDBusConnection bus)
{
    if (m_asking)
        return;
    m_asking = true;
    auto *watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(QDBusMessage::createMethodCall(service, path, service, u"GetCapabilities"_s), slowAfterMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, bus, watcher] {
        watcher->deleteLater();
        m_asking = false;
        const QDBusMessage reply = watcher->reply();
        const QList<Post> waiting = std::exchange(m_waiting, {});
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            m_knowsCapabilities = true;
            m_bodyMarkup = reply.arguments().constFirst().toStringList().contains(u"body-markup"_s);
        } else if (failureOf(reply.errorName()) == Failure::noService) {
            for (const Post &post : waiting) {
                report([done = m_callbacks.notPosted, notification = post.notification, serial = post.serial] {
                    done(notification, serial, Failure::noService);
                });
            }
            return;
        }
        // A service slow to say what it reads gets these as plain text, and is asked again with
        // the next notification.
        for (const Post &post : waiting)
            send(bus, post);
    });
}

void NotificationBus::send(QDBusConnection bus, const Post &post)
{
    const LocalNotification &notification = post.notification;
    QVariantMap hints;
    hints.insert(u"desktop-entry"_s, u"corvanta"_s);
    if (!notification.playsDefaultSound)
        hints.insert(u"suppress-sound"_s, true);
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, u"Notify"_s);
    call << u"Corvanta"_s << post.replacesID << u"corvanta"_s << notification.title
         << (m_bodyMarkup ? escapedMarkup(notification.body) : notification.body)
         << QStringList({u"default"_s, u"Open"_s}) << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, givenUpAfterMs), this);
    // Late is not missing: the answer is still taken when it comes.
    auto *late = new QTimer(watcher);
    late->setSingleShot(true);
    late->setInterval(int(std::max<qint64>(0, slowAfterMs - (now() - post.askedAt))));
    connect(late, &QTimer::timeout, this, [this, identifier = notification.identifier, serial = post.serial] {
        report([done = m_callbacks.slow, identifier, serial] { done(identifier, serial); });
    });
    late->start();
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, post] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            const uint id = reply.arguments().constFirst().toUInt();
            report([done = m_callbacks.posted, identifier = post.notification.identifier, id, serial = post.serial] {
                done(identifier, id, serial);
            });
        } else {
            report([done = m_callbacks.notPosted, notification = post.notification, serial = post.serial,
                       failure = failureOf(reply.errorName())] { done(notification, serial, failure); });
        }
    });
}

void NotificationBus::close(const QList<uint> &ids)
{
    const std::optional<QDBusConnection> connection = bus();
    if (ids.isEmpty() || !connection)
        return;
    for (const uint id : ids) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, u"CloseNotification"_s);
        call << id;
        connection->send(call);
    }
}

void NotificationBus::onActionInvoked(uint id, const QString &action)
{
    report([invoked = m_callbacks.actionInvoked, id, action] { invoked(id, action); });
}

void NotificationBus::onNotificationClosed(uint id, uint)
{
    report([closed = m_callbacks.closed, id] { closed(id); });
}

// Runs `call` on the owner's thread; a call still queued when the owner goes is dropped with it.
void NotificationBus::report(std::function<void()> call)
{
    QMetaObject::invokeMethod(m_owner, std::move(call), Qt::QueuedConnection);
}
