/*
 * Checks what the cloud client sends and how it reads the answers: upserts, selects, remote
 * procedures, deletes, file transfers and the user profile. Each test queues replies on the
 * fixture's transport in the order they will be used, makes the calls, then compares the recorded
 * requests, the typed results and often the log lines. The queue and the list of requests belong
 * to one fixture, so within a test the positions count on from call to call. No test here reaches
 * a real server.
 */
#include "CloudTestSupport.h"

#include "cloud/StorageError.h"
#include "cloud/SupabaseStorage.h"
#include "cloud/UserProfileService.h"
#include "model/JsonReader.h"

#include <QJsonDocument>
#include <QtTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
// A small row: a name and a date, as the rows of the cloud tables are.
struct NoteRow {
    QString name;
    QDateTime updatedAt;
    // fromJSON does not read this field, as the replies in these tests leave it out; it then stays
    // 0. It also gives one test a number that cannot be written as JSON.
    double size = 0;

    // The names are given in camel case, and the cloud body carries updated_at for updatedAt. The
    // fields go out in the order of these calls, which one test compares byte for byte.
    void toJSON(JsonWriter &w) const
    {
        w.beginObject();
        w.field("name"_L1, name);
        w.field("updatedAt"_L1, updatedAt);
        w.field("size"_L1, size);
        w.endObject();
    }
    // The select template decodes each element through this function, so its name and signature
    // must stay as they are.
    static Result<NoteRow> fromJSON(const QJsonValue &value, JsonCoding coding = JsonCoding::cache())
    {
        StrictReader r = StrictReader::of(value, coding);
        NoteRow row;
        row.name = r.text("name"_L1);
        row.updatedAt = r.date("updatedAt"_L1);
        // The reader remembers a failure while reading goes on, so one check after the last field
        // covers them all. It has to come before the row is returned, or a half-read row would
        // pass as a good one.
        if (r.failed())
            return r.error();
        return row;
    }
};
} // namespace

class TestSupabaseRest : public QObject {
    Q_OBJECT
private slots:
    void upsertSendsOneObjectAndLogs();
    void upsertRefreshesOnceOn401();
    void upsertSecond401IsAFailure();
    void upsertWithoutRetryFlagOrWithFailedRefresh();
    void upsertOfAnUnwritableRowSendsNothing();
    void upsertRowsAsksBackWhatIsNeeded_data();
    void upsertRowsAsksBackWhatIsNeeded();
    void selectAddressAndDecoding();
    void rpcBodiesAndNull();
    void deleteWritesUpperCaseOnce();
    void fileOperations();
    void guestPhotoStorage();
    void profileUpsert();
};

void TestSupabaseRest::upsertSendsOneObjectAndLogs()
{
    ClientFixture f;
    f.signedIn();
    // One reply for each of the three upserts below: accepted, not HTTP at all, and refused with a
    // body that is not valid UTF-8.
    f.transport->reply(201);
    f.transport->replyNotHttp();
    f.transport->reply(409, "\xff\xfe");
    SyncLines log;
    // The 250 milliseconds are there to be dropped: the body must say 12:30:00Z without a
    // fraction.
    const NoteRow row {u"Oil"_s, QDateTime(QDate(2024, 5, 1), QTime(12, 30, 0, 250), Qt::UTC), 1};
    QVERIFY(!run(f.client->upsert(row, u"notes"_s)).error);
    // Points into the transport's list of requests. It is used only before the next call, since
    // adding a request may move the elements.
    const HttpRequest &sent = f.transport->requests.at(0);
    QCOMPARE(sent.url.toString(), u"http://cloud.test/rest/v1/notes"_s);
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.headers.at(0),
        (std::pair<QByteArray, QByteArray>("Prefer", "resolution=merge-duplicates,return=minimal")));
    QCOMPARE(sent.body, QByteArray(R"({"name":"Oil","updated_at":"2024-05-01T12:30:00Z","size":1})"));
    QVERIFY(!run(f.client->upsert(row, u"notes"_s)).error); // not an HTTP reply: status 0, success
    const auto failed = run(f.client->upsert(row, u"notes"_s));
    // The unreadable body becomes "Unknown error" in the error, but "unknown" in the log line
    // checked below.
    QCOMPARE(errorOf<SBError>(failed.error)->errorDescription(), u"Server error 409: Unknown error"_s);
    QCOMPARE(log.lines,
        (QStringList {u"✅ upsert notes [201]"_s, u"✅ upsert notes [0]"_s, u"❌ upsert notes failed [409]: unknown"_s}));
}

