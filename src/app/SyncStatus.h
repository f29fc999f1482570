#pragma once

#include <QDateTime>
#include <QObject>

#include <memory>
#include <optional>

// What the header bar shows of synchronisation: whether a run is in progress and when the last one
// ended. The sync engine reports into the shared instance; the shell only reads it.
class SyncStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static SyncStatus &shared();
    static void setShared(std::unique_ptr<SyncStatus> status);

    bool isSyncing() const { return m_isSyncing; }
    std::optional<QDateTime> lastSyncDate() const { return m_lastSyncDate; }
    void setSyncing(bool value);
    void setLastSyncDate(std::optional<QDateTime> value);

signals:
    void changed();

private:
    bool m_isSyncing = false;
    std::optional<QDateTime> m_lastSyncDate;
};
