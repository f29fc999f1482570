#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>

// The memory that select replies made at once hold, in all, from the first row read until the
// last byte is sent: one budget for the whole server. A reply is made at once while it fits in
// what the others leave free, and is no larger than an eighth of the budget; past either it is
// streamed instead (SelectStreams.h), holding a stream's few pieces. Replies no larger than a
// stream would hold anyway are made at once whatever is free, and count all the same. So clients
// that read slowly, or not at all, can keep no more than the budget waiting for them, while a
// client that keeps up gets a reply of a megabyte or two as one piece, made in one go.
class ReplyMemory {
public:
    // `alwaysWhole`: a reply this small is made at once whatever the others hold.
    ReplyMemory(qint64 budget, qint64 alwaysWhole);
    ReplyMemory(const ReplyMemory &) = delete;
    ReplyMemory &operator=(const ReplyMemory &) = delete;

    // The largest reply made at once.
    qint64 largestWhole() const { return m_largestWhole; }
    qint64 held() const { return m_held.load(std::memory_order_relaxed); }
    qint64 budget() const { return m_budget; }

    // One reply's share of the budget, given back when it goes (it keeps the budget it counts
    // against: a reply may outlast the server's parts that made it while it is put away).
    class Hold {
    public:
        explicit Hold(std::shared_ptr<ReplyMemory> memory) : m_memory(std::move(memory)) { }
        ~Hold() { m_memory->give(m_bytes); }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

        qint64 bytes() const { return m_bytes; }
        const ReplyMemory &memory() const { return *m_memory; }
        // Holds at least `bytes`, and up to `ahead` more where the budget has room for them (so
        // a reply that grows row by row looks at the budget now and then only), if the reply
        // may be made at once at that size; false (holding what it held) when it is larger than
        // a reply made at once may be, or the budget has no room.
        bool cover(qint64 bytes, qint64 ahead = 0);
        // Gives back what is held beyond `bytes`.
        void shrinkTo(qint64 bytes);

    private:
        bool growTo(qint64 bytes);

        const std::shared_ptr<ReplyMemory> m_memory;
        qint64 m_bytes = 0;
    };

private:
    bool take(qint64 bytes, bool always);
    void give(qint64 bytes);

    const qint64 m_budget;
    const qint64 m_alwaysWhole;
    const qint64 m_largestWhole;
    std::atomic<qint64> m_held {0};
};
