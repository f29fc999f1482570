// A probe that a benchmark loads into the unchanged application binary (a Qt generic plugin:
// QT_PLUGIN_PATH names the folder above "generic/",
// QT_QPA_GENERIC_PLUGINS=corvantapaintprobe:<arguments>, the arguments colon-separated).
//
// It keeps a 2 ms heartbeat timer on the window's thread from the moment it is loaded, and writes
// lines to standard output, each beginning with the milliseconds since it was loaded:
//     <t> painted <name> <resident MB> <peak resident MB> <widgets alive>
//         the first paint of a widget inside the object named <name> ("paint=<name>", repeatable;
//         "homeDashboard" when none is given)
//     <t> gap <ms>
//         the event loop did not answer for <ms> (every gap between two beats over 8 ms; <t> is
//         when it ended)
//     <t> busy <resident MB> <peak MB>   /   <t> idle <resident MB> <peak MB>
//         the widget named by "busy=<name>" was shown / hidden again (the sync indicator; shown
//         means not hidden itself, whether or not its window is on the screen yet)
//     <t> text <name> <text>
//         a new text of the label named by "text=<name>" while it is shown (progress)
//     <t> clock <ms>
//         once, first: the system's monotonic clock (ms) at <t>, so that a profiler's samples
//         (perf record -k mono) can be set against the gaps
// With "commands" it reads lines from standard input:
//     mark                  answered "<t> mark <resident MB> <peak MB>"
//     trim                  gives the heap's free memory back to the system first (malloc_trim):
//                           answered "<t> trimmed <resident MB> <peak MB>"
//     trigger <name>        triggers the action named <name>: "<t> triggered <name>" (or "missing")
//     quit                  quits the application, as the end of the input does
// Without "commands", "settle=<ms>" quits that long after the first paint. The benchmark works out
// the longest freeze of any stretch from the gap lines. Nothing here knows the application's own
// classes: it looks at object names only.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

namespace {

// A field of /proc/self/status in MB ("VmRSS:", "VmHWM:").
double statusMB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

QString memoryText()
{
    return QString::asprintf("%.0f %.0f", statusMB("VmRSS:"), statusMB("VmHWM:"));
}

constexpr qint64 gapNoteNs = 8'000'000;

class PaintProbe : public QObject {
public:
    struct Options {
        QStringList paintTargets;
        QString busy;
        QString text;
        bool commands = false;
        int settleMs = 0;
    };

    explicit PaintProbe(Options options) : m_options(std::move(options))
    {
        m_clock.start();
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        say(QStringLiteral("clock %1").arg(double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6, 0, 'f', 3));
        m_heartbeat.setTimerType(Qt::PreciseTimer);
        m_heartbeat.setInterval(2);
        connect(&m_heartbeat, &QTimer::timeout, this, &PaintProbe::beat);
        m_heartbeat.start();
        if (m_options.commands) {
            m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
            connect(m_input, &QSocketNotifier::activated, this, &PaintProbe::readCommands);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_painted.size() < m_options.paintTargets.size()) {
            for (const QString &target : std::as_const(m_options.paintTargets)) {
                if (!m_painted.contains(target) && isInside(watched, target)) {
                    m_painted.insert(target);
                    // Reported on the next turn of the loop: after this paint and the flush that shows it.
                    QTimer::singleShot(0, this, [this, target] { reportPaint(target); });
                }
            }
        }
        return false;
    }

private:
    static bool isInside(QObject *object, const QString &name)
    {
        for (QObject *o = object; o; o = o->parent()) {
            if (o->objectName() == name)
                return true;
        }
        return false;
    }

    void say(const QString &line)
    {
        std::printf("%.1f %s\n", double(m_clock.nsecsElapsed()) / 1e6, qPrintable(line));
        std::fflush(stdout);
    }

    void reportPaint(const QString &target)
    {
        say(QStringLiteral("painted %1 %2 %3").arg(target, memoryText()).arg(QApplication::allWidgets().size()));
        if (!m_options.commands && m_options.settleMs > 0 && m_painted.size() == 1)
            QTimer::singleShot(m_options.settleMs, qApp, &QCoreApplication::quit);
    }

