#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads taking tasks from one queue in order. Each thread runs `started` before
// its first task and `finishing` after its last, so it can hold per-thread resources (its own
// database connection) for its whole life. The destructor lets queued tasks finish first.
class WorkerPool {
public:
    WorkerPool(int threads, std::function<void()> started, std::function<void()> finishing);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void post(std::function<void()> task);
    int size() const { return int(m_threads.size()); }

private:
    void run();

    std::function<void()> m_started;
    std::function<void()> m_finishing;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
