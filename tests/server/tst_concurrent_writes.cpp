#include "CloudTestServer.h"

#include <QDir>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Writes that arrive at the same moment, as the application sends them (a record's deletion
// removes its photo and its document's file at once; a sync run pushes several tables in
// parallel): each one waits for its turn and succeeds, and the stored objects stay whole.
class TestConcurrentWrites : public QObject {
    Q_OBJECT
    CloudTestServer server;
    TestSession owner;
    QString account;

    struct Call {
        QByteArray method;
        QString path;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    Call storageCall(const QByteArray &method, const QString &object, const QByteArray &body = {}) const
    {
        auto headers = server.authHeaders(owner.accessToken);
        headers[1].second = "image/jpeg";
        headers.append(qMakePair(QByteArray("x-upsert"), QByteArray("true")));
        return {method, u"/storage/v1/object/"_s + object, body, headers};
    }

    HttpResult send(const Call &call) { return server.request(call.method, call.path, call.body, call.headers); }

    // Sends every call at once, each on a connection of its own, and waits for all answers.
    QList<HttpResult> concurrently(const QList<Call> &calls)
    {
        std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
        QList<QNetworkReply *> replies;
        for (const Call &call : calls) {
            managers.push_back(std::make_unique<QNetworkAccessManager>());
            QNetworkRequest request(QUrl(server.baseUrl() + call.path));
            request.setRawHeader("Connection", "close");
            for (const auto &[name, value] : call.headers)
                request.setRawHeader(name, value);
            request.setTransferTimeout(30000);
            replies << managers.back()->sendCustomRequest(request, call.method, call.body);
        }
        for (QNetworkReply *reply : std::as_const(replies))
            if (!reply->isFinished()) {
                QSignalSpy finished(reply, &QNetworkReply::finished);
                finished.wait(30000);
            }
        QList<HttpResult> results;
        for (QNetworkReply *reply : std::as_const(replies)) {
            HttpResult result;
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.body = reply->readAll();
            results << result;
            delete reply;
        }
        return results;
    }

    static QByteArray describe(const QList<Call> &calls, const QList<HttpResult> &results, int i)
    {
        return calls[i].method + ' ' + calls[i].path.toUtf8() + " -> " + QByteArray::number(results[i].status) + ' '
            + results[i].body;
    }

    QString object(const QString &name) const { return u"guest-documents/"_s + account + u"/guests/"_s + name; }

