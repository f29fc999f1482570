#include "CloudTestServer.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using namespace Qt::Literals::StringLiterals;

// Writes that arrive at the same moment, as the application sends them (a record's deletion
// removes its photo and its document's file at once; a sync run pushes several tables in
// parallel): each one waits for its turn and succeeds, and the stored objects stay whole. So do
// the downloads that meet them, and nothing is left behind by writes a stopped process cut short.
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

    // An object is sent from its file as the client reads it: a client that reads slowly gets every
    // byte as uploaded, even when the object is replaced and then deleted while it reads.
    void aSlowDownloadGetsTheObjectWhole()
    {
        QByteArray bytes(12 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(46);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        const QString name = object(u"large.bin"_s);
        QCOMPARE(send(storageCall("POST", name, bytes)).status, 200);

        QTcpSocket socket;
        socket.setReadBufferSize(64 * 1024);
        const QUrl base(server.baseUrl());
        socket.connectToHost(base.host(), quint16(base.port()));
        QVERIFY(socket.waitForConnected(5000));
        QByteArray request
            = "GET /storage/v1/object/" + name.toUtf8() + " HTTP/1.1\r\nHost: c\r\nConnection: close\r\n";
        for (const auto &[header, value] : server.authHeaders(owner.accessToken))
            request += header + ": " + value + "\r\n";
        socket.write(request + "\r\n");
        QByteArray received;
        while (received.size() < 1024 * 1024 && socket.waitForReadyRead(5000))
            received += socket.readAll();
        QCOMPARE(send(storageCall("POST", name, "replacement")).status, 200);
        QCOMPARE(send(storageCall("DELETE", name)).status, 200);
        // The socket reads no more than its buffer holds: it is emptied before each wait.
        do
            received += socket.readAll();
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000));
        received += socket.readAll();
        const qsizetype end = received.indexOf("\r\n\r\n");
        QVERIFY(received.startsWith("HTTP/1.1 200"));
        QVERIFY(received.left(end).contains("Content-Length: " + QByteArray::number(bytes.size())));
        QCOMPARE(received.size() - end - 4, bytes.size());
        QVERIFY(received.mid(end + 4) == bytes);

        // HEAD announces the length and sends nothing; an empty object has an empty body.
        QCOMPARE(send(storageCall("POST", name, bytes)).status, 200);
        Call head = storageCall("HEAD", name);
        const HttpResult headed = server.rawRequest(head.method, head.path.toUtf8(), {}, head.headers);
        QCOMPARE(headed.status, 200);
        QCOMPARE(headed.header("content-length"), QByteArray::number(bytes.size()));
        QVERIFY(headed.body.isEmpty());
        QCOMPARE(send(storageCall("POST", name, QByteArray())).status, 200);
        const HttpResult empty = send(storageCall("GET", name));
        QCOMPARE(empty.status, 200);
        QVERIFY(empty.body.isEmpty());
        QCOMPARE(send(storageCall("DELETE", name)).status, 200);
        verifyRowsMatchFiles();
    }

    // A download whose object is replaced between finding the object's row and opening its file
    // still gets the old bytes or the new ones, never a "not found".
    void downloadsRacingReplacementsAlwaysFindTheObject()
    {
        const QString name = object(u"raced.jpg"_s);
        QCOMPARE(send(storageCall("POST", name, "version-0")).status, 200);
        const Call download = storageCall("GET", name);
        std::atomic<bool> stop {false};
        std::atomic<int> downloads {0};
        std::mutex mutex;
        QByteArrayList failures;
        std::vector<std::thread> readers;
        for (int r = 0; r < 6; ++r) {
            readers.emplace_back([&] {
                while (!stop.load()) {
                    const HttpResult result
                        = server.rawRequest(download.method, download.path.toUtf8(), {}, download.headers);
                    ++downloads;
                    if (result.status != 200 || !result.body.startsWith("version-")) {
                        std::lock_guard lock(mutex);
                        failures << QByteArray::number(result.status) + ' ' + result.body;
                    }
                }
            });
        }
        int replaced = 0;
        for (int i = 1; i <= 300; ++i)
            replaced += send(storageCall("POST", name, "version-" + QByteArray::number(i))).status == 200 ? 1 : 0;
        stop = true;
        for (std::thread &reader : readers)
            reader.join();
        QCOMPARE(replaced, 300);
        QVERIFY(downloads.load() > 300);
        QVERIFY2(failures.isEmpty(),
            QByteArray::number(failures.size()) + " of " + QByteArray::number(downloads.load())
                + " downloads failed, first: " + failures.value(0));
        verifyRowsMatchFiles();
    }

    // The bytes of an upload whose row never committed (the process was stopped in between) go at
    // the next start, once they are older than any upload still in progress could be.
    void orphanObjectFilesAreRemovedAtStart()
    {
        const QString name = object(u"survivor.jpg"_s);
        QCOMPARE(send(storageCall("POST", name, "survivor")).status, 200);
        QVERIFY(server.stop());
        const QString folder = server.dataDir() + u"/objects/"_s;
        const QString old = folder + newId().toLower();
        const QString recent = folder + newId().toLower();
        for (const QString &path : {old, recent}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("orphan");
        }
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-2), QFileDevice::FileModificationTime));
        }
        QVERIFY(server.start());
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(recent));
        QVERIFY(server.log().contains("removed 1 orphan object file"));
        QCOMPARE(send(storageCall("GET", name)).body, QByteArray("survivor"));
        QVERIFY(QFile::remove(recent));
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

    // Commits leave copying the write-ahead log back into the database to a thread of their own:
    // with no read in the way the log is copied back and starts over as the writes go on, so it
    // stays a few megabytes long however much is written (here with no limit that would empty it).
    void theLogIsCopiedBackAsWritesGoOn()
    {
        CloudTestServer busy {{u"--wal-limit-bytes"_s, u"0"_s}};
        QVERIFY(busy.start());
        QString writerAccount;
        const TestSession writer = busy.newOwner(u"writer@example.com"_s, &writerAccount);
        const QString vessel = newId();
        const QString log = busy.databasePath() + u"-wal"_s;
        qint64 longest = 0;
        for (int batch = 0; batch < 40; ++batch) {
            QJsonArray rows;
            for (int i = 0; i < 500; ++i)
                rows.append(
                    QJsonObject {{"id"_L1, newId()}, {"user_id"_L1, writer.userId}, {"account_id"_L1, writerAccount},
                        {"vessel_id"_L1, vessel}, {"title"_L1, u"Task %1"_s.arg(batch * 500 + i)},
                        {"notes"_L1, QString(1000, u'n')}, {"category"_L1, "engine"_L1}, {"trigger_type"_L1, "date"_L1},
                        {"is_completed"_L1, false}, {"recurring_days"_L1, 1}, {"due_at_engine_hours"_L1, 1.0},
                        {"updated_at"_L1, "2025-03-14T04:12:00Z"_L1}});
            QCOMPARE(busy.upsert(u"maintenance_tasks"_s, rows, writer.accessToken).status, 201);
            longest = qMax(longest, QFileInfo(log).size());
        }
        // Some 30 MB of rows went through the log.
        QVERIFY2(longest < 16 * 1024 * 1024, qPrintable(u"the log grew to %1 bytes"_s.arg(longest)));
        QCOMPARE(busy.get(u"maintenance_tasks?select=id&vessel_id=eq."_s + vessel, writer.accessToken).array().size(),
            20000);
    }

    // Rows become visible in the order of their stamps: a client that pulls the rows stamped after
    // the newest it has seen, again and again beside writers of single rows, of batches and of
    // changes to stored rows, sees every row as it was last written.
    void incrementalPullsMissNoRowBesideWriters()
    {
        QList<QString> changed;
        for (int i = 0; i < 5; ++i) {
            changed << newId();
            QCOMPARE(server
                         .upsert(u"vessels"_s, vesselRow(changed.last(), owner.userId, account, u"Pulled %1"_s.arg(i)),
                             owner.accessToken)
                         .status,
                201);
        }
        auto headers = server.authHeaders(owner.accessToken);
        auto upsertHeaders = headers;
        upsertHeaders.append(qMakePair(QByteArray("Prefer"), QByteArray("resolution=merge-duplicates,return=minimal")));
        std::atomic<int> failures {0};
        const auto write = [&](int writes, int rowsPerWrite) {
            for (int w = 0; w < writes; ++w) {
                QJsonArray rows;
                for (int r = 0; r < rowsPerWrite; ++r)
                    rows.append(vesselRow(newId(), owner.userId, account, u"Written %1"_s.arg(r)));
                if (server.rawRequest("POST", "/rest/v1/vessels", QJsonDocument(rows).toJson(), upsertHeaders).status
                    != 201)
                    ++failures;
            }
        };
        std::atomic<int> running {0};
        std::vector<std::thread> writers;
        const auto spawn = [&](std::function<void()> work) {
            ++running;
            writers.emplace_back([&running, work = std::move(work)] {
                work();
                --running;
            });
        };
        for (int w = 0; w < 3; ++w)
            spawn([&] { write(40, 1); });
        spawn([&] { write(8, 40); });
        spawn([&] {
            for (int w = 0; w < 40; ++w) {
                const QByteArray body = QJsonDocument(QJsonObject {{"name"_L1, u"Changed %1"_s.arg(w)}}).toJson();
                if (server.rawRequest("PATCH", "/rest/v1/vessels?id=eq." + changed[w % 5].toLatin1(), body, headers)
                        .status
                    != 204)
                    ++failures;
            }
        });

        const QByteArray listing = "/rest/v1/vessels?select=id,updated_at&account_id=eq." + account.toLatin1();
        QSet<QString> seen; // "id stamp" of every row version pulled
        QString newest;
        const auto pull = [&] {
            const QByteArray after = newest.isEmpty() ? QByteArray() : "&updated_at=gt." + newest.toLatin1();
            const HttpResult result = server.rawRequest("GET", listing + after + "&order=updated_at.asc", {}, headers);
            if (result.status != 200)
                ++failures;
            for (const QJsonValue &row : result.array()) {
                const QString id = row.toObject().value("id"_L1).toString();
                newest = row.toObject().value("updated_at"_L1).toString();
                seen.insert(id + u' ' + newest);
            }
        };
        while (running.load() > 0)
            pull();
        for (std::thread &writer : writers)
            writer.join();
        pull(); // with every write committed
        QCOMPARE(failures.load(), 0);

        const QJsonArray stored = server.rawRequest("GET", listing, {}, headers).array();
        QVERIFY(stored.size() >= 3 * 40 + 8 * 40 + 5);
        QStringList missed;
        for (const QJsonValue &row : stored) {
            const QString version
                = row.toObject().value("id"_L1).toString() + u' ' + row.toObject().value("updated_at"_L1).toString();
            if (!seen.contains(version))
                missed << version;
        }
        QVERIFY2(missed.isEmpty(), qPrintable(u"never pulled: "_s + missed.join(u", "_s)));
    }
};

QTEST_GUILESS_MAIN(TestConcurrentWrites)
#include "tst_concurrent_writes.moc"
