/*
 * Checks the service log and its list of parts: cost totals, JSON in the cache and cloud forms,
 * equality and hashing. Records from bareRecord() and fullRecord() are encoded, altered at one
 * place and decoded again. Reading is strict: equipmentID and the costs may be missing or null,
 * but an unusable value fails the record. Errors name the outermost place, so a damaged part is
 * reported as "partsUsed" and a damaged record in an array by its index. Numbers that JSON cannot
 * hold fail the encoding as a whole.
 */
#include "model/ServiceLog.h"

#include "JsonTestSupport.h"

#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The cost is the price of one unit, to be multiplied by the quantity; nullopt means that no price
// is known.
PartUsage part(double quantity, std::optional<double> cost, QString name = u"Impeller"_s)
{
    PartUsage p;
    p.name = std::move(name);
    p.quantity = quantity;
    p.partNumber = u"JAB-09-1027B"_s;
    p.cost = cost;
    return p;
}

// Leaves equipmentID, cost and the parts unset. Both ids are new on each call, so two calls do not
// give equal records.
ServiceLog bareRecord()
{
    ServiceLog s;
    s.taskID = QUuid::createUuid();
    s.vesselID = QUuid::createUuid();
    s.taskTitle = u"Change impeller"_s;
    s.category = TaskCategory::waterMaker;
    s.kind = TaskKind::warranty;
    s.completedDate = QDateTime::fromMSecsSinceEpoch(1'760'000'000'250, Qt::UTC);
    // Has a fraction, so hours cut to a whole number would fail the round trip.
    s.engineHoursAtService = 1250.75;
    s.technicianNotes = u"Replaced, checked for leaks.\nOld one cracked"_s;
    s.completedBy = u"Mara Lind"_s;
    return s;
}

ServiceLog fullRecord()
{
    ServiceLog s = bareRecord();
    // The cloud form keeps whole seconds only; the cache form keeps the milliseconds of bareRecord().
    s.completedDate = QDateTime::fromSecsSinceEpoch(1'760'000'000, Qt::UTC);
    s.equipmentID = QUuid::createUuid();
    s.cost = 180;
    // One part with a cost and one without, so that the optional key inside a part is covered both
    // ways.
    s.partsUsed = {part(2, 12.5), part(1, std::nullopt, u"Gasket"_s)};
    return s;
}

// Puts the names into the spelling of the given coding and keeps their order, ready to compare
// with keysInOrder().
QStringList keyNames(std::initializer_list<const char *> names, JsonCoding coding)
{
    QStringList out;
    for (const char *n : names)
        out.append(coding.keyName(QLatin1StringView(n)));
    return out;
}

} // namespace

