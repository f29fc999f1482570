#pragma once

#include "platform/LocalNotifications.h"

#include <QHash>
#include <QObject>

#include <functional>

class NotificationBus;
class QThread;

// Shows the application's alerts on the desktop as they come due.
//
// They go to the desktop's notification service (org.freedesktop.Notifications on the session
// bus) unless a presenter is given. The bus is reached from a thread of its own, started with the
// first alert, so that neither connecting to it nor a slow or missing service ever holds the
// window; what the service answers comes back to this object's thread. An alert the service does
// not take (no service on the bus, or a post that fails or gets no answer in time) is logged and
// dropped, as a desktop that refuses notifications drops them: it is never reported as shown, and
// the store does not offer it again. Clicking a notification (its default action) is reported as
// activated(identifier); withdrawAll() closes every notification still shown.
class DesktopNotifications final : public QObject, public LocalNotifications {
    Q_OBJECT
public:
    using Presenter = std::function<bool(const LocalNotification &notification)>;

    explicit DesktopNotifications(QObject *parent = nullptr);
    // For tests: `presenter` shows each alert at once, in place of the desktop's service, and
    // returns whether it did.
    explicit DesktopNotifications(Presenter presenter, QObject *parent = nullptr);
    ~DesktopNotifications() override;

    // Offered each alert that was not taken, before it is dropped; true: it was shown. The
    // application sets none.
    void setFallbackPresenter(Presenter presenter) { m_fallback = std::move(presenter); }

    void show(const LocalNotification &notification) override;
    void withdrawAll() override;

signals:
    void activated(const QString &identifier);

private:
    NotificationBus &bus();
    void posted(const QString &identifier, uint id, int generation);
    void notPosted(const LocalNotification &notification);
    void forget(uint id);

    Presenter m_presenter;
    Presenter m_fallback;
    QThread *m_thread = nullptr;
    NotificationBus *m_bus = nullptr; // lives on m_thread
    // The notifications on the desktop now: the service's id by identifier, and back.
    QHash<QString, uint> m_ids;
    QHash<uint, QString> m_identifiers;
    // Raised by withdrawAll(): a notification posted before it and answered after it is closed.
    int m_generation = 0;
};
