#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Starts the real corvanta-cloud binary on a free loopback port with a temporary data folder,
// and talks HTTP to it the way the application does (one request per connection).
struct HttpResult {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
    QJsonObject object() const { return json().object(); }
    QJsonArray array() const { return json().array(); }
    QByteArray header(const QByteArray &name) const;
};

struct TestSession {
    QString accessToken;
    QString refreshToken;
    QString userId;
    QString email;
};

class CloudTestServer {
public:
    explicit CloudTestServer(QStringList extraArguments = {});
    ~CloudTestServer();

    // Runs in the server's process before it starts (to lower a resource limit, say).
    void setChildSetup(std::function<void()> setup) { m_childSetup = std::move(setup); }
    bool start();
    bool stop(); // SIGTERM, then waits for a clean exit
    void kill(); // SIGKILL, as a crash or a power cut would stop it
    // The options of the next start(), on the same data.
    void setArguments(QStringList extraArguments) { m_extra = std::move(extraArguments); }
    bool isRunning() const;
    QString dataDir() const { return m_dir.path(); }
    qint64 processId() const;
    // What the server wrote to standard error so far (its log).
    QByteArray log();
    // The server's database file, for a test to read the outbox or to hold a lock on.
    QString databasePath() const { return m_dir.path() + QStringLiteral("/cloud.sqlite3"); }
    // The body of the newest mail of `kind` to `recipient` in the outbox ("" when there is none),
    // and the first link in it.
    QString mail(const QString &recipient, const QString &kind) const;
    QString mailedLink(const QString &recipient, const QString &kind) const;
    // Follows a mailed link as a browser would (GET, no headers).
    HttpResult follow(const QString &link);
    QString baseUrl() const { return m_baseUrl; }
    QString anonKey() const { return m_anonKey; }
    QByteArray secret() const; // the signing secret, to forge tokens in tests

    // One request; `headers` come on top of nothing (no implicit apikey).
    HttpResult request(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body = {},
        const QList<QPair<QByteArray, QByteArray>> &headers = {});
    // The request target exactly as given (no normalising of "." or ".." as QUrl does), over a
    // plain socket.
    HttpResult rawRequest(const QByteArray &method, const QByteArray &target, const QByteArray &body,
        const QList<QPair<QByteArray, QByteArray>> &headers);
    // The application's standard header set: apikey, JSON types, bearer (anon key when empty).
    QList<QPair<QByteArray, QByteArray>> authHeaders(const QString &token = {}) const;
    HttpResult get(const QString &pathAndQuery, const QString &token);
    HttpResult upsert(const QString &table, const QJsonValue &rows, const QString &token,
        const QByteArray &prefer = "resolution=merge-duplicates,return=minimal");
    HttpResult remove(const QString &pathAndQuery, const QString &token);
    HttpResult rpc(const QString &name, const QJsonObject &body, const QString &token);

    TestSession signUp(const QString &email, const QString &password = QStringLiteral("secret-pass-1"));
    TestSession signIn(const QString &email, const QString &password = QStringLiteral("secret-pass-1"));
    // Signs up and bootstraps an own account; returns the session and fills `accountId`.
    TestSession newOwner(const QString &email, QString *accountId);
    QString accountOf(const TestSession &session);

    int runCommand(const QStringList &arguments, const QByteArray &input, QByteArray *output);

private:
    QTemporaryDir m_dir;
    QStringList m_extra;
    std::function<void()> m_childSetup;
    QByteArray m_log;
    std::unique_ptr<QProcess> m_process;
    QString m_baseUrl;
    QString m_anonKey;
    QNetworkAccessManager m_network;
};

QString serverBinary();
// A row of the vessels table with every required column.
QJsonObject vesselRow(const QString &id, const QString &userId, const QString &accountId, const QString &name);
QString newId(); // upper-case, as the application writes ids
