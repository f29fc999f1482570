#include "CloudServerProcess.h"
#include "CloudTestSupport.h"

#include "cloud/JwtPayload.h"
#include "cloud/RestQuery.h"
#include "cloud/SupabaseStorage.h"
#include "model/JsonReader.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString email = u"crew@example.com"_s;
const QString password = u"correct horse battery"_s;

struct AccountRow {
    QString accountId;
    static Result<AccountRow> fromJSON(const QJsonValue &value, JsonCoding coding)
    {
        StrictReader r = StrictReader::of(value, coding);
        AccountRow row {r.text("accountId"_L1)};
        if (r.failed())
            return r.error();
        return row;
    }
};

struct WaypointRow {
    QUuid id;
    QString userId;
    QString accountId;
    QString name;
    double latitude = 0;
    double longitude = 0;
    QString notes;
    QString category;
    QDateTime createdAt;
    QDateTime updatedAt;

    void toJSON(JsonWriter &w) const
    {
        w.beginObject();
        w.field("id"_L1, id);
        w.field("userId"_L1, userId);
        w.field("accountId"_L1, accountId);
        w.field("name"_L1, name);
        w.field("latitude"_L1, latitude);
        w.field("longitude"_L1, longitude);
        w.field("notes"_L1, notes);
        w.field("category"_L1, category);
        w.field("createdAt"_L1, createdAt);
        w.field("updatedAt"_L1, updatedAt);
        w.endObject();
    }
    static Result<WaypointRow> fromJSON(const QJsonValue &value, JsonCoding coding)
    {
        StrictReader r = StrictReader::of(value, coding);
        WaypointRow row;
        row.id = r.uuid("id"_L1);
        row.name = r.text("name"_L1);
        row.latitude = r.number("latitude"_L1);
        row.updatedAt = r.date("updatedAt"_L1);
        if (r.failed())
            return r.error();
        return row;
    }
};
} // namespace

// Against a real corvanta-cloud: what the server answers, read by the client.
class TestSupabaseServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void signInAndWrongPassword();
    void signUpThenSignIn();
    void refreshRotatesAndLogoutEndsIt();
    void rowsAndProceduresRoundTrip();
    void filesRoundTripAndMissingObject();
    void anUploadRefusedForSizeSaysSo();
    void passwordRecoveryAndChange();

private:
    std::unique_ptr<SupabaseClient> clientFor(ClientFixture &f);
    CloudServerProcess m_server;
};

void TestSupabaseServer::initTestCase()
{
    if (!m_server.start(email, password))
        QSKIP(qPrintable(m_server.why()));
}

std::unique_ptr<SupabaseClient> TestSupabaseServer::clientFor(ClientFixture &f)
{
    return std::make_unique<SupabaseClient>(
        CloudConfig {m_server.url(), m_server.anonKey()}, SupabaseClient::makeSession(), f.store.get());
}

void TestSupabaseServer::signInAndWrongPassword()
{
    ClientFixture f;
    auto client = clientFor(f);
    const auto refused = run(client->signIn(email, u"wrong"_s));
    QCOMPARE(errorOf<SBError>(refused.error)->errorDescription(), u"Server error 401: Invalid login credentials"_s);
    QVERIFY(!f.store->accessToken());
    const auto signedIn = run(client->signIn(email, password));
    QVERIFY(!signedIn.error);
    QVERIFY(client->isAuthenticated());
    QVERIFY(!client->isTokenExpired());
    QCOMPARE(f.store->userEmail(), std::optional<QString>(email));
    QCOMPARE(f.store->userID(), userIDFromToken(*f.store->accessToken()));
}

void TestSupabaseServer::signUpThenSignIn()
{
    ClientFixture f;
    auto client = clientFor(f);
    QVERIFY(!run(client->signUp(u"new@example.com"_s, u"another password"_s)).error);
    QVERIFY(!f.store->accessToken());
    const auto again = run(client->signUp(u"new@example.com"_s, u"another password"_s));
    QVERIFY(errorOf<SBError>(again.error)->message().contains(u"User already registered"_s));
    QVERIFY(!run(client->signIn(u"new@example.com"_s, u"another password"_s)).error);
}

