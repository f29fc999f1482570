#include "platform/DesktopSearchService.h"

#include "platform/GnomeSearchProvider.h"
#include "platform/KRunnerRunner.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusReply>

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
    if (m_bus) {
        m_bus->unregisterObject(QString::fromLatin1(gnomeObjectPath));
        m_bus->unregisterObject(QString::fromLatin1(krunnerObjectPath));
        m_bus->interface()->unregisterService(QString::fromLatin1(busName));
    }
}

bool DesktopSearchService::registerOn(QDBusConnection bus, QString *error)
{
    const auto fail = [&](const QString &why) {
        bus.unregisterObject(QString::fromLatin1(gnomeObjectPath));
        bus.unregisterObject(QString::fromLatin1(krunnerObjectPath));
        if (error)
            *error = why;
        return false;
    };
    if (m_bus)
        return fail(u"the search is already registered"_s);
    if (!bus.isConnected())
        return fail(u"no session bus: "_s + bus.lastError().message());
    if (!bus.registerObject(QString::fromLatin1(gnomeObjectPath), m_gnome, QDBusConnection::ExportScriptableSlots)
        || !bus.registerObject(
            QString::fromLatin1(krunnerObjectPath), m_krunner, QDBusConnection::ExportScriptableSlots))
        return fail(u"the search objects could not be registered"_s);
    // Another process that holds the name keeps it: the bus then sends the shells' calls there.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = bus.interface()->registerService(QString::fromLatin1(busName), QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return fail(reply.error().message());
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return fail(QString::fromLatin1(busName) + u" is held by another process"_s);
    m_bus = bus;
    return true;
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
