/*
 * Sends the operator's calls to the administration back end and turns the replies into records.
 * Two paths lead to the server: the statistics calls go straight to their own endpoints through
 * post(), and the user calls go through relay(), which packs the wanted path, method and body into
 * one envelope and hands that to post(). Address, key and token are checked in post() before
 * anything is sent, so a call added here should go through it too. Replies that are not the
 * expected JSON end as SBError with status 0, which keeps them apart from a refusal by the server.
 */
#include "features/team_admin/AdminClient.h"

#include "cloud/AdminSettings.h"
#include "cloud/HttpTransport.h"
#include "cloud/SBError.h"
#include "cloud/SessionStore.h"
#include "cloud/SupabaseClient.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace {

// A function-local static, made on first use, so both shared() and setShared() reach the same slot
// whatever the order in which other statics are set up.
std::unique_ptr<AdminClient> &sharedClient()
{
    static std::unique_ptr<AdminClient> client;
    return client;
}

// Gives the body as text for error messages. Bytes that are not valid UTF-8 give "Unknown error"
// instead of text with replacement characters.
QString bodyText(const QByteArray &body)
{
    // Stateless makes a sequence cut off at the end of the body count as an error too, instead of
    // being kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The type must stay QString: decode() returns a lazy object, and the conversion to QString is
    // what runs the decoder. With auto, hasError() would be asked before anything was decoded.
    const QString text = decoder.decode(body);
    return decoder.hasError() ? u"Unknown error"_s : text;
}

// Throws on an empty body as well, since that is no JSON document. Callers still have to check for
// an object, because an array parses without error.
QJsonDocument parseJSON(const QByteArray &body)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw SBError::serverError(0, u"The reply is not JSON: "_s + error.errorString());
    return document;
}

// Converts to UTC first so that the text ends in "Z": 14:30 at two hours ahead of UTC is sent as
// 12:30:00Z. Fractions of a second are dropped.
QString internetDate(const QDateTime &date)
{
    return date.toUTC().toString(Qt::ISODate);
}

} // namespace

AdminClient::AdminClient(QString backendURL, QByteArray appKey, std::shared_ptr<HttpTransport> session,
    std::function<std::optional<QString>()> accessToken)
    : m_backendURL(std::move(backendURL)), m_appKey(std::move(appKey)), m_session(std::move(session)),
      m_accessToken(std::move(accessToken))
{
}

// The address and the key are read once, when the client is made; later changes to the settings
// reach it only after setShared(nullptr) has made the next call build a new one. The token
// differs: its function is called for each request.
AdminClient &AdminClient::shared()
{
    std::unique_ptr<AdminClient> &client = sharedClient();
    if (!client) {
        // Without a back end of its own the operator's endpoints are the cloud project's, as for the
        // invitation e-mails.
        QString base = AdminSettings::backendURL();
        if (base.isEmpty())
            base = SupabaseClient::shared().config().projectURL;
        client = std::make_unique<AdminClient>(base, AdminSettings::adminKey(),
            SupabaseClient::makeSession(), [] { return SupabaseClient::shared().sessionStore().accessToken(); });
    }
    return *client;
}

// Destroys the client held before, so a reference taken from shared() must not be used after this
// call. Passing null makes shared() build a client again.
void AdminClient::setShared(std::unique_ptr<AdminClient> client)
{
    sharedClient() = std::move(client);
}

bool AdminClient::isAllowedBase(const QUrl &url)
{
    return AdminSettings::isAllowedBackendBase(url);
}

// The length admits just the form without braces (8-4-4-4-12 digits and four hyphens make 36;
// braces would make 38). The nil UUID is refused too.
bool AdminClient::isUserID(const QString &id)
{
    return id.size() == 36 && !QUuid::fromString(id).isNull();
}

