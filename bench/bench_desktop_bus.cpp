// The window's thread against a desktop whose bus peers never answer: how long the window goes
// without taking input while the application's D-Bus paths run.
//
// Each measurement starts a private session bus (dbus-daemon), a peer that owns the names the
// application talks to (the notification service, the file manager, the Secret Service, KWallet)
// and answers no call, and freezes that peer (SIGSTOP); a second scenario freezes the bus daemon
// as well. The application's side then starts in a process of its own (this binary with --app),
// offscreen, with a shown window and a 2 ms heartbeat on its thread, and runs one of these paths:
//   start: search name   the desktop's search takes its bus name
//   start: secrets       the session store is made (which store holds the tokens) and the stored
//                        session is read, as a start with a window does
//   sign-in: token       the session store is made and a sign-in's token written to it
//   alert                a due-date alert is posted
//   show in folder       "Show in Folder" on an attachment
// For each it reports the longest stall over the path and the 4 s after it: the longest time
// between two heartbeats, the time spent in a nested event loop that takes no input (a wait on the
// keyring) counted as a stall too. A path that has not come back after 60 s is stopped and counted
// as 60 s. Figures are min / median / max over the runs (10 unless --runs N; --peers-only and
// --daemon-only run one scenario). The Secret Service path goes through libsecret where it is
// installed, as on a desktop. It never fails on time.

#include "cloud/SessionStore.h"
#include "platform/AppPaths.h"
#include "platform/DesktopNotifications.h"
#include "platform/DesktopSearchService.h"
#include "platform/SearchIndex.h"
#include "platform/gui/AttachmentOpener.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The names whose owner never answers.
const QStringList silentNames {u"org.freedesktop.Notifications"_s, u"org.freedesktop.FileManager1"_s,
    u"org.freedesktop.secrets"_s, u"org.kde.kwalletd5"_s, u"org.kde.kwalletd6"_s};

// How long each path is watched after it was started: longer than any time-out of the
// application's own (the file manager's 3 s), shorter than the bus's default of 25 s.
constexpr int settleMs = 4000;

// Takes every call on every path and answers none.
class SilentObject : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }
};

int runPeer()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return 1;
    static SilentObject silent;
    bus.registerVirtualObject(u"/"_s, &silent, QDBusConnection::SubPath);
    for (const QString &name : silentNames) {
        if (!bus.registerService(name))
            return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// The heartbeat of the window's thread: a beat counts only when it comes from the application's
// own event loop, not from a nested one (which holds user input back).
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
        m_clock.start();
        m_timer.start();
    }
    void reset()
    {
        m_lastFree = m_clock.nsecsElapsed();
        m_longest = 0;
    }
    double longestMs()
    {
        beat();
        return double(m_longest) / 1e6;
    }

private:
    void beat()
    {
        const qint64 at = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, at - m_lastFree);
        if (QThread::currentThread()->loopLevel() <= 1)
            m_lastFree = at;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastFree = 0;
    qint64 m_longest = 0;
};

// The paths, each run from a fresh start of the application's side.
const QStringList pathNames {
    u"start: search name"_s, u"start: secrets"_s, u"sign-in: token"_s, u"alert"_s, u"show in folder"_s};

int runApp(int path)
{
    const QString data = qEnvironmentVariable("BENCH_DATA_DIR");
    AppPaths::configureDataDir({u"bench"_s, u"--data-dir"_s, data});
    QWidget window;
    window.resize(400, 300);
    window.show();
    StallMeter meter;

    SearchIndex index(QDir(data).filePath(u"search-index.sqlite"_s));
    std::unique_ptr<DesktopSearchService> search;
    std::unique_ptr<DesktopNotifications> alerts;
    const QString attachment = QDir(data).filePath(u"scan.pdf"_s);
    {
        QFile file(attachment);
        if (file.open(QIODevice::WriteOnly))
            file.write("%PDF-1.4\n");
    }
    AttachmentOpener::setLauncher([](const QUrl &) { return true; });

    const QList<std::function<void()>> paths {
        [&] {
            search = std::make_unique<DesktopSearchService>(index, [] { return std::optional<QString>(u"ann"_s); });
            search->registerOnSessionBus({});
        },
        // As the window reads the stored session: once the store has read it.
        [] { SessionStore::shared().whenReady(qApp, [] { (void)SessionStore::shared().accessToken(); }); },
        [] { SessionStore::shared().write(SessionStore::accessTokenKey, u"header.payload.sig"_s); },
        [&] {
            alerts = std::make_unique<DesktopNotifications>();
            alerts->show({u"A1"_s, u"Maintenance due: Impeller"_s, u"Vessel: Aurora"_s, true});
        },
        [&] { AttachmentOpener::reveal(attachment); },
    };
    QTimer::singleShot(200, [&] {
        std::printf("begin\n");
        std::fflush(stdout);
        meter.reset();
        paths.value(path, [] {})();
        QTimer::singleShot(settleMs, [&] {
            std::printf("stall\t%.1f\n", meter.longestMs());
            std::fflush(stdout);
            QApplication::quit();
        });
    });
    const int status = QApplication::exec();
    // The application's side does not wait at its end for a bus that never answers.
    std::_Exit(status);
}

