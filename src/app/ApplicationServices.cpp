#include "app/ApplicationServices.h"

#include "app/SyncStatus.h"
#include "cloud/ServiceEndpoints.h"
#include "cloud/SessionStore.h"
#include "cloud/SupabaseClient.h"
#include "cloud/sync/SyncManager.h"
#include "platform/DesktopNotifications.h"
#include "platform/FreedMemory.h"
#include "platform/SearchIndex.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"
#include "store/AppViewModel.h"
#include "store/AppViewModelSyncStore.h"
#include "store/ISMCheckLibrary.h"
#include "store/SearchIndexFeed.h"
#include "store/SyncDirtyTracker.h"
#include "store/TeamService.h"

#include <QTimer>

ApplicationServices::ApplicationServices(bool loadInBackground) : m_alerts(std::make_unique<DesktopNotifications>())
{
    AppViewModel::Services services;
    services.notifications = m_alerts.get();
    services.loadInBackground = loadInBackground;
    AppViewModel::setShared(std::make_unique<AppViewModel>(services));
    AppViewModel &store = AppViewModel::shared();
    store.setCloudClient(&SupabaseClient::shared());
    store.team().setBackendBaseURL(ServiceEndpoints::current().backendURL);

    m_syncStore = std::make_unique<AppViewModelSyncStore>(store, SyncDirtyTracker::shared(), ISMCheckLibrary::shared());
    m_sync = std::make_unique<SyncManager>(*m_syncStore, SupabaseClient::shared());
    store.setSyncRunner(m_sync.get());

    SyncStatus::shared().follow(*m_sync);

    // A run, or the read of the local copy, frees most of what it held at its end; the heap gives
    // it back to the system a moment later, once the saves and the frees left to the pool are done.
    // Not while a run goes on (its own end gives back what it frees): the trim holds each heap's
    // lock while it walks it, and the window's thread, which reads a run's replies as they arrive,
    // would wait on it.
    SyncManager *sync = m_sync.get();
    const auto giveBackSoon = [sync] {
        QTimer::singleShot(std::chrono::seconds(2), sync, [sync] {
            if (!sync->isSyncing())
                giveBackFreedMemory();
        });
    };
    QObject::connect(m_sync.get(), &SyncManager::runFinished, m_sync.get(), giveBackSoon);
    QObject::connect(&store, &AppViewModel::localCopyLoaded, &store, giveBackSoon);

    // The signed-in user is the one the desktop's search answers (DesktopSearchService, as the
    // window sets it up).
    m_searchFeed = std::make_unique<SearchIndexFeed>(store, SearchIndex::shared(), []() -> std::optional<QString> {
        return UserDefaults::standard().string(QString::fromLatin1(UserKeyPrefix::signedInUserKey));
    });
}

ApplicationServices::~ApplicationServices()
{
    // The search feed, the engine and its adapter go first (they hold the store), then the store
    // (it holds the alerts), then the alerts.
    m_searchFeed.reset();
    AppViewModel::shared().setSyncRunner(nullptr);
    // A sign-in's tokens reach the secret store before the process ends.
    if (SessionStore *session = SessionStore::sharedIfMade())
        session->finishWrites();
    m_sync.reset();
    m_syncStore.reset();
    AppViewModel::setShared(nullptr);
}