// A 401 makes the client fetch a new token and send the same row again, all within one call. The
// caller sees only the success at the end.
void TestSupabaseRest::upsertRefreshesOnceOn401()
{
    ClientFixture f;
    f.signedIn();
    // The replies answer, in turn, the first upsert, the token refresh and the repeated upsert.
    f.transport->reply(401, R"({"message":"JWT expired"})");
    f.transport->reply(200, R"({"access_token":"fresh"})");
    f.transport->reply(201);
    SyncLines log;
    QVERIFY(!run(f.client->upsert(NoteRow {u"a"_s, QDateTime::currentDateTimeUtc(), 0}, u"notes"_s)).error);
    QCOMPARE(f.transport->requests.size(), 3);
    // Request 0 is the refused upsert, 1 the refresh and 2 the repeat. The repeat must be built
    // with the new token, while its body stays the same as the first.
    QCOMPARE(f.transport->requests.at(2).header("Authorization"), std::optional<QByteArray>("Bearer fresh"));
    QCOMPARE(f.transport->requests.at(2).body, f.transport->requests.at(0).body);
    // The refresh reply has no "expires_in", so the log shows a question mark in place of the
    // time.
    QCOMPARE(log.lines,
        (QStringList {u"🔑 Token expired during upsert — refreshing..."_s, u"🔑 Token refreshed, expires in ?"_s,
            u"✅ upsert notes [201]"_s}));
}

// The refresh works, but the server refuses the row again. Only one refresh is allowed for a call,
// otherwise a server that keeps answering 401 would keep the client busy without end.
void TestSupabaseRest::upsertSecond401IsAFailure()
{
    ClientFixture f;
    f.signedIn();
    f.transport->reply(401, "no");
    f.transport->reply(200, R"({"access_token":"fresh"})");
    f.transport->reply(401, "still no");
    SyncLines log;
    const auto outcome = run(f.client->upsert(NoteRow {u"a"_s, QDateTime::currentDateTimeUtc(), 0}, u"notes"_s));
    QCOMPARE(errorOf<SBError>(outcome.error)->code(), 401);
    QCOMPARE(f.transport->requests.size(), 3);
    QCOMPARE(log.countStartingWith(u"🔑 Token expired"_s), 1);
    QVERIFY(log.contains(u"❌ upsert notes failed [401]: still no"_s));
}

void TestSupabaseRest::upsertWithoutRetryFlagOrWithFailedRefresh()
{
    ClientFixture f;
    f.signedIn();
    f.transport->reply(401, "no");
    SyncLines log;
    const NoteRow row {u"a"_s, QDateTime::currentDateTimeUtc(), 0};
    // The false turns the refresh off, so the 401 goes straight to the caller after one request.
    QCOMPARE(errorOf<SBError>(run(f.client->upsert(row, u"notes"_s, false)).error)->code(), 401);
    QCOMPARE(f.transport->requests.size(), 1);

    // The same fixture goes on, with one request already recorded. The refused upsert and the
    // refused refresh bring the count to 3.
    f.transport->reply(401, "no");
    f.transport->reply(400, R"({"error":"invalid_grant"})");
    const auto outcome = run(f.client->upsert(row, u"notes"_s));
    // The caller learns that the refresh failed, not the text of the 401 that led to it.
    QCOMPARE(errorOf<SBError>(outcome.error)->message(), u"Could not refresh token"_s);
    QCOMPARE(f.transport->requests.size(), 3); // the row is not sent again
}

