#pragma once

#include "platform/SearchIndex.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class GnomeSearchProvider;
class KRunnerRunner;

// The desktop's search over the application's index, on the session bus: GNOME Shell's search
// provider (org.gnome.Shell.SearchProvider2) and KRunner's D-Bus runner (org.kde.krunner1), one
// bus name with one object each. The registration files installed with the application
// (packaging/) name the same bus name and paths, and let the bus start the application for them
// when it is not running.
//
// Both answer from the entries of the user signed in now, asked at every call, and from nobody
// else's: with nobody signed in, or an index that holds another user's entries, every search
// finds nothing. A hit the shell activates, and the shell's "show all results", come out as
// signals; the application brings its window up for them.
class DesktopSearchService : public QObject {
    Q_OBJECT
public:
    static constexpr const char *busName = "app.corvanta.desktop.Search";
    static constexpr const char *gnomeObjectPath = "/app/corvanta/desktop/Search";
    static constexpr const char *krunnerObjectPath = "/app/corvanta/desktop/KRunner";
    // The icon the shells show beside a hit: the application's, from the icon theme.
    static constexpr const char *iconName = "corvanta";

    // The user signed in now; none while nobody is.
    using SignedInUser = std::function<std::optional<QString>()>;

    DesktopSearchService(SearchIndex &index, SignedInUser signedInUser, QObject *parent = nullptr);
    ~DesktopSearchService() override;

    // What a registration came to: registered, or not with the reason (no bus, another process
    // holds the name); nothing stays registered then. It runs on this object's thread, and not
    // once this object is gone.
    using Registered = std::function<void(bool registered, const QString &why)>;
    // Puts both objects on `bus` and asks for the bus name, without waiting for the bus: `done`
    // follows its answer.
    void registerOn(QDBusConnection bus, Registered done);
    // The same on the session bus, connected to on a thread of its own (SessionBus).
    void registerOnSessionBus(Registered done);

    // What both shells are answered with: the signed-in user's hits for the words, best first.
    QList<SearchIndex::Item> hits(const QStringList &words) const;
    // The signed-in user's entry of an identifier.
    std::optional<SearchIndex::Item> hit(const QString &identifier) const;
    // A hit the user chose: resultActivated for a well-formed identifier, nothing for another.
    void activate(const QString &identifier);
    // The user asked for the application itself (GNOME's "show all results").
    void launch();
    // Every call from a shell tells this first, whether it finds anything or not.
    void noteAsked();

signals:
    void resultActivated(const QString &identifier);
    void searchLaunched();
    void asked();

private:
    SearchIndex &m_index;
    SignedInUser m_signedInUser;
    GnomeSearchProvider *m_gnome;
    KRunnerRunner *m_krunner;
    std::optional<QDBusConnection> m_bus; // once the name was asked for
};
