#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <algorithm>
#include <type_traits>

// The median wall time of `runs` runs of `work`, in milliseconds. `work` may take the run's number
// (0, 1, ...) to vary what it does from run to run.
template <typename Work>
double medianMilliseconds(int runs, Work work)
{
    QList<double> times;
    times.reserve(runs);
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if constexpr (std::is_invocable_v<Work, int>)
            work(run);
        else
            work();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The largest resident set of this process so far, in MB (Linux).
inline double peakResidentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}
