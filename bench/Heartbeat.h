#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <algorithm>

// A 2 ms timer that notes how long the event loop went without answering: the longest gap between
// two beats (a window would not repaint or take a click for that long), and each gap longer than
// `noteOverMs` with the moment it ended, to tell which work caused it.
class Heartbeat {
public:
    struct Gap {
        double ms = 0;
        qint64 endedNs = 0; // on this heartbeat's clock
    };

    explicit Heartbeat(double noteOverMs = 50) : m_noteOverNs(qint64(noteOverMs * 1e6))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
    }

    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_gaps.clear();
        m_timer.start();
    }
    // Stops the beats; the time since the last one counts as a gap too.
    void stop()
    {
        m_timer.stop();
        beat();
    }

    double longestMs() const { return double(m_longest) / 1e6; }
    const QList<Gap> &gaps() const { return m_gaps; }
    qint64 elapsedNs() const { return m_clock.nsecsElapsed(); }

private:
    void beat()
    {
        const qint64 at = m_clock.nsecsElapsed();
        const qint64 gap = at - m_last;
        m_longest = std::max(m_longest, gap);
        if (gap > m_noteOverNs)
            m_gaps.append({double(gap) / 1e6, at});
        m_last = at;
    }

    qint64 m_noteOverNs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    QList<Gap> m_gaps;
};
