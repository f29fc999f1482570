/*
 * Posts alerts to the desktop's notification service through a bus object on its own thread, and
 * tracks which are shown. show() queues a post under a new serial number; the answer comes back
 * through posted() or notPosted(), and both pass through settle() to learn whether the alert was
 * withdrawn meanwhile. The id maps, counters and withdrawal marks are touched only by this
 * object's methods and callbacks, never by the closures queued to the bus. With a presenter set,
 * show() bypasses all of this.
 */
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
    // Posts still waiting for their answers are dropped with this object. A thread still held by
    // a bus that never answered its connection is left to the end of the process.
    m_thread->quit();
    // Deleting a QThread that is still running aborts the program, so after a second without an
    // end both objects are left alone. Once it has stopped, the bus can be deleted from this
    // thread.
    if (!m_thread->wait(1000))
        return;
    delete m_bus;
    delete m_thread;
}

NotificationBus &DesktopNotifications::bus()
{
    if (!m_bus) {
        NotificationBus::Callbacks callbacks;
        callbacks.posted
            = [this](const QString &identifier, uint id, quint64 serial) { posted(identifier, id, serial); };
        callbacks.notPosted = [this](const LocalNotification &notification, quint64 serial,
                                  NotificationBus::Failure failure) { notPosted(notification, serial, failure); };
        callbacks.slow = [](const QString &identifier, quint64) {
            qCWarning(lcAlerts).noquote() << "⚠️ the notification service is slow: alert" << identifier
                                          << "not answered after" << NotificationBus::slowAfterMs / 1000 << "s";
        };
        callbacks.actionInvoked = [this](uint id, const QString &action) {
            // Ids no longer in the map, such as those of withdrawn alerts, are ignored, and so are
            // actions other than the default one.
            const auto found = m_identifiers.constFind(id);
            if (found != m_identifiers.cend() && action == u"default"_s)
                emit activated(*found);
        };
        callbacks.closed = [this](uint id) { forget(id); };
        m_bus = new NotificationBus(this, std::move(callbacks));
        // Created without a parent: a parent would delete it even when the destructor had to leave
        // it running.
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
        // The fallback is tried only if the presenter returns false; the warning needs both to
        // fail.
        if (!m_presenter(notification) && !(m_fallback && m_fallback(notification)))
            qCWarning(lcAlerts).noquote()
                << "⚠️ no notification service: alert" << notification.identifier << "dropped";
        return;
    }
    NotificationBus *target = &bus();
    // 0 means nothing is shown for this identifier; otherwise the service is asked to replace that
    // notification.
    const uint replaces = m_ids.value(notification.identifier, 0);
    const quint64 serial = ++m_serial;
    // Counted before queuing, so a withdraw() straight after show() already sees the post as
    // pending.
    ++m_waiting[notification.identifier];
    // The closure runs on the bus thread, so it carries copies and the bus pointer and does not
    // use this object's maps.
    QMetaObject::invokeMethod(
        target, [target, notification, replaces, serial] { target->post(notification, replaces, serial); },
        Qt::QueuedConnection);
}

void DesktopNotifications::withdraw(const QString &identifier)
{
    // The mark covers posts made so far, not later ones. Show as serial 1, withdraw, show again as
    // serial 2: the answer to 1 is closed, while 2 stays on the desktop.
    if (m_waiting.contains(identifier))
        m_withdrawnUpTo.insert(identifier, m_serial);
    const uint id = m_ids.take(identifier);
    // The service never hands out id 0, so it can stand for "not shown".
    if (!id)
        return;
    m_identifiers.remove(id);
    closeLater({id});
}

void DesktopNotifications::withdrawAll()
{
    // Set before the early return, because posts may still be unanswered when nothing is shown
    // yet. One number covers every identifier, and serials start at 1, so the initial 0 withdraws
    // nothing.
    m_allWithdrawnUpTo = m_serial;
    if (!m_bus || m_identifiers.isEmpty())
        return;
    // Copied before the maps are cleared, since the close request needs the ids.
    const QList<uint> ids = m_identifiers.keys();
    m_ids.clear();
    m_identifiers.clear();
    closeLater(ids);
}

void DesktopNotifications::closeLater(const QList<uint> &ids)
{
    if (m_bus)
        QMetaObject::invokeMethod(
            m_bus, [target = m_bus, ids] { target->close(ids); }, Qt::QueuedConnection);
}

bool DesktopNotifications::settle(const QString &identifier, quint64 serial)
{
    // Must be read before the cleanup below, which may erase the mark it depends on.
    const bool withdrawn = serial <= m_allWithdrawnUpTo || serial <= m_withdrawnUpTo.value(identifier, 0);
    const auto waiting = m_waiting.find(identifier);
    // Call once per answer. With two posts pending, the first answer lowers the count to 1 and
    // keeps the mark for the second; at 0 both entries go, so the hashes do not grow with old
    // identifiers.
    if (waiting != m_waiting.end() && --*waiting <= 0) {
        m_waiting.erase(waiting);
        m_withdrawnUpTo.remove(identifier);
    }
    return withdrawn;
}

void DesktopNotifications::posted(const QString &identifier, uint id, quint64 serial)
{
    if (settle(identifier, serial)) {
        // Withdrawn before the service answered (its task done, or a sign-out): it goes as well.
        closeLater({id});
        return;
    }
    // When the service answers with a new id, the old one is unlinked so that a late click or
    // close on it no longer reaches this identifier.
    if (const uint previous = m_ids.value(identifier, 0); previous && previous != id)
        m_identifiers.remove(previous);
    m_ids.insert(identifier, id);
    m_identifiers.insert(id, identifier);
}

void DesktopNotifications::notPosted(
    const LocalNotification &notification, quint64 serial, NotificationBus::Failure failure)
{
    // A withdrawn alert must not reach the fallback, which would show it after all.
    if (settle(notification.identifier, serial))
        return;
    if (m_fallback && m_fallback(notification))
        return;
    switch (failure) {
    case NotificationBus::Failure::noService:
        qCWarning(lcAlerts).noquote() << "⚠️ no notification service: alert" << notification.identifier
                                      << "dropped";
        break;
    case NotificationBus::Failure::noAnswer:
        qCWarning(lcAlerts).noquote() << "⚠️ the notification service did not answer: alert"
                                      << notification.identifier << "dropped";
        break;
    case NotificationBus::Failure::refused:
        qCWarning(lcAlerts).noquote() << "⚠️ the notification service refused alert" << notification.identifier;
        break;
    }
}

void DesktopNotifications::forget(uint id)
{
    // After a withdrawal the id is already gone from the map, so a close report for it ends here.
    const auto found = m_identifiers.constFind(id);
    if (found == m_identifiers.cend())
        return;
    // The forward entry is removed only while it still points at this id, so a newer notification
    // of the same identifier stays tracked.
    if (m_ids.value(*found) == id)
        m_ids.remove(*found);
    m_identifiers.erase(found);
}
