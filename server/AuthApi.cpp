#include "AuthApi.h"

#include "CloudDatabase.h"
#include "Crypto.h"
#include "ServerContext.h"
#include "Values.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString resetRedirect = u"corvanta://reset-password"_s;
constexpr qsizetype maxSignInBody = 64 * 1024;

HttpReply grantError(const QString &code, const QString &text)
{
    QJsonObject body {{"error"_L1, "invalid_grant"_L1}, {"error_description"_L1, text}, {"message"_L1, text}};
    if (!code.isEmpty())
        body.insert("error_code"_L1, code);
    return HttpReply::json(400, body);
}

HttpReply invalidCredentials()
{
    return grantError(u"invalid_credentials"_s, u"Invalid login credentials"_s);
}
HttpReply invalidRefreshToken()
{
    return grantError(QString(), u"Invalid Refresh Token"_s);
}

HttpReply blockedError(const QString &reason)
{
    if (reason == "user_expired"_L1)
        return grantError(reason, u"User access has expired"_s);
    return grantError(u"user_banned"_s, u"User is banned"_s);
}

HttpReply badRequest(const QString &text)
{
    return HttpReply::json(400,
        QJsonObject {{"error"_L1, "invalid_request"_L1}, {"error_code"_L1, "validation_failed"_L1},
            {"error_description"_L1, text}, {"message"_L1, text}});
}

HttpReply linkRefused()
{
    return HttpReply::json(403,
        QJsonObject {{"error"_L1, "access_denied"_L1}, {"error_description"_L1, "Email link is invalid or has expired"_L1},
            {"message"_L1, "Email link is invalid or has expired"_L1}});
}

HttpReply invalidToken()
{
    return HttpReply::json(401, QJsonObject {{"message"_L1, "Invalid token"_L1}});
}

// The body as a JSON object; nothing for anything else, including texts no column could store
// as sent (a lone surrogate, a NUL).
std::optional<QJsonObject> bodyObject(const HttpRequest &request)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || !Values::isStorableJson(document.object()))
        return std::nullopt;
    return document.object();
}

bool plausibleEmail(const QString &email)
{
    const QString trimmed = email.trimmed();
    const qsizetype at = trimmed.indexOf(u'@');
    return at > 0 && at < trimmed.size() - 1 && trimmed.size() <= 254 && !trimmed.contains(u' ');
}

} // namespace

std::optional<HttpReply> AuthApi::admit(const HttpRequest &request)
{
    const bool signIn = request.method == "POST" && request.path == "/auth/v1/token"_L1
        && request.queryValue(u"grant_type"_s).value_or(QString()) == "password"_L1;
    const bool signUp = request.method == "POST" && request.path == "/auth/v1/signup"_L1;
    if (!signIn && !(signUp && m_context.settings().signupEnabled))
        return std::nullopt;
    // Without the key nothing is counted against anyone.
    if (!m_context.apiKeyValid(request))
        return HttpReply::json(401, QJsonObject {{"message"_L1, "Invalid API key"_L1}});
    // Read here, before it waits for a turn: no sign-in body comes near this size.
    if (request.body.size() > maxSignInBody)
        return badRequest(u"Email and password are required"_s);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const auto &settings = m_context.settings();
    RateLimiter &limiter = m_context.signInLimiter();
    if (!limiter.allow(u"address:"_s + request.clientGroup, settings.signInLimitPerAddress, now))
        return throttled(request);
    if (signIn) {
        // A body that is no sign-in is refused by the handler, uncounted.
        const auto body = bodyObject(request);
        if (body && body->value("email"_L1).isString() && body->value("password"_L1).isString()
            && !limiter.allow(u"email:"_s + body->value("email"_L1).toString().trimmed().toLower(),
                settings.signInLimitPerEmail, now))
            return throttled(request);
    }
    return std::nullopt;
}

