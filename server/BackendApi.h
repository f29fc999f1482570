#pragma once

#include "Caller.h"
#include "HttpExchange.h"

class ServerContext;

// The maker's back end under /api/: the invitation e-mail (into the outbox), the administrator
// endpoints (key AND a signed-in platform administrator; the user relay allows only its listed
// methods and paths), the weather proxy over the recorded samples, and the version record.
class BackendApi {
public:
    explicit BackendApi(ServerContext &context) : m_context(context) { }
    HttpReply handle(const HttpRequest &request, const QString &endpoint);

private:
    HttpReply sendInvite(const HttpRequest &request);
    std::optional<HttpReply> checkAdministrator(const HttpRequest &request);
    HttpReply adminStats();
    HttpReply adminUserStats(const QJsonObject &body);
    HttpReply adminRelay(const QJsonObject &body);
    HttpReply weather(const HttpRequest &request);
    HttpReply version();

    ServerContext &m_context;
};
