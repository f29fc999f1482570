/*
 * Checks the JSON layer under the records: how numbers, dates, ids and texts are written and how
 * the readers take them back. A small sample record drives the writer and the strict reader in two
 * forms, the cache form with camel-case keys and dates as seconds since 2001, and the cloud form
 * with snake-case keys and ISO 8601 dates. Conversions are tested on their own, and writer output
 * is mostly compared byte for byte. The strict reader turns a bad value into an error that names
 * its key, while the lenient one puts a fallback in its place.
 */
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include "JsonTestSupport.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {
// A tiny record to exercise the readers the way every record uses them.
struct Sample {
    QString name;
    std::optional<QDateTime> when;
    QList<QString> tags;

    // Keys are given in camel case whatever the target; the writer's coding decides the final
    // spelling and the date format. The calls run between beginObject and endObject, and their
    // order is the key order of the output.
    void toJSON(JsonWriter &w) const
    {
        w.beginObject();
        w.field("displayName"_L1, name);
        // An empty optional writes nothing, whereas an empty list below still writes its key with
        // [].
        w.optionalField("updatedAt"_L1, when);
        w.arrayField("tagList"_L1, tags);
        w.endObject();
    }
    // Reads every field first and asks for failure once at the end. The reader keeps the first
    // error, so later reads cannot replace it, and the order of the reads decides which key is
    // reported. A half-filled sample is dropped when an error is returned.
    static Result<Sample> fromJSON(const QJsonValue &v, JsonCoding coding = JsonCoding::cache())
    {
        StrictReader r = StrictReader::of(v, coding);
        Sample s;
        s.name = r.text("displayName"_L1);
        s.when = r.optionalDate("updatedAt"_L1);
        s.tags = r.textList("tagList"_L1);
        if (r.failed())
            return r.error();
        return s;
    }
    friend bool operator==(const Sample &, const Sample &) = default;
};
} // namespace

