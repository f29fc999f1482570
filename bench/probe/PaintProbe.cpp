// A probe that a benchmark loads into the unchanged application binary (a Qt generic plugin:
// QT_PLUGIN_PATH names the folder above "generic/",
// QT_QPA_GENERIC_PLUGINS=corvantapaintprobe:<arguments>).
//
// It waits for the first paint of a widget inside the one named <target> (the first of the
// colon-separated arguments, "homeDashboard" for the home tab) and then writes one line to
// standard output:
//     painted <resident MB> <peak resident MB> <widgets alive>
// With "settle=<ms>" it then keeps a 2 ms heartbeat timer for that long and writes
//     settled <longest gap between heartbeats in ms>
// and quits the application either way. The benchmark times the line's arrival from the start of
// the process. Nothing here knows the application's own classes: it looks at object names only.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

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

class PaintProbe : public QObject {
public:
    PaintProbe(QString target, int settleMs) : m_target(std::move(target)), m_settleMs(settleMs) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && isInsideTarget(watched)) {
            m_painted = true;
            // Reported on the next turn of the loop: after this paint and the flush that shows it.
            QTimer::singleShot(0, this, &PaintProbe::report);
        }
        return false;
    }

private:
    bool isInsideTarget(QObject *object) const
    {
        for (QObject *o = object; o; o = o->parent()) {
            if (o->objectName() == m_target)
                return true;
        }
        return false;
    }

    void report()
    {
        std::printf("painted %.0f %.0f %lld\n", statusMB("VmRSS:"), statusMB("VmHWM:"),
            static_cast<long long>(QApplication::allWidgets().size()));
        std::fflush(stdout);
        if (m_settleMs <= 0) {
            QCoreApplication::quit();
            return;
        }
        auto *heartbeat = new QTimer(this);
        heartbeat->setTimerType(Qt::PreciseTimer);
        heartbeat->setInterval(2);
        m_clock.start();
        connect(heartbeat, &QTimer::timeout, this, [this] {
            const qint64 at = m_clock.nsecsElapsed();
            m_longestGap = std::max(m_longestGap, at - m_last);
            m_last = at;
        });
        heartbeat->start();
        QTimer::singleShot(m_settleMs, this, [this] {
            m_longestGap = std::max(m_longestGap, m_clock.nsecsElapsed() - m_last);
            std::printf("settled %.1f\n", double(m_longestGap) / 1e6);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

    QString m_target;
    int m_settleMs = 0;
    bool m_painted = false;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestGap = 0;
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
        // "<target>[:settle=<ms>]"
        const QStringList fields = arguments.split(u':');
        QString target = fields.value(0);
        if (target.isEmpty())
            target = QStringLiteral("homeDashboard");
        int settleMs = 0;
        for (const QString &field : fields.mid(1)) {
            if (field.startsWith(u"settle="))
                settleMs = field.mid(7).toInt();
        }
        auto *probe = new PaintProbe(target, settleMs);
        QCoreApplication::instance()->installEventFilter(probe);
        return probe;
    }
};

#include "PaintProbe.moc"
