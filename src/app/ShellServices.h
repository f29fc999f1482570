#pragma once

#include <QString>

#include <functional>

class QObject;

// What the window shell asks of the cloud client, the sync engine and the search index. The
// application wires the real services (defaultShellServices); tests put recorders in their place,
// so no test of the shell needs a network, a secret store or a running sync engine.
//
// Every call-back runs on the main thread. `done` call-backs run once the work is over, whatever
// its outcome (errors are the service's own to report).
struct ShellServices {
    // A session is stored (an access token and a user id).
    std::function<bool()> isCloudAuthenticated;
    // Calls `ready` once the stored session can be read without waiting for the desktop's keyring
    // (at once when it can), while `context` lives. None: it always can.
    std::function<void(QObject *context, std::function<void()> ready)> whenSessionReadable;
    // The cloud sign-out; failures are dropped.
    std::function<void(std::function<void()> done)> signOut;
    std::function<void()> startAutoRefresh;
    // One full synchronisation run (returns at once when one is already running).
    std::function<void(std::function<void()> done)> syncAll;
    // Removes every entry of the desktop's search (a sign-out; the index follows the records by
    // itself otherwise: store/SearchIndexFeed).
    std::function<void()> removeSearchEntries;
    // The administrator's reset: DELETE of every voyage-plan row of the user on the server. `done`
    // gets the HTTP status (0 when no reply came) and an error text (empty on a reply).
    std::function<void(const QString &userID, std::function<void(int status, const QString &error)> done)>
        deleteVoyagePlansOnServer;
    // Drops one collection of the local copy ("<user>_<suffix>").
    std::function<void(const QString &key)> removeCachedCollection;
    // The administrator e-mail setting (empty: nobody is the administrator).
    std::function<QString()> administratorEmail;
};

// The application's services: the shared cloud client, the sync runner installed in the store and
// the administrator e-mail given at start-up.
ShellServices defaultShellServices();

// The administrator e-mail setting: --admin-email, else CORVANTA_ADMIN_EMAIL; empty when unset.
void setAdministratorEmailSetting(const QString &email);
QString administratorEmailSetting();
