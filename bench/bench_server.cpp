// corvanta-cloud under load, on loopback, one TCP connection per request with "Connection: close"
// as the application sends them. Reports, in one run:
//   1. a mixed load of 30 clients over 5 accounts (batch upserts, filtered selects, uploads,
//      downloads, refreshes): requests per second, p50 and p99;
//   2. p99 of a small select when idle and while 4 clients guess passwords;
//   3. p99 of a small select while one 5 MB upsert runs;
//   4. the server's own bulk insert of 10,000 task rows in batches of 500 (the baseline a client
//      push is compared with), and a changed-columns push of the same rows;
//   5. the server's resident size while 20 clients ask for a 40 MB object and read nothing;
//   6. small requests from 127.0.0.2 while 600 slow-header connections are held open, from one
//      address and then spread over ten: how many were answered, and how fast;
//   7. small requests from 127.0.0.1 while 512 connections from 127.0.0.2-9 send request bodies a
//      byte every 5 s: how many were answered (and not 503), and how fast;
//   8. the server's resident size while 15 clients ask for a 45 MB select and read nothing; then
//      how long another account's 1 MB select from 127.0.0.1 takes while 480 connections from
//      127.0.0.2-9 hold the 45 MB select and read nothing;
//   9. a correct sign-in from 127.0.0.1 during a storm of 320 sign-ins with unknown addresses from
//      127.0.0.2-9: how long it took, and what the storm got;
//   0. 300 writes to one row, one after another: how far its updated_at ran ahead of the clock.
//   p. incremental pulls (updated_at=gt.<newest seen>) beside four single-row writers, then beside
//      them and a writer of 200-row batches: how many stored rows the pullers never saw;
//   c. 12 and then 16 users signing in at once from one address (a crew behind one router): how
//      many signed in, how many were refused, and when the last answer came;
//   w. a correct sign-in from 127.0.0.1 during a storm of 8 sign-ins with unknown addresses from
//      each of 40 addresses (127.0.0.2-41): how long it took, and what the storm got;
//   u. the server's resident size while 24 multipart uploads of 48 MB are held 1 kB short of
//      their end, and while 8 plain 48 MB uploads trickle a byte every 20 s (the bounds on what
//      unfinished uploads hold lifted); temporary files left; how many of 24 uploads of one user
//      the server takes at once with its default bounds;
//   f. on a small data disk (a folder named by BENCH_SMALL_DISK, some 256 MB: skipped without
//      one), 6 uploads of 50 MB with no key or the anon key alone, and then 6 by another
//      signed-in user, each sending 45 MB and then a byte every 20 s for BENCH_FILL_SECONDS
//      (60): the disk's free space, what became of the uploads, and how a signed-in user's small
//      writes and 2 MB uploads beside them fared;
//   k. kill -9 during 8 uploads, then a start on the same data: temporary files left before and
//      after the start; whether a second server on the same data folder starts;
//   l. (only when asked for) uploads of 50 MB at 30 kB/s and at 100 kB/s at once, some 30 minutes
//      (BENCH_SLOW_LINK_SECONDS sends for that long instead, of what fits): whether they are
//      stored;
//   s. 30 clients of mixed reads, selects of about 1 MB, upserts and uploads, then 12 clients of a
//      1.2 MB select, then the mixed load again at a steady 300 requests a second, each with the
//      defaults (large selects streamed) and with streaming off, two servers side by side taking
//      the load in turns: requests and p99, and their ratio. Alone, every select of the figure is
//      small enough to be made at once with the defaults too; after figures 3 and 4 (`10 34s`),
//      two of the accounts hold some 12,000 tasks, whose selects of 6 to 7 MB are streamed, and
//      after every other figure they are larger still (the figure says how large they were).
//      Over 10 s the p99 ratio scatters (two identical servers gave 0.94x to 1.15x), so its
//      target is meant for runs of 60 s (`bench_server 60 s`), as long as the load it was set on;
//   t. when another account's 1.5 MB select starts while 16 or 40 addresses hold 8 unread 45 MB
//      selects each; when a new client is served while all 128 connections (--max-connections
//      128) write unread downloads or selects to 4 addresses.
// Prints figures; never fails on time.
//
// usage: bench_server [seconds of mixed load, default 10] [figures to run, default 1234567890pcwustfk]
// CORVANTA_CLOUD_BINARY in the environment runs another build of the server (for before/after).

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Reply {
    int status = 0;
    QByteArray body;
};

quint16 port = 0;
QByteArray anonKey;

// A blocking connection to the server from the loopback address `source` (127.0.0.x), or -1.
int connectFrom(quint32 source = INADDR_LOOPBACK)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    timeval timeout {120, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(source);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0
        || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const QByteArray &bytes)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// `count` connections from 127.0.0.2 on, `addresses` of them taking turns, each having sent
// `request` and reading nothing of its reply: clients that hold the server's turns. Closed with
// closeAll.
std::vector<int> holdUnread(const QByteArray &request, int count, int addresses)
{
    std::vector<int> holders;
    for (int i = 0; i < count; ++i) {
        const int fd = connectFrom(INADDR_LOOPBACK + 1 + quint32(i % addresses));
        if (fd >= 0 && sendAll(fd, request))
            holders.push_back(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    return holders;
}

void closeAll(const std::vector<int> &fds)
{
    for (const int fd : fds)
        ::close(fd);
}

// A chunked body's bytes without the chunk framing (a large select's reply comes so), each
// chunk copied once, as a client decoding as it reads would (the clients share the server's
// cores: a decoder that copies the body over and over is a cost of the bench, not the server).
QByteArray unchunked(QByteArrayView framed)
{
    QByteArray body;
    body.reserve(framed.size());
    for (qsizetype at = 0;;) {
        const qsizetype lineEnd = framed.indexOf("\r\n", at);
        if (lineEnd < 0)
            return body;
        bool ok = false;
        const qint64 size = framed.sliced(at, lineEnd - at).toLongLong(&ok, 16);
        if (!ok || size == 0)
            return body;
        const qsizetype start = lineEnd + 2;
        body.append(framed.sliced(std::min(start, framed.size()),
            std::clamp<qsizetype>(size, 0, std::max<qsizetype>(0, framed.size() - start))));
        at = start + size + 2;
        if (at >= framed.size())
            return body;
    }
}

// Everything the server sends on `fd` until it closes the connection; closes `fd`.
QByteArray readToEnd(int fd)
{
    QByteArray response;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        response.append(buffer, n);
    }
    ::close(fd);
    return response;
}

Reply call(const QByteArray &method, const QByteArray &target, const QByteArray &body, const QList<QByteArray> &headers,
    quint32 source = INADDR_LOOPBACK)
{
    Reply reply;
    const int fd = connectFrom(source);
    if (fd < 0)
        return reply;
    QByteArray request = method + ' ' + target
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
          "Content-Length: "
        + QByteArray::number(body.size()) + "\r\n";
    for (const QByteArray &header : headers)
        request += header + "\r\n";
    request += "\r\n" + body;
    sendAll(fd, request);
    const QByteArray response = readToEnd(fd);
    const qsizetype end = response.indexOf("\r\n\r\n");
    if (end < 0)
        return reply;
    reply.status = response.mid(9, 3).toInt();
    if (response.left(end).toLower().contains("\r\ntransfer-encoding: chunked"))
        reply.body = unchunked(QByteArrayView(response).sliced(end + 4));
    else
        reply.body = response.mid(end + 4);
    return reply;
}

QByteArray json(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Milliseconds of each request, in the order they finished.
struct Latencies {
    std::mutex mutex;
    std::vector<double> values;
    std::atomic<int> failures {0};
    // Of the replies' bodies, where a figure counts them: all told, and the largest.
    std::atomic<qint64> bodyBytes {0};
    std::atomic<qint64> largestBody {0};
    void addBody(qint64 bytes)
    {
        bodyBytes += bytes;
        qint64 largest = largestBody.load();
        while (bytes > largest && !largestBody.compare_exchange_weak(largest, bytes))
            ; // `largest` now holds what another thread wrote: try again while this one is larger
    }
    void add(double ms)
    {
        std::lock_guard lock(mutex);
        values.push_back(ms);
    }
    double percentile(double p)
    {
        std::lock_guard lock(mutex);
        if (values.empty())
            return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const size_t index = std::min(sorted.size() - 1, static_cast<size_t>(p / 100.0 * double(sorted.size())));
        return sorted[index];
    }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return values.size();
    }
    // Milliseconds spent in these requests, all told.
    double total()
    {
        std::lock_guard lock(mutex);
        double sum = 0;
        for (const double value : values)
            sum += value;
        return sum;
    }
};

double since(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Session {
    QByteArray accessToken;
    QByteArray refreshToken;
    QString userId;
    QString account;
    QString vessel;

    QList<QByteArray> headers() const
    {
        return {"apikey: " + anonKey, "Authorization: Bearer " + accessToken, "Content-Type: application/json",
            "Accept: application/json"};
    }
};

QByteArray keyOnly()
{
    return "apikey: " + anonKey;
}

std::optional<Session> signIn(const QString &email, const QString &password)
{
    const Reply reply = call("POST", "/auth/v1/token?grant_type=password",
        json(QJsonObject {{"email"_L1, email}, {"password"_L1, password}}),
        {keyOnly(), "Content-Type: application/json"});
    const QJsonObject object = QJsonDocument::fromJson(reply.body).object();
    if (!object.value("access_token"_L1).isString())
        return std::nullopt;
    Session session;
    session.accessToken = object.value("access_token"_L1).toString().toLatin1();
    session.refreshToken = object.value("refresh_token"_L1).toString().toLatin1();
    session.userId = object.value("user"_L1).toObject().value("id"_L1).toString();
    return session;
}

bool refresh(Session &session)
{
    const Reply reply = call("POST", "/auth/v1/token?grant_type=refresh_token",
        json(QJsonObject {{"refresh_token"_L1, QString::fromLatin1(session.refreshToken)}}),
        {keyOnly(), "Content-Type: application/json"});
    const QJsonObject object = QJsonDocument::fromJson(reply.body).object();
    if (!object.value("access_token"_L1).isString())
        return false;
    session.accessToken = object.value("access_token"_L1).toString().toLatin1();
    session.refreshToken = object.value("refresh_token"_L1).toString().toLatin1();
    return true;
}

QJsonObject taskRow(const Session &session, const QString &id, int i)
{
    return QJsonObject {{"id"_L1, id}, {"user_id"_L1, session.userId}, {"account_id"_L1, session.account},
        {"vessel_id"_L1, session.vessel}, {"title"_L1, u"Task %1"_s.arg(i)},
        {"notes"_L1, "Check the impeller and the belts."_L1}, {"category"_L1, "engine"_L1},
        {"trigger_type"_L1, "both"_L1}, {"is_completed"_L1, i % 7 == 0}, {"due_date"_L1, "2025-06-01T00:00:00Z"_L1},
        {"recurring_days"_L1, 90}, {"due_at_engine_hours"_L1, 1500.5}, {"priority"_L1, "medium"_L1},
        {"kind"_L1, "planned"_L1}, {"updated_at"_L1, "2025-03-14T04:12:00Z"_L1}};
}

const QByteArray mergePrefer = "Prefer: resolution=merge-duplicates,return=minimal";

// Upserts `rows` in batches of `batch`; returns the elapsed milliseconds, counting failures.
double push(const Session &session, const QJsonArray &rows, int batch, const QByteArray &query, int *failures)
{
    QList<QByteArray> headers = session.headers();
    headers << mergePrefer;
    QElapsedTimer timer;
    timer.start();
    for (qsizetype start = 0; start < rows.size(); start += batch) {
        QJsonArray part;
        for (qsizetype i = start; i < std::min<qsizetype>(rows.size(), start + batch); ++i)
            part.append(rows.at(i));
        if (call("POST", "/rest/v1/maintenance_tasks" + query, json(part), headers).status != 201)
            ++*failures;
    }
    return since(timer);
}

// Seeds a new vessel of `session`'s account with `count` tasks whose notes are `notesLength`
// characters long, upserted `batch` at a time; returns the vessel's id.
QString seedVessel(const Session &session, int count, int notesLength, int batch)
{
    const QString vessel = newId();
    const QString notes(notesLength, u'n');
    int failures = 0;
    for (int start = 0; start < count; start += batch) {
        QJsonArray rows;
        for (int i = start; i < std::min(count, start + batch); ++i) {
            QJsonObject row = taskRow(session, newId(), i);
            row.insert("vessel_id"_L1, vessel);
            row.insert("notes"_L1, notes);
            rows.append(row);
        }
        push(session, rows, batch, QByteArray(), &failures);
    }
    return vessel;
}

// Small selects, one after the other, until `stop` (or for `ms` when `stop` is null).
void smallSelects(const Session &session, const QStringList &ids, Latencies &out, int ms, std::atomic<bool> *stop)
{
    QList<QByteArray> headers = session.headers();
    headers << "Prefer: return=representation";
    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 0; stop ? !stop->load() : elapsed.elapsed() < ms; ++i) {
        QElapsedTimer timer;
        timer.start();
        const Reply reply = call(
            "GET", "/rest/v1/maintenance_tasks?id=eq." + ids.at(i % ids.size()).toLatin1(), QByteArray(), headers);
        out.add(since(timer));
        if (reply.status != 200)
            ++out.failures;
    }
}

// A figure of a process from /proc, in MB: VmRSS (resident now) or VmHWM (the peak so far).
double processMB(qint64 pid, const QByteArray &field)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The CPU time a process has used, user and system, in milliseconds.
double processCpuMs(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

// `clients` connections from 127.0.0.1 that send a GET of `target` and never read the answer: the
// server's largest resident size over the five seconds they wait (MB), and how many connected.
std::pair<double, size_t> residentWhileUnread(
    qint64 pid, const QByteArray &target, const QList<QByteArray> &headers, int clients)
{
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const QByteArray &header : headers)
        request += header + "\r\n";
    request += "\r\n";
    std::vector<int> idle;
    for (int i = 0; i < clients; ++i) {
        const int fd = connectFrom();
        if (fd >= 0 && sendAll(fd, request))
            idle.push_back(fd);
    }
    double held = 0;
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held = std::max(held, processMB(pid, "VmRSS"));
    }
    closeAll(idle);
    return {held, idle.size()};
}

