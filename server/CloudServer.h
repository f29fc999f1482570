#pragma once

#include "AuthApi.h"
#include "BackendApi.h"
#include "HttpListener.h"
#include "PublicStubs.h"
#include "RestApi.h"
#include "RpcApi.h"
#include "SelectStreams.h"
#include "StorageApi.h"
#include "UploadBudget.h"
#include "WorkerPool.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>

class ServerContext;

// The one listener: routes by path prefix, establishes the caller for the cloud paths and hands
// each reply back to its connection. Connections live on the main thread; requests are handled on
// worker threads, each with a database connection of its own, in three pools: reads (which never
// wait for a write), writes, and requests that hash a password (password sign-in, sign-up,
// password changes, user creation), so neither a long write nor a stream of password guesses
// holds the threads that serve data. Requests that hash take turns by client group (an address,
// an IPv6 /64): a storm from a few addresses delays another address's sign-in by one hash of each
// of them at most; one address has a bounded number of such requests waiting at a time (enough for
// a crew signing in behind one router), and one over its rate limit or past that number is refused
// at once, before any hash, as is one that waited too long for its turn when the turn comes. A
// sign-in for an e-mail with no account takes a turn but no hash. Only the endpoint classes
// touch data; every reply of 500 or more is logged with its cause. Object files that no row names
// are swept away at start and once a day; the temporary files of uploads a stopped process left,
// at start (the process holds its data folder alone: main.cpp).
//
// An upload is judged from its head on a read worker (StorageApi::admitUpload()) before a byte of
// its body is taken, and then holds what its body may take of the disk (UploadBudget) until it is
// whole.
class CloudServer : public QObject {
    Q_OBJECT
public:
    CloudServer(
        ServerContext &context, const HttpLimits &limits, ConnectionLimits connections, QObject *parent = nullptr);
    ~CloudServer() override;

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const { return m_listener.port(); }
    // Stops accepting, closes the connections and waits for the requests being handled.
    void stop();

private:
    void dispatch(HttpConnection *connection, HttpRequest request);
    void admitUpload(HttpConnection *connection, HttpRequest head, qint64 length);
    HttpReply route(const HttpRequest &request);
    HttpReply cloudTable(const HttpRequest &request, const QString &rest);
    void removeOrphanObjects();
    // How long to hold a reply to a request that hashes (`holdMs` asked for by the handler) for
    // `group`; main thread only.
    int pacedHold(const QString &group, int holdMs);

    ServerContext &m_context;
    AuthApi m_auth;
    RestApi m_rest;
    RpcApi m_rpc;
    StorageApi m_storage;
    BackendApi m_backend;
    PublicStubs m_stubs;
    HttpListener m_listener;
    std::unique_ptr<WorkerPool> m_readPool;
    std::unique_ptr<WorkerPool> m_writePool;
    std::unique_ptr<WorkerPool> m_passwordPool;
    int m_passwordThreads = 1;
    int m_passwordTurnsPerClient = 1;
    QElapsedTimer m_clock;
    QHash<QString, qint64> m_checkedUntil; // by client group: when its last check (real or held) ends
    std::shared_ptr<ReplyMemory> m_replyMemory;
    std::shared_ptr<UploadBudget> m_uploads;
    std::unique_ptr<SelectStreams> m_streams;
    QTimer m_dailySweep;
};
