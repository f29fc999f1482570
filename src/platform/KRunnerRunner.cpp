#include "platform/KRunnerRunner.h"

#include "platform/DesktopSearchService.h"

#include <QDBusMetaType>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

QDBusArgument &operator<<(QDBusArgument &argument, const KRunnerMatch &match)
{
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, KRunnerMatch &match)
{
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const KRunnerAction &action)
{
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, KRunnerAction &action)
{
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

KRunnerRunner::KRunnerRunner(DesktopSearchService &service) : QObject(&service), m_service(service)
{
}

void KRunnerRunner::registerTypes()
{
    qDBusRegisterMetaType<KRunnerMatch>();
    qDBusRegisterMetaType<QList<KRunnerMatch>>();
    qDBusRegisterMetaType<KRunnerAction>();
    qDBusRegisterMetaType<QList<KRunnerAction>>();
}

QList<KRunnerMatch> KRunnerRunner::Match(const QString &query)
{
    m_service.noteAsked();
    static const QRegularExpression spaces(u"\\s+"_s);
    const QList<SearchIndex::Item> hits = m_service.hits(query.split(spaces, Qt::SkipEmptyParts));
    QList<KRunnerMatch> matches;
    matches.reserve(hits.size());
    for (qsizetype rank = 0; rank < hits.size(); ++rank) {
        const SearchIndex::Item &item = hits[rank];
        KRunnerMatch match;
        match.id = item.identifier;
        match.text = item.title;
        match.iconName = QString::fromLatin1(DesktopSearchService::iconName);
        // The index's order, kept by KRunner among hits of the same kind: from 1 down towards 0.5.
        match.relevance = 1.0 - 0.5 * double(rank) / double(hits.size());
        // An empty action list: the hit shows no action buttons, only opens.
        match.properties = {{u"subtext"_s, item.contentDescription}, {u"actions"_s, QStringList()}};
        matches.append(match);
    }
    return matches;
}

QList<KRunnerAction> KRunnerRunner::Actions()
{
    m_service.noteAsked();
    return {};
}

void KRunnerRunner::Run(const QString &matchId, const QString &actionId)
{
    m_service.noteAsked();
    if (actionId.isEmpty())
        m_service.activate(matchId);
}

void KRunnerRunner::Teardown()
{
}