    // Every stored object's row names a file, and every file is named by a row.
    void verifyRowsMatchFiles()
    {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
            db.setDatabaseName(server.databasePath());
            db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(u"SELECT id FROM storage_objects"_s));
            while (query.next())
                rows << query.value(0).toString();
        }
        QSqlDatabase::removeDatabase(u"check"_s);
        QStringList files = QDir(server.dataDir() + u"/objects"_s).entryList(QDir::Files);
        rows.sort();
        files.sort();
        QCOMPARE(files, rows);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        owner = server.newOwner(u"owner@example.com"_s, &account);
        QVERIFY(!account.isEmpty());
    }

    void concurrentDeletesAllSucceed()
    {
        constexpr int count = 24;
        for (int round = 0; round < 3; ++round) {
            QList<Call> deletes;
            for (int i = 0; i < count; ++i) {
                const QString name = u"delete-%1-%2.jpg"_s.arg(round).arg(i);
                QCOMPARE(send(storageCall("POST", object(name), "bytes")).status, 200);
                deletes << storageCall("DELETE", object(name));
            }
            const QList<HttpResult> results = concurrently(deletes);
            for (int i = 0; i < count; ++i)
                QVERIFY2(results[i].status == 200, describe(deletes, results, i).constData());
            for (int i = 0; i < count; ++i)
                QCOMPARE(send(storageCall("GET", object(u"delete-%1-%2.jpg"_s.arg(round).arg(i)))).status, 404);
        }
        verifyRowsMatchFiles();
    }

    void concurrentUploadsAndDeletesAllSucceed()
    {
        constexpr int count = 12;
        QList<Call> calls;
        for (int i = 0; i < count; ++i) {
            QCOMPARE(send(storageCall("POST", object(u"old-%1.jpg"_s.arg(i)), "old")).status, 200);
            calls << storageCall("DELETE", object(u"old-%1.jpg"_s.arg(i)));
            calls << storageCall("POST", object(u"new-%1.jpg"_s.arg(i)), "new-" + QByteArray::number(i));
            // A replacement of an existing object beside the deletes.
            calls << storageCall("POST", object(u"kept.jpg"_s), "kept-" + QByteArray::number(i));
        }
        const QList<HttpResult> results = concurrently(calls);
        for (int i = 0; i < calls.size(); ++i)
            QVERIFY2(results[i].status == 200, describe(calls, results, i).constData());

        for (int i = 0; i < count; ++i) {
            QCOMPARE(send(storageCall("GET", object(u"old-%1.jpg"_s.arg(i)))).status, 404);
            const HttpResult downloaded = send(storageCall("GET", object(u"new-%1.jpg"_s.arg(i))));
            QCOMPARE(downloaded.status, 200);
            QCOMPARE(downloaded.body, "new-" + QByteArray::number(i));
        }
        QVERIFY(send(storageCall("GET", object(u"kept.jpg"_s))).body.startsWith("kept-"));
        verifyRowsMatchFiles();
    }

    // An object replaced while it is being deleted: whichever comes last wins, and nothing is
    // left half done (a row without its bytes, or bytes without a row).
    void replacingAndDeletingTheSameObjectStaysWhole()
    {
        for (int round = 0; round < 8; ++round) {
            const QString name = u"contested-%1.jpg"_s.arg(round);
            QCOMPARE(send(storageCall("POST", object(name), "first")).status, 200);
            const QList<Call> calls {storageCall("DELETE", object(name)), storageCall("POST", object(name), "second")};
            const QList<HttpResult> results = concurrently(calls);
            QVERIFY2(results[0].status == 200, describe(calls, results, 0).constData());
            QVERIFY2(results[1].status == 200, describe(calls, results, 1).constData());
            const HttpResult after = send(storageCall("GET", object(name)));
            QVERIFY2(after.status == 404 || (after.status == 200 && after.body == "second"),
                QByteArray::number(after.status) + ' ' + after.body);
        }
        verifyRowsMatchFiles();
    }

    void concurrentTableWritesAllSucceed()
    {
        constexpr int count = 12;
        QList<QString> ids;
        for (int i = 0; i < count; ++i) {
            QCOMPARE(send(storageCall("POST", object(u"row-%1.jpg"_s.arg(i)), "row")).status, 200);
            ids << newId();
            QCOMPARE(server
                         .upsert(u"vessels"_s, vesselRow(ids.last(), owner.userId, account, u"Old %1"_s.arg(i)),
                             owner.accessToken)
                         .status,
                201);
        }
        QList<Call> calls;
        QList<QString> added;
        for (int i = 0; i < count; ++i) {
            calls << Call {"DELETE", u"/rest/v1/vessels?id=eq."_s + ids[i], {}, server.authHeaders(owner.accessToken)};
            added << newId();
            auto headers = server.authHeaders(owner.accessToken);
            headers.append(qMakePair(QByteArray("Prefer"), QByteArray("resolution=merge-duplicates,return=minimal")));
            calls << Call {"POST", u"/rest/v1/vessels"_s,
                QJsonDocument(vesselRow(added.last(), owner.userId, account, u"New %1"_s.arg(i))).toJson(), headers};
            calls << storageCall("DELETE", object(u"row-%1.jpg"_s.arg(i)));
        }
        const QList<HttpResult> results = concurrently(calls);
        for (int i = 0; i < calls.size(); ++i)
            QVERIFY2(results[i].status >= 200 && results[i].status < 300, describe(calls, results, i).constData());
        const QJsonArray vessels = server.get(u"vessels?select=id"_s, owner.accessToken).array();
        QStringList stored;
        for (const QJsonValue &row : vessels)
            stored << row.toObject().value("id"_L1).toString().toUpper();
        for (int i = 0; i < count; ++i) {
            QVERIFY(!stored.contains(ids[i]));
            QVERIFY(stored.contains(added[i]));
        }
    }
};

QTEST_GUILESS_MAIN(TestConcurrentWrites)
#include "tst_concurrent_writes.moc"
