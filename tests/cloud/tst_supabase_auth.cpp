/*
 * Drives the Supabase auth client against a fake transport. A test queues replies or failures,
 * runs client calls to completion, and then checks the requests sent, the outcome and what the
 * session store holds. Replies are used up in the order they were queued, so the queue must follow
 * the order of the calls. The thread through the cases is when the stored session may change: a
 * successful sign-in or refresh replaces tokens, a refused refresh drops them, sign-out clears
 * everything, and other failures leave the store as it was.
 */
#include "CloudTestSupport.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Builds the body of a successful token reply. The two flags drop the refresh token or the user,
// the parts that the client must be able to do without.
QByteArray signInReply(const QString &token, bool withRefresh = true, bool withUser = true)
{
    QJsonObject reply {{u"access_token"_s, token}, {u"token_type"_s, u"bearer"_s}, {u"expires_in"_s, 3600}};
    if (withRefresh)
        reply.insert(u"refresh_token"_s, u"rt-new"_s);
    if (withUser)
        reply.insert(u"user"_s, QJsonObject {{u"id"_s, u"user-9"_s}, {u"email"_s, u"nine@example.com"_s}});
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}
} // namespace

class TestSupabaseAuth : public QObject {
    Q_OBJECT
private slots:
    void signInStoresTheSession();
    void signInWithoutUserTakesTheTokenSubject();
    void signInRefusals_data();
    void signInRefusals();
    void refreshWithoutTokenSendsNothing();
    void refreshRotatesOrKeepsTheRefreshToken();
    void refreshEndsTheSessionOnlyOnAnInvalidGrant_data();
    void refreshEndsTheSessionOnlyOnAnInvalidGrant();
    void concurrentRefreshesShareOneRequest();
    void signOutClearsTheStoreBeforeTellingTheServer();
    void offlineSignOutStillSignsOut();
    void passwordOperations();
    void autoRefreshRefreshesAtOnceAndReplacesItsTimer();
    void signUpChecksTheReply();
};

void TestSupabaseAuth::signInStoresTheSession()
{
    ClientFixture f;
    const QString token = tokenFor(u"user-9"_s);
    f.transport->reply(200, signInReply(token));
    // Has to exist before the call, since it collects the log lines written while it is alive.
    SyncLines log;
    const auto outcome = run(f.client->signIn(u"Nine@Example.com "_s, u"secret pass"_s));
    QVERIFY(!outcome.error);
    const HttpRequest &sent = f.transport->requests.at(0);
    QCOMPARE(sent.url.toString(), u"http://cloud.test/auth/v1/token?grant_type=password"_s);
    QCOMPARE(sent.header("apikey"), std::optional<QByteArray>("anon-key"));
    // At sign-in there is no user token yet, so the request is identified by the apikey header
    // alone.
    QVERIFY(!sent.header("Authorization"));
    // The address goes out exactly as typed, with its capitals and trailing space. The one stored
    // afterwards is the lower-case address from the reply, not the typed one.
    QCOMPARE(QJsonDocument::fromJson(sent.body).object(),
        (QJsonObject {{u"email"_s, u"Nine@Example.com "_s}, {u"password"_s, u"secret pass"_s}}));
    QCOMPARE(f.store->accessToken(), std::optional<QString>(token));
    QCOMPARE(f.store->refreshToken(), std::optional<QString>(u"rt-new"_s));
    QCOMPARE(f.store->userID(), std::optional<QString>(u"user-9"_s));
    QCOMPARE(f.store->userEmail(), std::optional<QString>(u"nine@example.com"_s));
    QCOMPARE(outcome.value->token_type, std::optional<QString>(u"bearer"_s));
    QCOMPARE(outcome.value->expires_in, std::optional<qint64>(3600));
    QVERIFY(log.contains(u"✅ Signed in — userID: user-9, email: nine@example.com"_s));
    // The log may name the user and the address, but no line may contain the access token or the
    // password.
    for (const QString &line : log.lines)
        QVERIFY2(!line.contains(token) && !line.contains(u"secret pass"_s), qPrintable(line));
}

