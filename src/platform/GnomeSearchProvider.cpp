#include "platform/GnomeSearchProvider.h"

#include "platform/DesktopSearchService.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {
QStringList identifiers(const QList<SearchIndex::Item> &items)
{
    QStringList out;
    out.reserve(items.size());
    for (const SearchIndex::Item &item : items)
        out.append(item.identifier);
    return out;
}
} // namespace

GnomeSearchProvider::GnomeSearchProvider(DesktopSearchService &service) : QObject(&service), m_service(service)
{
}

QStringList GnomeSearchProvider::GetInitialResultSet(const QStringList &terms)
{
    m_service.noteAsked();
    return identifiers(m_service.hits(terms));
}

QStringList GnomeSearchProvider::GetSubsearchResultSet(const QStringList &previousResults, const QStringList &terms)
{
    m_service.noteAsked();
    // More words narrow the search: what they find among the earlier hits, in the new order.
    const QSet<QString> earlier(previousResults.begin(), previousResults.end());
    QStringList narrowed;
    for (const QString &identifier : identifiers(m_service.hits(terms))) {
        if (earlier.contains(identifier))
            narrowed.append(identifier);
    }
    return narrowed;
}

QList<QVariantMap> GnomeSearchProvider::GetResultMetas(const QStringList &identifiers)
{
    m_service.noteAsked();
    QList<QVariantMap> metas;
    for (const QString &identifier : identifiers) {
        const std::optional<SearchIndex::Item> item = m_service.hit(identifier);
        if (!item)
            continue; // gone since the search, or not the signed-in user's
        metas.append(QVariantMap {{u"id"_s, item->identifier}, {u"name"_s, item->title},
            {u"description"_s, item->contentDescription},
            {u"gicon"_s, QString::fromLatin1(DesktopSearchService::iconName)}});
    }
    return metas;
}

void GnomeSearchProvider::ActivateResult(const QString &identifier, const QStringList &, uint)
{
    m_service.noteAsked();
    m_service.activate(identifier);
}

void GnomeSearchProvider::LaunchSearch(const QStringList &, uint)
{
    m_service.noteAsked();
    m_service.launch();
}
