#include "platform/NotificationBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMetaObject>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString service = u"org.freedesktop.Notifications"_s;
const QString path = u"/org/freedesktop/Notifications"_s;
constexpr int postTimeoutMs = 2000;

// Servers that take markup in the body read "&", "<" and ">" as markup; task titles and vessel
// names are the user's text and are shown as typed.
QString escapedMarkup(const QString &text)
{
    return text.toHtmlEscaped();
}
} // namespace

NotificationBus::NotificationBus(QObject *owner, Callbacks callbacks) : m_owner(owner), m_callbacks(std::move(callbacks))
{
}

bool NotificationBus::ready()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!m_listening) {
        m_listening = true;
        bus.connect(service, path, service, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
        bus.connect(service, path, service, u"NotificationClosed"_s, this, SLOT(onNotificationClosed(uint, uint)));
    }
    if (!m_knowsCapabilities) {
        const QDBusMessage capabilities = bus.call(
            QDBusMessage::createMethodCall(service, path, service, u"GetCapabilities"_s), QDBus::Block, postTimeoutMs);
        // Without an answer (no service yet) it is asked again with the next notification.
        m_knowsCapabilities = capabilities.type() == QDBusMessage::ReplyMessage && !capabilities.arguments().isEmpty();
        if (m_knowsCapabilities)
            m_bodyMarkup = capabilities.arguments().constFirst().toStringList().contains(u"body-markup"_s);
    }
    return true;
}

void NotificationBus::post(const LocalNotification &notification, uint replacesID, int token)
{
    if (!ready()) {
        report([done = m_callbacks.notPosted, notification] { done(notification); });
        return;
    }
    QVariantMap hints;
    hints.insert(u"desktop-entry"_s, u"corvanta"_s);
    if (!notification.playsDefaultSound)
        hints.insert(u"suppress-sound"_s, true);
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, u"Notify"_s);
    call << u"Corvanta"_s << replacesID << u"corvanta"_s << notification.title
         << (m_bodyMarkup ? escapedMarkup(notification.body) : notification.body)
         << QStringList({u"default"_s, u"Open"_s}) << hints << int(-1);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, postTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        const uint id = reply.arguments().constFirst().toUInt();
        report([done = m_callbacks.posted, identifier = notification.identifier, id, token] { done(identifier, id, token); });
    } else {
        report([done = m_callbacks.notPosted, notification] { done(notification); });
    }
}

void NotificationBus::close(const QList<uint> &ids)
{
    if (ids.isEmpty() || !ready())
        return;
    for (const uint id : ids) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, u"CloseNotification"_s);
        call << id;
        QDBusConnection::sessionBus().send(call);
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
