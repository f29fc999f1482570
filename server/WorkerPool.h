#pragma once

#include "Lanes.h"

#include <QHash>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads taking tasks from a queue. Tasks come in lanes, one per key (the client
// group of a request, say), which take turns (Lanes.h): a lane waits behind at most one task of
// each other lane. Tasks posted without a key share one lane, so they run first come, first served.
// A lane may be given a limit of tasks waiting or running; past it a task is refused, not queued.
//
// Each thread runs `started` before its first task and `finishing` after its last, so it can hold
// per-thread resources (its own database connection) for its whole life. The destructor lets
// queued tasks finish first.
class WorkerPool {
public:
    WorkerPool(int threads, std::function<void()> started, std::function<void()> finishing);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void post(std::function<void()> task) { post(QString(), std::move(task), 0); }
    // False (and the task dropped) when `lane` holds `limit` tasks, waiting or running, already;
    // a limit of 0 is none.
    bool post(const QString &lane, std::function<void()> task, int limit);
    int size() const { return int(m_threads.size()); }

private:
    void run();

    std::function<void()> m_started;
    std::function<void()> m_finishing;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Lanes<std::function<void()>> m_waiting;
    QHash<QString, int> m_running; // tasks running, by lane
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
