/*
 * Checks the defaults, type texts, equality and JSON form of a VesselHistoryEvent. Most JSON tests
 * start from the event built by survey(), encode it, change one thing and look at the written keys
 * or at the result of reading it back. The type tests hold the enum's order and its stored texts
 * fixed, since those texts are what the JSON carries. A recurring point is that an absent cost, a
 * cost of 0 and a cost that is not a finite number are three different cases.
 */
#include "model/VesselHistoryEvent.h"

#include "JsonTestSupport.h"

#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

class TestVesselHistoryEvent : public QObject {
    Q_OBJECT

    static VesselHistoryEvent survey()
    {
        // Designated initializers must follow the order in which the members are declared. The id
        // is not named, so it takes its default, and two calls give events with different ids; a
        // test that compares must keep one event and copy it.
        return VesselHistoryEvent {
            .date = QDateTime(QDate(2023, 5, 2), QTime(9, 30), Qt::UTC),
            .type = VesselHistoryEventType::survey,
            .title = u"Out-of-water survey"_s,
            .description = u"Hull and running gear"_s,
            .location = u"Palma"_s,
            .contractor = u"Astillero Sur"_s,
            .cost = 1850.5,
            .currency = u"EUR"_s,
        };
    }

private slots:
    void constructionDefaults()
    {
        const QDateTime now(QDate(2024, 3, 1), QTime(12, 0, 5), Qt::UTC);
        // The override must exist before the event is constructed, because the default date is
        // taken during construction. With it, the date can be compared exactly instead of within a
        // tolerance.
        Clock::Override clock(now);
        const VesselHistoryEvent e;
        QCOMPARE(e.type, VesselHistoryEventType::other);
        QCOMPARE(e.currency, u"USD"_s);
        QVERIFY(!e.cost);
        QVERIFY(e.title.isEmpty() && e.description.isEmpty() && e.location.isEmpty() && e.contractor.isEmpty());
        QCOMPARE(e.date, now);
        QVERIFY(!e.id.isNull());
        // The id must be fresh for each event, not merely non-null.
        QVERIFY(VesselHistoryEvent().id != e.id);
    }

    void typeTexts_data()
    {
        QTest::addColumn<VesselHistoryEventType>("type");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("refit") << VesselHistoryEventType::refit << u"Refit"_s << u"wrench.and.screwdriver.fill"_s;
        QTest::newRow("ownership") << VesselHistoryEventType::ownershipChange << u"Ownership Change"_s
                                   << u"person.2.fill"_s;
        // The stored text has a space that the enumerator name lacks, so one cannot be derived
        // from the other.
        QTest::newRow("drydock") << VesselHistoryEventType::drydock << u"Dry Dock"_s << u"ferry.fill"_s;
        QTest::newRow("major repair") << VesselHistoryEventType::majorRepair << u"Major Repair"_s << u"hammer.fill"_s;
        QTest::newRow("name change") << VesselHistoryEventType::nameChange << u"Name Change"_s
                                     << u"pencil.circle.fill"_s;
        QTest::newRow("other") << VesselHistoryEventType::other << u"Other"_s << u"calendar.badge.plus"_s;
    }
    void typeTexts()
    {
        QFETCH(VesselHistoryEventType, type);
        QFETCH(QString, raw);
        QFETCH(QString, symbol);
        QCOMPARE(rawValue(type), raw);
        QCOMPARE(icon(type), symbol);
        // Going back from text to type catches two types that share a text, as the lookup could
        // return just one of them.
        QCOMPARE(fromRawValue<VesselHistoryEventType>(raw), type);
    }

    void typeOrder()
    {
        const QList<VesselHistoryEventType> all = allCases<VesselHistoryEventType>();
        // Positions 0, 6 and 10 are pinned along with the count, so inserting or moving a case
        // between them shows up here.
        QCOMPARE(all.size(), 11);
        QCOMPARE(all.first(), VesselHistoryEventType::refit);
        QCOMPARE(all.at(6), VesselHistoryEventType::drydock);
        QCOMPARE(all.last(), VesselHistoryEventType::other);
    }

    void typeLookupIsExact_data()
    {
        QTest::addColumn<QString>("text");
        // Each text is close to the stored "Dry Dock", apart from the empty one. The lookup must
        // not trim, fold case or accept enumerator names.
        QTest::newRow("case name") << u"drydock"_s;
        QTest::newRow("lower case") << u"dry dock"_s;
        QTest::newRow("trailing space") << u"Dry Dock "_s;
        QTest::newRow("no inner space") << u"DryDock"_s;
        QTest::newRow("empty") << QString();
    }
    void typeLookupIsExact()
    {
        QFETCH(QString, text);
        QVERIFY(!fromRawValue<VesselHistoryEventType>(text));
    }

