#pragma once

#include "Caller.h"
#include "HttpExchange.h"

class ServerContext;

// /rest/v1/rpc/<name>: the account procedures. Every one is idempotent (a retried call changes
// nothing more) and keeps each user to at most one active membership.
class RpcApi {
public:
    explicit RpcApi(ServerContext &context) : m_context(context) { }
    HttpReply handle(const HttpRequest &request, const QString &name, Caller caller);

private:
    HttpReply claimPendingInvite(Caller &caller);
    HttpReply bootstrapOwnAccount(Caller &caller);
    HttpReply inviteTeamMember(const QJsonObject &body, const Caller &caller);
    HttpReply adminAccountSummary(const Caller &caller);

    ServerContext &m_context;
};