HttpReply AuthApi::throttled(const HttpRequest &request)
{
    if (request.path == "/auth/v1/signup"_L1 || request.path == "/auth/v1/recover"_L1)
        return HttpReply::json(429,
            QJsonObject {{"code"_L1, 429}, {"error_code"_L1, "over_request_rate_limit"_L1},
                {"msg"_L1, "Request rate limit reached"_L1}});
    return HttpReply::raw(429, "text/plain; charset=utf-8", "Too many requests; try again later.");
}

qint64 AuthApi::checkMicroseconds()
{
    qint64 known = m_checkMicroseconds.load();
    if (known == 0) {
        // Timed once on a hash of our own, before any sign-in was.
        static const QByteArray decoy = Crypto::hashPassword(Crypto::randomToken(16));
        QElapsedTimer timer;
        timer.start();
        Crypto::verifyPassword(decoy, Crypto::randomToken(16));
        timedCheck(timer.nsecsElapsed() / 1000);
        known = m_checkMicroseconds.load();
    }
    return known;
}

void AuthApi::timedCheck(qint64 microseconds)
{
    // A moving average of the last few checks: it follows the machine's load as real checks do.
    qint64 known = m_checkMicroseconds.load();
    while (!m_checkMicroseconds.compare_exchange_weak(
        known, known == 0 ? microseconds : known + (microseconds - known) / 8)) { }
}

HttpReply AuthApi::handle(const HttpRequest &request, const QString &endpoint)
{
    if (endpoint == "verify"_L1 && request.method == "GET")
        return verify(request);
    if (!m_context.apiKeyValid(request))
        return HttpReply::json(401, QJsonObject {{"message"_L1, "Invalid API key"_L1}});
    if (endpoint == "token"_L1 && request.method == "POST") {
        const QString grant = request.queryValue(u"grant_type"_s).value_or(QString());
        if (grant == "password"_L1)
            return passwordGrant(request);
        if (grant == "refresh_token"_L1)
            return refreshGrant(request);
        return badRequest(u"Unsupported grant type"_s);
    }
    if (endpoint == "signup"_L1 && request.method == "POST")
        return signUp(request);
    if (endpoint == "logout"_L1 && request.method == "POST")
        return logout(request);
    if (endpoint == "recover"_L1 && request.method == "POST")
        return recover(request);
    if (endpoint == "user"_L1 && request.method == "GET")
        return readUser(request);
    if (endpoint == "user"_L1 && request.method == "PUT")
        return updateUser(request);
    return HttpReply::json(404, QJsonObject {{"message"_L1, "Not found"_L1}});
}

HttpReply AuthApi::passwordGrant(const HttpRequest &request)
{
    const auto body = bodyObject(request);
    if (!body || !body->value("email"_L1).isString() || !body->value("password"_L1).isString())
        return badRequest(u"Email and password are required"_s);
    const QString email = body->value("email"_L1).toString();
    const QString password = body->value("password"_L1).toString();
    // Rate-limited before it was queued (admit()).
    bool failed = false;
    const auto user = m_context.users().findByEmail(email, &failed);
    if (failed)
        return HttpReply::unavailable(u"sign-in: the user could not be read"_s);
    if (!user || user->passwordHash.isEmpty()) {
        // No hash to check (no such account, or an invited user who has not chosen a password):
        // the refusal goes out as late as a check would have made it, so its timing does not tell
        // which e-mails exist, and a storm of made-up e-mails costs no hashing.
        HttpReply refusal = invalidCredentials();
        refusal.holdMs = int(std::max<qint64>(1, (checkMicroseconds() + 500) / 1000));
        return refusal;
    }
    QElapsedTimer checking;
    checking.start();
    const bool matches = Crypto::verifyPassword(user->passwordHash, password);
    timedCheck(checking.nsecsElapsed() / 1000);
    if (!matches)
        return invalidCredentials();
    if (user->confirmedAt.isEmpty() && !user->maySignInUnconfirmed)
        return grantError(u"email_not_confirmed"_s, u"Email not confirmed"_s);
    if (const auto reason = m_context.users().blockReason(*user))
        return blockedError(*reason);
    // The session is handed out only once its rows are stored.
    const auto tokens = m_context.users().signIn(*user);
    const auto fresh = tokens ? m_context.users().findById(user->id) : std::nullopt;
    if (!tokens || !fresh)
        return HttpReply::unavailable(u"sign-in: the session could not be stored"_s);
    return HttpReply::json(200, m_context.users().sessionJson(*fresh, *tokens));
}

