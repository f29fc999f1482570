#include "platform/NotificationCenter.h"

#include <QMutexLocker>

namespace {
std::unique_ptr<NotificationCenter> &sharedInstance()
{
    static std::unique_ptr<NotificationCenter> instance;
    return instance;
}

QMutex &sharedMutex()
{
    static QMutex mutex;
    return mutex;
}
} // namespace

NotificationCenter::NotificationCenter(QObject *parent) : QObject(parent)
{
}

NotificationCenter::~NotificationCenter() = default; // the channels are children

NotificationCenter &NotificationCenter::shared()
{
    QMutexLocker lock(&sharedMutex());
    auto &instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<NotificationCenter>();
    return *instance;
}

void NotificationCenter::setShared(std::unique_ptr<NotificationCenter> center)
{
    std::unique_ptr<NotificationCenter> old;
    {
        QMutexLocker lock(&sharedMutex());
        old = std::exchange(sharedInstance(), std::move(center));
    }
    // Destroyed outside the lock: an observer's slot may ask for the shared centre meanwhile.
}

void NotificationCenter::post(const QString &name, const QVariantMap &userInfo, QObject *object)
{
    // Nobody has observed this name yet: nothing to deliver, and no channel is made for it.
    if (notification_detail::Channel *c = existingChannel(name))
        emit c->posted(Notification {name, object, userInfo});
}

void NotificationCenter::removeObserver(const QObject *observer)
{
    QMutexLocker lock(&m_mutex);
    for (notification_detail::Channel *c : std::as_const(m_channels))
        QObject::disconnect(c, nullptr, observer, nullptr);
}

void NotificationCenter::removeObserver(const QObject *observer, const QString &name)
{
    if (notification_detail::Channel *c = existingChannel(name))
        QObject::disconnect(c, nullptr, observer, nullptr);
}

notification_detail::Channel *NotificationCenter::channel(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    notification_detail::Channel *&c = m_channels[name];
    if (!c) {
        c = new notification_detail::Channel;
        // Channels live in the centre's thread; moving first keeps parent and child together.
        c->moveToThread(thread());
        c->setParent(this);
    }
    return c;
}

notification_detail::Channel *NotificationCenter::existingChannel(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    return m_channels.value(name);
}
