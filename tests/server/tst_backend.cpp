#include "CloudTestServer.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The maker's back end (administrator endpoints, the user relay, invitation mail, weather,
// version) and the public-service stand-ins.
class TestBackend : public QObject {
    Q_OBJECT
    QTemporaryDir keyDir;
    std::unique_ptr<CloudTestServer> server;
    TestSession admin, owner;
    QString account;
    const QByteArray adminKey = "test-admin-key-0123456789";

    HttpResult adminCall(const QString &endpoint, const QJsonObject &body, const QString &token, const QByteArray &key)
    {
        QList<QPair<QByteArray, QByteArray>> headers {{"x-corvanta-key", key}, {"Content-Type", "application/json"}};
        if (!token.isEmpty())
            headers.append(qMakePair(QByteArray("Authorization"), "Bearer " + token.toLatin1()));
        return server->request(
            "POST", u"/api/"_s + endpoint, QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
    }
    HttpResult relay(const QString &method, const QString &path, const QJsonObject &body = {})
    {
        return adminCall(
            u"admin"_s, {{"method"_L1, method}, {"path"_L1, path}, {"body"_L1, body}}, admin.accessToken, adminKey);
    }

private slots:
    void initTestCase()
    {
        QFile key(keyDir.path() + u"/admin.key"_s);
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write(adminKey + '\n');
        key.close();
        server = std::make_unique<CloudTestServer>(
            QStringList {u"--admin-email"_s, u"Admin@Corvanta.test"_s, u"--admin-key-file"_s, key.fileName()});
        QVERIFY(server->start());
        admin = server->newOwner(u"admin@corvanta.test"_s, nullptr);
        owner = server->newOwner(u"owner@example.com"_s, &account);
        QCOMPARE(server->upsert(u"vessels"_s, vesselRow(newId(), owner.userId, account, u"Aurora"_s), owner.accessToken)
                     .status,
            201);
    }

    void administratorNeedsKeyAndRole()
    {
        QCOMPARE(adminCall(u"admin-stats"_s, {}, admin.accessToken, "wrong-key").status, 401);
        QCOMPARE(adminCall(u"admin-stats"_s, {}, admin.accessToken, QByteArray()).status, 401);
        QCOMPARE(adminCall(u"admin-stats"_s, {}, owner.accessToken, adminKey).status, 403);
        QCOMPARE(adminCall(u"admin-stats"_s, {}, QString(), adminKey).status, 403);
        QCOMPARE(server->rpc(u"admin_account_summary"_s, {}, owner.accessToken).status, 403);

        const HttpResult stats = adminCall(u"admin-stats"_s, {}, admin.accessToken, adminKey);
        QCOMPARE(stats.status, 200);
        QCOMPARE(stats.object().value("platform"_L1).toObject().value("vessels"_L1).toInt(), 1);
        QCOMPARE(stats.object().value("platform"_L1).toObject().value("total_users"_L1).toInt(), 2);
        QVERIFY(!stats.object().value("generated_at"_L1).toString().contains(u'.'));

        const HttpResult userStats
            = adminCall(u"admin-user-stats"_s, {{"user_id"_L1, owner.userId}}, admin.accessToken, adminKey);
        QCOMPARE(userStats.object().value("vessels"_L1).toInt(), 1);

        const HttpResult summary = server->rpc(u"admin_account_summary"_s, {}, admin.accessToken);
        QCOMPARE(summary.status, 200);
        bool found = false;
        for (const QJsonValue &row : summary.array()) {
            const QJsonObject object = row.toObject();
            if (object.value("account_id"_L1).toString() != account)
                continue;
            found = true;
            QCOMPARE(object.value("owner_email"_L1).toString(), u"owner@example.com"_s);
            QCOMPARE(object.value("first_vessel_name"_L1).toString(), u"Aurora"_s);
            QCOMPARE(object.value("vessels"_L1).toInt(), 1);
            QCOMPARE(object.value("tasks"_L1).toInt(), 0);
        }
        QVERIFY(found);
    }

    void relayAllowsOnlyItsList()
    {
        const HttpResult created = relay(u"POST"_s, u"users"_s,
            {{"email"_L1, "deck@example.com"_L1}, {"password"_L1, "deck-password-1"_L1}, {"email_confirm"_L1, true},
                {"user_metadata"_L1, QJsonObject {{"display_name"_L1, "Deck"_L1}}}});
        QCOMPARE(created.status, 200);
        const QString id = created.object().value("id"_L1).toString();
        QVERIFY(created.object().contains("confirmed_at"_L1));
        QCOMPARE(server->signIn(u"deck@example.com"_s, u"deck-password-1"_s).userId, id);

        const HttpResult list = relay(u"GET"_s, u"users?per_page=100"_s);
        QCOMPARE(list.status, 200);
        QCOMPARE(list.object().value("users"_L1).toArray().size(), 3);
        QCOMPARE(relay(u"GET"_s, u"users?page=2&per_page=2"_s).object().value("users"_L1).toArray().size(), 1);

        for (const auto &[method, path] :
            {std::pair {u"GET"_s, u"users/"_s + id}, std::pair {u"PATCH"_s, u"users/"_s + id},
                std::pair {u"DELETE"_s, u"users/not-a-uuid"_s}, std::pair {u"GET"_s, u"settings"_s},
                std::pair {u"POST"_s, u"users/../admin"_s}, std::pair {u"GET"_s, u"users?filter=x"_s}})
            QCOMPARE(relay(method, path).status, 400);

        // Banning ends sessions and sign-in.
        const TestSession deck = server->signIn(u"deck@example.com"_s, u"deck-password-1"_s);
        QCOMPARE(relay(u"PUT"_s, u"users/"_s + id, {{"ban_duration"_L1, "876600h"_L1}}).status, 200);
        QCOMPARE(server->get(u"vessels"_s, deck.accessToken).status, 401);
        const HttpResult banned = server->request("POST", u"/auth/v1/token?grant_type=password"_s,
            R"({"email":"deck@example.com","password":"deck-password-1"})",
            {{"apikey", server->anonKey().toLatin1()}, {"Content-Type", "application/json"}});
        QCOMPARE(banned.object().value("error_code"_L1).toString(), u"user_banned"_s);
        QCOMPARE(relay(u"PUT"_s, u"users/"_s + id, {{"ban_duration"_L1, "none"_L1}}).status, 200);
        QVERIFY(!server->signIn(u"deck@example.com"_s, u"deck-password-1"_s).accessToken.isEmpty());

        // Access that has expired.
        QCOMPARE(relay(u"PUT"_s, u"users/"_s + id,
                     {{"user_metadata"_L1, QJsonObject {{"expires_at"_L1, "2020-01-01T00:00:00Z"_L1}}}})
                     .status,
            200);
        const HttpResult expired = server->request("POST", u"/auth/v1/token?grant_type=password"_s,
            R"({"email":"deck@example.com","password":"deck-password-1"})",
            {{"apikey", server->anonKey().toLatin1()}, {"Content-Type", "application/json"}});
        QCOMPARE(expired.object().value("error_description"_L1).toString(), u"User access has expired"_s);
    }

    void deletedUserGetsTheForeignKeyMarkerOnWritesOnly()
    {
        QString spareAccount;
        const TestSession doomed = server->newOwner(u"doomed@example.com"_s, &spareAccount);
        QCOMPARE(relay(u"DELETE"_s, u"users/"_s + doomed.userId).status, 200);
        const HttpResult write = server->upsert(
            u"vessels"_s, vesselRow(newId(), doomed.userId, spareAccount, u"Ghost"_s), doomed.accessToken);
        QCOMPARE(write.status, 409);
        QCOMPARE(write.object().value("code"_L1).toString(), u"23503"_s);
        QCOMPARE(write.object().value("message"_L1).toString(),
            u"insert or update on table \"vessels\" violates foreign key constraint \"vessels_user_id_fkey\""_s);
        QCOMPARE(write.object().value("details"_L1).toString(),
            u"Key (user_id)=("_s + doomed.userId + u") is not present in table \"users\"."_s);
        const HttpResult read = server->get(u"vessels"_s, doomed.accessToken);
        QCOMPARE(read.status, 401);
        QVERIFY(!read.body.contains("23503"));
    }

    void inviteMailGoesToTheOutbox()
    {
        QCOMPARE(
            server
                ->rpc(u"invite_team_member"_s,
                    {{"p_email"_L1, "new.crew@example.com"_L1}, {"p_name"_L1, "New"_L1}, {"p_role"_L1, "editor"_L1}},
                    owner.accessToken)
                .status,
            200);
        const QByteArray body
            = R"({"email":"new.crew@example.com","name":"Owner","role":"editor","accountName":"Owner"})";
        QList<QPair<QByteArray, QByteArray>> headers {
            {"Content-Type", "application/json"}, {"Authorization", "Bearer " + owner.accessToken.toLatin1()}};
        const HttpResult sent = server->request("POST", u"/api/send-invite"_s, body, headers);
        QCOMPARE(sent.status, 200);
        QCOMPARE(sent.object().value("ok"_L1), QJsonValue(true));
        QVERIFY(server->mail(u"new.crew@example.com"_s, u"invite"_s)
                    .startsWith(u"Owner invited you to their Corvanta team."_s));
        // A client that names no inviter: the mail names the inviter by address, never by nothing.
        const QByteArray unnamed = R"({"email":"new.crew@example.com","name":" ","role":"editor","accountName":""})";
        QCOMPARE(server->request("POST", u"/api/send-invite"_s, unnamed, headers).status, 200);
        QVERIFY(server->mail(u"new.crew@example.com"_s, u"invite"_s)
                    .startsWith(u"owner@example.com invited you to their Corvanta team."_s));
        headers[1].second = "Bearer " + admin.accessToken.toLatin1(); // not an admin of that account
        QCOMPARE(server->request("POST", u"/api/send-invite"_s, body, headers).status, 403);
        QCOMPARE(
            server->request("POST", u"/api/send-invite"_s, body, {{"Content-Type", "application/json"}}).status, 401);
    }

    void openEndpointsAndStandIns_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contains");
        QTest::newRow("weather proxy") << u"/api/weather?q=Miami,US"_s << 200 << QByteArray("\"name\":\"Miami\"");
        QTest::newRow("weather proxy encoded")
            << u"/api/weather?q=Fort%20Lauderdale,US"_s << 200 << QByteArray("Fort Lauderdale");
        QTest::newRow("weather unknown") << u"/api/weather?q=Atlantis,XX"_s << 404 << QByteArray("city not found");
        QTest::newRow("version") << u"/api/version"_s << 200 << QByteArray("\"mandatory\":false");
        QTest::newRow("owm")
            << u"/stub/owm/data/2.5/weather?q=Nassau,BS&appid=0123456789abcdef0123456789abcdef&units=imperial"_s << 200
            << QByteArray("\"cod\":200");
        QTest::newRow("owm bad key") << u"/stub/owm/data/2.5/weather?q=Nassau,BS&appid=nope&units=imperial"_s << 401
                                     << QByteArray("Invalid API key");
        QTest::newRow("tides")
            << u"/stub/noaa/api/prod/datagetter?product=predictions&application=corvanta&begin_date=20250314&end_date=20250315&datum=MLLW&station=8724580&time_zone=lst_ldt&interval=hilo&units=english&format=json"_s
            << 200 << QByteArray("{\"t\":\"2025-03-14 04:12\",\"type\":\"H\",\"v\":\"2.134\"}");
        QTest::newRow("tides no data")
            << u"/stub/noaa/api/prod/datagetter?begin_date=20250314&end_date=20250315&station=0000000"_s << 200
            << QByteArray("No Predictions data was found");
        QTest::newRow("stations") << u"/stub/noaa/mdapi/prod/webapi/stations.json?type=tidepredictions&units=english"_s
                                  << 200 << QByteArray("\"Key West\"");
        QTest::newRow("seamark recorded") << u"/stub/tiles/seamark/3/2/3.png"_s << 200 << QByteArray("\x89PNG");
        QTest::newRow("seamark empty") << u"/stub/tiles/seamark/10/300/400.png"_s << 200 << QByteArray("\x89PNG");
        QTest::newRow("seamark zoom too low") << u"/stub/tiles/seamark/2/1/1.png"_s << 404 << QByteArray();
        QTest::newRow("seamark out of range") << u"/stub/tiles/seamark/3/8/0.png"_s << 404 << QByteArray();
        QTest::newRow("base map") << u"/stub/tiles/base/0/0/0.png"_s << 200 << QByteArray("\x89PNG");
        // No recorded chart or imagery tile: no tile, so the chart shows its grid there.
        QTest::newRow("base map not recorded") << u"/stub/tiles/base/7/35/54.png"_s << 404 << QByteArray();
        QTest::newRow("imagery not recorded") << u"/stub/tiles/imagery/7/35/54.png"_s << 404 << QByteArray();
    }
    void openEndpointsAndStandIns()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, contains);
        const HttpResult result = server->request("GET", path);
        QCOMPARE(result.status, status);
        QVERIFY2(result.body.contains(contains), result.body.left(200).constData());
    }
};

QTEST_GUILESS_MAIN(TestBackend)
#include "tst_backend.moc"
