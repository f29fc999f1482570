#pragma once

#include "AuthApi.h"
#include "BackendApi.h"
#include "PublicStubs.h"
#include "RestApi.h"
#include "RpcApi.h"
#include "StorageApi.h"

#include <QAbstractHttpServer>

class ServerContext;

// The one listener: routes by path prefix (Qt's own router matches single segments only, and
// object paths have several), refuses oversized bodies, establishes the caller for the cloud
// paths and writes each reply. Only the endpoint classes touch data.
class CloudServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit CloudServer(ServerContext &context, QObject *parent = nullptr);

    // Serves the connections of an already listening socket.
    void attach(QTcpServer *listener) { bind(listener); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    HttpReply route(const HttpRequest &request);
    HttpReply cloudTable(const HttpRequest &request, const QString &rest);
    void send(const QHttpServerRequest &request, QTcpSocket *socket, const HttpReply &reply);

    ServerContext &m_context;
    AuthApi m_auth;
    RestApi m_rest;
    RpcApi m_rpc;
    StorageApi m_storage;
    BackendApi m_backend;
    PublicStubs m_stubs;
};
