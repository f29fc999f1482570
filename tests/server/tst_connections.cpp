#include "CloudTestServer.h"
#include "FormData.h"
#include "HttpListener.h"
#include "ReplyMemory.h"
#include "ReplyStream.h"
#include "RowsJson.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A plain blocking socket to the server, for sending what no HTTP library would; from 127.0.0.1
// or another loopback address.
class RawClient {
public:
    // `receiveBuffer`: the socket's receive buffer, when a client that reads nothing should take
    // little into it either.
    explicit RawClient(const CloudTestServer &server, quint32 source = INADDR_LOOPBACK, int receiveBuffer = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(source);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(QUrl(server.baseUrl()).port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0
            || ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool connected() const { return m_fd >= 0; }
    // False once the server no longer takes bytes (it closed or reset the connection).
    bool send(const QByteArray &bytes)
    {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }
    // Sends `total` filler bytes in pieces, stopping early when the server stops taking them.
    qint64 stream(qint64 total, const QByteArray &piece)
    {
        qint64 sent = 0;
        while (sent < total && send(piece))
            sent += piece.size();
        return sent;
    }
    void finishSending() { ::shutdown(m_fd, SHUT_WR); }
    // Reads until `done` holds for what arrived, the server closes, or `ms` pass.
    template <typename Done>
    void readUntil(Done done, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_closed && !done(m_received) && timer.elapsed() < ms) {
            pollfd wait {m_fd, POLLIN, 0};
            if (::poll(&wait, 1, int(qMax<qint64>(1, ms - timer.elapsed()))) <= 0)
                break;
            char buffer[65536];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                m_closed = true;
                break;
            }
            m_received.append(buffer, n);
        }
    }
    // Complete replies received so far (head and the body its length announces).
    static int replies(const QByteArray &bytes)
    {
        int count = 0;
        qsizetype at = 0;
        for (;;) {
            const qsizetype end = bytes.indexOf("\r\n\r\n", at);
            if (end < 0)
                return count;
            const QByteArray head = bytes.mid(at, end - at).toLower();
            const qsizetype length = head.indexOf("content-length:");
            const qint64 body = length < 0
                ? 0
                : head.mid(length + 15, head.indexOf('\r', length) - length - 15).trimmed().toLongLong();
            if (bytes.size() < end + 4 + body)
                return count;
            ++count;
            at = end + 4 + body;
        }
    }
    // The status of the first reply, once it is complete (0 when none came within `ms`).
    int status(int ms)
    {
        readUntil([](const QByteArray &bytes) { return replies(bytes) >= 1; }, ms);
        return replies(m_received) >= 1 ? m_received.mid(9, 3).toInt() : 0;
    }
    int repliesWithin(int count, int ms)
    {
        readUntil([count](const QByteArray &bytes) { return replies(bytes) >= count; }, ms);
        return replies(m_received);
    }
    // Whether the server closed the connection within `ms` (what it sent is kept).
    bool closedWithin(int ms)
    {
        readUntil([](const QByteArray &) { return false; }, ms);
        return m_closed;
    }
    const QByteArray &received() const { return m_received; }
    // Takes what has arrived, up to `bytes`, without waiting.
    void takeSome(qsizetype bytes)
    {
        QByteArray buffer(bytes, Qt::Uninitialized);
        const ssize_t n = ::recv(m_fd, buffer.data(), size_t(bytes), MSG_DONTWAIT);
        if (n > 0)
            m_received.append(buffer.constData(), n);
        else if (n == 0)
            m_closed = true;
    }

private:
    int m_fd = -1;
    bool m_closed = false;
    QByteArray m_received;
};