void TestSupabaseRest::upsertOfAnUnwritableRowSendsNothing()
{
    ClientFixture f;
    SyncLines log;
    // JSON has no way to write NaN, so encoding fails before a request is built. That is why
    // neither a request nor a log line may appear.
    const NoteRow row {u"a"_s, QDateTime::currentDateTimeUtc(), std::numeric_limits<double>::quiet_NaN()};
    QVERIFY(errorOf<CloudDecodingError>(run(f.client->upsert(row, u"notes"_s)).error));
    QVERIFY(f.transport->requests.isEmpty());
    QVERIFY(log.lines.isEmpty());
}

// The columns narrow what is written and the answer narrows what comes back, and each adds its own
// parameter to the address. With no columns and whole rows the address stays bare.
void TestSupabaseRest::upsertRowsAsksBackWhatIsNeeded_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<SupabaseClient::UpsertAnswer>("answer");
    QTest::addColumn<QString>("url");
    using Answer = SupabaseClient::UpsertAnswer;
    QTest::newRow("whole rows") << QStringList() << Answer::wholeRows << u"http://cloud.test/rest/v1/notes"_s;
    QTest::newRow("stamps") << QStringList() << Answer::stamps
                            << u"http://cloud.test/rest/v1/notes?select=id,updated_at"_s;
    QTest::newRow("some columns, stamps") << QStringList {u"id"_s, u"name"_s} << Answer::stamps
                                          << u"http://cloud.test/rest/v1/notes?columns=id,name&select=id,updated_at"_s;
}

void TestSupabaseRest::upsertRowsAsksBackWhatIsNeeded()
{
    QFETCH(QStringList, columns);
    QFETCH(SupabaseClient::UpsertAnswer, answer);
    QFETCH(QString, url);
    ClientFixture f;
    f.signedIn();
    f.transport->reply(201, R"([{"id":"A","updated_at":"2024-05-01T12:30:00Z"}])");
    // The rows are handed over as finished JSON bytes, so here the keys are already in the form
    // the server expects.
    const auto rows = run(f.client->upsertRows(QByteArray(R"([{"id":"A","name":"Oil"}])"), u"notes"_s, columns, true, answer));
    QVERIFY(!rows.error);
    QCOMPARE(rows.value->toArray().size(), 1);
    const HttpRequest &sent = f.transport->requests.at(0);
    QCOMPARE(sent.url.toString(), url);
    // The rows are wanted back, hence return=representation, where the upsert of a single row asks
    // for return=minimal.
    QCOMPARE(sent.header("Prefer"), std::optional<QByteArray>("resolution=merge-duplicates,return=representation"));
}

