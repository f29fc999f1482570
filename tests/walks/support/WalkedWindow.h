#pragma once

#include "app/support/ShellFixture.h"

#include "cloud/HttpTransport.h"
#include "model/TeamRole.h"

#include <QHash>
#include <QObject>
#include <QUrl>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ContentView;
class Feature;
class MainWindow;
class SessionStore;

// Every write the application sends, kept; reads fail as if the network were down (so no load
// replaces what a test put in the store), but for the crew board's, which give its one post.
// Writes are answered as done.
class RecordingTransport final : public HttpTransport {
public:
    // Requests that only ask, whatever their method: remote procedures and administrator
    // endpoints that answer questions.
    static bool isRead(const HttpRequest &request);
    // Writes of rows that are the member's own, which every member may make: acknowledging a
    // notice, the member's settings and profile.
    static bool isOwnRow(const HttpRequest &request);

    QList<HttpRequest> writes;
    // How many reads were asked for (each fails, as offline).
    int reads = 0;
    // Called with each write as it is sent.
    std::function<void(const HttpRequest &)> onWrite;

    QCoro::Task<HttpReply> send(HttpRequest request) override;
};

// Takes every link a screen hands to the desktop, so that nothing is opened outside the test.
class LinkSink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void open(const QUrl &url) { opened.append(url); }
    // Every link taken, in order.
    static QList<QUrl> opened;
};

// The application's main window with every feature, over a private store that holds one record
// of every kind (and the yard's and crew board's records, which live in the cloud) for the
// selected vessel, every name being `name`. Signed in as a member of the account with `role`
// (none: signed in without a membership, which may do everything). The cloud is a
// RecordingTransport, the crew board's cloud records its calls in the same list, and links the
// screens open go nowhere. A first run holds no record at all, so the window opens on the wizard
// that sets up the first vessel.
struct WalkedWindow {
    // seeded: a record of every kind; emptyVessel: the vessel alone, every list empty; firstRun:
    // nothing at all.
    enum class Start { seeded, emptyVessel, firstRun };

    static inline const QString userID = QStringLiteral("6f1c0a9e-0000-4000-8000-000000000001");
    static inline const QString accountID = QStringLiteral("A11CE000-0000-4000-8000-000000000000");

    explicit WalkedWindow(
        std::optional<TeamRole> role, const QString &name = QStringLiteral("Aurora"), Start start = Start::seeded);
    ~WalkedWindow();

    ShellFixture f;
    std::shared_ptr<RecordingTransport> cloud = std::make_shared<RecordingTransport>();
    std::unique_ptr<MainWindow> window;

    AppViewModel &store() const { return *f.store; }
    ContentView *content() const;
    // Selects the tab and gives what the window shows for it.
    QWidget *show(AppTab tab);
    // The member's role changes while the window is up, as a sync run that read the account's members
    // again would tell the store (none: no membership).
    void setRole(std::optional<TeamRole> role);
    // The tabs the features registered.
    QList<AppTab> registeredTabs() const;
    // The ids of the commands in the window's menus, but for those that end the session (signing
    // out reloads the store for nobody, which would read as every record gone; quitting).
    QStringList commandIDs() const;
    // What a walk over the whole window goes through, read from a window made for `role` and
    // thrown away: its commands (commandIDs) and its tabs (registeredTabs).
    struct Walkable {
        QStringList commands;
        QList<AppTab> tabs;
    };
    static Walkable walkable(std::optional<TeamRole> role);

    // The records as they stand: every collection of the store, the yard cache and the marks of
    // local deletions, each as a text that changes whenever a record does.
    QHash<QString, QByteArray> records() const;
    // Puts every collection of the store back as it stands now, when called: the walks that confirm
    // deletions go on with the records they took away.
    std::function<void()> keep() const;

    // The ids of every record, by collection, with the yard's children, the documents and
    // certificates kept inside contacts, guests and crew members, and the crew board's post.
    QHash<QString, QSet<QUuid>> recordIDs() const;

private:
    void seed(const QString &name);
    void installCloud();
    std::unique_ptr<SessionStore> m_session;
    QList<AccountMember> m_members;
};
