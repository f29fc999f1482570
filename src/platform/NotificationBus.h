#pragma once

#include "platform/LocalNotifications.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The desktop's notification service (org.freedesktop.Notifications on the session bus) as seen
// from the thread DesktopNotifications gives it. Every call here may wait for the bus — connecting
// to it, asking the service's capabilities, posting a notification (at most two seconds) — so this
// object lives on that thread alone, and it reports back through the callbacks it was made with,
// which run on the thread that made it.
class NotificationBus final : public QObject {
    Q_OBJECT
public:
    struct Callbacks {
        // The service took the notification posted with `token` and gave it `id`.
        std::function<void(const QString &identifier, uint id, int token)> posted;
        // There is no service, or it refused the notification.
        std::function<void(const LocalNotification &notification)> notPosted;
        // The user chose `action` ("default": clicked the notification) of the notification `id`.
        std::function<void(uint id, const QString &action)> actionInvoked;
        // The notification `id` left the desktop (expired, dismissed or closed).
        std::function<void(uint id)> closed;
    };

    // `callbacks` run on the thread of `owner`, and only while `owner` lives.
    NotificationBus(QObject *owner, Callbacks callbacks);

    // Posts `notification`, replacing the one the service knows as `replacesID` (0: none);
    // `token` comes back with its id.
    void post(const LocalNotification &notification, uint replacesID, int token);
    // Closes the notifications the service knows by these ids.
    void close(const QList<uint> &ids);

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onNotificationClosed(uint id, uint reason);

private:
    // Connects to the bus, listens for the service's signals and learns whether it takes markup;
    // false without a bus.
    bool ready();
    void report(std::function<void()> call);

    QObject *m_owner;
    Callbacks m_callbacks;
    bool m_listening = false;
    bool m_knowsCapabilities = false;
    bool m_bodyMarkup = false;
};
