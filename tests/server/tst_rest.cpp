/*
 * Drives one running server over HTTP for the whole class and checks status codes, bodies, the log
 * and the files on disk. Qt Test runs the private slots in the order they are declared, with
 * initTestCase first, and the slots share the server, the signed-in owner and the rows already
 * stored. Order therefore matters: the filter slot expects exactly the four seeded tasks, and the
 * restart slot looks for a row and a photo that earlier slots left behind. task() builds a row and
 * remembers its id by title, and fetchTask() uses that id to read the row back. Slots ending in
 * _data fill the table that the slot of the same name runs through, one call per row.
 */
#include "CloudTestServer.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

// The table interface: upsert merge semantics, every filter and order form, PostgREST-shaped
// errors (values no column could store among them), body limits, failures logged and answered 500,
// and data surviving a restart in files only their owner reads.
class TestRest : public QObject {
    Q_OBJECT
    CloudTestServer server {{u"--max-json-bytes"_s, u"20000"_s, u"--max-object-bytes"_s, u"50000"_s}};
    TestSession owner;
    QString account;
    // No vessels row is stored under either of these ids, yet tasks that name them are accepted.
    QString vessel1 = newId();
    QString vessel2 = newId();
    QHash<QString, QString> ids; // title -> id

    // Returns the base row that slots extend. It leaves out due_date, recurring_days and priority,
    // so a test that needs them set must insert them, and an upsert of the bare row over a stored
    // one leaves them as they were.
    QJsonObject task(const QString &title, const QString &vessel)
    {
        // The id is made at the first use of a title and kept, so a second task("Alpha") addresses
        // the same stored row. The key is the title passed in here, not the stored one: after Echo
        // is renamed to "Echo 2" it is still found under "Echo".
        if (!ids.contains(title))
            ids.insert(title, newId());
        return QJsonObject {{"id"_L1, ids.value(title)}, {"user_id"_L1, owner.userId}, {"account_id"_L1, account},
            {"vessel_id"_L1, vessel}, {"title"_L1, title}, {"notes"_L1, "notes of "_L1 + title},
            {"category"_L1, "engine"_L1}, {"trigger_type"_L1, "date"_L1}, {"is_completed"_L1, false},
            {"updated_at"_L1, "2025-03-14T04:12:00Z"_L1}};
    }
    // Keeps the order of the response, so comparing the list also checks the sorting. A row
    // without a title adds an empty string instead of being skipped.
    QStringList titles(const HttpResult &result)
    {
        QStringList list;
        for (const QJsonValue &row : result.array())
            list << row.toObject().value("title"_L1).toString();
        return list;
    }
    // Looks the row up by id, so it still works after the title has changed. When no row matches,
    // at(0) of the empty array is undefined and the result is an empty object, which the delete
    // checks rely on.
    QJsonObject fetchTask(const QString &title)
    {
        return server.get(u"maintenance_tasks?id=eq."_s + ids.value(title), owner.accessToken).array().at(0).toObject();
    }

private slots:
    // Seeds the rows that the expected lists in filtersAndOrder_data are worked out from. Changing
    // a value here, or adding a fifth task, changes many of those lists. If a check in this slot
    // fails, Qt Test does not run the test slots after it.
    void initTestCase()
    {
        QVERIFY(server.start());
        owner = server.newOwner(u"owner@example.com"_s, &account);
        QVERIFY(!account.isEmpty());
        QJsonObject alpha = task(u"Alpha"_s, vessel1);
        alpha.insert("due_date"_L1, "2025-01-10T00:00:00Z"_L1);
        alpha.insert("recurring_days"_L1, 30);
        alpha.insert("priority"_L1, "high"_L1);
        QJsonObject bravo = task(u"Bravo"_s, vessel1);
        // Midnight at +02:00 is 2025-02-09T22:00:00Z, the day before in UTC. The offset filter and
        // the canonical form check both depend on this.
        bravo.insert("due_date"_L1, "2025-02-10T00:00:00+02:00"_L1);
        bravo.insert("is_completed"_L1, true);
        bravo.insert("priority"_L1, "low"_L1);
        QJsonObject charlie = task(u"Charlie"_s, vessel2);
        // Charlie gets no due date, so it is the null row for is.null and for the null ordering
        // checks. Bravo plays the same part for recurring_days.
        charlie.insert("recurring_days"_L1, 7);
        charlie.insert("priority"_L1, "medium"_L1);
        QJsonObject delta = task(u"Delta"_s, vessel2);
        // The fraction is there to be dropped: the row comes back as 12:00:00Z, cut and not
        // rounded up to 12:00:01.
        delta.insert("due_date"_L1, "2025-03-01T12:00:00.750Z"_L1);
        delta.insert("recurring_days"_L1, 30);
        delta.insert("priority"_L1, "high"_L1);
        // The rows are sent one by one in title order, which is also the order expected from a
        // query without an order parameter.
        for (const QJsonObject &row : {alpha, bravo, charlie, delta})
            QCOMPARE(server.upsert(u"maintenance_tasks"_s, row, owner.accessToken).status, 201);
    }

