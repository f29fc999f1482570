/*
 * Checks the parts of the cloud client one by one: request headers, the judging of replies, token
 * reading and expiry, retries, the real transport, query text, token masking and the session
 * store. Most tests build a ClientFixture, whose store holds the session and whose transport hands
 * out replies queued beforehand and records each request, so replies must be queued before the
 * call that uses them. A slot ending in _data fills a table, and Qt runs the slot without that
 * ending once for each row. Calls that work asynchronously go through run(), which gives back an
 * outcome with either a value or an error.
 */
#include "CloudTestSupport.h"

#include "cloud/AuthResponse.h"
#include "cloud/CloudDecodingError.h"
#include "cloud/JwtPayload.h"
#include "cloud/NetworkTransport.h"
#include "cloud/RestQuery.h"
#include "cloud/StorageError.h"
#include "cloud/TransportError.h"
#include "cloud/sync/SyncErrors.h"
#include "model/Clock.h"
#include "platform/support/LoopbackHttpServer.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// Lets an exception_ptr be the type of a table column, so that one table can carry errors of
// different classes.
Q_DECLARE_METATYPE(std::exception_ptr)

class TestSupabaseCore : public QObject {
    Q_OBJECT
private slots:
    void authHeadersFollowTheStoredToken();
    void checkResponsePassesBelow400_data();
    void checkResponsePassesBelow400();
    void checkResponseRefusalTexts_data();
    void checkResponseRefusalTexts();
    void foreignKeySignOutOnlyForTheUserKey_data();
    void foreignKeySignOutOnlyForTheUserKey();
    void errorsDescribeThemselvesThroughTheBase_data();
    void errorsDescribeThemselvesThroughTheBase();
    void tokenPayloadReading_data();
    void tokenPayloadReading();
    void expiryMargin_data();
    void expiryMargin();
    void isAuthenticatedFillsTheUserID();
    void authResponseReading();
    void retryRepeatsTimeoutsWithGrowingWaits();
    void retryStopsAtOtherFailures();
    void retryReturnsAnyHttpReply();
    void largeBodiesArriveWhole();
    void filterValuesAreEncoded();
    void tokensAreMaskedInReplyText();
    void legacyTokenMovesIntoTheSecretStore();
};

// The bearer follows the store at each call and is not fixed when the client is built. With no
// token the anon key takes its place, while a stored empty token still counts as a token and gives
// "Bearer " with nothing behind it.
void TestSupabaseCore::authHeadersFollowTheStoredToken()
{
    ClientFixture f;
    // Asks the client for new headers at every call, so each comparison sees the token written
    // just before it. The fallback "missing" equals none of the expected values, so an absent
    // header fails the comparison.
    auto authorization = [&f] {
        for (const auto &[name, value] : f.client->authHeaders())
            if (name == "Authorization")
                return value;
        return QByteArray("missing");
    };
    const auto headers = f.client->authHeaders();
    QCOMPARE(headers.size(), 4);
    QCOMPARE(headers.at(0), (SupabaseClient::Header {"apikey", "anon-key"}));
    QCOMPARE(authorization(), QByteArray("Bearer anon-key"));
    f.store->write(SessionStore::accessTokenKey, QString());
    QCOMPARE(authorization(), QByteArray("Bearer "));
    f.store->write(SessionStore::accessTokenKey, u"tok"_s);
    QCOMPARE(authorization(), QByteArray("Bearer tok"));
}

// 399 is the last status that passes; the refusals start at 400. A reply that is not HTTP has
// status 0 and passes as well.
void TestSupabaseCore::checkResponsePassesBelow400_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("isHttp");
    QTest::newRow("200") << 200 << true;
    QTest::newRow("302") << 302 << true;
    QTest::newRow("304") << 304 << true;
    QTest::newRow("399") << 399 << true;
    QTest::newRow("not http") << 0 << false;
}

void TestSupabaseCore::checkResponsePassesBelow400()
{
    QFETCH(int, status);
    QFETCH(bool, isHttp);
    ClientFixture f;
    // The body holds markers of a foreign key refusal, yet nothing may happen, because the status
    // is judged first. There is nothing to compare: the row passes if no exception leaves
    // checkResponse.
    f.client->checkResponse(HttpReply {status, "23503 user_id", isHttp});
}