    void writesKeysInOrderAndCostOnlyWhenPresent()
    {
        VesselHistoryEvent e = survey();
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(e)),
            QStringList({u"id"_s, u"date"_s, u"type"_s, u"title"_s, u"description"_s, u"location"_s, u"contractor"_s,
                u"cost"_s, u"currency"_s}));
        QCOMPARE(JsonTest::encodeObject(e).value("type"_L1).toString(), u"Survey"_s);

        e.cost.reset();
        QVERIFY(!JsonTest::keysInOrder(JsonTest::encode(e)).contains(u"cost"_s));

        // Zero is a real cost, for example work done free of charge, and must be written. Testing
        // the number for truth instead of testing the optional for a value would drop it.
        e.cost = 0;
        const QJsonObject zero = JsonTest::encodeObject(e);
        QVERIFY(zero.contains("cost"_L1));
        QCOMPARE(zero.value("cost"_L1).toDouble(), 0.0);
        QCOMPARE(JsonTest::roundTrip(e).value().cost, std::optional<double>(0));
    }

    void roundTrip_data() { JsonTest::addCodingRows(); }
    void roundTrip()
    {
        QFETCH(JsonCoding, coding);
        // survey() is called once here, so the event written and the one compared have the same
        // id.
        JsonTest::checkRoundTrip(survey(), coding);
    }

    void strictReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::addColumn<bool>("reads");

        QTest::newRow("missing cost reads") << u"cost"_s << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("null cost reads") << u"cost"_s << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("cost as text fails") << u"cost"_s << QJsonValue(u"12"_s) << false;
        QTest::newRow("missing currency fails") << u"currency"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("null currency fails") << u"currency"_s << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("missing title fails") << u"title"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("contractor as number fails") << u"contractor"_s << QJsonValue(3) << false;
        QTest::newRow("missing date fails") << u"date"_s << QJsonValue(QJsonValue::Undefined) << false;
        // The same moment as in survey(), but as ISO text. The form used by decode() here does not
        // accept it, so the two date forms are not interchangeable.
        QTest::newRow("date as text fails in the cache form")
            << u"date"_s << QJsonValue(u"2023-05-02T09:30:00Z"_s) << false;
        QTest::newRow("id not a UUID fails") << u"id"_s << QJsonValue(u"survey-1"_s) << false;
        QTest::newRow("type Dry Dock reads") << u"type"_s << QJsonValue(u"Dry Dock"_s) << true;
        QTest::newRow("type with trailing space fails") << u"type"_s << QJsonValue(u"Dry Dock "_s) << false;
        QTest::newRow("type as case name fails") << u"type"_s << QJsonValue(u"drydock"_s) << false;
        QTest::newRow("missing type fails") << u"type"_s << QJsonValue(QJsonValue::Undefined) << false;
        // Unknown keys are skipped, so data with additional keys still reads.
        QTest::newRow("unknown key is ignored") << u"yard"_s << QJsonValue(u"Palma"_s) << true;
    }
    void strictReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        QJsonObject o = JsonTest::encodeObject(survey());
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<VesselHistoryEvent>(o);
        QCOMPARE(read.ok(), reads);
        if (!reads)
            QCOMPARE(read.error().key, key);
    }

    void equality()
    {
        VesselHistoryEvent a = survey();
        a.cost.reset();
        VesselHistoryEvent b = a;
        QCOMPARE(a, b);
        // From here a and b differ in cost alone: none against 0.
        b.cost = 0;
        QVERIFY(a != b); // absent is not 0

        // 09:30 UTC becomes 10:30 at an offset of 3600 seconds. QDateTime compares the instant,
        // not the clock reading. The cost set above must be cleared again, or it would make the
        // events differ.
        b.date = a.date.toTimeZone(QTimeZone(3600));
        b.cost.reset();
        QCOMPARE(a, b); // the same instant

        // NaN is unequal to itself, and the optional passes that on. An equality that returned
        // early for the same address would fail here.
        a.cost = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!(a == a));
    }

    void costThatIsNotANumberIsNotWritten()
    {
        VesselHistoryEvent e = survey();
        // JSON has no infinity, and Qt would write null in its place. The reader accepts null for
        // cost, so the value would vanish unnoticed; encoding has to fail instead.
        e.cost = std::numeric_limits<double>::infinity();
        QVERIFY(!encodeJSON(e));
    }

    void notAnObjectFails()
    {
        // An array and a bare string are both valid JSON values, and "Refit" is even a valid type
        // text, yet neither is an event.
        QVERIFY(!VesselHistoryEvent::fromJSON(QJsonValue(QJsonArray())).ok());
        QVERIFY(!VesselHistoryEvent::fromJSON(QJsonValue(u"Refit"_s)).ok());
    }
};

QTEST_GUILESS_MAIN(TestVesselHistoryEvent)
#include "tst_vessel_history_event.moc"
