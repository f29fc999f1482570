/*
 * Runs the server binary as a child process on a temporary data folder and gives tests a blocking
 * HTTP client for it. start() has to succeed first: it learns the base URL from the child's
 * standard output and the anonymous key from a file in the data folder, and the request helpers
 * build on both. Most helpers go through request(), which uses Qt's network stack, while follow()
 * goes through rawRequest() and a plain socket. The mail and secret readers and runCommand() work
 * on the data folder directly, beside the running server. Failures come back as status 0, empty
 * strings or false, so the test has to check them.
 */
#include "CloudTestServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

// The first match wins, and a missing header gives the same empty value as an empty one.
QByteArray HttpResult::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QString serverBinary()
{
    // The environment wins over the path built in at compile time, and a variable that is set but
    // empty counts as unset.
    const QByteArray fromEnvironment = qgetenv("CORVANTA_CLOUD_BINARY");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
#ifdef CORVANTA_CLOUD_BINARY
    return QStringLiteral(CORVANTA_CLOUD_BINARY);
#else
    return QCoreApplication::applicationDirPath() + u"/../server/corvanta-cloud"_s;
#endif
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Only the ids and the name vary. Two rows made for the same id carry the same updated_at, so a
// test that needs a newer row must change it.
QJsonObject vesselRow(const QString &id, const QString &userId, const QString &accountId, const QString &name)
{
    return QJsonObject {{"id"_L1, id}, {"user_id"_L1, userId}, {"account_id"_L1, accountId}, {"name"_L1, name},
        {"type"_L1, "Motor Yacht"_L1}, {"length_feet"_L1, 80.5}, {"engine_hours"_L1, 1200}, {"engine2_hours"_L1, 1100},
        {"engine3_hours"_L1, 0}, {"generator1_hours"_L1, 300}, {"generator2_hours"_L1, 250}, {"hydraulic_hours"_L1, 10},
        {"use_ism"_L1, true}, {"sort_order"_L1, 0}, {"updated_at"_L1, "2025-03-14T04:12:00Z"_L1}};
}

CloudTestServer::CloudTestServer(QStringList extraArguments) : m_extra(std::move(extraArguments))
{
}

CloudTestServer::~CloudTestServer()
{
    // The server must be gone before the members are destroyed, because m_dir deletes the data
    // folder the server works in.
    stop();
}

// True means the server has announced its address and its key has been read. It may be called
// again after stop() or kill(); the data folder stays, while the process and its address are new.
bool CloudTestServer::start()
{
    // This drops the previous QProcess with any standard error text that log() or kill() has not
    // collected yet.
    m_process = std::make_unique<QProcess>();
    // The address line is read from standard output and the log from standard error, so the two
    // must not be merged.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0 lets the system pick a free port, so several servers can run side by side; the real
    // port comes from the line read below.
    QStringList arguments {u"--data"_s, m_dir.path(), u"--port"_s, u"0"_s};
    arguments << m_extra;
    // The modifier runs in the child between fork and exec, so it has to be set before start().
    if (m_childSetup)
        m_process->setChildProcessModifier(m_childSetup);
    m_process->start(serverBinary(), arguments);
    if (!m_process->waitForStarted(10000))
        return false;
    QByteArray line;
    // The line may arrive in pieces, so output is gathered until a newline shows up. The 15
    // seconds apply to each wait, not to the whole loop, and a child that exits early ends it with
    // false.
    while (!line.contains('\n')) {
        if (!m_process->waitForReadyRead(15000))
            return false;
        line += m_process->readAllStandardOutput();
    }
    const QByteArray first = line.left(line.indexOf('\n')).trimmed();
    if (!first.startsWith("listening on "))
        return false;
    // The prefix "listening on " is 13 characters long, so the rest of the line is the base URL.
    m_baseUrl = QString::fromLatin1(first.mid(13));
    QFile key(m_dir.path() + u"/anon.key"_s);
    if (!key.open(QIODevice::ReadOnly))
        return false;
    m_anonKey = QString::fromLatin1(key.readAll().trimmed());
    return true;
}

// True means nothing was left to stop, or the server exited by itself with code 0 within ten
// seconds.
bool CloudTestServer::stop()
{
    // A process that has already ended gives true whatever its exit code was.
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return true;
    m_process->terminate();
    const bool finished = m_process->waitForFinished(10000);
    // The exit code means something only after a normal exit, so a death by signal is ruled out
    // first.
    const bool clean = finished && m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    // A server that ignores the request is killed so that it does not outlive the test; the result
    // was settled above and stays false.
    if (!finished) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    return clean;
}

void CloudTestServer::kill()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // Saved now because the next start() replaces the QProcess and its buffers.
    m_log += m_process->readAllStandardError();
    m_process->kill();
    m_process->waitForFinished(10000);
}

