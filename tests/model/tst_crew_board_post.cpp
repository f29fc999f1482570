/*
 * Checks how a crew board post moves between its forms: the CrewBoardPost value, the
 * SBCrewBoardPostRow of the cloud table, and the JSON of each. The helpers row and fullPost supply
 * fixed samples, and most tests change one field or column of a sample, convert it and compare.
 * Turning a row into a post is forgiving, with defaults for unknown texts, while decoding JSON
 * into a row or a post refuses a bad value and names its key. Tests that depend on the present
 * moment put a Clock::Override in place first.
 */
#include "model/CrewBoardPost.h"

#include "JsonTestSupport.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

using Post = CrewBoardPost;

// Test data columns carry their values through Qt's meta-type system. The macro specialises a Qt
// template, so it has to stand at global scope, outside the namespace below, and ahead of the
// first use of the type as a column.
Q_DECLARE_METATYPE(CrewBoardPost::PostType)
Q_DECLARE_METATYPE(CrewBoardPost::Department)
Q_DECLARE_METATYPE(CrewBoardPost::PostPriority)
Q_DECLARE_METATYPE(CrewBoardPost::ExpireOption)

namespace {
// This coding writes snake_case keys and dates as ISO texts. Calls below that pass no coding use
// the default one, which keeps the camelCase keys.
const JsonCoding cloud = JsonCoding::cloud();

// Builds a UTC moment from seconds since 1970. The base value 1'760'000'000 is
// 2025-10-09T08:53:20Z, which is the text that the timestamp tests below compare with.
QDateTime at(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

// A valid row with expiresAt, photoPathsJson and documentPathsJson left unset. Tests of those
// columns rely on that and fill them in themselves.
SBCrewBoardPostRow row()
{
    SBCrewBoardPostRow r;
    r.id = u"5b0d6a8e-1f2c-4e3a-9b7d-0c1e2f3a4b5c"_s;
    r.userId = u"b1f0e6c2-0000-4000-8000-000000000001"_s;
    r.accountId = u"acc-1"_s;
    r.authorName = u"Chief Stew"_s;
    r.type = u"Safety Notice"_s;
    r.department = u"Galley"_s;
    r.priority = u"Urgent"_s;
    r.title = u"Gas leak drill"_s;
    r.body = u"Muster at 10:00"_s;
    r.isPinned = true;
    r.requiresAcknowledgment = true;
    r.createdAt = at(1'760'000'000);
    r.updatedAt = at(1'760'000'060);
    return r;
}

// A row as the table returns it, in snake_case columns.
QJsonObject rowObject()
{
    return JsonTest::encodeObject(row(), cloud);
}

// Moves the enumerations, flags, expiry, path lists and acknowledgments away from their defaults,
// so that a conversion that loses one of them fails when whole posts are compared.
Post fullPost()
{
    Post p;
    p.userID = u"user-7"_s;
    p.authorName = u"Bosun"_s;
    p.type = Post::PostType::dockingNote;
    p.department = Post::Department::deck;
    p.priority = Post::PostPriority::important;
    p.title = u"Fenders"_s;
    p.body = u"Starboard side to"_s;
    p.isPinned = true;
    p.expiresAt = at(1'760'100'000);
    p.requiresAcknowledgment = true;
    // The quotes inside the second name must survive two layers of escaping: the list becomes JSON
    // text in the row, and that text is a string within the row's own JSON.
    p.photoPaths = {u"acct/crew_board_photos/a.jpg"_s, u"b \"quoted\".jpg"_s};
    p.documentPaths = {u"plan.pdf"_s};
    p.createdAt = at(1'760'000'000);
    p.updatedAt = at(1'760'000'500);
    p.acknowledgments = {u"user-1"_s, u"user-2"_s};
    return p;
}
} // namespace

// Qt Test calls the private slots one by one. A slot whose name ends in _data is not a test
// itself: it fills the table for its partner, which then runs once per row.
class TestCrewBoardPost : public QObject {
    Q_OBJECT

private slots:
    void newPost()
    {
        // The clock has to be fixed before the post is built, because createdAt and updatedAt take
        // the current time at construction.
        Clock::Override clock(at(1'760'000'000));
        const Post p;
        QVERIFY(!p.id.isNull());
        QCOMPARE(p.type, Post::PostType::announcement);
        QCOMPARE(p.department, Post::Department::all);
        QCOMPARE(p.priority, Post::PostPriority::normal);
        QVERIFY(!p.isPinned && !p.expiresAt && !p.requiresAcknowledgment);
        QCOMPARE(p.createdAt, at(1'760'000'000));
        QCOMPARE(p.updatedAt, at(1'760'000'000));
    }

    void enumerationsFromRowTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<Post::PostType>("expectedType");
        QTest::addColumn<Post::Department>("expectedDepartment");
        QTest::addColumn<Post::PostPriority>("expectedPriority");

        QTest::newRow("exact texts") << u"Safety Notice"_s << u"Galley"_s << u"Urgent"_s << Post::PostType::safetyNotice
                                     << Post::Department::galley << Post::PostPriority::urgent;
        // Matching is by exact letter case. A text that matches nothing does not fail the row but
        // falls back to the default: announcement, all and normal.
        QTest::newRow("other letter case")
            << u"safety notice"_s << u"GALLEY"_s << u"urgent"_s << Post::PostType::announcement << Post::Department::all
            << Post::PostPriority::normal;
        QTest::newRow("texts with slash and dash")
            << u"Birthday / Event"_s << u"Bridge"_s << u"Important"_s << Post::PostType::birthday
            << Post::Department::bridge << Post::PostPriority::important;
        QTest::newRow("empty texts") << QString() << QString() << QString() << Post::PostType::announcement
                                     << Post::Department::all << Post::PostPriority::normal;
    }
    void enumerationsFromRowTexts()
    {
        QFETCH(QString, type);
        QFETCH(QString, department);
        QFETCH(QString, priority);
        SBCrewBoardPostRow r = row();
        r.type = type;
        r.department = department;
        r.priority = priority;
        const Post p = Post::fromRow(r);
        // QTEST compares with the named column of the current data row, so the expected values
        // need no QFETCH.
        QTEST(p.type, "expectedType");
        QTEST(p.department, "expectedDepartment");
        QTEST(p.priority, "expectedPriority");
    }

    void idsFromAndToRow()
    {
        SBCrewBoardPostRow r = row();
        const Post lower = Post::fromRow(r);
        QCOMPARE(lower.id, QUuid::fromString(r.id));
        // toRow writes the id in upper case even when the row it came from had lower case. The
        // UUID is the same, but comparing id texts directly would see a difference.
        QCOMPARE(lower.toRow(u"acc"_s).id, r.id.toUpper());

        // A text that is no UUID cannot be kept, so fromRow makes up a new id on each call.
        // Reading the same row twice therefore gives two posts with different ids.
        r.id = u"post-42"_s;
        const Post fresh1 = Post::fromRow(r);
        const Post fresh2 = Post::fromRow(r);
        QVERIFY(!fresh1.id.isNull());
        QVERIFY(fresh1.id != fresh2.id);
    }

    void pathsFromColumn_data()
    {
        QTest::addColumn<QString>("column"); // null QString: the column is absent
        QTest::addColumn<QStringList>("paths");

        QTest::newRow("absent") << QString() << QStringList();
        QTest::newRow("empty array") << u"[]"_s << QStringList();
        QTest::newRow("not JSON") << u"a.jpg"_s << QStringList();
        QTest::newRow("empty text") << u""_s << QStringList();
        QTest::newRow("object") << uR"({"a":"b"})"_s << QStringList();
        QTest::newRow("two paths in order") << uR"(["b.jpg","a.jpg"])"_s << QStringList({u"b.jpg"_s, u"a.jpg"_s});
        // Elements that are not strings are skipped and the rest keep their order, so 7 and null
        // go while both names stay. The post's own JSON is stricter: there, one number among the
        // paths refuses the whole post.
        QTest::newRow("bad element dropped")
            << uR"(["a.jpg",7,null,"c.jpg"])"_s << QStringList({u"a.jpg"_s, u"c.jpg"_s});
        QTest::newRow("non-ASCII path") << uR"(["Fotos/Übergabe.jpg"])"_s << QStringList({u"Fotos/Übergabe.jpg"_s});
    }
    void pathsFromColumn()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, paths);
        SBCrewBoardPostRow r = row();
        // One text goes into both columns, so a single table covers photos and documents alike.
        if (!column.isNull()) {
            r.photoPathsJson = column;
            r.documentPathsJson = column;
        }
        const Post p = Post::fromRow(r);
        QCOMPARE(p.photoPaths, paths);
        QCOMPARE(p.documentPaths, paths);
    }

    void pathsToColumn()
    {
        Post p;
        SBCrewBoardPostRow r = p.toRow(u"acc"_s);
        // An empty list leaves its column unset rather than writing "[]", and an unset optional
        // gets no key in the JSON. Reading treats an absent column and "[]" the same, so nothing
        // is lost.
        QVERIFY(!r.photoPathsJson && !r.documentPathsJson);
        const QJsonObject written = JsonTest::encodeObject(r, cloud);
        QVERIFY(!written.contains("photo_paths_json"_L1));
        QVERIFY(!written.contains("document_paths_json"_L1));
        QVERIFY(!written.contains("expires_at"_L1));

        // The two lists are written independently: with one photo path set, the document column
        // still stays unset.
        p.photoPaths = {u"acct/crew_board_photos/one.jpg"_s};
        r = p.toRow(u"acc"_s);
        QCOMPARE(r.photoPathsJson, uR"(["acct/crew_board_photos/one.jpg"])"_s);
        QVERIFY(!r.documentPathsJson);
    }

    void roundTripThroughRow()
    {
        const Post p = fullPost();
        const SBCrewBoardPostRow r = p.toRow(u"account-9"_s);
        QCOMPARE(r.accountId, u"account-9"_s);
        QCOMPARE(r.type, u"Docking Note"_s);
        QCOMPARE(r.department, u"Deck"_s);
        QCOMPARE(r.priority, u"Important"_s);
        QCOMPARE(r.userId, p.userID);

        Post back = Post::fromRow(r);
        // The row has no column for acknowledgments, so they come back empty. The test copies them
        // over before comparing, which leaves the other fields, including the id, to prove that
        // they survived.
        QVERIFY(back.acknowledgments.isEmpty());
        back.acknowledgments = p.acknowledgments;
        QCOMPARE(back, p);

        // And through the table's JSON form as well.
        const auto encoded = encodeJSON(r, cloud);
        QVERIFY(encoded);
        const auto rowBack = decodeJSON<SBCrewBoardPostRow>(*encoded, cloud);
        QVERIFY(rowBack.ok());
        QCOMPARE(rowBack.value(), r);
    }

    void rowColumnsInCloudForm()
    {
        SBCrewBoardPostRow r = row();
        // The 640 ms are cut off, not rounded: 08:53:20.640 goes out as 08:53:20Z, where rounding
        // would give second 21.
        r.createdAt = at(1'760'000'000).addMSecs(640); // whole seconds go out
        r.expiresAt = at(1'760'003'600);
        r.photoPathsJson = u"[\"p.jpg\"]"_s;
        const QByteArray json = JsonTest::encode(r, cloud);
        // The expected list fixes the order of the keys as well as their names. It has no
        // document_paths_json because the row leaves that column unset.
        QCOMPARE(JsonTest::keysInOrder(json),
            QStringList({u"id"_s, u"user_id"_s, u"account_id"_s, u"author_name"_s, u"type"_s, u"department"_s,
                u"priority"_s, u"title"_s, u"body"_s, u"is_pinned"_s, u"expires_at"_s, u"requires_acknowledgment"_s,
                u"photo_paths_json"_s, u"created_at"_s, u"updated_at"_s}));
        QVERIFY(json.contains(R"("created_at":"2025-10-09T08:53:20Z")"));
        // 1'760'003'600 lies 3600 seconds after the base moment, hence 09:53:20 instead of
        // 08:53:20.
        QVERIFY(json.contains(R"("expires_at":"2025-10-09T09:53:20Z")"));
        // The column is a text that happens to hold JSON, not a nested array, so the quotes around
        // p.jpg arrive escaped.
        QVERIFY(json.contains("\"photo_paths_json\":\"[\\\"p.jpg\\\"]\""));
    }

    void rowTimestampsAsTheServerSendsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("whole seconds Z") << u"2025-10-09T08:53:20Z"_s << at(1'760'000'000);
        // Only milliseconds are kept of the six digits: .123456 becomes 123 ms.
        QTest::newRow("fractional seconds") << u"2025-10-09T08:53:20.123456Z"_s << at(1'760'000'000).addMSecs(123);
        QTest::newRow("numeric offset") << u"2025-10-09T10:53:20+02:00"_s << at(1'760'000'000);
        // The offset is taken off to reach UTC: 03:53:20.5 at -05:00 is 08:53:20.5Z.
        QTest::newRow("fraction and offset") << u"2025-10-09T03:53:20.5-05:00"_s << at(1'760'000'000).addMSecs(500);
        QTest::newRow("offset without colon") << u"2025-10-09T08:53:20+0000"_s << at(1'760'000'000);
    }
    void rowTimestampsAsTheServerSendsThem()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, moment);
        QJsonObject o = rowObject();
        // The same text goes into a required and an optional date column, so both ways of decoding
        // a date are covered.
        o.insert("created_at"_L1, text);
        o.insert("expires_at"_L1, text);
        const auto r = SBCrewBoardPostRow::fromJSON(QJsonValue(o));
        QVERIFY(r.ok());
        QCOMPARE(r->createdAt, moment);
        QCOMPARE(r->expiresAt, moment);
        QCOMPARE(Post::fromRow(r.value()).createdAt, moment);
    }

    void readingRows_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the column is removed
        QTest::addColumn<bool>("reads");

        // Undefined stands for a missing key and Null for a key that is present with null.
        // Required columns refuse both; the optional expiry and path columns accept null but still
        // refuse a value of the wrong kind.
        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        QTest::newRow("null pinned") << u"is_pinned"_s << null << false;
        QTest::newRow("missing created_at") << u"created_at"_s << missing << false;
        // The row's dates must be texts. A number is refused even when it would be a plausible
        // count of seconds.
        QTest::newRow("created_at as seconds") << u"created_at"_s << QJsonValue(1'760'000'000) << false;
        QTest::newRow("created_at not a date") << u"created_at"_s << QJsonValue(u"today"_s) << false;
        QTest::newRow("missing account") << u"account_id"_s << missing << false;
        QTest::newRow("title as number") << u"title"_s << QJsonValue(1) << false;
        QTest::newRow("null expiry") << u"expires_at"_s << null << true;
        QTest::newRow("bad expiry") << u"expires_at"_s << QJsonValue(u"never"_s) << false;
        QTest::newRow("null photo paths") << u"photo_paths_json"_s << null << true;
        QTest::newRow("photo paths as array") << u"photo_paths_json"_s << QJsonValue(QJsonArray {u"a"_s}) << false;
        // The row holds type, department and priority as plain texts, so an unknown word decodes
        // here. It turns into a default later, in fromRow.
        QTest::newRow("unknown type text reads") << u"type"_s << QJsonValue(u"Gossip"_s) << true;
    }
    void readingRows()
    {
        QFETCH(QString, column);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        QJsonObject o = rowObject();
        o = JsonTest::replaced(o, column, replacement);
        const auto r = SBCrewBoardPostRow::fromJSON(QJsonValue(o));
        QCOMPARE(r.ok(), reads);
        // The error must name the column as it is written in the table, for example created_at, so
        // that a failed read can be traced to its source.
        if (!reads)
            QCOMPARE(r.error().key, column);
    }

    void rowWithNullOptionalsGivesPlainPost()
    {
        QJsonObject o = rowObject();
        o.insert("expires_at"_L1, QJsonValue::Null);
        o.insert("photo_paths_json"_L1, QJsonValue::Null);
        o.insert("document_paths_json"_L1, QJsonValue::Null);
        const auto r = SBCrewBoardPostRow::fromJSON(QJsonValue(o));
        QVERIFY(r.ok());
        const Post p = Post::fromRow(r.value());
        QVERIFY(!p.expiresAt);
        QVERIFY(p.photoPaths.isEmpty() && p.documentPaths.isEmpty());
        QCOMPARE(p.type, Post::PostType::safetyNotice);
    }

    // Reading a post's own JSON does not fall back as fromRow does. "docking note" in the wrong
    // case and the id "post-1" are refused here, where a row would give announcement and a fresh
    // id.
    void postJson_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement");
        QTest::addColumn<bool>("reads");

        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        QTest::newRow("missing acknowledgments") << u"acknowledgments"_s << missing << false;
        QTest::newRow("missing expiry") << u"expiresAt"_s << missing << true;
        QTest::newRow("null expiry") << u"expiresAt"_s << null << true;
        QTest::newRow("expiry as text") << u"expiresAt"_s << QJsonValue(u"tomorrow"_s) << false;
        QTest::newRow("type in other case") << u"type"_s << QJsonValue(u"docking note"_s) << false;
        QTest::newRow("department unknown") << u"department"_s << QJsonValue(u"Spa"_s) << false;
        QTest::newRow("priority as number") << u"priority"_s << QJsonValue(2) << false;
        QTest::newRow("number among photo paths") << u"photoPaths"_s << QJsonValue(QJsonArray {u"a.jpg"_s, 1}) << false;
        QTest::newRow("null pinned") << u"isPinned"_s << null << false;
        QTest::newRow("bad id") << u"id"_s << QJsonValue(u"post-1"_s) << false;
    }
    void postJson()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        QJsonObject o = JsonTest::encodeObject(fullPost());
        o = JsonTest::replaced(o, key, replacement);
        const auto r = JsonTest::decode<Post>(o);
        QCOMPARE(r.ok(), reads);
        // The rows that read are the two with a missing or null expiry, and both must give a post
        // without one.
        if (!reads)
            QCOMPARE(r.error().key, key);
        else
            QVERIFY(!r->expiresAt || key != "expiresAt"_L1);
    }

    void postJsonRoundTrip()
    {
        const Post p = fullPost();
        const QByteArray json = JsonTest::encode(p);
        QCOMPARE(JsonTest::keysInOrder(json),
            QStringList({u"id"_s, u"userID"_s, u"authorName"_s, u"type"_s, u"department"_s, u"priority"_s, u"title"_s,
                u"body"_s, u"isPinned"_s, u"expiresAt"_s, u"requiresAcknowledgment"_s, u"photoPaths"_s,
                u"documentPaths"_s, u"createdAt"_s, u"updatedAt"_s, u"acknowledgments"_s}));
        QVERIFY(json.contains(R"("type":"Docking Note")"));
        QCOMPARE(JsonTest::roundTrip(p).value(), p);
        // The cloud form drops fractions of a second, so this comparison holds because fullPost
        // uses whole seconds. A sample with milliseconds would not come back equal.
        QCOMPARE(JsonTest::roundTrip(p, cloud).value(), p);

        Post noExpiry = p;
        noExpiry.expiresAt.reset();
        QVERIFY(!JsonTest::encodeObject(noExpiry).contains("expiresAt"_L1));
        QVERIFY(noExpiry != p);
    }

    void expiryDates_data()
    {
        QTest::addColumn<Post::ExpireOption>("option");
        QTest::addColumn<qint64>("seconds"); // -1: no expiry
        QTest::newRow("never") << Post::ExpireOption::never << qint64(-1);
        QTest::newRow("1 hour") << Post::ExpireOption::one << qint64(3600);
        QTest::newRow("4 hours") << Post::ExpireOption::four << qint64(14400);
        QTest::newRow("12 hours") << Post::ExpireOption::twelve << qint64(43200);
        QTest::newRow("24 hours") << Post::ExpireOption::day << qint64(86400);
        // The enumerator two means 48 hours, 2 × 86400 = 172800 seconds, whereas one and four
        // count single hours.
        QTest::newRow("48 hours") << Post::ExpireOption::two << qint64(172800);
        QTest::newRow("1 week") << Post::ExpireOption::week << qint64(604800);
    }
    void expiryDates()
    {
        QFETCH(Post::ExpireOption, option);
        QFETCH(qint64, seconds);
        // The evening before clocks go forward in Berlin: a calendar day there is 23 hours long.
        const QTimeZone berlin("Europe/Berlin");
        const QDateTime now(QDate(2026, 3, 28), QTime(21, 15, 7, 250), berlin);
        // The override fixes the zone as well as the time. Expiry must count elapsed hours: 24
        // hours after 21:15:07 is 22:15:07 on the next local day. Adding a calendar day would land
        // on 21:15:07 again, only 23 hours or 82800 seconds later.
        Clock::Override clock(now, berlin);
        const std::optional<QDateTime> expiry = expiryDate(option);
        if (seconds < 0) {
            QVERIFY(!expiry);
            return;
        }
        QVERIFY(expiry);
        QCOMPARE(now.msecsTo(*expiry), seconds * 1000);
    }

    void enumerationTables()
    {
        QCOMPARE(allCases<Post::PostType>().size(), 10);
        QCOMPARE(color(Post::PostType::checklist), u"mint"_s);
        QCOMPARE(icon(Post::PostType::guestRequest), u"person.fill.questionmark"_s);
        QCOMPARE(rawValue(Post::PostType::todo), u"To-Do"_s);
        QCOMPARE(fromRawValue<Post::ExpireOption>(u"24 hours"_s), Post::ExpireOption::day);
        // The lookup is exact, so a capital H is enough to find nothing.
        QVERIFY(!fromRawValue<Post::ExpireOption>(u"24 Hours"_s));
        // The order of allCases is part of what is checked: Bridge has to stay the last
        // department.
        QCOMPARE(rawValue(allCases<Post::Department>().last()), u"Bridge"_s);
    }
};

QTEST_GUILESS_MAIN(TestCrewBoardPost)
#include "tst_crew_board_post.moc"
