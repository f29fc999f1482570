#pragma once

#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <utility>

// One posted notification: its name, the object that posted it (may be null) and its user
// information.
struct Notification {
    QString name;
    QPointer<QObject> object;
    QVariantMap userInfo;
};

namespace notification_detail {
// Carries the notifications of one name; observers are connected to its signal, so Qt removes a
// connection when its observer is destroyed and delivers across threads in the observer's thread.
class Channel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void posted(const Notification &notification);
};
} // namespace notification_detail

// Named notifications between parts of the application that must not know each other (a screen
// asks for a sync run without holding the sync engine).
//
// Observers are QObjects: a handler runs in the observer's thread (at once when the poster is in
// the same thread) and never after the observer is destroyed. Posting a name nobody observes does
// nothing. The shared centre is created on first use; tests replace or reset it.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    explicit NotificationCenter(QObject *parent = nullptr);
    ~NotificationCenter() override;

    static NotificationCenter &shared();
    static NotificationCenter &defaultCenter() { return shared(); }
    // Replaces the shared centre (nullptr: a fresh one is made at the next use). Observers of the
    // old centre are disconnected with it.
    static void setShared(std::unique_ptr<NotificationCenter> center);
    static void resetShared() { setShared(nullptr); }

    void post(const QString &name, const QVariantMap &userInfo = {}, QObject *object = nullptr);

    // Runs `handler` for every notification of `name` while `observer` lives. The handler takes a
    // const Notification & or nothing. Returns the connection, for removing this one observation.
    template <typename Handler>
    QMetaObject::Connection observe(const QString &name, const QObject *observer, Handler &&handler)
    {
        return connect(channel(name), &notification_detail::Channel::posted, observer, std::forward<Handler>(handler));
    }

    // Ends the observations of `observer`: of every name, or of one name.
    void removeObserver(const QObject *observer);
    void removeObserver(const QObject *observer, const QString &name);
    static bool removeObservation(const QMetaObject::Connection &connection) { return QObject::disconnect(connection); }

private:
    notification_detail::Channel *channel(const QString &name);
    notification_detail::Channel *existingChannel(const QString &name) const;

    mutable QMutex m_mutex; // posting is allowed from any thread
    QHash<QString, notification_detail::Channel *> m_channels;
};
