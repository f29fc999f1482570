#pragma once

#include <functional>

// What the store needs of the sync engine: a way to ask for a run. The engine decides whether a
// run happens (nobody signed in, no account yet, a run already in progress) and reports its own
// errors; callers never wait for it and never learn the outcome, apart from an optional call-back
// once the request is over (run finished or skipped), which the periodic loop uses to count its
// interval from the end of a run.
//
// Implemented by the sync engine. Until one is installed the store holds a NullSyncRunner.
class SyncRunner {
public:
    virtual ~SyncRunner() = default;

    // A full run: push every dirty record and deletion, pull the account's rows.
    virtual void requestFullSync(std::function<void()> onFinished = {}) = 0;
    // The debounced push after local edits. The engine may treat it as a full run.
    virtual void requestPush() { requestFullSync(); }
    // True while a run is in progress.
    virtual bool isSyncing() const { return false; }
};

// Accepts every request and does nothing (no engine yet, or a store without a cloud).
class NullSyncRunner final : public SyncRunner {
public:
    void requestFullSync(std::function<void()> onFinished = {}) override
    {
        if (onFinished)
            onFinished();
    }
};