// A figure of the server process from /proc: a line of its status file, in kB.
qint64 statusKb(qint64 pid, const QByteArray &field)
{
    QFile file(u"/proc/%1/status"_s.arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// CPU time the process used so far, in clock ticks.
qint64 cpuTicks(qint64 pid)
{
    QFile file(u"/proc/%1/stat"_s.arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong(); // utime, stime
}

// A new owner's account with `rows` tasks of about 1.1 kB on one vessel, and the raw request that
// selects them all (empty when they could not be written); the owner and the vessel when asked.
QByteArray selectOf(CloudTestServer &busy, const QString &email, int rows, TestSession *ownerOut = nullptr,
    QString *vesselOut = nullptr)
{
    QString account;
    const TestSession owner = busy.newOwner(email, &account);
    const QString vessel = newId();
    if (ownerOut)
        *ownerOut = owner;
    if (vesselOut)
        *vesselOut = vessel;
    for (int start = 0; start < rows; start += 500) {
        QJsonArray batch;
        for (int i = start; i < qMin(rows, start + 500); ++i)
            batch.append(QJsonObject {{"id"_L1, newId()}, {"user_id"_L1, owner.userId}, {"account_id"_L1, account},
                {"vessel_id"_L1, vessel}, {"title"_L1, u"Task %1"_s.arg(i)}, {"notes"_L1, QString(1000, u'n')},
                {"category"_L1, "engine"_L1}, {"trigger_type"_L1, "date"_L1}, {"is_completed"_L1, false},
                {"recurring_days"_L1, 1}, {"due_at_engine_hours"_L1, 1.0},
                {"updated_at"_L1, "2025-03-14T04:12:00Z"_L1}});
        if (const HttpResult put = busy.upsert(u"maintenance_tasks"_s, batch, owner.accessToken); put.status != 201) {
            qWarning() << put.status << put.body;
            return QByteArray();
        }
    }
    QByteArray request = "GET /rest/v1/maintenance_tasks?vessel_id=eq." + vessel.toLatin1()
        + " HTTP/1.1\r\nHost: c\r\nConnection: close\r\n";
    for (const auto &[name, value] : busy.authHeaders(owner.accessToken))
        request += name + ": " + value + "\r\n";
    return request + "\r\n";
}

// A reply memory that makes no reply past 256 kB at once: for the turns of streamed selects, with
// selects small enough to seed quickly.
const QStringList smallReplyMemory {u"--reply-memory-bytes"_s, u"2097152"_s};

const QByteArray versionRequest = "GET /api/version HTTP/1.1\r\nHost: corvanta\r\n\r\n";

// The head of an upload of `length` bytes (-1: a chunked body) to `object` (under the caller's own
// folder), replacing an object of that name.
QByteArray uploadHead(CloudTestServer &server, const TestSession &session, const QByteArray &object, qint64 length,
    const QByteArray &contentType = "application/octet-stream", const QByteArray &method = "POST")
{
    QByteArray head = method + " /storage/v1/object/task_photos/" + session.userId.toLatin1() + "/" + object
        + " HTTP/1.1\r\nHost: c\r\nConnection: close\r\nx-upsert: true\r\n"
        + (length < 0 ? QByteArray("Transfer-Encoding: chunked") : "Content-Length: " + QByteArray::number(length))
        + "\r\n";
    for (const auto &[name, value] : server.authHeaders(session.accessToken))
        head += name + ": " + (name.compare("content-type", Qt::CaseInsensitive) == 0 ? contentType : value) + "\r\n";
    return head + "\r\n";
}

// Whether the server's log says `what`, now or within a moment.
bool logged(CloudTestServer &server, const QByteArray &what)
{
    for (int i = 0; i < 20 && !server.log().contains(what); ++i)
        QTest::qWait(100);
    return server.log().contains(what);
}

// The body of a complete chunked reply, as received.
QByteArray unchunked(const QByteArray &reply)
{
    QByteArray body;
    qsizetype at = reply.indexOf("\r\n\r\n");
    if (at < 0)
        return body;
    at += 4;
    for (;;) {
        const qsizetype line = reply.indexOf("\r\n", at);
        if (line < 0)
            return QByteArray();
        bool ok = false;
        const qsizetype size = reply.mid(at, line - at).toLongLong(&ok, 16);
        if (!ok || reply.size() < line + 2 + size + 2)
            return QByteArray();
        if (size == 0)
            return body;
        body += reply.mid(line + 2, size);
        at = line + 2 + size + 2;
    }
}

// The files in the server's objects folder, hidden ones too.
QStringList objectFiles(const CloudTestServer &server)
{
    return QDir(server.dataDir() + u"/objects"_s).entryList(QDir::Files | QDir::Hidden);
}

// The uploads' temporary files in the server's objects folder, once there are `count` of them or
// after a moment.
qsizetype temporaryFiles(const CloudTestServer &server, qsizetype count = 0)
{
    const auto now = [&] {
        const QStringList files = objectFiles(server);
        return std::count_if(files.begin(), files.end(), [](const QString &file) { return file.startsWith(u'.'); });
    };
    for (int i = 0; i < 100 && now() != count; ++i)
        QThread::msleep(20);
    return now();
}

// `bytes` as chunks of a chunked body, of uneven sizes, with its last chunk.
QByteArray inChunks(const QByteArray &bytes)
{
    QByteArray framed;
    for (qsizetype at = 0, step = 1; at < bytes.size(); at += step, step = step * 7 % 262139 + 1)
        framed += QByteArray::number(qMin(step, bytes.size() - at), 16) + "\r\n" + bytes.mid(at, step) + "\r\n";
    return framed + "0\r\n\r\n";
}

// Bytes no text has: every value of a byte, and pieces of a form's delimiter.
QByteArray awkwardBytes(qsizetype size, const QByteArray &boundary)
{
    QByteArray bytes;
    bytes.reserve(size);
    quint32 state = 12345;
    while (bytes.size() < size) {
        state = state * 1103515245 + 12345;
        if (state % 97 == 0)
            bytes += "\r\n--" + boundary.left(qsizetype(state >> 8) % boundary.size()) + '#'; // never all of it
        else
            bytes += char(state >> 16);
    }
    bytes.truncate(size);
    return bytes;
}

} // namespace

// The server under hostile and careless clients: what one connection can make it hold stays
// bounded (read from its resident size), framing it cannot judge is refused, stalled connections
// are closed, connections past the cap or the open-file limit are refused at once without the
// server spinning, and a client that stops sending still gets its reply.
class TestConnections : public QObject {
    Q_OBJECT
    CloudTestServer server {{u"--max-json-bytes"_s, u"65536"_s, u"--max-object-bytes"_s, u"1048576"_s}};
    // Bodies must keep up 2 kB/s after their first second, with no more than two seconds banked.
    CloudTestServer strict {{u"--body-grace"_s, u"1"_s, u"--body-min-rate"_s, u"2000"_s, u"--body-rate-window"_s,
        u"2"_s, u"--max-json-bytes"_s, u"65536"_s}};
    TestSession headUser; // of `server`
    // For objects far larger than anything the server reads at once, with no more in flight per
    // user than one of the largest (32 MB and a kB): a chunked body's hold grows no further.
    CloudTestServer large {
        {u"--max-object-bytes"_s, u"33555456"_s, u"--max-pending-upload-bytes-per-user"_s, u"33555456"_s}};
    TestSession largeUser;

private slots:
    void initTestCase() { QVERIFY(server.start()); }

    void refusedRequestsHoldNoMemory_data()
    {
        QTest::addColumn<QByteArrayList>("head");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("chunked");
        QTest::newRow("declared length far past the limit") << QByteArrayList {
            "POST /rest/v1/maintenance_tasks HTTP/1.1\r\nHost: c\r\nContent-Length: "
            "1000000000000\r\n\r\n"} << 413 << false;
        QTest::newRow("object past the limit")
            << QByteArrayList {"POST /storage/v1/object/task_photos/a/b/c.jpg HTTP/1.1\r\nHost: c\r\n"
                               "Content-Length: 300000000\r\n\r\n"}
            << 413 << false;
        QTest::newRow("length line sent apart from the rest") << QByteArrayList {
            "POST /rest/v1/maintenance_tasks HTTP/1.1\r\nHost: c\r\nContent-Le", "ngth: 200000000\r\n",
            "Accept: */*\r\n\r\n"} << 413 << false;
        QTest::newRow("chunked body past the limit") << QByteArrayList {
            "POST /rest/v1/maintenance_tasks HTTP/1.1\r\nHost: c\r\nTransfer-Encoding: "
            "chunked\r\n\r\n"} << 413 << true;
        QTest::newRow("endless head") << QByteArrayList {"GET /api/version HTTP/1.1\r\nHost: c\r\nX-Filler: "} << 431
                                      << false;
    }
    void refusedRequestsHoldNoMemory()
    {
        QFETCH(QByteArrayList, head);
        QFETCH(int, status);
        QFETCH(bool, chunked);
        const qint64 pid = server.processId();
        const qint64 before = statusKb(pid, "VmHWM");
        QVERIFY(before > 0);

        RawClient client(server);
        QVERIFY(client.connected());
        for (const QByteArray &part : head) {
            QVERIFY(client.send(part));
            QThread::msleep(50);
        }
        // Body bytes, chunks, or header bytes without an end: the refusal comes as soon as the
        // server can judge, and it stops taking bytes soon after, long before 200 MB.
        const QByteArray piece
            = chunked ? "100000\r\n" + QByteArray(0x100000, 'x') + "\r\n" : QByteArray(0x100000, 'x');
        QVERIFY(client.send(piece));
        QCOMPARE(client.status(5000), status);
        QVERIFY(client.received().contains("Connection: close"));
        const qint64 sent = piece.size() + client.stream(200LL * 1024 * 1024, piece);
        QVERIFY2(sent < 200LL * 1024 * 1024, "the server read all of it instead of closing");
        QVERIFY(client.closedWithin(5000));

        // Its peak resident size grew by far less than what was sent, and it serves on.
        const qint64 after = statusKb(pid, "VmHWM");
        QVERIFY2(after - before < 32 * 1024, qPrintable(u"peak resident size %1 kB -> %2 kB"_s.arg(before).arg(after)));
        RawClient next(server);
        QVERIFY(next.send(versionRequest));
        QCOMPARE(next.status(5000), 200);
    }

    void ambiguousFramingIsRefusedAndClosed_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("length and chunked")
            << QByteArray("POST /rest/v1/vessels HTTP/1.1\r\nHost: c\r\nContent-Length: 5\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
            << 400;
        QTest::newRow("two different lengths")
            << QByteArray("POST /rest/v1/vessels HTTP/1.1\r\nHost: c\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n")
            << 400;
        QTest::newRow("blank before the colon")
            << QByteArray("POST /rest/v1/vessels HTTP/1.1\r\nHost: c\r\nContent-Length : 5\r\n\r\nhello") << 400;
        QTest::newRow("folded header") << QByteArray("GET /api/version HTTP/1.1\r\nHost: c\r\nX-A: b\r\n c\r\n\r\n")
                                       << 400;
        QTest::newRow("other transfer coding")
            << QByteArray("POST /rest/v1/vessels HTTP/1.1\r\nHost: c\r\nTransfer-Encoding: gzip, chunked\r\n\r\n")
            << 501;
        QTest::newRow("negative length") << QByteArray(
            "POST /rest/v1/vessels HTTP/1.1\r\nHost: c\r\nContent-Length: -1\r\n\r\n")
                                         << 400;
        QTest::newRow("unknown version") << QByteArray("GET /api/version HTTP/2.0\r\nHost: c\r\n\r\n") << 505;
        // A chunk size is hexadecimal digits and nothing else; a field value holds no NUL or CR.
        const QByteArray chunked
            = "POST /stub/owm/data/2.5/weather HTTP/1.1\r\nHost: c\r\nTransfer-Encoding: chunked\r\n\r\n";
        QTest::newRow("chunk size 0x0") << chunked + "0x0\r\n\r\n" << 400;
        QTest::newRow("chunk size +0") << chunked + "+0\r\n\r\n" << 400;
        QTest::newRow("chunk size -0") << chunked + "-0\r\n\r\n" << 400;
        QTest::newRow("chunk size between blanks") << chunked + " 0 \r\n\r\n" << 400;
        QTest::newRow("NUL in a header value")
            << QByteArray("GET /api/version HTTP/1.1\r\nHost: c\r\nX-A: a") + '\0' + QByteArray("b\r\n\r\n") << 400;
        QTest::newRow("bare CR in a header value")
            << QByteArray("GET /api/version HTTP/1.1\r\nHost: c\r\nX-A: a\rb\r\n\r\n") << 400;
    }
    void ambiguousFramingIsRefusedAndClosed()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        RawClient client(server);
        QVERIFY(client.send(request));
        QCOMPARE(client.status(5000), status);
        QVERIFY(client.closedWithin(5000));
    }

    // A client that writes its whole body before reading (as Python's http.client does) is sent the
    // 413 and gets to read it: the refused body is read to its end, past the 16 MB a refusal is
    // otherwise waited out for, instead of the connection being reset under the writing client.
    void aRefusedBodyIsReadToItsEndSoTheClientReadsThe413()
    {
        CloudTestServer limited {{u"--max-object-bytes"_s, u"20000000"_s}};
        QVERIFY(limited.start());
        const qint64 length = 36'000'000;
        RawClient client(limited);
        QVERIFY(client.send("POST /storage/v1/object/task_photos/a/b/c.jpg HTTP/1.1\r\nHost: c\r\nContent-Length: "
            + QByteArray::number(length) + "\r\n\r\n"));
        QCOMPARE(client.stream(length, QByteArray(1'000'000, 'x')), length);
        QCOMPARE(client.status(5000), 413);
        QVERIFY(client.received().contains("exceeded the maximum allowed size"));
        QVERIFY(client.closedWithin(5000));
    }

    // One address that opens connections by the hundred and trickles their headers keeps nobody
    // else out: it holds its share and no more, and when the server is full the connections that
    // have waited longest for a request head make room for new ones.
    void slowConnectionsFromOneAddressKeepNobodyOut_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("addresses");
        QTest::newRow("600 from one address") << QStringList {} << 1;
        QTest::newRow("a full server, two addresses") << QStringList {u"--max-connections"_s, u"100"_s} << 2;
    }
    void slowConnectionsFromOneAddressKeepNobodyOut()
    {
        QFETCH(QStringList, options);
        QFETCH(int, addresses);
        CloudTestServer busy {options};
        QVERIFY(busy.start());
        std::vector<std::unique_ptr<RawClient>> slow;
        for (int i = 0; i < 600; ++i) {
            // 127.0.0.1, then 127.0.0.3: the other client is 127.0.0.2.
            slow.push_back(std::make_unique<RawClient>(busy, INADDR_LOOPBACK + quint32(i % addresses) * 2));
            slow.back()->send("GET /api/version HTTP/1.1\r\nHost: c\r\n");
        }
        QThread::msleep(300);
        for (int request = 0; request < 10; ++request) {
            for (const auto &client : slow)
                client->send("X-Slow: 1\r\n");
            RawClient other(busy, INADDR_LOOPBACK + 1);
            QVERIFY(other.send(versionRequest));
            QCOMPARE(other.status(5000), 200);
        }
    }

    // Request bodies trickled in by the hundred keep nobody out: when the server is full, the
    // connection that has made the least progress makes room, mid-body or not, while an upload that
    // keeps a good pace is never the one to go.
    void slowBodiesKeepNobodyOut()
    {
        CloudTestServer busy {{u"--max-connections"_s, u"64"_s, u"--max-connections-per-address"_s, u"8"_s}};
        QVERIFY(busy.start());
        const QByteArray slowHead = "POST /rest/v1/vessels HTTP/1.1\r\nHost: c\r\nContent-Length: 100000\r\n\r\n{";
        // 8 from each of 127.0.0.2-9: every place taken.
        std::vector<std::unique_ptr<RawClient>> slow;
        const auto open = [&](int i) {
            auto client = std::make_unique<RawClient>(busy, INADDR_LOOPBACK + 1 + quint32(i % 8));
            client->send(slowHead);
            return client;
        };
        for (int i = 0; i < 64; ++i)
            slow.push_back(open(i));
        QThread::msleep(300);

        // A steady upload from 127.0.0.10: 200 kB at some 40 kB/s.
        RawClient upload(busy, INADDR_LOOPBACK + 9);
        QVERIFY(upload.send("POST /stub/owm/data/2.5/weather HTTP/1.1\r\nHost: c\r\nContent-Length: 200000\r\n\r\n"));
        qint64 uploaded = 0;
        int served = 0;
        QElapsedTimer elapsed;
        elapsed.start();
        while (uploaded < 200000 || elapsed.elapsed() < 3000) {
            if (uploaded < 200000 && upload.send(QByteArray(8000, 'x')))
                uploaded += 8000;
            // The slow ones send a byte now and then, and those sent away come back.
            for (size_t i = 0; i < slow.size(); ++i)
                if (!slow[i]->send("x"))
                    slow[i] = open(int(i));
            RawClient other(busy);
            QVERIFY(other.send(versionRequest));
            QCOMPARE(other.status(5000), 200);
            ++served;
            QThread::msleep(200);
            QVERIFY2(elapsed.elapsed() < 30000, "the upload did not get through");
        }
        QCOMPARE(upload.status(5000), 405); // read to its end, then refused by the endpoint
        QVERIFY(served >= 10);
    }

    // A body has a deadline that follows its progress: past its grace it must keep up a minimum
    // rate, however steadily its bytes trickle in, and what a fast start earned it lasts no longer
    // than the window; a sender that stops or falls behind is told so (408) and the connection
    // closes; a body sent at a good pace is never cut.
    void aBodyBelowTheMinimumRateIsCut_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<int>("status");
        const QByteArray length
            = "POST /stub/owm/data/2.5/weather HTTP/1.1\r\nHost: c\r\nContent-Length: 60000\r\n\r\n";
        QTest::newRow("declared length, a byte at a time") << length << QByteArray() << QByteArray("x") << 408;
        QTest::newRow("chunked, a chunk at a time")
            << QByteArray("POST /stub/owm/data/2.5/weather HTTP/1.1\r\nHost: c\r\nTransfer-Encoding: chunked\r\n\r\n")
            << QByteArray() << QByteArray("1\r\nx\r\n") << 408;
        // 30 kB would earn 15 s at the minimum rate: no more than 2 s of it count.
        QTest::newRow("a fast start, then a trickle") << length << QByteArray(30000, 'x') << QByteArray("x") << 408;
        QTest::newRow("a fast start, then nothing") << length << QByteArray(30000, 'x') << QByteArray() << 408;
        QTest::newRow("refused body read to its end")
            << QByteArray("POST /rest/v1/vessels HTTP/1.1\r\nHost: c\r\nContent-Length: 100000\r\n\r\n") << QByteArray()
            << QByteArray("x") << 413;
        QTest::newRow("kept up") << length << QByteArray() << QByteArray(1000, 'x') << 405;
    }
    void aBodyBelowTheMinimumRateIsCut()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, piece);
        QFETCH(int, status);
        if (!strict.isRunning())
            QVERIFY(strict.start());
        RawClient client(strict);
        QVERIFY(client.send(head + first));
        QElapsedTimer elapsed;
        elapsed.start();
        // 10 pieces a second for five seconds: 10 B/s or 10 kB/s, against the 2 kB/s asked for
        // after a grace of one second.
        qint64 sent = first.size();
        while (elapsed.elapsed() < 5000 && client.send(piece) && !client.closedWithin(100))
            sent += piece.size();
        if (status != 405) {
            QVERIFY2(client.closedWithin(3000), "a body far below the minimum rate was kept");
            QVERIFY2(elapsed.elapsed() < 5000, qPrintable(u"cut after %1 ms"_s.arg(elapsed.elapsed())));
            QCOMPARE(client.status(0), status);
            QVERIFY(client.received().contains("Connection: close"));
        } else {
            QVERIFY2(elapsed.elapsed() >= 5000, "a body kept up at a good rate was cut");
            QVERIFY(client.send(QByteArray(60000 - sent, 'x')));
            QCOMPARE(client.status(5000), 405);
        }
    }

    // Rows are written straight from SQLite's bytes for large selects and from the driver's values
    // elsewhere: the two must be the same to the byte, whatever a text holds and whatever a column
    // was given to store.
    void rowsWrittenFromTheStatementMatchTheDriversValues_data()
    {
        QTest::addColumn<QString>("values");
        QTest::newRow("plain")
            << u"'a', 'b', 42, 1.5, 1, '2025-03-14T04:12:00Z', '2025-03-14T04:12:00.000000Z', '{}'"_s;
        QTest::newRow("escapes")
            << u"'q\"uo\\te' || char(10, 13, 9, 8, 12, 1, 31, 127), '', -9223372036854775808, "
               "-0.1, 0, '2025-03-14T04:12:00Z', '2025-03-14T04:12:00.123456Z', '{\"a\":[1,\"x\"]}'"_s;
        QTest::newRow("unicode") << u"'ü €  😀', 'ü' || char(0x1f600), 9223372036854775807, 1e300, 7, "
                                    "'2025-03-14T04:12:00Z', 'ü', '{\"ü\":\"\\n\"}'"_s;
        QTest::newRow("nulls") << u"NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"_s;
        QTest::newRow("other storage") << u"7, 2.5, '12', '3.5', 'yes', 12, 20250314, '[1]'"_s;
        QTest::newRow("long text") << u"printf('%.*c', 70000, 'x') || char(34), printf('%.*c', 5000, char(10)), "
                                      "0, 1, 0, 'x', 'y', '{}'"_s;
    }
    void rowsWrittenFromTheStatementMatchTheDriversValues()
    {
        QFETCH(QString, values);
        static const Column columns[]
            = {{"t", ColumnType::Text, false}, {"u", ColumnType::Uuid, false}, {"i", ColumnType::Int, false},
                {"n", ColumnType::Num, false}, {"b", ColumnType::Bool, false}, {"ts", ColumnType::Timestamp, false},
                {"s", ColumnType::Stamp, false}, {"j", ColumnType::JsonObject, false}};
        QList<const Column *> list;
        for (const Column &column : columns)
            list << &column;
        const RowsJson rows(list);
        const QString sql = u"SELECT "_s + values;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"rows-json"_s);
            db.setDatabaseName(u":memory:"_s);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(sql) && query.next());
            QByteArray driver = "[";
            rows.appendObject(driver, query);
            RowsStatement statement(db, sql, {});
            QVERIFY2(statement.error().isEmpty(), qPrintable(statement.error()));
            QVERIFY(statement.next());
            QByteArray straight = "[";
            rows.appendObject(straight, statement);
            QCOMPARE(straight, driver);
            // And the texts come back as they were stored.
            const QJsonObject object = QJsonDocument::fromJson(straight.mid(1)).object();
            for (const int column : {0, 1})
                if (query.value(column).typeId() == QMetaType::QString)
                    QCOMPARE(object.value(QLatin1StringView(columns[column].name)).toString(),
                        query.value(column).toString());
        }
        QSqlDatabase::removeDatabase(u"rows-json"_s);
    }

    // A select too large to hold is read from the database as the client takes it: clients that
    // read nothing hold a stream's budget each, not the reply, and are closed once they have taken
    // nothing for the write time-out; a client that reads gets the rows exactly as a reply made at
    // once would hold them.
    void largeSelectsAreSentAsTheyAreRead()
    {
        CloudTestServer big {{u"--idle-timeout"_s, u"2"_s}};
        QVERIFY(big.start());
        QString account;
        const TestSession owner = big.newOwner(u"owner@example.com"_s, &account);
        const QString vessel = newId();
        for (int batch = 0; batch < 4; ++batch) {
            QJsonArray rows;
            for (int i = 0; i < 1000; ++i)
                rows.append(QJsonObject {{"id"_L1, newId()}, {"user_id"_L1, owner.userId}, {"account_id"_L1, account},
                    {"vessel_id"_L1, vessel}, {"title"_L1, u"Task %1"_s.arg(batch * 1000 + i)},
                    {"notes"_L1, QString(1000, QChar(u'a' + i % 26)) + u" \"quoted\" ü"_s},
                    {"category"_L1, "engine"_L1}, {"trigger_type"_L1, "date"_L1}, {"is_completed"_L1, i % 3 == 0},
                    {"recurring_days"_L1, i}, {"due_at_engine_hours"_L1, i * 1.25},
                    {"updated_at"_L1, "2025-03-14T04:12:00Z"_L1}});
            QCOMPARE(big.upsert(u"maintenance_tasks"_s, rows, owner.accessToken).status, 201);
        }
        const QString select = u"/rest/v1/maintenance_tasks?account_id=eq."_s + account + u"&order=title.asc"_s;
        auto headers = big.authHeaders(owner.accessToken);
        QByteArray request = "GET " + select.toLatin1() + " HTTP/1.1\r\nHost: c\r\nConnection: close\r\n";
        for (const auto &[name, value] : headers)
            request += name + ": " + value + "\r\n";
        request += "\r\n";

        // The whole reply, against the same rows in pages small enough to be made at once.
        const HttpResult whole = big.request("GET", select, {}, headers);
        QCOMPARE(whole.status, 200);
        QCOMPARE(whole.header("Transfer-Encoding"), QByteArray("chunked"));
        QByteArray paged = "[";
        for (int offset = 0; offset < 4000; offset += 100) {
            const HttpResult page = big.request("GET", select + u"&limit=100&offset=%1"_s.arg(offset), {}, headers);
            QVERIFY(page.header("Transfer-Encoding").isEmpty());
            paged += (offset ? "," : "") + page.body.mid(1, page.body.size() - 2);
        }
        paged += "]";
        QVERIFY2(whole.body == paged, "the streamed rows differ from the rows made at once");
        QCOMPARE(QJsonDocument::fromJson(whole.body).array().size(), 4000);
        // HTTP/1.0 knows no chunks: the body ends with the connection.
        RawClient old(big);
        QVERIFY(old.send(QByteArray(request).replace("HTTP/1.1", "HTTP/1.0")));
        QVERIFY(old.closedWithin(10000));
        QCOMPARE(old.received().mid(old.received().indexOf("\r\n\r\n") + 4), whole.body);

        // Twenty clients that read nothing, measured against twenty that read the rows at once
        // (which warm what the server holds whatever the clients do: its connections' caches).
        std::vector<std::unique_ptr<RawClient>> reading;
        for (int i = 0; i < 20; ++i) {
            reading.push_back(std::make_unique<RawClient>(big));
            QVERIFY(reading.back()->send(request));
        }
        // Read side by side, as a client with several selects open reads them: one group's selects
        // take their turns a few at a time, in no order the clients could foresee.
        QElapsedTimer readFor;
        readFor.start();
        const auto allClosed = [&] {
            return std::all_of(
                reading.begin(), reading.end(), [](const auto &client) { return client->closedWithin(0); });
        };
        while (!allClosed() && readFor.elapsed() < 30000)
            for (const auto &client : reading)
                client->closedWithin(5);
        for (const auto &client : reading) {
            QVERIFY(client->closedWithin(0));
            QVERIFY(client->received().size() > whole.body.size());
        }
        const qint64 pid = big.processId();
        const qint64 before = statusKb(pid, "VmRSS");
        std::vector<std::unique_ptr<RawClient>> idle;
        for (int i = 0; i < 20; ++i) {
            idle.push_back(std::make_unique<RawClient>(big, INADDR_LOOPBACK, 4096));
            QVERIFY(idle.back()->send(request));
        }
        qint64 held = 0;
        for (int i = 0; i < 10; ++i) {
            QThread::msleep(100);
            held = qMax(held, statusKb(pid, "VmRSS"));
        }
        QVERIFY2(held - before < 30 * 1024,
            qPrintable(u"resident size %1 kB -> %2 kB while 20 clients hold a 4.6 MB select"_s.arg(before).arg(held)));
        for (const auto &client : idle)
            QVERIFY2(client->closedWithin(15000), "a client that read nothing was kept past the write time-out");
        const HttpResult again = big.request("GET", select, {}, headers);
        QVERIFY(again.body == whole.body);
    }

    // A stream's budget grows for a client that keeps taking, doubling once it has taken a
    // budget's worth, up to its largest, and what it adds is held against the memory of the replies
    // made at once until the stream ends or is dropped; a client that takes nothing, or a memory
    // half taken, leaves it where it began.
    void streamBudgetGrowsForAClientThatTakes()
    {
        constexpr qint64 piece = 128 * 1024;
        constexpr qint64 base = 512 * 1024;
        constexpr qint64 largest = 2048 * 1024;
        // What the producer may put before it is told to pause.
        const auto fill = [](StreamBuffer &buffer) {
            qint64 put = 0;
            while (buffer.wanted()) {
                buffer.put(QByteArray(piece, 'r'));
                put += piece;
            }
            return put;
        };
        const auto drain = [](StreamBuffer &buffer) {
            StreamBuffer::State state = StreamBuffer::State::Open;
            while (!buffer.take(&state).isEmpty()) { }
            return state;
        };
        // 32 MB: replies of up to 4 MB made at once, so the 1.5 MB a stream may add fits.
        auto memory = std::make_shared<ReplyMemory>(32LL * 1024 * 1024, base / 2);

        StreamBuffer reader(base, largest, memory);
        QCOMPARE(fill(reader), base);
        QCOMPARE(drain(reader), StreamBuffer::State::Open);
        QCOMPARE(memory->held(), base);
        QCOMPARE(fill(reader), 2 * base);
        drain(reader);
        QCOMPARE(memory->held(), largest - base);
        QCOMPARE(fill(reader), largest);
        drain(reader);
        QCOMPARE(fill(reader), largest); // no further
        QCOMPARE(memory->held(), largest - base);
        reader.end(true);
        QCOMPARE(drain(reader), StreamBuffer::State::Ended);
        QCOMPARE(memory->held(), 0);

        // One that grew and then went away, or lost its turn, gives the memory back too.
        for (const bool withdrawn : {false, true}) {
            StreamBuffer dropped(base, largest, memory);
            fill(dropped);
            drain(dropped);
            QCOMPARE(memory->held(), base);
            withdrawn ? dropped.withdraw() : dropped.cancel();
            QCOMPARE(memory->held(), 0);
        }

        // A client that takes nothing holds the base budget alone.
        StreamBuffer idle(base, largest, memory);
        QCOMPARE(fill(idle), base);
        QCOMPARE(memory->held(), 0);

        // With half the memory taken by replies made at once, a reader's budget stays as it began:
        // the rest is left to replies made at once.
        std::vector<std::unique_ptr<ReplyMemory::Hold>> replies;
        for (int i = 0; i < 4; ++i) {
            replies.push_back(std::make_unique<ReplyMemory::Hold>(memory));
            QVERIFY(replies.back()->cover(4LL * 1024 * 1024));
        }
        StreamBuffer starved(base, largest, memory);
        fill(starved);
        drain(starved);
        QCOMPARE(fill(starved), base);
        QCOMPARE(memory->held(), 16LL * 1024 * 1024);
    }

    // Select replies made at once share one budget of memory: a select is made at once while it
    // fits in what the replies still being sent leave free, and streamed past it or past an eighth
    // of the budget, so clients that read nothing keep no more than the budget waiting. A reply
    // sent in full gives its share back, and so does one whose client went away.
    void selectRepliesShareOneMemoryBudget()
    {
        const auto ask = [](CloudTestServer &server, const QByteArray &request) {
            RawClient client(server);
            client.send(request);
            client.closedWithin(10000);
            return client.received();
        };
        const auto streamed = [](const QByteArray &reply) {
            return reply.left(reply.indexOf("\r\n\r\n")).contains("Transfer-Encoding: chunked");
        };
        {
            // The default budget, 32 MB: up to 4 MB at once.
            CloudTestServer standard;
            QVERIFY(standard.start());
            const QByteArray moderate = selectOf(standard, u"reader@example.com"_s, 2200); // about 3.3 MB
            const QByteArray large = selectOf(standard, u"large@example.com"_s, 3000); // about 4.5 MB
            QVERIFY(!moderate.isEmpty() && !large.isEmpty());
            const QByteArray whole = ask(standard, moderate);
            QVERIFY(whole.startsWith("HTTP/1.1 200"));
            QVERIFY2(!streamed(whole), "a reply of a tenth of the budget was streamed");
            QVERIFY2(streamed(ask(standard, large)), "a reply past an eighth of the budget was made at once");
        }

        // A budget of 64 MB: its replies made at once, of some megabytes, outgrow what the kernel
        // takes into the socket of a client that reads nothing (3 to 4 MB on Linux), so such a
        // reply keeps most of itself, and its share, waiting.
        CloudTestServer busy {{u"--idle-timeout"_s, u"600"_s, u"--reply-memory-bytes"_s, u"67108864"_s}};
        QVERIFY(busy.start());
        const QByteArray moderate = selectOf(busy, u"reader@example.com"_s, 4400); // about 6.6 MB
        QVERIFY(!moderate.isEmpty());
        const QByteArray whole = ask(busy, moderate);
        QVERIFY(whole.startsWith("HTTP/1.1 200"));
        QVERIFY2(!streamed(whole), "a reply of a tenth of the budget was streamed");
        const QByteArray body = whole.mid(whole.indexOf("\r\n\r\n") + 4);
        // Far more than the budget holds, one after another: each gave its share back once sent.
        for (int i = 0; i < 20; ++i)
            QVERIFY2(!streamed(ask(busy, moderate)), qPrintable(u"reply %1 was streamed"_s.arg(i)));

        // Clients of another address that read nothing take the budget: the next reply is
        // streamed, with the same rows. They ask one after another, each once the one before has
        // its reply under way, so each finds what the others left: those that fit take their
        // share, and what is left at the end is less than one reply.
        std::vector<std::unique_ptr<RawClient>> holders;
        const auto headRead = [](const QByteArray &received) { return received.contains("\r\n\r\n"); };
        for (int i = 0; i < 12; ++i) {
            holders.push_back(std::make_unique<RawClient>(busy, INADDR_LOOPBACK + 1, 4096));
            QVERIFY(holders.back()->send(moderate));
            holders.back()->readUntil(headRead, 10000);
            QVERIFY(holders.back()->received().startsWith("HTTP/1.1 200"));
        }
        const QByteArray meanwhile = ask(busy, moderate);
        QVERIFY2(streamed(meanwhile), "a reply was made at once past the budget");
        QVERIFY(unchunked(meanwhile) == body);
        holders.clear();
        bool free = false;
        for (int i = 0; i < 50 && !free; ++i) {
            QTest::qWait(100);
            free = !streamed(ask(busy, moderate));
        }
        QVERIFY2(free, "the replies of clients that went away kept their share of the budget");
    }

    void largeSelectsOfOtherClientsStartWhileSomeHoldTheirs_data()
    {
        QTest::addColumn<bool>("reading");
        QTest::newRow("holders read nothing") << false;
        QTest::newRow("holders read slowly") << true;
    }

    // Clients from a few addresses hold many large selects, reading them slowly or not at all:
    // each group runs a few of its selects at a time, so another client's large select still
    // starts at once, long before the holders' write time-out, and its reply is unchanged.
    void largeSelectsOfOtherClientsStartWhileSomeHoldTheirs()
    {
        QFETCH(bool, reading);
        CloudTestServer busy {smallReplyMemory};
        QVERIFY(busy.start());
        const QByteArray held = selectOf(busy, u"holder@example.com"_s, 4000); // about 4.5 MB
        const QByteArray other = selectOf(busy, u"other@example.com"_s, 400); // about 0.45 MB: streamed too
        QVERIFY(!held.isEmpty() && !other.isEmpty());
        const auto body = [](const QByteArray &reply) { return reply.mid(reply.indexOf("\r\n\r\n") + 4); };
        RawClient before(busy);
        QVERIFY(before.send(other));
        QVERIFY(before.closedWithin(10000));
        QVERIFY(before.received().contains("Transfer-Encoding: chunked"));

        // Three addresses, eight selects each: more than the server runs at once for everyone.
        std::vector<std::unique_ptr<RawClient>> holders;
        for (int i = 0; i < 24; ++i) {
            holders.push_back(std::make_unique<RawClient>(busy, INADDR_LOOPBACK + 1 + quint32(i % 3), 4096));
            QVERIFY(holders.back()->send(held));
        }
        std::atomic<bool> done = false;
        std::thread trickle([&] {
            // A few kB a holder every tenth of a second: far inside the write time-out.
            while (reading && !done) {
                for (const auto &holder : holders)
                    holder->takeSome(4096);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        QThread::msleep(500);
        QElapsedTimer waited;
        waited.start();
        RawClient after(busy);
        QVERIFY(after.send(other));
        const bool answered = after.closedWithin(10000);
        const qint64 took = waited.elapsed();
        done = true;
        trickle.join();
        QVERIFY2(answered && took < 5000, qPrintable(u"the other client's select took %1 ms"_s.arg(took)));
        QVERIFY2(body(after.received()) == body(before.received()), "the reply differs from the one made before");
        for (const auto &holder : holders)
            QVERIFY2(!holder->closedWithin(0), "a holder was dropped though its select was kept up with");
    }

    // Clients that ask for large selects and leave at once, many times over, whether their selects
    // were running or still waiting for a turn: every turn comes back, and the same address's next
    // large select is answered.
    void largeSelectsOfClientsThatLeftGiveTheirTurnsBack()
    {
        CloudTestServer busy {smallReplyMemory};
        QVERIFY(busy.start());
        const QByteArray request = selectOf(busy, u"leaver@example.com"_s, 1000);
        QVERIFY(!request.isEmpty());
        for (int round = 0; round < 5; ++round) {
            {
                std::vector<std::unique_ptr<RawClient>> leaving;
                for (int i = 0; i < 30; ++i) {
                    leaving.push_back(std::make_unique<RawClient>(busy, INADDR_LOOPBACK + 2, 4096));
                    QVERIFY(leaving.back()->send(request));
                }
                QThread::msleep(300);
            }
            RawClient next(busy, INADDR_LOOPBACK + 2);
            QVERIFY(next.send(request));
            QVERIFY2(next.closedWithin(10000), qPrintable(u"round %1: the select was not answered"_s.arg(round)));
            QVERIFY(next.received().size() > 1000 * 1000);
        }
    }

    // What the connection caps, the rate limits and the turns count client addresses by.
    void clientGroupsOfAddresses_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("group"); // the first one's
        QTest::addColumn<bool>("together");
        QTest::newRow("two IPv4 addresses") << u"192.0.2.1"_s << u"192.0.2.2"_s << u"192.0.2.1"_s << false;
        QTest::newRow("one IPv6 /64, written two ways")
            << u"2001:db8:1:2::1"_s << u"2001:0DB8:0001:0002:FFFF:0:ABCD:1"_s << u"2001:db8:1:2::/64"_s << true;
        QTest::newRow("two IPv6 /64s") << u"2001:db8:1:2::1"_s << u"2001:db8:1:3::1"_s << u"2001:db8:1:2::/64"_s
                                       << false;
        QTest::newRow("IPv4 mapped into IPv6") << u"::ffff:1.2.3.4"_s << u"1.2.3.4"_s << u"1.2.3.4"_s << true;
        QTest::newRow("two IPv4 mapped into IPv6")
            << u"::ffff:1.2.3.4"_s << u"::ffff:1.2.3.5"_s << u"1.2.3.4"_s << false;
        QTest::newRow("IPv6 loopback") << u"::1"_s << u"127.0.0.1"_s << u"::/64"_s << false;
    }
    void clientGroupsOfAddresses()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, group);
        QFETCH(bool, together);
        const QHostAddress a(first);
        const QHostAddress b(second);
        QVERIFY(!a.isNull() && !b.isNull());
        QCOMPARE(HttpListener::clientGroup(a), group);
        QCOMPARE(HttpListener::clientGroup(b) == group, together);
    }

    void connectionsCarryRequestsAndHalfClosedClientsGetTheirReply()
    {
        // Two requests on one connection, the second in the same packet as the first.
        RawClient kept(server);
        QVERIFY(kept.send(versionRequest + versionRequest));
        QCOMPARE(kept.repliesWithin(2, 5000), 2);
        QCOMPARE(kept.received().count("HTTP/1.1 200 OK"), 2);
        QVERIFY(!kept.closedWithin(200)); // kept open for more

        // A chunked body is read whole.
        RawClient chunked(server);
        QVERIFY(chunked.send("POST /stub/owm/data/2.5/weather HTTP/1.1\r\nHost: c\r\nTransfer-Encoding: chunked\r\n\r\n"
                             "3;ext=1\r\nabc\r\n2\r\nde\r\n0\r\nTrailer: x\r\n\r\n"));
        QCOMPARE(chunked.status(5000), 405); // the stub takes GET only: the body was framed right

        // The client sends its request and shuts its side: the reply still arrives.
        RawClient halfClosed(server);
        QVERIFY(halfClosed.send(versionRequest));
        halfClosed.finishSending();
        QCOMPARE(halfClosed.status(5000), 200);
        QVERIFY(halfClosed.closedWithin(5000));
        QVERIFY(halfClosed.received().contains("\"mandatory\":false"));
    }

    void stalledConnectionsAreClosed()
    {
        CloudTestServer quick {{u"--idle-timeout"_s, u"1"_s}};
        QVERIFY(quick.start());
        QElapsedTimer timer;
        timer.start();
        RawClient silent(quick);
        RawClient trickling(quick);
        RawClient stalledBody(quick);
        QVERIFY(stalledBody.send("POST /rest/v1/vessels HTTP/1.1\r\nHost: c\r\nContent-Length: 100\r\n\r\n{\"id\""));
        // A head that keeps arriving a byte at a time is still cut off at the deadline.
        const QByteArray head = "GET /api/version HTTP/1.1\r\nHost: c\r\nX-Slow: ";
        for (int i = 0; i < 30 && trickling.send(head.mid(i % head.size(), 1)); ++i)
            QThread::msleep(100);
        QVERIFY(silent.closedWithin(3000));
        QVERIFY(trickling.closedWithin(3000));
        QVERIFY(stalledBody.closedWithin(3000));
        QVERIFY2(timer.elapsed() < 5000, "stalled connections were kept");
        RawClient fresh(quick);
        QVERIFY(fresh.send(versionRequest));
        QCOMPARE(fresh.status(5000), 200);
    }

    void connectionsPastTheCapAreRefusedAtOnce()
    {
        CloudTestServer capped {{u"--max-connections"_s, u"4"_s}};
        QVERIFY(capped.start());
        std::vector<std::unique_ptr<RawClient>> idle;
        for (int i = 0; i < 4; ++i)
            idle.push_back(std::make_unique<RawClient>(capped));
        QThread::msleep(200); // accepted
        RawClient extra(capped);
        QVERIFY(extra.send(versionRequest));
        QCOMPARE(extra.status(2000), 503);
        QVERIFY(extra.closedWithin(2000));

        idle.pop_back();
        QThread::msleep(200);
        RawClient next(capped);
        QVERIFY(next.send(versionRequest));
        QCOMPARE(next.status(5000), 200);
    }

    // At the open-file limit the server neither spins nor keeps clients waiting, and serves again
    // once descriptors are free.
    void theOpenFileLimitIsWaitedOutQuietly()
    {
        CloudTestServer limited {{u"--max-connections"_s, u"1000"_s}};
        limited.setChildSetup([] {
            // The server sizes its worker pools by the processors it may run on, and each worker
            // holds descriptors of the database: on one processor its pools hold few enough to
            // leave room for connections under 64, however many the machine has.
            const int here = ::sched_getcpu();
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(here >= 0 ? here : 0, &one);
            ::sched_setaffinity(0, sizeof one, &one);
            rlimit limit {64, 64};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        QVERIFY(limited.start());
        std::vector<std::unique_ptr<RawClient>> held;
        for (int i = 0; i < 100; ++i)
            held.push_back(std::make_unique<RawClient>(limited));
        QThread::msleep(500);
        const qint64 pid = limited.processId();
        const qint64 before = cpuTicks(pid);
        QThread::msleep(1000);
        const qint64 used = cpuTicks(pid) - before;
        QVERIFY2(used < 30, qPrintable(u"%1 ticks of CPU in one second at the limit"_s.arg(used)));

        // Connections it cannot take are refused rather than left waiting.
        QElapsedTimer waited;
        waited.start();
        qsizetype refused = 0;
        while (refused == 0 && waited.elapsed() < 5000)
            refused
                = std::count_if(held.begin(), held.end(), [](const auto &client) { return client->closedWithin(1); });
        QVERIFY(refused > 0);

        held.clear();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                RawClient client(limited);
                return client.send(versionRequest) && client.status(2000) == 200;
            }(),
            10000);
        QTRY_VERIFY(limited.log().contains("out of file descriptors"));
    }

    void anEmptyDatabaseFileIsRefused()
    {
        QTemporaryDir data;
        QFile empty(data.filePath(u"cloud.sqlite3"_s));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QProcess process;
        process.start(serverBinary(), {u"--data"_s, data.path(), u"--port"_s, u"0"_s});
        QVERIFY(process.waitForFinished(10000));
        QVERIFY(process.exitCode() != 0);
        QVERIFY2(process.readAllStandardError().contains("is empty (0 bytes), not a corvanta-cloud database"),
            "no clear message");
        QCOMPARE(QFileInfo(empty.fileName()).size(), 0);
    }

    // A form read as it streams in, in pieces of any size, finds what a reading of the whole body
    // finds: the same file part with its type, or the same refusal.
    void formsReadAsTheyStreamMatchTheWholeReading_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        const QByteArray boundary = "----formdata-undici-0123456789";
        const QByteArray type = "multipart/form-data; boundary=" + boundary;
        const QByteArray content = awkwardBytes(3000, boundary);
        const auto part = [&](const QByteArray &disposition, const QByteArray &value) {
            return "--" + boundary + "\r\nContent-Disposition: form-data; " + disposition + "\r\n\r\n" + value + "\r\n";
        };
        const QByteArray file = "--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"\"; filename=\"blob\"\r\nContent-Type: image/png\r\n\r\n"
            + content + "\r\n";
        const QByteArray end = "--" + boundary + "--\r\n";
        QTest::newRow("as the SDK sends it") << type << part("name=\"cacheControl\"", "3600") + file + end;
        QTest::newRow("preamble, blanks, epilogue")
            << "multipart/form-data; boundary=\"" + boundary + "\""
            << "preamble\r\n" + file + "--" + boundary + " \t\r\n\r\nunnamed\r\n" + end + "epilogue";
        QTest::newRow("an unnamed part before the named file")
            << type << part("name=\"\"", "not the file") + file + end;
        QTest::newRow("only an unnamed part") << type << part("name=\"\"", content) + end;
        QTest::newRow("two files") << type << file + file + end;
        QTest::newRow("cut short") << type << file.chopped(3);
        QTest::newRow("no closing delimiter") << type << file;
        QTest::newRow("no boundary named") << QByteArray("multipart/form-data") << file + end;
    }
    void formsReadAsTheyStreamMatchTheWholeReading()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        const std::optional<FormData::File> whole = FormData::file(body, contentType);
        for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(70), body.size()}) {
            QByteArray written;
            FormData::Reader reader(
                contentType,
                [&](QByteArrayView bytes) {
                    written += bytes.toByteArray();
                    return true;
                },
                [&] {
                    written.clear();
                    return true;
                });
            for (qsizetype at = 0; at < body.size(); at += piece)
                reader.feed(QByteArrayView(body).sliced(at, qMin(piece, body.size() - at)));
            QCOMPARE(reader.finish(), whole.has_value());
            if (whole) {
                QCOMPARE(written, whole->content.toByteArray());
                QCOMPARE(reader.contentType(), whole->contentType);
            }
        }
    }

    // An upload goes to a temporary file beside the objects as it arrives: one cut short leaves
    // neither that file nor an object; one that comes whole, a form or a plain body, is stored byte
    // for byte, and only its object's file is left.
    void uploadsGoToDiskAsTheyArrive()
    {
        CloudTestServer storage;
        QVERIFY(storage.start());
        const TestSession session = storage.signUp(u"uploader@example.com"_s);
        const QByteArray boundary = "----formdata-undici-0987654321";
        const QByteArray content = awkwardBytes(3 * 1024 * 1024, boundary);

        {
            RawClient cut(storage);
            QVERIFY(cut.send(uploadHead(storage, session, "cut.bin", content.size())));
            QVERIFY(cut.send(content.left(content.size() / 2)));
            QElapsedTimer waited;
            waited.start();
            while (objectFiles(storage).isEmpty() && waited.elapsed() < 10000)
                QThread::msleep(20);
            QCOMPARE(objectFiles(storage).size(), 1);
            QVERIFY(objectFiles(storage).first().startsWith(u".upload-"_s));
        }
        QElapsedTimer waited;
        waited.start();
        while (!objectFiles(storage).isEmpty() && waited.elapsed() < 10000)
            QThread::msleep(20);
        QVERIFY2(objectFiles(storage).isEmpty(), qPrintable(objectFiles(storage).join(u", "_s)));
        const QString folder = u"/storage/v1/object/task_photos/"_s + session.userId;
        QCOMPARE(
            storage.request("GET", folder + u"/cut.bin"_s, {}, storage.authHeaders(session.accessToken)).status, 404);

        const QByteArray form = "--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"cacheControl\"\r\n\r\n3600\r\n" + "--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"\"; filename=\"blob\"\r\n" + "Content-Type: image/png\r\n\r\n"
            + content + "\r\n--" + boundary + "--\r\n";
        const QList<std::tuple<QByteArray, QByteArray, QByteArray>> uploads {
            {"form.png", "multipart/form-data; boundary=" + boundary, form},
            {"plain.bin", "application/octet-stream", content}};
        for (const auto &[name, type, body] : uploads) {
            RawClient whole(storage);
            QVERIFY(whole.send(uploadHead(storage, session, name, body.size(), type)));
            // In uneven pieces, so the delimiter's bytes fall across reads.
            for (qsizetype at = 0, step = 1; at < body.size(); at += step, step = step * 7 % 65521 + 1)
                QVERIFY(whole.send(body.mid(at, step)));
            QVERIFY2(whole.status(10000) == 200, whole.received().constData());
            const HttpResult downloaded = storage.request(
                "GET", folder + u'/' + QString::fromLatin1(name), {}, storage.authHeaders(session.accessToken));
            QCOMPARE(downloaded.status, 200);
            QVERIFY2(downloaded.body == content, "the stored object differs from the file sent");
        }
        QCOMPARE(storage.request("GET", folder + u"/form.png"_s, {}, storage.authHeaders(session.accessToken))
                     .header("Content-Type"),
            QByteArray("image/png"));
        const QStringList files = objectFiles(storage);
        QCOMPARE(files.size(), 2);
        QVERIFY(std::none_of(files.begin(), files.end(), [](const QString &file) { return file.startsWith(u'.'); }));
    }

    // A PUT and a chunked upload stream to disk like a POST of a declared length: a body far
    // larger than anything the server reads at once leaves its resident size where it was, and
    // the object is stored byte for byte.
    void uploadsStreamToDisk_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("form");
        QTest::newRow("PUT, declared length") << QByteArray("PUT") << false << false;
        QTest::newRow("PUT, chunked") << QByteArray("PUT") << true << false;
        QTest::newRow("POST, chunked") << QByteArray("POST") << true << false;
        QTest::newRow("POST, chunked form") << QByteArray("POST") << true << true;
    }
    void uploadsStreamToDisk()
    {
        QFETCH(QByteArray, method);
        QFETCH(bool, chunked);
        QFETCH(bool, form);
        if (!large.isRunning()) {
            QVERIFY(large.start());
            largeUser = large.signUp(u"large@example.com"_s);
        }
        const QByteArray boundary = "----formdata-undici-24681357";
        const QByteArray content = awkwardBytes(32 * 1024 * 1024, boundary);
        const QByteArray body = form ? "--" + boundary
                + "\r\nContent-Disposition: form-data; name=\"\"; filename=\"blob\"\r\nContent-Type: image/png\r\n\r\n"
                + content + "\r\n--" + boundary + "--\r\n"
                                     : content;
        const QByteArray framed = chunked ? inChunks(body) : body;
        const QByteArray name = QByteArray(QTest::currentDataTag()).toPercentEncoding();
        const qint64 pid = large.processId();
        const qint64 before = statusKb(pid, "VmRSS");
        QVERIFY(before > 0);

        RawClient client(large);
        QVERIFY(client.send(uploadHead(large, largeUser, name, chunked ? -1 : body.size(),
            form ? "multipart/form-data; boundary=" + boundary : QByteArray("application/octet-stream"), method)));
        qint64 most = before;
        for (qsizetype at = 0; at < framed.size(); at += 1024 * 1024) {
            QVERIFY(client.send(framed.mid(at, 1024 * 1024)));
            most = qMax(most, statusKb(pid, "VmRSS"));
        }
        QVERIFY2(client.status(10000) == 200, client.received().constData());
        most = qMax(most, statusKb(pid, "VmRSS"));
        QVERIFY2(most - before < 8 * 1024,
            qPrintable(u"resident size %1 kB -> %2 kB while 32 MB came"_s.arg(before).arg(most)));

        const HttpResult downloaded = large.request("GET",
            u"/storage/v1/object/task_photos/"_s + largeUser.userId + u'/' + QString::fromLatin1(name), {},
            large.authHeaders(largeUser.accessToken));
        QCOMPARE(downloaded.status, 200);
        QVERIFY2(downloaded.body == content, "the stored object differs from the file sent");
        QCOMPARE(
            downloaded.header("Content-Type"), form ? QByteArray("image/png") : QByteArray("application/octet-stream"));
        QCOMPARE(temporaryFiles(large), 0);
    }

    // An upload is judged from its head, before a byte of its body is taken: a missing key, a
    // missing or bad token and a path the caller may not write are refused at once, without a
    // "100 Continue" and without a file made for it; what the client sends anyway is read and
    // dropped, and the connection closes.
    void anUploadIsJudgedFromItsHead_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("credentials"); // "", "key", "anon", "forged" or "user"
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        const QByteArray own = "task_photos/SELF/T/a.jpg";
        QTest::newRow("no key") << own << QByteArray() << false << 401 << QByteArray("Invalid API key");
        QTest::newRow("the anon key alone") << own << QByteArray("key") << false << 401 << QByteArray("Invalid JWT");
        QTest::newRow("the anon key alone, chunked")
            << own << QByteArray("key") << true << 401 << QByteArray("Invalid JWT");
        QTest::newRow("the anon key as the token")
            << own << QByteArray("anon") << false << 401 << QByteArray("Invalid JWT");
        QTest::newRow("a token the server did not sign")
            << own << QByteArray("forged") << false << 401 << QByteArray("Invalid JWT");
        QTest::newRow("another user's folder")
            << QByteArray("task_photos/0b2f7c43-3a4b-4c7e-9a57-1f0e2d3c4b5a/T/a.jpg") << QByteArray("user") << false
            << 403 << QByteArray("row-level security");
        QTest::newRow("no such bucket") << QByteArray("no_bucket/SELF/T/a.jpg") << QByteArray("user") << false << 404
                                        << QByteArray("Bucket not found");
        QTest::newRow("a path that leaves its folder")
            << QByteArray("task_photos/SELF/%2E%2E/a.jpg") << QByteArray("user") << false << 400
            << QByteArray("Invalid key");
    }
    void anUploadIsJudgedFromItsHead()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, credentials);
        QFETCH(bool, chunked);
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        if (headUser.userId.isEmpty())
            headUser = server.signUp(u"judged@example.com"_s);
        const qint64 length = 1000000; // within the limit of 1 MB
        QByteArray head = "POST /storage/v1/object/" + path.replace("SELF", headUser.userId.toLatin1())
            + " HTTP/1.1\r\nHost: c\r\nContent-Type: image/jpeg\r\nExpect: 100-continue\r\n"
            + (chunked ? QByteArray("Transfer-Encoding: chunked") : "Content-Length: " + QByteArray::number(length))
            + "\r\n";
        if (!credentials.isEmpty())
            head += "apikey: " + server.anonKey().toLatin1() + "\r\n";
        const QByteArray forged = "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJyb2xlIjoiYXV0aGVudGljYXRlZCJ9.c2lnbmVk";
        if (credentials == "anon" || credentials == "forged" || credentials == "user")
            head += "Authorization: Bearer "
                + (credentials == "anon"          ? server.anonKey().toLatin1()
                        : credentials == "forged" ? forged
                                                  : headUser.accessToken.toLatin1())
                + "\r\n";

        RawClient client(server);
        QVERIFY(client.send(head + "\r\n"));
        QCOMPARE(client.status(3000), status);
        QVERIFY(client.received().contains(message));
        QVERIFY(client.received().contains("Connection: close"));
        QVERIFY(!client.received().contains("100 Continue"));
        QCOMPARE(temporaryFiles(server), 0);
        // A client that sends its body anyway is read to its end, so it gets to read the reply.
        QVERIFY(client.send(chunked ? inChunks(QByteArray(length, 'x')) : QByteArray(length, 'x')));
        QVERIFY(client.closedWithin(5000));
    }

    // What unfinished uploads hold is bounded, per user and in all: past a bound an upload is
    // refused at once (503, and when to try again), and taken once the others have ended; an
    // upload that does not fit on the disk beside its reserve is refused (507), and the object it
    // would have replaced stays.
    void unfinishedUploadsHoldBoundedBytes()
    {
        CloudTestServer bounded {{u"--max-object-bytes"_s, u"4000000"_s, u"--max-pending-upload-bytes-per-user"_s,
            u"6000000"_s, u"--max-pending-upload-bytes"_s, u"9000000"_s}};
        QVERIFY(bounded.start());
        const TestSession ann = bounded.signUp(u"ann@example.com"_s);
        const TestSession bob = bounded.signUp(u"bob@example.com"_s);
        const TestSession cat = bounded.signUp(u"cat@example.com"_s);
        const QByteArray part(3000000, 'u');
        const auto begin = [&](RawClient &client, const TestSession &user, const QByteArray &name) {
            return client.send(uploadHead(bounded, user, name, part.size()) + part.left(1000));
        };
        RawClient ann1(bounded), ann2(bounded), bob1(bounded);
        QVERIFY(begin(ann1, ann, "1.bin") && begin(ann2, ann, "2.bin"));
        QCOMPARE(temporaryFiles(bounded, 2), 2);
        RawClient ann3(bounded);
        QVERIFY(ann3.send(uploadHead(bounded, ann, "3.bin", part.size())));
        QCOMPARE(ann3.status(3000), 503); // Ann's 6 MB are held
        QVERIFY(ann3.received().contains("Retry-After: "));
        QVERIFY(begin(bob1, bob, "1.bin"));
        QCOMPARE(temporaryFiles(bounded, 3), 3);
        RawClient cat1(bounded);
        QVERIFY(cat1.send(uploadHead(bounded, cat, "1.bin", 1000)));
        QCOMPARE(cat1.status(3000), 503); // the server's 9 MB are held
        QVERIFY(ann1.send(part.mid(1000)));
        QCOMPARE(ann1.status(10000), 200);
        RawClient ann4(bounded);
        QVERIFY(ann4.send(uploadHead(bounded, ann, "3.bin", part.size()) + part));
        QCOMPARE(ann4.status(10000), 200);

        // Restarted with a reserve larger than the disk.
        const QString object = u"/storage/v1/object/task_photos/"_s + ann.userId + u"/1.bin"_s;
        QVERIFY(bounded.stop());
        struct statvfs disk { };
        QCOMPARE(::statvfs(QFile::encodeName(bounded.dataDir()).constData(), &disk), 0);
        const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
        bounded.setArguments({u"--disk-reserve-bytes"_s, QString::number(free + (1LL << 40))});
        QVERIFY(bounded.start());
        for (const bool chunked : {false, true}) {
            RawClient full(bounded);
            QVERIFY(full.send(uploadHead(bounded, ann, "1.bin", chunked ? -1 : 1000)));
            QCOMPARE(full.status(3000), 507);
            QVERIFY(full.received().contains("InsufficientStorage"));
        }
        const HttpResult kept = bounded.request("GET", object, {}, bounded.authHeaders(ann.accessToken));
        QCOMPARE(kept.status, 200);
        QVERIFY(kept.body == part);
        QCOMPARE(temporaryFiles(bounded), 0);
    }

    // An upload is let in by its token as it stood when its head came: a body that takes longer
    // than the token lives is still stored, while an upload that begins after the token expired
    // is refused.
    void anUploadOutlivesTheTokenThatLetItIn()
    {
        CloudTestServer shortLived {{u"--access-token-lifetime"_s, u"2"_s}};
        QVERIFY(shortLived.start());
        const TestSession session = shortLived.signUp(u"slow-link@example.com"_s);
        const QByteArray piece(20000, 's');
        RawClient slow(shortLived);
        QVERIFY(slow.send(uploadHead(shortLived, session, "slow.bin", 40 * piece.size())));
        for (int i = 0; i < 40; ++i) {
            QVERIFY(slow.send(piece));
            QThread::msleep(100);
        }
        QCOMPARE(slow.status(5000), 200);
        RawClient late(shortLived);
        QVERIFY(late.send(uploadHead(shortLived, session, "late.bin", piece.size())));
        QCOMPARE(late.status(3000), 401);
    }

    // The data folder is one server's alone: a second one on it refuses to start, saying why. The
    // temporary files of the uploads a killed server was taking are swept when the next one
    // starts, and the objects it stored stay.
    void aStoppedServersUploadsAreSweptAtStart()
    {
        CloudTestServer storage;
        QVERIFY(storage.start());
        QProcess second;
        second.start(serverBinary(), {u"--data"_s, storage.dataDir(), u"--port"_s, u"0"_s});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(second.readAllStandardError().contains("another corvanta-cloud is serving the data folder"),
            "a second server on the folder did not say why it stopped");

        const TestSession session = storage.signUp(u"swept@example.com"_s);
        const QByteArray kept(200000, 'k');
        RawClient whole(storage);
        QVERIFY(whole.send(uploadHead(storage, session, "kept.bin", kept.size()) + kept));
        QCOMPARE(whole.status(5000), 200);
        {
            std::vector<std::unique_ptr<RawClient>> unfinished;
            for (int i = 0; i < 3; ++i) {
                unfinished.push_back(std::make_unique<RawClient>(storage));
                QVERIFY(unfinished.back()->send(
                    uploadHead(storage, session, "cut" + QByteArray::number(i), 900000) + QByteArray(300000, 'c')));
            }
            QCOMPARE(temporaryFiles(storage, 3), 3);
            storage.kill();
        }
        QCOMPARE(temporaryFiles(storage, 3), 3);

        QVERIFY(storage.start());
        QCOMPARE(temporaryFiles(storage), 0);
        QVERIFY(logged(storage, "removed 3 temporary file(s) of uploads"));
        const HttpResult downloaded
            = storage.request("GET", u"/storage/v1/object/task_photos/"_s + session.userId + u"/kept.bin"_s, {},
                storage.authHeaders(session.accessToken));
        QCOMPARE(downloaded.status, 200);
        QVERIFY(downloaded.body == kept);
    }

    // With a bound on the time any body may take (none by default), a body is cut there however
    // well it keeps up with the minimum rate.
    void aBodyHasABoundedDeadline()
    {
        CloudTestServer bounded {{u"--body-grace"_s, u"1"_s, u"--body-min-rate"_s, u"1"_s, u"--body-max-seconds"_s,
            u"2"_s, u"--max-json-bytes"_s, u"65536"_s}};
        QVERIFY(bounded.start());
        RawClient client(bounded);
        QVERIFY(client.send("POST /stub/owm/data/2.5/weather HTTP/1.1\r\nHost: c\r\nContent-Length: 60000\r\n\r\n"));
        // A kB every tenth of a second: a thousand times the minimum rate, and six seconds in all.
        qint64 sent = 0;
        while (sent < 60000 && client.send(QByteArray(1000, 'x')) && !client.closedWithin(100))
            sent += 1000;
        QVERIFY2(client.closedWithin(5000), "a body was kept past its bound");
        QVERIFY2(sent < 60000, "the body was taken whole");
        QCOMPARE(client.status(0), 408); // never handled
    }

    // Clients from many addresses hold every turn of the large selects without reading: a select
    // that took nothing for a while gives its turn to another account's that waits (its client's
    // reply is cut), long before any write time-out.
    void aStalledSelectGivesItsTurnToOneThatWaits()
    {
        CloudTestServer busy {QStringList {u"--idle-timeout"_s, u"600"_s} + smallReplyMemory};
        QVERIFY(busy.start());
        const QByteArray held = selectOf(busy, u"holder@example.com"_s, 4000); // about 4.5 MB
        const QByteArray other = selectOf(busy, u"other@example.com"_s, 400); // streamed too
        QVERIFY(!held.isEmpty() && !other.isEmpty());
        // Sixteen addresses, five selects each: more than the server runs at once.
        std::vector<std::unique_ptr<RawClient>> holders;
        for (int i = 0; i < 80; ++i) {
            holders.push_back(std::make_unique<RawClient>(busy, INADDR_LOOPBACK + 1 + quint32(i % 16), 4096));
            QVERIFY(holders.back()->send(held));
        }
        QThread::msleep(1000);
        RawClient after(busy);
        QVERIFY(after.send(other));
        QVERIFY2(after.closedWithin(60000), "the other account's select was not answered");
        const QByteArray reply = after.received();
        QVERIFY(reply.startsWith("HTTP/1.1 200"));
        QVERIFY(reply.endsWith("]\r\n0\r\n\r\n"));
        QVERIFY2(logged(busy, "lost its turn"), "no holder gave its turn");
    }

    // A streamed select its client does not read holds an old snapshot while others write, so the
    // write-ahead log grows past its limit: a select started meanwhile waits only a moment, and
    // reads one snapshot; the held one still gets the rows as they were when it began; once it has
    // ended, the next select lets the log be emptied.
    void theWriteAheadLogIsEmptiedOnceOldSnapshotsEnd()
    {
        const qint64 limit = 1000000;
        CloudTestServer busy {
            QStringList {u"--wal-limit-bytes"_s, QString::number(limit), u"--idle-timeout"_s, u"600"_s}
            + smallReplyMemory};
        QVERIFY(busy.start());
        TestSession owner;
        QString vessel;
        const QByteArray held = selectOf(busy, u"holder@example.com"_s, 5000, &owner, &vessel); // about 5.5 MB
        QVERIFY(!held.isEmpty());
        const QString target = u"/rest/v1/maintenance_tasks?vessel_id=eq."_s + vessel;
        const HttpResult before = busy.request("GET", target, {}, busy.authHeaders(owner.accessToken));
        QCOMPARE(before.status, 200);
        QCOMPARE(before.array().size(), 5000);

        RawClient holder(busy, INADDR_LOOPBACK + 1, 4096);
        QVERIFY(holder.send(held));
        holder.readUntil([](const QByteArray &bytes) { return bytes.contains("\r\n\r\n"); }, 10000);
        QVERIFY(holder.received().startsWith("HTTP/1.1 200"));

        // Writes the held select must not see, and more besides.
        QCOMPARE(busy.remove(u"maintenance_tasks?vessel_id=eq."_s + vessel, owner.accessToken).status, 204);
        const QByteArray other = selectOf(busy, u"other@example.com"_s, 2000);
        QVERIFY(!other.isEmpty());
        const QString log = busy.databasePath() + u"-wal"_s;
        QVERIFY2(QFileInfo(log).size() > limit, qPrintable(QString::number(QFileInfo(log).size())));

        RawClient meanwhile(busy, INADDR_LOOPBACK + 2);
        QVERIFY(meanwhile.send(other));
        QVERIFY2(meanwhile.closedWithin(20000), "a select started past the log's limit was not answered");
        const QJsonArray fresh = QJsonDocument::fromJson(unchunked(meanwhile.received())).array();
        QCOMPARE(fresh.size(), 2000);
        QVERIFY(logged(busy, "past its limit"));
        QVERIFY2(QFileInfo(log).size() > limit, "the log was emptied under a snapshot still held");

        QVERIFY2(holder.closedWithin(30000), "the held select did not end once read");
        QVERIFY2(unchunked(holder.received()) == before.body, "the held select saw later writes");

        // The next select finds no old snapshot in the way.
        RawClient after(busy, INADDR_LOOPBACK + 2);
        QVERIFY(after.send(other));
        QVERIFY(after.closedWithin(20000));
        QCOMPARE(unchunked(after.received()), unchunked(meanwhile.received()));
        for (int i = 0; i < 50 && QFileInfo(log).size() > limit; ++i)
            QTest::qWait(100);
        QVERIFY2(QFileInfo(log).size() < limit,
            qPrintable(u"the log stayed at %1 bytes once no old snapshot held it"_s.arg(QFileInfo(log).size())));
    }

    // With every reply made at once, reads that overlap one another and the writes always hold
    // some snapshot, so the log could never be rewound: past its limit it is emptied all the same,
    // the reads waiting a moment for it, and every one of them gets its whole reply.
    void theWriteAheadLogIsEmptiedUnderOverlappingWholeReads()
    {
        const qint64 limit = 1000000;
        CloudTestServer busy {
            {u"--wal-limit-bytes"_s, QString::number(limit), u"--reply-memory-bytes"_s, u"1000000000"_s}};
        QVERIFY(busy.start());
        const QByteArray select = selectOf(busy, u"reader@example.com"_s, 300); // about 0.35 MB
        QVERIFY(!select.isEmpty());
        QString account;
        const TestSession writer = busy.newOwner(u"writer@example.com"_s, &account);
        const QString vessel = newId();
        const auto writeBatch = [&](int rows) {
            QJsonArray batch;
            for (int i = 0; i < rows; ++i)
                batch.append(QJsonObject {{"id"_L1, newId()}, {"user_id"_L1, writer.userId}, {"account_id"_L1, account},
                    {"vessel_id"_L1, vessel}, {"title"_L1, u"Written %1"_s.arg(i)}, {"notes"_L1, QString(2000, u'w')},
                    {"category"_L1, "engine"_L1}, {"trigger_type"_L1, "date"_L1}, {"is_completed"_L1, false},
                    {"recurring_days"_L1, 1}});
            const HttpResult put = busy.upsert(u"maintenance_tasks"_s, batch, writer.accessToken);
            if (put.status != 201)
                qWarning() << put.status << put.body;
            return put.status == 201;
        };

        std::atomic<bool> stop {false};
        std::atomic<int> reads {0};
        std::atomic<int> failed {0};
        std::vector<std::thread> readers;
        for (int r = 0; r < 3; ++r)
            readers.emplace_back([&] {
                while (!stop.load()) {
                    RawClient client(busy);
                    bool whole = client.send(select) && client.closedWithin(30000);
                    const QByteArray &reply = client.received();
                    whole = whole && reply.startsWith("HTTP/1.1 200")
                        && QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4)).array().size() == 300;
                    ++(whole ? reads : failed);
                }
            });
        const auto finishReads = [&] {
            stop = true;
            for (std::thread &reader : readers)
                if (reader.joinable())
                    reader.join();
        };
        const auto finishing = qScopeGuard(finishReads);

        // Past the limit, while the reads go on; the log is emptied after a write that finds it so.
        const QString log = busy.databasePath() + u"-wal"_s;
        qint64 largest = 0;
        bool emptied = false;
        QElapsedTimer waited;
        waited.start();
        while (!emptied && waited.elapsed() < 60000) {
            QVERIFY(writeBatch(largest > limit ? 1 : 100));
            const qint64 size = QFileInfo(log).size();
            largest = std::max(largest, size);
            emptied = largest > limit && size < limit;
        }
        finishReads();
        QVERIFY2(emptied, qPrintable(u"the log grew to %1 bytes and stayed past its limit"_s.arg(largest)));
        QVERIFY(reads.load() > 0);
        QCOMPARE(failed.load(), 0);
    }

    // Every connection writes a reply its client does not read (a download or a select): a new
    // client still gets in, as the longest stalled writer is closed to make room.
    void writersThatAreNotReadMakeRoom_data()
    {
        QTest::addColumn<bool>("selects");
        QTest::newRow("downloads") << false;
        QTest::newRow("selects") << true;
    }
    void writersThatAreNotReadMakeRoom()
    {
        QFETCH(bool, selects);
        CloudTestServer capped {{u"--max-connections"_s, u"12"_s, u"--idle-timeout"_s, u"600"_s}};
        QVERIFY(capped.start());
        QByteArray request;
        if (selects) {
            request = selectOf(capped, u"holder@example.com"_s, 4000);
        } else {
            const TestSession session = capped.signUp(u"holder@example.com"_s);
            const QByteArray object = QByteArray(8 * 1024 * 1024, 'o');
            RawClient upload(capped);
            QVERIFY(upload.send(uploadHead(capped, session, "big.bin", object.size()) + object));
            QCOMPARE(upload.status(10000), 200);
            request = "GET /storage/v1/object/task_photos/" + session.userId.toLatin1()
                + "/big.bin HTTP/1.1\r\nHost: c\r\nConnection: close\r\n";
            for (const auto &[name, value] : capped.authHeaders(session.accessToken))
                request += name + ": " + value + "\r\n";
            request += "\r\n";
        }
        QVERIFY(!request.isEmpty());
        QThread::msleep(300); // the set-up's connections are gone
        std::vector<std::unique_ptr<RawClient>> holders;
        for (int i = 0; i < 12; ++i) {
            holders.push_back(std::make_unique<RawClient>(capped, INADDR_LOOPBACK + 1 + quint32(i % 4), 4096));
            QVERIFY(holders.back()->send(request));
        }
        QThread::msleep(1500);
        int status = 0;
        for (int attempt = 0; attempt < 20 && status != 200; ++attempt) {
            RawClient fresh(capped);
            QVERIFY(fresh.send(versionRequest));
            status = fresh.status(5000);
            if (status != 200)
                QThread::msleep(250);
        }
        QCOMPARE(status, 200);
        QVERIFY(logged(capped, "closed to make room"));
    }
};

QTEST_GUILESS_MAIN(TestConnections)
#include "tst_connections.moc"