void line(const char *what, Latencies &latencies)
{
    std::printf("  %-44s p50 %7.1f ms   p99 %7.1f ms   max %7.1f ms   (%zu requests, %d failed)\n", what,
        latencies.percentile(50), latencies.percentile(99), latencies.percentile(100), latencies.count(),
        latencies.failures.load());
}

// A stamp's instant in microseconds since the epoch, whether it is written with a fraction or, on
// an exact second, without one (as text "...:05Z" sorts after "...:05.000001Z"); -1 for no stamp.
qint64 stampMicroseconds(const QString &stamp)
{
    static const QRegularExpression form(u"^(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)(?:\\.(\\d{1,6}))?Z$"_s);
    const QRegularExpressionMatch match = form.match(stamp);
    const QDateTime second = QDateTime::fromString(match.captured(1) + u'Z', Qt::ISODate);
    if (!match.hasMatch() || !second.isValid())
        return -1;
    return second.toSecsSinceEpoch() * 1'000'000 + match.captured(2).leftJustified(6, u'0').toLongLong();
}

// What the figures that start the server afresh are given.
struct BenchServer {
    std::function<bool(const QStringList &)> restart; // with these settings on top of the bench's own
    std::function<void()> stop;
    // Another server on the data in a folder, with settings on top of the bench's own: its port, or 0.
    std::function<quint16(QProcess &, const QString &, const QStringList &)> launch;
    std::function<qint64()> pid;
    QString binary;
    QString usage; // what the server's --help says: which options it knows
    QString dataDir;
    QList<Session> owners;
    QList<QStringList> taskIds;
    int seconds;
};

QByteArray requestHead(
    const QByteArray &method, const QByteArray &target, const QList<QByteArray> &headers, qint64 length = -1)
{
    QByteArray head = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (length >= 0)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    for (const QByteArray &header : headers)
        head += header + "\r\n";
    return head + "\r\n";
}

// Whether the server closed `fd` (or reset it); reads and drops what came.
bool closedByServer(int fd)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return true;
        if (n < 0)
            return false;
    }
}

int temporaryUploads(const QString &dataDir)
{
    int count = 0;
    for (const QString &name : QDir(dataDir + u"/objects"_s).entryList(QDir::Files | QDir::Hidden))
        count += name.startsWith(u'.') ? 1 : 0;
    return count;
}

