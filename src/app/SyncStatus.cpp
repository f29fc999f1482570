#include "app/SyncStatus.h"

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
    if (!instance)
        instance = std::make_unique<SyncStatus>();
    return *instance;
}

void SyncStatus::setShared(std::unique_ptr<SyncStatus> status)
{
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
    emit changed();
}
