/*
 * Checks how an EquipmentItem turns into a CSV row and into JSON, how it is read back, and how two
 * items compare. The tests start from sample(), change the fields under study and pass the item
 * through the JsonTest helpers. Reading is forgiving: a bad or missing key takes a default while
 * the other keys survive, but a value that is not an object fails outright. A default dateAdded
 * comes from the clock, so the test that checks it holds a Clock::Override before it decodes.
 */
#include "model/EquipmentItem.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestEquipmentItem : public QObject {
    Q_OBJECT

    static EquipmentItem sample()
    {
        // The id is left as the constructor made it, so two calls give two different items. A test
        // that compares ids must keep one item and not call this again. The three optional dates
        // stay unset.
        EquipmentItem e;
        e.vesselID = QUuid::fromString(u"11111111-2222-3333-4444-555555555555"_s);
        e.component = u"Main engine"_s;
        e.make = u"Marinex"_s;
        e.model = u"M12"_s;
        e.serialNumber = u"SN-1"_s;
        e.system = EquipmentSystem::plumbing;
        e.isCritical = true;
        e.yearInstalled = u"2019"_s;
        e.location = u"Engine room"_s;
        e.notes = u"none"_s;
        e.warrantyNotes = u"call dealer"_s;
        e.dateAdded = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
        e.documentIDs = {QUuid::fromString(u"aaaaaaaa-0000-0000-0000-000000000001"_s)};
        return e;
    }

