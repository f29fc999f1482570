#include "CloudServer.h"

#include "CloudDatabase.h"
#include "ColumnValues.h"
#include "ServerContext.h"
#include "ServerLog.h"
#include "UploadFile.h"

#include <QPointer>
#include <QThread>

#include <algorithm>
#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace {

// How old an object file no row names must be before it is removed: an upload writes its file
// first and commits its row moments later (at most the database's busy time-out).
constexpr std::chrono::hours orphanGrace {1};
constexpr std::chrono::hours sweepInterval {24};
// Large selects read as they are sent: how many at once, how many of them for one client group, and
// how much of each may wait for its client. A running select holds a database connection (two
// descriptors: the file and its write-ahead log), a snapshot (the log is not folded back past it
// until the select ends, loses its turn to a waiting one, or its client is dropped at the write
// time-out), its budget with one piece beyond it and half a megabyte of page cache, about 1.3 MB in
// all: 64 come to 128 descriptors beside the 512 connections (and a few idle ones per thread), well
// under the usual limit of 1024, and some 85 MB. One group gets an eighth, so that clients holding
// selects they read slowly, from several addresses, still leave turns for everyone else (a select
// whose client reads nothing gives its turn back to those waiting).
// The pieces are large enough that a reader taking its reply at once pays little for the handing
// over between the select's thread and the connection's. A client that keeps taking earns its
// select a budget of up to 2 MB, held against the memory of the replies made at once, so that the
// select pauses for it a few times rather than a dozen; one that reads nothing holds half a
// megabyte.
constexpr int maxStreamedSelects = 64;
constexpr int maxStreamedSelectsPerGroup = 8;
constexpr qint64 streamBudgetBytes = 512 * 1024;
constexpr qint64 largestStreamBudgetBytes = 2048 * 1024;
// Threads making streamed selects: twice the cores, so that a select sorting its rows before the
// first (which cannot be cut short) keeps no other waiting behind it on its thread, and the
// system shares the cores among them finely.
int streamThreads(int cores)
{
    return qBound(8, 2 * cores, 16);
}
// How long a request that hashes may wait for its turn: one still waiting then is refused (429)
// when its turn comes, unhashed, since its client is about to give up on it.
constexpr std::chrono::seconds maxPasswordWait {10};

// Requests whose handling hashes a password (Argon2id: a fraction of a second of CPU and 64 MB).
bool hashesPassword(const HttpRequest &request)
{
    const QString &path = request.path;
    if (request.method == "POST" && path == "/auth/v1/token"_L1)
        return request.queryValue(u"grant_type"_s).value_or(QString()) == "password"_L1;
    if (request.method == "POST"
        && (path == "/auth/v1/signup"_L1 || path == "/api/admin"_L1 || path == "/api/send-invite"_L1))
        return true;
    return request.method == "PUT" && path == "/auth/v1/user"_L1;
}

// What the log says about a server error: the handler's cause, and the SQL error text behind it
// where the cause does not carry it already (a handler that only learnt that a store call failed).
QString failureText(const QString &cause, const QString &sqlFailure)
{
    QString text = cause.isEmpty() ? u"no cause recorded"_s : cause;
    if (!sqlFailure.isEmpty() && !cause.contains(sqlFailure))
        text += u" (database: "_s + sqlFailure + u')';
    return text;
}

HttpReply unknownPath()
{
    return HttpReply::json(404, QJsonObject {{"message"_L1, "Not found"_L1}});
}

} // namespace

CloudServer::CloudServer(
    ServerContext &context, const HttpLimits &limits, ConnectionLimits connections, QObject *parent)
    : QObject(parent), m_context(context), m_auth(context), m_rest(context), m_rpc(context), m_storage(context),
      m_backend(context), m_stubs(context),
      m_listener(
          limits, connections,
          [this](HttpConnection *connection, HttpRequest request) { dispatch(connection, std::move(request)); },
          [this](HttpConnection *connection, HttpRequest head, qint64 length) {
              admitUpload(connection, std::move(head), length);
          })
{
    const ServerSettings &settings = context.settings();
    UploadBudget::Limits uploads;
    // One upload of the largest size always fits, or it could never be stored.
    uploads.perUser
        = qMax(settings.maxObjectBytes, settings.maxPendingUploadBytesPerUser.value_or(4 * settings.maxObjectBytes));
    uploads.total = qMax(uploads.perUser, settings.maxPendingUploadBytes.value_or(20 * settings.maxObjectBytes));
    uploads.diskReserve = settings.diskReserveBytes;
    m_uploads = std::make_shared<UploadBudget>(limits.uploadFolder, uploads);

    const CloudDatabase *database = &context.database();
    const auto started = [database] {
        QString error;
        if (!database->openThreadConnection(&error))
            ServerLog::write(u"a worker could not open the database: "_s + error);
    };
    const auto finishing = [database] { database->closeThreadConnection(); };
    const int cores = qMax(1, QThread::idealThreadCount());
    m_readPool = std::make_unique<WorkerPool>(qBound(4, cores, 16), started, finishing);
    m_writePool = std::make_unique<WorkerPool>(qBound(4, cores, 16), started, finishing);
    m_passwordThreads = qBound(1, cores / 4, 4);
    m_passwordPool = std::make_unique<WorkerPool>(m_passwordThreads, started, finishing);
    m_clock.start();
    m_passwordTurnsPerClient = int(std::clamp<qint64>(context.settings().passwordQueuePerAddress, 1, 1000000));
    m_replyMemory = std::make_shared<ReplyMemory>(context.settings().replyMemoryBytes, streamBudgetBytes / 2);
    m_streams = std::make_unique<SelectStreams>(context.database(), maxStreamedSelects, maxStreamedSelectsPerGroup,
        streamBudgetBytes, largestStreamBudgetBytes, m_replyMemory, streamThreads(cores),
        context.settings().walLimitBytes);
    m_rest.setStreams(m_streams.get(), m_replyMemory);

    m_dailySweep.setInterval(sweepInterval);
    connect(&m_dailySweep, &QTimer::timeout, this, [this] {
        if (m_writePool)
            m_writePool->post([this] { removeOrphanObjects(); });
    });
}

