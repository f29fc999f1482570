#pragma once

#include "HttpExchange.h"

#include <atomic>

class ServerContext;

// /auth/v1: sign-up (with a confirmation link into the outbox), password and refresh grants,
// logout, recovery (into the outbox), the verify step of both links, and reading and updating the
// signed-in user. A write that fails answers 503 and hands out no token. Failure bodies carry
// their text in both "error_description" and "message", and only a truly invalid refresh token
// gets a JSON invalid_grant; throttled sign-ins get a plain-text 429, throttled sign-ups and
// recoveries GoTrue's JSON 429. A sign-in for an e-mail with no account hashes nothing: its refusal
// is held as long as a password check takes, so its timing does not tell which e-mails exist.
class AuthApi {
public:
    explicit AuthApi(ServerContext &context) : m_context(context) { }
    HttpReply handle(const HttpRequest &request, const QString &endpoint);
    // The rate limits of sign-ins and sign-ups (by client group, and by e-mail), counted as a
    // request arrives, before it waits for a password hash: the refusal to send at once, or
    // nothing when the request may go on.
    std::optional<HttpReply> admit(const HttpRequest &request);
    // The 429 of a throttled `request`: plain text for a sign-in (never JSON: the client keeps its
    // session), GoTrue's JSON for a sign-up or a recovery (its client shows the rate limit).
    static HttpReply throttled(const HttpRequest &request);

private:
    HttpReply passwordGrant(const HttpRequest &request);
    HttpReply refreshGrant(const HttpRequest &request);
    HttpReply signUp(const HttpRequest &request);
    HttpReply logout(const HttpRequest &request);
    HttpReply recover(const HttpRequest &request);
    HttpReply verify(const HttpRequest &request);
    HttpReply confirmEmail(const QString &token);
    HttpReply readUser(const HttpRequest &request);
    HttpReply updateUser(const HttpRequest &request);

    // How long a password check takes here lately, in microseconds (0 until one was timed).
    qint64 checkMicroseconds();
    void timedCheck(qint64 microseconds);

    ServerContext &m_context;
    std::atomic<qint64> m_checkMicroseconds {0};
};
