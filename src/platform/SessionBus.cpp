#include "platform/SessionBus.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <optional>
#include <utility>

namespace {

struct Connection {
    QMutex mutex;
    bool asked = false;
    std::optional<QDBusConnection> bus; // once connecting was tried
    QList<std::pair<QPointer<QObject>, std::function<void(QDBusConnection)>>> waiting;
};

Connection &connection()
{
    static Connection instance;
    return instance;
}

// Runs `ready` on the application's thread if `context` still lives then.
void deliver(QPointer<QObject> context, std::function<void(QDBusConnection)> ready, QDBusConnection bus)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [context = std::move(context), ready = std::move(ready), bus = std::move(bus)] {
            if (context)
                ready(bus);
        },
        Qt::QueuedConnection);
}

} // namespace

namespace SessionBus {

void whenConnected(QObject *context, std::function<void(QDBusConnection bus)> ready)
{
    Connection &c = connection();
    QMutexLocker lock(&c.mutex);
    if (c.bus) {
        const QDBusConnection bus = *c.bus;
        lock.unlock();
        deliver(context, std::move(ready), bus);
        return;
    }
    c.waiting.append({QPointer<QObject>(context), std::move(ready)});
    if (std::exchange(c.asked, true))
        return;
    lock.unlock();
    QThread *thread = QThread::create([] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        Connection &c = connection();
        QMutexLocker lock(&c.mutex);
        c.bus = bus;
        auto waiting = std::exchange(c.waiting, {});
        lock.unlock();
        for (auto &[waitingContext, waitingReady] : waiting)
            deliver(std::move(waitingContext), std::move(waitingReady), bus);
    });
    thread->setObjectName(QStringLiteral("session bus"));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

bool isStillConnecting()
{
    Connection &c = connection();
    QMutexLocker lock(&c.mutex);
    return c.asked && !c.bus;
}

} // namespace SessionBus