void TestSupabaseAuth::signInWithoutUserTakesTheTokenSubject()
{
    ClientFixture f;
    // Starts with another user's session in the store, so leftovers from it would show after the
    // new sign-in.
    f.signedIn(u"old"_s);
    f.transport->reply(200, signInReply(tokenFor(u"from-sub"_s), false, false));
    QVERIFY(!run(f.client->signIn(u"a@b.c"_s, u"pw"_s)).error);
    // The reply has no user object, so the id is taken from the subject inside the access token.
    QCOMPARE(f.store->userID(), std::optional<QString>(u"from-sub"_s));
    // The earlier user's address must go too, or it would stand beside the new user's id.
    QVERIFY(!f.store->userEmail());
    QVERIFY(!f.store->refreshToken()); // no refresh token in the reply: the old one is gone
    const auto refresh = run(f.client->refreshSession());
    QCOMPARE(errorOf<SBError>(refresh.error)->kind(), SBError::Kind::notAuthenticated);
    // Still one request, the sign-in itself: a refresh without a refresh token fails before
    // anything is sent.
    QCOMPARE(f.transport->requests.size(), 1);
}

void TestSupabaseAuth::signInRefusals_data()
{
    QTest::addColumn<QByteArray>("body");
    // The code the client reports, not the HTTP status, which is 400 for each case. -1 stands for
    // a body that is no JSON and ends in a decoding error.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Holds both texts, which settles their rank: error_description comes first, then message,
    // then the fixed "No access token".
    QTest::newRow("error_description") << QByteArray(
        R"({"error":"invalid_grant","error_description":"Invalid login credentials","message":"m"})")
                                       << 401 << u"Invalid login credentials"_s;
    QTest::newRow("message only") << QByteArray(R"({"message":"Email not confirmed"})") << 401
                                  << u"Email not confirmed"_s;
    QTest::newRow("neither") << QByteArray(R"({"error_code":"x"})") << 401 << u"No access token"_s;
    // Valid JSON of the wrong shape. It gets code 0 and a text of its own, apart from both the 401
    // refusals and the decoding error.
    QTest::newRow("array") << QByteArray("[]") << 0 << u"Invalid JSON response"_s;
    QTest::newRow("not json") << QByteArray("<html>") << -1 << QString();
}

void TestSupabaseAuth::signInRefusals()
{
    QFETCH(QByteArray, body);
    QFETCH(int, code);
    QFETCH(QString, message);
    ClientFixture f;
    // A failed sign-in must not disturb the session already there. The checks at the end look for
    // this user and the fixture's refresh token rt-1.
    f.signedIn(u"earlier"_s);
    f.transport->reply(400, body);
    const auto outcome = run(f.client->signIn(u"a@b.c"_s, u"pw"_s));
    if (code < 0) {
        QVERIFY(errorOf<CloudDecodingError>(outcome.error));
    } else {
        const auto error = errorOf<SBError>(outcome.error);
        QVERIFY(error);
        QCOMPARE(error->code(), code);
        QCOMPARE(error->message(), message);
    }
    QCOMPARE(f.store->userID(), std::optional<QString>(u"earlier"_s));
    QCOMPARE(f.store->refreshToken(), std::optional<QString>(u"rt-1"_s));
}

void TestSupabaseAuth::refreshWithoutTokenSendsNothing()
{
    ClientFixture f;
    const auto outcome = run(f.client->refreshSession());
    QCOMPARE(errorOf<SBError>(outcome.error)->errorDescription(), u"Not signed in."_s);
    QVERIFY(f.transport->requests.isEmpty());
    // Lets the event loop run once, so that a notice posted during the call would be delivered
    // before the count is read.
    QTest::qWait(0);
    QCOMPARE(f.sessionExpiredPosts(), 0);
}

void TestSupabaseAuth::refreshRotatesOrKeepsTheRefreshToken()
{
    ClientFixture f;
    f.signedIn();
    f.transport->reply(200, R"({"access_token":"a2","refresh_token":"rt-2","expires_in":3600})");
    // The second reply brings no refresh token, so rt-2 from the first must stay in place while
    // the access token moves on to a3.
    f.transport->reply(200, R"({"access_token":"a3"})");
    SyncLines log;
    QVERIFY(!run(f.client->refreshSession()).error);
    QCOMPARE(QJsonDocument::fromJson(f.transport->requests.at(0).body).object(),
        (QJsonObject {{u"refresh_token"_s, u"rt-1"_s}}));
    QCOMPARE(f.transport->requests.at(0).url.toString(), u"http://cloud.test/auth/v1/token?grant_type=refresh_token"_s);
    QCOMPARE(f.store->refreshToken(), std::optional<QString>(u"rt-2"_s));
    QVERIFY(!run(f.client->refreshSession()).error);
    QCOMPARE(f.store->accessToken(), std::optional<QString>(u"a3"_s));
    QCOMPARE(f.store->refreshToken(), std::optional<QString>(u"rt-2"_s));
    // The second reply also lacks expires_in, which the log shows as a question mark.
    QCOMPARE(log.lines, (QStringList {u"🔑 Token refreshed, expires in 3600"_s, u"🔑 Token refreshed, expires in ?"_s}));
}