// The arguments are taken by value because the coroutine may still need them after its caller's
// variables are gone.
QCoro::Task<HttpReply> AdminClient::post(QString path, QByteArray body)
{
    const QUrl url(m_backendURL + path, QUrl::StrictMode);
    // The empty base is tested on its own, since the path alone would make a relative address.
    // Strict parsing leaves a malformed address invalid rather than repairing it.
    if (m_backendURL.isEmpty() || !isAllowedBase(url))
        throw SBError::serverError(0, u"The administration back end needs an https address."_s);
    if (m_appKey.isEmpty())
        throw SBError::serverError(0, u"No administrator key is set."_s);
    const std::optional<QString> token = m_accessToken ? m_accessToken() : std::nullopt;
    if (!token || token->isEmpty())
        throw SBError::notAuthenticated();

    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.timeout = std::chrono::seconds(60);
    request.setHeader("x-corvanta-key", m_appKey);
    request.setHeader("Content-Type", "application/json");
    request.setHeader("Authorization", "Bearer " + token->toUtf8());
    request.body = std::move(body);
    // This copy shares ownership of the transport, so it outlives the wait even if the client is
    // replaced meanwhile. Nothing after the wait reads a member.
    std::shared_ptr<HttpTransport> session = m_session;
    HttpReply reply = co_await session->send(std::move(request));
    if (path == "/api/admin-user-stats"_L1)
        qInfo().noquote() << u"📊 admin-user-stats response: "_s + bodyText(reply.body).left(500);
    // Statuses from 400 up throw with the server's own text; a 3xx reply is handed back like a
    // success.
    if (reply.status > 399)
        throw SBError::serverError(reply.status, bodyText(reply.body));
    co_return reply;
}

// The outer request is a POST whatever `method` says; the method for the user administration
// travels inside the envelope. The path has no leading slash and may carry a query. Without a body
// the "body" key is left out, not sent as null.
QCoro::Task<HttpReply> AdminClient::relay(QString path, QString method, std::optional<QJsonObject> body)
{
    QJsonObject envelope {{u"path"_s, path}, {u"method"_s, method}};
    if (body)
        envelope.insert(u"body"_s, *body);
    const QByteArray bytes = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    const QString endpoint = u"/api/admin"_s;
    co_return co_await post(endpoint, bytes);
}

QCoro::Task<GlobalStats> AdminClient::fetchGlobalStats()
{
    const QString endpoint = u"/api/admin-stats"_s;
    const QByteArray body = "{}";
    const HttpReply reply = co_await post(endpoint, body);
    const QJsonDocument document = parseJSON(reply.body);
    if (!document.isObject())
        throw SBError::serverError(0, u"Malformed stats response"_s);
    co_return GlobalStats::parse(document.object());
}

QCoro::Task<UserStats> AdminClient::fetchUserStats(QString userID)
{
    const QString endpoint = u"/api/admin-user-stats"_s;
    const QByteArray body = QJsonDocument(QJsonObject {{u"user_id"_s, userID}}).toJson(QJsonDocument::Compact);
    const HttpReply reply = co_await post(endpoint, body);
    const QJsonDocument document = parseJSON(reply.body);
    if (!document.isObject())
        throw SBError::serverError(0, u"Malformed user stats response"_s);
    co_return UserStats::parse(document.object());
}

