#include "platform/DesktopSearchService.h"

#include "platform/GnomeSearchProvider.h"
#include "platform/KRunnerRunner.h"

#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::Literals::StringLiterals;

DesktopSearchService::DesktopSearchService(SearchIndex &index, SignedInUser signedInUser, QObject *parent)
    : QObject(parent), m_index(index), m_signedInUser(std::move(signedInUser)), m_gnome(new GnomeSearchProvider(*this)),
      m_krunner(new KRunnerRunner(*this))
{
    qDBusRegisterMetaType<QList<QVariantMap>>();
    KRunnerRunner::registerTypes();
}

DesktopSearchService::~DesktopSearchService()
{
    if (!m_bus)
        return;
    m_bus->unregisterObject(QString::fromLatin1(gnomeObjectPath));
    m_bus->unregisterObject(QString::fromLatin1(krunnerObjectPath));
    // Sent after the request on the same connection, so the bus handles it after that one, without
    // this thread waiting for either.
    m_bus->interface()->asyncCall(u"ReleaseName"_s, QString::fromLatin1(busName));
}

void DesktopSearchService::registerOnSessionBus(Registered done)
{
    SessionBus::whenConnected(this, [this, done = std::move(done)](QDBusConnection bus) { registerOn(bus, done); });
}

void DesktopSearchService::registerOn(QDBusConnection bus, Registered done)
{
    // The answer always comes on a later turn, whatever it is.
    const auto answer = [this, done](bool registered, const QString &why) {
        QMetaObject::invokeMethod(
            this,
            [done, registered, why] {
                if (done)
                    done(registered, why);
            },
            Qt::QueuedConnection);
    };
    auto fail = [bus, answer](const QString &why) mutable {
        bus.unregisterObject(QString::fromLatin1(gnomeObjectPath));
        bus.unregisterObject(QString::fromLatin1(krunnerObjectPath));
        answer(false, why);
    };
    if (m_bus) {
        answer(false, u"the search is already registered"_s);
        return;
    }
    if (!bus.isConnected()) {
        fail(u"no session bus: "_s + bus.lastError().message());
        return;
    }
    if (!bus.registerObject(QString::fromLatin1(gnomeObjectPath), m_gnome, QDBusConnection::ExportScriptableSlots)
        || !bus.registerObject(
            QString::fromLatin1(krunnerObjectPath), m_krunner, QDBusConnection::ExportScriptableSlots)) {
        fail(u"the search objects could not be registered"_s);
        return;
    }
    m_bus = bus;
    // Another process that holds the name keeps it: the bus then sends the shells' calls there.
    constexpr uint doNotQueue = 0x4; // DBUS_NAME_FLAG_DO_NOT_QUEUE, and no replacing of the owner
    constexpr uint primaryOwner = 1, alreadyOwner = 4;
    auto *watcher = new QDBusPendingCallWatcher(
        bus.interface()->asyncCall(u"RequestName"_s, QString::fromLatin1(busName), doNotQueue), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, done, bus]() mutable {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        QString why;
        if (reply.isError())
            why = reply.error().message();
        else if (reply.value() != primaryOwner && reply.value() != alreadyOwner)
            why = QString::fromLatin1(busName) + u" is held by another process"_s;
        if (why.isEmpty()) {
            if (done)
                done(true, {});
            return;
        }
        bus.unregisterObject(QString::fromLatin1(gnomeObjectPath));
        bus.unregisterObject(QString::fromLatin1(krunnerObjectPath));
        m_bus.reset();
        if (done)
            done(false, why);
    });
}

QList<SearchIndex::Item> DesktopSearchService::hits(const QStringList &words) const
{
    const std::optional<QString> user = m_signedInUser ? m_signedInUser() : std::nullopt;
    if (!user)
        return {};
    return m_index.search(*user, words.join(u' '));
}

std::optional<SearchIndex::Item> DesktopSearchService::hit(const QString &identifier) const
{
    const std::optional<QString> user = m_signedInUser ? m_signedInUser() : std::nullopt;
    if (!user)
        return std::nullopt;
    return m_index.item(*user, identifier);
}

void DesktopSearchService::activate(const QString &identifier)
{
    if (SearchIndex::parseItemIdentifier(identifier))
        emit resultActivated(identifier);
}

void DesktopSearchService::launch()
{
    emit searchLaunched();
}

void DesktopSearchService::noteAsked()
{
    emit asked();
}