    void beat()
    {
        const qint64 at = m_clock.nsecsElapsed();
        if (at - m_last > gapNoteNs)
            say(QStringLiteral("gap %1").arg(double(at - m_last) / 1e6, 0, 'f', 1));
        m_last = at;
        watchWidgets();
    }

    static QWidget *widgetNamed(const QString &name)
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name)
                return top;
            if (QWidget *found = top->findChild<QWidget *>(name))
                return found;
        }
        return nullptr;
    }

    void watchWidgets()
    {
        if (m_options.busy.isEmpty() && m_options.text.isEmpty())
            return;
        // Looked for every 50 ms until found.
        if ((!m_busy && !m_options.busy.isEmpty()) || (!m_label && !m_options.text.isEmpty())) {
            if (m_lookedAt.isValid() && m_lookedAt.elapsed() < 50)
                return;
            m_lookedAt.start();
            if (!m_busy && !m_options.busy.isEmpty())
                m_busy = widgetNamed(m_options.busy);
            if (!m_label && !m_options.text.isEmpty())
                m_label = qobject_cast<QLabel *>(widgetNamed(m_options.text));
        }
        if (m_busy) {
            const bool shown = !m_busy->isHidden();
            if (shown != m_busyShown) {
                m_busyShown = shown;
                say(QStringLiteral("%1 %2").arg(shown ? QStringLiteral("busy") : QStringLiteral("idle"), memoryText()));
            }
        }
        if (m_label && m_label->isVisible() && m_label->text() != m_lastText) {
            m_lastText = m_label->text();
            say(QStringLiteral("text %1 %2").arg(m_options.text, m_lastText));
        }
    }

    void readCommands()
    {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            m_input->setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        m_pending.append(buffer, qsizetype(n));
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
            m_pending.remove(0, end + 1);
            run(line);
        }
    }

    void run(const QString &command)
    {
        if (command == QLatin1StringView("mark")) {
            say(QStringLiteral("mark ") + memoryText());
        } else if (command.startsWith(QLatin1StringView("trigger "))) {
            const QString name = command.mid(8);
            QAction *action = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if ((action = top->findChild<QAction *>(name)))
                    break;
            }
            if (action && action->isEnabled()) {
                say(QStringLiteral("triggered ") + name);
                action->trigger();
            } else {
                say(QStringLiteral("missing ") + name);
            }
        } else if (command == QLatin1StringView("trim")) {
            // What the heap holds free without giving it back, told apart from what is in use.
            malloc_trim(0);
            say(QStringLiteral("trimmed ") + memoryText());
        } else if (command == QLatin1StringView("quit")) {
            QCoreApplication::quit();
        }
    }

    Options m_options;
    QElapsedTimer m_clock;
    QTimer m_heartbeat;
    qint64 m_last = 0;
    QSet<QString> m_painted;
    QPointer<QWidget> m_busy;
    bool m_busyShown = false;
    QPointer<QLabel> m_label;
    QString m_lastText;
    QElapsedTimer m_lookedAt;
    QSocketNotifier *m_input = nullptr;
    QByteArray m_pending;
};

} // namespace

class PaintProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "paint_probe.json")
public:
    QObject *create(const QString &key, const QString &arguments) override
    {
        if (key.compare(QLatin1StringView("corvantapaintprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        PaintProbe::Options options;
        for (const QString &field : arguments.split(u':', Qt::SkipEmptyParts)) {
            if (field.startsWith(u"paint="))
                options.paintTargets.append(field.mid(6));
            else if (field.startsWith(u"busy="))
                options.busy = field.mid(5);
            else if (field.startsWith(u"text="))
                options.text = field.mid(5);
            else if (field.startsWith(u"settle="))
                options.settleMs = field.mid(7).toInt();
            else if (field == u"commands")
                options.commands = true;
        }
        if (options.paintTargets.isEmpty())
            options.paintTargets.append(QStringLiteral("homeDashboard"));
        auto *probe = new PaintProbe(std::move(options));
        QCoreApplication::instance()->installEventFilter(probe);
        return probe;
    }
};

#include "PaintProbe.moc"
