#pragma once

#include "platform/LocalNotifications.h"
#include "platform/NotificationBus.h"

#include <QHash>
#include <QObject>

#include <functional>

class QThread;

// Shows the application's alerts on the desktop as they come due.
//
// They go to the desktop's notification service (org.freedesktop.Notifications on the session
// bus) unless a presenter is given. The bus is reached from a thread of its own, started with the
// first alert, so that neither connecting to it nor a slow or missing service ever holds the
// window; what the service answers comes back to this object's thread, however late. An alert the
// service does not take (no service on the bus, a post it refuses or never answers) is logged and
// dropped, as a desktop that refuses notifications drops them: it is never reported as shown, and
// the store does not offer it again; a service slow to answer is logged as slow, and its answer
// still taken. Clicking a notification (its default action) is reported as
// activated(identifier); withdraw() closes the notification of one identifier, withdrawAll()
// every one still shown, also those whose post is still waiting for the service's answer.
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
    void withdraw(const QString &identifier) override;
    void withdrawAll() override;

signals:
    void activated(const QString &identifier);

private:
    NotificationBus &bus();
    void posted(const QString &identifier, uint id, quint64 serial);
    void notPosted(const LocalNotification &notification, quint64 serial, NotificationBus::Failure failure);
    void forget(uint id);
    // One post of `identifier` answered; whether it was withdrawn since it was made.
    bool settle(const QString &identifier, quint64 serial);
    void closeLater(const QList<uint> &ids);

    Presenter m_presenter;
    Presenter m_fallback;
    QThread *m_thread = nullptr;
    NotificationBus *m_bus = nullptr; // lives on m_thread
    // The notifications on the desktop now: the service's id by identifier, and back.
    QHash<QString, uint> m_ids;
    QHash<uint, QString> m_identifiers;
    // Every post has a serial number. The posts not answered yet, by identifier; and the last
    // serial withdrawn, for one identifier or for all: a post answered after its withdrawal is
    // closed at once.
    quint64 m_serial = 0;
    QHash<QString, int> m_waiting;
    QHash<QString, quint64> m_withdrawnUpTo;
    quint64 m_allWithdrawnUpTo = 0;
};