qint64 CloudTestServer::processId() const
{
    return m_process ? m_process->processId() : 0;
}

// Reading empties the process's buffer, so the text is gathered in m_log and each call returns the
// whole log. New text reaches the buffer while an event loop or a wait runs, which is why tests
// poll this.
QByteArray CloudTestServer::log()
{
    if (m_process)
        m_log += m_process->readAllStandardError();
    return m_log;
}

QString CloudTestServer::mail(const QString &recipient, const QString &kind) const
{
    // Qt registers connections by name for the whole program, so each call takes a new one.
    static int serial = 0;
    const QString name = u"outbox-reader-"_s + QString::number(++serial);
    QString body;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(databasePath());
        // Read-only, so that looking at the outbox cannot change it; the timeout waits out a write
        // by the server.
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"_s);
        if (db.open()) {
            QSqlQuery query(db);
            // The highest id is the newest mail. The recipient is compared without regard to case,
            // the kind exactly.
            query.prepare(u"SELECT body FROM outbox WHERE lower(recipient) = lower(?) AND kind = ? ORDER BY id DESC LIMIT 1"_s);
            query.addBindValue(recipient);
            query.addBindValue(kind);
            if (query.exec() && query.next())
                body = query.value(0).toString();
        }
    }
    // The connection and its query must be destroyed before the name is removed, hence the inner
    // block above.
    QSqlDatabase::removeDatabase(name);
    return body;
}

QString CloudTestServer::mailedLink(const QString &recipient, const QString &kind) const
{
    // The link runs up to the next white space; without a match the captured text is empty.
    static const QRegularExpression link(u"https?://\\S+"_s);
    return link.match(mail(recipient, kind)).captured(0);
}

HttpResult CloudTestServer::follow(const QString &link)
{
    // Only the path and query of the link are used, still percent-encoded; the request goes to
    // this server whatever host the link names.
    const QUrl url(link);
    return rawRequest("GET", url.path(QUrl::FullyEncoded).toLatin1() + '?' + url.query(QUrl::FullyEncoded).toLatin1(),
        QByteArray(), {});
}

bool CloudTestServer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QByteArray CloudTestServer::secret() const
{
    QFile file(m_dir.path() + u"/jwt-secret"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The file holds base64, while signing needs the decoded bytes.
    return QByteArray::fromBase64(file.readAll().trimmed());
}

// Blocks in a local event loop until the reply is finished. The status is 0 when no HTTP answer
// came, for instance after a refused connection.
HttpResult CloudTestServer::request(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body,
    const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request(QUrl(m_baseUrl + pathAndQuery, QUrl::TolerantMode));
    request.setRawHeader("Connection", "close");
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Aborts a transfer that stalls for 30 seconds; the abort also emits finished, so the loop
    // below cannot hang.
    request.setTransferTimeout(30000);
    QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    HttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    // The caller owns the reply, and everything needed from it has been copied out by now.
    reply->deleteLater();
    return result;
}

HttpResult CloudTestServer::rawRequest(const QByteArray &method, const QByteArray &target, const QByteArray &body,
    const QList<QPair<QByteArray, QByteArray>> &headers)
{
    const QUrl base(m_baseUrl);
    QTcpSocket socket;
    socket.connectToHost(base.host(), static_cast<quint16>(base.port()));
    HttpResult result;
    if (!socket.waitForConnected(5000))
        return result;
    // Host, Connection and Content-Length are written here, so the caller's headers must not
    // repeat them.
    QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: " + base.authority().toLatin1()
        + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &[name, value] : headers)
        request += name + ": " + value + "\r\n";
    socket.write(request + "\r\n" + body);
    QByteArray response;
    // The request asks the server to close the connection, so the end of the connection marks the
    // end of the reply. Ten seconds of silence end the loop too.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        response += socket.readAll();
    response += socket.readAll();
    const qsizetype end = response.indexOf("\r\n\r\n");
    if (end < 0)
        return result;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes
    // below. In "HTTP/1.1 404 Not Found" the second word gives 404.
    const QList<QByteArray> lines = response.left(end).split('\n');
    result.status = lines.value(0).split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Only the first colon separates, so a value such as a URL keeps its own.
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            result.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    result.body = response.mid(end + 4);
    return result;
}

