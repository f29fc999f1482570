#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

// Thrown inside a step that the run has already given up on (its time-out fired, or the user it
// runs for is no longer signed in), at the step's next resumption: a cut-off step must not apply
// what it pulls late, nor clear marks.
class SyncCancelled : public std::exception {
public:
    const char *what() const noexcept override { return "sync step cancelled"; }
};

// The state one step shares with the run's race: whether the run gave up on it, and how the race
// waits for the first of "the step ended" and "the time-out fired" (counted from the step's last
// answer from the server). The waiting run is resumed
// from the event loop, never from inside the step or the timer, so nothing the run does next
// runs inside a frame that is about to end.
class SyncStepContext : public QObject {
    Q_OBJECT
public:
    bool cancelled = false;
    bool done = false;
    bool timedOut = false;
    std::exception_ptr error;
    // True once the run's user has signed out or another user has signed in: what the step pulled
    // belongs to a user whose records the store no longer holds.
    std::function<bool()> userChanged;
    // Called with every answer of the server: the run's sign that it is still making progress.
    std::function<void()> onAnswer;
    // What the step put back of changes the server refused for the member's rights, one sentence
    // each for the user, said once the step has applied it.
    QStringList undone;
    // How many rows a page of a whole-table pull asks for (SyncManager::setPageRows).
    qsizetype pageRows = 5000;
    // Told of the rows a step is about to fetch (`wanted`), then of those that came (`received`).
    std::function<void(qsizetype wanted, qsizetype received)> progress;
    void fetching(qsizetype wanted) const
    {
        if (progress && wanted > 0)
            progress(wanted, 0);
    }
    void fetched(qsizetype received) const
    {
        if (progress && received > 0)
            progress(0, received);
    }

    // Call after every await of a step.
    void check() const
    {
        if (cancelled || (userChanged && userChanged()))
            throw SyncCancelled();
    }

    // Called whenever the server answers the step: the step's time-out starts again from now. A
    // step's work grows with the account (a first pull of a large fleet fetches page after page),
    // so the time-out bounds the wait for each answer rather than the whole step: a step is cut
    // off once the server has been silent that long, never while its answers keep coming.
    void answered()
    {
        if (onAnswer)
            onAnswer();
        if (m_timer.isActive())
            m_timer.start();
    }

    // Called when the step has ended, and by the timer.
    void wake()
    {
        m_timer.stop();
        if (!m_waiter)
            return;
        const std::coroutine_handle<> waiter = std::exchange(m_waiter, {});
        QTimer::singleShot(0, [waiter] { waiter.resume(); });
    }

    // co_await context->firstOf(timeout): resumes once the step has ended or the time ran out.
    struct Wait {
        SyncStepContext *context;
        std::chrono::milliseconds timeout;
        bool await_ready() const { return context->done; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            context->m_waiter = handle;
            context->m_timer.setSingleShot(true);
            QObject::connect(&context->m_timer, &QTimer::timeout, context, [c = context] {
                c->timedOut = true;
                c->wake();
            });
            context->m_timer.start(timeout);
        }
        void await_resume() const { }
    };
    Wait firstOf(std::chrono::milliseconds timeout) { return Wait {this, timeout}; }

private:
    std::coroutine_handle<> m_waiter;
    QTimer m_timer;
};