// u. Uploads held short of their end, and uploads trickling in.
bool uploadFigures(BenchServer &bench)
{
    const Session &session = bench.owners[0];
    const qint64 size = 48LL * 1024 * 1024;
    const QByteArray boundary = "----formdata-bench-4711";
    const QByteArray partHead = "--" + boundary
        + "\r\nContent-Disposition: form-data; name=\"cacheControl\"\r\n\r\n3600\r\n--" + boundary
        + "\r\nContent-Disposition: form-data; name=\"\"; filename=\"blob\"\r\nContent-Type: image/jpeg\r\n\r\n";
    const QByteArray partEnd = "\r\n--" + boundary + "--\r\n";
    const QByteArray piece(1024 * 1024, 'p');
    const auto objectTarget = [&](int i) {
        return "/storage/v1/object/task_photos/" + session.account.toLatin1() + "/bench/upload-" + QByteArray::number(i)
            + ".jpg";
    };
    const QList<QByteArray> headers {
        "apikey: " + anonKey, "Authorization: Bearer " + session.accessToken, "x-upsert: true"};

    // Sends `length` body bytes after `prefix` but the last `shortBy`; -1 when the server stopped taking them.
    const auto sendShort = [&](int fd, const QByteArray &head, qint64 length, qint64 shortBy) {
        if (!sendAll(fd, head))
            return false;
        for (qint64 sent = 0; sent < length - shortBy;) {
            const qint64 step = std::min<qint64>(piece.size(), length - shortBy - sent);
            if (!sendAll(fd, piece.left(step)))
                return false;
            sent += step;
        }
        return true;
    };

    // What these figures hold is the server's memory under many large uploads at once: the bounds
    // on what unfinished uploads hold of the disk, where the server has them, are lifted for them
    // (and measured at the end).
    const QStringList unbounded = bench.usage.contains(u"--max-pending-upload-bytes"_s)
        ? QStringList {u"--max-pending-upload-bytes"_s, u"100000000000"_s, u"--max-pending-upload-bytes-per-user"_s,
            u"100000000000"_s}
        : QStringList {};
    if (!bench.restart(unbounded))
        return false;
    const qint64 pid = bench.pid();
    const double before = processMB(pid, "VmRSS");
    std::vector<int> held;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 24; ++i) {
        const int fd = connectFrom();
        const qint64 length = partHead.size() + size + partEnd.size();
        QByteArray head = requestHead("POST", objectTarget(i),
            headers + QList<QByteArray> {"Content-Type: multipart/form-data; boundary=" + boundary}, length);
        if (fd >= 0 && sendShort(fd, head + partHead, size + partEnd.size(), 1024))
            held.push_back(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    const double sentS = since(timer) / 1000.0;
    double most = 0;
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        most = std::max(most, processMB(pid, "VmRSS"));
    }
    const int temporaryWhileHeld = temporaryUploads(bench.dataDir);
    closeAll(held);
    // What the clients had sent is read to its end first (it may have to wait for the disk).
    timer.restart();
    while (temporaryUploads(bench.dataDir) > 0 && timer.elapsed() < 20000)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double goneS = since(timer) / 1000.0;
    std::printf(
        "u. %zu multipart uploads of 48 MB, each held 1 kB short of its end (sent in %.1f s)\n", held.size(), sentS);
    std::printf("  %-44s %8.0f MB before, %6.0f MB at most: %+.0f MB (target: under +50 MB)\n", "server resident size",
        before, most, most - before);
    std::printf("  %-44s %8d while held, %d once the clients left (%.1f s after)\n", "temporary upload files",
        temporaryWhileHeld, temporaryUploads(bench.dataDir), goneS);

    const int trickleSeconds = qEnvironmentVariableIntValue("BENCH_TRICKLE_SECONDS") > 0
        ? qEnvironmentVariableIntValue("BENCH_TRICKLE_SECONDS")
        : 45;
    if (!bench.restart(unbounded))
        return false;
    const qint64 pid2 = bench.pid();
    const double before2 = processMB(pid2, "VmRSS");
    std::vector<int> trickling;
    for (int i = 0; i < 8; ++i) {
        const int fd = connectFrom();
        QByteArray head = requestHead(
            "POST", objectTarget(100 + i), headers + QList<QByteArray> {"Content-Type: image/jpeg"}, size);
        if (fd >= 0 && sendShort(fd, head, size, 1024))
            trickling.push_back(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    double most2 = 0;
    timer.restart();
    for (int tick = 0; timer.elapsed() < trickleSeconds * 1000LL; ++tick) {
        if (tick % 200 == 0)
            for (const int fd : trickling)
                ::send(fd, "p", 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        most2 = std::max(most2, processMB(pid2, "VmRSS"));
    }
    const auto open = std::count_if(trickling.begin(), trickling.end(), [](int fd) { return !closedByServer(fd); });
    closeAll(trickling);
    std::printf("  8 plain uploads of 48 MB, a byte every 20 s after all but 1 kB, for %d s\n", trickleSeconds);
    std::printf("  %-44s %8.0f MB before, %6.0f MB at most: %+.0f MB (target: under 150 MB held); %d of 8 still open\n",
        "server resident size", before2, most2, most2 - before2, int(open));

    // With the server's own bounds: how many of one user's uploads it takes at once.
    if (!bench.restart({}))
        return false;
    std::vector<int> started;
    int taken = 0;
    int busy = 0;
    int other = 0;
    for (int i = 0; i < 24; ++i) {
        const int fd = connectFrom();
        QByteArray head = requestHead(
            "POST", objectTarget(200 + i), headers + QList<QByteArray> {"Content-Type: image/jpeg"}, size);
        if (fd >= 0 && sendShort(fd, head, 1024 * 1024, 0))
            started.push_back(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    for (const int fd : started) {
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        const QByteArray reply = n > 0 ? QByteArray(buffer, n) : QByteArray();
        if (reply.isEmpty())
            ++taken;
        else if (reply.startsWith("HTTP/1.1 503") && reply.contains("Retry-After: "))
            ++busy;
        else
            ++other;
    }
    std::printf("  %-44s %8d of 24 at once taken, %d refused 503 with Retry-After, %d otherwise (%d temporary files)\n",
        "one user's 48 MB uploads, the default bounds", taken, busy, other, temporaryUploads(bench.dataDir));
    closeAll(started);
    return true;
}

// What became of a client that sent most of an upload's body as fast as the server took it, and
// then a byte every 20 s.
struct Press {
    int status = 0; // of the reply, 0 when none came
    qint64 taken = 0; // body bytes the server took
    bool closed = false; // by the server
};

// From `source`: `head`, then `fast` body bytes, then a byte every 20 s until `stop`.
Press pressUpload(quint32 source, const QByteArray &head, qint64 fast, const std::atomic<bool> &stop)
{
    Press press;
    const int fd = connectFrom(source);
    if (fd < 0)
        return press;
    timeval timeout {1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    QByteArray received;
    const auto readSome = [&] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                received.append(buffer, n);
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                press.closed = true;
            return;
        }
    };
    const QByteArray piece(256 * 1024, 'f');
    bool open = sendAll(fd, head);
    // Whatever the server answers, the client goes on: it is the one filling the disk.
    while (open && press.taken < fast && !stop.load()) {
        const ssize_t n
            = ::send(fd, piece.constData(), size_t(std::min<qint64>(piece.size(), fast - press.taken)), MSG_NOSIGNAL);
        if (n > 0)
            press.taken += n;
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            open = false;
        readSome();
    }
    QElapsedTimer sinceByte;
    sinceByte.start();
    while (open && !press.closed && !stop.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (sinceByte.elapsed() >= 20000) {
            sinceByte.restart();
            if (::send(fd, "f", 1, MSG_NOSIGNAL) == 1)
                ++press.taken;
            else
                open = false;
        }
        readSome();
    }
    readSome();
    press.closed = press.closed || !open;
    if (received.startsWith("HTTP/1.1 "))
        press.status = received.mid(9, 3).toInt();
    ::close(fd);
    return press;
}

// A signed-in user's work beside a figure's load: a small write every 250 ms, and an upload of
// 2 MB every 2 s, each replacing the last.
struct UserWork {
    std::atomic<int> writes {0};
    std::atomic<int> writesFailed {0};
    std::atomic<int> uploads {0};
    std::atomic<int> uploadsFailed {0};
    std::mutex mutex;
    QMap<int, int> failures; // by status

    void run(const Session &session, const std::atomic<bool> &stop)
    {
        QList<QByteArray> headers = session.headers();
        headers << mergePrefer;
        const QByteArray object(2 * 1024 * 1024, 'o');
        const QByteArray target
            = "/storage/v1/object/task_photos/" + session.account.toLatin1() + "/bench/beside-the-load.bin";
        const QList<QByteArray> uploadHeaders {"apikey: " + anonKey, "Authorization: Bearer " + session.accessToken,
            "Content-Type: application/octet-stream", "x-upsert: true"};
        for (int i = 0; !stop.load(); ++i) {
            const int status
                = call("POST", "/rest/v1/maintenance_tasks", json(taskRow(session, newId(), i)), headers).status;
            ++writes;
            note(status, 201, writesFailed);
            if (i % 8 == 0) {
                ++uploads;
                note(call("POST", target, object, uploadHeaders).status, 200, uploadsFailed);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    void note(int status, int expected, std::atomic<int> &failed)
    {
        if (status == expected)
            return;
        ++failed;
        std::lock_guard lock(mutex);
        ++failures[status];
    }
    QString failureText()
    {
        std::lock_guard lock(mutex);
        QStringList parts;
        for (auto it = failures.cbegin(); it != failures.cend(); ++it)
            parts << u"%1 x%2"_s.arg(it.key()).arg(it.value());
        return parts.isEmpty() ? u"none"_s : parts.join(u", "_s);
    }
};

double freeMB(const QString &folder)
{
    struct statvfs disk { };
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return -1;
    return double(disk.f_bavail) * double(disk.f_frsize) / (1024.0 * 1024.0);
}

// The statuses of `presses`, as "401 x3, none x2".
QString statusText(const std::vector<Press> &presses)
{
    QMap<int, int> count;
    for (const Press &press : presses)
        ++count[press.status];
    QStringList parts;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        parts << (it.key() == 0 ? u"no reply x%1"_s.arg(it.value()) : u"%1 x%2"_s.arg(it.key()).arg(it.value()));
    return parts.join(u", "_s);
}

// f. Uploads that would fill a small data disk, and a signed-in user's work beside them.
bool diskFillFigures(BenchServer &bench)
{
    const QString disk = qEnvironmentVariable("BENCH_SMALL_DISK");
    std::printf("f. uploads that would fill a small data disk (BENCH_SMALL_DISK), beside a signed-in user's work\n");
    if (disk.isEmpty() || !QFileInfo(disk).isDir()) {
        std::printf("  skipped: BENCH_SMALL_DISK names no folder (a file system of some 256 MB: mount -t tmpfs -o "
                    "size=256m tmpfs DIR)\n");
        return true;
    }
    const int seconds = qEnvironmentVariableIntValue("BENCH_FILL_SECONDS") > 0
        ? qEnvironmentVariableIntValue("BENCH_FILL_SECONDS")
        : 60;
    QTemporaryDir data(disk + u"/bench-fill-XXXXXX"_s);
    const QString password = u"bench-password-1"_s;
    for (const QString &email : {u"fill-user@bench.test"_s, u"fill-other@bench.test"_s}) {
        QProcess add;
        add.start(bench.binary, {u"--data"_s, data.path(), u"--add-user"_s, email});
        add.write(password.toUtf8() + '\n');
        add.closeWriteChannel();
        if (!add.waitForFinished(30000) || add.exitCode() != 0) {
            std::printf("bench_server: could not add the users on the small disk\n");
            return false;
        }
    }
    QProcess server;
    const quint16 mainPort = port;
    const QByteArray mainKey = anonKey;
    const auto restore = qScopeGuard([&] {
        server.terminate();
        server.waitForFinished(30000);
        port = mainPort;
        anonKey = mainKey;
    });
    port = bench.launch(server, data.path(), {});
    QFile keyFile(data.path() + u"/anon.key"_s);
    if (port == 0 || !keyFile.open(QIODevice::ReadOnly)) {
        std::printf("bench_server: the server on the small disk did not start\n");
        return false;
    }
    anonKey = keyFile.readAll().trimmed();
    std::optional<Session> user = signIn(u"fill-user@bench.test"_s, password);
    std::optional<Session> other = signIn(u"fill-other@bench.test"_s, password);
    if (!user || !other) {
        std::printf("bench_server: sign-in on the small disk failed\n");
        return false;
    }
    for (Session *session : {&*user, &*other}) {
        const Reply bootstrap = call("POST", "/rest/v1/rpc/bootstrap_own_account", "{}", session->headers());
        session->account
            = QJsonDocument::fromJson(bootstrap.body).array().at(0).toObject().value("account_id"_L1).toString();
        session->vessel = newId();
    }
    std::printf("  %-44s %8.0f MB free of the disk at the start\n", qPrintable(disk), freeMB(data.path()));

    const qint64 size = 50LL * 1024 * 1024;
    const qint64 fast = 45LL * 1024 * 1024;
    // Six uploads of 50 MB pressed on, from 127.0.0.2-7, by the heads `headOf` gives; the
    // signed-in user works beside them.
    const auto round = [&](const char *what, const std::function<QByteArray(int)> &headOf) {
        std::atomic<bool> stop {false};
        std::vector<Press> presses(6);
        std::vector<std::thread> pressing;
        for (int i = 0; i < 6; ++i)
            pressing.emplace_back(
                [&, i] { presses[size_t(i)] = pressUpload(INADDR_LOOPBACK + 1 + quint32(i), headOf(i), fast, stop); });
        UserWork work;
        std::thread working([&] { work.run(*user, stop); });
        double least = freeMB(data.path());
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < seconds * 1000LL) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            least = std::min(least, freeMB(data.path()));
        }
        stop = true;
        for (std::thread &thread : pressing)
            thread.join();
        working.join();
        qint64 taken = 0;
        int closed = 0;
        for (const Press &press : presses) {
            taken += press.taken;
            closed += press.closed ? 1 : 0;
        }
        std::printf("  6 uploads of 50 MB %s, 45 MB each then a byte every 20 s, for %d s\n", what, seconds);
        std::printf("    %-42s %8.0f MB free at least\n", "the disk", least);
        std::printf("    %-42s %8.1f MB taken of each on average; replies: %s; %d closed by the server\n",
            "the uploads", double(taken) / 6 / (1024 * 1024), qPrintable(statusText(presses)), closed);
        std::printf("    %-42s %d small writes, %d failed; %d uploads of 2 MB, %d failed (failures: %s)\n",
            "the signed-in user's work beside them", work.writes.load(), work.writesFailed.load(), work.uploads.load(),
            work.uploadsFailed.load(), qPrintable(work.failureText()));
    };
    round("with no key (3) or the anon key alone (3)", [&](int i) {
        const QByteArray target
            = "/storage/v1/object/task_photos/" + user->account.toLatin1() + "/fill/" + QByteArray::number(i) + ".bin";
        QList<QByteArray> headers {"Content-Type: application/octet-stream", "x-upsert: true"};
        if (i >= 3)
            headers << keyOnly();
        return requestHead("POST", target, headers, size);
    });
    // What the first round left behind is gone before the next.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    round("by another signed-in user", [&](int i) {
        const QByteArray target
            = "/storage/v1/object/task_photos/" + other->account.toLatin1() + "/fill/" + QByteArray::number(i) + ".bin";
        return requestHead("POST", target,
            {keyOnly(), "Authorization: Bearer " + other->accessToken, "Content-Type: application/octet-stream",
                "x-upsert: true"},
            size);
    });
    return true;
}

// l. Uploads over slow links: 50 MB at 30 kB/s and at 100 kB/s, at once.
bool slowLinkFigures(BenchServer &bench)
{
    const qint64 full = 50LL * 1024 * 1024;
    const int limit = qEnvironmentVariableIntValue("BENCH_SLOW_LINK_SECONDS");
    std::printf("l. uploads of 50 MB over slow links, at once%s\n",
        limit > 0 ? qPrintable(u" (BENCH_SLOW_LINK_SECONDS=%1: what each rate sends in that long)"_s.arg(limit)) : "");
    if (!bench.restart({}))
        return false;
    const Session &session = bench.owners[0];
    struct Link {
        qint64 rate; // bytes per second
        qint64 size = 0;
        qint64 sent = 0;
        int status = 0;
        double seconds = 0;
        bool refused = false; // the server stopped taking the body
    };
    std::vector<Link> links {{30'000}, {100'000}};
    std::vector<std::thread> sending;
    for (Link &link : links) {
        link.size = limit > 0 ? std::min(full, link.rate * limit) : full;
        sending.emplace_back([&link, &session] {
            const int fd = connectFrom();
            if (fd < 0)
                return;
            const QByteArray target = "/storage/v1/object/task_photos/" + session.account.toLatin1()
                + "/bench/slow-link-" + QByteArray::number(link.rate) + ".bin";
            const QByteArray head = requestHead("POST", target,
                {"apikey: " + anonKey, "Authorization: Bearer " + session.accessToken,
                    "Content-Type: application/octet-stream", "x-upsert: true"},
                link.size);
            QElapsedTimer elapsed;
            elapsed.start();
            bool open = sendAll(fd, head);
            const QByteArray piece(link.rate / 10, 'l');
            // A tenth of the rate every tenth of a second, on a schedule that does not drift.
            for (qint64 tick = 1; open && link.sent < link.size; ++tick) {
                const qint64 step = std::min<qint64>(piece.size(), link.size - link.sent);
                open = sendAll(fd, piece.left(step));
                if (open)
                    link.sent += step;
                const qint64 wait = tick * 100 - elapsed.elapsed();
                if (wait > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            }
            link.refused = !open;
            const QByteArray response = readToEnd(fd);
            link.seconds = since(elapsed) / 1000.0;
            if (response.startsWith("HTTP/1.1 "))
                link.status = response.mid(9, 3).toInt();
        });
    }
    for (std::thread &thread : sending)
        thread.join();
    for (const Link &link : links) {
        const QString what
            = u"%1 MB at %2 kB/s"_s.arg(double(link.size) / (1024 * 1024), 0, 'f', 1).arg(link.rate / 1000);
        const QString outcome = link.status == 0
            ? u"no reply: the connection closed after %1 s with %2 MB sent"_s.arg(link.seconds, 0, 'f', 0)
                  .arg(double(link.sent) / (1024 * 1024), 0, 'f', 1)
            : u"%1 after %2 s%3"_s.arg(link.status)
                  .arg(link.seconds, 0, 'f', 0)
                  .arg(
                      link.refused ? u" (%1 MB taken)"_s.arg(double(link.sent) / (1024 * 1024), 0, 'f', 1) : QString());
        std::printf("  %-44s %s (target: 200)\n", qPrintable(what), qPrintable(outcome));
    }
    return true;
}

// k. A server killed (kill -9) during 8 uploads, then started again; and a second server on the
// same data folder.
bool killFigures(BenchServer &bench)
{
    const Session &session = bench.owners[0];
    std::printf("k. kill -9 while 8 uploads of 3 MB are 2 MB in, then a start on the same data\n");
    if (!bench.restart({}))
        return false;
    const QList<QByteArray> headers {"apikey: " + anonKey, "Authorization: Bearer " + session.accessToken,
        "Content-Type: application/octet-stream", "x-upsert: true"};
    std::vector<int> uploading;
    for (int i = 0; i < 8; ++i) {
        const int fd = connectFrom();
        const QByteArray target = "/storage/v1/object/task_photos/" + session.account.toLatin1() + "/bench/killed-"
            + QByteArray::number(i) + ".bin";
        if (fd >= 0
            && sendAll(fd, requestHead("POST", target, headers, 3 * 1024 * 1024) + QByteArray(2 * 1024 * 1024, 'k')))
            uploading.push_back(fd);
        else if (fd >= 0)
            ::close(fd);
    }
    QElapsedTimer waited;
    waited.start();
    while (temporaryUploads(bench.dataDir) < int(uploading.size()) && waited.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the 2 MB of each are written
    ::kill(pid_t(bench.pid()), SIGKILL);
    bench.stop();
    closeAll(uploading);
    const auto temporaryMB = [&] {
        qint64 bytes = 0;
        for (const QFileInfo &file : QDir(bench.dataDir + u"/objects"_s).entryInfoList(QDir::Files | QDir::Hidden))
            bytes += file.fileName().startsWith(u'.') ? file.size() : 0;
        return double(bytes) / (1024 * 1024);
    };
    std::printf("  %-44s %8d (%.0f MB) after the kill\n", "temporary upload files", temporaryUploads(bench.dataDir),
        temporaryMB());
    QElapsedTimer started;
    started.start();
    if (!bench.restart({}))
        return false;
    std::printf("  %-44s %8d (%.0f MB) once started again, in %.0f ms (target: 0)\n", "",
        temporaryUploads(bench.dataDir), temporaryMB(), since(started));
    QProcess second;
    const quint16 secondPort = bench.launch(second, bench.dataDir, {});
    if (secondPort != 0) {
        std::printf("  %-44s started beside the first, on port %u (target: refused)\n", "a second server on the folder",
            unsigned(secondPort));
        second.terminate();
    } else {
        second.waitForFinished(10000);
        std::printf("  %-44s refused to start (exit status %d)\n", "a second server on the folder", second.exitCode());
    }
    second.waitForFinished(30000);
    return true;
}

// Where one client of the mixed load of figure s stands: the next request of its round of ten,
// and the photo it uploads (and downloads once uploaded). Kept from one turn to the next, so each
// client goes on through its round as it would under one unbroken load, instead of every client
// beginning each turn with the same kind of request at the same moment.
struct MixedClientState {
    explicit MixedClientState(const Session &session, int firstRequest = 0)
        : next(firstRequest),
          object("/storage/v1/object/task_photos/" + session.account.toLatin1() + '/' + newId().toLatin1() + "/photo.jpg")
    {
    }
    int next = 0;
    QByteArray object;
    bool uploaded = false;
};

// One client's loop of the mixed load of figure s, from where `state` stands; `select` is its
// large select. With a `period`, the client sends at a steady pace instead, a request every period
// from `first` on, whatever the server's speed; each is timed from when it was due.
void mixedClient(const Session &session, MixedClientState &state, const QStringList &ids, const QByteArray &select,
    Latencies &all, Latencies *kinds, const std::atomic<bool> &stop, std::chrono::microseconds period = {},
    std::chrono::steady_clock::time_point first = {})
{
    const QByteArray &object = state.object;
    const QByteArray photo(64 * 1024, 'j');
    bool &uploaded = state.uploaded;
    const int firstRequest = state.next;
    for (int i = firstRequest; !stop.load(); state.next = ++i) {
        const auto due = first + (i - firstRequest) * period;
        if (period.count() > 0)
            std::this_thread::sleep_until(due);
        QElapsedTimer timer;
        timer.start();
        bool ok = true;
        int kind = 0;
        switch (i % 10) {
        case 0:
        case 1: { // a batch of 20 changed tasks
            QJsonArray rows;
            for (int r = 0; r < 20; ++r) {
                const int index = (i * 20 + r) % int(ids.size());
                rows.append(taskRow(session, ids.at(index), index));
            }
            ok = call("POST", "/rest/v1/maintenance_tasks", json(rows), session.headers() << mergePrefer).status == 201;
            break;
        }
        case 2:
        case 3:
        case 4: { // a large select
            kind = 1;
            const Reply reply = call("GET", select, QByteArray(), session.headers());
            ok = reply.status == 200 && reply.body.endsWith(']');
            kinds[kind].addBody(reply.body.size());
            break;
        }
        case 5:
        case 6: { // a small read
            kind = 2;
            ok = call("GET", "/rest/v1/maintenance_tasks?id=eq." + ids.at(i % ids.size()).toLatin1(), QByteArray(),
                     session.headers())
                     .status
                == 200;
            break;
        }
        case 7: { // an upload
            kind = 3;
            ok = call("POST", object, photo,
                     {"apikey: " + anonKey, "Authorization: Bearer " + session.accessToken, "Content-Type: image/jpeg",
                         "x-upsert: true"})
                     .status
                == 200;
            uploaded = uploaded || ok;
            break;
        }
        default: { // a download
            kind = 4;
            if (!uploaded)
                continue;
            const Reply reply = call(
                "GET", object, QByteArray(), {"apikey: " + anonKey, "Authorization: Bearer " + session.accessToken});
            ok = reply.status == 200 && reply.body.size() == photo.size();
            break;
        }
        }
        const double ms = period.count() > 0
            ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - due).count()
            : since(timer);
        all.add(ms);
        kinds[kind].add(ms);
        if (!ok) {
            ++all.failures;
            ++kinds[kind].failures;
        }
    }
}

// s. Large selects streamed against the same selects made at once.
// Two servers run side by side, one with the defaults and one on a copy of the data with
// streaming off, and each part of the load goes to the one and the other in turns (A B B A A B B
// A), so that what else the machine does meanwhile falls on both alike; each keeps its own
// write-ahead log and caches from one turn to the next, as one server under the whole load would.
bool streamedSelectFigures(BenchServer &bench)
{
    // One way of serving, and what it was measured to do over its turns.
    struct Mode {
        const char *title = "";
        QProcess process;
        QString dataDir;
        quint16 port = 0;
        qint64 pid = 0;
        Latencies all;
        Latencies kinds[5];
        double mixedMs = 0;
        double mixedCpuMs = 0;
        qint64 logPeak = 0;
        Latencies loop;
        double loopMs = 0;
        std::atomic<qint64> loopBytes {0};
        Latencies paced;
        Latencies pacedKinds[5];
        std::vector<MixedClientState> clients;
    };
    // Turns of a second: what else runs on the machine comes and goes in bursts of a few seconds,
    // which turns much longer would leave to one way more than the other.
    const int turnsEach = std::max(4, bench.seconds);
    const auto turnMs = std::chrono::milliseconds(std::max(250, bench.seconds * 1000 / turnsEach));
    // Under what either way serves on 4 cores (500 to 900 requests a second unpaced).
    const int pacedPerSecond = 300;
    const auto selectOf = [](const Session &session) {
        return "/rest/v1/maintenance_tasks?vessel_id=eq." + session.vessel.toLatin1() + "&order=title.asc";
    };
    // A 1.2 MB select: the tasks of one account with long notes.
    const Session &big = bench.owners[1];
    const QString vessel = seedVessel(big, 1000, 700, 500);
    const QByteArray loopTarget = "/rest/v1/maintenance_tasks?vessel_id=eq." + vessel.toLatin1();
    QList<Session> clients;
    for (int c = 0; c < 30; ++c)
        clients << bench.owners[c % bench.owners.size()];

    // The copy is made with the server stopped, so that the database and its log are whole.
    bench.stop();
    QTemporaryDir copy;
    if (QProcess::execute(u"cp"_s, {u"-a"_s, bench.dataDir + u"/."_s, copy.path()}) != 0) {
        std::printf("bench_server: could not copy the data for the second server\n");
        return false;
    }
    Mode modes[2];
    for (Mode &mode : modes)
        for (int c = 0; c < clients.size(); ++c)
            mode.clients.emplace_back(clients[c], c);
    modes[0].title = "with the defaults (large selects streamed)";
    modes[0].dataDir = bench.dataDir;
    modes[1].title = "with streaming off (--reply-memory-bytes 1000000000)";
    modes[1].dataDir = copy.path();
    if (!bench.restart({}))
        return false;
    modes[0].port = port;
    modes[0].pid = bench.pid();
    modes[1].port = bench.launch(modes[1].process, copy.path(), {u"--reply-memory-bytes"_s, u"1000000000"_s});
    modes[1].pid = modes[1].process.processId();
    if (modes[1].port == 0) {
        std::printf("bench_server: the second server did not start\n");
        return false;
    }
    const auto inTurns = [&](const std::function<void(Mode &)> &part) {
        for (int turn = 0; turn < 2 * turnsEach; ++turn) {
            Mode &mode = modes[((turn + 1) / 2) % 2];
            port = mode.port;
            part(mode);
        }
        port = modes[0].port;
    };

    inTurns([&](Mode &mode) {
        std::atomic<bool> stop {false};
        std::vector<std::thread> threads;
        for (int c = 0; c < clients.size(); ++c)
            threads.emplace_back([&, c] {
                mixedClient(clients[c], mode.clients[c], bench.taskIds[c % bench.owners.size()], selectOf(clients[c]),
                    mode.all, mode.kinds, stop);
            });
        QElapsedTimer wall;
        wall.start();
        const double cpuBefore = processCpuMs(mode.pid);
        // The write-ahead log's largest size over the load, looked at every 50 ms.
        const QString log = mode.dataDir + u"/cloud.sqlite3-wal"_s;
        while (since(wall) < double(turnMs.count())) {
            mode.logPeak = std::max(mode.logPeak, QFileInfo(log).size());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        stop = true;
        for (std::thread &thread : threads)
            thread.join();
        mode.logPeak = std::max(mode.logPeak, QFileInfo(log).size());
        mode.mixedMs += since(wall);
        mode.mixedCpuMs += processCpuMs(mode.pid) - cpuBefore;
    });
    inTurns([&](Mode &mode) {
        std::atomic<bool> stop {false};
        std::vector<std::thread> threads;
        for (int c = 0; c < 12; ++c)
            threads.emplace_back([&] {
                while (!stop.load()) {
                    QElapsedTimer timer;
                    timer.start();
                    const Reply reply = call("GET", loopTarget, QByteArray(), big.headers());
                    mode.loop.add(since(timer));
                    if (reply.status != 200)
                        ++mode.loop.failures;
                    else
                        mode.loopBytes = reply.body.size();
                }
            });
        QElapsedTimer wall;
        wall.start();
        std::this_thread::sleep_for(turnMs);
        stop = true;
        for (std::thread &thread : threads)
            thread.join();
        mode.loopMs += since(wall);
    });
    // The same mix sent at a steady pace below what either way serves, so that no client waits on
    // one kind of request because the others went faster: how long each kind takes the server at
    // the same load.
    inTurns([&](Mode &mode) {
        std::atomic<bool> stop {false};
        std::vector<std::thread> threads;
        const auto period = std::chrono::microseconds(1'000'000 * int(clients.size()) / pacedPerSecond);
        const auto first = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        for (int c = 0; c < clients.size(); ++c)
            threads.emplace_back([&, c] {
                // Clients that start together send different kinds.
                MixedClientState state(clients[c], c);
                mixedClient(clients[c], state, bench.taskIds[c % bench.owners.size()], selectOf(clients[c]),
                    mode.paced, mode.pacedKinds, stop, period, first + c * period / clients.size());
            });
        std::this_thread::sleep_for(turnMs);
        stop = true;
        for (std::thread &thread : threads)
            thread.join();
    });
    modes[1].process.terminate();
    modes[1].process.waitForFinished(30000);

    std::printf("s. 30 clients of mixed load (large selects, small reads, upserts, uploads), %d s; then 12 clients "
                "of one large select; then the mix paced at %d requests a second; each in %d turns of %.1f s with "
                "each way\n",
        bench.seconds, pacedPerSecond, turnsEach, double(turnMs.count()) / 1000.0);
    // The large selects grow with what the figures before this one wrote: how large they were.
    const auto sizes = [](Latencies &selects) {
        std::printf("  %-44s %8.1f MB on average, %.1f MB at most\n", "      their replies",
            double(selects.bodyBytes.load()) / 1e6 / double(std::max<size_t>(1, selects.count())),
            double(selects.largestBody.load()) / 1e6);
    };
    for (Mode &mode : modes) {
        std::printf("  %s:\n", mode.title);
        line("  all requests", mode.all);
        line("    large selects", mode.kinds[1]);
        sizes(mode.kinds[1]);
        line("    small reads", mode.kinds[2]);
        line("    batch upserts of 20 tasks", mode.kinds[0]);
        line("    uploads of 64 kB", mode.kinds[3]);
        line("    downloads of 64 kB", mode.kinds[4]);
        std::printf("  %-44s %8.1f MB at most\n", "  write-ahead log", double(mode.logPeak) / 1e6);
        std::printf("  %-44s %8.1f of the 30, on average\n", "  clients waiting on a large select",
            mode.kinds[1].total() / mode.mixedMs);
        std::printf("  %-44s %8.2f ms\n", "  server CPU time per request", mode.mixedCpuMs / double(mode.all.count()));
        std::printf("  12 clients of a %.2f MB select:\n", double(mode.loopBytes) / 1e6);
        line("  the select", mode.loop);
        std::printf("  the mixed load paced at %d requests a second:\n", pacedPerSecond);
        line("  all requests", mode.paced);
        line("    large selects", mode.pacedKinds[1]);
        sizes(mode.pacedKinds[1]);
        line("    small reads", mode.pacedKinds[2]);
        line("    batch upserts of 20 tasks", mode.pacedKinds[0]);
    }
    Mode &streamed = modes[0];
    Mode &whole = modes[1];
    const auto perSecond = [](Latencies &latencies, double ms) { return double(latencies.count()) / ms; };
    std::printf("  %-44s %8.2fx the requests, %.2fx the p99 (target: at least 0.9x, at most 1.2x)\n",
        "mixed load streamed against whole", perSecond(streamed.all, streamed.mixedMs) / perSecond(whole.all, whole.mixedMs),
        streamed.all.percentile(99) / whole.all.percentile(99));
    std::printf("  %-44s %8.2fx the p50, %.2fx the p99; %.1f against %.1f clients waiting on them\n",
        "  its large selects", streamed.kinds[1].percentile(50) / whole.kinds[1].percentile(50),
        streamed.kinds[1].percentile(99) / whole.kinds[1].percentile(99), streamed.kinds[1].total() / streamed.mixedMs,
        whole.kinds[1].total() / whole.mixedMs);
    std::printf("  %-44s %8.2fx the server CPU time per request\n", "",
        (streamed.mixedCpuMs / double(streamed.all.count())) / (whole.mixedCpuMs / double(whole.all.count())));
    std::printf("  %-44s %8.2fx the p99, %.2fx the p99 of its large selects\n",
        "paced mixed load streamed against whole", streamed.paced.percentile(99) / whole.paced.percentile(99),
        streamed.pacedKinds[1].percentile(99) / whole.pacedKinds[1].percentile(99));
    std::printf("  %-44s %8.2fx the requests, %.2fx the p99 (target: at least 0.9x)\n",
        "1.2 MB select loop streamed against whole", perSecond(streamed.loop, streamed.loopMs) / perSecond(whole.loop, whole.loopMs),
        streamed.loop.percentile(99) / whole.loop.percentile(99));
    return bench.restart({});
}

// t. Turns that come back: large selects, and connections, held by clients that read nothing.
bool turnFigures(BenchServer &bench)
{
    // A 45 MB select (10,000 tasks with 4 kB notes), and another account's of 1.5 MB.
    const Session &holder = bench.owners[4];
    const QString bigVessel = seedVessel(holder, 10000, 4096, 1000);
    const Session &other = bench.owners[2];
    const QString otherVessel = seedVessel(other, 1500, 600, 500);
    const QByteArray bigRequest
        = requestHead("GET", "/rest/v1/maintenance_tasks?vessel_id=eq." + bigVessel.toLatin1(), holder.headers());
    const QByteArray otherTarget = "/rest/v1/maintenance_tasks?vessel_id=eq." + otherVessel.toLatin1();

    std::printf("t. turns held by clients that read nothing\n");
    for (const int addresses : {16, 40}) {
        if (!bench.restart({}))
            return false;
        QElapsedTimer timer;
        timer.start();
        const Reply alone = call("GET", otherTarget, QByteArray(), other.headers());
        const double aloneMs = since(timer);
        const std::vector<int> holders = holdUnread(bigRequest, addresses * 8, addresses);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        timer.restart();
        const Reply during = call("GET", otherTarget, QByteArray(), other.headers());
        const double duringMs = since(timer);
        closeAll(holders);
        std::printf("  %2d addresses x 8 unread 45 MB selects: %-16s %8.0f ms (idle %.0f ms; %.2f MB, status %d, %s; "
                    "target: within 1 s)\n",
            addresses, "another's select", duringMs, aloneMs, double(during.body.size()) / 1e6, during.status,
            during.body == alone.body ? "as when idle" : "NOT as when idle");
    }

    // Every connection writes to 4 addresses that read nothing: a download of 40 MB, or the select.
    const Session &owner = bench.owners[0];
    const QByteArray objectTarget
        = "/storage/v1/object/task_photos/" + owner.account.toLatin1() + "/bench/held-40mb.bin";
    const QList<QByteArray> storageHeaders {"apikey: " + anonKey, "Authorization: Bearer " + owner.accessToken};
    for (const bool selects : {false, true}) {
        if (!bench.restart({u"--max-connections"_s, u"128"_s}))
            return false;
        if (!selects
            && call("POST", objectTarget, QByteArray(40 * 1024 * 1024, 'o'),
                   storageHeaders + QList<QByteArray> {"Content-Type: application/octet-stream", "x-upsert: true"})
                    .status
                != 200) {
            std::printf("bench_server: the 40 MB object could not be stored\n");
            return false;
        }
        const QByteArray request = selects ? bigRequest : requestHead("GET", objectTarget, storageHeaders);
        const std::vector<int> holders = holdUnread(request, 128, 4);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        QElapsedTimer timer;
        timer.start();
        int busy = 0;
        int status = 0;
        while (status != 200 && timer.elapsed() < 60000) {
            status = call("GET", "/api/version", QByteArray(), {keyOnly()}).status;
            if (status != 200) {
                ++busy;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        const double servedMs = since(timer);
        closeAll(holders);
        std::printf("  %zu connections writing unread %-9s: a new client served after %6.0f ms (%d refused first, "
                    "status %d; target: within 2 s)\n",
            holders.size(), selects ? "selects" : "downloads", servedMs, busy, status);
    }
    return bench.restart({});
}
// Rows written by single-row writers (and, with `batchWriter`, a writer of 200-row batches) to a
// vessel of its own for `seconds`, while two pullers ask again and again for the rows stamped after
// the newest they have seen; each puller pulls once more after the writers stop. Prints how many of
// the stored rows each puller never saw.
void pullsBesideWriters(const Session &owner, bool batchWriter, int seconds)
{
    Session session = owner;
    session.vessel = newId();
    std::atomic<bool> stop {false};
    std::atomic<int> writeFailures {0};
    std::vector<std::thread> writers;
    const auto writeRows = [&](int rowsPerWrite) {
        QList<QByteArray> headers = session.headers();
        headers << mergePrefer;
        for (int i = 0; !stop.load(); ++i) {
            QJsonArray rows;
            for (int r = 0; r < rowsPerWrite; ++r)
                rows.append(taskRow(session, newId(), i * rowsPerWrite + r));
            if (call("POST", "/rest/v1/maintenance_tasks", json(rows), headers).status != 201)
                ++writeFailures;
        }
    };
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&] { writeRows(1); });
    if (batchWriter)
        writers.emplace_back([&] { writeRows(200); });

    const QByteArray listing
        = "/rest/v1/maintenance_tasks?select=id,updated_at&vessel_id=eq." + session.vessel.toLatin1();
    const auto pullOnce = [&](QSet<QString> &seen, QString &newest) {
        const QByteArray after = newest.isEmpty() ? QByteArray() : "&updated_at=gt." + newest.toLatin1();
        const Reply reply = call("GET", listing + after + "&order=updated_at.asc", QByteArray(), session.headers());
        if (reply.status != 200)
            return false;
        for (const QJsonValue &row : QJsonDocument::fromJson(reply.body).array()) {
            const QString stamp = row.toObject().value("updated_at"_L1).toString();
            seen.insert(row.toObject().value("id"_L1).toString());
            if (newest.isEmpty() || stampMicroseconds(stamp) > stampMicroseconds(newest))
                newest = stamp;
        }
        return true;
    };
    constexpr int pullers = 2;
    QSet<QString> seen[pullers];
    QString newest[pullers];
    std::atomic<int> pulls {0}, pullFailures {0};
    std::vector<std::thread> pulling;
    for (int p = 0; p < pullers; ++p)
        pulling.emplace_back([&, p] {
            while (!stop.load()) {
                pullFailures += pullOnce(seen[p], newest[p]) ? 0 : 1;
                ++pulls;
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread &writer : writers)
        writer.join();
    for (std::thread &puller : pulling)
        puller.join();
    // One last pull each, with every write committed.
    for (int p = 0; p < pullers; ++p)
        pullFailures += pullOnce(seen[p], newest[p]) ? 0 : 1;
    const Reply all = call("GET", listing, QByteArray(), session.headers());
    const QJsonArray stored = QJsonDocument::fromJson(all.body).array();
    std::printf("  %-44s %6lld rows stored (%d writes failed), %d pulls (%d failed)\n",
        batchWriter ? "4 single-row writers and a 200-row writer" : "4 single-row writers",
        static_cast<long long>(stored.size()), writeFailures.load(), pulls.load(), pullFailures.load());
    for (int p = 0; p < pullers; ++p) {
        int missed = 0;
        for (const QJsonValue &row : stored)
            missed += seen[p].contains(row.toObject().value("id"_L1).toString()) ? 0 : 1;
        std::printf("  %-44s %6d rows never pulled (target: 0)\n", qPrintable(u"  puller %1"_s.arg(p + 1)), missed);
    }
}

// `users` sign-ins sent at once from 127.0.0.`host`, each on a connection of its own: how many
// signed in, how many were refused with 429, and when the last answer came.
void crewSignsIn(const QStringList &emails, const QString &password, quint32 host)
{
    std::atomic<int> signedIn {0}, refused {0}, other {0};
    std::vector<std::thread> crew;
    QElapsedTimer timer;
    timer.start();
    for (const QString &email : emails)
        crew.emplace_back([&, email] {
            const Reply reply = call("POST", "/auth/v1/token?grant_type=password",
                json(QJsonObject {{"email"_L1, email}, {"password"_L1, password}}),
                {keyOnly(), "Content-Type: application/json"}, INADDR_LOOPBACK - 1 + host);
            (reply.status == 200 ? signedIn : reply.status == 429 ? refused : other) += 1;
        });
    for (std::thread &member : crew)
        member.join();
    std::printf("  %-44s %6d signed in, %d refused (429), %d other; last answer after %.2f s (target: all within "
                "5 s)\n",
        qPrintable(u"%1 at once from 127.0.0.%2"_s.arg(emails.size()).arg(host)), signedIn.load(), refused.load(),
        other.load(), since(timer) / 1000.0);
}

// A correct sign-in from 127.0.0.1 while `perAddress` sign-ins with unknown addresses from each of
// `addresses` addresses (127.0.0.2 on) wait.
void signInDuringStorm(const QString &email, const QString &password, int addresses, int perAddress)
{
    std::vector<int> storm;
    QElapsedTimer stormTime;
    stormTime.start();
    for (int i = 0; i < addresses * perAddress; ++i) {
        const QByteArray body = json(
            QJsonObject {{"email"_L1, u"nobody-%1@storm.test"_s.arg(newId())}, {"password"_L1, "guess-guess"_L1}});
        const int fd = connectFrom(INADDR_LOOPBACK + 1 + quint32(i % addresses));
        if (fd < 0)
            continue;
        const QByteArray request = "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: "
                                   "close\r\napikey: "
            + anonKey + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\n\r\n" + body;
        if (sendAll(fd, request))
            storm.push_back(fd);
        else
            ::close(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QElapsedTimer timer;
    timer.start();
    const auto real = signIn(email, password);
    const double realMs = since(timer);
    int refused = 0, answered = 0, other = 0;
    for (const int fd : storm) {
        const int status = readToEnd(fd).mid(9, 3).toInt();
        (status == 429 ? refused : status == 400 ? answered : other) += 1;
    }
    std::printf(
        "  %-44s %8.0f ms  (%s; target: within 2 s)\n", "the correct sign-in", realMs, real ? "signed in" : "FAILED");
    std::printf("  %-44s %8d refused as unknown (400), %d refused at once (429), %d other, all answered in %.1f s\n",
        qPrintable(u"the storm of %1"_s.arg(storm.size())), answered, refused, other, since(stormTime) / 1000.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int mixedSeconds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    const QByteArray figures = argc > 2 ? QByteArray(argv[2]) : QByteArray("1234567890pcwustfk");
    QTemporaryDir dir;
    QString binary = qEnvironmentVariable("CORVANTA_CLOUD_BINARY");
#ifdef CORVANTA_CLOUD_BINARY
    if (binary.isEmpty())
        binary = QStringLiteral(CORVANTA_CLOUD_BINARY);
#endif
    if (binary.isEmpty())
        binary = QCoreApplication::applicationDirPath() + u"/../server/corvanta-cloud"_s;
    QProcess help;
    help.start(binary, {u"--help"_s});
    help.waitForFinished(10000);
    const QString usage = QString::fromUtf8(help.readAllStandardOutput());

    const int accounts = 5;
    const int clientsPerAccount = 6;
    const QString password = u"bench-password-1"_s;
    for (int a = 0; a < accounts; ++a) {
        QProcess add;
        add.start(binary, {u"--data"_s, dir.path(), u"--add-user"_s, u"owner%1@bench.test"_s.arg(a)});
        add.write(password.toUtf8() + '\n');
        add.closeWriteChannel();
        if (!add.waitForFinished(30000) || add.exitCode() != 0) {
            std::printf("bench_server: could not add the users (%s)\n", qPrintable(binary));
            return 0;
        }
    }
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started again on the same data where a figure wants the server's own memory without what
    // the set-up left in its heap.
    // A server on the data in `data`, with `extra` on top of the bench's own settings: its port,
    // or 0 when it did not start.
    const auto launch = [&](QProcess &process, const QString &data, const QStringList &extra) -> quint16 {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(binary,
            QStringList {u"--data"_s, data, u"--port"_s, u"0"_s, u"--sign-in-limit-per-email"_s, u"1000000"_s,
                u"--sign-in-limit-per-address"_s, u"1000000"_s, u"--public-limit"_s, u"1000000"_s}
                + extra);
        QByteArray first;
        while (!first.contains('\n') && process.waitForReadyRead(15000))
            first += process.readAllStandardOutput();
        if (!first.startsWith("listening on "))
            return 0;
        return static_cast<quint16>(first.left(first.indexOf('\n')).mid(first.lastIndexOf(':') + 1).trimmed().toUInt());
    };
    const auto startServer = [&](const QStringList &extra = QStringList()) {
        port = launch(server, dir.path(), extra);
        return port != 0;
    };
    if (!startServer()) {
        std::printf("bench_server: the server did not start (%s)\n", qPrintable(binary));
        return 0;
    }
    QFile keyFile(dir.path() + u"/anon.key"_s);
    keyFile.open(QIODevice::ReadOnly);
    anonKey = keyFile.readAll().trimmed();
    std::printf("bench_server: %s\n", qPrintable(binary));

    // Five accounts, each with a vessel, 2,000 tasks and six signed-in clients.
    QList<Session> owners;
    QList<QStringList> taskIds;
    for (int a = 0; a < accounts; ++a) {
        auto owner = signIn(u"owner%1@bench.test"_s.arg(a), password);
        if (!owner) {
            std::printf("bench_server: sign-in failed\n");
            return 0;
        }
        const Reply bootstrap = call("POST", "/rest/v1/rpc/bootstrap_own_account", "{}", owner->headers());
        owner->account
            = QJsonDocument::fromJson(bootstrap.body).array().at(0).toObject().value("account_id"_L1).toString();
        owner->vessel = newId();
        QJsonArray rows;
        QStringList ids;
        for (int i = 0; i < 2000; ++i) {
            ids << newId();
            rows.append(taskRow(*owner, ids.last(), i));
        }
        int failures = 0;
        push(*owner, rows, 500, QByteArray(), &failures);
        if (owner->account.isEmpty() || failures) {
            std::printf("bench_server: could not set up account %d\n", a);
            return 0;
        }
        owners << *owner;
        taskIds << ids;
    }

    // 1. Mixed load.
    if (figures.contains('1')) {
        QList<Session> clients;
        for (int a = 0; a < accounts; ++a) {
            for (int c = 0; c < clientsPerAccount; ++c) {
                auto session = signIn(u"owner%1@bench.test"_s.arg(a), password);
                if (!session) {
                    std::printf("bench_server: sign-in failed\n");
                    return 0;
                }
                session->account = owners[a].account;
                session->vessel = owners[a].vessel;
                clients << *session;
            }
        }
        Latencies all;
        Latencies kinds[5]; // upserts, selects, uploads, downloads, refreshes
        std::atomic<bool> stop {false};
        std::vector<std::thread> threads;
        const QByteArray photo(64 * 1024, 'j');
        for (int c = 0; c < clients.size(); ++c) {
            threads.emplace_back([&, c] {
                Session session = clients[c];
                const QStringList &ids = taskIds[c / clientsPerAccount];
                const QByteArray object = "/storage/v1/object/task_photos/" + session.account.toLatin1() + '/'
                    + newId().toLatin1() + "/photo.jpg";
                bool uploaded = false;
                for (int i = 0; !stop.load(); ++i) {
                    QElapsedTimer timer;
                    timer.start();
                    int status = 0;
                    int kind = 0;
                    switch (i % 20) {
                    case 0:
                    case 1:
                    case 2:
                    case 3:
                    case 4: { // a batch of 20 changed tasks
                        QJsonArray rows;
                        for (int r = 0; r < 20; ++r) {
                            const int index = (i * 20 + r + c * 97) % ids.size();
                            rows.append(taskRow(session, ids.at(index), index));
                        }
                        QList<QByteArray> headers = session.headers();
                        headers << mergePrefer;
                        status = call("POST", "/rest/v1/maintenance_tasks", json(rows), headers).status == 201 ? 0 : 1;
                        break;
                    }
                    case 5:
                    case 6:
                    case 7:
                    case 8:
                    case 9:
                    case 10: { // a filtered select
                        kind = 1;
                        QList<QByteArray> headers = session.headers();
                        headers << "Prefer: return=representation";
                        const Reply reply = call("GET",
                            "/rest/v1/maintenance_tasks?vessel_id=eq." + session.vessel.toLatin1()
                                + "&is_completed=eq.true&order=title.asc",
                            QByteArray(), headers);
                        status = reply.status == 200 ? 0 : 1;
                        break;
                    }
                    case 11:
                    case 12:
                    case 13: { // an upload
                        kind = 2;
                        QList<QByteArray> headers {"apikey: " + anonKey, "Authorization: Bearer " + session.accessToken,
                            "Content-Type: image/jpeg", "x-upsert: true"};
                        status = call("POST", object, photo, headers).status == 200 ? 0 : 1;
                        uploaded = uploaded || status == 0;
                        break;
                    }
                    case 14:
                    case 15:
                    case 16: { // a download
                        kind = 3;
                        if (!uploaded)
                            continue;
                        QList<QByteArray> headers {
                            "apikey: " + anonKey, "Authorization: Bearer " + session.accessToken};
                        const Reply reply = call("GET", object, QByteArray(), headers);
                        status = reply.status == 200 && reply.body.size() == photo.size() ? 0 : 1;
                        break;
                    }
                    default: // a token refresh
                        kind = 4;
                        status = refresh(session) ? 0 : 1;
                        break;
                    }
                    const double ms = since(timer);
                    all.add(ms);
                    kinds[kind].add(ms);
                    if (status) {
                        ++all.failures;
                        ++kinds[kind].failures;
                    }
                }
            });
        }
        QElapsedTimer wall;
        wall.start();
        std::this_thread::sleep_for(std::chrono::seconds(mixedSeconds));
        stop = true;
        for (std::thread &thread : threads)
            thread.join();
        const double seconds = since(wall) / 1000.0;
        std::printf("1. mixed load, %d clients over %d accounts, %d s\n", int(clients.size()), accounts, mixedSeconds);
        std::printf("  %-44s %8.1f per second\n", "requests", double(all.count()) / seconds);
        line("all requests", all);
        line("  batch upserts of 20 tasks", kinds[0]);
        line("  filtered selects", kinds[1]);
        line("  uploads of 64 kB", kinds[2]);
        line("  downloads of 64 kB", kinds[3]);
        line("  token refreshes", kinds[4]);
    }

    // 2. Small selects, idle and while four clients guess passwords.
    if (figures.contains('2')) {
        Latencies idle;
        smallSelects(owners[0], taskIds[0], idle, 3000, nullptr);
        Latencies guessed;
        std::atomic<bool> stop {false};
        std::atomic<int> guesses {0};
        std::vector<std::thread> guessers;
        for (int g = 0; g < 4; ++g) {
            guessers.emplace_back([&, g] {
                const QByteArray body = json(QJsonObject {
                    {"email"_L1, u"owner%1@bench.test"_s.arg(g % accounts)}, {"password"_L1, "not-the-password"_L1}});
                while (!stop.load()) {
                    call("POST", "/auth/v1/token?grant_type=password", body,
                        {keyOnly(), "Content-Type: application/json"});
                    ++guesses;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        smallSelects(owners[0], taskIds[0], guessed, 3000, nullptr);
        stop = true;
        for (std::thread &thread : guessers)
            thread.join();
        std::printf("2. small select by id, 3 s each\n");
        line("idle", idle);
        line("while 4 clients guess passwords", guessed);
        std::printf("  %-44s %8.2f x the idle p99 (target: within 2x); %d guesses answered\n", "p99 under guessing",
            idle.percentile(99) > 0 ? guessed.percentile(99) / idle.percentile(99) : 0.0, guesses.load());
    }

    // 3. Small selects while one 5 MB upsert runs.
    if (figures.contains('3')) {
        const Session &session = owners[1];
        QJsonArray rows;
        for (int i = 0;; ++i) {
            rows.append(taskRow(session, newId(), i));
            if (i % 500 == 0 && json(rows).size() > 4'900'000)
                break;
        }
        const QByteArray body = json(rows);
        Latencies during;
        std::atomic<bool> stop {false};
        std::atomic<int> busy {0};
        double upsertMs = 0;
        int upsertStatus = 0;
        std::thread writer([&] {
            QList<QByteArray> headers = session.headers();
            headers << mergePrefer;
            QElapsedTimer timer;
            timer.start();
            ++busy;
            upsertStatus = call("POST", "/rest/v1/maintenance_tasks", body, headers).status;
            upsertMs = since(timer);
            stop = true;
        });
        while (!busy.load())
            std::this_thread::yield();
        smallSelects(owners[0], taskIds[0], during, 0, &stop);
        writer.join();
        std::printf(
            "3. small select while one upsert of %lld rows (%.1f MB) runs: the upsert took %.0f ms (status %d)\n",
            static_cast<long long>(rows.size()), double(body.size()) / 1e6, upsertMs, upsertStatus);
        line("during the upsert (target p99: under 100 ms)", during);
    }

    // 4. Bulk insert, the baseline of a client's push, and a changed-columns push of the same rows.
    if (figures.contains('4')) {
        const Session &session = owners[2];
        const int count = 10000;
        QJsonArray rows;
        QJsonArray changes;
        for (int i = 0; i < count; ++i) {
            const QString id = newId();
            rows.append(taskRow(session, id, i));
            changes.append(QJsonObject {{"id"_L1, id}, {"title"_L1, u"Renamed %1"_s.arg(i)}});
        }
        int failures = 0;
        const double insertMs = push(session, rows, 500, QByteArray(), &failures);
        std::printf("4. bulk writes of %d task rows in batches of 500\n", count);
        std::printf("  %-44s %8.0f ms  %9.0f rows per second  (%d failed)\n", "insert (whole rows)", insertMs,
            count * 1000.0 / insertMs, failures);
        failures = 0;
        const double changeMs = push(session, changes, 500, "?columns=id,title", &failures);
        std::printf("  %-44s %8.0f ms  %9.0f rows per second  (%d failed)\n", "update of one column (columns=id,title)",
            changeMs, count * 1000.0 / changeMs, failures);

        QList<QByteArray> headers = session.headers();
        headers << "Prefer: return=representation";
        QElapsedTimer timer;
        timer.start();
        const Reply all = call(
            "GET", "/rest/v1/maintenance_tasks?account_id=eq." + session.account.toLatin1(), QByteArray(), headers);
        const double wholeMs = since(timer);
        timer.restart();
        const Reply stamps = call("GET",
            "/rest/v1/maintenance_tasks?account_id=eq." + session.account.toLatin1() + "&select=id,updated_at",
            QByteArray(), headers);
        const double stampsMs = since(timer);
        std::printf("  %-44s %8.0f ms  (%lld rows, status %d)\n", "select the whole table", wholeMs,
            static_cast<long long>(QJsonDocument::fromJson(all.body).array().size()), all.status);
        std::printf("  %-44s %8.0f ms  (%lld rows, status %d)\n", "select id,updated_at of the whole table", stampsMs,
            static_cast<long long>(QJsonDocument::fromJson(stamps.body).array().size()), stamps.status);
    }

    // 5. Downloads of a large object by clients that read nothing.
    if (figures.contains('5')) {
        const Session &session = owners[3];
        const QByteArray object
            = "/storage/v1/object/task_photos/" + session.account.toLatin1() + '/' + newId().toLatin1() + "/large.bin";
        QByteArray bytes(40 * 1024 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + i / 4096);
        const QList<QByteArray> headers {"apikey: " + anonKey, "Authorization: Bearer " + session.accessToken};
        const int uploaded = call("POST", object, bytes,
            headers + QList<QByteArray> {"Content-Type: application/octet-stream", "x-upsert: true"})
                                 .status;
        const qint64 pid = server.processId();
        const double before = processMB(pid, "VmRSS");
        const auto [held, idle] = residentWhileUnread(pid, object, headers, 20);
        QElapsedTimer timer;
        timer.start();
        const Reply whole = call("GET", object, QByteArray(), headers);
        const double wholeMs = since(timer);
        std::printf("5. %zu clients ask for a 40 MB object and read nothing (upload status %d)\n", idle, uploaded);
        std::printf("  %-44s %8.0f MB before, %6.0f MB at most while they wait, peak %6.0f MB\n",
            "server resident size", before, held, processMB(pid, "VmHWM"));
        std::printf("  %-44s %8.0f ms  (status %d, %s bytes)\n", "one whole download afterwards", wholeMs, whole.status,
            whole.body == bytes ? "identical" : "DIFFERENT");
    }

    // 6. A client on another address while slow-header connections hold the server.
    if (figures.contains('6')) {
        std::printf("6. /api/version from 127.0.0.2, one request after another for 10 s, while 600 connections\n"
                    "   send a header line every 2 s\n");
        for (const int addresses : {1, 10}) {
            static const QByteArray head = "GET /api/version HTTP/1.1\r\nHost: 127.0.0.1\r\n";
            static const QByteArray headerLine = "X-Slow: 1\r\n";
            std::vector<int> slow;
            for (int i = 0; i < 600; ++i) {
                const int fd = connectFrom(INADDR_LOOPBACK + quint32(i % addresses) * 2); // 127.0.0.1, .3, .5, ...
                if (fd >= 0) {
                    ::fcntl(fd, F_SETFL, O_NONBLOCK);
                    ::send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
                    slow.push_back(fd);
                }
            }
            std::atomic<bool> stop {false};
            std::thread trickle([&] {
                while (!stop.load()) {
                    for (const int fd : slow)
                        ::send(fd, headerLine.constData(), size_t(headerLine.size()), MSG_NOSIGNAL);
                    for (int i = 0; i < 20 && !stop.load(); ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            Latencies answered;
            QElapsedTimer elapsed;
            elapsed.start();
            while (elapsed.elapsed() < 10000) {
                QElapsedTimer timer;
                timer.start();
                const Reply reply = call("GET", "/api/version", QByteArray(), {}, INADDR_LOOPBACK + 1);
                answered.add(since(timer));
                if (reply.status != 200)
                    ++answered.failures;
            }
            stop = true;
            trickle.join();
            closeAll(slow);
            const QByteArray what
                = "600 slow from " + QByteArray::number(addresses) + (addresses == 1 ? " address" : " addresses");
            line(what.constData(), answered);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }

    // 7. A client on another address while slow-body connections hold every place.
    if (figures.contains('7')) {
        const int seconds = 20;
        std::printf("7. /api/version from 127.0.0.1, one request after another for %d s, while 512 connections from\n"
                    "   127.0.0.2-9 send a POST body (Content-Length: 100000) a byte every 5 s, reopened when closed\n",
            seconds);
        static const QByteArray head
            = "POST /rest/v1/vessels HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n";
        const auto open = [](int i) {
            const int fd = connectFrom(INADDR_LOOPBACK + 1 + quint32(i % 8)); // 127.0.0.2 ... 127.0.0.9
            if (fd >= 0) {
                ::fcntl(fd, F_SETFL, O_NONBLOCK);
                ::send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
            }
            return fd;
        };
        std::vector<int> slow;
        for (int i = 0; i < 512; ++i)
            slow.push_back(open(i));
        std::atomic<bool> stop {false};
        std::atomic<int> reopened {0};
        std::thread trickle([&] {
            QElapsedTimer sinceByte;
            sinceByte.start();
            while (!stop.load()) {
                const bool byteDue = sinceByte.elapsed() >= 5000;
                if (byteDue)
                    sinceByte.restart();
                for (size_t i = 0; i < slow.size(); ++i) {
                    char scratch[512];
                    const ssize_t got = slow[i] < 0 ? 0 : ::recv(slow[i], scratch, sizeof scratch, MSG_DONTWAIT);
                    bool gone
                        = slow[i] < 0 || got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || got > 0;
                    if (!gone && byteDue)
                        gone = ::send(slow[i], "x", 1, MSG_NOSIGNAL) != 1;
                    if (gone) {
                        if (slow[i] >= 0)
                            ::close(slow[i]);
                        slow[i] = open(int(i));
                        ++reopened;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Latencies answered;
        std::atomic<int> busy {0};
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < seconds * 1000) {
            QElapsedTimer timer;
            timer.start();
            const Reply reply = call("GET", "/api/version", QByteArray(), {});
            answered.add(since(timer));
            if (reply.status != 200)
                ++answered.failures;
            if (reply.status == 503)
                ++busy;
        }
        stop = true;
        trickle.join();
        for (const int fd : slow)
            if (fd >= 0)
                ::close(fd);
        line("512 slow bodies from 8 addresses", answered);
        std::printf("  %-44s %8d answered 503; %d slow connections closed by the server and reopened\n", "",
            busy.load(), reopened.load());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    // 8. A large select asked for by clients that read nothing.
    if (figures.contains('8')) {
        const Session &session = owners[4];
        const QString vessel = seedVessel(session, 10000, 4096, 1000);
        const QByteArray target = "/rest/v1/maintenance_tasks?vessel_id=eq." + vessel.toLatin1();
        QList<QByteArray> headers = session.headers();
        headers << "Prefer: return=representation";
        server.terminate();
        server.waitForFinished(30000);
        if (!startServer()) {
            std::printf("bench_server: the server did not start again\n");
            return 0;
        }
        QElapsedTimer timer;
        timer.start();
        const Reply whole = call("GET", target, QByteArray(), headers);
        const double wholeMs = since(timer);
        const qint64 pid = server.processId();
        const double before = processMB(pid, "VmRSS");
        const auto [held, idle] = residentWhileUnread(pid, target, headers, 15);
        std::printf("8. %zu clients ask for a select of %lld rows (%.1f MB; read whole in %.0f ms, status %d) and read "
                    "nothing\n",
            idle, static_cast<long long>(QJsonDocument::fromJson(whole.body).array().size()),
            double(whole.body.size()) / 1e6, wholeMs, whole.status);
        std::printf("  %-44s %8.0f MB before, %6.0f MB at most while they wait (target: under 150 MB)\n",
            "server resident size, started afresh", before, held);

        // Eight addresses hold this select without reading it, 60 connections each (short of the 64
        // an address may open, since eight times that would take every connection of the server):
        // another account's large select from 127.0.0.1 against the same select on the idle server.
        const Session &other = owners[3];
        const QByteArray otherTarget = "/rest/v1/maintenance_tasks?account_id=eq." + other.account.toLatin1();
        timer.restart();
        const Reply alone = call("GET", otherTarget, QByteArray(), other.headers());
        const double aloneMs = since(timer);
        QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        for (const QByteArray &header : headers)
            request += header + "\r\n";
        request += "\r\n";
        const std::vector<int> holders = holdUnread(request, 8 * 60, 8); // from 127.0.0.2 ... 127.0.0.9
        std::this_thread::sleep_for(std::chrono::seconds(1));
        timer.restart();
        const Reply during = call("GET", otherTarget, QByteArray(), other.headers());
        const double duringMs = since(timer);
        closeAll(holders);
        std::printf("  %-44s %8.0f ms (%zu held; idle %.0f ms; status %d, %.1f MB, %s; target: within 1 s)\n",
            "another account's large select", duringMs, holders.size(), aloneMs, during.status,
            double(during.body.size()) / 1e6, during.body == alone.body ? "as when idle" : "NOT as when idle");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    // 9. A sign-in from another address during a storm of sign-ins.
    if (figures.contains('9')) {
        std::vector<int> storm;
        QElapsedTimer stormTime;
        stormTime.start();
        for (int i = 0; i < 320; ++i) {
            const QByteArray body = json(
                QJsonObject {{"email"_L1, u"nobody-%1@storm.test"_s.arg(newId())}, {"password"_L1, "guess-guess"_L1}});
            const int fd = connectFrom(INADDR_LOOPBACK + 1 + quint32(i % 8));
            if (fd < 0)
                continue;
            QByteArray request = "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: "
                                 "close\r\napikey: "
                + anonKey + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\n\r\n" + body;
            if (sendAll(fd, request))
                storm.push_back(fd);
            else
                ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        QElapsedTimer timer;
        timer.start();
        const auto crew = signIn(u"owner0@bench.test"_s, password);
        const double crewMs = since(timer);
        int refused = 0, hashed = 0, other = 0;
        for (const int fd : storm) {
            const int status = readToEnd(fd).mid(9, 3).toInt();
            (status == 429 ? refused : status == 400 ? hashed : other) += 1;
        }
        std::printf("9. a correct sign-in from 127.0.0.1 while %zu sign-ins with unknown addresses from 127.0.0.2-9 "
                    "wait\n",
            storm.size());
        std::printf("  %-44s %8.0f ms  (%s; target: within 2 s)\n", "the correct sign-in", crewMs,
            crew ? "signed in" : "FAILED");
        std::printf(
            "  %-44s %8d refused as unknown (400), %d refused at once (429), %d other, all answered in %.1f s\n",
            "the storm", hashed, refused, other, since(stormTime) / 1000.0);
    }

    // 0. A burst of writes to one row.
    if (figures.contains('0')) {
        const Session &session = owners[0];
        const QString id = taskIds[0].first();
        QList<QByteArray> headers = session.headers();
        headers << "Prefer: resolution=merge-duplicates,return=representation";
        qint64 furthestAheadMs = 0;
        QString previous;
        int backwards = 0;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 300; ++i) {
            const QJsonArray rows {QJsonObject {{"id"_L1, id}, {"notes"_L1, u"write %1"_s.arg(i)}}};
            const Reply reply = call("POST", "/rest/v1/maintenance_tasks?columns=id,notes", json(rows), headers);
            const QDateTime now = QDateTime::currentDateTimeUtc();
            const QString stamp
                = QJsonDocument::fromJson(reply.body).array().at(0).toObject().value("updated_at"_L1).toString();
            furthestAheadMs = std::max(furthestAheadMs, now.msecsTo(QDateTime::fromString(stamp, Qt::ISODateWithMs)));
            backwards += !previous.isEmpty() && !(stampMicroseconds(stamp) > stampMicroseconds(previous)) ? 1 : 0;
            previous = stamp;
        }
        std::printf("0. 300 writes to one row in %.1f s\n", since(timer) / 1000.0);
        std::printf("  %-44s %8.1f s at most (target: at most 1 s); last stamp %s; %d not later than the one before\n",
            "updated_at ahead of the clock", double(furthestAheadMs) / 1000.0, qPrintable(previous), backwards);
    }

    // p. Incremental pulls beside writers.
    if (figures.contains('p')) {
        std::printf("p. two pullers asking for updated_at=gt.<newest seen>, one pull after another, beside writers "
                    "of new rows, 5 s each\n");
        pullsBesideWriters(owners[1], false, 5);
        pullsBesideWriters(owners[2], true, 5);
    }

    // c. A crew signing in at once behind one router.
    if (figures.contains('c')) {
        QStringList crew;
        for (int i = 0; i < 16; ++i) {
            crew << u"crew%1@bench.test"_s.arg(i);
            call("POST", "/auth/v1/signup", json(QJsonObject {{"email"_L1, crew.last()}, {"password"_L1, password}}),
                {keyOnly(), "Content-Type: application/json"}, INADDR_LOOPBACK + 99);
        }
        std::printf("c. users of one crew signing in at once from one address\n");
        crewSignsIn(crew.mid(0, 12), password, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        crewSignsIn(crew, password, 21);
    }

    // w. A sign-in from another address during a storm from many addresses.
    if (figures.contains('w')) {
        std::printf("w. a correct sign-in from 127.0.0.1 while 8 sign-ins with unknown addresses from each of "
                    "127.0.0.2-41 wait\n");
        signInDuringStorm(u"owner0@bench.test"_s, password, 40, 8);
    }

    // Figures that start the server afresh, some with settings of their own.
    BenchServer bench {[&](const QStringList &extra) {
                           server.terminate();
                           server.waitForFinished(30000);
                           return startServer(extra);
                       },
        [&] {
            server.terminate();
            server.waitForFinished(30000);
        },
        launch, [&] { return qint64(server.processId()); }, binary, usage, dir.path(), owners, taskIds, mixedSeconds};
    if (figures.contains('u') && !uploadFigures(bench))
        return 0;
    if (figures.contains('f') && !diskFillFigures(bench))
        return 0;
    if (figures.contains('l') && !slowLinkFigures(bench))
        return 0;
    if (figures.contains('k') && !killFigures(bench))
        return 0;
    if (figures.contains('s') && !streamedSelectFigures(bench))
        return 0;
    if (figures.contains('t') && !turnFigures(bench))
        return 0;

    server.terminate();
    server.waitForFinished(30000);
    return 0;
}