void TestSupabaseCore::checkResponseRefusalTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("description");
    QTest::newRow("400") << 400 << QByteArray("bad") << u"Server error 400: bad"_s;
    QTest::newRow("404 empty") << 404 << QByteArray() << u"Server error 404: "_s;
    // The bytes ff fe 80 are not valid UTF-8, so the text falls back to "Unknown error". The empty
    // body above is valid text and leaves nothing after the colon.
    QTest::newRow("500 not utf-8") << 500 << QByteArray("\xff\xfe\x80") << u"Server error 500: Unknown error"_s;
}

void TestSupabaseCore::checkResponseRefusalTexts()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, description);
    ClientFixture f;
    try {
        f.client->checkResponse(HttpReply {status, body, true});
        // Reached only when checkResponse returns normally, so a missing exception cannot pass
        // unnoticed.
        QFAIL("no error thrown");
    } catch (const SBError &e) {
        QCOMPARE(e.code(), status);
        QCOMPARE(e.errorDescription(), description);
    }
}

void TestSupabaseCore::foreignKeySignOutOnlyForTheUserKey_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("endsSession");
    // The raw pieces join into one JSON object: a foreign key refusal whose details and constraint
    // name both point at user_id.
    const QByteArray userKey = R"({"code":"23503","details":"Key (user_id)=(u) is not present in table \"users\".",)"
                               R"("hint":null,"message":"insert or update on table \"vessels\" violates foreign key )"
                               R"(constraint \"vessels_user_id_fkey\""})";
    QTest::newRow("user foreign key") << 409 << userKey << true;
    QTest::newRow("same body with 201") << 201 << userKey << false;
    // The code is the same, but the constraint concerns task_id, so the user still exists as far
    // as this reply tells and the session stays.
    QTest::newRow("other foreign key")
        << 409
        << QByteArray(R"({"code":"23503","message":"violates foreign key constraint \"service_logs_task_id_fkey\""})")
        << false;
    // All the marker words are here, but the body is not a JSON object with a code. Searching the
    // plain text for them would end a session because of what somebody wrote in a note.
    QTest::newRow("a note holding the markers")
        << 400 << QByteArray("note: 23503 user_id_fkey not present in table") << false;
    QTest::newRow("other code") << 409 << QByteArray(R"({"code":"23505","message":"user_id duplicate"})") << false;
}

// When the session ends, both tokens and the user id go, but the email stays. The error itself is
// the same as for any other refusal: the code is the status and the message is the whole body.
void TestSupabaseCore::foreignKeySignOutOnlyForTheUserKey()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, endsSession);
    ClientFixture f;
    f.signedIn();
    // Kept outside the try block so that the checks below run whether or not something was thrown;
    // the row with 201 must not throw.
    std::optional<SBError> error;
    try {
        f.client->checkResponse(HttpReply {status, body, true});
    } catch (const SBError &e) {
        error = e;
    }
    QCOMPARE(error.has_value(), status >= 400);
    if (error) {
        QCOMPARE(error->code(), status);
        QCOMPARE(error->message(), QString::fromUtf8(body));
    }
    // A removed entry reads as no value. The three entries must go together or stay together, so
    // each is compared with the same flag.
    QCOMPARE(!f.store->accessToken(), endsSession);
    QCOMPARE(!f.store->refreshToken(), endsSession);
    QCOMPARE(!f.store->userID(), endsSession);
    QCOMPARE(f.store->userEmail(), std::optional<QString>(u"crew@example.com"_s));
    QCOMPARE(f.sessionExpiredPosts(), 0); // posted later, from the event loop
    // Lets the event loop run once so that a posted notice is delivered. Without this the count
    // would still be 0 in the row that ends the session.
    QTest::qWait(0);
    QCOMPARE(f.sessionExpiredPosts(), endsSession ? 1 : 0);
}

