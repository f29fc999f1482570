/*
 * Builds, sends and checks requests to the cloud database and keeps the stored session in step
 * with the replies. A request starts as a bare HttpRequest, gets its headers from authHeaders, can
 * go out through dataWithRetry and ends at checkResponse, which turns a refusal into an exception.
 * The SessionStore is the shared state: the headers, the sign-in test and the expiry test read the
 * token from it at each call, so a newly stored token takes effect without telling the client.
 */
#include "cloud/SupabaseClient.h"

#include "cloud/JwtPayload.h"
#include "cloud/NetworkTransport.h"
#include "cloud/RefreshFlight.h"
#include "cloud/SyncLog.h"
#include "cloud/TransportError.h"

#include "model/Clock.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <QCoroTimer>

using namespace Qt::Literals::StringLiterals;

namespace {
std::unique_ptr<SupabaseClient> &sharedSlot()
{
    static std::unique_ptr<SupabaseClient> client;
    return client;
}

// The refusal names the user's own foreign key: the signed-in user no longer exists on the server.
// Any other foreign-key refusal (or a note that happens to contain "23503") is an ordinary error.
bool namesUserForeignKey(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    const QJsonValue code = object.value("code"_L1);
    // The code is accepted as text or as a number. A missing "message" reads as an empty string,
    // so the result is then false.
    const bool foreignKey
        = (code.isString() && code.toString() == "23503"_L1) || (code.isDouble() && code.toDouble() == 23503);
    return foreignKey && object.value("message"_L1).toString().contains("user_id"_L1);
}
} // namespace

SupabaseClient::SupabaseClient(CloudConfig config, std::shared_ptr<HttpTransport> transport, SessionStore *store)
    : m_config(std::move(config)), m_transport(std::move(transport)), m_store(store),
      m_sleep([](std::chrono::milliseconds wait) { return QCoro::sleepFor(wait); })
{
}

SupabaseClient::~SupabaseClient() = default;

SupabaseClient &SupabaseClient::shared()
{
    auto &slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<SupabaseClient>(CloudConfig::current(), makeSession());
    return *slot;
}

void SupabaseClient::setShared(std::unique_ptr<SupabaseClient> client)
{
    // Destroys the client held before, so a reference obtained earlier from shared() must not be
    // used afterwards. Passing null empties the slot, and the next shared() builds a new client.
    sharedSlot() = std::move(client);
}

std::shared_ptr<HttpTransport> SupabaseClient::makeSession()
{
    return std::make_shared<NetworkTransport>(NetworkTransport::Options {std::chrono::seconds(120), true});
}

SessionStore &SupabaseClient::sessionStore() const
{
    return m_store ? *m_store : SessionStore::shared();
}

// ---------------------------------------------------------------------------------------------
// Helpers