CloudServer::~CloudServer()
{
    stop();
}

bool CloudServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (!m_listener.listen(address, port, error))
        return false;
    // What a stopped process left behind goes before the first request is taken (the event loop
    // that takes them has not started yet). Its uploads' temporary files can all go: this process
    // holds the data folder alone, and has taken no upload yet.
    if (const int removed = UploadFile::removeLeftovers(m_context.settings().dataDir + u"/objects"_s); removed > 0)
        ServerLog::write(u"removed %1 temporary file(s) of uploads a stopped server left unfinished"_s.arg(removed));
    removeOrphanObjects();
    m_dailySweep.start();
    return true;
}

void CloudServer::removeOrphanObjects()
{
    CloudDatabase::clearLastFailure();
    const std::optional<int> removed = m_storage.removeOrphanFiles(orphanGrace);
    if (!removed)
        ServerLog::write(u"orphan object files not swept: the object rows could not be read ("_s
            + CloudDatabase::lastFailure() + u')');
    else if (*removed > 0)
        ServerLog::write(u"removed %1 orphan object file(s) that no object row names"_s.arg(*removed));
}

void CloudServer::stop()
{
    m_dailySweep.stop();
    m_listener.close();
    // Requests already taken are finished (and committed) before the database goes.
    m_readPool.reset();
    m_writePool.reset();
    m_passwordPool.reset();
    if (m_streams)
        m_streams->stop();
}

void CloudServer::dispatch(HttpConnection *connection, HttpRequest request)
{
    if (!m_readPool)
        return;
    // Following a mailed link is a GET that writes (it spends the link).
    const bool reads = (request.method == "GET" || request.method == "HEAD") && request.path != "/auth/v1/verify"_L1;
    const bool hashes = hashesPassword(request);
    if (hashes) {
        // Rate limits first: a request past them never waits for a hash.
        if (const std::optional<HttpReply> refusal = m_auth.admit(request)) {
            connection->reply(*refusal);
            return;
        }
    }
    const QString group = request.clientGroup;
    const HttpReply busy = hashes ? AuthApi::throttled(request) : HttpReply();
    QPointer<HttpConnection> target(connection);
    const auto queued = std::chrono::steady_clock::now();
    auto task = [this, target, reads, hashes, group, queued, busy, request = std::move(request)] {
        CloudDatabase::clearLastFailure();
        HttpReply reply;
        if (reads) {
            // Its snapshots are taken inside the pass: while the write-ahead log is emptied it
            // waits a moment first.
            const CloudDatabase::ReadPass pass = m_context.database().enterRead();
            reply = route(request);
        } else {
            reply = hashes && std::chrono::steady_clock::now() - queued > maxPasswordWait ? busy : route(request);
            // Only writes grow the log.
            m_streams->logWritten();
        }
        if (reply.status >= 500)
            ServerLog::write(QString::number(reply.status) + u' ' + QString::fromLatin1(request.method) + u' '
                + request.path + u": "_s + failureText(reply.cause, CloudDatabase::lastFailure()));
        // The connection lives on the main thread, and is looked at only there.
        QMetaObject::invokeMethod(
            this,
            [this, target, hashes, group, reply = std::move(reply)] {
                const int hold = hashes ? pacedHold(group, reply.holdMs) : reply.holdMs;
                if (hold <= 0) {
                    if (target)
                        target->reply(reply);
                    return;
                }
                QTimer::singleShot(hold, this, [target, reply] {
                    if (target)
                        target->reply(reply);
                });
            },
            Qt::QueuedConnection);
    };
    if (!hashes) {
        (reads ? m_readPool : m_writePool)->post(std::move(task));
        return;
    }
    // Each client group waits behind its own earlier requests only, a bounded number of them
    // (a crew signing in behind one router waits its turns, one at a time).
    if (!m_passwordPool->post(group, std::move(task), m_passwordTurnsPerClient))
        connection->reply(busy);
}

