// The authentication half of SupabaseClient: sign-up, sign-in, refresh, sign-out and passwords.

#include "cloud/JwtPayload.h"
#include "cloud/RefreshFlight.h"
#include "cloud/SupabaseClient.h"
#include "cloud/SyncLog.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Built outside the coroutines: GCC 12 cannot compile braced lists of texts inside one.
QList<std::pair<QString, QString>> credentials(const QString &email, const QString &password)
{
    return {{u"email"_s, email}, {u"password"_s, password}};
}

// Going through QJsonObject escapes the value, so a quote or backslash in a password cannot break
// the body.
QByteArray oneMember(const QString &name, const QString &value)
{
    QJsonObject object;
    object.insert(name, value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The object orders members by name, not by their place in the list, and a repeated name keeps its
// last value.
QByteArray flatJSON(const QList<std::pair<QString, QString>> &members)
{
    QJsonObject object;
    for (const auto &[name, value] : members)
        object.insert(name, value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The reply read as JSON with the default reader: an object or an array, anything else fails.
QJsonDocument readDocument(const QByteArray &body)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw CloudDecodingError(u"The reply is not valid JSON: "_s + error.errorString());
    return document;
}

// Absent, null and non-text members all give nullopt, so callers need only one check.
std::optional<QString> textMember(const QJsonObject &object, QLatin1StringView name)
{
    const QJsonValue v = object.value(name);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<qint64> integerMember(const QJsonObject &object, QLatin1StringView name)
{
    const QJsonValue v = object.value(name);
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Accepts whole numbers only: 3600 passes, while 3600.5 is cut to 3600, no longer compares
    // equal and gives nullopt.
    if (d != double(qint64(d)))
        return std::nullopt;
    return qint64(d);
}

} // namespace

// Success is judged by the access_token in the reply, not by the HTTP status. A body that is not
// JSON therefore ends as a CloudDecodingError, and a JSON object without the token as an SBError
// with code 401, whatever the status was.
QCoro::Task<AuthResponse> SupabaseClient::signIn(QString email, QString password)
{
    HttpRequest r = request("POST", requireURL(m_config.authBase() + u"/token?grant_type=password"_s));
    r.setHeader("Content-Type", "application/json");
    r.setHeader("apikey", m_config.anonKey.toUtf8());
    r.body = flatJSON(credentials(email, password));

    const HttpReply reply = co_await m_transport->send(r);
    const QJsonDocument document = readDocument(reply.body);
    if (!document.isObject())
        throw SBError::serverError(0, u"Invalid JSON response"_s);
    const QJsonObject object = document.object();
    const std::optional<QString> accessToken = textMember(object, "access_token"_L1);
    if (!accessToken) {
        // The first text found wins: error_description, then message, then the fixed words.
        const QString message = textMember(object, "error_description"_L1)
                                    .value_or(textMember(object, "message"_L1).value_or(u"No access token"_s));
        throw SBError::serverError(401, message);
    }

    SessionStore &store = sessionStore();
    store.write(SessionStore::accessTokenKey, *accessToken);
    // With no refresh token in the reply this writes nullopt, which removes the stored one, so a
    // token from an earlier session is not left beside the new access token.
    store.write(SessionStore::refreshTokenKey, textMember(object, "refresh_token"_L1));
    const QJsonValue user = object.value("user"_L1);
    const std::optional<QString> userID = user.isObject() ? textMember(user.toObject(), "id"_L1) : std::nullopt;
    if (userID) {
        store.write(SessionStore::userIDKey, *userID);
        store.write(SessionStore::userEmailKey, textMember(user.toObject(), "email"_L1));
    } else {
        // Without a user id in the reply, the id is taken from the access token. The e-mail is
        // removed, since the stored one may belong to whoever signed in before.
        store.write(SessionStore::userIDKey, userIDFromToken(*accessToken));
        store.remove(SessionStore::userEmailKey);
    }
    qCInfo(syncLog).noquote() << u"✅ Signed in — userID: "_s + store.userID().value_or(u"nil"_s) + u", email: "_s
            + store.userEmail().value_or(u"nil"_s);

    AuthResponse out;
    out.access_token = accessToken;
    // Read back from the store, so this must come after the writes above.
    out.refresh_token = store.refreshToken();
    out.token_type = u"bearer"_s;
    out.expires_in = integerMember(object, "expires_in"_L1);
    out.expires_at = integerMember(object, "expires_at"_L1);
    co_return out;
}

// Returns the decoded reply without writing its tokens to the session store, unlike signIn().
QCoro::Task<AuthResponse> SupabaseClient::signUp(QString email, QString password)
{
    co_return co_await authRequest(u"/signup"_s, credentials(email, password));
}

QCoro::Task<AuthResponse> SupabaseClient::authRequest(QString path, QList<std::pair<QString, QString>> body)
{
    const QString urlText = m_config.authBase() + path;
    const std::optional<QUrl> url = makeURL(urlText);
    if (!url)
        throw SBError::serverError(0, u"Invalid URL: "_s + urlText);
    HttpRequest r = request("POST", *url);
    r.setHeader("Content-Type", "application/json");
    r.setHeader("apikey", m_config.anonKey.toUtf8());
    r.body = flatJSON(body);
    qCInfo(syncLog).noquote() << u"🔐 Auth request to: "_s + urlText;

    const HttpReply reply = co_await m_transport->send(r);
    const QString replyText = utf8Text(reply.body).value_or(u"no data"_s);
    // Logged before the reply is checked, so a refused request leaves its trace too; the text
    // passes through maskTokens() first. A reply that is not HTTP is logged with status 0.
    qCInfo(syncLog).noquote()
        << u"🔐 Auth response [%1]: %2"_s.arg(reply.isHttp ? reply.status : 0).arg(maskTokens(replyText));
    // This parse serves the log lines only, so a body that is not JSON is passed over here; the
    // strict parse comes further down. Member names are logged, not their values.
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        QStringList keys = object.keys();
        std::sort(keys.begin(), keys.end());
        QStringList quoted;
        for (const QString &key : keys)
            quoted.append(u'"' + key + u'"');
        auto has = [&object](QLatin1StringView name) { return object.contains(name) ? u"true"_s : u"false"_s; };
        qCInfo(syncLog).noquote() << u"🔐 Response keys: ["_s + quoted.join(u", "_s) + u']';
        qCInfo(syncLog).noquote() << u"🔐 Has access_token: "_s + has("access_token"_L1);
        qCInfo(syncLog).noquote() << u"🔐 Has token: "_s + has("token"_L1);
        qCInfo(syncLog).noquote() << u"🔐 Has session: "_s + has("session"_L1);
    }
    // Comes before the strict parse, so an exception from this check takes precedence over a
    // complaint about the JSON.
    checkResponse(reply);
    const QJsonDocument replyDocument = readDocument(reply.body);
    Result<AuthResponse> decoded = AuthResponse::fromJSON(
        replyDocument.isObject() ? QJsonValue(replyDocument.object()) : QJsonValue(replyDocument.array()));
    if (!decoded)
        throw CloudDecodingError(decoded.error().message());
    co_return std::move(decoded).value();
}

// Lets one refresh run at a time. The first caller creates the flight and does the work; callers
// arriving meanwhile wait for it and get the same result or the same exception. Two refreshes side
// by side would both send the same stored refresh token.
QCoro::Task<> SupabaseClient::refreshSession()
{
    if (auto flight = m_refreshFlight) {
        // The signal is emitted once per flight, so waiting on one that is already done would
        // never end.
        if (!flight->done)
            co_await qCoro(flight.get(), &RefreshFlight::finished);
        if (flight->error)
            std::rethrow_exception(flight->error);
        co_return;
    }
    auto flight = std::make_shared<RefreshFlight>();
    m_refreshFlight = flight;
    try {
        co_await performRefresh();
    } catch (...) {
        // Kept instead of thrown on, so that the steps below still run and the waiters are woken;
        // it is rethrown at the end.
        flight->error = std::current_exception();
    }
    // The order matters. The outcome is recorded and the member cleared before the signal, so a
    // waiter that calls refreshSession() again on waking starts a new flight instead of joining
    // the finished one. The local pointer keeps the flight alive through the emit.
    flight->done = true;
    m_refreshFlight.reset();
    emit flight->finished();
    if (flight->error)
        std::rethrow_exception(flight->error);
}

// Ends in one of three ways: new tokens are stored, the session is ended because the server
// refused the grant, or an exception leaves the stored session as it was. Called through
// refreshSession(), which keeps calls from overlapping.
QCoro::Task<> SupabaseClient::performRefresh()
{
    SessionStore &store = sessionStore();
    const std::optional<QString> refreshToken = store.refreshToken();
    if (!refreshToken)
        throw SBError::notAuthenticated();
    HttpRequest r = request("POST", requireURL(m_config.authBase() + u"/token?grant_type=refresh_token"_s));
    r.setHeader("Content-Type", "application/json");
    r.setHeader("apikey", m_config.anonKey.toUtf8());
    r.body = oneMember(u"refresh_token"_s, *refreshToken);

    const HttpReply reply = co_await m_transport->send(r);
    const QJsonDocument document = readDocument(reply.body); // not JSON: the session stays
    const QJsonObject object = document.object();
    if (const auto accessToken = document.isObject() ? textMember(object, "access_token"_L1) : std::nullopt) {
        store.write(SessionStore::accessTokenKey, *accessToken);
        // A reply without a new refresh token leaves the stored one in place, where signIn() would
        // remove it.
        if (const auto newRefresh = textMember(object, "refresh_token"_L1))
            store.write(SessionStore::refreshTokenKey, *newRefresh);
        const QJsonValue expiresIn = object.value("expires_in"_L1);
        // A JSON document holds only an array or object at its top, so the value is wrapped in an
        // array and the brackets are cut off again: 3600 becomes "[3600]", then "3600]", then
        // "3600".
        const QString expires = expiresIn.isUndefined()
            ? u"?"_s
            : QString::fromUtf8(QJsonDocument(QJsonArray {expiresIn}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
        qCInfo(syncLog).noquote() << u"🔑 Token refreshed, expires in "_s + expires;
        co_return;
    }
    // Only the server's refusal of the grant ends the session; an overloaded or rate-limited
    // server keeps it, and the next refresh tries again.
    if (reply.isHttp && (reply.status == 400 || reply.status == 401)) {
        // Only the tokens are listed, while signOut() also lists the user id and e-mail. A 400
        // reaches the caller as code 401 as well.
        endSession(QStringList() << SessionStore::accessTokenKey << SessionStore::refreshTokenKey);
        postSessionExpired();
        throw SBError::serverError(401, u"Could not refresh token"_s);
    }
    // A 429 or 503 ends here with the tokens untouched; so does a 200 whose JSON holds no access
    // token.
    throw SBError::serverError(reply.isHttp ? reply.status : 0, utf8Text(reply.body).value_or(u"Unknown error"_s));
}

// For callers that drop the returned task, where nobody could catch an exception. A failed attempt
// is simply followed by the next timer tick.
QCoro::Task<> SupabaseClient::refreshDiscardingOutcome()
{
    try {
        co_await refreshSession();
    } catch (...) {
    }
}

void SupabaseClient::startAutoRefresh()
{
    // Dropping the old timer first means a second call restarts the interval instead of leaving
    // two timers running.
    m_refreshTimer.reset();
    // The first refresh starts now rather than after a full interval.
    refreshDiscardingOutcome();
    m_refreshTimer = std::make_unique<QTimer>();
    m_refreshTimer->setInterval(autoRefreshInterval);
    connect(m_refreshTimer.get(), &QTimer::timeout, this, [this] { refreshDiscardingOutcome(); });
    m_refreshTimer->start();
}

QCoro::Task<> SupabaseClient::signOut()
{
    // The session leaves the store first, so an offline sign-out still signs out; the logout request
    // carries the token kept in memory.
    SessionStore &store = sessionStore();
    // Must be read before endSession(), which is told to drop it.
    const std::optional<QString> accessToken = store.accessToken();
    endSession(QStringList() << SessionStore::accessTokenKey << SessionStore::refreshTokenKey << SessionStore::userIDKey
                             << SessionStore::userEmailKey);

    HttpRequest r = request("POST", requireURL(m_config.authBase() + u"/logout"_s));
    r.setHeader("apikey", m_config.anonKey.toUtf8());
    r.setHeader("Content-Type", "application/json");
    r.setHeader("Accept", "application/json");
    // With no stored token, the anon key stands in as the bearer.
    r.setHeader("Authorization", "Bearer " + accessToken.value_or(m_config.anonKey).toUtf8());
    // The reply is not looked at. An exception from send() still reaches the caller, but by then
    // the local session has been ended.
    co_await m_transport->send(r);
}

QCoro::Task<> SupabaseClient::sendPasswordReset(QString email)
{
    QUrl url = requireURL(m_config.authBase() + u"/recover"_s);
    QUrlQuery query;
    query.addQueryItem(u"redirect_to"_s, u"corvanta://reset-password"_s);
    url.setQuery(query);
    HttpRequest r = request("POST", url);
    r.setHeader("Content-Type", "application/json");
    r.setHeader("apikey", m_config.anonKey.toUtf8());
    r.body = oneMember(u"email"_s, email);
    const HttpReply reply = co_await m_transport->send(r);
    // Any status but exactly 200 fails, and the error carries code 0 instead of that status.
    if (!reply.isHttp || reply.status != 200)
        throw SBError::serverError(0, u"Failed to send reset email"_s);
}

// The recovery token itself authorises the change, so no stored session is needed or touched.
QCoro::Task<> SupabaseClient::updatePassword(QString recoveryToken, QString newPassword)
{
    co_await sendPasswordChange(std::move(recoveryToken), std::move(newPassword));
}

QCoro::Task<> SupabaseClient::changePassword(QString newPassword)
{
    // Uses the stored token as it is, without refreshing first; if the server refuses it, the
    // error comes from sendPasswordChange().
    const std::optional<QString> token = sessionStore().accessToken();
    if (!token)
        throw SBError::notAuthenticated();
    co_await sendPasswordChange(*token, std::move(newPassword));
}

QCoro::Task<> SupabaseClient::sendPasswordChange(QString bearer, QString newPassword)
{
    HttpRequest r = request("PUT", requireURL(m_config.authBase() + u"/user"_s));
    r.setHeader("Content-Type", "application/json");
    r.setHeader("apikey", m_config.anonKey.toUtf8());
    r.setHeader("Authorization", "Bearer " + bearer.toUtf8());
    r.body = oneMember(u"password"_s, newPassword);
    const HttpReply reply = co_await m_transport->send(r);
    if (reply.isHttp && reply.status == 200)
        co_return;
    // A body that is not JSON gives no message and falls back to "Failed". The status is not
    // passed on: a 422 with {"message":"Too short"} is thrown with code 0 and reads "Server error
    // 0: Too short".
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    const std::optional<QString> message
        = document.isObject() ? textMember(document.object(), "message"_L1) : std::nullopt;
    throw SBError::serverError(0, message.value_or(u"Failed"_s));
}