QCoro::Task<QList<AdminUser>> AdminClient::listUsers()
{
    constexpr int perPage = 100;
    QList<AdminUser> users;
    // A server that ignores the page number answers the first page forever: a page that brings no
    // user not seen before ends the listing, and so does the page limit.
    QSet<QString> seen;
    // With 250 users the pages bring 100, 100 and 50, and the third ends the loop. With exactly
    // 200 a third, empty page is needed to see the end. Page 1000 is still fetched; reaching 1001
    // throws, and the users gathered so far are not returned.
    for (int page = 1;; ++page) {
        if (page > maximumUserPages)
            throw SBError::serverError(0,
                u"The user list did not end after %1 pages; listing stopped."_s.arg(maximumUserPages));
        const QString path = u"users?page=%1&per_page=%2"_s.arg(page).arg(perPage);
        const QString method = u"GET"_s;
        const std::optional<QJsonObject> none;
        const HttpReply reply = co_await relay(path, method, none);
        const QJsonDocument document = parseJSON(reply.body);
        const QJsonValue list = document.object().value(u"users");
        if (!document.isObject() || !list.isArray())
            throw SBError::serverError(0, u"Malformed users response"_s);
        const QJsonArray array = list.toArray();
        bool anyNew = false;
        for (const QJsonValue &element : array) {
            if (!element.isObject())
                throw SBError::serverError(0, u"Malformed users response"_s);
            // An object that AdminUser cannot read is skipped, but it still counts towards the
            // page's size below, so it does not make a full page look short.
            if (std::optional<AdminUser> user = AdminUser::parse(element.toObject())) {
                if (seen.contains(user->id))
                    continue;
                seen.insert(user->id);
                users.append(std::move(*user));
                anyNew = true;
            }
        }
        // Tested before anyNew: a short page is the normal end, even when it is empty or brings
        // just users already seen.
        if (array.size() < perPage)
            break;
        if (!anyNew)
            throw SBError::serverError(
                0, u"The user list repeated itself at page %1; listing stopped."_s.arg(page));
    }
    co_return users;
}

QCoro::Task<AdminUser> AdminClient::createUser(
    QString email, QString password, std::optional<QDateTime> expiresAt, QString displayName)
{
    QJsonObject metadata {{u"display_name"_s, displayName}};
    if (expiresAt)
        metadata.insert(u"expires_at"_s, internetDate(*expiresAt));
    const std::optional<QJsonObject> body = QJsonObject {{u"email"_s, email}, {u"password"_s, password},
        {u"email_confirm"_s, true}, {u"user_metadata"_s, metadata}};
    const QString path = u"users"_s;
    const QString method = u"POST"_s;
    const HttpReply reply = co_await relay(path, method, body);
    const QJsonDocument document = parseJSON(reply.body);
    std::optional<AdminUser> user = document.isObject() ? AdminUser::parse(document.object()) : std::nullopt;
    // The server has already accepted the request here, so this error does not mean that no
    // account was made.
    if (!user)
        throw SBError::serverError(0, u"Failed to parse created user"_s);
    co_return *user;
}

// Sends just the members that are set. Failures come out of relay() as exceptions; the reply's
// body is not read.
QCoro::Task<> AdminClient::updateUser(QString userID, UserChange change)
{
    if (!isUserID(userID))
        throw SBError::serverError(0, u"Not a user id: "_s + userID.left(40));
    QJsonObject object;
    // 876600 hours are 100 years of 365.25 days, so a suspension has an end date but in practice
    // lasts until "none" lifts it.
    if (change.suspend)
        object.insert(u"ban_duration"_s, *change.suspend ? u"876600h"_s : u"none"_s);
    if (change.password)
        object.insert(u"password"_s, *change.password);
    QJsonObject metadata;
    if (change.displayName)
        metadata.insert(u"display_name"_s, *change.displayName);
    // The outer optional says whether to send the key, the inner one what to send: a date as text,
    // or an empty QJsonValue, which is written as null.
    if (change.expiresAt)
        metadata.insert(u"expires_at"_s, *change.expiresAt ? QJsonValue(internetDate(**change.expiresAt)) : QJsonValue());
    // Left out when empty, so that a change of password or suspension alone does not touch the
    // metadata.
    if (!metadata.isEmpty())
        object.insert(u"user_metadata"_s, metadata);
    const std::optional<QJsonObject> body = object;
    const QString path = u"users/"_s + userID;
    const QString method = u"PUT"_s;
    co_await relay(path, method, body);
}

// The id becomes part of the path, so it is checked before the request is built.
QCoro::Task<> AdminClient::deleteUser(QString userID)
{
    if (!isUserID(userID))
        throw SBError::serverError(0, u"Not a user id: "_s + userID.left(40));
    const QString path = u"users/"_s + userID;
    const QString method = u"DELETE"_s;
    const std::optional<QJsonObject> none;
    co_await relay(path, method, none);
}
