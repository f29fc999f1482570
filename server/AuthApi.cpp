#include "AuthApi.h"

#include "Crypto.h"
#include "ServerContext.h"
#include "Values.h"

#include <QDateTime>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString resetRedirect = u"corvanta://reset-password"_s;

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

HttpReply throttled()
{
    return HttpReply::raw(429, "text/plain; charset=utf-8", "Too many requests; try again later.");
}

HttpReply invalidToken()
{
    return HttpReply::json(401, QJsonObject {{"message"_L1, "Invalid token"_L1}});
}

std::optional<QJsonObject> bodyObject(const HttpRequest &request)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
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
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const auto &settings = m_context.settings();
    if (!m_context.signInLimiter().allow(u"address:"_s + request.remoteAddress, settings.signInLimitPerAddress, now)
        || !m_context.signInLimiter().allow(u"email:"_s + email.trimmed().toLower(), settings.signInLimitPerEmail, now))
        return throttled();

    const auto user = m_context.users().findByEmail(email);
    if (!user) {
        // Same work as a real check, so a reply's timing does not tell which e-mails exist.
        static const QByteArray decoy = Crypto::hashPassword(Crypto::randomToken(16));
        Crypto::verifyPassword(decoy, password);
        return invalidCredentials();
    }
    if (!Crypto::verifyPassword(user->passwordHash, password))
        return invalidCredentials();
    if (user->confirmedAt.isEmpty())
        return grantError(u"email_not_confirmed"_s, u"Email not confirmed"_s);
    if (const auto reason = m_context.users().blockReason(*user))
        return blockedError(*reason);
    m_context.users().touchSignIn(user->id);
    const auto fresh = m_context.users().findById(user->id);
    const SessionTokens tokens = m_context.users().startSession(*fresh);
    return HttpReply::json(200, m_context.users().sessionJson(*fresh, tokens));
}

HttpReply AuthApi::refreshGrant(const HttpRequest &request)
{
    const auto body = bodyObject(request);
    if (!body || !body->value("refresh_token"_L1).isString())
        return invalidRefreshToken();
    SessionTokens tokens;
    QString userId;
    if (m_context.users().refresh(body->value("refresh_token"_L1).toString(), tokens, userId)
        != UserStore::RefreshResult::Ok)
        return invalidRefreshToken();
    const auto user = m_context.users().findById(userId);
    if (!user)
        return invalidRefreshToken();
    if (const auto reason = m_context.users().blockReason(*user)) {
        m_context.users().revokeSession(tokens.sessionId);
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
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!m_context.signInLimiter().allow(
            u"address:"_s + request.remoteAddress, m_context.settings().signInLimitPerAddress, now))
        return throttled();
    const QString password = body->value("password"_L1).toString();
    if (password.size() < 6)
        return HttpReply::json(422,
            QJsonObject {
                {"error_code"_L1, "weak_password"_L1}, {"message"_L1, "Password should be at least 6 characters."_L1}});
    QJsonObject metadata;
    if (body->value("data"_L1).isObject() && body->value("data"_L1).toObject().value("display_name"_L1).isString())
        metadata.insert("display_name"_L1, body->value("data"_L1).toObject().value("display_name"_L1));
    const auto user = m_context.users().createUser(body->value("email"_L1).toString(), password, true, metadata);
    if (!user)
        return HttpReply::json(422,
            QJsonObject {{"error_code"_L1, "user_already_exists"_L1}, {"message"_L1, "User already registered"_L1}});
    m_context.users().touchSignIn(user->id);
    const auto fresh = m_context.users().findById(user->id);
    const SessionTokens tokens = m_context.users().startSession(*fresh);
    return HttpReply::json(200, m_context.users().sessionJson(*fresh, tokens));
}

HttpReply AuthApi::logout(const HttpRequest &request)
{
    const auto auth = m_context.authenticate(request);
    if (auth.status == ServerContext::AuthStatus::Ok)
        m_context.users().revokeSession(auth.caller.sessionId);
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
        return throttled();
    if (const auto user = m_context.users().findByEmail(email)) {
        const QString link = m_context.recoveryLink(user->id);
        m_context.writeOutbox(u"recovery"_s, user->email, u"Reset your Corvanta password"_s,
            u"Follow this link to choose a new password:\n"_s + link + u'\n');
    }
    return HttpReply::json(200, QJsonObject {});
}

HttpReply AuthApi::verify(const HttpRequest &request)
{
    const QString type = request.queryValue(u"type"_s).value_or(QString());
    const QString redirect = request.queryValue(u"redirect_to"_s).value_or(resetRedirect);
    const QString token = request.queryValue(u"token"_s).value_or(QString());
    if (type != "recovery"_L1 || redirect != resetRedirect || token.isEmpty() || token.size() > 200)
        return badRequest(u"Email link is invalid or has expired"_s);
    const auto userId = m_context.users().consumeOneTimeToken(token, u"recovery"_s);
    const auto user = userId ? m_context.users().findById(*userId) : std::nullopt;
    if (!user || m_context.users().blockReason(*user))
        return HttpReply::json(403,
            QJsonObject {{"error"_L1, "access_denied"_L1},
                {"error_description"_L1, "Email link is invalid or has expired"_L1},
                {"message"_L1, "Email link is invalid or has expired"_L1}});
    const SessionTokens tokens = m_context.users().startSession(*user);
    const QString location = resetRedirect + u"#access_token="_s + tokens.accessToken + u"&expires_in="_s
        + QString::number(m_context.users().accessLifetime()) + u"&refresh_token="_s + tokens.refreshToken
        + u"&token_type=bearer&type=recovery"_s;
    HttpReply reply = HttpReply::empty(303);
    reply.headers.append({"Location", location.toUtf8()});
    return reply;
}

HttpReply AuthApi::readUser(const HttpRequest &request)
{
    const auto auth = m_context.authenticate(request);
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
    if (auth.status != ServerContext::AuthStatus::Ok)
        return invalidToken();
    const auto body = bodyObject(request);
    if (!body)
        return badRequest(u"Invalid JSON body"_s);
    const QString userId = auth.caller.userId;
    if (body->contains("password"_L1)) {
        const QJsonValue password = body->value("password"_L1);
        if (!password.isString() || password.toString().size() < 6)
            return HttpReply::json(422,
                QJsonObject {{"error_code"_L1, "weak_password"_L1},
                    {"message"_L1, "Password should be at least 6 characters."_L1}});
        if (!m_context.users().setPassword(userId, password.toString()))
            return HttpReply::json(500, QJsonObject {{"message"_L1, "Failed to update the password"_L1}});
        // Other devices must sign in again; the session that changed the password stays.
        m_context.users().revokeUserSessions(userId, auth.caller.sessionId);
    }
    if (body->value("data"_L1).isObject()) {
        auto user = m_context.users().findById(userId);
        QJsonObject metadata = user->metadata;
        const QJsonObject changes = body->value("data"_L1).toObject();
        if (changes.value("display_name"_L1).isString())
            metadata.insert("display_name"_L1, changes.value("display_name"_L1));
        m_context.users().setMetadata(userId, metadata);
    }
    const auto user = m_context.users().findById(userId);
    return HttpReply::json(200, m_context.users().userJson(*user));
}
