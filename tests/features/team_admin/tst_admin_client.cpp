/*
 * Drives AdminClient against a fake transport and checks both directions: the JSON each call sends
 * and what the readers make of each reply. A sending test queues its replies on the transport,
 * lets run take the client's coroutine to its end, then looks at the recorded requests and at the
 * outcome's error or value. User calls travel in one JSON envelope of path, method and, where
 * there is one, body, while the statistics calls post their parameters directly. Other tests hand
 * JSON straight to the parse functions, or fill an AdminUser by hand under a fixed clock.
 */
#include "features/team_admin/AdminClient.h"

#include "CloudTestSupport.h"
#include "FakeTransport.h"
#include "cloud/SBError.h"
#include "model/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A well-formed UUID, which the client insists on before it puts an id into a request. Ids such as
// user-1 in the listing tests only come back in replies, so they need not be UUIDs.
const QString userID = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;

// A client on a fake transport, with a signed-in token.
struct AdminFixture {
    // Has to stay above client: members are initialised in the order they are declared, and the
    // client's initialiser takes the transport.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    // The client reads this through its callback, so a test can reset it after construction to act
    // signed out.
    std::optional<QString> token = u"access-token"_s;
    AdminClient client;

    // The token callback captures this, so the fixture must stay where it was built; a copy's
    // client would still read the first object's token.
    explicit AdminFixture(const QString &base = u"https://admin.example.com"_s)
        : client(base, "app-key", transport, [this] { return token; })
    {
    }

    // Requests are numbered from 0 in the order sent. A body that is not a JSON object reads as an
    // empty object, so only a comparison with a filled object proves that something was sent.
    QJsonObject sentBody(qsizetype i = 0) const
    {
        return QJsonDocument::fromJson(transport->requests.at(i).body).object();
    }
};

QJsonObject user(const QString &id)
{
    return {{u"id"_s, id}, {u"email"_s, id + u"@example.com"_s}, {u"confirmed_at"_s, u"2026-01-01T00:00:00Z"_s}};
}

// The ids run from offset to offset + count - 1: usersPage(3, 200) holds user-200, user-201 and
// user-202. The same offset gives the same page again.
QByteArray usersPage(int count, int offset)
{
    QJsonArray users;
    for (int i = 0; i < count; ++i)
        users.append(user(u"user-%1"_s.arg(offset + i)));
    return QJsonDocument(QJsonObject {{u"users"_s, users}}).toJson();
}

} // namespace

// Tests that send build their own AdminFixture, so no queued reply or recorded request carries
// over from one data row to the next.
class TestAdminClient : public QObject {
    Q_OBJECT
private slots:
    void requestCarriesKeyBearerAndEmptyBody()
    {
        AdminFixture f;
        f.transport->reply(200, "{}");
        const auto stats = run(f.client.fetchGlobalStats());
        QVERIFY(!stats.error);
        const HttpRequest &sent = f.transport->requests.first();
        QCOMPARE(sent.method, "POST");
        QCOMPARE(sent.url.toString(), u"https://admin.example.com/api/admin-stats"_s);
        QCOMPARE(sent.body, "{}");
        QCOMPARE(sent.header("x-corvanta-key"), "app-key");
        QCOMPARE(sent.header("Authorization"), "Bearer access-token");
        QCOMPARE(sent.header("Content-Type"), "application/json");
        // The reply was an empty object: a missing figure reads as 0 and a missing time as none,
        // and neither counts as an error.
        QCOMPARE(stats.value->totalUsers, 0);
        QVERIFY(!stats.value->generatedAt);
    }

