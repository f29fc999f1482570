#include "CloudTestServer.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray merge = "resolution=merge-duplicates,return=minimal";
const QByteArray represent = "return=representation,resolution=merge-duplicates";

QDateTime stampOf(const QJsonObject &row)
{
    return QDateTime::fromString(row.value("updated_at"_L1).toString(), Qt::ISODateWithMs);
}

// A row stamp as the server writes it: whole seconds, or six digits of fraction.
const QRegularExpression stampForm(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d{6})?Z$"_s);

// A stamp's instant in microseconds since the epoch, whether it is written with a fraction or, on
// an exact second, without one (as text "...:05Z" sorts after "...:05.000001Z"); -1 for no stamp.
qint64 stampMicroseconds(const QString &stamp)
{
    static const QRegularExpression form(u"^(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)(?:\\.(\\d{1,6}))?Z$"_s);
    const QRegularExpressionMatch match = form.match(stamp);
    const QDateTime second = QDateTime::fromString(match.captured(1) + u'Z', Qt::ISODate);
    if (!match.hasMatch() || !second.isValid())
        return -1;
    return second.toSecsSinceEpoch() * 1'000'000 + match.captured(2).leftJustified(6, u'0').toLongLong();
}

} // namespace

// What a sync that pushes changed columns and pulls only changed rows relies on: `columns=` on
// bulk upserts (only the named columns written, with every rule of a full row), `updated_at`
// stamped by the server on every write and strictly increasing per row, the written rows returned
// on request, `select=` lists, and long `in.()` id lists, always bound.
class TestChanges : public QObject {
    Q_OBJECT
    CloudTestServer server;
    TestSession owner, other, viewer;
    QString account, otherAccount;
    QString vessel = newId();