HttpReply AuthApi::refreshGrant(const HttpRequest &request)
{
    const auto body = bodyObject(request);
    if (!body || !body->value("refresh_token"_L1).isString())
        return invalidRefreshToken();
    SessionTokens tokens;
    QString userId;
    switch (m_context.users().refresh(body->value("refresh_token"_L1).toString(), tokens, userId)) {
    case UserStore::RefreshResult::Ok: break;
    case UserStore::RefreshResult::Invalid: return invalidRefreshToken();
    case UserStore::RefreshResult::Unavailable:
        // Not an invalid token: the client keeps its session and tries again.
        return HttpReply::unavailable(u"refresh: the token rotation could not be stored"_s);
    }
    bool failed = false;
    const auto user = m_context.users().findById(userId, &failed);
    if (failed)
        return HttpReply::unavailable(u"refresh: the user could not be read"_s);
    if (!user)
        return invalidRefreshToken();
    if (const auto reason = m_context.users().blockReason(*user)) {
        if (!m_context.users().revokeSession(tokens.sessionId))
            return HttpReply::unavailable(u"refresh: the session of a blocked user could not be revoked"_s);
        return blockedError(*reason);
    }
    return HttpReply::json(200, m_context.users().sessionJson(*user, tokens));
}

HttpReply AuthApi::signUp(const HttpRequest &request)
{
    if (!m_context.settings().signupEnabled)
        return HttpReply::json(422,
            QJsonObject {{"code"_L1, 422}, {"error_code"_L1, "signup_disabled"_L1},
                {"msg"_L1, "Signups not allowed for this instance"_L1},
                {"message"_L1, "Signups not allowed for this instance"_L1}});
    const auto body = bodyObject(request);
    if (!body || !body->value("email"_L1).isString() || !body->value("password"_L1).isString()
        || !plausibleEmail(body->value("email"_L1).toString()))
        return badRequest(u"A valid email and a password are required"_s);
    const QString password = body->value("password"_L1).toString();
    if (password.size() < 6)
        return HttpReply::json(422,
            QJsonObject {
                {"error_code"_L1, "weak_password"_L1}, {"message"_L1, "Password should be at least 6 characters."_L1}});
    QJsonObject metadata;
    if (body->value("data"_L1).isObject() && body->value("data"_L1).toObject().value("display_name"_L1).isString())
        metadata.insert("display_name"_L1, body->value("data"_L1).toObject().value("display_name"_L1));
    const QByteArray hash = Crypto::hashPassword(password);
    // The new user may sign in at once, but the address counts as theirs (for taking up an
    // invitation sent to it) only once they follow the link mailed to it.
    UserStore &users = m_context.users();
    WriteTransaction transaction(m_context.db());
    if (!transaction.active())
        return HttpReply::unavailable(u"sign-up: "_s + transaction.error());
    bool failed = false;
    const auto user = users.createUser(
        body->value("email"_L1).toString(), hash, UserStore::Confirmation::UnconfirmedMaySignIn, metadata, &failed);
    if (!user && !failed)
        return HttpReply::json(422,
            QJsonObject {{"error_code"_L1, "user_already_exists"_L1}, {"message"_L1, "User already registered"_L1}});
    const QString link = user ? m_context.confirmationLink(user->id) : QString();
    const bool mailed = !link.isEmpty()
        && m_context.writeOutbox(u"confirmation"_s, user->email, u"Confirm your Corvanta e-mail address"_s,
            u"Follow this link to confirm that this address is yours:\n"_s + link + u'\n');
    const auto tokens = mailed ? users.signIn(*user) : std::nullopt;
    const auto fresh = tokens ? users.findById(user->id) : std::nullopt;
    if (!fresh || !transaction.commit())
        return HttpReply::unavailable(u"sign-up: the user could not be stored"_s);
    return HttpReply::json(200, users.sessionJson(*fresh, *tokens));
}

