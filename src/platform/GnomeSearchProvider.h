#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class DesktopSearchService;

// GNOME Shell's search provider interface, version 2, as the shell calls it: the identifiers of
// the hits for the words typed, the same narrowed for more words, each hit's name and description,
// and the hit or the application the user chose. Answers come from the service.
class GnomeSearchProvider : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    explicit GnomeSearchProvider(DesktopSearchService &service);

public slots:
    Q_SCRIPTABLE QStringList GetInitialResultSet(const QStringList &terms);
    Q_SCRIPTABLE QStringList GetSubsearchResultSet(const QStringList &previousResults, const QStringList &terms);
    // Per identifier that still has an entry: "id", "name" (the entry's title), "description" (its
    // content description) and "gicon" (the icon's name).
    Q_SCRIPTABLE QList<QVariantMap> GetResultMetas(const QStringList &identifiers);
    Q_SCRIPTABLE void ActivateResult(const QString &identifier, const QStringList &terms, uint timestamp);
    Q_SCRIPTABLE void LaunchSearch(const QStringList &terms, uint timestamp);

private:
    DesktopSearchService &m_service;
};