// Two replies end the session: a 400 that says invalid_grant, and a 401 whatever its body says.
// Busy, rate limited or failing servers say nothing about the token, so the session outlives them.
void TestSupabaseAuth::refreshEndsTheSessionOnlyOnAnInvalidGrant_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("endsSession");
    QTest::addColumn<int>("errorCode"); // -1: a decoding error
    const QByteArray invalid = R"({"error":"invalid_grant","error_description":"Invalid Refresh Token"})";
    // The HTTP status 400 reaches the caller as code 401, the same as a real 401. The refusals
    // that keep the session report their own status, such as 429.
    QTest::newRow("400 invalid grant") << 400 << invalid << true << 401;
    QTest::newRow("401") << 401 << QByteArray(R"({"message":"bad"})") << true << 401;
    QTest::newRow("503 html page") << 503 << QByteArray("<html>busy</html>") << false << -1;
    QTest::newRow("429 json") << 429 << QByteArray(R"({"message":"rate limited"})") << false << 429;
    QTest::newRow("500 json") << 500 << QByteArray(R"({"message":"oops"})") << false << 500;
}

void TestSupabaseAuth::refreshEndsTheSessionOnlyOnAnInvalidGrant()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, endsSession);
    QFETCH(int, errorCode);
    ClientFixture f;
    f.signedIn();
    f.transport->reply(status, body);
    const auto outcome = run(f.client->refreshSession());
    if (errorCode < 0) {
        QVERIFY(errorOf<CloudDecodingError>(outcome.error));
    } else {
        QCOMPARE(errorOf<SBError>(outcome.error)->code(), errorCode);
    }
    if (endsSession)
        QCOMPARE(errorOf<SBError>(outcome.error)->message(), u"Could not refresh token"_s);
    // Negating the optional gives true when the token is gone, so each line covers both outcomes:
    // tokens dropped or tokens kept.
    QCOMPARE(!f.store->accessToken(), endsSession);
    QCOMPARE(!f.store->refreshToken(), endsSession);
    // The user's id and address stay even when the session ends; only signing out removes them.
    QCOMPARE(f.store->userID(), std::optional<QString>(u"user-1"_s));
    QCOMPARE(f.store->userEmail(), std::optional<QString>(u"crew@example.com"_s));
    QTest::qWait(0);
    QCOMPARE(f.sessionExpiredPosts(), endsSession ? 1 : 0);
}

void TestSupabaseAuth::concurrentRefreshesShareOneRequest()
{
    ClientFixture f;
    f.signedIn();
    // Keeps the reply back, so the first refresh is still under way when the second starts.
    // Without it the calls might run one after the other and prove nothing about sharing.
    f.transport->hold();
    f.transport->reply(200, R"({"access_token":"a2","refresh_token":"rt-2"})");
    VoidOutcome first, second;
    bool firstDone = false, secondDone = false;
    // Wraps a refresh so that its exception and its end can be looked at later. The lambda
    // captures nothing and takes pointers as parameters, because a coroutine copies its parameters
    // into its own frame, while captures would live in the lambda object.
    auto start = [](QCoro::Task<> task, VoidOutcome *out, bool *done) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            out->error = std::current_exception();
        }
        *done = true;
    };
    auto a = start(f.client->refreshSession(), &first, &firstDone);
    auto b = start(f.client->refreshSession(), &second, &secondDone);
    // QCoro tasks start running as soon as they are created, so by now both calls have begun, and
    // one request has gone out for the two.
    QCOMPARE(f.transport->requests.size(), 1);
    f.transport->release();
    QTRY_VERIFY(firstDone && secondDone);
    QVERIFY(!first.error && !second.error);
    QCOMPARE(f.transport->requests.size(), 1);
    QCOMPARE(f.store->refreshToken(), std::optional<QString>(u"rt-2"_s));

    // A refusal is shared as well: both callers get it, the session ends once.
    f.transport->hold();
    f.transport->reply(400, R"({"error":"invalid_grant"})");
    // Must be reset, or the wait below would succeed at once on the values left from the first
    // round.
    firstDone = secondDone = false;
    auto c = start(f.client->refreshSession(), &first, &firstDone);
    auto d = start(f.client->refreshSession(), &second, &secondDone);
    f.transport->release();
    QTRY_VERIFY(firstDone && secondDone);
    QCOMPARE(errorOf<SBError>(first.error)->code(), 401);
    QCOMPARE(errorOf<SBError>(second.error)->code(), 401);
    // One request for each round, so two in total for four calls.
    QCOMPARE(f.transport->requests.size(), 2);
    QTRY_COMPARE(f.sessionExpiredPosts(), 1);
}

