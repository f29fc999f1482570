/*
 * Checks the yard period, which carries lists of work orders, punch items and log entries: its
 * counts and sums, its lenient reading from JSON, and the cache text that holds a list of periods.
 * The cache text has two readers, a quick one for the form that encodeCache writes and a general
 * one for other JSON, and the tests hold decodeCache to the general reader's results. A full
 * sample period feeds the cache tests, while the tests of single keys and lists read short literal
 * objects.
 */
#include "model/YardPeriod.h"

#include "model/JsonReader.h"
#include "model/YardCacheReader.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime readingMoment = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::UTC);
const JsonCoding yard = JsonCoding::isoDates();

QDateTime at(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

// Ends the run on a failed read, so it suits only text that must be accepted; tests of refused
// input call fromJSON or decodeCache and look at ok().
YardPeriod read(const char *json)
{
    const Result<YardPeriod> r = JsonTest::decode<YardPeriod>(JsonTest::object(json), yard);
    if (!r)
        qFatal("unexpected read failure");
    return r.value();
}

WorkOrder order(WorkOrderStatus status, std::optional<double> quoted = {}, std::optional<double> actual = {})
{
    WorkOrder o;
    o.status = status;
    o.quotedCost = quoted;
    o.actualCost = actual;
    return o;
}

// A period with one record in each list and every optional set, on whole seconds so that the
// ISO-8601 form gives it back unchanged.
YardPeriod fullPeriod()
{
    YardPeriod p;
    // Set before the children are built, since each of them takes its vessel and period ids from
    // p. The ids are new on each call, so two full periods are not equal; comparisons work on a
    // copy or on the same period read back.
    p.vesselID = QUuid::createUuid();
    p.name = u"Winter refit 2026"_s;
    p.yardName = u"Harbour Works"_s;
    p.location = u"Palma"_s;
    p.status = YardPeriodStatus::inYard;
    p.startDate = at(1'764'000'000);
    p.endDate = at(1'767'000'000);
    p.estimatedCost = 85000;
    p.actualCost = 91234.75;
    p.currency = u"EUR"_s;
    p.notes = u"Haul-out\nand survey"_s;
    p.updatedAt = at(1'767'100'000);

    WorkOrder o(p.vesselID, p.id);
    o.title = u"Shaft seals"_s;
    o.quotedCost = 4200;
    o.startDate = at(1'764'100'000);
    o.photoPaths = {u"seal.jpg"_s};
    o.updatedAt = at(1'764'200'000);
    p.workOrders = {o};

    PunchListItem item;
    item.vesselID = p.vesselID;
    item.yardPeriodID = p.id;
    item.title = u"Chipped gelcoat"_s;
    item.resolvedDate = at(1'765'000'000);
    item.isResolved = true;
    item.updatedAt = at(1'765'000'100);
    p.punchList = {item};

    YardLogEntry entry;
    entry.vesselID = p.vesselID;
    entry.yardPeriodID = p.id;
    entry.timestamp = at(1'764'050'000);
    entry.category = YardLogCategory::milestone;
    entry.title = u"Hauled out"_s;
    entry.updatedAt = at(1'764'050'100);
    p.logEntries = {entry};
    return p;
}
} // namespace

class TestYardPeriod : public QObject {
    Q_OBJECT

private slots:
    void figuresOfAnEmptyPeriod()
    {
        const YardPeriod p;
        QCOMPARE(p.openWorkOrderCount(), 0);
        QCOMPARE(p.openPunchItemCount(), 0);
        QCOMPARE(p.totalQuotedCost(), 0.0);
        QCOMPARE(p.totalActualCost(), 0.0);
    }

    void figures()
    {
        YardPeriod p;
        p.estimatedCost = 99999; // the period's own amounts take no part in the sums
        p.actualCost = 99999;
        // One order in each of five statuses, three of which count as open. The quotes add up to
        // 1000 + 250.5 = 1250.5: the completed order's quote is included, and orders without one
        // add nothing.
        p.workOrders = {order(WorkOrderStatus::pending, 1000, 900), order(WorkOrderStatus::inProgress),
            order(WorkOrderStatus::complete, 250.5), order(WorkOrderStatus::approved),
            order(WorkOrderStatus::cancelled)};
        p.workOrders[1].currency = u"EUR"_s; // no conversion between currencies
        // A cancelled order still counts in the costs: 900 + 0.25 = 900.25.
        p.workOrders[4].actualCost = 0.25;
        QCOMPARE(p.openWorkOrderCount(), 3);
        QCOMPARE(p.totalQuotedCost(), 1250.5);
        QCOMPARE(p.totalActualCost(), 900.25);

        PunchListItem resolved;
        resolved.isResolved = true;
        PunchListItem open;
        open.resolvedNotes = u"Pending parts"_s; // notes and dates do not resolve an item
        open.resolvedDate = readingMoment;
        // Only isResolved decides: the item with notes and a date and the default item are both
        // open, which makes 2.
        p.punchList = {resolved, open, PunchListItem()};
        QCOMPARE(p.openPunchItemCount(), 2);
    }

    void emptyObjectTakesDefaults()
    {
        Clock::Override clock(readingMoment);
        const YardPeriod p = read("{}");
        QVERIFY(!p.id.isNull() && !p.vesselID.isNull() && p.id != p.vesselID);
        QVERIFY(p.name.isEmpty() && p.yardName.isEmpty() && p.location.isEmpty() && p.notes.isEmpty());
        QCOMPARE(p.status, YardPeriodStatus::planning);
        QVERIFY(!p.startDate && !p.endDate && !p.estimatedCost && !p.actualCost);
        QCOMPARE(p.currency, u"USD"_s);
        QCOMPARE(p.updatedAt, readingMoment);
        QVERIFY(p.workOrders.isEmpty() && p.punchList.isEmpty() && p.logEntries.isEmpty());
        // Leniency ends at the outer value: a text in place of the object is an error, not a
        // period of defaults.
        QVERIFY(!YardPeriod::fromJSON(QJsonValue(u"period"_s)).ok());
    }

    void keys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expect");

        QTest::newRow("status exact") << QByteArray(R"({"status":"In Yard"})") << u"status=In Yard"_s;
        QTest::newRow("status other case") << QByteArray(R"({"status":"In yard"})") << u"status=Planning"_s;
        QTest::newRow("status null") << QByteArray(R"({"status":null})") << u"status=Planning"_s;
        QTest::newRow("currency null") << QByteArray(R"({"currency":null})") << u"currency=USD"_s;
        QTest::newRow("currency empty stays") << QByteArray(R"({"currency":""})") << u"currency="_s;
        QTest::newRow("currency as number") << QByteArray(R"({"currency":978})") << u"currency=USD"_s;
        QTest::newRow("estimate as text") << QByteArray(R"({"estimatedCost":"1200"})") << u"estimate=none"_s;
        QTest::newRow("estimate integer") << QByteArray(R"({"estimatedCost":1200})") << u"estimate=1200"_s;
        QTest::newRow("estimate fraction") << QByteArray(R"({"estimatedCost":12.5})") << u"estimate=12.5"_s;
        QTest::newRow("name as array") << QByteArray(R"({"name":["x"]})") << u"name="_s;
        // The fraction is cut, not rounded: 30.875 seconds show as 30 and not as 31.
        QTest::newRow("end date fractional")
            << QByteArray(R"({"endDate":"2026-03-01T09:15:30.875Z"})") << u"end=2026-03-01T09:15:30Z"_s;
        // With ISO dates a number is not a date, so the end date is left absent.
        QTest::newRow("end date as seconds number") << QByteArray(R"({"endDate":790000000})") << u"end=none"_s;
        // A new id is random, so the row can only expect the word new, which the test shows in
        // place of an id that is not null.
        QTest::newRow("bad vessel id") << QByteArray(R"({"vesselID":"not-a-uuid"})") << u"vessel=new"_s;
        // Ids are read in lower case too but shown in capitals, so the text differs while the id
        // is the same.
        QTest::newRow("lower-case vessel id") << QByteArray(R"({"vesselID":"7f1c0c2e-3b7a-4d7e-9a53-2c1f1d7e0a11"})")
                                              << u"vessel=7F1C0C2E-3B7A-4D7E-9A53-2C1F1D7E0A11"_s;
    }
    void keys()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expect);
        const YardPeriod p = read(json.constData());
        const QString field = expect.section(u'=', 0, 0);
        QString shown;
        if (field == "status"_L1)
            shown = rawValue(p.status);
        else if (field == "currency"_L1)
            shown = p.currency;
        else if (field == "estimate"_L1)
            shown = p.estimatedCost ? QString::number(*p.estimatedCost) : u"none"_s;
        else if (field == "name"_L1)
            shown = p.name;
        else if (field == "end"_L1)
            shown = p.endDate ? JsonValues::iso8601(*p.endDate) : u"none"_s;
        else if (field == "vessel"_L1)
            shown = expect.endsWith("new"_L1) && !p.vesselID.isNull() ? u"new"_s : JsonValues::uuidText(p.vesselID);
        QCOMPARE(field + u'=' + shown, expect);
    }

    void lists_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("workOrders");
        QTest::addColumn<int>("punchItems");
        QTest::addColumn<int>("logEntries");

        // An element is kept or dropped by whether it is an object: 3 and null go, while {} stays
        // and becomes a record of defaults.
        QTest::newRow("bad element dropped, good kept")
            << QByteArray(R"({"workOrders":[{"title":"Keep"},3,{"title":"Also"}]})") << 2 << 0 << 0;
        QTest::newRow("empty object is a default order") << QByteArray(R"({"workOrders":[{}]})") << 1 << 0 << 0;
        QTest::newRow("list as object") << QByteArray(R"({"workOrders":{"title":"x"}})") << 0 << 0 << 0;
        QTest::newRow("null lists") << QByteArray(R"({"workOrders":null,"punchList":null})") << 0 << 0 << 0;
        // A text in place of workOrders empties that list alone. The other two are still read and
        // give 2 punch items and 1 log entry, as the null is dropped.
        QTest::newRow("each list read by itself")
            << QByteArray(R"({"workOrders":"x","punchList":[{},{}],"logEntries":[null,{}]})") << 0 << 2 << 1;
    }
    void lists()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, workOrders);
        QFETCH(int, punchItems);
        QFETCH(int, logEntries);
        const YardPeriod p = read(json.constData());
        QCOMPARE(p.workOrders.size(), workOrders);
        QCOMPARE(p.punchList.size(), punchItems);
        QCOMPARE(p.logEntries.size(), logEntries);
    }

    // Dropping junk must not disturb its neighbour: the kept order has its own title and trade,
    // and the missing currency is filled in.
    void goodElementsKeepTheirValues()
    {
        const YardPeriod p = read(R"({"workOrders":[{"title":"Keep","trade":"Paint"},"junk"]})");
        QCOMPARE(p.workOrders.size(), 1);
        QCOMPARE(p.workOrders[0].title, u"Keep"_s);
        QCOMPARE(p.workOrders[0].trade, WorkOrderTrade::paint);
        QCOMPARE(p.workOrders[0].currency, u"USD"_s);
    }

    void writingLeavesOutAbsentValuesButKeepsLists()
    {
        // Of the four optional values only endDate and actualCost are set, so the keys startDate
        // and estimatedCost must not appear, while those of the empty texts and lists must.
        YardPeriod p;
        p.endDate = at(1'767'000'000);
        p.actualCost = 10;
        const QByteArray json = JsonTest::encode(p, yard);
        QCOMPARE(JsonTest::keysInOrder(json),
            QStringList({u"id"_s, u"vesselID"_s, u"name"_s, u"yardName"_s, u"location"_s, u"status"_s, u"endDate"_s,
                u"actualCost"_s, u"currency"_s, u"notes"_s, u"updatedAt"_s, u"workOrders"_s, u"punchList"_s,
                u"logEntries"_s}));
        QVERIFY(json.contains(R"("workOrders":[],"punchList":[],"logEntries":[])"));
        QVERIFY(json.contains(R"("status":"Planning")"));
        QVERIFY(json.contains(R"("endDate":"2025-12-29T09:20:00Z")"));
    }

    void cacheRoundTripWithIsoDates()
    {
        const QList<YardPeriod> periods {fullPeriod(), YardPeriod()};
        const auto json = YardPeriod::encodeCache(periods);
        QVERIFY(json);
        QVERIFY(json->contains(R"("startDate":"2025-11-24T16:00:00Z")"));
        QVERIFY(json->contains(R"("resolvedDate":"2025-12-06T05:46:40Z")"));
        // Child dates are ISO text as well, never reference seconds.
        QVERIFY(json->contains(R"("timestamp":"2025-11-25T05:53:20Z")"));

        const auto back = YardPeriod::decodeCache(*json);
        QVERIFY(back.ok());
        QCOMPARE(back->size(), 2);
        QCOMPARE(back->at(0), periods.at(0));
        // The second period carries a sub-second moment; the cache keeps whole seconds.
        QCOMPARE(back->at(1).updatedAt.toSecsSinceEpoch(), periods.at(1).updatedAt.toSecsSinceEpoch());
        QCOMPARE(back->at(1).workOrders, periods.at(1).workOrders);
    }

    void cacheFailuresAreReported()
    {
        QVERIFY(!YardPeriod::decodeCache("{}").ok());
        QVERIFY(!YardPeriod::decodeCache("not json").ok());
        // A bad period is not dropped as a bad work order is: one element that is not an object
        // fails the whole list.
        QVERIFY(!YardPeriod::decodeCache("[{}, 1]").ok());
        QVERIFY(YardPeriod::decodeCache("[]").ok());

        YardPeriod p = fullPeriod();
        // Infinity has no JSON form, and one such number deep in a child leaves the whole cache
        // without text, so a caller gets nothing rather than a partial list.
        p.workOrders[0].quotedCost = qInf();
        QVERIFY(!YardPeriod::encodeCache({p}));
    }

    // The cache's own form is read straight from its bytes; the records must be those the general
    // reader gives.
    void quickReadingGivesTheGeneralReadersRecords()
    {
        YardPeriod p = fullPeriod();
        // Mixes characters that must be escaped in JSON (quote, backslash, tab, control character)
        // with some beyond ASCII, of which U+1F6A2 needs two UTF-16 units. Each is a place where a
        // reader working on bytes could go wrong.
        p.name = u"Caf\u00e9 \"Nord\" \\ \U0001F6A2\ttab\u0001"_s;
        p.workOrders[0].description = u"line\nbreak"_s;
        p.workOrders[0].actualCost = -0.5;
        // A null QString equals an empty one, so it may come back from the text as an empty path
        // without breaking equality.
        p.workOrders[0].documentPaths = {u"a.pdf"_s, QString()};
        YardPeriod sparse; // no optional values, empty lists
        sparse.updatedAt = at(1'767'000'000);
        const QByteArray json = *YardPeriod::encodeCache({p, sparse});
        const std::optional<QList<YardPeriod>> quick = YardCacheReader::read(json);
        QVERIFY(quick);
        // The two results can be compared whole because the written text holds the ids and times,
        // so neither reader has to draw a new id or take the moment of reading.
        const Result<QList<YardPeriod>> general = decodeJSONArray<YardPeriod>(json, JsonCoding::isoDates());
        QVERIFY(general.ok());
        QCOMPARE(*quick, general.value());
        // Agreement between the readers is not enough, as both could be wrong alike; this ties
        // them to the period that was written.
        QCOMPARE(quick->first(), p);
        // Spaces between the tokens are JSON too.
        const QByteArray spaced = QByteArray(json).replace(",\"", " ,\n \"").replace("\":", "\" : ");
        QCOMPARE(YardCacheReader::read(spaced), quick);
    }

    // Any other text is left to the general reader, whose records decodeCache gives. (A date with
    // an offset is read by both alike.)
    void textOutsideTheCacheFormIsLeftToTheGeneralReader_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        // Each row changes one place in a full period's text. The quick reader must refuse the
        // text as a whole, even where the general reader copes, as it does with null.
        QTest::newRow("null value") << QByteArray(R"("location":"Palma")") << QByteArray(R"("location":null)");
        QTest::newRow("number as text") << QByteArray(R"("estimatedCost":85000)") << QByteArray(R"("estimatedCost":"85000")");
        QTest::newRow("unknown key") << QByteArray(R"("location":"Palma")") << QByteArray(R"("location":"Palma","extra":1)");
        QTest::newRow("repeated key") << QByteArray(R"("location":"Palma")") << QByteArray(R"("location":"Palma","location":"Ibiza")");
        QTest::newRow("missing key") << QByteArray(R"("location":"Palma",)") << QByteArray();
        QTest::newRow("unknown case") << QByteArray(R"("status":"In Yard")") << QByteArray(R"("status":"Afloat")");
        QTest::newRow("lower-case id") << QByteArray(R"("id":")") << QByteArray(R"("id":"x)");
        // The two escapes are the halves of U+1F6A2: in hexadecimal D83D gives F400, DEA2 gives
        // 2A2, and with 10000 added the sum is 1F6A2. The same character passes the quick reader
        // in the form encodeCache writes, as the test above shows.
        QTest::newRow("surrogate pair escape") << QByteArray("Palma") << QByteArray(R"(\ud83d\udea2)");
        QTest::newRow("element not an object") << QByteArray(R"("logEntries":[)") << QByteArray(R"("logEntries":[1,)");
        // An empty from is the sign to append text after the array, since there is nothing to
        // search for.
        QTest::newRow("trailing text") << QByteArray() << QByteArray();
        // 1e999 is beyond the range of a double, whose largest value is about 1.8e308.
        QTest::newRow("huge number") << QByteArray(R"("estimatedCost":85000)") << QByteArray(R"("estimatedCost":1e999)");
    }
    void textOutsideTheCacheFormIsLeftToTheGeneralReader()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QByteArray json = *YardPeriod::encodeCache({fullPeriod()});
        if (from.isEmpty())
            json.append(" x");
        else
            json.replace(json.indexOf(from), from.size(), to); // the first place only: the period's own
        QVERIFY(!YardCacheReader::read(json));
        const Result<QList<YardPeriod>> general = decodeJSONArray<YardPeriod>(json, JsonCoding::isoDates());
        // decodeCache must end as the general reader does, in failure as well as in success; the
        // records are compared only when both succeeded.
        const Result<QList<YardPeriod>> decoded = YardPeriod::decodeCache(json);
        QCOMPARE(decoded.ok(), general.ok());
        if (general.ok()) {
            QCOMPARE(decoded->size(), general->size());
            // Defaults drawn at reading (new ids, the moment of reading) differ between two reads.
            QCOMPARE(decoded->first().name, general->first().name);
            QCOMPARE(decoded->first().location, general->first().location);
            QCOMPARE(decoded->first().estimatedCost, general->first().estimatedCost);
            // No row touches the work orders, and their ids and times stand in the text, so they
            // can be compared whole.
            QCOMPARE(decoded->first().workOrders, general->first().workOrders);
            QCOMPARE(decoded->first().logEntries.size(), general->first().logEntries.size());
        }
    }

    void equalityComparesListsElementByElement()
    {
        const YardPeriod a = fullPeriod();
        YardPeriod b = a;
        QCOMPARE(a, b);
        b.punchList[0].resolvedNotes = u"Faired"_s;
        QVERIFY(a != b);
        b = a;
        // The same entry a second time makes the lists differ in length alone, which is enough.
        b.logEntries.append(a.logEntries[0]);
        QVERIFY(a != b);
        b = a;
        b.startDate.reset();
        QVERIFY(a != b);
    }

    // Texts match exactly: neither "in yard" nor "Completed" names a status. The order of allCases
    // is pinned too, so a new or moved status breaks this test.
    void statusTexts()
    {
        QCOMPARE(fromRawValue<YardPeriodStatus>(u"In Yard"_s), YardPeriodStatus::inYard);
        QVERIFY(!fromRawValue<YardPeriodStatus>(u"in yard"_s));
        QVERIFY(!fromRawValue<YardPeriodStatus>(u"Completed"_s));
        QCOMPARE(allCases<YardPeriodStatus>(),
            QList<YardPeriodStatus>(
                {YardPeriodStatus::planning, YardPeriodStatus::inYard, YardPeriodStatus::complete}));
    }
};

QTEST_GUILESS_MAIN(TestYardPeriod)
#include "tst_yard_period.moc"