class TestServiceLog : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the plain total and the value used for sorting. In these rows the two are
    // equal when the total is above 0; a total that is 0, negative or not a number sorts as -1.
    void totals_data()
    {
        QTest::addColumn<QList<PartUsage>>("parts");
        QTest::addColumn<std::optional<double>>("ownCost");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("sortable");

        QTest::newRow("no parts, no cost") << QList<PartUsage>() << std::optional<double>() << 0.0 << -1.0;
        // 2 x 12.50 is 25, the part without a cost adds nothing, and the record's own 100 makes
        // 125.
        QTest::newRow("2 x 12.50, 3 x no cost, own 100")
            << QList<PartUsage> {part(2, 12.5), part(3, std::nullopt)} << std::optional<double>(100) << 125.0 << 125.0;
        QTest::newRow("own cost -5") << QList<PartUsage>() << std::optional<double>(-5) << -5.0 << -1.0;
        QTest::newRow("parts only, fractional quantity")
            << QList<PartUsage> {part(1.5, 2.2)} << std::optional<double>() << 1.5 * 2.2 << 1.5 * 2.2;
        // 2 x 10 less 1 x 30 is -10: a negative quantity lowers the total and is not cut to 0.
        QTest::newRow("negative quantity summed as is")
            << QList<PartUsage> {part(2, 10), part(-1, 30)} << std::optional<double>() << -10.0 << -1.0;
        // 1 x -50 and the own 50 add up to 0, which sorts just like a record with no cost at all.
        QTest::newRow("parts cancel the own cost")
            << QList<PartUsage> {part(1, -50)} << std::optional<double>(50) << 0.0 << -1.0;
        // The total stays NaN, but the sort value must not: NaN compares false with any number,
        // and a sort needs a consistent order.
        QTest::newRow("cost not a number sorts as none")
            << QList<PartUsage>() << std::optional<double>(std::nan("")) << std::nan("") << -1.0;
    }
    void totals()
    {
        QFETCH(QList<PartUsage>, parts);
        QFETCH(std::optional<double>, ownCost);
        QFETCH(double, total);
        QFETCH(double, sortable);
        ServiceLog s = bareRecord();
        s.partsUsed = parts;
        s.cost = ownCost;
        // NaN is not equal to itself, so this row is checked with isnan() instead of a comparison.
        if (std::isnan(total))
            QVERIFY(std::isnan(s.totalCost()));
        else
            QCOMPARE(s.totalCost(), total);
        QCOMPARE(s.sortableCost(), sortable);
    }

    void writesKeysInOrderAndReadsBack_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("cloud");
        QTest::newRow("no equipment, cost or parts") << false << false;
        QTest::newRow("everything") << true << false;
        QTest::newRow("everything, cloud form") << true << true;
    }
    // Checks the key order in the encoded bytes, then some values in the parsed object, then the
    // record read back.
    void writesKeysInOrderAndReadsBack()
    {
        QFETCH(bool, full);
        QFETCH(bool, cloud);
        const JsonCoding coding = cloud ? JsonCoding::cloud() : JsonCoding::cache();
        const ServiceLog s = full ? fullRecord() : bareRecord();

        // 13 keys for the complete record. Without equipment and cost, both keys are left out and
        // 11 remain; partsUsed is written even when it is empty.
        const QStringList expected = full
            ? keyNames({"id", "taskID", "vesselID", "equipmentID", "taskTitle", "category", "kind", "completedDate",
                           "engineHoursAtService", "technicianNotes", "cost", "completedBy", "partsUsed"},
                coding)
            : keyNames({"id", "taskID", "vesselID", "taskTitle", "category", "kind", "completedDate",
                           "engineHoursAtService", "technicianNotes", "completedBy", "partsUsed"},
                coding);
        const QByteArray json = JsonTest::encode(s, coding);
        QCOMPARE(JsonTest::keysInOrder(json), expected);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        QCOMPARE(o.value(coding.keyName("category"_L1)), QJsonValue(u"Water Maker"_s));
        QCOMPARE(o.value(coding.keyName("kind"_L1)), QJsonValue(u"warranty"_s));
        QCOMPARE(o.value(coding.keyName("partsUsed"_L1)).toArray().size(), full ? 2 : 0);
        if (full) {
            const QJsonArray parts = o.value(coding.keyName("partsUsed"_L1)).toArray();
            // The part is encoded again by itself, because the parsed array has already lost the
            // written order of its keys.
            QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(s.partsUsed[0], coding)),
                keyNames({"id", "name", "quantity", "partNumber", "cost"}, coding));
            QVERIFY(!parts.at(1).toObject().contains(u"cost"_s)); // a part without a unit cost
        }

        const auto read = JsonTest::roundTrip(s, coding);
        // error() is asked for its message in the failing case alone, so the output tells why the
        // read failed.
        QVERIFY2(read.ok(), read.ok() ? "" : qPrintable(read.error().message()));
        QCOMPARE(read.value(), s);
    }

    // Each row changes one key of a complete record; `reads` says whether the record still reads.
    // A record that fails names the key.
    void strictReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::addColumn<bool>("reads");
        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);

        // Missing and null both mean no equipment, and the cost rows below follow the same rule.
        QTest::newRow("equipmentID missing") << u"equipmentID"_s << missing << true;
        QTest::newRow("equipmentID null") << u"equipmentID"_s << null << true;
        // Being optional does not excuse a wrong value: it fails the record instead of reading as
        // no equipment.
        QTest::newRow("equipmentID not a uuid") << u"equipmentID"_s << QJsonValue(u"pump"_s) << false;
        QTest::newRow("cost missing") << u"cost"_s << missing << true;
        QTest::newRow("cost null") << u"cost"_s << null << true;
        QTest::newRow("cost as text") << u"cost"_s << QJsonValue(u"180"_s) << false;
        // Stricter than the maintenance task, where a missing kind reads as planned.
        QTest::newRow("kind missing") << u"kind"_s << missing << false;
        QTest::newRow("kind by label") << u"kind"_s << QJsonValue(u"Warranty"_s) << false;
        // The stored text is "Engine", as the next row shows; the case name in lower case is not
        // accepted.
        QTest::newRow("category by case name") << u"category"_s << QJsonValue(u"engine"_s) << false;
        QTest::newRow("category valid") << u"category"_s << QJsonValue(u"Engine"_s) << true;
        QTest::newRow("id missing") << u"id"_s << missing << false;
        QTest::newRow("taskID null") << u"taskID"_s << null << false;
        QTest::newRow("vesselID not a uuid") << u"vesselID"_s << QJsonValue(u"1"_s) << false;
        QTest::newRow("taskTitle number") << u"taskTitle"_s << QJsonValue(1) << false;
        QTest::newRow("completedDate as text") << u"completedDate"_s << QJsonValue(u"2025-10-09"_s) << false;
        QTest::newRow("engineHoursAtService as text") << u"engineHoursAtService"_s << QJsonValue(u"12"_s) << false;
        QTest::newRow("technicianNotes null") << u"technicianNotes"_s << null << false;
        QTest::newRow("completedBy missing") << u"completedBy"_s << missing << false;
        // A name may be empty, but its key must be there, as the row before shows.
        QTest::newRow("completedBy empty") << u"completedBy"_s << QJsonValue(u""_s) << true;
        // The list has no default either: no parts must be written as an empty array, as in the
        // last row.
        QTest::newRow("partsUsed missing") << u"partsUsed"_s << missing << false;
        QTest::newRow("partsUsed an object") << u"partsUsed"_s << QJsonValue(QJsonObject()) << false;
        QTest::newRow("partsUsed empty") << u"partsUsed"_s << QJsonValue(QJsonArray()) << true;
    }
    // The change is made to the JSON of a complete record, so a failure can be traced to the one
    // key in the row.
    void strictReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        QJsonObject o = JsonTest::encodeObject(fullRecord());
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<ServiceLog>(o);
        QCOMPARE(read.ok(), reads);
        if (!reads)
            QCOMPARE(read.error().key, key);
    }

    // One damaged part fails the whole service record, under the "partsUsed" key.
    void partReading_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement");
        QTest::addColumn<bool>("reads");
        const QJsonValue missing(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);

        // The cost is the optional value of a part, so null reads as no unit cost.
        QTest::newRow("cost null: no unit cost") << 0 << u"cost"_s << null << true;
        QTest::newRow("partNumber missing") << 0 << u"partNumber"_s << missing << false;
        QTest::newRow("partNumber empty") << 0 << u"partNumber"_s << QJsonValue(u""_s) << true;
        QTest::newRow("name missing") << 0 << u"name"_s << missing << false;
        QTest::newRow("quantity as text") << 0 << u"quantity"_s << QJsonValue(u"2"_s) << false;
        QTest::newRow("id null") << 0 << u"id"_s << null << false;
        // The second part has no cost, so this row adds the key. It also shows that parts after
        // the first are checked.
        QTest::newRow("cost as text on the second part") << 1 << u"cost"_s << QJsonValue(u"3.50"_s) << false;
    }
    void partReading()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        QJsonObject o = JsonTest::encodeObject(fullRecord());
        QJsonArray parts = o.value("partsUsed"_L1).toArray();
        // Qt's JSON types hand out copies. The changed part must be put back into the array and
        // the array back into the record, or the damage would never reach the reader.
        QJsonObject p = parts.at(index).toObject();
        p = JsonTest::replaced(p, key, replacement);
        parts.replace(index, p);
        o.insert("partsUsed"_L1, parts);

        const auto read = JsonTest::decode<ServiceLog>(o);
        QCOMPARE(read.ok(), reads);
        // A read that succeeds must still hold both parts. A failed one names "partsUsed", not the
        // key inside the part.
        if (reads)
            QCOMPARE(read->partsUsed.size(), 2);
        else
            QCOMPARE(read.error().key, u"partsUsed"_s);
    }

    // Text, an array and a number are refused outright, for the record as well as for a single
    // part.
    void notAnObjectFails()
    {
        QVERIFY(!ServiceLog::fromJSON(QJsonValue(u"log"_s)).ok());
        QVERIFY(!ServiceLog::fromJSON(QJsonValue(QJsonArray())).ok());
        QVERIFY(!PartUsage::fromJSON(QJsonValue(3)).ok());
    }

    void equalityAndHash()
    {
        const ServiceLog a = fullRecord();
        ServiceLog swapped = a;
        // The same parts in another order make a different record.
        std::swap(swapped.partsUsed[0], swapped.partsUsed[1]);
        QVERIFY(a != swapped);

        const PartUsage p = part(2, 12.5);
        PartUsage same = p;
        // Equal parts must have equal hashes, or a hash table would not find them again.
        QCOMPARE(qHash(same), qHash(p));
        // An absent unit cost is not a cost of 0, neither for equality nor for the hash.
        PartUsage noCost = p;
        noCost.cost.reset();
        PartUsage zeroCost = p;
        zeroCost.cost = 0;
        QVERIFY(noCost != zeroCost);
        // Unequal values may share a hash in general. The test asks for more here, which shows
        // that the cost goes into the hash, and the last check does the same for the part number.
        QVERIFY(qHash(noCost) != qHash(zeroCost));
        same.partNumber = u"JAB-09-1028B"_s;
        QVERIFY(same != p);
        QVERIFY(qHash(same) != qHash(p));
    }

    void numberThatCannotBeWrittenFailsTheEncoding()
    {
        ServiceLog s = fullRecord();
        // The value sits two levels down, in the second part. The failure must pass up through the
        // list to the record, and then to the array of records.
        s.partsUsed[1].quantity = INFINITY;
        QVERIFY(!encodeJSON(s));
        QVERIFY(!encodeJSONArray(QList<ServiceLog> {fullRecord(), s}));
    }

    // The cached collection is one array: one bad record loses the array for this reader, so the
    // caller can keep the stored bytes instead of saving an emptied list over them.
    void oneBadRecordFailsTheArray()
    {
        const auto encoded = encodeJSONArray(QList<ServiceLog> {fullRecord(), bareRecord()});
        QVERIFY(encoded);
        // Both records are read back first, so the failure further down comes from the removed
        // key.
        QCOMPARE(decodeJSONArray<ServiceLog>(*encoded).value().size(), 2);
        QJsonArray array = QJsonDocument::fromJson(*encoded).array();
        // A copy again, so it has to be put back with replace() after the key is removed.
        QJsonObject second = array.at(1).toObject();
        second.remove(u"kind"_s);
        array.replace(1, second);
        const auto read = decodeJSONArray<ServiceLog>(QJsonValue(array));
        QVERIFY(!read.ok());
        // The index counts from 0, so "[1]" is the second record. The error names the record's
        // place, not the missing "kind" key.
        QCOMPARE(read.error().key, u"[1]"_s);
    }
};

// Runs without a GUI application, as a service log needs nothing from one.
QTEST_GUILESS_MAIN(TestServiceLog)
#include "tst_service_log.moc"
