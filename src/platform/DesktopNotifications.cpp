#include "platform/DesktopNotifications.h"

#include "model/Clock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAlerts, "corvanta.alerts")

using namespace Qt::Literals::StringLiterals;

DesktopNotifications::DesktopNotifications(QObject *parent) : DesktopNotifications(Presenter(showOnDesktop), parent)
{
}

DesktopNotifications::DesktopNotifications(Presenter presenter, QObject *parent)
    : QObject(parent), m_presenter(std::move(presenter))
{
    m_timer.setInterval(60 * 1000);
    connect(&m_timer, &QTimer::timeout, this, &DesktopNotifications::showDue);
    m_timer.start();
}

void DesktopNotifications::add(const LocalNotificationRequest &request)
{
    m_pending.insert(request.identifier, request);
    // A request for a day that has already begun is shown at once, from the event loop.
    QTimer::singleShot(0, this, &DesktopNotifications::showDue);
}

void DesktopNotifications::removePending(const QStringList &identifiers)
{
    for (const QString &identifier : identifiers)
        m_pending.remove(identifier);
}

int DesktopNotifications::showDue()
{
    const QDate today = Clock::now().toTimeZone(Clock::timeZone()).date();
    int shown = 0;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->fireDate > today) {
            ++it;
            continue;
        }
        const bool done
            = (m_presenter && m_presenter(it->title, it->body)) || (m_fallback && m_fallback(it->title, it->body));
        if (done)
            ++shown;
        else
            qCWarning(lcAlerts).noquote() << "⚠️ no notification service: alert" << it->identifier << "dropped";
        it = m_pending.erase(it);
    }
    return shown;
}

bool DesktopNotifications::showOnDesktop(const QString &title, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = u"org.freedesktop.Notifications"_s;
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service))
        return false;
    QDBusMessage call
        = QDBusMessage::createMethodCall(service, u"/org/freedesktop/Notifications"_s, service, u"Notify"_s);
    call << u"Corvanta"_s << uint(0) << u"corvanta"_s << title << body << QStringList() << QVariantMap() << int(-1);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage;
}
