#pragma once

#include "store/DueAlertQueue.h"
#include "store/LocalCacheDatabase.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AppViewModel;
class LocalNotifications;
struct LocalNotification;
struct MaintenanceTask;
struct Vessel;

// The alerts a user's copy keeps, read and decoded on another thread for DueAlerts::load(): each
// row's slot and what it reads as (nothing where it does not read).
struct StoredDueAlerts {
    bool failed = false; // the read failed: load() reads the copy itself
    bool stored = false; // the copy keeps alerts under the user's key (maybe none)
    QList<std::pair<qint64, std::optional<std::pair<QUuid, qint64>>>> rows;
};

// The due-date alerts of the loaded user's open tasks, kept the way a desktop keeps scheduled
// notifications.
//
// A task's alert fires once, at the start of its due day in the calendar's zone (Clock), while the
// application runs: the desktop then shows "Maintenance due: <title>" with the task's own vessel
// and, for an hour target, its meter, as the task reads at that moment. An alert asked for a day
// that has already begun never fires (a task added, edited or pulled with a past due date).
//
// The pending alerts are kept in the user's local copy, one row per alert under
// "<user>_due_alerts", written in the same transaction as the records that moved them, so they are
// there again after a restart. One whose moment passed while the application was closed (or its
// user signed out) is shown once when the copy is next loaded; more than three such are shown as
// one notification that counts them ("5 maintenance tasks are due") and opens the task screen.
//
// Scheduling, moving or removing one alert costs work for that alert alone: a look-up by task id
// and its place in a heap ordered by due moment (DueAlertQueue). One timer waits for the earliest
// alert, at most a minute at a time, so that a suspended computer or a changed clock is noticed.
//
// An alert shown on the desktop stays there until the user dismisses it, unless its task is done,
// deleted or moved to another day (here or by a pull): then the store withdraws it (withdraw()).
// Main thread only.
class DueAlerts final : public QObject {
    Q_OBJECT
public:
    // The suffix of the user's key under which the local copy keeps the pending alerts.
    static inline const QString storedSuffix = QStringLiteral("_due_alerts");
    // The identifier of the notification that stands for many missed alerts.
    static inline const QString summaryIdentifier = QStringLiteral("dueTasksSummary");
    // More alerts than this missed at once are shown as one summary.
    static constexpr int mostShownOneByOne = 3;

    DueAlerts(const AppViewModel &store, LocalCacheDatabase &cache, LocalNotifications &desktop,
        QObject *parent = nullptr);
    ~DueAlerts() override;
    DueAlerts(const DueAlerts &) = delete;
    DueAlerts &operator=(const DueAlerts &) = delete;

    // The alert of a task due at `due`, replacing the task's pending one. Nothing is kept while no
    // user's alerts are loaded.
    void schedule(const QUuid &taskID, const QDateTime &due);
    // The same for many tasks at once (a pull): the day's start is read and the timer set once for
    // them all rather than once per task.
    void schedule(const QList<std::pair<QUuid, QDateTime>> &alerts);
    void remove(const QList<QUuid> &taskIDs);
    // Takes the alerts of these tasks off the desktop where this run showed them; a look-up per
    // task, and nothing at all while none is shown.
    void withdraw(const QList<QUuid> &taskIDs);
    bool isShown(const QUuid &taskID) const { return m_shown.contains(taskID); }
    // Room for `count` pending alerts, before a pull schedules many.
    void reserve(qsizetype count);

    bool isPending(const QUuid &taskID) const { return m_pending.contains(taskID); }
    // The day a pending alert fires on, in the calendar's zone.
    std::optional<QDate> pendingDay(const QUuid &taskID) const;
    qsizetype pendingCount() const { return m_pending.size(); }
    QList<QUuid> pendingIDs() const { return m_pending.ids(); }
    // When the next alert fires; none when nothing is pending.
    std::optional<QDateTime> nextMoment() const;

    // Replaces the pending alerts with those kept under `userKey` and shows the ones whose moment
    // passed since. A copy that never kept alerts (one an earlier version wrote) takes one for each
    // open task of the store due after today.
    // `read`: what readStored() read of the same copy meanwhile, where it did not fail.
    void load(const QString &userKey, std::shared_ptr<const StoredDueAlerts> read = {});
    // Reads the alerts kept under `userKey` in the copy at `readerPath` (LocalCacheDatabase::
    // readerPath()), on any thread: at fleet size reading them held the window at start.
    static StoredDueAlerts readStored(const QString &readerPath, const QString &userKey);
    // Takes the loaded user's alerts off the desktop (a sign-out): none fires and none of those
    // shown stays. They stay in the user's copy for the next time it is loaded.
    void unload();
    bool isLoaded() const { return !m_key.isEmpty(); }

    // Shows each pending alert whose moment has come; the timer calls it.
    void showDue();

    // The alerts scheduled, moved or gone since the last save, for a save of the local copy to
    // write with its records: `make` encodes the rows (on the writer thread), `restore` leaves them
    // to the next save after one that failed. None when nothing changed.
    struct PendingWrite {
        std::function<LocalCacheDatabase::Write()> make;
        std::function<void()> restore;
    };
    std::optional<PendingWrite> takeWrite();
    // Writes what changed on its own (the store's saves take it with theirs).
    void save();

    // What the desktop shows for a task's alert.
    static LocalNotification notificationFor(const MaintenanceTask &task, const Vessel *vessel);

private:
    // The first moment of tomorrow in the calendar's zone (ms since the epoch): an alert due before
    // it has its moment today or earlier. Worked out again only when the day or the zone changes.
    qint64 tomorrowStart();
    // The pending alerts due before `before`, taken out of the schedule, earliest first.
    QList<QUuid> takeDue(qint64 before);
    // What the desktop shows for a taken alert; none when its task is gone, done or undated.
    std::optional<LocalNotification> notificationOf(const QUuid &taskID) const;
    void forget(const QUuid &taskID);
    // Keeps the alert of a task due at `moment`, or forgets the task's alert where the moment falls
    // before `tomorrow` (tomorrowStart()); the timer is the caller's to set.
    void put(const QUuid &taskID, qint64 moment, qint64 tomorrow);
    // Sets the timer again when the earliest alert is no longer the one it waited for.
    void followEarliest(std::optional<std::pair<QUuid, qint64>> before);
    std::optional<std::pair<QUuid, qint64>> earliest() const;
    void arm();
    void clear();

    const AppViewModel &m_store;
    LocalCacheDatabase &m_cache;
    LocalNotifications &m_desktop;
    QString m_key; // empty: no user's alerts are loaded
    DueAlertQueue m_pending;
    qint64 m_nextSlot = 1;
    // What the next save writes: the rows of these alerts (those still pending), and the removal
    // of these rows.
    QList<QUuid> m_unsaved;
    QList<qint64> m_unsavedDeletes;
    bool m_registerKey = false; // the copy must learn the key even with no alert in it
    struct Today {
        qint64 start = 0;
        qint64 tomorrow = 0;
        QTimeZone zone;
    } m_today;
    QTimer m_timer;
    // The tasks whose alerts this run put on the desktop (those shown one by one).
    QSet<QUuid> m_shown;
};
