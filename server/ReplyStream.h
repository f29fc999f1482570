#pragma once

#include "ReplyMemory.h"

#include <QByteArray>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The body of a reply that is made while it is sent (a large select's rows): its producer puts
// pieces in on one thread, the connection takes them out on another as the client takes them.
// The pieces waiting are held to a budget: past it the producer pauses until the connection has
// taken them, so a client that reads slowly, or not at all, holds no more than that. A client
// that keeps taking earns a larger budget, step by step, so that its producer pauses less often
// and runs ahead of it while it reads; what that adds is held against the memory of the replies
// made at once (ReplyMemory.h), and only while that memory is less than half taken.
class StreamBuffer {
public:
    enum class State { Open, Ended, Failed };

    // Starts at `budget`; with a `memory`, a client that has taken a budget's worth doubles it,
    // up to `largest`, while the memory is less than half taken.
    explicit StreamBuffer(qint64 budget, qint64 largest = 0, std::shared_ptr<ReplyMemory> memory = {});

    // The connection's side. The next piece, if one waits; `state` tells whether more will come
    // (Open), all came (Ended) or the producer failed part way (Failed).
    QByteArray take(State *state);
    // Called, on the producer's thread, when a piece comes (or the body ends) after take() found
    // none; it is to hand the news to the connection's thread. Set before the first take().
    void setReadyHandler(std::function<void()> handler);
    // Nothing more is taken: the producer stops at its next step. The ready handler is dropped.
    void cancel();
    // Whether the stream was withdrawn from its client (withdraw()): the reply is to be cut.
    bool withdrawn() const;

    // The producer's side. Whether it is to make more now; false when the budget is taken (it is
    // then told to resume once the connection has taken pieces) or the body is no longer wanted.
    bool wanted();
    bool cancelled() const;
    void put(QByteArray piece);
    void end(bool complete);
    // Called, on the connection's thread, when the producer is to resume (pieces were taken, or
    // the stream was cancelled while it paused); it is to hand that to the producer's thread.
    void setResumeHandler(std::function<void()> handler);

    using Clock = std::chrono::steady_clock;
    // How long the producer has been kept waiting by a client that took nothing (since the first
    // piece came, or the client last took one); nothing while the producer may make more.
    std::optional<Clock::duration> stalledFor(Clock::time_point now) const;
    // Ends the stream for a client that keeps it waiting while others want its turn: the producer
    // stops at its next step, and the connection is told (through the ready handler) to cut the
    // reply.
    void withdraw();

private:
    // Under m_mutex, as pieces are taken: a larger budget once a budget's worth was taken.
    void earn(qint64 taken);

    mutable std::mutex m_mutex;
    const qint64 m_base;
    const qint64 m_largest;
    qint64 m_budget;
    qint64 m_takenSinceGrowth = 0;
    std::unique_ptr<ReplyMemory::Hold> m_extra; // what the budget holds past m_base
    std::deque<QByteArray> m_pieces;
    qint64 m_held = 0;
    State m_state = State::Open;
    bool m_cancelled = false;
    bool m_connectionWaiting = false;
    bool m_producerPaused = false;
    bool m_withdrawn = false;
    bool m_begun = false; // a piece was put
    Clock::time_point m_lastTaken {};
    std::function<void()> m_ready;
    std::function<void()> m_resume;
};

// A reply's hold on its stream. The reply, and the connection that sends it, share one; when the
// last hold goes (the body sent, the connection closed, or the reply never delivered), the stream
// is cancelled and its producer stops.
class ReplyStream {
public:
    explicit ReplyStream(std::shared_ptr<StreamBuffer> buffer) : m_buffer(std::move(buffer)) { }
    ~ReplyStream() { m_buffer->cancel(); }
    ReplyStream(const ReplyStream &) = delete;
    ReplyStream &operator=(const ReplyStream &) = delete;

    StreamBuffer &buffer() const { return *m_buffer; }

private:
    std::shared_ptr<StreamBuffer> m_buffer;
};
