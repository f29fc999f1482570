/*
 * Gathers what the sync engine and the local copy report into one object and announces it through
 * changed(), which carries no value, so a reader asks the getters again. The two follow()
 * overloads connect a source's signals to the setters, then take over the state that source
 * already has. The shared instance is made on first use and can be replaced as a whole.
 */
#include "app/SyncStatus.h"

#include "cloud/sync/SyncManager.h"
#include "store/LocalCacheStatus.h"

namespace {
std::unique_ptr<SyncStatus> &sharedInstance()
{
    static std::unique_ptr<SyncStatus> instance;
    return instance;
}
} // namespace

SyncStatus &SyncStatus::shared()
{
    auto &instance = sharedInstance();
    // After setShared(nullptr) this builds a fresh instance, which follows nothing until follow()
    // is called on it.
    if (!instance)
        instance = std::make_unique<SyncStatus>();
    return *instance;
}

void SyncStatus::setShared(std::unique_ptr<SyncStatus> status)
{
    // The assignment deletes the previous instance, so a reference taken from shared() earlier
    // must not be used after it.
    sharedInstance() = std::move(status);
}

void SyncStatus::setSyncing(bool value)
{
    if (m_isSyncing == value)
        return;
    m_isSyncing = value;
    emit changed();
}

void SyncStatus::setLastSyncDate(std::optional<QDateTime> value)
{
    m_lastSyncDate = std::move(value);
    // Clearing the error here lets one changed() cover both values; an empty date leaves the error
    // standing.
    if (m_lastSyncDate)
        m_lastError.reset();
    emit changed();
}

void SyncStatus::setLastError(std::optional<QString> value)
{
    if (m_lastError == value)
        return;
    m_lastError = std::move(value);
    emit changed();
}

void SyncStatus::setSaveError(std::optional<QString> value)
{
    if (m_saveError == value)
        return;
    m_saveError = std::move(value);
    emit changed();
}

void SyncStatus::setRows(std::optional<Rows> value)
{
    if (!value && !m_rows)
        return;
    // Rows has no comparison of its own, so the fields are compared: 3 of 10 after 3 of 10 is
    // silent, 3 of 12 is announced.
    if (value && m_rows && value->received == m_rows->received && value->wanted == m_rows->wanted)
        return;
    m_rows = value;
    emit changed();
}

void SyncStatus::follow(const SyncManager &engine)
{
    // Without this, following a second time would leave the earlier engine still calling the
    // setters.
    for (const QMetaObject::Connection &connection : std::as_const(m_engine))
        disconnect(connection);
    const SyncManager *sync = &engine;
    m_engine = {
        connect(sync, &SyncManager::isSyncingChanged, this, &SyncStatus::setSyncing),
        connect(sync, &SyncManager::rowsProgressed, this,
            [this, sync] {
                setRows(sync->rowsWanted() > 0 ? std::optional(Rows {sync->rowsReceived(), sync->rowsWanted()})
                                               : std::nullopt);
            }),
        connect(sync, &SyncManager::lastSyncDateChanged, this, [this, sync] { setLastSyncDate(sync->lastSyncDate()); }),
        // The engine clears its error as a run starts; only a new failure replaces the one shown.
        // What is shown is the engine's text for the user, never the log's.
        connect(sync, &SyncManager::syncErrorChanged, this,
            [this, sync] {
                if (const std::optional<QString> error = sync->shownSyncError())
                    setLastError(*error);
            }),
        connect(sync, &SyncManager::changesUndone, this, &SyncStatus::changesUndone),
    };
    // Set directly, not through the setters: one changed() serves all three, and a date from an
    // earlier good run does not wipe the error of a later failed one.
    m_isSyncing = engine.isSyncing();
    m_lastSyncDate = engine.lastSyncDate();
    m_lastError = engine.shownSyncError();
    emit changed();
}

void SyncStatus::follow(const LocalCacheStatus &cache)
{
    // On the first call m_cache is an empty connection, for which disconnect() just returns false.
    disconnect(m_cache);
    const LocalCacheStatus *status = &cache;
    m_cache = connect(
        status, &LocalCacheStatus::saveErrorChanged, this, [this, status] { setSaveError(status->saveError()); });
    setSaveError(cache.saveError());
}
