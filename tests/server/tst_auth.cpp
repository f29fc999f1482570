/*
 * Tests the server's authentication endpoints from outside, over HTTP, through its log and through
 * its database file. Most cases share one server, started in initTestCase(), so accounts, rate
 * counts and log text carry over from one case to the next and each case signs up addresses of its
 * own. Cases that need other limits or a single processor start a private server. SignInFlights
 * sends many sign-ins at once over plain sockets and numbers the replies as they land, and the
 * queueing cases judge fairness by that order rather than by elapsed time.
 */
#include "CloudTestServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tokens use the URL-safe alphabet without padding: the single byte "A" becomes "QQ", not "QQ==".
QByteArray base64Url(const QByteArray &data)
{
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Builds header.payload.signature, with the HMAC taken over the first two parts exactly as
// encoded. For "none" the signature is empty and the token ends in a dot. Another algorithm name
// changes only the header; the signature is still HMAC-SHA-256.
QString makeToken(const QByteArray &secret, const QJsonObject &payload, const QByteArray &alg = "HS256")
{
    const QByteArray input
        = base64Url(QJsonDocument(QJsonObject {{"alg"_L1, QString::fromLatin1(alg)}, {"typ"_L1, "JWT"_L1}})
                        .toJson(QJsonDocument::Compact))
        + '.' + base64Url(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    const QByteArray mac
        = alg == "none" ? QByteArray() : QMessageAuthenticationCode::hash(input, secret, QCryptographicHash::Sha256);
    return QString::fromLatin1(input + '.' + base64Url(mac));
}

// Sign-in requests sent all at once, each on a connection of its own from a loopback address of
// its own choosing, and the order their replies arrive in.
class SignInFlights {
public:
    // Only a reference is kept, so the server must be declared before the flights and outlive
    // them.
    explicit SignInFlights(const CloudTestServer &server) : m_server(server) { }
    // Sockets stay open until here, also those whose reply is already in.
    ~SignInFlights()
    {
        for (const Flight &flight : m_flights)
            if (flight.fd >= 0)
                ::close(flight.fd);
    }
    // A copy would close the same descriptors a second time.
    SignInFlights(const SignInFlights &) = delete;
    SignInFlights &operator=(const SignInFlights &) = delete;

    // Sends a password grant from 127.0.0.`host`; returns its index.
    int send(int host, const QString &email, const QString &password)
    {
        Flight flight;
        // If no socket can be made, fd stays -1, the bind below fails and the flight is marked as
        // failed.
        flight.fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK - 1 + quint32(host));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(QUrl(m_server.baseUrl()).port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const QByteArray body = QJsonDocument(QJsonObject {{"email"_L1, email}, {"password"_L1, password}}).toJson();
        // Written by hand so that a single send() carries the whole request and nothing waits for
        // a reply before the next one goes out.
        const QByteArray request
            = "POST /auth/v1/token?grant_type=password HTTP/1.1\r\nHost: c\r\nConnection: close\r\n"
              "apikey: "
            + m_server.anonKey().toLatin1() + "\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        // The local port is left at 0 for the system to choose. MSG_NOSIGNAL turns a connection
        // closed by the server into an error instead of a SIGPIPE that would end the test, and a
        // partly sent request counts as failed too.
        if (::bind(flight.fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0
            || ::connect(flight.fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::send(flight.fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size())
            flight.status = -1;
        // A failed flight is stored as well, so the returned index stays valid and its status
        // reads -1.
        m_flights.push_back(flight);
        return int(m_flights.size()) - 1;
    }
    // Reads until every request has its reply, or `ms` pass; false on time-out.
    bool land(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // The poll set is rebuilt each round from the flights still without a status. As
            // finished ones drop out, positions in it differ from positions in m_flights, and
            // `which` maps them back: if flights 0 and 2 are waiting, which[1] is 2.
            std::vector<pollfd> waiting;
            std::vector<size_t> which;
            for (size_t i = 0; i < m_flights.size(); ++i) {
                if (m_flights[i].fd >= 0 && m_flights[i].status == 0) {
                    waiting.push_back({m_flights[i].fd, POLLIN, 0});
                    which.push_back(i);
                }
            }
            // Requests that failed count as settled, so true does not mean that they all
            // succeeded; check each status.
            if (waiting.empty())
                return true;
            // Each poll lasts a second at most so that the deadline is looked at regularly. The
            // call can therefore overrun `ms` by about one second.
            if (timer.elapsed() > ms || ::poll(waiting.data(), waiting.size(), 1000) < 0)
                return false;
            for (size_t k = 0; k < waiting.size(); ++k) {
                // A hang-up or an error has to be read too, because only recv() tells whether the
                // connection ended or failed.
                if (!(waiting[k].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                Flight &flight = m_flights[which[k]];
                char buffer[4096];
                // After poll() reported the socket this does not block. One chunk is taken per
                // round, and a longer reply is picked up again in the next.
                const ssize_t n = ::recv(flight.fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    flight.received.append(buffer, n);
                    continue;
                }
                // The reply is in once the server closes (every request asks it to).
                flight.status
                    = n == 0 && flight.received.startsWith("HTTP/1.1 ") ? flight.received.mid(9, 3).toInt() : -1;
                // Replies that end within the same poll round are numbered in the order they were
                // sent, so close neighbours in this order may really have arrived the other way
                // round. A flight that failed while sending keeps -1.
                flight.arrival = m_landed++;
            }
        }
    }
    // The index is the one send() returned.
    int status(int index) const { return m_flights[size_t(index)].status; }
    int arrival(int index) const { return m_flights[size_t(index)].arrival; }
    QByteArray body(int index) const
    {
        // Meant for a flight that has landed with a reply; the body starts after the four bytes of
        // the blank line.
        const QByteArray &received = m_flights[size_t(index)].received;
        return received.mid(received.indexOf("\r\n\r\n") + 4);
    }

private:
    struct Flight {
        int fd = -1;
        int status = 0; // 0 while waiting, -1 for a failed request
        int arrival = -1;
        QByteArray received;
    };
    // Read for the port and the anonymous key on each send.
    const CloudTestServer &m_server;
    std::vector<Flight> m_flights;
    // The next arrival number, which goes on counting across several calls of land().
    int m_landed = 0;
};

// The server on one processor: one thread hashes passwords, so the order in which sign-ins are
// answered shows whose turn came when.
void onOneProcessor()
{
    // This runs in the child before exec, and the affinity set here carries over to the server.
    // The processor it is already running on is certainly one it may use, which processor 0 might
    // not be; 0 is only the fallback when the lookup fails.
    const int here = ::sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(here >= 0 ? here : 0, &one);
    ::sched_setaffinity(0, sizeof one, &one);
}

} // namespace

// Sign-up with its confirmation link, sign-in, refresh rotation with its reuse window, logout, the
// command-line user, refusal of forged, expired and orphaned tokens, and no token handed out whose
// rows could not be stored.
class TestAuth : public QObject {
    Q_OBJECT
    CloudTestServer server {{u"--refresh-reuse-window"_s, u"1"_s, u"--sign-in-limit-per-email"_s, u"20"_s,
        u"--sign-in-limit-per-address"_s, u"1000"_s, u"--busy-timeout"_s, u"200"_s}};

    // The headers of a client that is not signed in: the key without a bearer.
    QList<QPair<QByteArray, QByteArray>> keyOnly() const
    {
        return {{"apikey", server.anonKey().toLatin1()}, {"Content-Type", "application/json"}};
    }
    // Unlike signIn() this returns the whole reply, so a test can look at a refusal.
    HttpResult passwordGrant(const QString &email, const QString &password)
    {
        return server.request("POST", u"/auth/v1/token?grant_type=password"_s,
            QJsonDocument(QJsonObject {{"email"_L1, email}, {"password"_L1, password}}).toJson(), keyOnly());
    }
    HttpResult refreshGrant(const QString &token)
    {
        return server.request("POST", u"/auth/v1/token?grant_type=refresh_token"_s,
            QJsonDocument(QJsonObject {{"refresh_token"_L1, token}}).toJson(), keyOnly());
    }

private slots:
    // If this check fails Qt Test skips the test functions, so the others may rely on a running
    // server.
    void initTestCase() { QVERIFY(server.start()); }

    void signUpThenSignIn()
    {
        const TestSession created = server.signUp(u"Skipper@Example.com"_s);
        QVERIFY(!created.accessToken.isEmpty());
        // Signed up in mixed case, signed in in lower case: the address is matched without regard
        // to case, while the reply below keeps the spelling of the sign-up.
        const HttpResult result = passwordGrant(u"skipper@example.com"_s, u"secret-pass-1"_s);
        QCOMPARE(result.status, 200);
        const QJsonObject body = result.object();
        QCOMPARE(body.value("token_type"_L1).toString(), u"bearer"_s);
        QCOMPARE(body.value("expires_in"_L1).toInt(), 3600);
        QVERIFY(body.value("refresh_token"_L1).isString());
        QCOMPARE(body.value("user"_L1).toObject().value("email"_L1).toString(), u"Skipper@Example.com"_s);
        QCOMPARE(body.value("user"_L1).toObject().value("id"_L1).toString(), created.userId);
        // The token carries sub, exp, email and role.
        const QByteArray payload = QByteArray::fromBase64(
            body.value("access_token"_L1).toString().split(u'.').at(1).toLatin1(), QByteArray::Base64UrlEncoding);
        // The payload is the second of the three dot-separated parts. It is only decoded here; the
        // signature is not checked.
        const QJsonObject claims = QJsonDocument::fromJson(payload).object();
        QCOMPARE(claims.value("sub"_L1).toString(), created.userId);
        QCOMPARE(claims.value("role"_L1).toString(), u"authenticated"_s);
        // The lifetime is 3600 seconds, and the 100 seconds of slack allow for the time between
        // issuing and checking.
        QVERIFY(claims.value("exp"_L1).toDouble() > QDateTime::currentSecsSinceEpoch() + 3500);

        // The same address in another case and with another password must still count as taken.
        const HttpResult duplicate = server.request("POST", u"/auth/v1/signup"_s,
            QJsonDocument(QJsonObject {{"email"_L1, "skipper@example.com"_L1}, {"password"_L1, "whatever1"_L1}})
                .toJson(),
            keyOnly());
        QCOMPARE(duplicate.status, 422);
        QCOMPARE(duplicate.object().value("error_code"_L1).toString(), u"user_already_exists"_s);
    }

    // A sign-up may sign in at once, but its address counts as confirmed only once the link the
    // server mailed to it is followed.
    void signUpMailsAConfirmationLink()
    {
        const TestSession session = server.signUp(u"newcomer@example.com"_s);
        QVERIFY(!session.accessToken.isEmpty());
        // Asks the server anew on each call, with the same access token, so a change shows without
        // signing in again. The field is missing, not empty, while the address is unconfirmed.
        const auto confirmed = [&] {
            return server.request("GET", u"/auth/v1/user"_s, {}, server.authHeaders(session.accessToken))
                .object()
                .contains("email_confirmed_at"_L1);
        };
        QVERIFY(!confirmed());
        // The mail is read from the server's outbox table; no mail needs to be delivered.
        const QString link = server.mailedLink(u"newcomer@example.com"_s, u"confirmation"_s);
        QVERIFY2(link.startsWith(server.baseUrl() + u"/auth/v1/verify?token="_s), qPrintable(link));
        const HttpResult opened = server.follow(link);
        QCOMPARE(opened.status, 200);
        QVERIFY(confirmed());
        QCOMPARE(server.follow(link).status, 403); // once only
        // The failed second visit to the link must leave the account as it was.
        QCOMPARE(passwordGrant(u"newcomer@example.com"_s, u"secret-pass-1"_s).status, 200);
    }

    // With the database locked by another writer, nothing is handed out that was not stored: the
    // answer is a plain-text 503 (never a JSON refusal that would end the client's session), and
    // the session works as before once the lock is gone.
    void tokensAreHandedOutOnlyOnceStored()
    {
        // Signing up writes to the database, so it has to happen before the lock is taken.
        const TestSession session = server.signUp(u"locked@example.com"_s);
        QVERIFY(!session.refreshToken.isEmpty());
        const QString name = u"lock-holder"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(server.databasePath());
            QVERIFY(db.open());
            QSqlQuery lock(db);
            // An exclusive transaction keeps other connections from writing. The server gives up
            // after its --busy-timeout, which is set low for this test so that five refusals do
            // not take long.
            QVERIFY(lock.exec(u"BEGIN EXCLUSIVE"_s));

            // The requests run one after another while the list is built, so all five meet the
            // lock: two grants, a logout, a recovery and a sign-up.
            const QList<HttpResult> refused {passwordGrant(u"locked@example.com"_s, u"secret-pass-1"_s),
                refreshGrant(session.refreshToken),
                server.request("POST", u"/auth/v1/logout"_s, {}, server.authHeaders(session.accessToken)),
                server.request("POST", u"/auth/v1/recover"_s, R"({"email":"locked@example.com"})", keyOnly()),
                server.request("POST", u"/auth/v1/signup"_s, R"({"email":"later@example.com","password":"later-1"})",
                    keyOnly())};
            for (const HttpResult &result : refused) {
                QCOMPARE(result.status, 503);
                // A null document means that the body did not parse as JSON.
                QVERIFY(result.json().isNull());
                QVERIFY(!result.body.contains("access_token"));
            }
            // Released before the session is tried again, or the requests below would meet the
            // same 503.
            QVERIFY(lock.exec(u"ROLLBACK"_s));
        }
        QSqlDatabase::removeDatabase(name);

        // The same refresh token that was refused under the lock must still be good for a new
        // session token.
        const HttpResult refreshed = refreshGrant(session.refreshToken);
        QCOMPARE(refreshed.status, 200);
        QVERIFY(refreshed.object().value("access_token"_L1).isString());
        QCOMPARE(passwordGrant(u"locked@example.com"_s, u"secret-pass-1"_s).status, 200);
        // The log arrives through a pipe some time after the reply, so it is polled. The expected
        // text leaves its bracket open because more may follow the database's message.
        QTRY_VERIFY(server.log().contains(
            "503 POST /auth/v1/token: sign-in: the session could not be stored (database: database is locked"));
        QVERIFY(!server.log().contains(session.refreshToken.toLatin1()));
    }

    // The log line of a server error names what the database said, also where the handler only
    // learnt from the user store or the outbox that a write or read failed.
    void serverErrorsLogTheDatabaseText_data()
    {
        // The column `table` names the table that is taken away during the request, and `logged`
        // holds the start of the expected log line. An empty body marks a request that is sent
        // with the user's bearer token.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("logged");

        // The account itself stays readable, so the password check passes and the failure comes
        // only when the session is stored.
        QTest::newRow("sign-in")
            << u"auth_sessions"_s << QByteArray("POST") << u"/auth/v1/token?grant_type=password"_s
            << QByteArray(R"({"email":"logged@example.com","password":"secret-pass-1"})")
            << QByteArray("503 POST /auth/v1/token: sign-in: the session could not be stored (database: no such "
                          "table: auth_sessions");
        QTest::newRow("recovery mail")
            << u"outbox"_s << QByteArray("POST") << u"/auth/v1/recover"_s
            << QByteArray(R"({"email":"logged@example.com"})")
            << QByteArray("503 POST /auth/v1/recover: recover: the link could not be stored (database: no such "
                          "table: outbox");
        // This row and the next send the same request. The missing table decides which step of
        // identifying the caller fails, and the log must name that step.
        QTest::newRow("caller's session")
            << u"auth_sessions"_s << QByteArray("GET") << u"/rest/v1/vessels"_s << QByteArray()
            << QByteArray("503 GET /rest/v1/vessels: the session could not be read (database: no such table: "
                          "auth_sessions");
        QTest::newRow("caller's membership")
            << u"account_members"_s << QByteArray("GET") << u"/rest/v1/vessels"_s << QByteArray()
            << QByteArray("503 GET /rest/v1/vessels: the membership could not be read (database: no such table: "
                          "account_members");
    }

    void serverErrorsLogTheDatabaseText()
    {
        QFETCH(QString, table);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, logged);

        // The function runs once for each data row, but the address can be signed up only once, so
        // the first row's session is kept for the others.
        static const TestSession session = server.signUp(u"logged@example.com"_s);
        QVERIFY(!session.accessToken.isEmpty());
        // Changes the schema over a connection of its own that is closed again before the request
        // is sent, so it holds no lock the server could run into.
        const auto alter = [&](const QString &sql) {
            const QString name = u"breaker"_s;
            bool ok = false;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
                db.setDatabaseName(server.databasePath());
                ok = db.open() && QSqlQuery(db).exec(sql);
            }
            QSqlDatabase::removeDatabase(name);
            return ok;
        };
        // Renaming keeps the rows, so the table can be put back intact. Both places take the same
        // name: outbox becomes outbox_gone.
        QVERIFY(alter(u"ALTER TABLE %1 RENAME TO %1_gone"_s.arg(table)));
        const HttpResult result
            = server.request(method, path, body, body.isEmpty() ? server.authHeaders(session.accessToken) : keyOnly());
        // The table is put back before the reply is checked, because a failing check leaves the
        // function at once and the following rows would find the table still missing.
        QVERIFY(alter(u"ALTER TABLE %1_gone RENAME TO %1"_s.arg(table)));
        QCOMPARE(result.status, 503);
        QVERIFY(!result.body.contains("no such table")); // logged, never sent

        // On a failure the whole log is printed, which shows what was written instead.
        QTRY_VERIFY2(server.log().contains(logged), server.log().constData());
        const QByteArray log = server.log();
        // Neither the password nor either token of this session may turn up in the log, whichever
        // step failed.
        QVERIFY(!log.contains("secret-pass-1"));
        QVERIFY(!log.contains(session.accessToken.toLatin1()));
        QVERIFY(!log.contains(session.refreshToken.toLatin1()));
    }

    void signInFailuresUseTheClientTexts()
    {
        server.signUp(u"wrong@example.com"_s);
        // A wrong password and an unknown address must get the same answer, so a reply does not
        // tell which addresses have an account.
        for (const auto &[email, password] : {std::pair {u"wrong@example.com"_s, u"bad-password"_s},
                 std::pair {u"nobody@example.com"_s, u"secret-pass-1"_s}}) {
            const HttpResult result = passwordGrant(email, password);
            QCOMPARE(result.status, 400);
            const QJsonObject body = result.object();
            // The text is expected in both fields, error_description and message, so a client may
            // read either.
            QCOMPARE(body.value("error_description"_L1).toString(), u"Invalid login credentials"_s);
            QCOMPARE(body.value("message"_L1).toString(), u"Invalid login credentials"_s);
            QCOMPARE(body.value("error_code"_L1).toString(), u"invalid_credentials"_s);
            QVERIFY(!body.contains("access_token"_L1));
        }
        // The credentials are correct here and only the key is missing, so the 401 comes from the
        // key check and carries another text than a failed sign-in.
        const HttpResult noKey = server.request("POST", u"/auth/v1/token?grant_type=password"_s,
            QJsonDocument(QJsonObject {{"email"_L1, "wrong@example.com"_L1}, {"password"_L1, "secret-pass-1"_L1}})
                .toJson());
        QCOMPARE(noKey.status, 401);
        QCOMPARE(noKey.object().value("message"_L1).toString(), u"Invalid API key"_s);
    }

    void signInIsRateLimitedPerEmailWithoutJson()
    {
        // An address used by no other case on this server, since earlier attempts would count
        // towards its limit.
        server.signUp(u"limited@example.com"_s);
        int throttled = 0;
        // The limit per address book entry is not in play here: the server allows 20 sign-ins for
        // one e-mail, so of 25 attempts at least 5 must be throttled.
        for (int i = 0; i < 25; ++i) {
            const HttpResult result = passwordGrant(u"limited@example.com"_s, u"nope-nope"_s);
            if (result.status == 429) {
                ++throttled;
                QVERIFY(result.json().isNull()); // a plain-text body never ends a session
            }
        }
        QVERIFY(throttled >= 5);
    }

    // A storm of sign-ins with made-up addresses from eight clients: each client waits behind its
    // own earlier sign-ins only, so a crew member elsewhere signs in after a few turns, not after
    // the whole storm; each client has a few waiting at most, and the rest are refused at once.
    // Made-up addresses cost no hash, but their refusals are held as long as a check takes.
    void aSignInStormKeepsNobodyElseWaiting()
    {
        // A private server, so the storm does not use up the shared one's limits. Each client
        // address may have four sign-ins waiting.
        CloudTestServer stormy {{u"--password-queue-per-address"_s, u"4"_s}};
        // Has to come before start(), which hands the setup to the process.
        stormy.setChildSetup(onOneProcessor);
        QVERIFY(stormy.start());
        stormy.signUp(u"crew@example.com"_s);
        SignInFlights flights(stormy);
        QList<int> storm;
        // The 160 requests are spread over hosts 2 to 9, twenty each: i = 0 and i = 8 both leave
        // from host 2, i = 7 from host 9. The addresses and passwords all differ, so the limit per
        // e-mail stays out of it.
        for (int i = 0; i < 160; ++i)
            storm << flights.send(2 + i % 8, u"nobody-%1@example.com"_s.arg(i), u"guess-%1"_s.arg(i));
        // Sent last and from an address of its own. In one common queue it would be answered after
        // the whole storm.
        const int crew = flights.send(1, u"crew@example.com"_s, u"secret-pass-1"_s);
        QVERIFY(flights.land(120000));

        QCOMPARE(flights.status(crew), 200);
        QVERIFY(QJsonDocument::fromJson(flights.body(crew)).object().value("access_token"_L1).isString());
        // A 400 stands for a sign-in that got its turn and was turned down, a 429 for one refused
        // without a turn. The last arrival of each kind is kept for the comparison at the end.
        int hashed = 0, hashedBeforeCrew = 0, refused = 0, lastHashed = -1, lastRefused = -1;
        for (const int flight : storm) {
            if (flights.status(flight) == 400) {
                ++hashed;
                // Counts the storm sign-ins that were answered ahead of the crew member.
                hashedBeforeCrew += flights.arrival(flight) < flights.arrival(crew) ? 1 : 0;
                lastHashed = qMax(lastHashed, flights.arrival(flight));
            } else {
                QCOMPARE(flights.status(flight), 429);
                // Refusals must be plain text here too, not JSON.
                QVERIFY(QJsonDocument::fromJson(flights.body(flight)).isNull());
                ++refused;
                lastRefused = qMax(lastRefused, flights.arrival(flight));
            }
        }
        // Eight clients with four places each make 32 that get a turn; the other 128 are refused.
        QCOMPARE(hashed, 8 * 4);
        QCOMPARE(refused, 160 - 8 * 4);
        // One of each storming client's, and the one being hashed, at most.
        QVERIFY2(hashedBeforeCrew <= 8 + 1, qPrintable(u"%1 storm sign-ins answered first"_s.arg(hashedBeforeCrew)));
        // If refusals had queued with the rest, the last of them would come in after the last
        // sign-in that had a turn.
        QVERIFY2(lastRefused < lastHashed, "refusals waited for hashes");
    }

    // Sixteen crew members signing in at once behind one router: past the few the address may have
    // hashed at once they wait their turns, and every one of them signs in.
    void aCrewBehindOneRouterSignsIn()
    {
        // Runs with the default limits, since those are what a crew behind one router would meet.
        CloudTestServer crewed;
        crewed.setChildSetup(onOneProcessor);
        QVERIFY(crewed.start());
        for (int i = 0; i < 16; ++i)
            crewed.signUp(u"crew-%1@example.com"_s.arg(i));
        SignInFlights flights(crewed);
        QList<int> crew;
        // All sixteen leave from host 3, so the server sees a single client address.
        for (int i = 0; i < 16; ++i)
            crew << flights.send(3, u"crew-%1@example.com"_s.arg(i), u"secret-pass-1"_s);
        QVERIFY(flights.land(120000));
        for (const int member : crew) {
            // Neither a 429 nor a failed connection is acceptable for any of them.
            QCOMPARE(flights.status(member), 200);
            QVERIFY(QJsonDocument::fromJson(flights.body(member)).object().value("access_token"_L1).isString());
        }
    }

    // A throttled sign-in keeps its plain text (a session is never ended by it); a throttled sign-up
    // or recovery answers GoTrue's JSON, which its client shows as a rate limit.
    void throttledRepliesPerEndpoint()
    {
        // One sign-in per e-mail and three requests per address are low enough to reach both
        // limits with a handful of requests.
        CloudTestServer limited {{u"--sign-in-limit-per-email"_s, u"1"_s, u"--sign-in-limit-per-address"_s, u"3"_s}};
        QVERIFY(limited.start());
        limited.signUp(u"limited@example.com"_s); // the address's first
        // The whole reply is returned, because the cases differ in content type and body as well
        // as in status.
        const auto send = [&](const QString &path, const QJsonObject &body) {
            return limited.request("POST", path, QJsonDocument(body).toJson(),
                {{"apikey", limited.anonKey().toLatin1()}, {"Content-Type", "application/json"}});
        };
        const QJsonObject credentials {{"email"_L1, "limited@example.com"_L1}, {"password"_L1, "secret-pass-1"_L1}};
        QCOMPARE(send(u"/auth/v1/token?grant_type=password"_s, credentials).status, 200);
        // Correct credentials, so the refusal can only come from the limit. It still counts for
        // the address: the sign-up was the first, the accepted sign-in the second and this one the
        // third.
        const HttpResult signIn = send(u"/auth/v1/token?grant_type=password"_s, credentials); // the e-mail's second
        QCOMPARE(signIn.status, 429);
        QVERIFY(signIn.header("Content-Type").startsWith("text/plain"));
        // The body must not parse as JSON, whatever the content type says.
        QVERIFY(signIn.json().isNull());

        const QJsonObject newcomer {{"email"_L1, "newcomer@example.com"_L1}, {"password"_L1, "secret-pass-1"_L1}};
        // A new e-mail, so its own limit is untouched and it is the address that is over its
        // three.
        const HttpResult signUp = send(u"/auth/v1/signup"_s, newcomer); // the address's fourth
        QCOMPARE(send(u"/auth/v1/recover?redirect_to=corvanta://reset-password"_s,
                     QJsonObject {{"email"_L1, "limited@example.com"_L1}})
                     .status,
            200);
        // The first recovery is expected to pass although the address has used up its sign-ins;
        // repeating it for the same e-mail is what gets refused.
        const HttpResult recover = send(u"/auth/v1/recover?redirect_to=corvanta://reset-password"_s,
            QJsonObject {{"email"_L1, "limited@example.com"_L1}});
        for (const HttpResult &refused : {signUp, recover}) {
            QCOMPARE(refused.status, 429);
            QCOMPARE(refused.header("Content-Type"), QByteArray("application/json"));
            const QJsonObject body = refused.object();
            // The status is repeated as a number inside the body, next to a code and a readable
            // text.
            QCOMPARE(body.value("code"_L1).toInt(), 429);
            QCOMPARE(body.value("error_code"_L1).toString(), u"over_request_rate_limit"_s);
            QVERIFY(!body.value("msg"_L1).toString().isEmpty());
        }
    }

    // A sign-in over its client's rate limit is refused as it arrives, not when its turn comes.
    void theRateLimitIsCountedBeforeTheWait()
    {
        // Three sign-ins per address are allowed, so of ten sent at once three get a password
        // check and seven do not.
        CloudTestServer limited {{u"--sign-in-limit-per-address"_s, u"3"_s}};
        // On one processor the three checks run one after another, which leaves time for the
        // refusals to overtake them.
        limited.setChildSetup(onOneProcessor);
        QVERIFY(limited.start());
        SignInFlights flights(limited);
        QList<int> sent;
        // Each request names another e-mail, so only the limit per address can refuse it.
        for (int i = 0; i < 10; ++i)
            sent << flights.send(2, u"nobody-%1@example.com"_s.arg(i), u"guess"_s);
        QVERIFY(flights.land(60000));
        // 1000 lies above any arrival number ten flights can have, so the first refusal replaces
        // it.
        int lastHashed = -1, firstRefused = 1000, refused = 0;
        for (const int flight : sent) {
            if (flights.status(flight) == 429) {
                ++refused;
                firstRefused = qMin(firstRefused, flights.arrival(flight));
            } else {
                QCOMPARE(flights.status(flight), 400);
                lastHashed = qMax(lastHashed, flights.arrival(flight));
            }
        }
        QCOMPARE(refused, 7);
        // Had the refusals waited for their turn, even the first would have arrived after the last
        // checked sign-in.
        QVERIFY2(firstRefused < lastHashed, "the refusals waited for the hashes");
    }

    void refreshRotatesAndHonoursTheReuseWindow()
    {
        const TestSession session = server.signUp(u"rotate@example.com"_s);
        const HttpResult first = refreshGrant(session.refreshToken);
        QCOMPARE(first.status, 200);
        const QString second = first.object().value("refresh_token"_L1).toString();
        QVERIFY(!second.isEmpty());
        // A refresh must hand out a new token, not the one it was given.
        QVERIFY(second != session.refreshToken);

        // The retired token, used again at once, is answered with the session's newest token.
        const HttpResult retry = refreshGrant(session.refreshToken);
        QCOMPARE(retry.status, 200);
        // Getting the same token as the first answer means a client that lost that answer can
        // simply repeat the request and still hold the current token.
        QCOMPARE(retry.object().value("refresh_token"_L1).toString(), second);
        QVERIFY(retry.object().value("access_token"_L1).isString());

        QThread::msleep(2200); // past the one-second window of this server
        // The same request that was answered with 200 inside the window must now fail.
        const HttpResult late = refreshGrant(session.refreshToken);
        QCOMPARE(late.status, 400);
        QCOMPARE(late.object().value("error"_L1).toString(), u"invalid_grant"_s);
        QCOMPARE(late.object().value("error_description"_L1).toString(), u"Invalid Refresh Token"_s);
        // Reuse after the window ends the whole session.
        QCOMPARE(refreshGrant(second).status, 400);
        // A string that was never a token gets the same status as a retired one.
        QCOMPARE(refreshGrant(u"not-a-token"_s).status, 400);
    }

    void logoutRevokesTheSession()
    {
        const TestSession session = server.signUp(u"logout@example.com"_s);
        // Only the access token is sent; the server has to find the session from it.
        const HttpResult logout
            = server.request("POST", u"/auth/v1/logout"_s, {}, server.authHeaders(session.accessToken));
        QCOMPARE(logout.status, 204);
        // The refresh token must be dead although it was never used.
        QCOMPARE(refreshGrant(session.refreshToken).status, 400);
        // The access token has not expired yet, so this 401 shows that the server looks at the
        // session and not just at signature and expiry.
        QCOMPARE(server.get(u"vessels"_s, session.accessToken).status, 401);
        // Logging out with the anonymous key alone still answers 204.
        QCOMPARE(server.request("POST", u"/auth/v1/logout"_s, {}, server.authHeaders()).status, 204);
    }

    void recoveryWritesTheOutboxAndAllowListsTheRedirect()
    {
        server.signUp(u"forgot@example.com"_s);
        const QByteArray body = R"({"email":"forgot@example.com"})";
        // The application's own scheme is accepted as a redirect target, while the same request
        // with a foreign web address below must be refused.
        QCOMPARE(
            server.request("POST", u"/auth/v1/recover?redirect_to=corvanta://reset-password"_s, body, keyOnly()).status,
            200);
        QCOMPARE(
            server.request("POST", u"/auth/v1/recover?redirect_to=https://evil.example/x"_s, body, keyOnly()).status,
            400);
        // An address without an account is answered with 200 and an empty object, so the reply
        // does not reveal that it is unknown.
        const HttpResult unknown
            = server.request("POST", u"/auth/v1/recover"_s, R"({"email":"ghost@example.com"})", keyOnly());
        QCOMPARE(unknown.status, 200);
        QCOMPARE(unknown.body, QByteArray("{}"));
    }

    void updateUserChangesThePassword()
    {
        const TestSession session = server.signUp(u"change@example.com"_s);
        auto headers = server.authHeaders(session.accessToken);
        // Three characters are too short for a password. The refusal comes before the real change,
        // which then uses the same session.
        QCOMPARE(server.request("PUT", u"/auth/v1/user"_s, R"({"password":"abc"})", headers).status, 422);
        const HttpResult changed
            = server.request("PUT", u"/auth/v1/user"_s, R"({"password":"new-password-9"})", headers);
        QCOMPARE(changed.status, 200);
        QCOMPARE(changed.object().value("id"_L1).toString(), session.userId);
        // The new password must work and the old one must stop working, so the change replaces
        // rather than adds.
        QCOMPARE(passwordGrant(u"change@example.com"_s, u"new-password-9"_s).status, 200);
        QCOMPARE(passwordGrant(u"change@example.com"_s, u"secret-pass-1"_s).status, 400);
        // The bearer has three parts like a real token, but they hold nothing valid.
        const HttpResult bad
            = server.request("PUT", u"/auth/v1/user"_s, R"({"password":"whatever-1"})", server.authHeaders(u"x.y.z"_s));
        QCOMPARE(bad.status, 401);
        QCOMPARE(bad.object().value("message"_L1).toString(), u"Invalid token"_s);
    }

    void forgedAndExpiredTokensAreRefused_data()
    {
        // The number picks the forgery. Kinds 0 to 3 build a token in the switch; 4 and 5 have no
        // case there and replace the header afterwards.
        QTest::addColumn<int>("kind");
        QTest::newRow("wrong secret") << 0;
        QTest::newRow("expired") << 1;
        QTest::newRow("alg none") << 2;
        QTest::newRow("garbage") << 3;
        QTest::newRow("empty bearer") << 4;
        QTest::newRow("anonymous key") << 5;
    }
    void forgedAndExpiredTokensAreRefused()
    {
        QFETCH(int, kind);
        // Each row signs up an address of its own, such as forge0 and forge1, because a second
        // sign-up with the same address would be refused.
        const TestSession session = server.signUp(u"forge%1@example.com"_s.arg(kind));
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // The user exists and the expiry lies ten minutes ahead, so neither of these is the reason
        // when the signature is what is wrong.
        QJsonObject claims {{"sub"_L1, session.userId}, {"role"_L1, "authenticated"_L1}, {"exp"_L1, now + 600},
            {"email"_L1, session.email}};
        QString token;
        switch (kind) {
        case 0: token = makeToken("not-the-server-secret", claims); break;
        case 1:
            // Signed with the server's real secret, so the signature holds and the expiry five
            // seconds ago is what must be noticed.
            claims.insert("exp"_L1, now - 5);
            token = makeToken(server.secret(), claims);
            break;
        // The header says that no signature is needed and the token carries none; the server must
        // not take the token's word for it.
        case 2: token = makeToken(QByteArray(), claims, "none"); break;
        // Has the three parts of a token, but they do not decode to anything meaningful.
        case 3: token = u"abc.def.ghi"_s; break;
        }
        auto headers = server.authHeaders(token);
        // Index 3 is the Authorization entry of authHeaders(). With an empty token that helper
        // fills in the anonymous key, so a truly empty bearer has to be written here.
        if (kind == 4)
            headers[3].second = "Bearer ";
        // The anonymous key is a valid key for the apikey header, but it must not pass as a
        // signed-in user.
        if (kind == 5)
            headers[3].second = "Bearer " + server.anonKey().toLatin1();
        const HttpResult result = server.request("GET", u"/rest/v1/vessels"_s, {}, headers);
        QCOMPARE(result.status, 401);
        QVERIFY(!result.body.contains("23503"));
        // The path lies in the folder of the user named in the claims, so the refusal is about the
        // token and not about someone else's file.
        const HttpResult storage
            = server.request("GET", u"/storage/v1/object/task_photos/"_s + session.userId + u"/A/b.jpg"_s, {}, headers);
        QCOMPARE(storage.status, 401);
        // Table rows, stored files and procedure calls must each refuse the same bearer.
        QCOMPARE(server.request("POST", u"/rest/v1/rpc/bootstrap_own_account"_s, "{}", headers).status, 401);
    }

    void addUserFromTheCommandLine()
    {
        QByteArray output;
        // The password comes from standard input and its line end is not part of it. The server
        // keeps running meanwhile, and the sign-in that follows shows that it sees the new user
        // without a restart.
        QCOMPARE(server.runCommand({u"--add-user"_s, u"crew@example.com"_s}, "typed-password\n", &output), 0);
        QCOMPARE(passwordGrant(u"crew@example.com"_s, u"typed-password"_s).status, 200);

        // With no input the command makes up a password, writes it to a file and prints where.
        QCOMPARE(server.runCommand({u"--add-user"_s, u"mate@example.com"_s}, QByteArray(), &output), 0);
        const QByteArray marker = "password written to ";
        const qsizetype at = output.indexOf(marker);
        QVERIFY(at >= 0);
        // Everything after the marker is taken as the path, so the marker's line has to be the
        // last one printed.
        const QString path = QString::fromLocal8Bit(output.mid(at + marker.size()).trimmed());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The mask keeps just the read bits of group and others, and both must be off since the
        // file holds a password in plain text.
        QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        const QString generated = QString::fromUtf8(file.readAll().trimmed());
        // A lower bound on the length only; the sign-in below proves that the file holds the
        // password that was set.
        QVERIFY(generated.size() >= 16);
        QCOMPARE(passwordGrant(u"mate@example.com"_s, generated).status, 200);

        // Adding an address that exists must fail. Any non-zero result passes, including the -1 of
        // runCommand().
        QVERIFY(server.runCommand({u"--add-user"_s, u"crew@example.com"_s}, "another-one\n", &output) != 0);
    }
};

// Creates a QCoreApplication without a display, which the network classes and event loops need.
// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestAuth)
#include "tst_auth.moc"
