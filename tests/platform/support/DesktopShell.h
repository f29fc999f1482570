#pragma once

#include "platform/DesktopSearchService.h"
#include "platform/KRunnerRunner.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The desktop's shells as a test meets them: GNOME Shell's and KRunner's calls to the application's
// search, made with QDBusInterface by the bus name and object paths the registration files give.
//
// A shell is another process. Here each call runs on a thread of its own, over a connection of its
// own to the session bus, while this thread's event loop runs: the service answering on this
// thread gets its turn, and the call goes through the bus like a shell's. A call that gets no
// answer gives an empty result.
class DesktopShell {
public:
    DesktopShell()
    {
        qDBusRegisterMetaType<QList<QVariantMap>>();
        KRunnerRunner::registerTypes();
    }

    // GNOME Shell's search provider.
    QStringList initialResults(const QStringList &terms) const
    {
        return gnome(QStringLiteral("GetInitialResultSet"), {terms}).arguments().value(0).toStringList();
    }
    QStringList subsearchResults(const QStringList &previous, const QStringList &terms) const
    {
        return gnome(QStringLiteral("GetSubsearchResultSet"), {previous, terms}).arguments().value(0).toStringList();
    }
    QList<QVariantMap> resultMetas(const QStringList &identifiers) const
    {
        return qdbus_cast<QList<QVariantMap>>(
            gnome(QStringLiteral("GetResultMetas"), {identifiers}).arguments().value(0));
    }
    void activateResult(const QString &identifier, const QStringList &terms = {}) const
    {
        gnome(QStringLiteral("ActivateResult"), {identifier, terms, 0u});
    }
    void launchSearch(const QStringList &terms) const { gnome(QStringLiteral("LaunchSearch"), {terms, 0u}); }

    // KRunner's D-Bus runner.
    QList<KRunnerMatch> match(const QString &query) const
    {
        return qdbus_cast<QList<KRunnerMatch>>(krunner(QStringLiteral("Match"), {query}).arguments().value(0));
    }
    QList<KRunnerAction> actions() const
    {
        return qdbus_cast<QList<KRunnerAction>>(krunner(QStringLiteral("Actions"), {}).arguments().value(0));
    }
    void run(const QString &matchId, const QString &actionId = {}) const
    {
        krunner(QStringLiteral("Run"), {matchId, actionId});
    }
    // Registers `service` on `bus` and waits for the bus's answer: whether it registered, and why
    // not.
    static bool registerService(DesktopSearchService &service, QDBusConnection bus, QString *why = nullptr)
    {
        auto outcome = std::make_shared<std::optional<std::pair<bool, QString>>>();
        service.registerOn(bus, [outcome](bool registered, const QString &reason) { *outcome = {registered, reason}; });
        QEventLoop loop;
        QTimer patience;
        patience.setSingleShot(true);
        QObject::connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);
        patience.start(10'000);
        while (!*outcome && patience.isActive())
            loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (why)
            *why = *outcome ? (*outcome)->second : QStringLiteral("no answer from the bus");
        return *outcome && (*outcome)->first;
    }

    static QStringList ids(const QList<KRunnerMatch> &matches)
    {
        QStringList out;
        for (const KRunnerMatch &m : matches)
            out.append(m.id);
        return out;
    }

    // One call to `interface` at `path`, as a shell makes it.
    static QDBusMessage call(
        const char *path, const QString &interface, const QString &method, const QVariantList &arguments)
    {
        QDBusMessage reply;
        QThread *thread = QThread::create([&] {
            const QString name = QStringLiteral("desktop-shell");
            {
                QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
                QDBusInterface object(
                    QString::fromLatin1(DesktopSearchService::busName), QString::fromLatin1(path), interface, bus);
                reply = object.callWithArgumentList(QDBus::Block, method, arguments);
            }
            QDBusConnection::disconnectFromBus(name);
        });
        QEventLoop loop;
        QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
        thread->start();
        loop.exec();
        thread->wait();
        delete thread;
        return reply;
    }

private:
    static QDBusMessage gnome(const QString &method, const QVariantList &arguments)
    {
        return call(DesktopSearchService::gnomeObjectPath, QStringLiteral("org.gnome.Shell.SearchProvider2"), method,
            arguments);
    }
    static QDBusMessage krunner(const QString &method, const QVariantList &arguments)
    {
        return call(DesktopSearchService::krunnerObjectPath, QStringLiteral("org.kde.krunner1"), method, arguments);
    }
};
