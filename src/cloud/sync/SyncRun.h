#pragma once

#include "cloud/sync/SyncStepContext.h"
#include "model/Clock.h"

#include <QDateTime>
#include <QList>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <utility>

// One run's hold on the engine, as a later call sees it: when the run last showed progress, the
// step it is in, whether it has been told to stop, and a way to wait until it has ended.
//
// A run is replaced only once it has ended: a call that finds it stuck tells it to stop and waits
// for that before its own first step, so that two runs never work the store at once. Stuck means
// silent, never merely long: the run's start, every step's end and every answer of the server
// count as progress, so a first pull that takes page after page for longer than the limit is
// left to finish.
class SyncRun {
public:
    explicit SyncRun(QDateTime startedAt) : m_lastProgress(std::move(startedAt)) { }
    SyncRun(const SyncRun &) = delete;
    SyncRun &operator=(const SyncRun &) = delete;

    void progressed() { m_lastProgress = Clock::now(); }
    bool isStuck(const QDateTime &now, std::chrono::milliseconds limit) const
    {
        return m_lastProgress.msecsTo(now) > limit.count();
    }

    // The step in progress, which stop() cuts off; none between steps.
    void setStep(std::shared_ptr<SyncStepContext> step) { m_step = std::move(step); }

    // Asks the run to stop: its step is given up at once (it touches nothing more when it wakes)
    // and the run ends before it would begin another.
    void stop()
    {
        m_stopRequested = true;
        if (m_step) {
            m_step->cancelled = true;
            m_step->wake();
        }
    }
    bool stopRequested() const { return m_stopRequested; }

    // Called once, when the run's coroutine is over; those waiting resume from the event loop.
    void end()
    {
        m_ended = true;
        for (const std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
            QTimer::singleShot(0, [waiter] { waiter.resume(); });
    }
    bool hasEnded() const { return m_ended; }

    // co_await run->ended(): resumes once the run has ended.
    struct Ended {
        SyncRun *run;
        bool await_ready() const { return run->m_ended; }
        void await_suspend(std::coroutine_handle<> handle) { run->m_waiters.append(handle); }
        void await_resume() const { }
    };
    Ended ended() { return Ended {this}; }

private:
    QDateTime m_lastProgress;
    std::shared_ptr<SyncStepContext> m_step;
    QList<std::coroutine_handle<>> m_waiters;
    bool m_stopRequested = false;
    bool m_ended = false;
};
