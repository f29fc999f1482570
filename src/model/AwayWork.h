#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Work handed to the thread pool and what it hands back, for the sync engine and the store alike.
namespace AwayWork {

// The pool of the application's own long work (reads of the local copy, frees of large values),
// one thread per processor. Not Qt's global pool: Qt's raster paint engine splits large fills
// across that pool and waits for them, so reads filling it at start held the window's first paint
// for a third of a second.
QThreadPool &pool();

// Frees `value` on `pool`. A large table's sync step holds hash tables of hundreds of
// thousands of strings (the listing, the kept stamps), and freeing them took a quarter of a second
// of the window's thread; so did the lists of a large collection read at start. For values whose
// contents are shared, if at all, only through Qt's implicit sharing, whose counts are atomic.
template <typename T>
void releaseAway(T &&value, QThreadPool &pool = AwayWork::pool())
{
    pool.start([held = std::forward<T>(value)] { Q_UNUSED(held); });
}

// What work done on the thread pool hands back: its result, or what it threw.
template <typename T>
struct DoneAway {
    std::optional<T> value;
    std::exception_ptr failure;

    // The result, moved out; rethrows what the work threw.
    T take()
    {
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*value);
    }
};

// Runs `work` on `pool`, for work that grows with a table and touches no state of the window's
// thread (the part of a sync step between two of its awaits, a read of the local copy). The result
// is handed over by pointer, to be moved out with take(): a copy left in the future would be freed
// on the window's thread when the future goes. What `work` holds is freed on the pool, after it
// ran. Callers name the future before awaiting it (this compiler destroys a temporary made inside
// an await twice).
template <typename Work, typename T = std::invoke_result_t<const Work &>>
QFuture<std::shared_ptr<DoneAway<T>>> runAway(Work work, QThreadPool &pool = AwayWork::pool())
{
    auto promise = std::make_shared<QPromise<std::shared_ptr<DoneAway<T>>>>();
    QFuture<std::shared_ptr<DoneAway<T>>> future = promise->future();
    pool.start([promise, work = std::move(work)] {
        promise->start();
        auto done = std::make_shared<DoneAway<T>>();
        try {
            done->value.emplace(work());
        } catch (...) {
            done->failure = std::current_exception();
        }
        promise->addResult(std::move(done));
        promise->finish();
    });
    return future;
}

} // namespace AwayWork