HttpReply AuthApi::logout(const HttpRequest &request)
{
    const auto auth = m_context.authenticate(request);
    if (auth.status == ServerContext::AuthStatus::Unavailable)
        return HttpReply::unavailable(u"logout: "_s + auth.reason);
    if (auth.status == ServerContext::AuthStatus::Ok && !m_context.users().revokeSession(auth.caller.sessionId))
        return HttpReply::unavailable(u"logout: the session could not be revoked"_s);
    return HttpReply::empty(204);
}

HttpReply AuthApi::recover(const HttpRequest &request)
{
    const auto redirect = request.queryValue(u"redirect_to"_s);
    if (redirect && *redirect != resetRedirect)
        return badRequest(u"Redirect URL not allowed"_s);
    const auto body = bodyObject(request);
    if (!body || !body->value("email"_L1).isString())
        return badRequest(u"An email is required"_s);
    const QString email = body->value("email"_L1).toString();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!m_context.signInLimiter().allow(
            u"recover:"_s + email.trimmed().toLower(), m_context.settings().signInLimitPerEmail, now))
        return throttled(request);
    bool failed = false;
    const auto user = m_context.users().findByEmail(email, &failed);
    if (failed)
        return HttpReply::unavailable(u"recover: the user could not be read"_s);
    if (user) {
        WriteTransaction transaction(m_context.db());
        const QString link = transaction.active() ? m_context.recoveryLink(user->id) : QString();
        if (link.isEmpty()
            || !m_context.writeOutbox(u"recovery"_s, user->email, u"Reset your Corvanta password"_s,
                u"Follow this link to choose a new password:\n"_s + link + u'\n')
            || !transaction.commit())
            return HttpReply::unavailable(u"recover: the link could not be stored"_s);
    }
    return HttpReply::json(200, QJsonObject {});
}

HttpReply AuthApi::verify(const HttpRequest &request)
{
    const QString type = request.queryValue(u"type"_s).value_or(QString());
    const QString token = request.queryValue(u"token"_s).value_or(QString());
    if (token.isEmpty() || token.size() > 200)
        return badRequest(u"Email link is invalid or has expired"_s);
    if (type == "signup"_L1 && !request.queryValue(u"redirect_to"_s))
        return confirmEmail(token);
    const QString redirect = request.queryValue(u"redirect_to"_s).value_or(resetRedirect);
    if (type != "recovery"_L1 || redirect != resetRedirect)
        return badRequest(u"Email link is invalid or has expired"_s);

    // The link reached its owner's mailbox: the address is confirmed as well (an invited user sets
    // the first password through such a link).
    UserStore &users = m_context.users();
    WriteTransaction transaction(m_context.db());
    if (!transaction.active())
        return HttpReply::unavailable(u"verify: "_s + transaction.error());
    QString userId;
    const auto consumed = users.consumeOneTimeToken(token, u"recovery"_s, userId);
    if (consumed == UserStore::Consumed::Unavailable)
        return HttpReply::unavailable(u"verify: the link could not be read"_s);
    bool failed = false;
    const auto user = consumed == UserStore::Consumed::Ok ? users.findById(userId, &failed) : std::nullopt;
    if (failed)
        return HttpReply::unavailable(u"verify: the user could not be read"_s);
    if (!user || users.blockReason(*user))
        return linkRefused();
    const auto tokens = users.confirmEmail(user->id) ? users.startSession(*user) : std::nullopt;
    if (!tokens || !transaction.commit())
        return HttpReply::unavailable(u"verify: the session could not be stored"_s);
    const QString location = resetRedirect + u"#access_token="_s + tokens->accessToken + u"&expires_in="_s
        + QString::number(users.accessLifetime()) + u"&refresh_token="_s + tokens->refreshToken
        + u"&token_type=bearer&type=recovery"_s;
    HttpReply reply = HttpReply::empty(303);
    reply.headers.append({"Location", location.toUtf8()});
    return reply;
}

