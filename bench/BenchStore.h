#pragma once

#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/LocalCacheDatabase.h"
#include "store/SyncDirtyTracker.h"

#include <memory>

// The store the benchmarks fill and measure: in-memory defaults and local copy, no sync engine and
// no alerts, and the attachment store the caller gives (none where nothing is written to files).
struct BenchStore {
    explicit BenchStore(AttachmentStore *attachments = nullptr)
        : store({defaults.get(), cache.get(), &tracker, nullptr, nullptr, attachments})
    {
    }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    std::unique_ptr<LocalCacheDatabase> cache = LocalCacheDatabase::inMemory();
    SyncDirtyTracker tracker {defaults.get(), cache.get()};
    AppViewModel store;
};
