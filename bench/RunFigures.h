#pragma once

// Figures a user meets the worst of: each made several times and given as min/median/max, with
// how many runs met its goal and the machine's load beside it.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace runfigures {

// The machine's load, as /proc/loadavg gives it (the 1, 5 and 15 minute averages).
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 2);
}

inline double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// "min/median/max".
inline QString spread(const QList<double> &values, int decimals = 1)
{
    if (values.isEmpty())
        return QStringLiteral("-");
    return QStringLiteral("%1/%2/%3")
        .arg(*std::min_element(values.begin(), values.end()), 0, 'f', decimals)
        .arg(medianOf(values), 0, 'f', decimals)
        .arg(*std::max_element(values.begin(), values.end()), 0, 'f', decimals);
}

// Each value in the order the runs gave them.
inline QString each(const QList<double> &values, int decimals = 1)
{
    QStringList texts;
    for (double v : values)
        texts.append(QString::number(v, 'f', decimals));
    return texts.join(QStringLiteral(", "));
}

// How many of `values` meet `goal`.
inline qsizetype metCount(const QList<double> &values, const std::function<bool(double)> &goal)
{
    return std::count_if(values.begin(), values.end(), goal);
}

// "goal < 50 ms: met in 9 of 10 runs"
inline QString goalText(const QList<double> &values, double under, const char *unit = "ms")
{
    return QStringLiteral("goal < %1 %2: met in %3 of %4 runs")
        .arg(under)
        .arg(QString::fromLatin1(unit))
        .arg(metCount(values, [under](double v) { return v < under; }))
        .arg(values.size());
}

} // namespace runfigures
