#pragma once

#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/Shell.h"
#include "app/ShellServices.h"
#include "app/SyncStatus.h"
#include "app/ViewOptionsStore.h"
#include "cloud/sync/SyncRunner.h"
#include "platform/AttachmentStore.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"
#include "store/LocalCacheStatus.h"
#include "store/SyncDirtyTracker.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A window shell over a private in-memory store, with recording stand-ins for the cloud, the sync
// engine and the search index. Signed out until signIn().
struct ShellFixture {
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::inMemory();
    std::unique_ptr<SyncDirtyTracker> tracker;
    NullSyncRunner sync;
    QTemporaryDir folder;
    std::unique_ptr<FolderAttachmentStore> files = std::make_unique<FolderAttachmentStore>(folder.path());
    std::unique_ptr<AppViewModel> store;
    // The shell that contentView() builds on; tests register what they need with it first.
    std::unique_ptr<Shell> shell;
    SyncStatus syncStatus;
    std::unique_ptr<ViewOptionsStore> viewOptions;

    // What the stand-ins saw.
    QStringList calls;
    bool cloudSession = false;
    QString adminEmail = QStringLiteral("admin@corvanta.test");
    int serverStatus = 204;
    QString serverError;
    std::function<void()> pendingSignOut; // set: sign-out waits until it is called
    // Where the next store made shows its due-date alerts; none: nowhere.
    LocalNotifications *notifications = nullptr;

    ShellFixture()
    {
        NotificationCenter::resetShared();
        tracker = std::make_unique<SyncDirtyTracker>(defaults.get(), cache.get());
        makeStore();
        viewOptions = std::make_unique<ViewOptionsStore>(*defaults);
    }

    // A new store over the same defaults (a restart), optionally on another local copy (which
    // then also holds the sync marks), with a new shell on it; `inBackground`: reading its copy on
    // the thread pool, as the application's does.
    void makeStore(std::unique_ptr<LocalCacheDatabase> otherCache = nullptr, bool inBackground = false)
    {
        shell.reset();
        store.reset();
        if (otherCache) {
            tracker.reset();
            cache = std::move(otherCache);
            tracker = std::make_unique<SyncDirtyTracker>(defaults.get(), cache.get());
        }
        AppViewModel::Services services {defaults.get(), cache.get(), tracker.get(), &sync, notifications, files.get()};
        services.loadInBackground = inBackground;
        store = std::make_unique<AppViewModel>(services);
        shell = std::make_unique<Shell>(*store);
    }

    void signIn(const QString &userID, const QString &email = {})
    {
        defaults->setString(QStringLiteral("sb_user_id"), userID);
        if (!email.isEmpty())
            defaults->setString(QStringLiteral("sb_user_email"), email);
        store->setAuthenticated(true);
    }

    ShellServices services()
    {
        ShellServices s;
        s.isCloudAuthenticated = [this] { return cloudSession; };
        s.signOut = [this](std::function<void()> done) {
            calls << QStringLiteral("signOut");
            if (pendingSignOut) {
                pendingSignOut = [done] {
                    if (done)
                        done();
                };
                return;
            }
            if (done)
                done();
        };
        s.startAutoRefresh = [this] { calls << QStringLiteral("startAutoRefresh"); };
        s.syncAll = [this](std::function<void()> done) {
            calls << QStringLiteral("syncAll");
            if (done)
                done();
        };
        s.removeSearchEntries = [this] { calls << QStringLiteral("removeSearchEntries"); };
        s.deleteVoyagePlansOnServer = [this](const QString &user, std::function<void(int, const QString &)> done) {
            calls << QStringLiteral("deleteVoyagePlans:") + user;
            done(serverStatus, serverError);
        };
        s.removeCachedCollection = [this](const QString &key) { calls << QStringLiteral("removeCached:") + key; };
        s.administratorEmail = [this] { return adminEmail; };
        return s;
    }

    std::unique_ptr<ContentView> contentView()
    {
        return std::make_unique<ContentView>(*shell, *defaults, services(), syncStatus, *viewOptions);
    }

    MainWindow::Parts windowParts()
    {
        MainWindow::Parts parts;
        parts.store = store.get();
        parts.defaults = defaults.get();
        parts.sync = &syncStatus;
        parts.viewOptions = viewOptions.get();
        parts.cacheStatus = &cache->status();
        parts.services = services();
        return parts;
    }

    Vessel addVessel(const QString &name = QStringLiteral("Aurora"))
    {
        Vessel vessel(name, QStringLiteral("Motor yacht"), 80, 1000);
        store->addVessel(vessel);
        return vessel;
    }
};
