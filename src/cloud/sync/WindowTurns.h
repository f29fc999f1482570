#pragma once

#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>

#include <chrono>

// A long walk on the window's thread (the rows of a fleet's listing, the files of a pulled table)
// gives the window a turn each time it has held it for a few milliseconds, however large the walk
// and however fast the machine. The walk asks due() as it goes and awaits give() when it is.
class WindowTurns {
public:
    WindowTurns() { m_part.start(); }

    // Whether the walk has held the window for a slice since it began or since its last turn.
    bool due() const { return m_part.elapsed() >= sliceMs; }

    // Lets the window answer (a later turn of its event loop); the next slice starts then.
    QCoro::Task<> give()
    {
        const std::chrono::milliseconds nextTurn(0);
        co_await QCoro::sleepFor(nextTurn);
        m_part.restart();
    }

private:
    // On a machine whose cores are busy with the run's own threads (the engine's reading, the local
    // copy's writer) the window's thread gets about half of one: a slice takes twice its length to
    // run, and a longer one kept a run with nothing to fetch above a frame at fleet size.
    static constexpr qint64 sliceMs = 5;
    QElapsedTimer m_part;
};