    // Nothing is sent to a plain-http host, without a token or for an id that is no UUID.
    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("sent");
        QTest::newRow("https") << u"https://admin.example.com"_s << true << userID << true;
        // Plain http is accepted for a loopback host, by address or by name; the same scheme with
        // another host is refused two rows down.
        QTest::newRow("loopback http") << u"http://127.0.0.1:8080"_s << true << userID << true;
        QTest::newRow("localhost http") << u"http://localhost:8080"_s << true << userID << true;
        QTest::newRow("plain http") << u"http://admin.example.com"_s << true << userID << false;
        QTest::newRow("no base") << QString() << true << userID << false;
        QTest::newRow("ftp") << u"ftp://admin.example.com"_s << true << userID << false;
        QTest::newRow("signed out") << u"https://admin.example.com"_s << false << userID << false;
        // The id becomes part of the path, as in users/<id>, so text such as ../users would point
        // the request at something else.
        QTest::newRow("path in id") << u"https://admin.example.com"_s << true << u"../users"_s << false;
        // The text before the question mark is a valid UUID, so this row holds only if the whole
        // id is checked and not just its start.
        QTest::newRow("query in id") << u"https://admin.example.com"_s << true
                                     << u"0f8fad5b-d9cb-469f-a165-70867728950e?x=1"_s << false;
    }

    void refusedBeforeSending()
    {
        QFETCH(QString, base);
        QFETCH(bool, signedIn);
        QFETCH(QString, id);
        QFETCH(bool, sent);
        AdminFixture f(base);
        if (!signedIn)
            f.token.reset();
        // Queued for the refused rows too: a request that slipped out would get a normal answer
        // and show up in the count below.
        f.transport->reply(200, "{}");
        const auto outcome = run(f.client.deleteUser(id));
        QCOMPARE(f.transport->requests.size(), sent ? 1 : 0);
        // A refusal has to come back as an error; a call that quietly did nothing would look like
        // a finished deletion.
        QCOMPARE(!outcome.error, sent);
        if (sent)
            QCOMPARE(f.sentBody(), (QJsonObject {{u"path"_s, u"users/"_s + id}, {u"method"_s, u"DELETE"_s}}));
    }

    void statusAbove399Fails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("fails");
        // The last status that still passes. Its reply text is not JSON, so the row also shows
        // that updateUser does not need a readable answer.
        QTest::newRow("399") << 399 << false;
        QTest::newRow("403") << 403 << true;
        QTest::newRow("404") << 404 << true;
    }

    void statusAbove399Fails()
    {
        QFETCH(int, status);
        QFETCH(bool, fails);
        AdminFixture f;
        f.transport->reply(status, "not here");
        const auto outcome = run(f.client.updateUser(userID, {}));
        QCOMPARE(bool(outcome.error), fails);
        // A change with nothing set gives no fields to update. toObject also turns a missing body
        // into an empty object, so this does not tell the two apart.
        QCOMPARE(f.sentBody().value(u"body"_s).toObject(), QJsonObject());
        if (fails) {
            const auto error = errorOf<SBError>(outcome.error);
            QVERIFY(error);
            // The error keeps the HTTP status as its code and quotes the reply text, so callers
            // can tell a 403 from a 404.
            QCOMPARE(error->code(), status);
            QCOMPARE(error->errorDescription(), u"Server error %1: not here"_s.arg(status));
        }
    }

    void updateBodies()
    {
        AdminFixture f;
        // One reply for each of the four updates below; sentBody(0) to sentBody(3) follow the same
        // order.
        for (int i = 0; i < 4; ++i)
            f.transport->reply(200);
        // suspend has three states: true sends the long ban, false sends "none", and unset leaves
        // ban_duration out, as the exact comparison of the last body shows.
        AdminClient::UserChange suspend;
        suspend.suspend = true;
        QVERIFY(!run(f.client.updateUser(userID, suspend)).error);
        QCOMPARE(f.sentBody(0),
            (QJsonObject {{u"path"_s, u"users/"_s + userID}, {u"method"_s, u"PUT"_s},
                {u"body"_s, QJsonObject {{u"ban_duration"_s, u"876600h"_s}}}}));
        AdminClient::UserChange reactivate;
        reactivate.suspend = false;
        QVERIFY(!run(f.client.updateUser(userID, reactivate)).error);
        QCOMPARE(f.sentBody(1).value(u"body"_s).toObject(), (QJsonObject {{u"ban_duration"_s, u"none"_s}}));
        // An emptied name is sent as "", a removed expiry as null.
        AdminClient::UserChange clear;
        clear.displayName = QString();
        // expiresAt is an optional inside an optional. The outer one says that the expiry changes,
        // the inner one holds the new date; here the outer is set and the inner empty, which means
        // remove it. Assigning std::nullopt would mean leave it alone.
        clear.expiresAt = std::optional<QDateTime>();
        QVERIFY(!run(f.client.updateUser(userID, clear)).error);
        const QJsonObject metadata = f.sentBody(2).value(u"body"_s).toObject().value(u"user_metadata"_s).toObject();
        QCOMPARE(metadata.value(u"display_name"_s), QJsonValue(u""_s));
        QVERIFY(metadata.contains(u"expires_at"_s) && metadata.value(u"expires_at"_s).isNull());
        AdminClient::UserChange all;
        all.password = u"secret1"_s;
        // The half second is dropped on the way out: 12:30:15.500 is sent as 12:30:15Z.
        all.expiresAt = QDateTime(QDate(2027, 3, 1), QTime(12, 30, 15, 500), QTimeZone::utc());
        QVERIFY(!run(f.client.updateUser(userID, all)).error);
        QCOMPARE(f.sentBody(3).value(u"body"_s).toObject(),
            (QJsonObject {{u"password"_s, u"secret1"_s},
                {u"user_metadata"_s, QJsonObject {{u"expires_at"_s, u"2027-03-01T12:30:15Z"_s}}}}));
    }

    void createUser()
    {
        AdminFixture f;
        f.transport->reply(200, QJsonDocument(user(userID)).toJson());
        const auto created = run(f.client.createUser(u"new@example.com"_s, u"secret1"_s, std::nullopt, u"Kim"_s));
        QVERIFY(!created.error);
        QCOMPARE(created.value->id, userID);
        QCOMPARE(f.sentBody(),
            (QJsonObject {{u"path"_s, u"users"_s}, {u"method"_s, u"POST"_s},
                {u"body"_s,
                    QJsonObject {{u"email"_s, u"new@example.com"_s}, {u"password"_s, u"secret1"_s},
                        {u"email_confirm"_s, true},
                        {u"user_metadata"_s, QJsonObject {{u"display_name"_s, u"Kim"_s}}}}}}));
        // Valid JSON, but an array and not a user. The HTTP status was 200, so the error carries
        // code 0, which marks a failure found by the client.
        f.transport->reply(200, "[]");
        const auto bad = run(f.client.createUser(u"new@example.com"_s, u"secret1"_s, std::nullopt, QString()));
        QCOMPARE(errorOf<SBError>(bad.error)->errorDescription(), u"Server error 0: Failed to parse created user"_s);
    }

    void listUsersPages()
    {
        AdminFixture f;
        // A full page of 100 makes the client ask for the next one, and the page of 3 ends the
        // listing: 100 + 100 + 3 = 203 users, the last being user-202.
        f.transport->reply(200, usersPage(100, 0));
        f.transport->reply(200, usersPage(100, 100));
        f.transport->reply(200, usersPage(3, 200));
        const auto users = run(f.client.listUsers());
        QVERIFY(!users.error);
        QCOMPARE(users.value->size(), 203);
        QCOMPARE(users.value->last().id, u"user-202"_s);
        QCOMPARE(f.transport->requests.size(), 3);
        QCOMPARE(f.sentBody(2).value(u"path"_s).toString(), u"users?page=3&per_page=100"_s);
        QCOMPARE(f.sentBody(2).value(u"method"_s).toString(), u"GET"_s);
    }

    // A server that never sends a short page: the same page again (the page number ignored), or
    // new users without end. Listing stops with an error instead of asking forever.
    void listUsersEndless_data()
    {
        QTest::addColumn<bool>("repeats");
        QTest::addColumn<int>("requests");
        // The second page equals the first, which is enough for the client to give up.
        QTest::newRow("page number ignored") << true << 2;
        // Each page brings 100 new users, so nothing but the page limit can end the listing.
        QTest::newRow("no last page") << false << AdminClient::maximumUserPages;
    }
    void listUsersEndless()
    {
        QFETCH(bool, repeats);
        QFETCH(int, requests);
        AdminFixture f;
        // Queues one reply more than the limit, so a client that asked once too often would be
        // answered and fail the request count instead of running out of replies.
        for (int page = 0; page <= AdminClient::maximumUserPages; ++page)
            f.transport->reply(200, usersPage(100, repeats ? 0 : page * 100));
        const auto users = run(f.client.listUsers());
        QVERIFY(users.error);
        QCOMPARE(errorOf<SBError>(users.error)->code(), 0);
        QCOMPARE(f.transport->requests.size(), requests);
    }

    void listUsersReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count"); // -1: an error
        // An object without an id is left out and the rest kept, so three elements give two users.
        // An element that is no object, further down, fails the whole reply.
        QTest::newRow("one without id skipped")
            << QByteArray(R"({"users":[{"id":"a"},{"email":"x@y.z"},{"id":"b"}]})") << 2;
        QTest::newRow("empty list") << QByteArray(R"({"users":[]})") << 0;
        // An absent users array is an error while an empty one is a valid answer, so a wrong reply
        // cannot pass for a server without users.
        QTest::newRow("users missing") << QByteArray(R"({"items":[]})") << -1;
        QTest::newRow("element not an object") << QByteArray(R"({"users":[{"id":"a"},3]})") << -1;
        QTest::newRow("not an object") << QByteArray("[]") << -1;
        QTest::newRow("not JSON") << QByteArray("<html>") << -1;
    }

    void listUsersReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, count);
        AdminFixture f;
        // One reply is enough, since the good rows hold far fewer than 100 users and so end the
        // listing at the first page.
        f.transport->reply(200, reply);
        const auto users = run(f.client.listUsers());
        QCOMPARE(bool(users.error), count < 0);
        if (count >= 0)
            QCOMPARE(users.value->size(), count);
    }

    void lenientReaders()
    {
        const QJsonObject stats = QJsonDocument::fromJson(R"({
            "generated_at": "2026-12-01T10:00:00.250Z",
            "platform": null,
            "activity_last_7d": {"tasks": 12.9, "logs": -12.9, "ships_log": "42", "sign_ins": 5},
            "money": {"subscriptions_annual_usd": 12, "fuel_spend_lifetime_usd": 10.5},
            "storage": [1, 2]
        })").object();
        const GlobalStats g = GlobalStats::parse(stats);
        // GlobalStats does not read a time with a fraction, though the user dates below accept
        // one. The same field in whole seconds is read for UserStats further down.
        QVERIFY(!g.generatedAt);
        QCOMPARE(g.totalUsers, 0);
        // Fractions are cut towards zero, 12.9 to 12 and -12.9 to -12. The text "42" is not
        // converted and reads as 0, and so do figures from a section that is null, missing or an
        // array.
        QCOMPARE(g.tasks7d, 12);
        QCOMPARE(g.logs7d, -12);
        QCOMPARE(g.shipsLog7d, 0);
        QCOMPARE(g.signIns7d, 5);
        QCOMPARE(g.subscriptionsAnnualUSD, 12.0);
        QCOMPARE(g.fuelSpendLifetimeUSD, 10.5);
        QCOMPARE(g.storageTaskPhotos, 0);
        const UserStats u = UserStats::parse(
            QJsonDocument::fromJson(R"({"vessels": 2, "generated_at": "2026-12-01T10:00:00Z"})").object());
        QCOMPARE(u.vessels, 2);
        QCOMPARE(u.generatedAt, QDateTime(QDate(2026, 12, 1), QTime(10, 0), QTimeZone::utc()));

        const auto parsed = AdminUser::parse(QJsonDocument::fromJson(R"({
            "id": "a", "banned_until": "none", "confirmed_at": null,
            "created_at": "2026-01-02T03:04:05.123456Z", "last_sign_in_at": 7,
            "user_metadata": {"display_name": "Kim", "expires_at": "2027-01-01T00:00:00Z"}})")
                .object());
        QVERIFY(parsed);
        QVERIFY(!parsed->isBanned);
        // The key confirmed_at is there with a null value, and its presence alone counts as
        // confirmed; the last check in this test leaves the key out.
        QVERIFY(parsed->isConfirmed);
        QCOMPARE(parsed->displayName, u"Kim"_s);
        QVERIFY(parsed->createdAt);
        // A number where a date text belongs reads as no date and does not reject the user. An id
        // that is not text does reject it, as the next check but one shows.
        QVERIFY(!parsed->lastSignIn);
        QVERIFY(parsed->expiresAt);
        QVERIFY(!AdminUser::parse(QJsonObject {{u"id"_s, 5}}));
        // A ban end long past still counts as banned: the date is not compared with the clock.
        // Only "none", an empty text or no key at all means not banned.
        QVERIFY(AdminUser::parse(QJsonObject {{u"id"_s, u"a"_s}, {u"banned_until"_s, u"2000-01-01T00:00:00Z"_s}})
                    ->isBanned);
        QVERIFY(!AdminUser::parse(QJsonObject {{u"id"_s, u"a"_s}, {u"banned_until"_s, u""_s}})->isBanned);
        QVERIFY(!AdminUser::parse(QJsonObject {{u"id"_s, u"a"_s}})->isConfirmed);
    }

    // A user's dates are read in the internet form of ISO-8601 alone, with or without a fraction.
    void userDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("read"); // invalid: none
        const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
        QTest::newRow("whole seconds") << u"2026-01-02T03:04:05Z"_s << at;
        // Digits past the milliseconds are cut: .123456 gives 123 ms.
        QTest::newRow("fraction") << u"2026-01-02T03:04:05.123456Z"_s << at.addMSecs(123);
        // The digits are a decimal fraction and not a count of milliseconds, so .5 is 500 ms.
        QTest::newRow("one digit") << u"2026-01-02T03:04:05.5Z"_s << at.addMSecs(500);
        QTest::newRow("offset") << u"2026-01-02T05:04:05+02:00"_s << at;
        // 22:04:05 on 1 January, five hours behind UTC, is 03:04:05 on 2 January, so the
        // conversion has to carry over the day.
        QTest::newRow("offset and fraction") << u"2026-01-01T22:04:05.25-05:00"_s << at.addMSecs(250);
        QTest::newRow("no zone") << u"2026-01-02T03:04:05"_s << QDateTime();
        QTest::newRow("space for T") << u"2026-01-02 03:04:05Z"_s << QDateTime();
        QTest::newRow("dot without digits") << u"2026-01-02T03:04:05.Z"_s << QDateTime();
        QTest::newRow("offset without colon") << u"2026-01-02T03:04:05+0200"_s << QDateTime();
        QTest::newRow("short offset") << u"2026-01-02T03:04:05+02"_s << QDateTime();
        QTest::newRow("after the zone") << u"2026-01-02T03:04:05Z "_s << QDateTime();
        QTest::newRow("no month 13") << u"2026-13-02T03:04:05Z"_s << QDateTime();
        QTest::newRow("date alone") << u"2026-01-02"_s << QDateTime();
        QTest::newRow("empty") << QString() << QDateTime();
    }
    void userDates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, read);
        // The same text goes into both date fields, so they cannot drift apart in what they
        // accept. A bad date leaves the field empty and keeps the user.
        const std::optional<AdminUser> user
            = AdminUser::parse(QJsonObject {{u"id"_s, u"a"_s}, {u"created_at"_s, text}, {u"last_sign_in_at"_s, text}});
        QVERIFY(user);
        QCOMPARE(user->createdAt.has_value(), read.isValid());
        QCOMPARE(user->lastSignIn.has_value(), read.isValid());
        if (read.isValid()) {
            QCOMPARE(user->createdAt->toUTC(), read);
            QCOMPARE(user->lastSignIn->toUTC(), read);
        }
    }

    void malformedStats()
    {
        AdminFixture f;
        // An array is valid JSON but no object. The lenient defaults apply only inside an object,
        // so this is an error and not a page of zeros.
        f.transport->reply(200, "[1]");
        QCOMPARE(errorOf<SBError>(run(f.client.fetchGlobalStats()).error)->message(), u"Malformed stats response"_s);
        f.transport->reply(200, "[1]");
        QCOMPARE(errorOf<SBError>(run(f.client.fetchUserStats(userID)).error)->message(),
            u"Malformed user stats response"_s);
        QCOMPARE(f.sentBody(1), (QJsonObject {{u"user_id"_s, userID}}));
    }

    void status_data()
    {
        QTest::addColumn<bool>("banned");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("expiryHours"); // 0: none
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("color");
        // The first three rows fix the precedence: suspended wins over expired, expired over
        // unconfirmed, and unconfirmed over a coming expiry.
        QTest::newRow("suspended and expired") << true << true << -48 << u"Suspended"_s << u"red"_s;
        QTest::newRow("unconfirmed, expired") << false << false << -48 << u"Expired"_s << u"red"_s;
        QTest::newRow("unconfirmed, 10 days") << false << false << 240 << u"Unconfirmed"_s << u"orange"_s;
        QTest::newRow("no expiry") << false << true << 0 << u"Active"_s << u"green"_s;
        QTest::newRow("under a day") << false << true << 5 << u"Expires in 0d"_s << u"orange"_s;
        // Days are whole days rounded down, and the extra hour keeps the row clear of the
        // boundary: 721 hours are 30 days and still a warning, 745 hours are 31 and plain Active.
        QTest::newRow("30 days") << false << true << 30 * 24 + 1 << u"Expires in 30d"_s << u"orange"_s;
        QTest::newRow("31 days") << false << true << 31 * 24 + 1 << u"Active"_s << u"green"_s;
    }

    void status()
    {
        QFETCH(bool, banned);
        QFETCH(bool, confirmed);
        QFETCH(int, expiryHours);
        QFETCH(QString, label);
        QFETCH(QString, color);
        // Must stay alive to the end of the test: the expiry below and the label's day count both
        // have to use this one time.
        Clock::Override clock(QDateTime(QDate(2026, 6, 10), QTime(12, 0), QTimeZone::utc()));
        AdminUser u;
        u.id = u"a"_s;
        u.isBanned = banned;
        u.isConfirmed = confirmed;
        if (expiryHours != 0)
            u.expiresAt = Clock::now().addSecs(qint64(expiryHours) * 3600);
        QCOMPARE(u.statusLabel(), label);
        QCOMPARE(u.statusColor(), color);
    }

    void accountSummaryRow()
    {
        const auto row = AdminAccountSummaryRow::fromJSON(QJsonDocument::fromJson(
            R"({"account_id":"acc","vessels":2,"tasks":7,"owner_email":null,"last_active":"2026-12-01T10:00:00Z"})")
                .object());
        QVERIFY(row);
        QVERIFY(!row->ownerEmail);
        QCOMPARE(row->tasks, 7);
        QVERIFY(row->lastActive);
        // A row without tasks, owner_email and last_active gives no result at all, whereas
        // GlobalStats::parse fills its gaps with 0.
        QVERIFY(!AdminAccountSummaryRow::fromJSON(QJsonObject {{u"account_id"_s, u"acc"_s}, {u"vessels"_s, 1}}));
    }
};

QTEST_MAIN(TestAdminClient)
#include "tst_admin_client.moc"
