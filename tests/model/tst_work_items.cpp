/*
 * Checks how work orders, punch list items and yard log entries are built, read from JSON,
 * written, compared and hashed. Reading is lenient here: as long as the value is an object, an
 * entry that is missing or of the wrong type falls back to a default or to absent and does not
 * fail the read. Several tests go through one helper that decodes with ISO dates and aborts on
 * failure, then look at single fields. Defaults that depend on the time come from Clock, so tests
 * that check them override it before building or reading.
 */
#include "model/PunchListItem.h"
#include "model/WorkOrder.h"
#include "model/YardLogEntry.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The instant is 2026-05-28T20:26:40Z. Being fixed, it can be compared exactly with defaults taken
// from the overridden clock.
const QDateTime readingMoment = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::UTC);
const JsonCoding yard = JsonCoding::isoDates();

QDateTime at(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

// A failed read ends the whole run through qFatal. QVERIFY cannot be used here because it returns
// without a value, and this function must return one.
template <typename T>
T read(const char *json)
{
    const Result<T> r = JsonTest::decode<T>(JsonTest::object(json), yard);
    if (!r)
        qFatal("unexpected read failure");
    return r.value();
}

WorkOrder fullOrder()
{
    // Both ids are new on each call, so two calls do not give equal orders; a test that needs
    // equality calls once and copies.
    WorkOrder o(QUuid::createUuid(), QUuid::createUuid());
    o.title = u"Antifoul"_s;
    o.trade = WorkOrderTrade::paint;
    o.contractor = u"Keel & Co"_s;
    o.description = u"Two coats"_s;
    o.status = WorkOrderStatus::inProgress;
    o.priority = WorkOrderPriority::high;
    o.quotedCost = 1200.5;
    // A cost of 0 is a value and differs from no cost; the equality test relies on this when it
    // resets the field.
    o.actualCost = 0;
    o.currency = u"EUR"_s;
    // Dates sit on whole seconds because the ISO form written here keeps no fraction:
    // 1'770'000'000 is 2026-02-02T02:40:00Z.
    o.startDate = at(1'770'000'000);
    o.completionDate = at(1'770'500'000);
    o.photoPaths = {u"a.jpg"_s, u"b.jpg"_s};
    o.documentPaths = {u"quote.pdf"_s};
    o.notes = u"Check \"waterline\""_s;
    o.updatedAt = at(1'771'000'000);
    return o;
}
} // namespace

class TestWorkItems : public QObject {
    Q_OBJECT

private slots:
    void newWorkOrder()
    {
        const QUuid vessel = QUuid::createUuid();
        const QUuid period = QUuid::createUuid();
        Clock::Override clock(readingMoment);
        const WorkOrder o(vessel, period);
        QCOMPARE(o.vesselID, vessel);
        QCOMPARE(o.yardPeriodID, period);
        QVERIFY(!o.id.isNull() && o.id != vessel && o.id != period);
        QCOMPARE(o.trade, WorkOrderTrade::general);
        QCOMPARE(o.status, WorkOrderStatus::pending);
        QCOMPARE(o.priority, WorkOrderPriority::medium);
        QCOMPARE(o.currency, u"USD"_s);
        QVERIFY(!o.quotedCost && !o.actualCost && !o.startDate && !o.completionDate);
        QVERIFY(o.photoPaths.isEmpty() && o.documentPaths.isEmpty());
        QCOMPARE(o.updatedAt, readingMoment);
    }

    // An empty object is a legal record of each type. Missing ids are drawn anew, one for each
    // field, so the ids of the order differ from one another, and a second read of the same text
    // would not give an equal record.
    void emptyObjectsTakeDefaults()
    {
        Clock::Override clock(readingMoment);
        const auto o = read<WorkOrder>("{}");
        QVERIFY(!o.id.isNull() && !o.vesselID.isNull() && !o.yardPeriodID.isNull());
        QVERIFY(o.id != o.vesselID && o.vesselID != o.yardPeriodID);
        QCOMPARE(o.trade, WorkOrderTrade::general);
        QCOMPARE(o.status, WorkOrderStatus::pending);
        QCOMPARE(o.priority, WorkOrderPriority::medium);
        QCOMPARE(o.currency, u"USD"_s);
        QCOMPARE(o.updatedAt, readingMoment);

        const auto p = read<PunchListItem>("{}");
        QVERIFY(!p.vesselID.isNull() && !p.yardPeriodID.isNull());
        QCOMPARE(p.trade, WorkOrderTrade::general);
        QCOMPARE(p.priority, PunchListPriority::medium);
        QVERIFY(!p.isResolved && !p.resolvedDate);
        QCOMPARE(p.updatedAt, readingMoment);

        const auto e = read<YardLogEntry>("{}");
        QVERIFY(!e.vesselID.isNull() && !e.yardPeriodID.isNull());
        QCOMPARE(e.category, YardLogCategory::general);
        QCOMPARE(e.timestamp, readingMoment);
        QCOMPARE(e.updatedAt, readingMoment);
    }

    void notAnObjectFails()
    {
        // Leniency covers the entries of an object, not the value itself: even an empty array
        // fails, although an empty object is accepted.
        QVERIFY(!WorkOrder::fromJSON(QJsonValue(1)).ok());
        QVERIFY(!PunchListItem::fromJSON(QJsonValue(u"item"_s)).ok());
        QVERIFY(!YardLogEntry::fromJSON(QJsonValue(QJsonArray {})).ok());
    }

    void workOrderKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        // An expectation is written as field=value. The part before the sign picks the field to
        // show, and none stands for an absent optional, so quote=0 and quote=none are different
        // results.
        QTest::addColumn<QString>("expect"); // what the read order shows, compared below

        QTest::newRow("status exact") << QByteArray(R"({"status":"In Progress"})") << u"status=In Progress"_s;
        // Enum texts match by exact case: "in progress" is not "In Progress", so the status falls
        // back to Pending and the read still succeeds.
        QTest::newRow("status other case") << QByteArray(R"({"status":"in progress"})") << u"status=Pending"_s;
        QTest::newRow("status as number") << QByteArray(R"({"status":2})") << u"status=Pending"_s;
        QTest::newRow("priority unknown") << QByteArray(R"({"priority":"Urgent"})") << u"priority=Medium"_s;
        QTest::newRow("priority exact") << QByteArray(R"({"priority":"Critical"})") << u"priority=Critical"_s;
        QTest::newRow("trade HVAC") << QByteArray(R"({"trade":"HVAC"})") << u"trade=HVAC"_s;
        QTest::newRow("trade hvac") << QByteArray(R"({"trade":"Hvac"})") << u"trade=General"_s;
        QTest::newRow("title as number") << QByteArray(R"({"title":5})") << u"title="_s;
        // null counts as missing and gives USD, while an empty text is still a text and is kept.
        // Code that uses the currency must allow for an empty one.
        QTest::newRow("currency null") << QByteArray(R"({"currency":null})") << u"currency=USD"_s;
        QTest::newRow("currency empty stays") << QByteArray(R"({"currency":""})") << u"currency="_s;
        QTest::newRow("quote zero is present") << QByteArray(R"({"quotedCost":0})") << u"quote=0"_s;
        QTest::newRow("quote as text") << QByteArray(R"({"quotedCost":"12"})") << u"quote=none"_s;
        QTest::newRow("quote missing") << QByteArray("{}") << u"quote=none"_s;
        QTest::newRow("start date as number") << QByteArray(R"({"startDate":12})") << u"start=none"_s;
        QTest::newRow("start date bad text") << QByteArray(R"({"startDate":"soon"})") << u"start=none"_s;
        // 12:00 at +02:00 is 10:00 UTC, and the quarter second does not appear in the text form.
        QTest::newRow("start date with offset")
            << QByteArray(R"({"startDate":"2026-05-01T12:00:00.250+02:00"})") << u"start=2026-05-01T10:00:00Z"_s;
        // Only the element of the wrong type goes; its neighbours stay in order, so three elements
        // become two paths.
        QTest::newRow("photos: bad element dropped")
            << QByteArray(R"({"photoPaths":["a.jpg",3,"b.jpg"]})") << u"photos=a.jpg|b.jpg"_s;
        QTest::newRow("photos: empty") << QByteArray(R"({"photoPaths":[]})") << u"photos="_s;
        QTest::newRow("photos: not an array") << QByteArray(R"({"photoPaths":"a.jpg"})") << u"photos="_s;
        QTest::newRow("photos: missing") << QByteArray("{}") << u"photos="_s;
    }
    void workOrderKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expect);
        const auto o = read<WorkOrder>(json.constData());
        const QString field = expect.section(u'=', 0, 0);
        // A field with no branch below leaves shown empty, so a row for a new field needs a branch
        // of its own.
        QString shown;
        if (field == "status"_L1)
            shown = rawValue(o.status);
        else if (field == "priority"_L1)
            shown = rawValue(o.priority);
        else if (field == "trade"_L1)
            shown = rawValue(o.trade);
        else if (field == "title"_L1)
            shown = o.title;
        else if (field == "currency"_L1)
            shown = o.currency;
        else if (field == "quote"_L1)
            shown = o.quotedCost ? QString::number(*o.quotedCost) : u"none"_s;
        else if (field == "start"_L1)
            shown = o.startDate ? JsonValues::iso8601(*o.startDate) : u"none"_s;
        else if (field == "photos"_L1)
            shown = o.photoPaths.join(u'|');
        QCOMPARE(field + u'=' + shown, expect);
    }

    // Presence survives a read and a write: 0 comes back as 0, while absent costs and dates leave
    // no key at all. A list is different, since an empty photoPaths is still written as [].
    void zeroQuoteIsWrittenBackMissingIsLeftOut()
    {
        auto o = read<WorkOrder>(R"({"quotedCost":0})");
        QJsonObject written = JsonTest::encodeObject(o, yard);
        QCOMPARE(written.value("quotedCost"_L1), QJsonValue(0));
        QVERIFY(!written.contains("actualCost"_L1));
        QVERIFY(!written.contains("startDate"_L1));
        QVERIFY(!written.contains("completionDate"_L1));
        QCOMPARE(written.value("photoPaths"_L1), QJsonValue(QJsonArray {}));
    }

    void punchItemKeys()
    {
        // The text "true" is not the boolean, so the flag stays false and no conversion is tried.
        const auto textFlag = read<PunchListItem>(R"({"isResolved":"true","priority":"urgent"})");
        QVERIFY(!textFlag.isResolved);
        QCOMPARE(textFlag.priority, PunchListPriority::medium);
        const auto resolved = read<PunchListItem>(
            R"({"isResolved":true,"resolvedDate":"2026-04-02T08:30:00Z","priority":"Low","trade":"Rigging"})");
        QVERIFY(resolved.isResolved);
        QCOMPARE(resolved.resolvedDate, at(1'775'118'600));
        QCOMPARE(resolved.priority, PunchListPriority::low);
        QCOMPARE(resolved.trade, WorkOrderTrade::rigging);
    }

    void logEntryKeys()
    {
        Clock::Override clock(readingMoment);
        const auto e = read<YardLogEntry>(R"({"category":"Delivery","timestamp":"yesterday","author":"Ines"})");
        QCOMPARE(e.category, YardLogCategory::delivery);
        // The timestamp is not optional, so unreadable text gives the moment of reading, unlike
        // the start date of an order, which becomes absent.
        QCOMPARE(e.timestamp, readingMoment);
        QCOMPARE(e.author, u"Ines"_s);
        QCOMPARE(read<YardLogEntry>(R"({"category":"delivery"})").category, YardLogCategory::general);
    }

    void rawTexts()
    {
        QCOMPARE(fromRawValue<WorkOrderTrade>(u"HVAC"_s), WorkOrderTrade::hvac);
        // Case and surrounding space both count: even HVAC with one trailing space finds no trade.
        for (const QString &text : {u"hvac"_s, u"Hvac"_s, u"hVAC"_s, u"HVAC "_s})
            QVERIFY(!fromRawValue<WorkOrderTrade>(text));
        QCOMPARE(icon(WorkOrderTrade::electronics), u"antenna.radiowaves.left.and.right"_s);
        QCOMPARE(fromRawValue<WorkOrderStatus>(u"Cancelled"_s), WorkOrderStatus::cancelled);
        QVERIFY(!fromRawValue<WorkOrderStatus>(u"Canceled"_s));
        QCOMPARE(fromRawValue<YardLogCategory>(u"Milestone"_s), YardLogCategory::milestone);
        // The number of trades and the last status are pinned here, so adding a trade or putting a
        // status after Cancelled breaks these checks.
        QCOMPARE(allCases<WorkOrderTrade>().size(), 10);
        QCOMPARE(rawValue(allCases<WorkOrderStatus>().last()), u"Cancelled"_s);
        QCOMPARE(rawValue(PunchListPriority::critical), rawValue(WorkOrderPriority::critical));
    }

    // The text is checked for its keys before it is read back, since a round trip alone would
    // still pass if writer and reader changed a key together.
    void roundTripsInYardForm()
    {
        const WorkOrder o = fullOrder();
        const QByteArray json = JsonTest::encode(o, yard);
        QCOMPARE(JsonTest::keysInOrder(json),
            QStringList({u"id"_s, u"vesselID"_s, u"yardPeriodID"_s, u"title"_s, u"trade"_s, u"contractor"_s,
                u"description"_s, u"status"_s, u"priority"_s, u"quotedCost"_s, u"actualCost"_s, u"currency"_s,
                u"startDate"_s, u"completionDate"_s, u"photoPaths"_s, u"documentPaths"_s, u"notes"_s, u"updatedAt"_s}));
        QVERIFY(json.contains(R"("startDate":"2026-02-02T02:40:00Z")"));
        QCOMPARE(JsonTest::roundTrip(o, yard).value(), o);

        // description, assignedTo and documentPaths are left unset, yet their keys are expected,
        // as texts and lists are written even when empty.
        PunchListItem p;
        p.vesselID = o.vesselID;
        p.yardPeriodID = o.yardPeriodID;
        p.title = u"Scratch on stbd side"_s;
        p.trade = WorkOrderTrade::hull;
        p.priority = PunchListPriority::high;
        p.isResolved = true;
        p.resolvedDate = at(1'772'000'000);
        p.resolvedNotes = u"Faired"_s;
        p.photoPaths = {u"s.jpg"_s};
        p.updatedAt = at(1'772'000'100);
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(p, yard)),
            QStringList({u"id"_s, u"vesselID"_s, u"yardPeriodID"_s, u"title"_s, u"description"_s, u"assignedTo"_s,
                u"trade"_s, u"priority"_s, u"isResolved"_s, u"resolvedDate"_s, u"resolvedNotes"_s, u"photoPaths"_s,
                u"documentPaths"_s, u"updatedAt"_s}));
        QCOMPARE(JsonTest::roundTrip(p, yard).value(), p);

        YardLogEntry e;
        e.vesselID = o.vesselID;
        e.yardPeriodID = o.yardPeriodID;
        // This time and updatedAt are set by hand because the defaults come from the clock, which
        // may carry a fraction of a second. The written form would drop it, and the entry read
        // back would not equal the one written.
        e.timestamp = at(1'772'100'000);
        e.author = u"Ines"_s;
        e.category = YardLogCategory::inspection;
        e.title = u"Survey"_s;
        e.notes = u"Rudder bearings OK"_s;
        e.updatedAt = at(1'772'100'010);
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(e, yard)),
            QStringList({u"id"_s, u"vesselID"_s, u"yardPeriodID"_s, u"timestamp"_s, u"author"_s, u"category"_s,
                u"title"_s, u"notes"_s, u"updatedAt"_s}));
        QCOMPARE(JsonTest::roundTrip(e, yard).value(), e);
    }

    void nonFiniteCostIsNotWritten()
    {
        WorkOrder o = fullOrder();
        // JSON has no NaN, so nothing is written for the whole order, not just for this field.
        o.actualCost = qQNaN();
        QVERIFY(!encodeJSON(o, yard));
    }

    void equalityCoversEveryField()
    {
        const WorkOrder a = fullOrder();
        WorkOrder b = a;
        QCOMPARE(a, b);
        b.documentPaths.append(u"x.pdf"_s);
        QVERIFY(a != b);
        b = a;
        b.actualCost.reset();
        QVERIFY(a != b);

        YardLogEntry e1;
        YardLogEntry e2 = e1;
        QCOMPARE(e1, e2);
        e2.notes = u"x"_s;
        QVERIFY(e1 != e2);
    }

    // Equal items must have equal hashes, with a seed too. Unequal hashes for unequal items are no
    // general rule of hashing; here they show that resolvedNotes and resolvedDate take part in the
    // hash.
    void punchItemHash()
    {
        PunchListItem a;
        a.title = u"Loose hinge"_s;
        a.resolvedNotes = u"Tightened"_s;
        PunchListItem b = a;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(qHash(a, 7), qHash(b, 7));

        b.resolvedNotes = u"Replaced"_s;
        QVERIFY(a != b);
        QVERIFY(qHash(a) != qHash(b));

        b = a;
        b.resolvedDate = a.updatedAt;
        QVERIFY(a != b);
        QVERIFY(qHash(a) != qHash(b));

        // b still differs from a in its resolved date, so the set drops only the repeated a and
        // keeps 2 of the 3.
        QSet<PunchListItem> set {a, a, b};
        QCOMPARE(set.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestWorkItems)
#include "tst_work_items.moc"
