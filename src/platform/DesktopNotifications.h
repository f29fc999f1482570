#pragma once

#include "platform/LocalNotifications.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

// Shows scheduled alerts while the application runs.
//
// Pending requests are kept in memory; once a minute (and whenever one is added) those whose day
// has begun in the calendar's zone are shown once and forgotten. Showing goes through the
// desktop's notification service (org.freedesktop.Notifications on the session bus) unless a
// presenter is given; when the service is missing the alert is handed to the fallback presenter
// (the application shows it in its tray), else dropped with a log line, never reported as shown.
class DesktopNotifications final : public QObject, public LocalNotifications {
    Q_OBJECT
public:
    using Presenter = std::function<bool(const QString &title, const QString &body)>;

    explicit DesktopNotifications(QObject *parent = nullptr);
    // Tests and the tray fall-back: `presenter` is tried first and returns whether it showed the alert.
    explicit DesktopNotifications(Presenter presenter, QObject *parent = nullptr);

    void setFallbackPresenter(Presenter presenter) { m_fallback = std::move(presenter); }

    void add(const LocalNotificationRequest &request) override;
    void removePending(const QStringList &identifiers) override;

    QList<LocalNotificationRequest> pending() const { return m_pending.values(); }
    // Shows every request that is due now; returns how many were shown.
    int showDue();

    // Sends one alert to the desktop's notification service; false when there is none.
    static bool showOnDesktop(const QString &title, const QString &body);

private:
    Presenter m_presenter;
    Presenter m_fallback;
    QHash<QString, LocalNotificationRequest> m_pending;
    QTimer m_timer;
};