class TestJsonCoding : public QObject {
    Q_OBJECT
private slots:
    void referenceSecondsRoundTrip_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("reference date") << 0.0;
        // 0.125 is exact in binary and equals 125 whole milliseconds, so QDateTime, which counts
        // milliseconds, can hold it without loss.
        QTest::newRow("fraction kept") << 787000000.125;
        // Negative values count back from 2001: this is 2000-12-30 at 23:59:59.5 UTC.
        QTest::newRow("before 2001") << -86400.5;
    }
    void referenceSecondsRoundTrip()
    {
        QFETCH(double, seconds);
        const QDateTime date = JsonValues::fromReferenceSeconds(seconds);
        QCOMPARE(JsonValues::referenceSeconds(date), seconds);
    }

    void referenceDateIs2001Utc()
    {
        // A round trip would pass even with a wrong starting point, since the error cancels out.
        // These two lines fix the zero and the unit: one day later is 86,400.
        QCOMPARE(JsonValues::fromReferenceSeconds(0), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(JsonValues::referenceSeconds(QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC)), 86400.0);
    }

    void snakeCase_data()
    {
        QTest::addColumn<QString>("camel");
        QTest::addColumn<QString>("snake");
        QTest::newRow("plain") << u"userId"_s << u"user_id"_s;
        QTest::newRow("three words") << u"photoPathsJson"_s << u"photo_paths_json"_s;
        QTest::newRow("trailing acronym") << u"vesselID"_s << u"vessel_id"_s;
        // A run of capitals is one word, but its last capital starts the next word when a small
        // letter follows: "URLV" before "alue" splits into url and value.
        QTest::newRow("inner acronym") << u"myURLValue"_s << u"my_url_value"_s;
        // A digit stays with the word before it and starts no new one.
        QTest::newRow("digit") << u"engine2Hours"_s << u"engine2_hours"_s;
        QTest::newRow("one word") << u"id"_s << u"id"_s;
    }
    void snakeCase()
    {
        QFETCH(QString, camel);
        QFETCH(QString, snake);
        // The view points into the temporary from toLatin1(), which lives until the comparison is
        // done.
        QCOMPARE(JsonValues::snakeCase(QLatin1StringView(camel.toLatin1())), snake);
    }

    void iso8601Reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: refused
        const QDateTime t(QDate(2026, 3, 29), QTime(1, 30, 5), Qt::UTC);
        QTest::newRow("Z") << u"2026-03-29T01:30:05Z"_s << t;
        QTest::newRow("fraction") << u"2026-03-29T01:30:05.250Z"_s << t.addMSecs(250);
        QTest::newRow("offset with colon") << u"2026-03-29T03:30:05+02:00"_s << t;
        QTest::newRow("offset without colon") << u"2026-03-29T03:30:05+0200"_s << t;
        // Four hours added to 21:30:05.5 passes midnight, so the UTC date is the 29th, not the
        // 28th of the text.
        QTest::newRow("negative offset, fraction") << u"2026-03-28T21:30:05.5-04:00"_s << t.addMSecs(500);
        QTest::newRow("no zone is UTC") << u"2026-03-29T01:30:05"_s << t;
        QTest::newRow("space separator") << u"2026-03-29 01:30:05+00:00"_s << t;
        // A date without a time is refused, not read as midnight.
        QTest::newRow("date only") << u"2026-03-29"_s << QDateTime();
        QTest::newRow("garbage") << u"yesterday at noon"_s << QDateTime();
        QTest::newRow("bad month") << u"2026-13-29T01:30:05Z"_s << QDateTime();
    }
    void iso8601Reading()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto parsed = JsonValues::parseIso8601(text);
        // An invalid expected date stands for refusal, so this line catches both a wrongly
        // accepted and a wrongly refused text before the value is looked at.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed)
            QCOMPARE(*parsed, expected);
    }

    void iso8601WritesWholeSecondsUtc()
    {
        // The 999 milliseconds are cut, not rounded up to :41. The second check writes the same
        // instant from a +01:00 date, whose own clock shows 21:11:40.
        const QDateTime t(QDate(2026, 12, 16), QTime(20, 11, 40, 999), Qt::UTC);
        QCOMPARE(JsonValues::iso8601(t), u"2026-12-16T20:11:40Z"_s);
        QCOMPARE(JsonValues::iso8601(t.toOffsetFromUtc(3600)), u"2026-12-16T20:11:40Z"_s);
    }

    // Only the dashed form without braces is accepted, in either letter case. Output is upper
    // case, so text read in lower case comes back changed in case though the id is equal.
    void uuidText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("upper") << u"7F1C0C2E-3B7A-4D7E-9A53-2C1F1D7E0A11"_s << true;
        QTest::newRow("lower") << u"7f1c0c2e-3b7a-4d7e-9a53-2c1f1d7e0a11"_s << true;
        QTest::newRow("braces") << u"{7F1C0C2E-3B7A-4D7E-9A53-2C1F1D7E0A11}"_s << false;
        QTest::newRow("no dashes") << u"7F1C0C2E3B7A4D7E9A532C1F1D7E0A11"_s << false;
        QTest::newRow("non-hex") << u"7F1C0C2E-3B7A-4D7E-9A53-2C1F1D7E0AZZ"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void uuidText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto id = JsonValues::parseUuid(text);
        QCOMPARE(id.has_value(), valid);
        if (id)
            QCOMPARE(JsonValues::uuidText(*id), text.toUpper());
    }

    // The writer formats dates and UUIDs itself; its text must be the one Qt's formatting gives.
    void writerDatesMatchQtFormatting_data()
    {
        QTest::addColumn<QDateTime>("date");
        const QDate day(2026, 12, 16);
        QTest::newRow("utc") << QDateTime(day, QTime(20, 11, 40), Qt::UTC);
        QTest::newRow("fraction cut") << QDateTime(day, QTime(23, 59, 59, 999), Qt::UTC);
        // Half past midnight at +01:00 is 23:30 UTC on the day before, so the conversion has to
        // change the date too.
        QTest::newRow("offset") << QDateTime(day, QTime(0, 30), Qt::OffsetFromUTC, 3600);
        QTest::newRow("local") << QDateTime(day, QTime(12, 0), Qt::LocalTime);
        QTest::newRow("epoch") << QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        QTest::newRow("before epoch") << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 58, 500), Qt::UTC);
        // -500 ms lies between second -1 and second 0. Dividing a negative count can go down or
        // toward zero, and the writer must land where toSecsSinceEpoch does.
        QTest::newRow("just before epoch") << QDateTime::fromMSecsSinceEpoch(-500, Qt::UTC);
        QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(6, 7, 8), Qt::UTC);
        QTest::newRow("year 1") << QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
        // Qt::ISODate gives an empty string for years above 9999 or below 0, so for this row and
        // the next one the writer must produce an empty JSON string.
        QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("before year 1") << QDateTime(QDate(-5, 6, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("invalid") << QDateTime();
    }
    void writerDatesMatchQtFormatting()
    {
        QFETCH(QDateTime, date);
        // Going through whole seconds in UTC gives a reference text with no fraction and a
        // trailing Z, whatever zone the date came with.
        const QString qt
            = QDateTime::fromSecsSinceEpoch(date.toUTC().toSecsSinceEpoch(), Qt::UTC).toString(Qt::ISODate);
        QCOMPARE(JsonValues::iso8601(date), qt);
        JsonWriter w(JsonCoding::isoDates());
        w.value(date);
        QCOMPARE(w.data(), '"' + qt.toUtf8() + '"');
    }

    void writerUuidsMatchQtFormatting()
    {
        // Besides the extremes, the third id has bytes below 0x10, which would come out too short
        // if leading zeros were dropped. The random ids added next vary from run to run.
        QList<QUuid> ids {QUuid(), QUuid(u"{ffffffff-ffff-ffff-ffff-ffffffffffff}"_s),
            QUuid(u"{0a0b0c0d-0e0f-1011-1213-141516171819}"_s)};
        for (int i = 0; i < 20; ++i)
            ids.append(QUuid::createUuid());
        for (const QUuid &id : ids) {
            const QString qt = id.toString(QUuid::WithoutBraces).toUpper();
            QCOMPARE(JsonValues::uuidText(id), qt);
            // This also covers the null id: its text parses to an id that holds zeros, while
            // failure is an empty optional. The two must not be mixed up.
            QCOMPARE(JsonValues::parseUuid(qt), id);
            QCOMPARE(JsonValues::parseUuid(qt.toLower()), id);
            JsonWriter w;
            w.value(id);
            QCOMPARE(w.data(), '"' + qt.toLatin1() + '"');
        }
    }

    void writerTextsAreUtf8WithEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QString() << QByteArray(R"("")");
        QTest::newRow("ascii") << u"Hull, deck & rig"_s << QByteArray(R"("Hull, deck & rig")");
        QTest::newRow("escapes") << u"a\"b\\c\n\r\t\b\f\u0001\u001f\u007f"_s
                                 << QByteArray("\"a\\\"b\\\\c\\n\\r\\t\\b\\f\\u0001\\u001f\x7f\"");
        // The expected bytes are split into several literals because a \x escape takes every hex
        // digit after it: without the split, "\xa9" would swallow the following e.
        QTest::newRow("accents") << u"Cr\u00e8me \"br\u00fbl\u00e9e\""_s
                                 << QByteArray("\"Cr\xc3\xa8" "me \\\"br\xc3\xbbl\xc3\xa9" "e\\\"\"");
        // The two UTF-16 halves must join into a single four-byte UTF-8 sequence.
        QTest::newRow("outside the basic plane") << u"\U0001F6A2 ship"_s << QByteArray("\"\xf0\x9f\x9a\xa2 ship\"");
        // Half a pair has no valid UTF-8 form, so the expected bytes are whatever toUtf8() makes
        // of it, and the writer has to agree.
        QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + u"x"_s
                                        << '"' + (QString(QChar(0xd800)) + u"x"_s).toUtf8() + '"';
    }
    void writerTextsAreUtf8WithEscapes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, json);
        JsonWriter w;
        w.value(text);
        QCOMPARE(w.data(), json);
    }

    void writerEscapesAndKeepsOrder()
    {
        Sample s {u"Quote \" back\\slash\nline\ttab \u0001 — é"_s, std::nullopt, {u"b"_s, u"a"_s}};
        const QByteArray json = JsonTest::encode(s);
        QCOMPARE(JsonTest::keysInOrder(json), QStringList({u"displayName"_s, u"tagList"_s}));
        // Reading back through Qt's own parser shows that the escaped text is valid JSON and means
        // the same string.
        const auto read = Sample::fromJSON(QJsonValue(JsonTest::encodeObject(s)));
        QVERIFY(read.ok());
        QCOMPARE(read.value(), s);
        QVERIFY(json.contains("\\u0001"));
    }

    void writerRefusesNonFiniteNumbers_data()
    {
        QTest::addColumn<double>("number");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    }
    void writerRefusesNonFiniteNumbers()
    {
        QFETCH(double, number);
        JsonWriter w;
        w.beginObject();
        w.field("cost"_L1, number);
        w.endObject();
        // JSON has no form for NaN or infinity. Writing goes on to endObject and the failure is
        // kept, so a caller has to ask failed() before using the data; the error names the key.
        QVERIFY(w.failed());
        QVERIFY(w.error().contains(u"cost"_s));
    }

    void numbersAreShortestRoundTrip()
    {
        JsonWriter w;
        w.beginArray();
        // Each number gets the fewest digits that read back to the same double: 82.0 becomes 82,
        // and 0.1 stays 0.1 without a tail of digits.
        for (double d : {82.0, 0.1, 12.75, 1250.0, -3.5, 1e21})
            w.value(d);
        w.endArray();
        QCOMPARE(w.data(), QByteArray("[82,0.1,12.75,1250,-3.5,1e+21]"));
    }

    void cloudFormUsesSnakeCaseAndIsoDates()
    {
        // The time has whole seconds because the cloud form drops fractions; with one, the sample
        // read back would not equal this one.
        Sample s {u"x"_s, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC), {}};
        const QByteArray json = JsonTest::encode(s, JsonCoding::cloud());
        QCOMPARE(json, QByteArray(R"({"display_name":"x","updated_at":"2026-01-02T03:04:05Z","tag_list":[]})"));
        const auto read = JsonTest::decode<Sample>(JsonTest::object(json.constData()), JsonCoding::cloud());
        QVERIFY(read.ok());
        QCOMPARE(read.value(), s);
    }

    void strictReaderNamesTheFirstBadKey()
    {
        // Both keys are bad, and the one read first is reported. In the next case a single bad
        // element fails the list under the list's key.
        const auto read = JsonTest::decode<Sample>(JsonTest::object(R"({"displayName": 3, "tagList": [1]})"));
        QVERIFY(!read.ok());
        QCOMPARE(read.error().key, u"displayName"_s);
        const auto badList = JsonTest::decode<Sample>(JsonTest::object(R"({"displayName": "a", "tagList": ["x", 1]})"));
        QVERIFY(!badList.ok());
        QCOMPARE(badList.error().key, u"tagList"_s);
    }

    void lenientReaderKeepsGoodElements()
    {
        const QJsonObject o = JsonTest::object(R"({"tags": ["a", 2, null, "b"], "n": "x", "i": 2.5, "d": 4})");
        LenientReader r(o, JsonCoding::cache());
        QCOMPARE(r.textList("tags"_L1), QList<QString>({u"a"_s, u"b"_s}));
        // Text under a numeric key gives the caller's fallback, 7. Likewise 2.5 read as an integer
        // gives the fallback 1, not a rounded 2, while 4 is taken as it is.
        QCOMPARE(r.number("n"_L1, 7), 7.0);
        QCOMPARE(r.integer("i"_L1, 1), qint64(1));
        QCOMPARE(r.integer("d"_L1, 1), qint64(4));
        QCOMPARE(r.textList("missing"_L1), QList<QString>());
    }

    void implausibleDatesAreUnreadable_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("reads");
        QTest::newRow("a normal date") << 787000000.5 << true;
        // 1e300 seconds exceeds any 64-bit count of milliseconds, and converting such a double to
        // an integer is undefined in C++. The range must be checked before the conversion.
        QTest::newRow("far future") << 1e300 << false;
        QTest::newRow("far past") << -1e300 << false;
    }
    void implausibleDatesAreUnreadable()
    {
        QFETCH(double, seconds);
        QFETCH(bool, reads);
        QCOMPARE(JsonRead::date(QJsonValue(seconds), JsonCoding::cache()).has_value(), reads);
    }

    void decodeArrayIsStrict()
    {
        const QByteArray good = R"([{"displayName":"a","tagList":[]},{"displayName":"b","tagList":["t"]}])";
        const auto list = decodeJSONArray<Sample>(good);
        QVERIFY(list.ok());
        QCOMPARE(list->size(), 2);
        // The second element lacks displayName, which fails the whole list though the first is
        // good. The message gives its position counted from zero, hence [1].
        const QByteArray bad = R"([{"displayName":"a","tagList":[]},{"tagList":[]}])";
        const auto failed = decodeJSONArray<Sample>(bad);
        QVERIFY(!failed.ok());
        QVERIFY(failed.error().message().contains(u"[1]"_s));
        // Text that does not parse as JSON also comes back as an error, not as an empty list.
        QVERIFY(!decodeJSONArray<Sample>(QByteArray("[{")).ok());
    }
};

QTEST_GUILESS_MAIN(TestJsonCoding)
#include "tst_json_coding.moc"