void TestSupabaseRest::selectAddressAndDecoding()
{
    ClientFixture f;
    // Four replies for four selects: two rows whose dates are written differently, an empty list,
    // an object where a list belongs, and a refusal.
    f.transport->reply(200,
        R"([{"name":"a","updated_at":"2024-05-01T12:30:00Z"},)"
        R"({"name":"b","updated_at":"2024-05-01T12:30:00.123456+00:00"}])");
    f.transport->reply(200, "[]");
    f.transport->reply(200, R"({"name":"a"})");
    f.transport->reply(401, R"({"message":"JWT expired"})");
    const auto rows = run(f.client->select<NoteRow>(u"notes"_s, u"account_id=eq.X&order=name.asc"_s));
    QVERIFY(!rows.error);
    QCOMPARE(rows.value->size(), 2);
    // QDateTime keeps milliseconds, so .123456 becomes 123 ms. The offset +00:00 means the same as
    // the Z of the first row.
    QCOMPARE(rows.value->at(1).updatedAt, QDateTime(QDate(2024, 5, 1), QTime(12, 30, 0, 123), Qt::UTC));
    const HttpRequest &sent = f.transport->requests.at(0);
    QCOMPARE(sent.url.toString(), u"http://cloud.test/rest/v1/notes?account_id=eq.X&order=name.asc"_s);
    QCOMPARE(sent.header("Prefer"), std::optional<QByteArray>("return=representation"));
    // Nobody is signed in here, so the anon key serves as the bearer.
    QCOMPARE(sent.header("Authorization"), std::optional<QByteArray>("Bearer anon-key"));
    // An empty query is not the same as none: it leaves a bare question mark at the end of the
    // address, while the call without the argument further down does not.
    QVERIFY(run(f.client->select<NoteRow>(u"notes"_s, QString())).value->isEmpty());
    QCOMPARE(f.transport->requests.at(1).url.toString(QUrl::FullyEncoded), u"http://cloud.test/rest/v1/notes?"_s);
    // A single object is not taken as a list of one row; it is a decoding error.
    QVERIFY(errorOf<CloudDecodingError>(run(f.client->select<NoteRow>(u"notes"_s)).error));
    QCOMPARE(f.transport->requests.at(2).url.toString(), u"http://cloud.test/rest/v1/notes"_s);
    QCOMPARE(errorOf<SBError>(run(f.client->select<NoteRow>(u"notes"_s)).error)->code(), 401);
    QCOMPARE(f.transport->requests.size(), 4); // a 401 to a select is not refreshed
}

void TestSupabaseRest::rpcBodiesAndNull()
{
    ClientFixture f;
    f.transport->reply(200, "null");
    f.transport->reply(200, R"([{"name":"x","updated_at":"2024-01-01T00:00:00Z"}])");
    const auto none = run(f.client->rpcOptional<NoteRow>(u"bootstrap_own_account"_s, RPCEmptyParams {}));
    QVERIFY(!none.error);
    // There are two layers here. The call succeeded, so the outer value is present, and the null
    // in the reply makes the inner optional empty.
    QVERIFY(!none.value->has_value());
    const HttpRequest &sent = f.transport->requests.at(0);
    QCOMPARE(sent.url.toString(), u"http://cloud.test/rest/v1/rpc/bootstrap_own_account"_s);
    QCOMPARE(sent.body, QByteArray("{}"));
    QVERIFY(!sent.header("Prefer"));
    // Without the Optional in its name the call expects a list of rows, even when there is just
    // one.
    const auto list = run(f.client->rpc<NoteRow>(u"claim"_s, RPCEmptyParams {}));
    QCOMPARE(list.value->size(), 1);
}

void TestSupabaseRest::deleteWritesUpperCaseOnce()
{
    ClientFixture f;
    f.transport->reply(204);
    f.transport->fail(TransportError::Kind::timedOut);
    // Written in lower case here, and QUuid prints lower case too, so the capitals in the address
    // below must come from deleteRow.
    const QUuid id(u"0f8e2c1a-1234-4abc-9def-00aa11bb22cc"_s);
    QVERIFY(!run(f.client->deleteRow(u"vessels"_s, id)).error);
    QCOMPARE(f.transport->requests.at(0).url.toString(),
        u"http://cloud.test/rest/v1/vessels?id=eq.0F8E2C1A-1234-4ABC-9DEF-00AA11BB22CC"_s);
    QCOMPARE(f.transport->requests.at(0).method, QByteArray("DELETE"));
    QVERIFY(errorOf<TransportError>(run(f.client->deleteRow(u"vessels"_s, id)).error));
    QCOMPARE(f.transport->requests.size(), 2); // not repeated after a time-out
}