void TestSupabaseCore::errorsDescribeThemselvesThroughTheBase_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("description");
    // The auto parameter keeps the concrete class of each error, so make_exception_ptr stores the
    // whole object and rethrowing it brings back that class, not a bare CloudError.
    const auto row = [](const char *name, auto error, const QString &description) {
        QTest::newRow(name) << std::make_exception_ptr(error) << description;
    };
    row("not signed in", SBError::notAuthenticated(), u"Not signed in."_s);
    row("refused", SBError::serverError(409, uR"({"message":"duplicate key"})"_s),
        uR"(Server error 409: {"message":"duplicate key"})"_s);
    // Zero and negative codes are no HTTP statuses, but they appear in the text unchanged.
    row("refused without a status", SBError::serverError(0, u"Failed"_s), u"Server error 0: Failed"_s);
    row("refused with a negative code", SBError::serverError(-1, u"x"_s), u"Server error -1: x"_s);
    row("upload", StorageError::uploadFailed(413, u"Payload too large"_s), u"Upload failed (413): Payload too large"_s);
    row("download", StorageError::downloadFailed(404), u"Download failed (404)."_s);
    row("storage without a user", StorageError::notAuthenticated(), u"You must be signed in to manage files."_s);
    row("storage address", StorageError::badURL(), u"Invalid storage URL."_s);
    row("time-out", TransportError(TransportError::Kind::timedOut, u"The request timed out."_s, 5),
        u"The request timed out."_s);
    // what() gives bytes, which the test reads back as UTF-8, so accents and the long dash must
    // survive the way there and back.
    row("no connection, not ASCII", TransportError(TransportError::Kind::other, u"Hôte introuvable — réessayez"_s),
        u"Hôte introuvable — réessayez"_s);
    row("decoding", CloudDecodingError(u"[2] due_date: not a date"_s), u"[2] due_date: not a date"_s);
    row("step time-out", SyncTimeoutError(u"calevents"_s, u"60s"_s), u"calevents timed out after 60s"_s);
    row("step left records", SyncStepError(u"task 2 not sent: refused"_s), u"task 2 not sent: refused"_s);
}

// Each kind of cloud error gives its text through the base, the same as what(), and that text is
// the one the sync status collects.
void TestSupabaseCore::errorsDescribeThemselvesThroughTheBase()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, description);
    try {
        // Catching by the base after the rethrow shows that the class derives from CloudError.
        // Anything else ends in the catch-all and fails.
        std::rethrow_exception(error);
    } catch (const CloudError &e) {
        QCOMPARE(e.errorDescription(), description);
        QCOMPARE(QString::fromUtf8(e.what()), description);
    } catch (...) {
        QFAIL("not a cloud error");
    }
    QCOMPARE(syncErrorDescription(error), description);
}

void TestSupabaseCore::tokenPayloadReading_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("userID"); // empty: none
    const QString good = tokenFor(u"abc"_s);
    // The good token is cut at its dots into three pieces. The rows below put it together again
    // with one thing changed, so only that change can be the reason for a refusal.
    const QStringList parts = good.split(u'.');
    QTest::newRow("good") << good << u"abc"_s;
    QTest::newRow("two pieces") << parts.mid(0, 2).join(u'.') << QString();
    QTest::newRow("four pieces") << good + u".x"_s << QString();
    // Base64 works in groups of four characters. Five characters leave a single one over, which
    // cannot hold a whole byte.
    QTest::newRow("length leaves one over") << parts.at(0) + u".abcde."_s + parts.at(2) << QString();
    // The dollar sign is not in the base64 alphabet. A lenient decoder would skip it and carry on,
    // but here the token must give no id.
    QTest::newRow("not base64") << parts.at(0) + u".ab$d."_s + parts.at(2) << QString();
    // This payload decodes well and is valid JSON, but it is an array and so has no "sub" to read.
    QTest::newRow("array payload") << u"h."_s + QString::fromLatin1(QByteArray("[1]").toBase64()) + u".s"_s
                                   << QString();
    QTest::newRow("sub not a text") << makeToken(QJsonObject {{u"sub"_s, 5}}) << QString();
}

void TestSupabaseCore::tokenPayloadReading()
{
    QFETCH(QString, token);
    QFETCH(QString, userID);
    const auto read = userIDFromToken(token);
    // A token without a readable id gives no value, which becomes the empty string the table uses
    // for "none".
    QCOMPARE(read.value_or(QString()), userID);
}

