#include "platform/DesktopNotifications.h"

#include "platform/NotificationBus.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QThread>

Q_LOGGING_CATEGORY(lcAlerts, "corvanta.alerts")

using namespace Qt::Literals::StringLiterals;

DesktopNotifications::DesktopNotifications(QObject *parent) : QObject(parent)
{
}

DesktopNotifications::DesktopNotifications(Presenter presenter, QObject *parent)
    : QObject(parent), m_presenter(std::move(presenter))
{
}

DesktopNotifications::~DesktopNotifications()
{
    if (!m_thread)
        return;
    // A post under way ends within its time-out; what it reports is dropped with this object.
    m_thread->quit();
    m_thread->wait();
    delete m_bus;
    delete m_thread;
}

NotificationBus &DesktopNotifications::bus()
{
    if (!m_bus) {
        NotificationBus::Callbacks callbacks;
        callbacks.posted = [this](const QString &identifier, uint id, int generation) {
            posted(identifier, id, generation);
        };
        callbacks.notPosted = [this](const LocalNotification &notification) { notPosted(notification); };
        callbacks.actionInvoked = [this](uint id, const QString &action) {
            const auto found = m_identifiers.constFind(id);
            if (found != m_identifiers.cend() && action == u"default"_s)
                emit activated(*found);
        };
        callbacks.closed = [this](uint id) { forget(id); };
        m_bus = new NotificationBus(this, std::move(callbacks));
        m_thread = new QThread;
        m_thread->setObjectName(u"desktop notifications"_s);
        m_bus->moveToThread(m_thread);
        m_thread->start();
    }
    return *m_bus;
}

void DesktopNotifications::show(const LocalNotification &notification)
{
    if (m_presenter) {
        if (!m_presenter(notification))
            notPosted(notification);
        return;
    }
    NotificationBus *target = &bus();
    const uint replaces = m_ids.value(notification.identifier, 0);
    const int generation = m_generation;
    QMetaObject::invokeMethod(
        target, [target, notification, replaces, generation] { target->post(notification, replaces, generation); },
        Qt::QueuedConnection);
}

void DesktopNotifications::withdrawAll()
{
    ++m_generation;
    if (!m_bus || m_identifiers.isEmpty())
        return;
    const QList<uint> ids = m_identifiers.keys();
    m_ids.clear();
    m_identifiers.clear();
    QMetaObject::invokeMethod(m_bus, [target = m_bus, ids] { target->close(ids); }, Qt::QueuedConnection);
}

void DesktopNotifications::posted(const QString &identifier, uint id, int generation)
{
    if (generation != m_generation) {
        // Shown for whoever was signed in before the withdrawal: it goes as well.
        QMetaObject::invokeMethod(m_bus, [target = m_bus, id] { target->close({id}); }, Qt::QueuedConnection);
        return;
    }
    if (const uint previous = m_ids.value(identifier, 0); previous && previous != id)
        m_identifiers.remove(previous);
    m_ids.insert(identifier, id);
    m_identifiers.insert(id, identifier);
}

void DesktopNotifications::notPosted(const LocalNotification &notification)
{
    if (m_fallback && m_fallback(notification))
        return;
    qCWarning(lcAlerts).noquote() << "⚠️ no notification service: alert" << notification.identifier << "dropped";
}

void DesktopNotifications::forget(uint id)
{
    const auto found = m_identifiers.constFind(id);
    if (found == m_identifiers.cend())
        return;
    if (m_ids.value(*found) == id)
        m_ids.remove(*found);
    m_identifiers.erase(found);
}