void TestSupabaseRest::fileOperations()
{
    ClientFixture f;
    // The replies serve, in order, the two uploads and the two downloads below.
    f.transport->reply(200);
    f.transport->reply(409, R"({"error":"Duplicate"})");
    f.transport->reply(200, QByteArray());
    f.transport->reply(404, R"({"statusCode":"404","error":"not_found","message":"Object not found"})");
    QVERIFY(!run(f.client->uploadFile(u"ship_documents"_s, u"U/DOC/file.pdf"_s, "%PDF", u"application/pdf"_s)).error);
    const HttpRequest &up = f.transport->requests.at(0);
    QCOMPARE(up.url.toString(), u"http://cloud.test/storage/v1/object/ship_documents/U/DOC/file.pdf"_s);
    QVERIFY(!up.header("Authorization")); // no token stored: no bearer
    QCOMPARE(up.header("x-upsert"), std::optional<QByteArray>("true"));
    QCOMPARE(up.header("Content-Type"), std::optional<QByteArray>("application/pdf"));
    QCOMPARE(up.body, QByteArray("%PDF"));
    // A stored empty token is still a token: the next upload carries "Bearer " where the first one
    // had no such header at all.
    f.store->write(SessionStore::accessTokenKey, QString());
    QCOMPARE(errorOf<SBError>(run(f.client->uploadFile(u"b"_s, u"p"_s, "x", u"t"_s)).error)->code(), 409);
    QCOMPARE(f.transport->requests.at(1).header("Authorization"), std::optional<QByteArray>("Bearer "));
    // A 200 without a body is an empty file and a success, so callers cannot take empty content as
    // a sign of failure.
    const auto empty = run(f.client->downloadFile(u"task_photos"_s, u"U/T/a.jpg"_s));
    QVERIFY(!empty.error && empty.value->isEmpty());
    const auto missing = run(f.client->downloadFile(u"task_photos"_s, u"U/T/b.jpg"_s));
    QVERIFY(errorOf<SBError>(missing.error)->errorDescription().contains(u"Object not found"_s));
}

void TestSupabaseRest::guestPhotoStorage()
{
    ClientFixture f;
    // Uses the fixture's transport and store, so its requests land in the same list and it sees
    // the tokens written below.
    SupabaseStorage storage(f.client->config(), f.transport, f.store.get());
    const auto unsigned_ = run(storage.upload("jpeg", u"U/G/p.jpg"_s, u"image/jpeg"_s));
    QCOMPARE(errorOf<StorageError>(unsigned_.error)->errorDescription(), u"You must be signed in to manage files."_s);
    // Here an empty token counts as not signed in, unlike in uploadFile. Both calls must fail
    // before anything is sent.
    f.store->write(SessionStore::accessTokenKey, QString());
    QVERIFY(errorOf<StorageError>(run(storage.download(u"p"_s)).error));
    QVERIFY(f.transport->requests.isEmpty());

    f.store->write(SessionStore::accessTokenKey, u"tok"_s);
    // Queued for the six calls that follow: three uploads, one download and two removals.
    f.transport->reply(200, R"({"Key":"k"})");
    f.transport->reply(413, "too big");
    f.transport->reply(413, "\xff");
    f.transport->reply(404, "gone");
    f.transport->reply(500, "broken");
    f.transport->fail(TransportError::Kind::other);
    const auto stored = run(storage.upload("jpeg", u"U/G/p.jpg"_s, u"image/jpeg"_s));
    // The result is the path that was passed in, not the "Key" from the reply.
    QCOMPARE(*stored.value, u"U/G/p.jpg"_s);
    QCOMPARE(
        f.transport->requests.at(0).url.toString(), u"http://cloud.test/storage/v1/object/guest-documents/U/G/p.jpg"_s);
    QCOMPARE(f.transport->requests.at(0).header("Authorization"), std::optional<QByteArray>("Bearer tok"));
    QCOMPARE(errorOf<StorageError>(run(storage.upload("j", u"p"_s, u"t"_s)).error)->errorDescription(),
        u"Upload failed (413): too big"_s);
    // The byte ff is not valid UTF-8, so the error has an empty body text while remaining an
    // upload error.
    QCOMPARE(errorOf<StorageError>(run(storage.upload("j", u"p"_s, u"t"_s)).error)->body(), QString());
    QCOMPARE(
        errorOf<StorageError>(run(storage.download(u"p"_s)).error)->errorDescription(), u"Download failed (404)."_s);
    QVERIFY(!run(storage.remove(u"p"_s)).error); // 500: not examined
    QVERIFY(!run(storage.remove(u"p"_s)).error); // transport error: ignored
}