void TestSupabaseServer::refreshRotatesAndLogoutEndsIt()
{
    ClientFixture f;
    auto client = clientFor(f);
    QVERIFY(!run(client->signIn(email, password)).error);
    const auto firstRefresh = f.store->refreshToken();
    QVERIFY(!run(client->refreshSession()).error);
    QVERIFY(f.store->refreshToken() != firstRefresh);
    const QString kept = *f.store->refreshToken();
    QVERIFY(!run(client->signOut()).error);
    QVERIFY(!client->isAuthenticated());
    // The logged-out refresh token is refused: an invalid grant ends nothing more but is reported.
    f.store->write(SessionStore::refreshTokenKey, kept);
    f.store->write(SessionStore::accessTokenKey, u"stale"_s);
    const auto refused = run(client->refreshSession());
    QCOMPARE(errorOf<SBError>(refused.error)->message(), u"Could not refresh token"_s);
    QVERIFY(!f.store->refreshToken());
    QTRY_COMPARE(f.sessionExpiredPosts(), 1);
}

void TestSupabaseServer::rowsAndProceduresRoundTrip()
{
    ClientFixture f;
    auto client = clientFor(f);
    QVERIFY(!run(client->signIn(email, password)).error);
    QVERIFY(!run(client->rpcOptional<AccountRow>(u"bootstrap_own_account"_s, RPCEmptyParams {})).error);
    const auto accounts = run(client->rpcOptional<AccountRow>(u"bootstrap_own_account"_s, RPCEmptyParams {}));
    QVERIFY(accounts.value && accounts.value->has_value() && !accounts.value->value().isEmpty());
    const QString account = accounts.value->value().first().accountId;

    WaypointRow row {QUuid::createUuid(), *f.store->userID(), account, u"Anchorage & Bay"_s, 43.5, 7.1, QString(),
        u"anchorage"_s, QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC),
        QDateTime(QDate(2024, 5, 1), QTime(12, 30, 0, 250), Qt::UTC)};
    const auto upserted = run(client->upsert(row, u"saved_waypoints"_s));
    QVERIFY2(!upserted.error,
        errorOf<SBError>(upserted.error) ? qPrintable(errorOf<SBError>(upserted.error)->errorDescription()) : "");
    row.latitude = 44;
    QVERIFY(!run(client->upsert(row, u"saved_waypoints"_s)).error); // a merge, not a conflict

    const QString query = RestQuery().eq(u"account_id"_s, account).eq(u"name"_s, row.name).toString();
    const auto selected = run(client->select<WaypointRow>(u"saved_waypoints"_s, query));
    QVERIFY(!selected.error);
    QCOMPARE(selected.value->size(), 1);
    QCOMPARE(selected.value->first().latitude, 44.0);
    // The server stamps the row's time itself, to the microsecond, whatever the client sent; the
    // client reads the fraction.
    const QDateTime stamped = selected.value->first().updatedAt;
    QVERIFY(stamped != row.updatedAt);
    QVERIFY(qAbs(stamped.msecsTo(QDateTime::currentDateTimeUtc())) < 120000);
    QCOMPARE(selected.value->first().id, row.id);

    QVERIFY(!run(client->deleteRow(u"saved_waypoints"_s, row.id)).error);
    QVERIFY(!run(client->deleteRow(u"saved_waypoints"_s, row.id)).error); // already gone: still fine
    QVERIFY(run(client->select<WaypointRow>(u"saved_waypoints"_s, query)).value->isEmpty());

    const auto unknown = run(client->select<WaypointRow>(u"no_such_table"_s));
    QCOMPARE(errorOf<SBError>(unknown.error)->code(), 404);
    QVERIFY(f.store->accessToken()); // an ordinary refusal keeps the session
}

