#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

class DesktopSearchService;

// One hit as KRunner reads it, a(sssida{sv}): its id, text, icon name, the kind of match, the
// relevance (0 to 1) and its properties ("subtext", "actions").
struct KRunnerMatch {
    // The kind of match KRunner ranks these as: something that may be what the words mean.
    static constexpr int possibleMatch = 30;

    QString id;
    QString text;
    QString iconName;
    int type = possibleMatch;
    double relevance = 0;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(KRunnerMatch)
QDBusArgument &operator<<(QDBusArgument &argument, const KRunnerMatch &match);
const QDBusArgument &operator>>(const QDBusArgument &argument, KRunnerMatch &match);

// An extra action KRunner offers on a hit, a(sss): id, text, icon name.
struct KRunnerAction {
    QString id;
    QString text;
    QString iconName;
};
Q_DECLARE_METATYPE(KRunnerAction)
QDBusArgument &operator<<(QDBusArgument &argument, const KRunnerAction &action);
const QDBusArgument &operator>>(const QDBusArgument &argument, KRunnerAction &action);

// KRunner's D-Bus runner interface as KRunner calls it: the hits for what was typed, the extra
// actions (none: a hit only opens), and the hit the user ran. Answers come from the service.
class KRunnerRunner : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")
public:
    explicit KRunnerRunner(DesktopSearchService &service);

    // The D-Bus types of the answers; once, before the object is registered or called.
    static void registerTypes();

public slots:
    Q_SCRIPTABLE QList<KRunnerMatch> Match(const QString &query);
    Q_SCRIPTABLE QList<KRunnerAction> Actions();
    // The default action (an empty action id) opens the hit; there is no other.
    Q_SCRIPTABLE void Run(const QString &matchId, const QString &actionId);
    // The end of a session of searches: nothing is kept between them.
    Q_SCRIPTABLE void Teardown();

private:
    DesktopSearchService &m_service;
};