    void filtersAndOrder_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        const QString v1Lower = vessel1.toLower();
        // Insertion order and title order are the same for these four rows, so this list does not
        // show which of the two the server follows.
        QTest::newRow("no query") << QString() << QStringList {u"Alpha"_s, u"Bravo"_s, u"Charlie"_s, u"Delta"_s};
        QTest::newRow("bare ?") << u"?"_s << QStringList {u"Alpha"_s, u"Bravo"_s, u"Charlie"_s, u"Delta"_s};
        QTest::newRow("eq text") << u"?title=eq.Alpha"_s << QStringList {u"Alpha"_s};
        QTest::newRow("neq") << u"?title=neq.Alpha&order=title.asc"_s
                             << QStringList {u"Bravo"_s, u"Charlie"_s, u"Delta"_s};
        // The id is sent in lower case, and the match must not depend on the case in which it was
        // stored or sent.
        QTest::newRow("eq uuid any case")
            << u"?vessel_id=eq."_s + v1Lower + u"&order=title.asc"_s << QStringList {u"Alpha"_s, u"Bravo"_s};
        QTest::newRow("eq bool") << u"?is_completed=eq.true"_s << QStringList {u"Bravo"_s};
        QTest::newRow("is null") << u"?due_date=is.null"_s << QStringList {u"Charlie"_s};
        // Charlie's 7 is not greater than 7, and Bravo has no recurring_days: a null passes none
        // of the comparisons, so it is missing from the gt, gte, lt and lte lists alike.
        QTest::newRow("gt") << u"?recurring_days=gt.7&order=title.desc"_s << QStringList {u"Delta"_s, u"Alpha"_s};
        QTest::newRow("gte") << u"?recurring_days=gte.7&order=title.asc"_s
                             << QStringList {u"Alpha"_s, u"Charlie"_s, u"Delta"_s};
        QTest::newRow("lt") << u"?recurring_days=lt.30"_s << QStringList {u"Charlie"_s};
        // Charlie comes first with 7. Alpha and Delta tie at 30, so the second key decides, and
        // title.desc puts Delta ahead of Alpha.
        QTest::newRow("lte, two orders") << u"?recurring_days=lte.30&order=recurring_days.asc,title.desc"_s
                                         << QStringList {u"Charlie"_s, u"Delta"_s, u"Alpha"_s};
        // Bravo is included because its instant, 22:00 UTC on 9 February, lies before the limit,
        // although it was sent with the date 10 February. Charlie's null date drops out.
        QTest::newRow("timestamp with offset")
            << u"?due_date=lt.2025-02-10T00:00:00Z&order=due_date.asc"_s << QStringList {u"Alpha"_s, u"Bravo"_s};
        // Delta's due date is stored as 12:00:00, which lies before 12:00:00.5 and equals it not.
        QTest::newRow("lt, timestamp inside a second") << u"?due_date=lt.2025-03-01T12:00:00.5Z&order=due_date.asc"_s
                                                       << QStringList {u"Alpha"_s, u"Bravo"_s, u"Delta"_s};
        QTest::newRow("gte, timestamp inside a second") << u"?due_date=gte.2025-03-01T12:00:00.5Z"_s << QStringList {};
        QTest::newRow("eq, timestamp inside a second") << u"?due_date=eq.2025-03-01T12:00:00.5Z"_s << QStringList {};
        // The first item matches nothing, as Delta is held at the whole second. The second finds
        // Alpha even though it is written with .000, so items are compared as instants and not by
        // their spelling.
        QTest::newRow("in, timestamp inside a second")
            << u"?due_date=in.(2025-03-01T12:00:00.5Z,2025-01-10T00:00:00.000Z)"_s << QStringList {u"Alpha"_s};
        QTest::newRow("in text") << u"?priority=in.(high,low)&order=title.asc"_s
                                 << QStringList {u"Alpha"_s, u"Bravo"_s, u"Delta"_s};
        QTest::newRow("in uuid mixed case") << u"?id=in.("_s + ids.value(u"Alpha"_s) + u","_s
                + ids.value(u"Charlie"_s).toLower()
                + u")&order=title.asc"_s << QStringList {u"Alpha"_s, u"Charlie"_s};
        // Nulls sort as the largest value, as in PostgreSQL. SQLite's default is the reverse, with
        // nulls first when ascending, so both directions have a row here.
        QTest::newRow("asc nulls last") << u"?order=due_date.asc"_s
                                        << QStringList {u"Alpha"_s, u"Bravo"_s, u"Delta"_s, u"Charlie"_s};
        QTest::newRow("desc nulls first")
            << u"?order=due_date.desc"_s << QStringList {u"Charlie"_s, u"Delta"_s, u"Bravo"_s, u"Alpha"_s};
        // Priorities sort as text, not by urgency: high, low, medium. Delta and Alpha share "high"
        // and are split by title.desc.
        QTest::newRow("two keys") << u"?order=priority.asc,title.desc"_s
                                  << QStringList {u"Delta"_s, u"Alpha"_s, u"Bravo"_s, u"Charlie"_s};
        QTest::newRow("limit") << u"?order=title.asc&limit=2"_s << QStringList {u"Alpha"_s, u"Bravo"_s};
        // The offset is applied before the limit: Alpha is skipped, then two rows are taken.
        QTest::newRow("offset") << u"?order=title.asc&limit=2&offset=1"_s << QStringList {u"Bravo"_s, u"Charlie"_s};
        // An empty operand is answered with 200 and no rows, whereas "not-a-uuid" in the error
        // table gets 400. An empty account_id in a request body is refused as well.
        QTest::newRow("empty uuid operand") << u"?account_id=eq."_s << QStringList {};
        // The account filter alone would match all four tasks, so a single row in the answer shows
        // that both filters must hold.
        QTest::newRow("account filter") << u"?account_id=eq."_s + account.toUpper() + u"&title=eq.Delta"_s
                                        << QStringList {u"Delta"_s};
    }
    void filtersAndOrder()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        // The query column carries its own question mark, which lets the table tell a path with no
        // query from one with a bare "?".
        const HttpResult result = server.get(u"maintenance_tasks"_s + query, owner.accessToken);
        QCOMPARE(result.status, 200);
        QCOMPARE(titles(result), expected);
    }

    // in.() as PostgREST reads it: an item is quoted only when it is wholly in quotes (a client quotes
    // only values with a comma or a parenthesis), and a backslash escapes only inside quotes.
    void inListsReadAsPostgRESTReadsThem_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("expected"); // names, in order; empty with `refused`
        QTest::addColumn<bool>("refused");
        // Short form for lists the server accepts. The two refused ones at the end are added by
        // hand because their last column is true.
        const auto row = [](const char *name, const QString &list, const QStringList &expected) {
            QTest::newRow(name) << list << expected << false;
        };
        row("quotes inside an item", u"(Ærø \"Ø\",zzz)"_s, {u"Ærø \"Ø\""_s});
        row("a lone quote", u"(a\"b,zzz)"_s, {u"a\"b"_s});
        row("a quoted comma", u"(\"a,b\",zzz)"_s, {u"a,b"_s});
        row("a quoted parenthesis", u"(\"(paren)\")"_s, {u"(paren)"_s});
        // Sent as ("say \"hi\"",x). The item is wholly quoted, so each backslash is dropped and
        // the quote after it kept, giving say "hi".
        row("escaped quotes inside quotes", u"(\"say \\\"hi\\\"\",x)"_s, {u"say \"hi\""_s});
        // Sent with two backslashes inside quotes, which read as one. The next row sends a single
        // backslash without quotes, and both must find the same vessel.
        row("an escaped backslash inside quotes", u"(\"back\\\\slash\")"_s, {u"back\\slash"_s});
        row("a backslash outside quotes is itself", u"(back\\slash)"_s, {u"back\\slash"_s});
        // The item starts with a quote but ends in b, so it is not wholly quoted and both quotes
        // belong to the name.
        row("not wholly quoted", u"(\"a\"b,zzz)"_s, {u"\"a\"b"_s});
        // A quote that never closes does not protect the comma. The list splits into "a (with its
        // quote) and b, and only the former is the name of a vessel.
        row("an unclosed quote", u"(\"a,b)"_s, {u"\"a"_s});
        // The outer pair is taken off, which leaves (open as the item. An opening parenthesis may
        // stand unquoted, a closing one may not, as the refused list below shows.
        row("an opening parenthesis", u"((open)"_s, {u"(open"_s});
        // The empty item in the middle matches no vessel and is no error. The result is sorted by
        // name, and a quote (0x22) comes before a comma (0x2C).
        row("several, one empty", u"(a\"b,,\"a,b\")"_s, {u"a\"b"_s, u"a,b"_s});
        row("an empty list", u"()"_s, {});
        QTest::newRow("a closing parenthesis outside quotes") << u"(a)b)"_s << QStringList() << true;
        QTest::newRow("no parentheses") << u"a,b"_s << QStringList() << true;
    }
    void inListsReadAsPostgRESTReadsThem()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, expected);
        QFETCH(bool, refused);
        // The body runs once per data row, but the vessels may be stored only once: each upsert
        // uses a new id, so a second round would add a second vessel of each name and double the
        // results. The flag is set after the loop, since a failed QCOMPARE leaves the function
        // early.
        static bool stored = false;
        if (!stored) {
            for (const QString &name : {u"Ærø \"Ø\""_s, u"a\"b"_s, u"a,b"_s, u"(paren)"_s, u"say \"hi\""_s,
                     u"back\\slash"_s, u"\"a\"b"_s, u"(open"_s, u"\"a"_s})
                QCOMPARE(server.upsert(u"vessels"_s, vesselRow(newId(), owner.userId, account, name), owner.accessToken)
                             .status,
                    201);
            stored = true;
        }
        // Parentheses and commas are left as they are because they form the list. Quotes,
        // backslashes and non-ASCII letters are encoded, so a quote travels as %22 and Ø as
        // %C3%98.
        const HttpResult result = server.get(u"vessels?select=name&order=name.asc&name=in."_s
                + QString::fromLatin1(QUrl::toPercentEncoding(list, "(),")),
            owner.accessToken);
        // The error body is not an array of vessels, so a refused list ends here.
        if (refused) {
            QCOMPARE(result.status, 400);
            return;
        }
        QCOMPARE(result.status, 200);
        QStringList names;
        for (const QJsonValue &vessel : result.array())
            names << vessel.toObject().value("name"_L1).toString();
        QCOMPARE(names, expected);
    }

    // Reads the seeded rows back to check the one form in which the server returns dates, ids,
    // booleans and numbers, whatever form they were sent in.
    void rowsComeBackInCanonicalForms()
    {
        const QJsonObject bravo = fetchTask(u"Bravo"_s);
        QCOMPARE(bravo.value("due_date"_L1).toString(), u"2025-02-09T22:00:00Z"_s);
        QCOMPARE(bravo.value("id"_L1).toString(), ids.value(u"Bravo"_s).toLower());
        // Compared as a JSON value, so a stored 1 returned as a number would fail.
        QCOMPARE(bravo.value("is_completed"_L1), QJsonValue(true));
        QVERIFY(bravo.value("recurring_days"_L1).isNull());
        QCOMPARE(fetchTask(u"Delta"_s).value("due_date"_L1).toString(), u"2025-03-01T12:00:00Z"_s);
        const HttpResult some
            = server.get(u"maintenance_tasks?select=title,due_date&title=eq.Alpha"_s, owner.accessToken);
        // QJsonObject lists its keys alphabetically, so the expected order is not that of the
        // select parameter. The point is that no other column is returned.
        QCOMPARE(some.array().at(0).toObject().keys(), (QStringList {u"due_date"_s, u"title"_s}));
        // A whole JSON number parses to LongLong, while "30" sent as text would give a QString.
        QCOMPARE(fetchTask(u"Alpha"_s).value("recurring_days"_L1).toVariant().typeId(), QMetaType::LongLong);
    }

    // Takes one row through a full upsert, a partial one, a null, an array and a PATCH. It leaves
    // Echo with the title "Echo 2" and the notes "patched", and restartKeepsEverything looks for
    // both.
    void upsertMergesAbsentKeepsNullClears()
    {
        QJsonObject row = task(u"Echo"_s, vessel1);
        row.insert("due_date"_L1, "2025-05-01T08:00:00Z"_L1);
        row.insert("recurring_days"_L1, 10);
        row.insert("snoozed_until"_L1, "2025-04-01T08:00:00Z"_L1);
        QCOMPARE(server.upsert(u"maintenance_tasks"_s, row, owner.accessToken).status, 201);
        // Repeats are harmless.
        QCOMPARE(server.upsert(u"maintenance_tasks"_s, row, owner.accessToken).status, 201);

        // A body with just an id and a title is enough because the row exists. For a new id the
        // same shape is refused with 23502, as the error table shows.
        QCOMPARE(server
                     .upsert(u"maintenance_tasks"_s,
                         QJsonObject {{"id"_L1, ids.value(u"Echo"_s)}, {"title"_L1, "Echo 2"_L1}}, owner.accessToken)
                     .status,
            201);
        QJsonObject stored = fetchTask(u"Echo"_s);
        QCOMPARE(stored.value("title"_L1).toString(), u"Echo 2"_s);
        QCOMPARE(stored.value("notes"_L1).toString(), u"notes of Echo"_s);
        QCOMPARE(stored.value("due_date"_L1).toString(), u"2025-05-01T08:00:00Z"_s);

        // A null that is sent clears its column, while columns left out of the body keep their
        // values. The checks below look at one cleared column and two kept ones.
        QCOMPARE(
            server
                .upsert(u"maintenance_tasks"_s,
                    QJsonObject {{"id"_L1, ids.value(u"Echo"_s)}, {"due_date"_L1, QJsonValue::Null}}, owner.accessToken)
                .status,
            201);
        stored = fetchTask(u"Echo"_s);
        QVERIFY(stored.value("due_date"_L1).isNull());
        QCOMPARE(stored.value("recurring_days"_L1).toInt(), 10);
        QCOMPARE(stored.value("snoozed_until"_L1).toString(), u"2025-04-01T08:00:00Z"_s);

        // An array: one existing row changed, one new row inserted; representation returned.
        QJsonObject foxtrot = task(u"Foxtrot"_s, vessel2);
        // The two rows carry different keys, and each is merged by its own: Echo must not lose the
        // columns that only Foxtrot sends. The Prefer value asks for both the merge and the stored
        // rows in the answer.
        const HttpResult both = server.upsert(u"maintenance_tasks"_s,
            QJsonArray {QJsonObject {{"id"_L1, ids.value(u"Echo"_s)}, {"notes"_L1, "array edit"_L1}}, foxtrot},
            owner.accessToken, "return=representation,resolution=merge-duplicates");
        QCOMPARE(both.status, 201);
        QCOMPARE(both.array().size(), 2);
        QCOMPARE(fetchTask(u"Echo"_s).value("notes"_L1).toString(), u"array edit"_s);
        QCOMPARE(fetchTask(u"Foxtrot"_s).value("title"_L1).toString(), u"Foxtrot"_s);

        // PATCH with a filter.
        const HttpResult patched
            = server.request("PATCH", u"/rest/v1/maintenance_tasks?id=eq."_s + ids.value(u"Echo"_s),
                R"({"notes":"patched"})", server.authHeaders(owner.accessToken));
        QCOMPARE(patched.status, 204);
        QCOMPARE(fetchTask(u"Echo"_s).value("notes"_L1).toString(), u"patched"_s);
    }

    // Covers tables whose rows are sent without an id: the user's profile and settings, and the
    // acknowledgments. A repeat must update the stored row, not add one.
    void ownRowsAndConflictColumn()
    {
        const QByteArray prefer = "return=minimal,resolution=merge-duplicates";
        // The user id is sent in upper case and must still count as the owner's. Nulls and an
        // empty role are accepted.
        const QJsonObject profile {{"user_id"_L1, owner.userId.toUpper()}, {"full_name"_L1, QJsonValue::Null},
            {"primary_vessel"_L1, QJsonValue::Null}, {"role"_L1, ""_L1}, {"vessel_size_ft"_L1, QJsonValue::Null},
            {"phone"_L1, QJsonValue::Null}};
        auto headers = server.authHeaders(owner.accessToken);
        headers.append(qMakePair(QByteArray("Prefer"), prefer));
        const QByteArray body = QJsonDocument(profile).toJson(QJsonDocument::Compact);
        QCOMPARE(server.request("POST", u"/rest/v1/user_profiles?on_conflict=user_id"_s, body, headers).status, 201);
        // The same body again must merge and not conflict. The request after it names a column
        // that cannot identify a row, which is refused with 400.
        QCOMPARE(server.request("POST", u"/rest/v1/user_profiles?on_conflict=user_id"_s, body, headers).status, 201);
        QCOMPARE(server.request("POST", u"/rest/v1/user_profiles?on_conflict=role"_s, body, headers).status, 400);

        // The updated_at sent here is a fixed moment in the past, so a server that stored it would
        // fail the 60 second check below.
        const QJsonObject settings {{"user_id"_L1, owner.userId}, {"onboarding_complete"_L1, true},
            {"tide_station_id"_L1, "8724580"_L1}, {"updated_at"_L1, "2025-03-14T06:12:30.999+02:00"_L1}};
        QCOMPARE(server.upsert(u"user_settings"_s, settings, owner.accessToken).status, 201);
        const HttpResult read = server.get(u"user_settings?user_id=eq."_s + owner.userId, owner.accessToken);
        QCOMPARE(read.array().size(), 1);
        // The server's own time of the write, not the one sent.
        const QString stamped = read.array().at(0).toObject().value("updated_at"_L1).toString();
        // The difference is taken as absolute, so a stamp slightly ahead of the test's clock
        // passes too.
        QVERIFY2(qAbs(QDateTime::fromString(stamped, Qt::ISODate).secsTo(QDateTime::currentDateTimeUtc())) < 60,
            qPrintable(stamped));
        QVERIFY(stamped.endsWith(u'Z'));

        // No post is stored under this id, and the acknowledgment is accepted all the same. It is
        // sent twice and read back as one row, with a created_at that the body never held.
        const QString post = newId();
        const QJsonObject ack {{"post_id"_L1, post}, {"user_id"_L1, owner.userId}, {"account_id"_L1, account}};
        QCOMPARE(server.upsert(u"crew_board_acknowledgments"_s, ack, owner.accessToken).status, 201);
        QCOMPARE(server.upsert(u"crew_board_acknowledgments"_s, ack, owner.accessToken).status, 201);
        const HttpResult acks
            = server.get(u"crew_board_acknowledgments?post_id=in.("_s + post + u")"_s, owner.accessToken);
        QCOMPARE(acks.array().size(), 1);
        QVERIFY(acks.array().at(0).toObject().value("created_at"_L1).isString());
    }

    // Codes beginning with PGRST are PostgREST's own, and the five-character ones are PostgreSQL's
    // SQLSTATE values. Clients can branch on the code, so the exact one is checked beside the
    // status.
    void errorsAreClear4xx_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // Most bodies below use the id of a stored row. With a new id the required columns they
        // leave out would be an error of their own, and the case would no longer test the one bad
        // column.
        const QString existing = ids.value(u"Alpha"_s);
        QTest::newRow("unknown filter column")
            << QByteArray("GET") << u"maintenance_tasks?nope=eq.1"_s << QByteArray() << 400 << u"42703"_s;
        QTest::newRow("unknown operator")
            << QByteArray("GET") << u"maintenance_tasks?title=like.x"_s << QByteArray() << 400 << u"PGRST100"_s;
        QTest::newRow("no operator") << QByteArray("GET") << u"maintenance_tasks?title=Alpha"_s << QByteArray() << 400
                                     << u"PGRST100"_s;
        QTest::newRow("bad order") << QByteArray("GET") << u"maintenance_tasks?order=title.sideways"_s << QByteArray()
                                   << 400 << u"PGRST100"_s;
        QTest::newRow("order unknown column")
            << QByteArray("GET") << u"maintenance_tasks?order=nope.asc"_s << QByteArray() << 400 << u"42703"_s;
        QTest::newRow("bad in list") << QByteArray("GET") << u"maintenance_tasks?title=in.(a,b"_s << QByteArray() << 400
                                     << u"PGRST100"_s;
        QTest::newRow("not a uuid") << QByteArray("GET") << u"maintenance_tasks?vessel_id=eq.not-a-uuid"_s
                                    << QByteArray() << 400 << u"22P02"_s;
        QTest::newRow("not a number") << QByteArray("GET") << u"maintenance_tasks?recurring_days=gt.abc"_s
                                      << QByteArray() << 400 << u"22P02"_s;
        QTest::newRow("unknown table") << QByteArray("GET") << u"no_such_table"_s << QByteArray() << 404
                                       << u"PGRST205"_s;
        QTest::newRow("unknown function")
            << QByteArray("POST") << u"rpc/no_such_function"_s << QByteArray("{}") << 404 << u"PGRST202"_s;
        QTest::newRow("malformed json") << QByteArray("POST") << u"maintenance_tasks"_s << QByteArray("{\"id\": ")
                                        << 400 << u"PGRST102"_s;
        // This is valid JSON, but a body must be an object or an array of objects.
        QTest::newRow("scalar json") << QByteArray("POST") << u"maintenance_tasks"_s << QByteArray("42") << 400
                                     << u"PGRST102"_s;
        QTest::newRow("unknown body column")
            << QByteArray("POST") << u"maintenance_tasks"_s
            << QByteArray("{\"id\":\"" + existing.toLatin1() + "\",\"bogus\":1}") << 400 << u"PGRST204"_s;
        QTest::newRow("fractional integer")
            << QByteArray("POST") << u"maintenance_tasks"_s
            << QByteArray("{\"id\":\"" + existing.toLatin1() + "\",\"recurring_days\":1.5}") << 400 << u"22P02"_s;
        QTest::newRow("text in a number")
            << QByteArray("POST") << u"maintenance_tasks"_s
            << QByteArray("{\"id\":\"" + existing.toLatin1() + "\",\"due_at_engine_hours\":\"lots\"}") << 400
            << u"22P02"_s;
        QTest::newRow("null in required")
            << QByteArray("POST") << u"maintenance_tasks"_s
            << QByteArray("{\"id\":\"" + existing.toLatin1() + "\",\"title\":null}") << 400 << u"23502"_s;
        // A new id makes this an insert, so the columns left out count as missing. The same body
        // with Alpha's id would be a merge.
        QTest::newRow("required missing on insert")
            << QByteArray("POST") << u"maintenance_tasks"_s
            << QByteArray("{\"id\":\"" + newId().toLatin1() + "\",\"title\":\"x\"}") << 400 << u"23502"_s;
        QTest::newRow("empty account id")
            << QByteArray("POST") << u"maintenance_tasks"_s
            << QByteArray("{\"id\":\"" + existing.toLatin1() + "\",\"account_id\":\"\"}") << 400 << u"22P02"_s;
        QTest::newRow("delete without filter")
            << QByteArray("DELETE") << u"maintenance_tasks"_s << QByteArray() << 400 << u"21000"_s;
        // Values no column holds as sent: one such row would make every pull of the table fail.
        const QByteArray id = "{\"id\":\"" + existing.toLatin1() + "\",";
        // One hour ahead of UTC, this is 23:00 on the last day of year 0, so the value leaves the
        // range when it is converted. The variable id opens the JSON object and ends in a comma,
        // and the text after it closes the object.
        QTest::newRow("date before year 1 in UTC") << QByteArray("POST") << u"maintenance_tasks"_s
                                                   << id + R"("due_date":"0001-01-01T00:00:00+01:00"})" << 400
                                                   << u"22008"_s;
        // One hour behind UTC, this becomes 00:59:59 on the first day of year 10000.
        QTest::newRow("date after year 9999 in UTC") << QByteArray("POST") << u"maintenance_tasks"_s
                                                     << id + R"("due_date":"9999-12-31T23:59:59-01:00"})" << 400
                                                     << u"22008"_s;
        // The plus of the offset is written as %2B, because a bare plus in a query means a space.
        QTest::newRow("date filter out of range") << QByteArray("GET")
                                                  << u"maintenance_tasks?due_date=lt.0001-01-01T00:00:00%2B01:00"_s
                                                  << QByteArray() << 400 << u"22008"_s;
        // Here the year is already invalid as written, so the code is the one for bad syntax. The
        // three cases before it are valid as written and get the range code.
        QTest::newRow("year 0") << QByteArray("POST") << u"maintenance_tasks"_s
                                << id + R"("due_date":"0000-06-01T00:00:00Z"})" << 400 << u"22P02"_s;
        QTest::newRow("lone high surrogate") << QByteArray("POST") << u"maintenance_tasks"_s
                                             << id + R"("title":"Bilge \ud800 pump"})" << 400 << u"22P05"_s;
        QTest::newRow("lone low surrogate in json text")
            << QByteArray("POST") << u"maintenance_tasks"_s << id + "\"photo_paths_json\":\"[\\\"\\udc00\\\"]\"}" << 400
            << u"22P05"_s;
        QTest::newRow("NUL in text") << QByteArray("POST") << u"maintenance_tasks"_s
                                     << id + R"("notes":"a\u0000b"})" << 400 << u"22P05"_s;
        // The space after \xfe ends the escape. Without it the letter b would be read as another
        // hex digit. The bytes are not UTF-8 at all, so the code is that of a malformed body and
        // not of a bad text value.
        QTest::newRow("invalid UTF-8") << QByteArray("POST") << u"maintenance_tasks"_s
                                       << id + "\"notes\":\"a\xff\xfe b\"}" << 400 << u"PGRST102"_s;
        // Arguments of a procedure go through the same text check as the columns of a table.
        QTest::newRow("lone surrogate in a procedure")
            << QByteArray("POST") << u"rpc/invite_team_member"_s
            << QByteArray(R"({"p_email":"x@example.com","p_name":"\udbff","p_role":"editor"})") << 400 << u"22P05"_s;
    }
    // Sends each case with the same headers and checks the status, the code and the shape of the
    // error.
    void errorsAreClear4xx()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        auto headers = server.authHeaders(owner.accessToken);
        // Without merge-duplicates, a POST with Alpha's id would be a plain insert of an existing
        // key, which is answered with 409.
        headers.append(qMakePair(QByteArray("Prefer"), QByteArray("resolution=merge-duplicates,return=minimal")));
        const HttpResult result = server.request(method, u"/rest/v1/"_s + path, body, headers);
        QCOMPARE(result.status, status);
        const QJsonObject error = result.object();
        QCOMPARE(error.value("code"_L1).toString(), code);
        // The keys must be present, though their values may be null.
        for (const char *key : {"message", "details", "hint"})
            QVERIFY2(error.contains(QLatin1StringView(key)), key);
        // 23503 is PostgreSQL's code for a broken foreign key, and none of these answers may
        // contain it.
        QVERIFY(!result.body.contains("23503"));
    }

    // The sync engine sends many rows to one request: one bad row refuses the request, and the
    // good rows before it are not written either (the engine then sends them one at a time).
    void batchWithOneBadRowWritesNothing_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown column") << u"bogus"_s << QJsonValue(1) << 400 << u"PGRST204"_s;
        QTest::newRow("value of the wrong type") << u"recurring_days"_s << QJsonValue(u"often"_s) << 400 << u"22P02"_s;
        // A default QJsonValue is null, so the title is sent as null and not left out.
        QTest::newRow("null in a required column") << u"title"_s << QJsonValue() << 400 << u"23502"_s;
        // A new id belongs to nobody, so the row claims a user other than the one signed in. That
        // is a matter of rights and gets 403, where malformed values get 400.
        QTest::newRow("another user") << u"user_id"_s << QJsonValue(newId()) << 403 << u"42501"_s;
        QTest::newRow("another account") << u"account_id"_s << QJsonValue(newId()) << 403 << u"42501"_s;
    }
    void batchWithOneBadRowWritesNothing()
    {
        QFETCH(QString, column);
        QFETCH(QJsonValue, value);
        QFETCH(int, status);
        QFETCH(QString, code);
        // The tag makes the titles, and through task() the ids, different for each case. A "Fresh"
        // row written in one case cannot be mistaken for one of the next.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QJsonObject changed = task(u"Alpha"_s, vessel1);
        changed.insert("notes"_L1, u"changed by "_s + tag);
        QJsonObject bad = task(u"Bad "_s + tag, vessel2);
        // Replaces the column in the base row, or adds it when the row has no such column, as with
        // "bogus".
        bad.insert(column, value);
        // An insert and an update stand before the bad row, so a server that wrote rows as it went
        // would leave a trace of either. The row after it follows the point of failure.
        const QJsonArray batch {task(u"Fresh "_s + tag, vessel1), changed, bad, task(u"After "_s + tag, vessel2)};
        const HttpResult result = server.upsert(u"maintenance_tasks"_s, batch, owner.accessToken);
        QCOMPARE(result.status, status);
        QCOMPARE(result.object().value("code"_L1).toString(), code);
        // Checks that the insert was undone. The check on Alpha's notes below does the same for
        // the update.
        QCOMPARE(
            server.get(u"maintenance_tasks?id=eq."_s + ids.value(u"Fresh "_s + tag), owner.accessToken).array().size(),
            0);
        QCOMPARE(fetchTask(u"Alpha"_s).value("notes"_L1).toString(), u"notes of Alpha"_s);

        // Without the bad row the same request writes every row.
        QCOMPARE(
            server.upsert(u"maintenance_tasks"_s, QJsonArray {batch[0], batch[1], batch[3]}, owner.accessToken).status,
            201);
        QCOMPARE(fetchTask(u"Fresh "_s + tag).value("title"_L1).toString(), u"Fresh "_s + tag);
        QCOMPARE(fetchTask(u"Alpha"_s).value("notes"_L1).toString(), u"changed by "_s + tag);
        // Puts Alpha's notes back, because the next case again expects "notes of Alpha". The base
        // row does not name the due date or priority, so the seeded values stay.
        QVERIFY(server.upsert(u"maintenance_tasks"_s, task(u"Alpha"_s, vessel1), owner.accessToken).status < 300);
    }

    void plainInsertOfAnExistingKeyConflicts()
    {
        // The Prefer value lacks resolution=merge-duplicates, which turns the request into a plain
        // insert. Alpha has been stored since initTestCase, so its key is taken.
        const HttpResult result
            = server.upsert(u"maintenance_tasks"_s, task(u"Alpha"_s, vessel1), owner.accessToken, "return=minimal");
        QCOMPARE(result.status, 409);
        QCOMPARE(result.object().value("code"_L1).toString(), u"23505"_s);
    }

    // The two dates are the first and last second that the server takes. One hour beyond either
    // end is refused in the error table.
    void datesAtTheEdgesAndTextsRoundTrip()
    {
        QJsonObject row = task(u"Edges"_s, vessel1);
        row.insert("due_date"_L1, "0001-01-01T00:00:00Z"_L1);
        row.insert("snoozed_until"_L1, "9999-12-31T23:59:59Z"_L1);
        const QString text = u"Pump \U0001F6A2 — \"quoted\" \\ tab\t, line\nend \u0001"_s;
        row.insert("notes"_L1, text);
        QCOMPARE(server.upsert(u"maintenance_tasks"_s, row, owner.accessToken).status, 201);
        const QJsonObject stored = fetchTask(u"Edges"_s);
        QCOMPARE(stored.value("due_date"_L1).toString(), u"0001-01-01T00:00:00Z"_s);
        QCOMPARE(stored.value("snoozed_until"_L1).toString(), u"9999-12-31T23:59:59Z"_s);
        QCOMPARE(stored.value("notes"_L1).toString(), text);
    }

    // A select writes its rows from the database's own bytes, a write's representation through
    // the driver: the two are the same to the byte, whatever the values.
    void selectsWriteRowsAsWritesReturnThem_data()
    {
        QTest::addColumn<QJsonObject>("values");
        // The text mixes characters that JSON must escape with others that may be sent as they
        // are, so both ways of writing have to choose the same escapes.
        QTest::newRow("texts, whole numbers, a stamp on a second") << QJsonObject {
            {"notes"_L1, u"\U0001F6A2 \"q\" \\ \t\n\u0001 \u00e6\u00f8"_s}, {"due_at_engine_hours"_L1, 1.25},
            {"recurring_days"_L1, 7}, {"is_completed"_L1, true}, {"due_date"_L1, "2025-02-09T22:00:00Z"_L1}};
        // 1e20 is beyond the range of a 64-bit integer (about 9.2e18), so it can only be held as a
        // floating-point number.
        QTest::newRow("nulls, a large number, a fraction of a second") << QJsonObject {{"due_date"_L1, QJsonValue::Null},
            {"due_at_engine_hours"_L1, 1e20}, {"recurring_days"_L1, -3},
            {"updated_at"_L1, "2025-03-14T04:12:00.123456Z"_L1}};
        // The column also takes 1.25, so a whole 3 could be written as 3 or 3.0, and both ways
        // must pick the same.
        QTest::newRow("empty text, a whole number in a number column") << QJsonObject {
            {"notes"_L1, ""_L1}, {"due_at_engine_hours"_L1, 3}, {"recurring_days"_L1, QJsonValue::Null}};
    }

    void selectsWriteRowsAsWritesReturnThem()
    {
        QFETCH(QJsonObject, values);
        QJsonObject row = task(u"Bytes "_s + QString::fromLatin1(QTest::currentDataTag()), vessel2);
        // The values of the case replace or extend the base row. The title, made from the tag,
        // gives each case a new id, so a plain insert succeeds without a merge.
        for (auto it = values.begin(); it != values.end(); ++it)
            row.insert(it.key(), it.value());
        const HttpResult written
            = server.upsert(u"maintenance_tasks"_s, row, owner.accessToken, "return=representation");
        QVERIFY2(written.status == 201, written.body.constData());
        const HttpResult read
            = server.get(u"maintenance_tasks?id=eq."_s + row.value("id"_L1).toString(), owner.accessToken);
        QCOMPARE(read.status, 200);
        QCOMPARE(read.array().size(), 1);
        // The raw bodies are compared, not the parsed rows. Parsing would hide differences in key
        // order, spacing, escapes and the spelling of numbers.
        QCOMPARE(read.body, written.body);
    }

    // A query as the SDK and every form encoder write it: "+" is a space, a plus travels as %2B.
    // Reads, updates and deletes all select by the decoded value.
    void aPlusInTheQueryIsABlank()
    {
        // The two titles differ in a single character, so a plus that is decoded wrongly hits the
        // other row and does not just find nothing.
        QCOMPARE(server.upsert(u"maintenance_tasks"_s, task(u"Sea Breeze"_s, vessel1), owner.accessToken).status, 201);
        QCOMPARE(server.upsert(u"maintenance_tasks"_s, task(u"Sea+Breeze"_s, vessel1), owner.accessToken).status, 201);
        auto headers = server.authHeaders(owner.accessToken);
        // Takes the query as bytes, so that + and %2B stand in the calls below exactly as they are
        // meant to be sent.
        const auto send = [&](const QByteArray &method, const QByteArray &query, const QByteArray &body = {}) {
            return server.rawRequest(method, "/rest/v1/maintenance_tasks?" + query, body, headers);
        };
        QCOMPARE(titles(send("GET", "title=eq.Sea+Breeze")), QStringList {u"Sea Breeze"_s});
        QCOMPARE(titles(send("GET", "title=eq.Sea%2BBreeze")), QStringList {u"Sea+Breeze"_s});
        QCOMPARE(titles(send("GET", "title=in.(Sea+Breeze,Alpha)&order=title.asc")),
            (QStringList {u"Alpha"_s, u"Sea Breeze"_s}));
        // The query is decoded before the list is read: %22 becomes a quote and %2B a plus, which
        // gives one wholly quoted item.
        QCOMPARE(titles(send("GET", "title=in.(%22Sea%2BBreeze%22)")), QStringList {u"Sea+Breeze"_s});

        QCOMPARE(send("PATCH", "title=eq.Sea+Breeze", R"({"notes":"patched through a blank"})").status, 204);
        QCOMPARE(fetchTask(u"Sea Breeze"_s).value("notes"_L1).toString(), u"patched through a blank"_s);
        // The other row must be untouched, since a filter that matched both would also have
        // answered 204.
        QCOMPARE(fetchTask(u"Sea+Breeze"_s).value("notes"_L1).toString(), u"notes of Sea+Breeze"_s);
        QCOMPARE(send("DELETE", "title=in.(Sea+Breeze)").status, 204);
        // Both titles are asked for and one is left, so the delete removed the row with the blank
        // and spared the other.
        QCOMPARE(titles(send("GET", "title=in.(Sea+Breeze,Sea%2BBreeze)")), QStringList {u"Sea+Breeze"_s});
        QCOMPARE(send("DELETE", "title=eq.Sea%2BBreeze").status, 204);
        QVERIFY(fetchTask(u"Sea+Breeze"_s).isEmpty());
    }

    // A statement that fails is a 500 with its cause in the server's log, never an empty list.
    void failedStatementsAre500AndLogged()
    {
        // Changes the schema through a second connection to the server's database file while the
        // server is running. The inner braces destroy db before removeDatabase is called, because
        // Qt expects no open handle on a connection that is being removed.
        const auto alter = [&](const QString &sql) {
            const QString name = u"breaker"_s;
            bool ok = false;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
                db.setDatabaseName(server.databasePath());
                // Waits up to five seconds for a lock held by the server instead of failing at
                // once.
                db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
                ok = db.open() && QSqlQuery(db).exec(sql);
            }
            QSqlDatabase::removeDatabase(name);
            return ok;
        };
        const QJsonObject event {{"id"_L1, newId()}, {"user_id"_L1, owner.userId}, {"account_id"_L1, account},
            {"vessel_id"_L1, vessel1}, {"title"_L1, "Haul-out"_L1}, {"start_date"_L1, "2025-05-01T00:00:00Z"_L1},
            {"is_all_day"_L1, true}, {"location"_L1, ""_L1}, {"notes"_L1, ""_L1},
            {"updated_at"_L1, "2025-05-01T00:00:00Z"_L1}};
        // The row is stored while the table is intact, so the count of 1 at the end shows that it
        // survived and that the server works again.
        QCOMPARE(server.upsert(u"calendar_events"_s, event, owner.accessToken).status, 201);
        // With the table renamed, statements that name it fail, and no row has to be damaged.
        QVERIFY(alter(u"ALTER TABLE calendar_events RENAME TO calendar_events_gone"_s));
        const HttpResult select = server.get(u"calendar_events"_s, owner.accessToken);
        const HttpResult upsert = server.upsert(u"calendar_events"_s, event, owner.accessToken);
        // The name is restored before the answers are checked. A failed QCOMPARE returns at once
        // and would leave the table missing for the slots that follow.
        QVERIFY(alter(u"ALTER TABLE calendar_events_gone RENAME TO calendar_events"_s));
        QCOMPARE(select.status, 500);
        QCOMPARE(select.object().value("code"_L1).toString(), u"XX000"_s);
        QVERIFY(!select.body.contains("no such table")); // the cause is logged, not sent
        QCOMPARE(upsert.status, 500);
        QCOMPARE(server.get(u"calendar_events"_s, owner.accessToken).array().size(), 1);

        // The server runs as its own process and its log may arrive after the answer, so this
        // polls until the line is there. The checks below then work on one copy of the log.
        QTRY_VERIFY(server.log().contains("500 GET /rest/v1/calendar_events: select of calendar_events failed"));
        const QByteArray log = server.log();
        // SQLite's own words, not the driver's "Parameter count mismatch" for a statement that did
        // not prepare.
        QVERIFY2(log.contains("select of calendar_events failed: no such table: calendar_events"), log.constData());
        QVERIFY(log.contains("500 POST /rest/v1/calendar_events: upsert of calendar_events failed: no such table"));
        // Both failing requests carried the access token, and the log line about them must not
        // repeat it.
        QVERIFY(!log.contains(owner.accessToken.toLatin1()));
        QVERIFY(!log.contains("secret-pass-1"));
    }

    // The limits come from the arguments given to the server at the top of the class: 20000 bytes
    // for JSON and 50000 for objects.
    void oversizedBodiesAre413()
    {
        QJsonObject row = task(u"Huge"_s, vessel1);
        // The notes alone are 30000 bytes, above the JSON limit, and the refused row must not be
        // stored.
        row.insert("notes"_L1, QString(30000, u'x'));
        const HttpResult json = server.upsert(u"maintenance_tasks"_s, row, owner.accessToken);
        QCOMPARE(json.status, 413);
        QCOMPARE(json.object().value("message"_L1).toString(), u"Payload Too Large"_s);
        QCOMPARE(server.get(u"maintenance_tasks?title=eq.Huge"_s, owner.accessToken).array().size(), 0);

        auto headers = server.authHeaders(owner.accessToken);
        // Replaces the value of the second header that authHeaders returns, so this depends on the
        // order in which it lists them.
        headers[1].second = "image/jpeg";
        // 60000 bytes exceed the object limit. The storage interface reports this under "error"
        // with its own wording, while the table interface uses "message".
        const HttpResult object = server.request(
            "POST", u"/storage/v1/object/task_photos/"_s + account + u"/T/big.jpg"_s, QByteArray(60000, 'j'), headers);
        QCOMPARE(object.status, 413);
        QCOMPARE(object.object().value("error"_L1).toString(), u"Payload too large"_s);
        // Just under the limit passes.
        QCOMPARE(server
                     .request("POST", u"/storage/v1/object/task_photos/"_s + account + u"/T/fits.jpg"_s,
                         QByteArray(49000, 'j'), headers)
                     .status,
            200);
    }

    // Relies on what earlier slots stored: Echo from the upsert slot and fits.jpg from the slot on
    // body limits.
    void restartKeepsEverything()
    {
        // Read before the stop, so it can be compared with the key of the restarted server.
        // Clients keep this key and would be locked out if it changed.
        const QString anon = server.anonKey();
        QVERIFY(server.stop()); // SIGTERM: clean exit
        QVERIFY(server.start());
        QCOMPARE(server.anonKey(), anon);
        // The access token dates from before the restart and must still be accepted without a new
        // sign-in.
        const HttpResult result = server.get(u"maintenance_tasks?order=title.asc"_s, owner.accessToken);
        QCOMPARE(result.status, 200);
        QVERIFY(titles(result).contains(u"Echo 2"_s));
        QCOMPARE(fetchTask(u"Echo"_s).value("notes"_L1).toString(), u"patched"_s);
        auto headers = server.authHeaders(owner.accessToken);
        QCOMPARE(server.request("GET", u"/storage/v1/object/task_photos/"_s + account + u"/T/fits.jpg"_s, {}, headers)
                     .body.size(),
            49000);
        // Signing in again must lead to the same user, so the account itself was kept as well.
        QCOMPARE(server.signIn(u"owner@example.com"_s).userId, owner.userId);

        // Rows hold personal data: every file and folder the server made is its owner's only.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QStringList checked;
        // Hidden entries are included so that dot files are checked too, and "." and ".." are left
        // out because ".." lies outside the folder. The iterator does not return the data folder
        // itself, hence its own check below.
        QDirIterator it(server.dataDir(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
            QDirIterator::Subdirectories);
        QVERIFY((QFileInfo(server.dataDir()).permissions() & others) == 0);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            QVERIFY2((info.permissions() & others) == 0, qPrintable(info.filePath()));
            checked << info.fileName();
        }
        // Guards against a walk that found little or nothing, in which case the loop would pass
        // without having checked the files that matter.
        QVERIFY(checked.contains(u"cloud.sqlite3"_s) && checked.contains(u"objects"_s) && checked.size() > 5);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included after
// it because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same
// unit.
QTEST_GUILESS_MAIN(TestRest)
#include "tst_rest.moc"
