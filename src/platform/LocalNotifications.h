#pragma once

#include <QString>
#include <QtGlobal>

// One notification to show now: an alert that has come due, or the summary of several.
// A notification shown with the identifier of one still on the desktop replaces it.
struct LocalNotification {
    QString identifier;
    QString title;
    QString body;
    bool playsDefaultSound = true;

    friend bool operator==(const LocalNotification &, const LocalNotification &) = default;
};

// Where the application's alerts appear. The store decides when an alert is due (store/DueAlerts)
// and hands it here at that moment; the desktop implementation posts it to the desktop's
// notification service, tests record it. Implementations return at once, never wait for the
// desktop and never report failures to the caller: an alert that cannot be shown is dropped, as a
// denied permission would drop it.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    virtual void requestAuthorization() { }
    virtual void show(const LocalNotification &notification) = 0;
    // Takes the notification shown with `identifier` off the desktop, if it is still there (the
    // task it was about was done, deleted or moved to another day).
    virtual void withdraw(const QString &identifier) { Q_UNUSED(identifier) }
    // Takes every notification shown so far off the desktop (a sign-out).
    virtual void withdrawAll() = 0;
};

// Shows nothing (no notification service available).
class NullLocalNotifications final : public LocalNotifications {
public:
    void show(const LocalNotification &) override { }
    void withdrawAll() override { }
};
