#include "WorkerPool.h"

WorkerPool::WorkerPool(int threads, std::function<void()> started, std::function<void()> finishing)
    : m_started(std::move(started)), m_finishing(std::move(finishing))
{
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

bool WorkerPool::post(const QString &lane, std::function<void()> task, int limit)
{
    {
        std::lock_guard lock(m_mutex);
        if (limit > 0 && m_waiting.waiting(lane) + m_running.value(lane) >= limit)
            return false;
        m_waiting.push(lane, std::move(task));
    }
    m_wake.notify_one();
    return true;
}

void WorkerPool::run()
{
    if (m_started)
        m_started();
    for (;;) {
        std::function<void()> task;
        QString lane;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_waiting.empty())
                break; // stopping, and nothing left to do
            std::tie(lane, task) = m_waiting.take();
            ++m_running[lane];
        }
        task();
        task = nullptr; // what the task holds goes before its lane counts it done
        std::lock_guard lock(m_mutex);
        const auto running = m_running.find(lane);
        if (--running.value() == 0)
            m_running.erase(running);
    }
    if (m_finishing)
        m_finishing();
}