QList<QPair<QByteArray, QByteArray>> CloudTestServer::authHeaders(const QString &token) const
{
    // Tests replace the bearer by its position, index 3, so the order of this list matters.
    return {{"apikey", m_anonKey.toLatin1()}, {"Content-Type", "application/json"}, {"Accept", "application/json"},
        {"Authorization", "Bearer " + (token.isEmpty() ? m_anonKey : token).toLatin1()}};
}

HttpResult CloudTestServer::get(const QString &pathAndQuery, const QString &token)
{
    auto headers = authHeaders(token);
    headers.append(qMakePair(QByteArray("Prefer"), QByteArray("return=representation")));
    return request("GET", u"/rest/v1/"_s + pathAndQuery, {}, headers);
}

HttpResult CloudTestServer::upsert(
    const QString &table, const QJsonValue &rows, const QString &token, const QByteArray &prefer)
{
    auto headers = authHeaders(token);
    if (!prefer.isEmpty())
        headers.append(qMakePair(QByteArray("Prefer"), prefer));
    // A value that is neither an array nor an object is sent as an empty object.
    const QByteArray body = rows.isArray() ? QJsonDocument(rows.toArray()).toJson(QJsonDocument::Compact)
                                           : QJsonDocument(rows.toObject()).toJson(QJsonDocument::Compact);
    return request("POST", u"/rest/v1/"_s + table, body, headers);
}

HttpResult CloudTestServer::remove(const QString &pathAndQuery, const QString &token)
{
    return request("DELETE", u"/rest/v1/"_s + pathAndQuery, {}, authHeaders(token));
}

HttpResult CloudTestServer::rpc(const QString &name, const QJsonObject &body, const QString &token)
{
    return request(
        "POST", u"/rest/v1/rpc/"_s + name, QJsonDocument(body).toJson(QJsonDocument::Compact), authHeaders(token));
}

// After a refused sign-up the tokens and the user id are empty, but the e-mail is still filled in
// from the argument, so check accessToken.
TestSession CloudTestServer::signUp(const QString &email, const QString &password)
{
    const QByteArray body = QJsonDocument(QJsonObject {{"email"_L1, email}, {"password"_L1, password}}).toJson();
    const HttpResult result = request(
        "POST", u"/auth/v1/signup"_s, body, {{"apikey", m_anonKey.toLatin1()}, {"Content-Type", "application/json"}});
    const QJsonObject object = result.object();
    return {object.value("access_token"_L1).toString(), object.value("refresh_token"_L1).toString(),
        object.value("user"_L1).toObject().value("id"_L1).toString(), email};
}

TestSession CloudTestServer::signIn(const QString &email, const QString &password)
{
    const QByteArray body = QJsonDocument(QJsonObject {{"email"_L1, email}, {"password"_L1, password}}).toJson();
    const HttpResult result = request("POST", u"/auth/v1/token?grant_type=password"_s, body,
        {{"apikey", m_anonKey.toLatin1()}, {"Content-Type", "application/json"}});
    const QJsonObject object = result.object();
    return {object.value("access_token"_L1).toString(), object.value("refresh_token"_L1).toString(),
        object.value("user"_L1).toObject().value("id"_L1).toString(), email};
}

TestSession CloudTestServer::newOwner(const QString &email, QString *accountId)
{
    const TestSession session = signUp(email);
    const HttpResult result = rpc(u"bootstrap_own_account"_s, {}, session.accessToken);
    // If the call failed there is no first row, and accountId becomes an empty string.
    if (accountId)
        *accountId = result.array().at(0).toObject().value("account_id"_L1).toString();
    return session;
}

QString CloudTestServer::accountOf(const TestSession &session)
{
    const HttpResult result
        = get(u"account_members?user_id=eq."_s + session.userId + u"&is_active=eq.true"_s, session.accessToken);
    return result.array().at(0).toObject().value("account_id"_L1).toString();
}

// Runs the binary a second time on the same data folder, which may happen while the server is up.
// Returns -1 if it cannot start or does not finish within 30 seconds.
int CloudTestServer::runCommand(const QStringList &arguments, const QByteArray &input, QByteArray *output)
{
    QProcess process;
    process.start(serverBinary(), QStringList {u"--data"_s, m_dir.path()} + arguments);
    if (!process.waitForStarted(10000))
        return -1;
    process.write(input);
    // The end of input lets a command that reads standard input go on instead of waiting for more.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitCode();
}
