#pragma once

#include "features/team_admin/AdminRecords.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class HttpTransport;
struct HttpReply;

// The client of the operator's administration back end: platform statistics, one user's usage
// and the relay to the authentication service's user administration ("/api/admin").
//
// Every request carries the administrator key ("x-corvanta-key") and the signed-in user's bearer
// token: the server grants these endpoints only to the platform administrator and answers 403 to
// anyone else, so the key alone opens nothing. Requests go only to an https base (plain http only
// to a loopback address); a user id is put into a path only when it is a UUID. Failures are thrown
// as SBError (the reply's status and body, or status 0 for a reply the client cannot use) or as
// the transport's error; nothing is retried or cached.
class AdminClient {
public:
    // What updateUser changes; members left unset are not sent.
    struct UserChange {
        std::optional<bool> suspend;
        // Set to none to take a user's expiry away ("expires_at": null).
        std::optional<std::optional<QDateTime>> expiresAt;
        std::optional<QString> password;
        std::optional<QString> displayName;
    };

    // `accessToken` reads the signed-in user's token from the secret store at each request.
    AdminClient(QString backendURL, QByteArray appKey, std::shared_ptr<HttpTransport> session,
        std::function<std::optional<QString>()> accessToken);

    // The process's client, made from the administrator settings on first use (the cloud project's
    // address when no back end is set).
    static AdminClient &shared();
    static void setShared(std::unique_ptr<AdminClient> client);

    // https, or http to a loopback address.
    static bool isAllowedBase(const QUrl &url);
    static bool isUserID(const QString &id);

    QCoro::Task<GlobalStats> fetchGlobalStats();
    QCoro::Task<UserStats> fetchUserStats(QString userID);
    // Every user, page by page (100 a page) until a page comes back short. Fails (SBError, status
    // 0) when a full page brings no user that an earlier page did not (a server that ignores the
    // page number) or when the list runs past `maximumUserPages`; a user listed twice counts once.
    static constexpr int maximumUserPages = 1000;
    QCoro::Task<QList<AdminUser>> listUsers();
    QCoro::Task<AdminUser> createUser(
        QString email, QString password, std::optional<QDateTime> expiresAt, QString displayName);
    QCoro::Task<> updateUser(QString userID, UserChange change);
    QCoro::Task<> deleteUser(QString userID);

private:
    // Sends one POST and gives the reply of a status below 400; throws otherwise.
    QCoro::Task<HttpReply> post(QString path, QByteArray body);
    QCoro::Task<HttpReply> relay(QString path, QString method, std::optional<QJsonObject> body);

    QString m_backendURL;
    QByteArray m_appKey;
    std::shared_ptr<HttpTransport> m_session;
    std::function<std::optional<QString>()> m_accessToken;
};
