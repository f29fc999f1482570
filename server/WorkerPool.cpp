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
        Lane &queue = m_lanes[lane];
        if (limit > 0 && qsizetype(queue.tasks.size()) + queue.running >= limit)
            return false;
        if (queue.tasks.empty())
            m_turns.push_back(lane);
        queue.tasks.push_back(std::move(task));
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
            m_wake.wait(lock, [this] { return m_stopping || !m_turns.empty(); });
            if (m_turns.empty())
                break; // stopping, and nothing left to do
            lane = std::move(m_turns.front());
            m_turns.pop_front();
            Lane &queue = m_lanes[lane];
            task = std::move(queue.tasks.front());
            queue.tasks.pop_front();
            ++queue.running;
            if (!queue.tasks.empty())
                m_turns.push_back(lane); // its next task waits for the other lanes' turns
        }
        task();
        task = nullptr; // what the task holds goes before its lane counts it done
        std::lock_guard lock(m_mutex);
        const auto queue = m_lanes.find(lane);
        if (--queue->running == 0 && queue->tasks.empty())
            m_lanes.erase(queue);
    }
    if (m_finishing)
        m_finishing();
}
