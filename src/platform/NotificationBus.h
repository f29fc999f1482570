#pragma once

#include "platform/LocalNotifications.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The desktop's notification service (org.freedesktop.Notifications on the session bus) as seen
// from the thread DesktopNotifications gives it. Connecting to the bus may wait as long as the
// bus does, so this object lives on that thread alone; the calls to the service are sent without
// waiting for their answers, which come back on that thread as they arrive, however late. It
// reports back through the callbacks it was made with, which run on the thread that made it.
class NotificationBus final : public QObject {
    Q_OBJECT
public:
    // Why a notification was not shown.
    enum class Failure {
        noService, // no session bus, or nobody owns the service's name
        noAnswer, // the service took the call and never answered it
        refused, // the service answered with an error
    };

    struct Callbacks {
        // The service took the notification posted with `serial` and gave it `id`.
        std::function<void(const QString &identifier, uint id, quint64 serial)> posted;
        // The notification posted with `serial` was not shown.
        std::function<void(const LocalNotification &notification, quint64 serial, Failure failure)> notPosted;
        // The service has not answered the notification posted with `serial` after slowAfterMs; its
        // answer may still come.
        std::function<void(const QString &identifier, quint64 serial)> slow;
        // The user chose `action` ("default": clicked the notification) of the notification `id`.
        std::function<void(uint id, const QString &action)> actionInvoked;
        // The notification `id` left the desktop (expired, dismissed or closed).
        std::function<void(uint id)> closed;
    };

    // An answer later than this is reported as slow.
    static constexpr int slowAfterMs = 2000;
    // A notification the service has not answered after this long is given up.
    static constexpr int givenUpAfterMs = 25'000;

    // `callbacks` run on the thread of `owner`, and only while `owner` lives.
    NotificationBus(QObject *owner, Callbacks callbacks);

    // Posts `notification`, replacing the one the service knows as `replacesID` (0: none);
    // `serial` comes back with its outcome.
    void post(const LocalNotification &notification, uint replacesID, quint64 serial);
    // Closes the notifications the service knows by these ids.
    void close(const QList<uint> &ids);

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Post {
        LocalNotification notification;
        uint replacesID = 0;
        quint64 serial = 0;
        qint64 askedAt = 0; // ms, on the thread's clock
    };
    // The session bus, connected on first use, listening for the service's signals; none without
    // a bus.
    std::optional<QDBusConnection> bus();
    // Asks whether the service reads markup in the body; the posts wait for the answer.
    void askCapabilities(QDBusConnection bus);
    void send(QDBusConnection bus, const Post &post);
    static Failure failureOf(const QString &errorName);
    void report(std::function<void()> call);

    QObject *m_owner;
    Callbacks m_callbacks;
    bool m_listening = false;
    bool m_knowsCapabilities = false;
    bool m_asking = false;
    bool m_bodyMarkup = false;
    QList<Post> m_waiting; // posts waiting for the service's capabilities
};