private slots:
    void csvLine_data()
    {
        // Qt Test runs csvLine() once per row added here. Column names and types must match the
        // QFETCH lines there, or the fetch fails at run time.
        QTest::addColumn<QString>("component");
        QTest::addColumn<bool>("critical");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("expected");

        QTest::newRow("critical") << u"Main engine"_s << true << u"none"_s
                                  << u"\"Main engine\",\"Marinex\",\"M12\",\"SN-1\",\"Plumbing / Bilge\",\"Yes\","
                                     "\"2019\",\"Engine room\",\"none\""_s;
        QTest::newRow("not critical") << u"Main engine"_s << false << u"none"_s
                                      << u"\"Main engine\",\"Marinex\",\"M12\",\"SN-1\",\"Plumbing / Bilge\",\"No\","
                                         "\"2019\",\"Engine room\",\"none\""_s;
        // A quote inside a field is doubled and the whole field is quoted, so the comma does not
        // split it: Pump 2", port, aft becomes "Pump 2"", port, aft".
        QTest::newRow("quote doubled and comma kept in the component and in the notes")
            << u"Pump 2\", port, aft"_s << true << u"leaks, check"_s
            << u"\"Pump 2\"\", port, aft\",\"Marinex\",\"M12\",\"SN-1\",\"Plumbing / Bilge\",\"Yes\",\"2019\","
               "\"Engine room\",\"leaks, check\""_s;
        QTest::newRow("line break kept") << u"Main engine"_s << true << u"a\r\nb"_s
                                         << u"\"Main engine\",\"Marinex\",\"M12\",\"SN-1\",\"Plumbing / Bilge\","
                                            "\"Yes\",\"2019\",\"Engine room\",\"a\r\nb\""_s;
    }
    void csvLine()
    {
        QFETCH(QString, component);
        QFETCH(bool, critical);
        QFETCH(QString, notes);
        QFETCH(QString, expected);
        EquipmentItem e = sample();
        e.component = component;
        e.isCritical = critical;
        e.notes = notes;
        QCOMPARE(e.csvRow(), expected);
        // The header is written without quotes, unlike the row. Its nine names follow the order of
        // the nine row fields, so a new column has to go into both at the same place.
        QCOMPARE(EquipmentItem::csvHeader(),
            u"Component,Make,Model,Serial Number,System,Critical,Year Installed,Location,Notes"_s);
    }

    void writesKeysInOrderLeavingOutAbsentDates()
    {
        EquipmentItem e = sample();
        e.documentIDs.clear();
        const QByteArray json = JsonTest::encode(e);
        // Order is checked on the encoded bytes because a QJsonObject sorts its keys and would
        // hide the order they were written in.
        QCOMPARE(JsonTest::keysInOrder(json),
            QStringList({u"id"_s, u"vesselID"_s, u"component"_s, u"make"_s, u"model"_s, u"serialNumber"_s, u"system"_s,
                u"isCritical"_s, u"yearInstalled"_s, u"location"_s, u"notes"_s, u"warrantyNotes"_s, u"dateAdded"_s,
                u"documentIDs"_s}));
        // An empty list is still written, as [], while an unset date leaves no key at all.
        QVERIFY(json.contains("\"documentIDs\":[]"));
    }

    void roundTripWithEveryField()
    {
        EquipmentItem e = sample();
        e.purchaseDate = QDateTime(QDate(2019, 5, 1), QTime(0, 0), Qt::UTC);
        e.warrantyStart = QDateTime(QDate(2019, 5, 2), QTime(0, 0), Qt::UTC);
        e.warrantyExpiry = QDateTime(QDate(2024, 5, 2), QTime(0, 0), Qt::UTC);
        // The 14 keys that are there without dates, plus the three optional dates set above, make
        // 17.
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(e)).size(), 17);
        for (const JsonCoding coding : {JsonCoding::cache(), JsonCoding::cloud()}) {
            const auto read = JsonTest::roundTrip(e, coding);
            QVERIFY(read.ok());
            // Comparing the items themselves would prove little, since equality looks at the id
            // alone. Encoding both again compares the fields that are written.
            QCOMPARE(JsonTest::encode(read.value()), JsonTest::encode(e));
        }
    }

    void lenientReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed

        // The raw text is "Plumbing / Bilge". A part of it does not match, so the system becomes
        // other.
        QTest::newRow("system given by a label that is no raw text") << u"system"_s << QJsonValue(u"Plumbing"_s);
        QTest::newRow("missing isCritical") << u"isCritical"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("isCritical as text") << u"isCritical"_s << QJsonValue(u"true"_s);
        QTest::newRow("null component") << u"component"_s << QJsonValue(QJsonValue::Null);
        QTest::newRow("purchase date as text") << u"purchaseDate"_s << QJsonValue(u"2019"_s);
        QTest::newRow("id not a UUID") << u"id"_s << QJsonValue(u"x"_s);
        QTest::newRow("documentIDs not an array") << u"documentIDs"_s << QJsonValue(u"[]"_s);
    }
    void lenientReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        const Clock::Override clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
        EquipmentItem original = sample();
        original.purchaseDate = QDateTime(QDate(2019, 5, 1), QTime(0, 0), Qt::UTC);
        QJsonObject o = JsonTest::encodeObject(original);
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<EquipmentItem>(o);
        QVERIFY(read.ok());
        const EquipmentItem &e = read.value();
        const EquipmentItem defaults;
        // The bad key takes its default; every other key is read.
        QCOMPARE(e.system, key == u"system"_s ? EquipmentSystem::other : EquipmentSystem::plumbing);
        QCOMPARE(e.isCritical, key != u"isCritical"_s);
        QCOMPARE(e.component, key == u"component"_s ? QString() : u"Main engine"_s);
        QCOMPARE(e.purchaseDate.has_value(), key != u"purchaseDate"_s);
        // A bad id is replaced by a fresh one, not by a null one, so the item read no longer
        // equals the original.
        QCOMPARE(e.id == original.id, key != u"id"_s);
        QVERIFY(!e.id.isNull());
        QCOMPARE(e.documentIDs.size(), key == u"documentIDs"_s ? 0 : 1);
        QCOMPARE(e.serialNumber, u"SN-1"_s);
    }

    void emptyObjectGivesDefaults()
    {
        const QDateTime now(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        const Clock::Override clock(now);
        const auto read = JsonTest::decode<EquipmentItem>(QJsonObject());
        QVERIFY(read.ok());
        QVERIFY(!read->id.isNull());
        QVERIFY(!read->vesselID.isNull());
        QCOMPARE(read->system, EquipmentSystem::other);
        QCOMPARE(read->dateAdded, now);
        QVERIFY(read->documentIDs.isEmpty());
        QVERIFY(!EquipmentItem::fromJSON(QJsonValue(u"item"_s)).ok());
    }

    void badLinkIsDroppedAndTheOthersKept()
    {
        // A link list with one entry that is no UUID keeps the two good links (not none).
        QJsonObject o = JsonTest::encodeObject(sample());
        // The first link is in upper case and still equals its lower-case form, because a QUuid
        // compares by value and not by text. The good links keep their order.
        o.insert(u"documentIDs"_s,
            QJsonArray {
                u"AAAAAAAA-0000-0000-0000-000000000001"_s, u"not-a-uuid"_s, u"aaaaaaaa-0000-0000-0000-000000000002"_s});
        const auto read = JsonTest::decode<EquipmentItem>(o);
        QVERIFY(read.ok());
        QCOMPARE(read->documentIDs,
            QList<QUuid>({QUuid::fromString(u"aaaaaaaa-0000-0000-0000-000000000001"_s),
                QUuid::fromString(u"aaaaaaaa-0000-0000-0000-000000000002"_s)}));
    }

    void equalAndHashedByIdAlone()
    {
        const EquipmentItem a = sample();
        // The copy shares the id, so a changed serial number leaves both equality and hash as they
        // were. A second sample() has the same texts but another id, and so differs.
        EquipmentItem b = a;
        b.serialNumber = u"SN-2"_s;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(a != sample());
    }

    void systemTable()
    {
        QCOMPARE(allCases<EquipmentSystem>().size(), 14);
        // Lookup goes by the raw text, not by the name of the case, so "anchoring" finds nothing.
        QCOMPARE(fromRawValue<EquipmentSystem>(u"Anchoring / Mooring"), EquipmentSystem::anchoring);
        QVERIFY(!fromRawValue<EquipmentSystem>(u"anchoring"));
        QCOMPARE(icon(EquipmentSystem::hull), u"rectangle.on.rectangle"_s);
    }
};

// Runs without a GUI application. The .moc include below is needed because the Q_OBJECT class is
// declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestEquipmentItem)
#include "tst_equipment_item.moc"