    QJsonObject fullTask(const QString &id, const QString &title) const
    {
        return QJsonObject {{"id"_L1, id}, {"user_id"_L1, owner.userId}, {"account_id"_L1, account},
            {"vessel_id"_L1, vessel}, {"title"_L1, title}, {"notes"_L1, "Original notes"_L1},
            {"category"_L1, "engine"_L1}, {"trigger_type"_L1, "date"_L1}, {"is_completed"_L1, false},
            {"due_date"_L1, "2025-01-10T00:00:00Z"_L1}, {"priority"_L1, "high"_L1}, {"recurring_days"_L1, 30},
            {"updated_at"_L1, "2020-01-01T00:00:00Z"_L1}};
    }
    HttpResult push(const QString &query, const QByteArray &body, const TestSession &session,
        const QByteArray &prefer = merge)
    {
        auto headers = server.authHeaders(session.accessToken);
        headers.append(qMakePair(QByteArray("Prefer"), prefer));
        return server.request("POST", u"/rest/v1/maintenance_tasks"_s + query, body, headers);
    }
    QJsonObject stored(const QString &id, const TestSession &session)
    {
        return server.get(u"maintenance_tasks?id=eq."_s + id, session.accessToken).array().at(0).toObject();
    }
    bool execOnDatabase(const QString &sql)
    {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"direct"_s);
            db.setDatabaseName(server.databasePath());
            db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
            ok = db.open() && QSqlQuery(db).exec(sql);
        }
        QSqlDatabase::removeDatabase(u"direct"_s);
        return ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        owner = server.newOwner(u"owner@example.com"_s, &account);
        other = server.newOwner(u"other@example.com"_s, &otherAccount);
        QVERIFY(!account.isEmpty() && !otherAccount.isEmpty());
        QCOMPARE(server
                     .rpc(u"invite_team_member"_s,
                         {{"p_email"_L1, "viewer@example.com"_L1}, {"p_name"_L1, "Vic"_L1}, {"p_role"_L1, "viewOnly"_L1}},
                         owner.accessToken)
                     .status,
            200);
        viewer = server.signUp(u"viewer@example.com"_s);
        QCOMPARE(server.follow(server.mailedLink(u"viewer@example.com"_s, u"confirmation"_s)).status, 200);
        QCOMPARE(server.rpc(u"claim_pending_invite"_s, {}, viewer.accessToken).status, 200);
        QCOMPARE(server.accountOf(viewer), account);
    }

    void columnsWritesOnlyTheNamedColumns_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body"); // $ID: a fresh task of the owner, $NEW: an unused id
        QTest::addColumn<bool>("asViewer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QJsonObject>("expected"); // stored values of $ID afterwards

        const QJsonObject untouched {{"title"_L1, "Original"_L1}, {"notes"_L1, "Original notes"_L1},
            {"due_date"_L1, "2025-01-10T00:00:00Z"_L1}, {"priority"_L1, "high"_L1}};
        const auto with = [&](const char *name, const QJsonValue &value) {
            QJsonObject changed = untouched;
            changed.insert(QLatin1StringView(name), value);
            return changed;
        };
        QTest::newRow("named column written, the rest kept")
            << u"?columns=id,title"_s << QByteArray(R"([{"id":"$ID","title":"Renamed"}])") << false << 201 << QString()
            << with("title", u"Renamed"_s);
        QTest::newRow("quoted names") << u"?columns=%22id%22,%22title%22"_s
                                      << QByteArray(R"([{"id":"$ID","title":"Renamed"}])") << false << 201
                                      << QString() << with("title", u"Renamed"_s);
        QTest::newRow("named but absent from the object: null")
            << u"?columns=id,due_date"_s << QByteArray(R"([{"id":"$ID"}])") << false << 201 << QString()
            << with("due_date", QJsonValue::Null);
        QTest::newRow("explicit null clears") << u"?columns=id,priority"_s
                                              << QByteArray(R"([{"id":"$ID","priority":null}])") << false << 201
                                              << QString() << with("priority", QJsonValue::Null);
        QTest::newRow("members not named are left alone")
            << u"?columns=id,title"_s << QByteArray(R"([{"id":"$ID","title":"Renamed","notes":"Sneaked","bogus":1}])")
            << false << 201 << QString() << with("title", u"Renamed"_s);
        QTest::newRow("required column named but absent")
            << u"?columns=id,notes"_s << QByteArray(R"([{"id":"$ID"}])") << false << 400 << u"23502"_s << untouched;
        QTest::newRow("unknown column named") << u"?columns=id,bogus"_s << QByteArray(R"([{"id":"$ID","bogus":1}])")
                                              << false << 400 << u"PGRST204"_s << untouched;
        QTest::newRow("key not named") << u"?columns=title"_s << QByteArray(R"([{"id":"$ID","title":"Renamed"}])")
                                       << false << 400 << u"23502"_s << untouched;
        QTest::newRow("a new row needs every required column")
            << u"?columns=id,title"_s << QByteArray(R"([{"id":"$NEW","title":"Fresh"}])") << false << 400 << u"23502"_s
            << untouched;
        QTest::newRow("another account's row") << u"?columns=id,title"_s
                                               << QByteArray(R"([{"id":"$OTHER","title":"Hijacked"}])") << false << 403
                                               << u"42501"_s << untouched;
        QTest::newRow("moved to another account")
            << u"?columns=id,account_id"_s << QByteArray(R"([{"id":"$ID","account_id":"$OTHERACCOUNT"}])") << false
            << 403 << u"42501"_s << untouched;
        QTest::newRow("written as another user") << u"?columns=id,user_id,title"_s
                                                 << QByteArray(R"([{"id":"$ID","user_id":"$OTHERUSER","title":"x"}])")
                                                 << false << 403 << u"42501"_s << untouched;
        QTest::newRow("view-only member") << u"?columns=id,title"_s << QByteArray(R"([{"id":"$ID","title":"Renamed"}])")
                                          << true << 403 << u"42501"_s << untouched;
        QTest::newRow("one refused row refuses the request")
            << u"?columns=id,title"_s << QByteArray(R"([{"id":"$ID","title":"Renamed"},{"id":"$OTHER","title":"x"}])")
            << false << 403 << u"42501"_s << untouched;
        QTest::newRow("value of the wrong type") << u"?columns=id,recurring_days"_s
                                                 << QByteArray(R"([{"id":"$ID","recurring_days":"often"}])") << false
                                                 << 400 << u"22P02"_s << untouched;
    }
    void columnsWritesOnlyTheNamedColumns()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(bool, asViewer);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QJsonObject, expected);
        const QString id = newId();
        const QString fresh = newId();
        const QString theirs = newId();
        QCOMPARE(push(QString(), QJsonDocument(fullTask(id, u"Original"_s)).toJson(QJsonDocument::Compact), owner).status,
            201);
        QJsonObject theirTask = fullTask(theirs, u"Theirs"_s);
        theirTask.insert("user_id"_L1, other.userId);
        theirTask.insert("account_id"_L1, otherAccount);
        QCOMPARE(push(QString(), QJsonDocument(theirTask).toJson(QJsonDocument::Compact), other).status, 201);

        body.replace("$ID", id.toLatin1())
            .replace("$NEW", fresh.toLatin1())
            .replace("$OTHERACCOUNT", otherAccount.toLatin1())
            .replace("$OTHERUSER", other.userId.toLatin1())
            .replace("$OTHER", theirs.toLatin1());
        const HttpResult result = push(query, body, asViewer ? viewer : owner);
        QCOMPARE(result.status, status);
        if (!code.isEmpty())
            QCOMPARE(result.object().value("code"_L1).toString(), code);

        const QJsonObject row = stored(id, owner);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(row.value(it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(stored(theirs, other).value("title"_L1).toString(), u"Theirs"_s);
        QVERIFY(stored(fresh, owner).isEmpty());
    }

    void aNewRowThroughColumnsWithEveryRequiredColumn()
    {
        const QString id = newId();
        QJsonObject row = fullTask(id, u"Complete"_s);
        row.insert("ignored"_L1, 1);
        const HttpResult result
            = push(u"?columns=id,user_id,account_id,vessel_id,title,notes,category,trigger_type,is_completed"_s,
                QJsonDocument(QJsonArray {row}).toJson(QJsonDocument::Compact), owner);
        QCOMPARE(result.status, 201);
        const QJsonObject saved = stored(id, owner);
        QCOMPARE(saved.value("title"_L1).toString(), u"Complete"_s);
        QVERIFY(saved.value("due_date"_L1).isNull()); // not named: not written
        QVERIFY(saved.value("priority"_L1).isNull());
    }

    void updatedAtIsTheServersAndAlwaysMovesOn()
    {
        const QString id = newId();
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
        const HttpResult inserted
            = push(QString(), QJsonDocument(fullTask(id, u"Stamped"_s)).toJson(QJsonDocument::Compact), owner, represent);
        QCOMPARE(inserted.status, 201);
        const QString first = inserted.array().at(0).toObject().value("updated_at"_L1).toString();
        QVERIFY2(stampForm.match(first).hasMatch(), qPrintable(first)); // UTC, to the microsecond
        QVERIFY(stampOf(inserted.array().at(0).toObject()) >= before);
        QVERIFY(stampOf(inserted.array().at(0).toObject()) <= QDateTime::currentDateTimeUtc().addSecs(2));
        // Every other instant keeps whole seconds.
        QCOMPARE(inserted.array().at(0).toObject().value("due_date"_L1).toString(), u"2025-01-10T00:00:00Z"_s);

        QString previous = first;
        for (int i = 0; i < 3; ++i) {
            const QByteArray change = QJsonDocument(QJsonArray {QJsonObject {{"id"_L1, id},
                                                        {"notes"_L1, u"change %1"_s.arg(i)},
                                                        {"updated_at"_L1, "2001-01-01T00:00:00Z"_L1}}})
                                          .toJson(QJsonDocument::Compact);
            const HttpResult changed = push(u"?columns=id,notes,updated_at"_s, change, owner, represent);
            QCOMPARE(changed.status, 201);
            const QString stamp = changed.array().at(0).toObject().value("updated_at"_L1).toString();
            QVERIFY2(stamp > previous, qPrintable(stamp));
            previous = stamp;
        }
        const HttpResult patched = server.request("PATCH", u"/rest/v1/maintenance_tasks?id=eq."_s + id,
            R"({"notes":"patched","updated_at":"2001-01-01T00:00:00Z"})", server.authHeaders(owner.accessToken));
        QCOMPARE(patched.status, 204);
        QVERIFY(stored(id, owner).value("updated_at"_L1).toString() > previous);

        // A client's null is no refusal: the column is the server's to fill.
        QJsonObject noStamp = fullTask(newId(), u"No stamp"_s);
        noStamp.insert("updated_at"_L1, QJsonValue::Null);
        QCOMPARE(push(QString(), QJsonDocument(noStamp).toJson(QJsonDocument::Compact), owner).status, 201);
        noStamp.remove("updated_at"_L1);
        noStamp.insert("id"_L1, newId());
        QCOMPARE(push(QString(), QJsonDocument(noStamp).toJson(QJsonDocument::Compact), owner).status, 201);
    }

    // A stored stamp ahead of the server's clock (a clock set back; a stamp of a file written before
    // stamps had microseconds, in either form) is moved on by a microsecond, never back.
    void aStampAheadOfTheClockMovesOnByAMicrosecond_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("next");
        QTest::newRow("microseconds") << u"2099-05-01T10:00:00.000000Z"_s << u"2099-05-01T10:00:00.000001Z"_s;
        QTest::newRow("whole seconds") << u"2099-05-01T10:00:00Z"_s << u"2099-05-01T10:00:00.000001Z"_s;
        QTest::newRow("last microsecond of a day") << u"2099-12-31T23:59:59.999999Z"_s << u"2100-01-01T00:00:00Z"_s;
    }
    void aStampAheadOfTheClockMovesOnByAMicrosecond()
    {
        QFETCH(QString, stored);
        QFETCH(QString, next);
        const QString id = newId();
        QCOMPARE(
            push(QString(), QJsonDocument(fullTask(id, u"Ahead"_s)).toJson(QJsonDocument::Compact), owner).status, 201);
        QVERIFY(execOnDatabase(
            u"UPDATE maintenance_tasks SET updated_at = '"_s + stored + u"' WHERE id = '"_s + id.toLower() + u"'"_s));
        const QByteArray later = QJsonDocument(QJsonArray {QJsonObject {{"id"_L1, id}, {"title"_L1, "Later"_L1}}})
                                     .toJson(QJsonDocument::Compact);
        QCOMPARE(push(u"?columns=id,title"_s, later, owner).status, 201);
        QCOMPARE(this->stored(id, owner).value("updated_at"_L1).toString(), next);
    }

    // Hundreds of writes to one row in a few seconds: each moves the stamp on, none takes it ahead
    // of the clock, and every filter on the stamp selects by the instant it names.
    void aBurstOfWritesKeepsTheStampAtTheClock()
    {
        const QString quiet = newId();
        const QString id = newId();
        for (const QString &row : {quiet, id})
            QCOMPARE(
                push(QString(),
                    QJsonDocument(fullTask(row, row == id ? u"Busy"_s : u"Quiet"_s)).toJson(QJsonDocument::Compact),
                    owner)
                    .status,
                201);
        QStringList stamps;
        qint64 furthestAheadMs = 0;
        for (int i = 0; i < 300; ++i) {
            const QByteArray change = QJsonDocument(QJsonObject {{"id"_L1, id}, {"notes"_L1, u"write %1"_s.arg(i)}})
                                          .toJson(QJsonDocument::Compact);
            const HttpResult written = push(u"?columns=id,notes"_s, change, owner, represent);
            const QDateTime answered = QDateTime::currentDateTimeUtc();
            QCOMPARE(written.status, 201);
            const QString stamp = written.array().at(0).toObject().value("updated_at"_L1).toString();
            QVERIFY2(stampMicroseconds(stamp) >= 0, qPrintable(stamp));
            QVERIFY2(stamps.isEmpty() || stampMicroseconds(stamp) > stampMicroseconds(stamps.last()), qPrintable(stamp));
            furthestAheadMs = qMax(furthestAheadMs, answered.msecsTo(QDateTime::fromString(stamp, Qt::ISODateWithMs)));
            stamps << stamp;
        }
        QVERIFY2(furthestAheadMs <= 1000, qPrintable(u"a stamp %1 ms ahead of the clock"_s.arg(furthestAheadMs)));

        const QString last = stamps.last();
        const QString earlier = stamps.at(150);
        const QString second = last.left(19);
        const auto selects = [&](const QString &filter) {
            const HttpResult result = server.get(u"maintenance_tasks?id=eq."_s + id + u"&updated_at="_s
                    + QString::fromLatin1(QUrl::toPercentEncoding(filter)),
                owner.accessToken);
            return result.status == 200 && result.array().size() == 1;
        };
        QVERIFY(selects(u"eq."_s + last));
        QVERIFY(selects(u"in.("_s + earlier + u","_s + last + u")"_s));
        QVERIFY(!selects(u"eq."_s + earlier));
        QVERIFY(selects(u"gt."_s + earlier));
        QVERIFY(selects(u"gte."_s + last));
        QVERIFY(!selects(u"gt."_s + last));
        QVERIFY(!selects(u"lt."_s + last));
        QVERIFY(selects(u"lte."_s + last));
        // The same instant with an offset, and one inside the stored microsecond.
        const QDateTime lastInstant = QDateTime::fromString(last, Qt::ISODateWithMs);
        const QString shifted = lastInstant.addSecs(7200).toString(u"yyyy-MM-ddTHH:mm:ss"_s)
            + (last.size() > 20 ? last.mid(19, 7) : QString()) + u"+02:00"_s;
        QVERIFY2(selects(u"eq."_s + shifted), qPrintable(shifted));
        const QString insideMicrosecond = last.size() > 20 ? last.chopped(1) + u"5Z"_s : second + u".0000005Z"_s;
        QVERIFY(!selects(u"gt."_s + insideMicrosecond));
        QVERIFY(selects(u"lt."_s + insideMicrosecond));
        QVERIFY(!selects(u"eq."_s + insideMicrosecond));
        // Whole seconds: the stamp's second holds it, the one after lies past it.
        QVERIFY(selects(u"gte."_s + second + u"Z"_s));
        QVERIFY(selects(u"lt."_s + lastInstant.addSecs(1).toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u"Z"_s));
        QVERIFY(!selects(u"gt."_s + lastInstant.addSecs(1).toString(u"yyyy-MM-ddTHH:mm:ss"_s) + u"Z"_s));
        // Ordered by the stamp, the busy row is the one written last.
        const HttpResult newest
            = server.get(u"maintenance_tasks?select=id&order=updated_at.desc&id=in.("_s + quiet + u","_s + id + u")"_s,
                owner.accessToken);
        QCOMPARE(newest.array().at(0).toObject().value("id"_L1).toString(), id.toLower());
    }

    // A data file written before stamps had microseconds: its rows read with the stamps they had,
    // every filter and order on them holds, and later writes move them on.
    void stampsOfAnOlderFileReadAsBefore()
    {
        const QString older = newId();
        const QString newer = newId();
        for (const QString &row : {older, newer})
            QCOMPARE(
                push(QString(), QJsonDocument(fullTask(row, u"Kept"_s)).toJson(QJsonDocument::Compact), owner).status,
                201);
        QVERIFY(server.stop());
        QVERIFY(execOnDatabase(u"UPDATE maintenance_tasks SET updated_at = '2025-03-14T04:12:00Z' WHERE id = '"_s
            + older.toLower() + u"'"_s));
        QVERIFY(execOnDatabase(u"UPDATE maintenance_tasks SET updated_at = '2025-03-14T04:12:01Z' WHERE id = '"_s
            + newer.toLower() + u"'"_s));
        QVERIFY(execOnDatabase(u"PRAGMA user_version = 0"_s));
        QVERIFY(server.start());

        const QString both = u"&id=in.("_s + older + u","_s + newer + u")"_s;
        const auto ids = [&](const QString &query) {
            QStringList found;
            for (const QJsonValue &row :
                server.get(u"maintenance_tasks?select=id"_s + both + query, owner.accessToken).array())
                found << row.toObject().value("id"_L1).toString();
            return found;
        };
        QCOMPARE(stored(older, owner).value("updated_at"_L1).toString(), u"2025-03-14T04:12:00Z"_s);
        QCOMPARE(ids(u"&updated_at=eq.2025-03-14T04:12:00Z"_s), QStringList {older.toLower()});
        QCOMPARE(ids(u"&updated_at=gt.2025-03-14T04:12:00Z"_s), QStringList {newer.toLower()});
        QCOMPARE(ids(u"&updated_at=lt.2025-03-14T04:12:00.000001Z"_s), QStringList {older.toLower()});
        QCOMPARE(ids(u"&order=updated_at.desc"_s), (QStringList {newer.toLower(), older.toLower()}));
        const QByteArray later = QJsonDocument(QJsonArray {QJsonObject {{"id"_L1, older}, {"title"_L1, "Later"_L1}}})
                                     .toJson(QJsonDocument::Compact);
        QCOMPARE(push(u"?columns=id,title"_s, later, owner).status, 201);
        QCOMPARE(ids(u"&order=updated_at.desc"_s), (QStringList {older.toLower(), newer.toLower()}));
    }

    void representationReturnsTheWrittenRows()
    {
        const QString existing = newId();
        QCOMPARE(push(QString(), QJsonDocument(fullTask(existing, u"Kept"_s)).toJson(QJsonDocument::Compact), owner)
                     .status,
            201);
        const QString fresh = newId();
        const QJsonArray rows {QJsonObject {{"id"_L1, existing}, {"title"_L1, "Kept and renamed"_L1}},
            fullTask(fresh, u"Fresh"_s)};
        const QByteArray body = QJsonDocument(rows).toJson(QJsonDocument::Compact);

        const HttpResult full = push(QString(), body, owner, represent);
        QCOMPARE(full.status, 201);
        QCOMPARE(full.array().size(), 2);
        const QJsonObject first = full.array().at(0).toObject();
        QCOMPARE(first.value("id"_L1).toString(), existing.toLower());
        QCOMPARE(first.value("title"_L1).toString(), u"Kept and renamed"_s);
        QCOMPARE(first.value("notes"_L1).toString(), u"Original notes"_s); // the whole stored row
        QCOMPARE(first.keys().size(), stored(existing, owner).keys().size());
        QCOMPARE(full.array().at(1).toObject().value("id"_L1).toString(), fresh.toLower());
        QVERIFY(full.array().at(1).toObject().value("updated_at"_L1).toString() != u"2020-01-01T00:00:00Z"_s);
        QCOMPARE(full.array(), server.get(u"maintenance_tasks?id=in.("_s + existing + u','+ fresh + u')', owner.accessToken).array());

        const HttpResult minimal = push(QString(), body, owner, merge);
        QCOMPARE(minimal.status, 201);
        QVERIFY(minimal.body.isEmpty());
        const HttpResult stamps = push(u"?select=id,updated_at"_s, body, owner, represent);
        QCOMPARE(stamps.status, 201);
        QCOMPARE(stamps.array().at(1).toObject().keys(), (QStringList {u"id"_s, u"updated_at"_s}));
    }

    void selectListsAndLongIdListsAreBound()
    {
        QStringList ids;
        QJsonArray rows;
        for (int i = 0; i < 300; ++i) {
            ids << (i % 2 ? newId() : newId().toLower());
            rows.append(fullTask(ids.last(), u"Listed %1"_s.arg(i)));
            if (rows.size() == 100) {
                QCOMPARE(push(QString(), QJsonDocument(rows).toJson(QJsonDocument::Compact), owner).status, 201);
                rows = QJsonArray();
            }
        }
        const HttpResult listed = server.get(
            u"maintenance_tasks?select=id,updated_at&id=in.("_s + ids.join(u',') + u')', owner.accessToken);
        QCOMPARE(listed.status, 200);
        QCOMPARE(listed.array().size(), 300);
        for (const QJsonValue &row : listed.array())
            QCOMPARE(row.toObject().keys(), (QStringList {u"id"_s, u"updated_at"_s}));
        // Another account sees none of them, whatever it lists.
        QCOMPARE(server.get(u"maintenance_tasks?select=id&id=in.("_s + ids.join(u',') + u')', other.accessToken)
                     .array()
                     .size(),
            0);

        // Values that look like SQL or list syntax are values.
        const QString awkward = u"Bob's \"best\", (1) ' OR '1'='1"_s;
        QCOMPARE(push(QString(), QJsonDocument(fullTask(newId(), awkward)).toJson(QJsonDocument::Compact), owner).status,
            201);
        const QString quoted = u"\""_s + QString(awkward).replace(u"\""_s, u"\\\""_s) + u'"';
        const HttpResult found = server.get(u"maintenance_tasks?select=title&title=in.("_s
                + QString::fromLatin1(QUrl::toPercentEncoding(quoted)) + u",Other)"_s,
            owner.accessToken);
        QCOMPARE(found.array().size(), 1);
        QCOMPARE(found.array().at(0).toObject().value("title"_L1).toString(), awkward);
        QCOMPARE(server.get(u"maintenance_tasks?title=eq.x'%20OR%20'1'='1"_s, owner.accessToken).array().size(), 0);
        const HttpResult unknown = server.get(u"maintenance_tasks?select=id,bogus"_s, owner.accessToken);
        QCOMPARE(unknown.status, 400);
        QCOMPARE(unknown.object().value("code"_L1).toString(), u"42703"_s);
    }

    // Acknowledgements have no updated_at: their created_at is filled once and kept by merges.
    void tablesWithoutUpdatedAtKeepTheirOwnColumns()
    {
        const QString post = newId();
        const QJsonObject ack {{"post_id"_L1, post}, {"user_id"_L1, owner.userId}, {"account_id"_L1, account}};
        auto headers = server.authHeaders(owner.accessToken);
        headers.append(qMakePair(QByteArray("Prefer"), represent));
        const QByteArray body = QJsonDocument(ack).toJson(QJsonDocument::Compact);
        const HttpResult first = server.request("POST", u"/rest/v1/crew_board_acknowledgments"_s, body, headers);
        QCOMPARE(first.status, 201);
        const QString created = first.array().at(0).toObject().value("created_at"_L1).toString();
        QVERIFY(!created.isEmpty());
        QThread::msleep(1100);
        const HttpResult again = server.request("POST", u"/rest/v1/crew_board_acknowledgments"_s, body, headers);
        QCOMPARE(again.array().at(0).toObject().value("created_at"_L1).toString(), created);
    }
};

QTEST_GUILESS_MAIN(TestChanges)
#include "tst_changes.moc"