// A profile is saved on a best-effort basis: the outcome of run() is not looked at, and missing
// sign-in or a refusal shows only in the log.
void TestSupabaseRest::profileUpsert()
{
    ClientFixture f;
    // The service is given only a transport, so it finds the session through the shared client.
    // That client is therefore built on this fixture's store.
    SupabaseClient::setShared(std::make_unique<SupabaseClient>(f.client->config(), f.transport, f.store.get()));
    {
        // The inner scope ends this collector before the next one is made further down.
        SyncLines log;
        run(UserProfileService::upsertProfile(u"A"_s, u"V"_s, 10, u"1"_s, u"Captain"_s, f.transport.get()));
        QVERIFY(log.contains(u"UserProfileService: no authenticated user — skipping profile upsert"_s));
        // With the id present, the missing token is the next thing to stop the call. Nothing may
        // be sent in either case.
        f.store->write(SessionStore::userIDKey, u"user-1"_s);
        run(UserProfileService::upsertProfile(u"A"_s, u"V"_s, 10, u"1"_s, u"Captain"_s, f.transport.get()));
        QVERIFY(log.contains(u"UserProfileService: no access token — skipping profile upsert"_s));
        QVERIFY(f.transport->requests.isEmpty());
    }
    f.signedIn();
    f.transport->reply(201);
    f.transport->reply(409, R"({"code":"23503","message":"user_id_fkey"})");
    SyncLines log;
    // Empty name and vessel and a size that is not a number go out as null. An empty role stays an
    // empty string, and a phone of one blank is sent as it is, neither trimmed nor made null.
    run(UserProfileService::upsertProfile(
        QString(), QString(), std::numeric_limits<double>::quiet_NaN(), u" "_s, QString(), f.transport.get()));
    const HttpRequest &sent = f.transport->requests.at(0);
    QCOMPARE(sent.url.toString(), u"http://cloud.test/rest/v1/user_profiles?on_conflict=user_id"_s);
    QCOMPARE(sent.header("Prefer"), std::optional<QByteArray>("return=minimal,resolution=merge-duplicates"));
    // Compared as objects, so the order of the keys in the body does not matter.
    QCOMPARE(QJsonDocument::fromJson(sent.body).object(),
        (QJsonObject {{u"user_id"_s, u"user-1"_s}, {u"full_name"_s, QJsonValue::Null},
            {u"primary_vessel"_s, QJsonValue::Null}, {u"role"_s, QString()}, {u"vessel_size_ft"_s, QJsonValue::Null},
            {u"phone"_s, u" "_s}}));
    QVERIFY(log.contains(u"UserProfileService: profile saved for user user-1"_s));
    run(UserProfileService::upsertProfile(u"A"_s, u"V"_s, 45.5, QString(), u"Owner"_s, f.transport.get()));
    QCOMPARE(QJsonDocument::fromJson(f.transport->requests.at(1).body).object().value(u"vessel_size_ft"_s),
        QJsonValue(45.5));
    QVERIFY(log.contains(uR"(UserProfileService: upsert failed (409): {"code":"23503","message":"user_id_fkey"})"_s));
    QVERIFY(f.store->accessToken()); // a refused profile never touches the session
    // The shared client holds a bare pointer to the fixture's store. It has to be dropped before
    // the fixture goes out of scope, or it would point at a destroyed store.
    SupabaseClient::setShared(nullptr);
}

// Gives this file a main() of its own with a QCoreApplication, so it runs as a separate test
// program and needs no display.
QTEST_GUILESS_MAIN(TestSupabaseRest)
#include "tst_supabase_rest.moc"