std::optional<QString> SupabaseClient::utf8Text(const QByteArray &body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The conversion to QString does the decoding, so hasError() means something only after this
    // line. Stateless makes a sequence cut off at the end of the body count as an error.
    QString text = decoder(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QJsonValue SupabaseClient::parseJSON(const QByteArray &body)
{
    // Wrapping the body in an array lets a bare value (null, a number) through as well.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
    // The size test catches what the wrapping would let through: an empty body becomes "[]" with
    // no element, and "1,2" becomes "[1,2]" with two. Both are refused.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        throw CloudDecodingError(u"The reply is not valid JSON: "_s
            + (error.error != QJsonParseError::NoError ? error.errorString() : u"empty"_s));
    return document.array().at(0);
}

std::optional<QUrl> SupabaseClient::makeURL(const QString &text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QUrl SupabaseClient::requireURL(const QString &text) const
{
    if (auto url = makeURL(text))
        return *url;
    // Status 0 marks a failure that happened before anything was sent.
    throw SBError::serverError(0, u"Bad URL"_s);
}

QString SupabaseClient::maskTokens(QString text)
{
    // The value part steps over backslash escapes, so a quote escaped inside a token does not end
    // the match early. The captured spaces are put back, so the text keeps its layout.
    static const QRegularExpression tokenValue(uR"#("(access_token|refresh_token)"(\s*):(\s*)"(?:[^"\\]|\\.)*")#"_s);
    return text.replace(tokenValue, uR"("\1"\2:\3"•••")"_s);
}

HttpRequest SupabaseClient::request(const QByteArray &method, const QUrl &url) const
{
    HttpRequest r;
    r.method = method;
    r.url = url;
    r.timeout = requestTimeout;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Core

QCoro::Task<HttpReply> SupabaseClient::dataWithRetry(HttpRequest request, int maxAttempts)
{
    for (int attempt = 1;; ++attempt) {
        bool retry = false;
        try {
            // The request is passed on without being moved from, because a later attempt sends it
            // again.
            co_return co_await m_transport->send(request);
        } catch (const TransportError &error) {
            if (!error.isRetryable())
                throw;
            qCWarning(syncLog).noquote() << u"⚠️ Network error attempt %1/%2: %3"_s.arg(attempt)
                                                .arg(maxAttempts)
                                                .arg(error.errorDescription());
            if (attempt >= maxAttempts)
                throw;
            retry = true;
        }
        // The wait stands outside the handler because C++ forbids co_await inside a catch block.
        // With maxAttempts 3, failures one and two wait 1 s and 2 s, and the third is rethrown
        // without a wait.
        if (retry)
            co_await m_sleep(std::chrono::seconds(attempt));
    }
}

QList<SupabaseClient::Header> SupabaseClient::authHeaders()
{
    // Without a stored token the anonymous key also serves as the bearer, so the Authorization
    // header is present before sign-in too.
    const std::optional<QString> token = sessionStore().accessToken();
    return {
        {"apikey", m_config.anonKey.toUtf8()},
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
        {"Authorization", "Bearer " + (token ? *token : m_config.anonKey).toUtf8()},
    };
}

void SupabaseClient::checkResponse(const HttpReply &reply)
{
    if (!reply.isHttp || reply.status < 400)
        return;
    const QString message = utf8Text(reply.body).value_or(u"Unknown error"_s);
    // The session is cleared before the notification is scheduled, so observers find the three
    // keys already removed. The exception follows in either case.
    if (namesUserForeignKey(reply.body)) {
        endSession({SessionStore::accessTokenKey, SessionStore::refreshTokenKey, SessionStore::userIDKey});
        postSessionExpired();
    }
    throw SBError::serverError(reply.status, message);
}

bool SupabaseClient::isAuthenticated()
{
    SessionStore &store = sessionStore();
    const std::optional<QString> token = store.accessToken();
    if (!token)
        return false;
    const std::optional<QString> userID = store.userID();
    if (userID && !userID->isEmpty())
        return true;
    // A token stored without a user ID is still enough: the ID is taken from the token and saved,
    // so later calls return at the check above. Expiry plays no part here; isTokenExpired answers
    // that separately.
    const std::optional<QString> fromToken = userIDFromToken(*token);
    if (!fromToken || fromToken->isEmpty())
        return false;
    store.write(SessionStore::userIDKey, *fromToken);
    return true;
}

bool SupabaseClient::isTokenExpired()
{
    const std::optional<QString> token = sessionStore().accessToken();
    if (!token)
        return true;
    const auto payload = JwtPayload::read(*token);
    if (!payload)
        return true;
    const QJsonValue exp = payload->value("exp"_L1);
    if (!exp.isDouble())
        return true;
    const double now = double(Clock::now().toMSecsSinceEpoch()) / 1000.0;
    // With "exp" at 10000 the token still counts as valid at 9700 and as expired from just after
    // it.
    return now > exp.toDouble() - tokenExpiryMarginSeconds;
}

void SupabaseClient::endSession(const QStringList &keys)
{
    SessionStore &store = sessionStore();
    for (const QString &key : keys)
        store.remove(key);
}

void SupabaseClient::postSessionExpired()
{
    // Scheduled, not awaited: the caller's error is thrown before observers run.
    auto post = [] { NotificationCenter::shared().post(sessionExpiredNotification); };
    // Without an application object there is no event loop to queue on, so observers run at once,
    // before this returns.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, post, Qt::QueuedConnection);
    else
        post();
}
