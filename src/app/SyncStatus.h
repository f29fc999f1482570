#pragma once

#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class LocalCacheStatus;
class SyncManager;

// What the header bar shows of the data's state: whether a sync run is in progress, when the last
// good run ended, the failure of the last run in the user's words (kept until a run succeeds,
// however many runs fail in between) and whether saving the local copy fails. The sync engine and the local copy report into
// the shared instance (follow()); the shell only reads it.
class SyncStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static SyncStatus &shared();
    static void setShared(std::unique_ptr<SyncStatus> status);

    bool isSyncing() const { return m_isSyncing; }
    // The rows the run in progress has fetched of those it wants so far (SyncManager::rowsReceived);
    // nothing while it wants none.
    struct Rows {
        qsizetype received = 0;
        qsizetype wanted = 0;
    };
    std::optional<Rows> rows() const { return m_rows; }
    std::optional<QDateTime> lastSyncDate() const { return m_lastSyncDate; }
    // The failure text of the last run that failed; nothing once a run has succeeded since.
    std::optional<QString> lastError() const { return m_lastError; }
    // Why saving the local copy fails; nothing while saves succeed.
    std::optional<QString> saveError() const { return m_saveError; }

    void setSyncing(bool value);
    // A run succeeded at `value`: its failure, if any, is over.
    void setLastSyncDate(std::optional<QDateTime> value);
    void setLastError(std::optional<QString> value);
    void setSaveError(std::optional<QString> value);
    void setRows(std::optional<Rows> value);

    // Reports the engine's runs from now on: the engine clears its error when a run starts, but the
    // header keeps showing it until a run ends without one.
    void follow(const SyncManager &engine);
    // Reports whether saving `cache` fails.
    void follow(const LocalCacheStatus &cache);

signals:
    void changed();
    // A run put back changes the server refused for the member's rights (SyncManager::changesUndone).
    void changesUndone(const QStringList &sentences);

private:
    bool m_isSyncing = false;
    std::optional<Rows> m_rows;
    std::optional<QDateTime> m_lastSyncDate;
    std::optional<QString> m_lastError;
    std::optional<QString> m_saveError;
    QList<QMetaObject::Connection> m_engine;
    QMetaObject::Connection m_cache;
};
