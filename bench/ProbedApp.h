#pragma once

// The real application binary started with the probe plugin in it (probe/PaintProbe.cpp): its
// lines read as they come, commands written to it, and the freezes of any stretch of its run
// worked out from the gaps the probe reported.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

class ProbedApp {
public:
    // One line of the probe: the time it was written (ms on the probe's clock), its word and the
    // fields after it.
    struct Line {
        double at = 0;
        QString word;
        QStringList fields;
        double number(qsizetype i) const { return fields.value(i).toDouble(); }
    };

    // The application and the probe as built beside the benchmark; empty when either is missing.
    static QString defaultBinary()
    {
        const QDir benchDir = QFileInfo(QCoreApplication::applicationFilePath()).dir();
        const QString binary = QDir(benchDir.filePath(QStringLiteral("../src"))).filePath(QStringLiteral("corvanta"));
        return QFileInfo::exists(binary) && QFileInfo::exists(pluginFolder()) ? binary : QString();
    }
    static QString pluginFolder()
    {
        return QFileInfo(QCoreApplication::applicationFilePath()).dir().filePath(QStringLiteral("plugins"));
    }

    ~ProbedApp() { stop(); }

    // Starts `binary` with `arguments`, offscreen, the probe given `probeArguments`
    // ("paint=homeDashboard:busy=syncing:commands"). Its standard error goes to `stderrFile`.
    void start(const QString &binary, const QStringList &arguments, const QString &probeArguments,
        const QString &stderrFile)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), pluginFolder());
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("corvantapaintprobe:") + probeArguments);
        // No secret service and no notification service: the session stays in the data folder,
        // never in the user's keyring.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(stderrFile);
        m_clock.start();
        m_process.start(binary, arguments);
    }

    // Waits up to `timeoutMs` for the first line with `word` written after `after` (on the probe's
    // clock); `accept` may turn one down. Nothing when the time passed or the application ended.
    std::optional<Line> waitFor(const QString &word, int timeoutMs, double after = -1,
        const std::function<bool(const Line &)> &accept = {})
    {
        QElapsedTimer waited;
        waited.start();
        qsizetype next = 0;
        while (true) {
            for (; next < m_lines.size(); ++next) {
                const Line &line = m_lines[next];
                if (line.word == word && line.at > after && (!accept || accept(line)))
                    return line;
            }
            if (waited.elapsed() > timeoutMs || !readMore(int(std::max<qint64>(1, timeoutMs - waited.elapsed()))))
                return std::nullopt;
        }
    }
    // Reads what came for `ms`.
    void idle(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms && readMore(int(ms - waited.elapsed()))) { }
    }
    void send(const QByteArray &command) { m_process.write(command + '\n'); }
    // The probe's answer to "mark": its time and the memory then.
    std::optional<Line> mark(int timeoutMs = 30'000)
    {
        const double after = m_lines.isEmpty() ? -1 : m_lines.last().at;
        send("mark");
        return waitFor(QStringLiteral("mark"), timeoutMs, after);
    }

    // The longest gap (ms) that ended in (from, to] on the probe's clock; gaps under the probe's
    // threshold (8 ms) are not reported and count as 8.
    double longestGap(double from, double to) const
    {
        double longest = 8;
        for (const Line &line : m_lines) {
            if (line.word == u"gap" && line.at > from && line.at <= to)
                longest = std::max(longest, line.number(0));
        }
        return longest;
    }
    // The gaps over `overMs` that ended in (from, to], with when each ended.
    QList<std::pair<double, double>> gapsOver(double overMs, double from, double to) const
    {
        QList<std::pair<double, double>> gaps;
        for (const Line &line : m_lines) {
            if (line.word == u"gap" && line.at > from && line.at <= to && line.number(0) > overMs)
                gaps.append({line.at, line.number(0)});
        }
        return gaps;
    }
    const QList<Line> &lines() const { return m_lines; }
    // Writes every line read so far to `path`, as the probe wrote them.
    void save(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        for (const Line &line : m_lines)
            file.write(QString::number(line.at, 'f', 1).toUtf8() + ' ' + line.word.toUtf8() + ' '
                + line.fields.join(u' ').toUtf8() + '\n');
    }
    // Milliseconds since the process was started, on the benchmark's clock.
    double sinceStart() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        send("quit");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(120'000)) {
            m_process.kill();
            m_process.waitForFinished(5'000);
        }
    }

private:
    bool readMore(int timeoutMs)
    {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(std::min(timeoutMs, 1000)))
            return m_process.state() != QProcess::NotRunning;
        while (m_process.canReadLine()) {
            const QString text = QString::fromUtf8(m_process.readLine()).trimmed();
            QStringList fields = text.split(u' ');
            bool isTime = false;
            const double at = fields.value(0).toDouble(&isTime);
            if (!isTime || fields.size() < 2)
                continue; // the application's own output
            Line line {at, fields[1], fields.mid(2)};
            if (line.word == u"text") // "<t> text <name> <the text, spaces and all>"
                line.fields = {fields.value(2), QStringList(fields.mid(3)).join(u' ')};
            m_lines.append(std::move(line));
        }
        return true;
    }

    QProcess m_process;
    QElapsedTimer m_clock;
    QList<Line> m_lines;
};
