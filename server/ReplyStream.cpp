/*
 * Passes a reply's body in pieces from the producer's thread to the connection's, under one mutex.
 * The producer asks wanted(), then calls put(), and end() last; the connection calls take(), which
 * wakes a paused producer through the resume handler, while put() and end() wake a waiting
 * connection through the ready handler. A waiting flag is cleared before its handler is called, so
 * one wait brings one call. Handlers run with the mutex held: one that called back into the buffer
 * on the same thread would deadlock.
 */
#include "ReplyStream.h"

#include <algorithm>

StreamBuffer::StreamBuffer(qint64 budget, qint64 largest, std::shared_ptr<ReplyMemory> memory)
    : m_base(budget), m_largest(std::max(budget, largest)), m_budget(budget),
      m_extra(memory ? std::make_unique<ReplyMemory::Hold>(std::move(memory)) : nullptr)
{
}

void StreamBuffer::earn(qint64 taken)
{
    if (!m_extra || m_budget >= m_largest || m_state != State::Open)
        return;
    m_takenSinceGrowth += taken;
    if (m_takenSinceGrowth < m_budget)
        return;
    // With a base of 256 KB and a largest of 700 KB the budget goes 256, 512, 700, and m_extra
    // covers what lies past the base: 0, 256, 444.
    const qint64 next = std::min(m_budget * 2, m_largest);
    // Streams grow only into the first half of the memory, so the replies made at once keep room
    // of their own however many streams grew (over loopback the kernel takes megabytes of a reply
    // its client never reads, which looks here like a client that takes).
    const ReplyMemory &memory = m_extra->memory();
    if (memory.held() + (next - m_budget) > memory.budget() / 2)
        return;
    // When refused, the count of bytes taken is kept, so the next piece taken tries again.
    if (m_extra->cover(next - m_base)) {
        m_budget = next;
        m_takenSinceGrowth = 0;
    }
}

QByteArray StreamBuffer::take(State *state)
{
    std::lock_guard lock(m_mutex);
    QByteArray piece;
    if (!m_pieces.empty()) {
        piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        m_lastTaken = Clock::now();
        m_held -= piece.size();
        earn(piece.size());
        // Resumed once half the budget is free, so it makes pieces of a good size.
        if (m_producerPaused && m_held <= m_budget / 2 && m_resume) {
            m_producerPaused = false;
            m_resume();
        }
    }
    *state = m_pieces.empty() ? m_state : State::Open;
    // Only an empty take of an open body asks for a wake-up; a last piece taken after end()
    // already carries the final state.
    m_connectionWaiting = piece.isEmpty() && m_state == State::Open;
    if (*state != State::Open)
        m_extra.reset(); // all was taken: the budget is given back
    return piece;
}

void StreamBuffer::setReadyHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_ready = std::move(handler);
}

void StreamBuffer::cancel()
{
    std::lock_guard lock(m_mutex);
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_ready = nullptr;
    m_pieces.clear();
    m_held = 0;
    m_extra.reset();
    // A paused producer has to be woken to see that it is cancelled; otherwise it would stay
    // paused.
    if (m_producerPaused && m_resume) {
        m_producerPaused = false;
        m_resume();
    }
}

bool StreamBuffer::wanted()
{
    std::lock_guard lock(m_mutex);
    if (m_cancelled)
        return false;
    if (m_held < m_budget)
        return true;
    // Noted under the lock that take() holds, so a piece taken just after this cannot miss the
    // pause.
    m_producerPaused = true;
    return false;
}

bool StreamBuffer::cancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

void StreamBuffer::put(QByteArray piece)
{
    std::lock_guard lock(m_mutex);
    if (m_cancelled || piece.isEmpty())
        return;
    // Starts the stall clock; without it a client that took nothing would be measured from the
    // clock's epoch.
    if (!m_begun) {
        m_begun = true;
        m_lastTaken = Clock::now();
    }
    m_held += piece.size();
    m_pieces.push_back(std::move(piece));
    if (m_connectionWaiting && m_ready) {
        m_connectionWaiting = false;
        m_ready();
    }
}

void StreamBuffer::end(bool complete)
{
    std::lock_guard lock(m_mutex);
    m_state = complete ? State::Ended : State::Failed;
    if (m_connectionWaiting && m_ready) {
        m_connectionWaiting = false;
        m_ready();
    }
}

void StreamBuffer::setResumeHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_resume = std::move(handler);
}

bool StreamBuffer::withdrawn() const
{
    std::lock_guard lock(m_mutex);
    return m_withdrawn;
}

std::optional<StreamBuffer::Clock::duration> StreamBuffer::stalledFor(Clock::time_point now) const
{
    std::lock_guard lock(m_mutex);
    if (!m_producerPaused || m_cancelled)
        return std::nullopt;
    return now - m_lastTaken;
}

void StreamBuffer::withdraw()
{
    std::lock_guard lock(m_mutex);
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_withdrawn = true;
    m_state = State::Failed;
    m_pieces.clear();
    m_held = 0;
    m_extra.reset();
    // Unlike put(), this does not ask whether the connection waits: the reply is to be cut now.
    if (m_ready) {
        m_connectionWaiting = false;
        m_ready();
    }
    if (m_producerPaused && m_resume) {
        m_producerPaused = false;
        m_resume();
    }
}