void TestSupabaseAuth::signOutClearsTheStoreBeforeTellingTheServer()
{
    ClientFixture f;
    f.signedIn();
    // Copied before signing out, because the store no longer has it by the time the header is
    // checked.
    const QString token = *f.store->accessToken();
    bool storeEmptyWhenSent = false;
    // The function runs at the moment the request is sent, which is the one point where the order
    // of clearing and sending can be seen.
    f.transport->answer([&](const HttpRequest &) {
        storeEmptyWhenSent
            = !f.store->accessToken() && !f.store->refreshToken() && !f.store->userID() && !f.store->userEmail();
        // The server's 401 does not make signing out fail, and it is not announced as an expired
        // session either, since the user asked to leave.
        return HttpReply {401, R"({"message":"expired"})", true};
    });
    QVERIFY(!run(f.client->signOut()).error);
    QVERIFY(storeEmptyWhenSent);
    const HttpRequest &sent = f.transport->requests.at(0);
    QCOMPARE(sent.url.toString(), u"http://cloud.test/auth/v1/logout"_s);
    // The request still carries the old token although the store was already empty, so the client
    // has to read it before clearing.
    QCOMPARE(sent.header("Authorization"), std::optional<QByteArray>("Bearer " + token.toUtf8()));
    QCOMPARE(sent.header("apikey"), std::optional<QByteArray>("anon-key"));
    QVERIFY(sent.body.isEmpty());
    QTest::qWait(0);
    QCOMPARE(f.sessionExpiredPosts(), 0);
}

void TestSupabaseAuth::offlineSignOutStillSignsOut()
{
    ClientFixture f;
    f.signedIn();
    f.transport->fail(TransportError::Kind::other, u"offline"_s);
    const auto outcome = run(f.client->signOut());
    // The caller is told about the transport failure, yet the local session is gone all the same.
    QVERIFY(errorOf<TransportError>(outcome.error));
    QVERIFY(!f.store->accessToken());
    QVERIFY(!f.store->userID());
    QVERIFY(!f.client->isAuthenticated());
}

void TestSupabaseAuth::passwordOperations()
{
    ClientFixture f;
    // Reset e-mail: only 200 succeeds; the redirect keeps its colon and slashes.
    f.transport->reply(200, "{}");
    f.transport->reply(204);
    f.transport->reply(429, "slow down");
    QVERIFY(!run(f.client->sendPasswordReset(u"a@b.c"_s)).error);
    QCOMPARE(f.transport->requests.at(0).url.toString(QUrl::FullyEncoded),
        u"http://cloud.test/auth/v1/recover?redirect_to=corvanta://reset-password"_s);
    // Consumes the 204 and then the 429. Both give the same fixed message with code 0, and neither
    // the status nor the server's text is passed on.
    for (int i = 0; i < 2; ++i) {
        const auto refused = run(f.client->sendPasswordReset(u"a@b.c"_s));
        QCOMPARE(errorOf<SBError>(refused.error)->errorDescription(), u"Server error 0: Failed to send reset email"_s);
    }

    // New password from a link: the recovery token is the bearer; the store is left alone.
    f.transport->requests.clear();
    f.transport->reply(200, "{}");
    // For this refusal the server's own message is shown to the caller. The HTML page queued next
    // has none to offer, so that call falls back to "Failed".
    f.transport->reply(422, R"({"error_code":"weak_password","message":"Password should be at least 6 characters."})");
    f.transport->reply(500, "<html>");
    QVERIFY(!run(f.client->updatePassword(u"recovery"_s, u"new password"_s)).error);
    QCOMPARE(f.transport->requests.at(0).method, QByteArray("PUT"));
    QCOMPARE(f.transport->requests.at(0).header("Authorization"), std::optional<QByteArray>("Bearer recovery"));
    QCOMPARE(errorOf<SBError>(run(f.client->updatePassword(u"r"_s, u"p"_s)).error)->message(),
        u"Password should be at least 6 characters."_s);
    QCOMPARE(errorOf<SBError>(run(f.client->updatePassword(u"r"_s, u"p"_s)).error)->message(), u"Failed"_s);
    // The recovery token was used as the bearer only; it does not become a session.
    QVERIFY(!f.store->accessToken());

    // Change while signed out sends nothing; signed in, the stored token is the bearer.
    f.transport->requests.clear();
    QCOMPARE(errorOf<SBError>(run(f.client->changePassword(u"p"_s)).error)->kind(), SBError::Kind::notAuthenticated);
    QVERIFY(f.transport->requests.isEmpty());
    f.signedIn();
    f.transport->reply(200, "{}");
    QVERIFY(!run(f.client->changePassword(u"p2"_s)).error);
    QCOMPARE(f.transport->requests.at(0).header("Authorization"),
        std::optional<QByteArray>("Bearer " + f.store->accessToken()->toUtf8()));
}

