#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// One pending alert: shown on `fireDate` (at the start of that day, local time) unless removed.
// A request with the identifier of a pending one replaces it.
struct LocalNotificationRequest {
    QString identifier;
    QString title;
    QString body;
    QDate fireDate;
    bool playsDefaultSound = true;

    friend bool operator==(const LocalNotificationRequest &, const LocalNotificationRequest &) = default;
};

// Alerts the application schedules for later (due maintenance). The desktop implementation shows
// them through the desktop's notification service while the application runs; tests record the
// requests. Implementations never report failures to the caller: an alert that cannot be shown
// is dropped, as a denied permission would drop it.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    virtual void requestAuthorization() { }
    virtual void add(const LocalNotificationRequest &request) = 0;
    virtual void removePending(const QStringList &identifiers) = 0;
};

// Schedules nothing (no notification service available).
class NullLocalNotifications final : public LocalNotifications {
public:
    void add(const LocalNotificationRequest &) override { }
    void removePending(const QStringList &) override { }
};
