#pragma once

#include "cloud/sync/SyncRunner.h"
#include "model/AccountMember.h"
#include "platform/AttachmentStore.h"
#include "platform/LocalNotifications.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"
#include "store/SyncDirtyTracker.h"

#include <QTemporaryDir>

#include <memory>

// Counts the runs the store asks for; finishes each at once.
class FakeSyncRunner final : public SyncRunner {
public:
    void requestFullSync(std::function<void()> onFinished = {}) override
    {
        ++fullSyncs;
        if (onFinished)
            onFinished();
    }
    void requestPush() override { ++pushes; }
    bool isSyncing() const override { return syncing; }

    int fullSyncs = 0;
    int pushes = 0;
    bool syncing = false;
};

// Records the notifications the store has the desktop show.
class RecordingNotifications final : public LocalNotifications {
public:
    void show(const LocalNotification &notification) override { shown.append(notification); }
    void withdraw(const QString &identifier) override { withdrawn.append(identifier); }
    void withdrawAll() override { ++withdrawals; }
    QStringList shownTitles() const
    {
        QStringList titles;
        for (const LocalNotification &notification : shown)
            titles.append(notification.title);
        return titles;
    }
    QList<LocalNotification> shown;
    QStringList withdrawn; // one by one
    int withdrawals = 0; // all at once
};

// A store on private, in-memory services, with short timers.
struct StoreFixture {
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::inMemory();
    std::unique_ptr<SyncDirtyTracker> tracker;
    FakeSyncRunner sync;
    RecordingNotifications alerts;
    QTemporaryDir folder;
    std::unique_ptr<FolderAttachmentStore> files = std::make_unique<FolderAttachmentStore>(folder.path());
    std::unique_ptr<AppViewModel> store;

    explicit StoreFixture(const QString &userID = {})
    {
        NotificationCenter::resetShared();
        signIn(userID);
        tracker = std::make_unique<SyncDirtyTracker>(defaults.get(), cache.get());
        makeStore();
    }

    void signIn(const QString &userID)
    {
        if (userID.isEmpty()) {
            defaults->remove(QStringLiteral("sb_user_id"));
            defaults->remove(QStringLiteral("sb_access_token"));
        } else {
            defaults->setString(QStringLiteral("sb_user_id"), userID);
            defaults->setString(QStringLiteral("sb_access_token"), QStringLiteral("token"));
        }
    }

    // A new store over the same stored data (a restart).
    void makeStore()
    {
        store.reset();
        store = std::make_unique<AppViewModel>(
            AppViewModel::Services {defaults.get(), cache.get(), tracker.get(), &sync, &alerts, files.get()});
        AppViewModel::Timings timings;
        timings.autoPushDelay = std::chrono::milliseconds(60);
        timings.periodicInterval = std::chrono::milliseconds(40);
        timings.launchFirstDelay = timings.launchPollInterval = timings.launchSettleDelay
            = std::chrono::milliseconds(1);
        store->setTimings(timings);
    }

    // The local copy in a file, as the application keeps it (its reads can then run on other
    // threads), under a new store; false when the file could not be opened.
    bool keepCopyInFile()
    {
        store.reset();
        tracker.reset();
        cache = LocalCacheDatabase::open(folder.filePath(QStringLiteral("copy.sqlite")));
        if (!cache)
            return false;
        tracker = std::make_unique<SyncDirtyTracker>(defaults.get(), cache.get());
        makeStore();
        return true;
    }

    // Signs in as `userID` and makes `member` (linked to that user) the account's only member.
    void becomeMember(
        AccountMember member, const QString &userID = QStringLiteral("6f1c0a9e-0000-4000-8000-000000000001"))
    {
        signIn(userID);
        member.userId = QUuid::fromString(userID);
        store->setAccountMembers({member});
    }

    Vessel addVessel(const QString &name = QStringLiteral("Aurora"), double engineHours = 1000)
    {
        Vessel vessel(name, QStringLiteral("Motor yacht"), 80, engineHours);
        store->addVessel(vessel);
        return vessel;
    }
};