void TestSupabaseServer::filesRoundTripAndMissingObject()
{
    ClientFixture f;
    auto client = clientFor(f);
    QVERIFY(!run(client->signIn(email, password)).error);
    const QString path
        = *f.store->userID() + u"/"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + u"/photo.jpg"_s;
    QVERIFY(!run(client->uploadFile(u"task_photos"_s, path, "\xff\xd8jpeg", u"image/jpeg"_s)).error);
    QVERIFY(!run(client->uploadFile(u"task_photos"_s, path, "\xff\xd8jpeg2", u"image/jpeg"_s)).error);
    const auto downloaded = run(client->downloadFile(u"task_photos"_s, path));
    QCOMPARE(downloaded.value.value_or(QByteArray()), QByteArray("\xff\xd8jpeg2"));
    const auto missing = run(client->downloadFile(u"task_photos"_s, path + u"x"_s));
    const auto error = errorOf<SBError>(missing.error);
    QVERIFY(error);
    QCOMPARE(error->code(), 404);
    QVERIFY(error->message().contains(u"Object not found"_s));
}

// A file over the server's size limit, sent whole before the reply is read as every upload is:
// both storage clients get the 413 and its text, which says what went wrong, not a broken
// connection.
void TestSupabaseServer::anUploadRefusedForSizeSaysSo()
{
    CloudServerProcess limited;
    if (!limited.start(email, password, {u"--max-object-bytes"_s, u"20000000"_s}))
        QFAIL(qPrintable(limited.why()));
    ClientFixture f;
    SupabaseClient client(CloudConfig {limited.url(), limited.anonKey()}, SupabaseClient::makeSession(), f.store.get());
    QVERIFY(!run(client.signIn(email, password)).error);
    const QString folder = *f.store->userID() + u"/"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QByteArray tooLarge(36'000'000, 'x');
    const auto told = [](const std::exception_ptr &error) {
        const auto cloud = errorOf<CloudError>(error);
        return cloud ? cloud->errorDescription() : u"(no cloud error)"_s;
    };
    const QString tooLargeText = u"The object exceeded the maximum allowed size"_s;

    const auto attachment
        = run(client.uploadFile(u"ship_documents"_s, folder + u"/plan.pdf"_s, tooLarge, u"application/octet-stream"_s));
    const QString attachmentText = told(attachment.error);
    QVERIFY2(attachmentText.startsWith(u"Server error 413: "_s) && attachmentText.contains(tooLargeText),
        qPrintable(attachmentText));

    SupabaseStorage photos(client.config(), SupabaseClient::makeSession(), f.store.get());
    const auto photo = run(photos.upload(tooLarge, folder + u"/photo.jpg"_s, u"image/jpeg"_s));
    const QString photoText = told(photo.error);
    QVERIFY2(
        photoText.startsWith(u"Upload failed (413): "_s) && photoText.contains(tooLargeText), qPrintable(photoText));
}

void TestSupabaseServer::passwordRecoveryAndChange()
{
    ClientFixture f;
    auto client = clientFor(f);
    QVERIFY(!run(client->sendPasswordReset(email)).error);
    QVERIFY(!run(client->sendPasswordReset(u"nobody@example.com"_s)).error);
    QVERIFY(!run(client->signIn(email, password)).error);
    QVERIFY(!run(client->changePassword(u"a new long password"_s)).error);
    QVERIFY(errorOf<SBError>(run(client->signIn(email, password)).error));
    QVERIFY(!run(client->signIn(email, u"a new long password"_s)).error);
    QVERIFY(!run(client->changePassword(password)).error);
    const auto badToken = run(client->updatePassword(u"not-a-token"_s, u"whatever password"_s));
    QCOMPARE(errorOf<SBError>(badToken.error)->code(), 0);
}

QTEST_GUILESS_MAIN(TestSupabaseServer)
#include "tst_supabase_server.moc"
