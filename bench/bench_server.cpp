// Upserts and selects per second against a real corvanta-cloud on loopback, one TCP connection
// per request with "Connection: close", as the application sends them. Prints figures; never
// fails on time.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Reply {
    int status = 0;
    QByteArray body;
};

quint16 port = 0;

Reply call(const QByteArray &method, const QByteArray &target, const QByteArray &body, const QList<QByteArray> &headers)
{
    Reply reply;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return reply;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return reply;
    }
    QByteArray request = method + ' ' + target
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
          "Content-Length: "
        + QByteArray::number(body.size()) + "\r\n";
    for (const QByteArray &header : headers)
        request += header + "\r\n";
    request += "\r\n" + body;
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t n = ::send(fd, request.constData() + sent, static_cast<size_t>(request.size() - sent), 0);
        if (n <= 0)
            break;
        sent += n;
    }
    QByteArray response;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        response.append(buffer, n);
    }
    ::close(fd);
    const qsizetype end = response.indexOf("\r\n\r\n");
    if (end < 0)
        return reply;
    reply.status = response.mid(9, 3).toInt();
    reply.body = response.mid(end + 4);
    return reply;
}

void report(const char *what, int count, qint64 ms, int failures)
{
    std::printf("%-34s %6d requests in %7lld ms  %8.1f per second  (%d failed)\n", what, count,
        static_cast<long long>(ms), ms > 0 ? count * 1000.0 / ms : 0.0, failures);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = 10000;
    QTemporaryDir dir;
#ifdef CORVANTA_CLOUD_BINARY
    const QString binary = QStringLiteral(CORVANTA_CLOUD_BINARY);
#else
    const QString binary = QCoreApplication::applicationDirPath() + u"/../server/corvanta-cloud"_s;
#endif
    QProcess server;
    server.start(binary, {u"--data"_s, dir.path(), u"--port"_s, u"0"_s});
    QByteArray line;
    while (!line.contains('\n') && server.waitForReadyRead(15000))
        line += server.readAllStandardOutput();
    if (!line.startsWith("listening on ")) {
        std::printf("bench_server: the server did not start (%s)\n", qPrintable(binary));
        return 0;
    }
    port = static_cast<quint16>(line.mid(line.lastIndexOf(':') + 1).trimmed().toUInt());
    QFile keyFile(dir.path() + u"/anon.key"_s);
    keyFile.open(QIODevice::ReadOnly);
    const QByteArray anon = keyFile.readAll().trimmed();

    const Reply signUp = call("POST", "/auth/v1/signup", R"({"email":"bench@example.com","password":"bench-password"})",
        {"apikey: " + anon, "Content-Type: application/json"});
    const QJsonObject session = QJsonDocument::fromJson(signUp.body).object();
    const QByteArray token = session.value("access_token"_L1).toString().toLatin1();
    const QString userId = session.value("user"_L1).toObject().value("id"_L1).toString();
    const QList<QByteArray> headers {"apikey: " + anon, "Authorization: Bearer " + token,
        "Content-Type: application/json", "Accept: application/json"};
    const Reply bootstrap = call("POST", "/rest/v1/rpc/bootstrap_own_account", "{}", headers);
    const QString account
        = QJsonDocument::fromJson(bootstrap.body).array().at(0).toObject().value("account_id"_L1).toString();
    if (account.isEmpty()) {
        std::printf("bench_server: could not sign up and create an account\n");
        server.terminate();
        server.waitForFinished(5000);
        return 0;
    }

    QList<QByteArray> upsertHeaders = headers;
    upsertHeaders << "Prefer: resolution=merge-duplicates,return=minimal";
    const QString vessel = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QList<QString> ids;
    QElapsedTimer timer;
    timer.start();
    int failures = 0;
    for (int i = 0; i < rows; ++i) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        ids << id;
        const QJsonObject row {{"id"_L1, id}, {"user_id"_L1, userId}, {"account_id"_L1, account},
            {"vessel_id"_L1, vessel}, {"title"_L1, u"Task %1"_s.arg(i)},
            {"notes"_L1, "Check the impeller and the belts."_L1}, {"category"_L1, "engine"_L1},
            {"trigger_type"_L1, "both"_L1}, {"is_completed"_L1, false}, {"due_date"_L1, "2025-06-01T00:00:00Z"_L1},
            {"recurring_days"_L1, 90}, {"due_at_engine_hours"_L1, 1500.5}, {"priority"_L1, "medium"_L1},
            {"kind"_L1, "planned"_L1}, {"updated_at"_L1, "2025-03-14T04:12:00Z"_L1}};
        if (call("POST", "/rest/v1/maintenance_tasks", QJsonDocument(row).toJson(QJsonDocument::Compact), upsertHeaders)
                .status
            != 201)
            ++failures;
    }
    report("upsert (insert), 1 row each", rows, timer.elapsed(), failures);

    timer.restart();
    failures = 0;
    const int updates = 2000;
    for (int i = 0; i < updates; ++i) {
        const QJsonObject change {{"id"_L1, ids.at(i * 5)}, {"notes"_L1, "Done."_L1}, {"is_completed"_L1, true}};
        if (call("POST", "/rest/v1/maintenance_tasks", QJsonDocument(change).toJson(QJsonDocument::Compact),
                upsertHeaders)
                .status
            != 201)
            ++failures;
    }
    report("upsert (merge into existing)", updates, timer.elapsed(), failures);

    QList<QByteArray> selectHeaders = headers;
    selectHeaders << "Prefer: return=representation";
    timer.restart();
    failures = 0;
    const int singles = 2000;
    for (int i = 0; i < singles; ++i) {
        const Reply reply
            = call("GET", "/rest/v1/maintenance_tasks?id=eq." + ids.at(i * 3).toLatin1(), {}, selectHeaders);
        if (reply.status != 200 || QJsonDocument::fromJson(reply.body).array().size() != 1)
            ++failures;
    }
    report("select one row by id", singles, timer.elapsed(), failures);

    timer.restart();
    failures = 0;
    const int wholes = 20;
    for (int i = 0; i < wholes; ++i) {
        const Reply reply
            = call("GET", "/rest/v1/maintenance_tasks?account_id=eq." + account.toLatin1(), {}, selectHeaders);
        if (reply.status != 200 || QJsonDocument::fromJson(reply.body).array().size() != rows)
            ++failures;
    }
    const qint64 wholeMs = timer.elapsed();
    report("select whole table (10,000 rows)", wholes, wholeMs, failures);
    std::printf(
        "%-34s %8.1f rows per second\n", "  rows delivered", wholeMs > 0 ? wholes * rows * 1000.0 / wholeMs : 0.0);

    server.terminate();
    server.waitForFinished(10000);
    return 0;
}