void TestSupabaseAuth::autoRefreshRefreshesAtOnceAndReplacesItsTimer()
{
    ClientFixture f;
    f.signedIn();
    f.transport->reply(200, R"({"access_token":"a2"})");
    f.client->startAutoRefresh();
    // The request goes out on starting, long before the timer could fire for the first time.
    QTRY_COMPARE(f.transport->requests.size(), 1);
    QTimer *first = f.client->refreshTimer();
    QVERIFY(first && first->isActive());
    // In milliseconds: 2700 seconds are 45 minutes, which is well inside the 3600 seconds that the
    // token replies in these tests allow.
    QCOMPARE(first->interval(), 2700 * 1000);
    // Waits again, because the request is counted when sent and the store changes only after the
    // reply has been handled.
    QTRY_COMPARE(f.store->accessToken(), std::optional<QString>(u"a2"_s));

    // A failed refresh is discarded; a second start replaces the timer.
    f.transport->reply(503, "<html>");
    f.client->startAutoRefresh();
    QTRY_COMPARE(f.transport->requests.size(), 2);
    // The timer is asked for anew: the pointer taken earlier belongs to the first start and must
    // not be used after the second one replaced it.
    QVERIFY(f.client->refreshTimer() && f.client->refreshTimer()->isActive());
    QCOMPARE(f.store->accessToken(), std::optional<QString>(u"a2"_s));
}

// Three calls meet three queued replies: an accepted account, a refusal, and a success whose body
// does not fit.
void TestSupabaseAuth::signUpChecksTheReply()
{
    ClientFixture f;
    f.transport->reply(200, R"({"id":"u1","email":"a@b.c","access_token":"tok"})");
    f.transport->reply(422, R"({"error_code":"user_already_exists","message":"User already registered"})");
    f.transport->reply(200, R"({"expires_in":"soon"})");
    SyncLines log;
    const auto created = run(f.client->signUp(u"a@b.c"_s, u"pw123456"_s));
    QVERIFY(!created.error);
    QCOMPARE(f.transport->requests.at(0).url.toString(), u"http://cloud.test/auth/v1/signup"_s);
    QVERIFY(!f.store->accessToken()); // sign-up stores nothing
    QVERIFY(log.contains(u"🔐 Auth request to: http://cloud.test/auth/v1/signup"_s));
    // Logs the names of the reply's members in alphabetical order, never their values.
    QVERIFY(log.contains(u"🔐 Response keys: [\"access_token\", \"email\", \"id\"]"_s));
    QVERIFY(log.contains(u"🔐 Has access_token: true"_s));
    // Looks for the value with its quotes, because a bare tok is also part of the key
    // access_token, which the log is allowed to show.
    for (const QString &line : log.lines)
        QVERIFY2(!line.contains(u"\"tok\""_s), qPrintable(line));
    const auto duplicate = run(f.client->signUp(u"a@b.c"_s, u"pw"_s));
    // Sign-up passes on the HTTP status and the raw body, unlike sign-in, which picks one message
    // out of it.
    QCOMPARE(errorOf<SBError>(duplicate.error)->errorDescription(),
        uR"(Server error 422: {"error_code":"user_already_exists","message":"User already registered"})"_s);
    // Status 200 is not enough: expires_in holds a text where a number is needed, so the reply is
    // refused as undecodable.
    QVERIFY(errorOf<CloudDecodingError>(run(f.client->signUp(u"a@b.c"_s, u"pw"_s)).error));
}

// Runs under a QCoreApplication without a display. The event loop it provides is still needed for
// the timer and the waits above.
QTEST_GUILESS_MAIN(TestSupabaseAuth)
#include "tst_supabase_auth.moc"