struct Bus {
    QProcess daemon;
    QProcess peer;
    QString address;

    bool start(const QString &self)
    {
        daemon.start(
            QStandardPaths::findExecutable(u"dbus-daemon"_s), {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (!daemon.waitForStarted() || !daemon.waitForReadyRead(5000))
            return false;
        address = QString::fromUtf8(daemon.readLine().trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        peer.setProcessEnvironment(env);
        peer.start(self, {u"--peer"_s});
        return peer.waitForStarted() && peer.waitForReadyRead(5000) && peer.readLine().trimmed() == "ready";
    }
    void freeze(bool daemonToo)
    {
        ::kill(pid_t(peer.processId()), SIGSTOP);
        if (daemonToo)
            ::kill(pid_t(daemon.processId()), SIGSTOP);
    }
    ~Bus()
    {
        for (QProcess *p : {&peer, &daemon}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            ::kill(pid_t(p->processId()), SIGCONT);
            p->kill();
            p->waitForFinished();
        }
    }
};

// A path that has not come back after this long is stopped and counted as this long.
constexpr int longestWaitMs = 60'000;

// The longest stall of one path from a fresh start; none when nothing could be measured.
std::optional<double> oneRun(const QString &self, int path, bool daemonFrozen, bool *cut)
{
    QTemporaryDir home;
    Bus bus;
    if (!bus.start(self)) {
        std::fprintf(stderr, "no private bus\n");
        return std::nullopt;
    }
    bus.freeze(daemonFrozen);
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"BENCH_DATA_DIR"_s, home.filePath(u"data"_s));
    for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(variable)));
    env.remove(u"XDG_CURRENT_DESKTOP"_s);
    QDir().mkpath(home.filePath(u"data"_s));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(self, {u"--app"_s, QString::number(path)});
    QElapsedTimer begun;
    while (app.state() != QProcess::NotRunning) {
        app.waitForReadyRead(100);
        while (app.canReadLine()) {
            const QByteArray line = app.readLine().trimmed();
            if (line == "begin")
                begun.start();
            else if (line.startsWith("stall\t")) {
                app.waitForFinished(5000);
                return line.mid(6).toDouble();
            }
        }
        if (begun.isValid() && begun.elapsed() > longestWaitMs) {
            app.kill();
            app.waitForFinished();
            *cut = true;
            return double(longestWaitMs);
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--peer") == 0) {
            QCoreApplication peer(argc, argv);
            return runPeer();
        }
        if (qstrcmp(argv[i], "--app") == 0 && i + 1 < argc) {
            const int path = atoi(argv[i + 1]);
            QApplication app(argc, argv);
            QCoreApplication::setApplicationName(u"CorvantaBench"_s);
            return runApp(path);
        }
    }
    QCoreApplication orchestrator(argc, argv);
    int runs = 10;
    QList<bool> scenarios {false, true};
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, atoi(argv[i + 1]));
        else if (qstrcmp(argv[i], "--peers-only") == 0)
            scenarios = {false};
        else if (qstrcmp(argv[i], "--daemon-only") == 0)
            scenarios = {true};
    }
    if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty()) {
        std::printf("no dbus-daemon: nothing measured\n");
        return 0;
    }
    const QString self = QCoreApplication::applicationFilePath();
    for (const bool daemonFrozen : scenarios) {
        std::printf("%s, %d runs: the window's longest stall (ms) min / median / max\n",
            daemonFrozen ? "every peer and the bus daemon frozen" : "every peer frozen", runs);
        std::fflush(stdout);
        for (qsizetype path = 0; path < pathNames.size(); ++path) {
            QList<double> values;
            bool cut = false;
            for (int run = 0; run < runs; ++run) {
                if (const std::optional<double> stall = oneRun(self, int(path), daemonFrozen, &cut))
                    values.append(*stall);
            }
            if (values.isEmpty()) {
                std::printf("  %-20s  not measured\n", qPrintable(pathNames[path]));
                continue;
            }
            std::sort(values.begin(), values.end());
            std::printf("  %-20s  %8.1f / %8.1f / %8.1f%s\n", qPrintable(pathNames[path]), values.first(),
                values.at(values.size() / 2), values.last(), cut ? "   (stopped after 60 s: it never came back)" : "");
            std::fflush(stdout);
        }
    }
    return 0;
}