HttpReply AuthApi::confirmEmail(const QString &token)
{
    UserStore &users = m_context.users();
    WriteTransaction transaction(m_context.db());
    if (!transaction.active())
        return HttpReply::unavailable(u"verify: "_s + transaction.error());
    QString userId;
    const auto consumed = users.consumeOneTimeToken(token, u"signup"_s, userId);
    if (consumed == UserStore::Consumed::Unavailable)
        return HttpReply::unavailable(u"verify: the link could not be read"_s);
    if (consumed == UserStore::Consumed::Invalid)
        return linkRefused();
    if (!users.confirmEmail(userId) || !transaction.commit())
        return HttpReply::unavailable(u"verify: the confirmation could not be stored"_s);
    return HttpReply::raw(200, "text/plain; charset=utf-8",
        "Your e-mail address is confirmed. You can close this page and sign in to Corvanta.\n");
}

HttpReply AuthApi::readUser(const HttpRequest &request)
{
    const auto auth = m_context.authenticate(request);
    if (auth.status == ServerContext::AuthStatus::Unavailable)
        return HttpReply::unavailable(u"user: "_s + auth.reason);
    if (auth.status != ServerContext::AuthStatus::Ok)
        return invalidToken();
    const auto user = m_context.users().findById(auth.caller.userId);
    if (!user)
        return invalidToken();
    return HttpReply::json(200, m_context.users().userJson(*user));
}

HttpReply AuthApi::updateUser(const HttpRequest &request)
{
    const auto auth = m_context.authenticate(request);
    if (auth.status == ServerContext::AuthStatus::Unavailable)
        return HttpReply::unavailable(u"user: "_s + auth.reason);
    if (auth.status != ServerContext::AuthStatus::Ok)
        return invalidToken();
    const auto body = bodyObject(request);
    if (!body)
        return badRequest(u"Invalid JSON body"_s);
    const QString userId = auth.caller.userId;
    QByteArray hash;
    if (body->contains("password"_L1)) {
        const QJsonValue password = body->value("password"_L1);
        if (!password.isString() || password.toString().size() < 6)
            return HttpReply::json(422,
                QJsonObject {{"error_code"_L1, "weak_password"_L1},
                    {"message"_L1, "Password should be at least 6 characters."_L1}});
        hash = Crypto::hashPassword(password.toString());
        if (hash.isEmpty())
            return HttpReply::internalError(u"user: the password could not be hashed"_s);
    }
    UserStore &users = m_context.users();
    WriteTransaction transaction(m_context.db());
    if (!transaction.active())
        return HttpReply::unavailable(u"user: "_s + transaction.error());
    // Other devices must sign in again; the session that changed the password stays.
    if (!hash.isEmpty()
        && (!users.setPasswordHash(userId, hash) || !users.revokeUserSessions(userId, auth.caller.sessionId)))
        return HttpReply::unavailable(u"user: the password could not be stored"_s);
    if (body->value("data"_L1).isObject()) {
        const auto user = users.findById(userId);
        QJsonObject metadata = user ? user->metadata : QJsonObject();
        const QJsonObject changes = body->value("data"_L1).toObject();
        if (changes.value("display_name"_L1).isString())
            metadata.insert("display_name"_L1, changes.value("display_name"_L1));
        if (!user || !users.setMetadata(userId, metadata))
            return HttpReply::unavailable(u"user: the user data could not be stored"_s);
    }
    const auto user = users.findById(userId);
    if (!user || !transaction.commit())
        return HttpReply::unavailable(u"user: the changes could not be stored"_s);
    return HttpReply::json(200, users.userJson(*user));
}
