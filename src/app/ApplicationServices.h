#pragma once

#include <memory>

class AppViewModelSyncStore;
class DesktopNotifications;
class SearchIndexFeed;
class SyncManager;

// The running application's services, connected once at start-up: the shared store gets the cloud
// client, the desktop's alerts and the sync engine; the header's sync status follows the engine
// (its runs, its last good sync and the failure of its last run); the desktop's search index
// follows the store's records, with a window or without.
// Lives in main() between the QApplication and the windows, so everything it owns is gone before
// the application object, in the order their references need.
class ApplicationServices {
public:
    // `loadInBackground`: the store reads its local copy on the thread pool while the window is
    // built and shown (AppViewModel::Services::loadInBackground); else before this returns.
    explicit ApplicationServices(bool loadInBackground = false);
    ~ApplicationServices();
    ApplicationServices(const ApplicationServices &) = delete;
    ApplicationServices &operator=(const ApplicationServices &) = delete;

    SyncManager &sync() { return *m_sync; }
    // The desktop's notifications of the store's due-date alerts.
    DesktopNotifications &alerts() { return *m_alerts; }

private:
    std::unique_ptr<DesktopNotifications> m_alerts;
    std::unique_ptr<AppViewModelSyncStore> m_syncStore;
    std::unique_ptr<SyncManager> m_sync;
    std::unique_ptr<SearchIndexFeed> m_searchFeed;
};