// A token counts as expired once less than 300 seconds remain. For exp 1800000000 the limit is
// 1799999700: at that very second it is still good, one second later it is not.
void TestSupabaseCore::expiryMargin_data()
{
    QTest::addColumn<QJsonValue>("exp");
    QTest::addColumn<double>("secondsFromNow"); // the moment of the check relative to exp - 300
    QTest::addColumn<bool>("expired");
    QTest::newRow("exactly at the margin") << QJsonValue(1'800'000'000) << 0.0 << false;
    QTest::newRow("one second later") << QJsonValue(1'800'000'000) << 1.0 << true;
    QTest::newRow("one second before") << QJsonValue(1'800'000'000) << -1.0 << false;
    // The limit is 1799999700.5 and the moment checked is 1799999700.25, so the token is still
    // good. With exp cut to whole seconds the limit would be 1799999700 and the token would
    // already be expired.
    QTest::newRow("fraction counts") << QJsonValue(1'800'000'000.5) << 0.25 << false;
    // An exp written as text is not taken as a number. The token counts as expired although the
    // moment lies 1000 seconds before the limit.
    QTest::newRow("exp as text") << QJsonValue(u"1800000000"_s) << -1000.0 << true;
}

void TestSupabaseCore::expiryMargin()
{
    QFETCH(QJsonValue, exp);
    QFETCH(double, secondsFromNow);
    QFETCH(bool, expired);
    ClientFixture f;
    QVERIFY(f.client->isTokenExpired()); // no token
    f.store->write(SessionStore::accessTokenKey, makeToken(QJsonObject {{u"sub"_s, u"u"_s}, {u"exp"_s, exp}}));
    // Counted from the whole number 1800000000, not from the row's exp, and in milliseconds so
    // that fractions survive. For 1.0 this gives 1799999701000.
    const qint64 momentMs = qint64((1'800'000'000.0 - 300 + secondsFromNow) * 1000);
    // The expected results hold only if isTokenExpired takes the time from Clock and not straight
    // from the system.
    Clock::Override clock(QDateTime::fromMSecsSinceEpoch(momentMs, Qt::UTC));
    QCOMPARE(f.client->isTokenExpired(), expired);
}

// The question has a side effect: when no usable id is stored, the client reads "sub" from the
// token and writes it to the store. Each step below builds on what the earlier one left there.
void TestSupabaseCore::isAuthenticatedFillsTheUserID()
{
    ClientFixture f;
    QVERIFY(!f.client->isAuthenticated());
    // An empty id counts as none, so the client still turns to the token.
    f.store->write(SessionStore::userIDKey, QString());
    f.store->write(SessionStore::accessTokenKey, makeToken(QJsonObject {{u"exp"_s, 1}}));
    QVERIFY(!f.client->isAuthenticated()); // no "sub": nothing stored
    QCOMPARE(f.store->userID(), std::optional<QString>(QString()));
    f.store->write(SessionStore::accessTokenKey, tokenFor(u"from-token"_s));
    QVERIFY(f.client->isAuthenticated());
    QCOMPARE(f.store->userID(), std::optional<QString>(u"from-token"_s));
    f.store->write(SessionStore::accessTokenKey, u"unreadable"_s);
    QVERIFY(f.client->isAuthenticated()); // a stored id is enough
}

// A field of the wrong type refuses the whole response, even deep inside "user". A null counts as
// an absent field, and an unknown key such as "extra" does no harm.
void TestSupabaseCore::authResponseReading()
{
    auto read = [](const char *json) { return AuthResponse::fromJSON(QJsonDocument::fromJson(json).object()); };
    QVERIFY(!read(R"({"expires_in":"3600"})"));
    const auto nullWeak = read(R"({"access_token":"a","weak_password":null,"user":{"id":"u","email":null}})");
    QVERIFY(nullWeak);
    QVERIFY(!nullWeak->weak_password);
    QCOMPARE(nullWeak->user->id, std::optional<QString>(u"u"_s));
    QVERIFY(!nullWeak->user->email);
    const auto objectWeak = read(R"({"weak_password":{"reasons":["length"]},"extra":1})");
    QVERIFY(objectWeak);
    QVERIFY(objectWeak->weak_password.has_value());
    QVERIFY(!read(R"({"user":{"id":5}})"));
    // A call without parameters still sends an object, "{}", and not an empty body.
    QCOMPARE(encodeJSON(RPCEmptyParams {}, JsonCoding::cloud()), std::optional<QByteArray>("{}"));
}

void TestSupabaseCore::retryRepeatsTimeoutsWithGrowingWaits()
{
    ClientFixture f;
    for (int i = 0; i < 3; ++i)
        f.transport->fail(TransportError::Kind::timedOut, u"timed out"_s);
    // Must exist before the call, since it collects the lines logged while it lives.
    SyncLines log;
    const auto outcome = run(f.client->dataWithRetry(HttpRequest {}, 3));
    const auto error = errorOf<TransportError>(outcome.error);
    QVERIFY(error);
    QCOMPARE(error->kind(), TransportError::Kind::timedOut);
    QCOMPARE(f.transport->requests.size(), 3);
    // Three attempts need only two waits, 1 second after the first and 2 after the second. After
    // the last failure nothing follows, so there is no third wait, though the failure is still
    // logged.
    QCOMPARE(f.waits, (QList<std::chrono::milliseconds> {std::chrono::seconds(1), std::chrono::seconds(2)}));
    QCOMPARE(log.lines,
        (QStringList {u"⚠️ Network error attempt 1/3: timed out"_s,
            u"⚠️ Network error attempt 2/3: timed out"_s, u"⚠️ Network error attempt 3/3: timed out"_s}));

    // A lost connection is repeated too, and a later reply ends the retries.
    ClientFixture g;
    g.transport->fail(TransportError::Kind::connectionLost);
    g.transport->reply(200, "ok");
    const auto recovered = run(g.client->dataWithRetry(HttpRequest {}, 3));
    QVERIFY(!recovered.error);
    QCOMPARE(recovered.value->body, QByteArray("ok"));
    QCOMPARE(g.waits.size(), 1);
}

// A failure of another kind ends the call at once, with no wait and no log line, although three
// attempts were allowed.
void TestSupabaseCore::retryStopsAtOtherFailures()
{
    ClientFixture f;
    f.transport->fail(TransportError::Kind::other, u"host not found"_s);
    SyncLines log;
    const auto outcome = run(f.client->dataWithRetry(HttpRequest {}, 3));
    QCOMPARE(errorOf<TransportError>(outcome.error)->kind(), TransportError::Kind::other);
    QCOMPARE(f.transport->requests.size(), 1);
    QVERIFY(f.waits.isEmpty());
    QVERIFY(log.lines.isEmpty());
}

// A 503 is an answer from the server and no transport failure, so it comes back as a value from
// the first attempt. Judging the status is left to the caller.
void TestSupabaseCore::retryReturnsAnyHttpReply()
{
    ClientFixture f;
    f.transport->reply(503, "busy");
    const auto outcome = run(f.client->dataWithRetry(HttpRequest {}, 3));
    QCOMPARE(outcome.value->status, 503);
    QCOMPARE(f.transport->requests.size(), 1);
}

// The real transport copies a large body out a few megabytes a turn, or hands it over in pieces as it
// arrives: every byte arrives, in order.
void TestSupabaseCore::largeBodiesArriveWhole()
{
    // 20 MiB and 123 bytes: the length is no whole number of megabytes, so a lost tail would show.
    // The bytes may start uninitialized because the loop sets every one.
    QByteArray body(20 * 1024 * 1024 + 123, Qt::Uninitialized);
    // Each letter depends on its position, starting a, p, e, so most lost or swapped stretches
    // change the content. The product reaches about 166 billion, too much for 32 bits, which is
    // why the index is a qsizetype.
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char('a' + (i * 7919) % 26);
    LoopbackHttpServer server;
    server.serve("/big", {200, body, {}});
    NetworkTransport transport(NetworkTransport::Options {});
    HttpRequest request;
    request.url = server.url("/big");
    const auto outcome = run(transport.send(request));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->status, 200);
    QCOMPARE(outcome.value->body.size(), body.size());
    QVERIFY(outcome.value->body == body);

    // Asked for the body in pieces: they are the body, in order, and the reply still holds it all.
    // A refusal's body is the caller's message, never a piece.
    server.serve("/refused", {404, "no such table", {}});
    QByteArray pieces;
    int count = 0;
    // The callback holds references to pieces and count, so both have to live until the send is
    // done.
    request.bodyPieces = [&](const QByteArray &piece) {
        pieces += piece;
        ++count;
    };
    const auto inPieces = run(transport.send(request));
    QVERIFY(inPieces.value);
    QVERIFY(inPieces.value->body == body);
    QVERIFY(pieces == body);
    // With a single piece the body would have been handed over in one go, and the order of pieces
    // would not have been tested.
    QVERIFY(count > 1);
    // The same request and callback serve the refused download too. What the first one left must
    // go, or the check for no pieces at the end would fail.
    pieces.clear();
    request.url = server.url("/refused");
    const auto refused = run(transport.send(request));
    QVERIFY(refused.value);
    QCOMPARE(refused.value->status, 404);
    QCOMPARE(refused.value->body, QByteArray("no such table"));
    QVERIFY(pieces.isEmpty());
}

void TestSupabaseCore::filterValuesAreEncoded()
{
    const QString query = RestQuery().eq(u"name"_s, u"A&B #1 %"_s).order(u"sort_order.asc,name.asc"_s).toString();
    // In the value an ampersand would start a new parameter, a hash would end the query and a
    // percent sign would start an escape. The order text is passed on with its commas and dots as
    // they are, since they separate columns and directions.
    QCOMPARE(query, u"name=eq.A%26B%20%231%20%25&order=sort_order.asc,name.asc"_s);
    QCOMPARE(RestQuery().eq(u"account_id"_s, u"0f8e-AB"_s).toString(), u"account_id=eq.0f8e-AB"_s);
    // The server reads a plus in a query as a space, as PostgREST does: a plus in a value must
    // travel escaped, and a blank may not travel as a plus either.
    QCOMPARE(RestQuery().eq(u"name"_s, u"Sea+Breeze 2"_s).toString(), u"name=eq.Sea%2BBreeze%202"_s);
    // The plus of the time zone offset is the risk here: left bare, "+02:00" would reach the
    // server as " 02:00".
    QCOMPARE(RestQuery().filter(u"updated_at"_s, u"gt"_s, u"2025-03-14T04:12:00+02:00"_s).toString(),
        u"updated_at=gt.2025-03-14T04%3A12%3A00%2B02%3A00"_s);
}

void TestSupabaseCore::tokensAreMaskedInReplyText()
{
    // The second token is nested, has blanks around its colon and holds an escaped quote. The
    // masking must therefore go on past that quote to the real end of the value.
    const QString masked = SupabaseClient::maskTokens(
        uR"({"access_token":"eyJ.a.b","user":{"id":"u"},"session":{"refresh_token" : "r\"t"}})"_s);
    QVERIFY(!masked.contains(u"eyJ"_s));
    QVERIFY(!masked.contains(u"r\\\"t"_s));
    QVERIFY(masked.contains(uR"("id":"u")"_s));
}

// A token left in the defaults moves to the secret store: after the first read it is gone from the
// old place and readable in the new one, with its value unchanged.
void TestSupabaseCore::legacyTokenMovesIntoTheSecretStore()
{
    auto defaults = UserDefaults::inMemory();
    defaults->setString(SessionStore::accessTokenKey, u"old-token"_s);
    // The store gets a bare pointer to the defaults. They are declared first and so are destroyed
    // after it.
    auto store = SessionStore::inMemory(defaults.get());
    QCOMPARE(store->accessToken(), std::optional<QString>(u"old-token"_s));
    QVERIFY(!defaults->contains(SessionStore::accessTokenKey));
    QCOMPARE(store->secrets().read(SessionStore::accessTokenKey), std::optional<QString>(u"old-token"_s));
    store->write(SessionStore::refreshTokenKey, u"rt"_s);
    QVERIFY(!defaults->contains(SessionStore::refreshTokenKey)); // tokens never reach the defaults
    // Unlike the tokens, the user id does go to the defaults.
    store->write(SessionStore::userIDKey, u"u"_s);
    QCOMPARE(defaults->string(SessionStore::userIDKey), std::optional<QString>(u"u"_s));
}

// Provides main() with a QCoreApplication, so timers, posted events and sockets work without a
// display.
QTEST_GUILESS_MAIN(TestSupabaseCore)
#include "tst_supabase_core.moc"