void CloudServer::admitUpload(HttpConnection *connection, HttpRequest head, qint64 length)
{
    if (!m_readPool) {
        connection->refuseUpload(HttpReply::unavailable(u"the server is stopping"_s));
        return;
    }
    if (!head.path.startsWith("/storage/v1/object/"_L1)) {
        connection->refuseUpload(unknownPath());
        return;
    }
    // The key and the token are read on a worker, as the request will be; the hold is taken here,
    // on the connections' thread, which alone keeps the budget.
    QPointer<HttpConnection> target(connection);
    m_readPool->post([this, target, length, head = std::move(head)] {
        CloudDatabase::clearLastFailure();
        QString userId;
        std::optional<HttpReply> refusal;
        {
            const CloudDatabase::ReadPass pass = m_context.database().enterRead();
            refusal = m_storage.admitUpload(head, head.path.mid(19), &userId);
        }
        if (refusal && refusal->status >= 500)
            ServerLog::write(QString::number(refusal->status) + u' ' + QString::fromLatin1(head.method) + u' '
                + head.path + u": "_s + failureText(refusal->cause, CloudDatabase::lastFailure()));
        QMetaObject::invokeMethod(
            this,
            [this, target, length, userId, refusal] {
                if (!target)
                    return;
                if (refusal) {
                    target->refuseUpload(*refusal);
                    return;
                }
                HttpReply full;
                std::unique_ptr<UploadBudget::Hold> hold = m_uploads->reserve(userId, length, &full);
                if (!hold) {
                    target->refuseUpload(full);
                    return;
                }
                target->admitUpload(std::move(hold));
            },
            Qt::QueuedConnection);
    });
}

int CloudServer::pacedHold(const QString &group, int holdMs)
{
    // The replies of one client group that were spared a hash go out no faster than its hashes
    // would have: a burst of sign-ins for a made-up e-mail comes back at the pace of one for a
    // real one.
    const qint64 now = m_clock.elapsed();
    if (m_checkedUntil.size() > 10000)
        m_checkedUntil.removeIf([now](const auto &entry) { return entry.value() < now; });
    qint64 &free = m_checkedUntil[group];
    if (holdMs <= 0) {
        free = std::max(free, now); // a real check of this group's just ended
        return 0;
    }
    const qint64 start = std::max(now, free);
    free = start + holdMs / m_passwordThreads;
    return int(start + holdMs - now);
}

HttpReply CloudServer::route(const HttpRequest &request)
{
    const QString &path = request.path;
    if (path.startsWith("/auth/v1/"_L1))
        return m_auth.handle(request, path.mid(9));
    if (path.startsWith("/rest/v1/"_L1))
        return cloudTable(request, path.mid(9));
    if (path.startsWith("/storage/v1/object/"_L1))
        return m_storage.handle(request, path.mid(19));
    if (path.startsWith("/api/"_L1))
        return m_backend.handle(request, path.mid(5));
    if (path.startsWith("/stub/"_L1))
        return m_stubs.handle(request, path.mid(6));
    return unknownPath();
}

HttpReply CloudServer::cloudTable(const HttpRequest &request, const QString &rest)
{
    if (!m_context.apiKeyValid(request))
        return HttpReply::json(401, QJsonObject {{"message"_L1, "Invalid API key"_L1}});
    const bool rpc = rest.startsWith("rpc/"_L1);
    const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding((rpc ? rest.mid(4) : rest).toUtf8()));

    const auto auth = m_context.authenticate(request);
    using Status = ServerContext::AuthStatus;
    switch (auth.status) {
    case Status::Ok: break;
    case Status::Anonymous:
        return HttpReply::restError(401, u"42501"_s,
            u"permission denied for "_s + (rpc ? u"function "_s : u"table "_s) + ColumnValues::safeName(name));
    case Status::InvalidApiKey:
    case Status::InvalidToken: return HttpReply::restError(401, u"PGRST301"_s, u"JWT invalid"_s);
    case Status::Expired: return HttpReply::restError(401, u"PGRST301"_s, u"JWT expired"_s);
    case Status::UserBlocked: return HttpReply::restError(401, u"PGRST301"_s, u"User access revoked"_s);
    case Status::Unavailable: return HttpReply::unavailable(auth.reason);
    case Status::UserGone: {
        const Table *table = rpc ? nullptr : Schema::table(name);
        if (table && (request.method == "POST" || request.method == "PATCH")) {
            const QString t = QLatin1StringView(table->name);
            return HttpReply::restError(409, u"23503"_s,
                u"insert or update on table \""_s + t + u"\" violates foreign key constraint \""_s + t
                    + u"_user_id_fkey\""_s,
                u"Key (user_id)=("_s + auth.caller.userId + u") is not present in table \"users\"."_s);
        }
        return HttpReply::restError(401, u"PGRST301"_s, u"User not found"_s);
    }
    }
    if (rpc)
        return m_rpc.handle(request, name, auth.caller);
    const Table *table = Schema::table(name);
    if (!table)
        return HttpReply::restError(404, u"PGRST205"_s,
            u"Could not find the table 'public."_s + ColumnValues::safeName(name) + u"' in the schema cache"_s);
    return m_rest.handle(request, *table, auth.caller);
}
