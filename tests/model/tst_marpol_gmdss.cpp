/*
 * Checks two kinds of ship's records, the MARPOL record and the GMDSS test log: their stored
 * texts, JSON form, equality and construction. Two builders make a filled-in record of each kind,
 * and the reading tests encode one, change a single key through changed() and decode it again.
 * Reading is strict here: a tested key that is missing or has an unusable value fails the whole
 * record, and the error must name that key. The last test pins the clock to show where new records
 * get their dates.
 */
#include "model/GMDSSTestLog.h"
#include "model/MarpolRecord.h"

#include "JsonTestSupport.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The builders stand before the private slots section, so Qt Test does not run them as tests.
class TestMarpolGmdss : public QObject {
    Q_OBJECT

    static MarpolRecord marpol()
    {
        // operationCategory is left as constructed; its key is expected in the JSON all the same.
        MarpolRecord m;
        m.vesselID = QUuid::createUuid();
        m.recordType = MarpolRecordType::garbageRecordBook;
        // Whole seconds, because the record also makes the round trip in the cloud form. createdAt
        // lies 100 seconds later, so reading one date in place of the other would show.
        m.date = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        m.quantity = u"0.4 m³"_s;
        m.disposalMethod = MarpolDisposalMethod::landedAshore;
        m.port = u"Antibes"_s;
        // Positions are free text, not numbers. The degree sign here and the raised 3 in the
        // quantity take non-ASCII characters through the JSON.
        m.latitude = u"43°35'N"_s;
        m.longitude = u"7°07'E"_s;
        m.receiptNumber = u"R-1182"_s;
        m.signedBy = u"Chief Officer"_s;
        m.notes = u"bagged, \"sorted\""_s;
        m.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC);
        return m;
    }

    static GMDSSTestLog gmdss()
    {
        GMDSSTestLog g;
        g.vesselID = QUuid::createUuid();
        g.testType = GMDSSTestType::monthlyEPIRBTest;
        g.date = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        g.result = GMDSSTestResult::passWithNotes;
        g.performedBy = u"ETO"_s;
        g.notes = u"battery 2027"_s;
        g.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC);
        return g;
    }

    // Works for both record types. The record is encoded first and altered as JSON, since a typed
    // record could not hold a wrong type or lack a key.
    template <typename T>
    static QJsonObject changed(const T &record, const QString &key, const QJsonValue &replacement)
    {
        QJsonObject o = JsonTest::encodeObject(record);
        o = JsonTest::replaced(o, key, replacement);
        return o;
    }

private slots:
    // These texts are what the JSON stores, so changing one would make stored records unreadable
    // under strict reading. The counts notice a case that is added or removed.
    void enumerationTables()
    {
        QCOMPARE(allCases<MarpolRecordType>().size(), 3);
        QCOMPARE(rawValue(MarpolRecordType::portReceptionReceipt), u"Port Reception Facility Receipt"_s);
        // The order of the cases is checked as well as their number.
        QCOMPARE(allCases<MarpolDisposalMethod>().first(), MarpolDisposalMethod::dischargedToSea);
        QCOMPARE(rawValue(MarpolDisposalMethod::dischargedToSea), u"Discharged to sea (per Annex limits)"_s);
        QCOMPARE(rawValue(MarpolDisposalMethod::incinerated), u"Incinerated on board"_s);
        QCOMPARE(allCases<MarpolDisposalMethod>().size(), 6);
        QCOMPARE(rawValue(GMDSSTestType::dailyBatteryCheck), u"Daily Battery/DSC Check"_s);
        QCOMPARE(rawValue(GMDSSTestType::weeklyDSCTest), u"Weekly DSC Test Call"_s);
        QCOMPARE(allCases<GMDSSTestType>().size(), 6);
        QCOMPARE(allCases<GMDSSTestResult>(),
            QList<GMDSSTestResult>({GMDSSTestResult::pass, GMDSSTestResult::passWithNotes, GMDSSTestResult::fail}));
        // A text must match exactly: a different capital or a trailing space, as in the next two
        // lines, gives no value.
        QCOMPARE(fromRawValue<GMDSSTestResult>(u"Pass with notes"), GMDSSTestResult::passWithNotes);
        QVERIFY(!fromRawValue<GMDSSTestResult>(u"pass"));
        QVERIFY(!fromRawValue<MarpolRecordType>(u"Oil Record Book "));
    }

    void displayCategory_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty: the book") << QString() << u"Garbage Record Book"_s;
        QTest::newRow("given") << u"Plastics"_s << u"Plastics"_s;
        // Only an empty category falls back to the name of the book; a single space counts as
        // given.
        QTest::newRow("a space is not trimmed") << u" "_s << u" "_s;
    }
    void displayCategory()
    {
        QFETCH(QString, operation);
        QFETCH(QString, shown);
        // The builder's record type is garbageRecordBook, which is where the fallback text of the
        // first row comes from.
        MarpolRecord m = marpol();
        m.operationCategory = operation;
        QCOMPARE(m.displayCategory(), shown);
    }

    void marpolJsonForm()
    {
        const MarpolRecord m = marpol();
        // Compares the encoded bytes, as a parsed QJsonObject would have sorted the 14 keys.
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(m)),
            QStringList({u"id"_s, u"vesselID"_s, u"recordType"_s, u"date"_s, u"operationCategory"_s, u"quantity"_s,
                u"disposalMethod"_s, u"port"_s, u"latitude"_s, u"longitude"_s, u"receiptNumber"_s, u"signedBy"_s,
                u"notes"_s, u"createdAt"_s}));
        const QJsonObject o = JsonTest::encodeObject(m);
        QCOMPARE(o.value("recordType"_L1).toString(), u"Garbage Record Book"_s);
        QCOMPARE(o.value("disposalMethod"_L1).toString(), u"Landed ashore"_s);
        QCOMPARE(JsonTest::roundTrip(m).value(), m);
        QCOMPARE(JsonTest::roundTrip(m, JsonCoding::cloud()).value(), m);
    }

    void marpolStrictReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed
        QTest::addColumn<bool>("reads");
        QTest::newRow("missing receiptNumber") << u"receiptNumber"_s << QJsonValue(QJsonValue::Undefined) << false;
        // An empty text is a value, while a missing key, as in the row before, is not.
        QTest::newRow("empty receiptNumber") << u"receiptNumber"_s << QJsonValue(QString()) << true;
        QTest::newRow("disposal in other letter case")
            << u"disposalMethod"_s << QJsonValue(u"landed ashore"_s) << false;
        QTest::newRow("unknown record type") << u"recordType"_s << QJsonValue(u"Ballast"_s) << false;
        QTest::newRow("null notes") << u"notes"_s << QJsonValue(QJsonValue::Null) << false;
        // Dates are read from numbers, so even a well-formed date text fails.
        QTest::newRow("date as text") << u"date"_s << QJsonValue(u"2024-01-01"_s) << false;
        QTest::newRow("missing createdAt") << u"createdAt"_s << QJsonValue(QJsonValue::Undefined) << false;
        // The record has no such key, so it is added rather than replaced, and the reader passes
        // over it.
        QTest::newRow("unknown key ignored") << u"colour"_s << QJsonValue(u"red"_s) << true;
    }
    void marpolStrictReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        const auto read = JsonTest::decode<MarpolRecord>(changed(marpol(), key, replacement));
        QCOMPARE(read.ok(), reads);
        // The error is looked at when the read has failed, and must carry the key that was
        // changed.
        if (!reads)
            QCOMPARE(read.error().key, key);
    }

    // The same check for the test log, with 8 keys in their written order.
    void gmdssJsonForm()
    {
        const GMDSSTestLog g = gmdss();
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(g)),
            QStringList({u"id"_s, u"vesselID"_s, u"testType"_s, u"date"_s, u"result"_s, u"performedBy"_s, u"notes"_s,
                u"createdAt"_s}));
        const QJsonObject o = JsonTest::encodeObject(g);
        QCOMPARE(o.value("testType"_L1).toString(), u"Monthly EPIRB Self-Test"_s);
        QCOMPARE(o.value("result"_L1).toString(), u"Pass with notes"_s);
        QCOMPARE(JsonTest::roundTrip(g).value(), g);
    }

    void gmdssStrictReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement");
        QTest::addColumn<bool>("reads");
        // The stored text is "Pass with notes"; two capitals are enough to fail the record.
        QTest::newRow("result in other letter case") << u"result"_s << QJsonValue(u"Pass With Notes"_s) << false;
        QTest::newRow("missing notes") << u"notes"_s << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("empty notes") << u"notes"_s << QJsonValue(QString()) << true;
        QTest::newRow("test type without slash") << u"testType"_s << QJsonValue(u"Daily Battery DSC Check"_s) << false;
        // A malformed id is an error here; no new id is made in its place.
        QTest::newRow("malformed vessel id") << u"vesselID"_s << QJsonValue(u"vessel-1"_s) << false;
    }
    void gmdssStrictReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QFETCH(bool, reads);
        const auto read = JsonTest::decode<GMDSSTestLog>(changed(gmdss(), key, replacement));
        QCOMPARE(read.ok(), reads);
        if (!reads)
            QCOMPARE(read.error().key, key);
    }

    // Each copy starts out equal and then differs in one value, createdAt by a single second or
    // performedBy. Copies are needed because each builder call makes a new vesselID.
    void equalityCoversEveryField()
    {
        MarpolRecord a = marpol();
        MarpolRecord b = a;
        QVERIFY(a == b);
        b.createdAt = b.createdAt.addSecs(1);
        QVERIFY(a != b);

        GMDSSTestLog c = gmdss();
        GMDSSTestLog d = c;
        QVERIFY(c == d);
        d.performedBy = u"Master"_s;
        QVERIFY(c != d);
    }

    void constructionTakesTheClock()
    {
        const QDateTime fixed = QDateTime::fromSecsSinceEpoch(1'750'000'000, Qt::UTC);
        // Must stand before the records are built, since their dates are set on construction. It
        // is a named variable so that it lives to the end of the test; a temporary would be gone
        // after this statement.
        Clock::Override clock(fixed);
        const MarpolRecord m;
        QCOMPARE(m.date, fixed);
        QCOMPARE(m.createdAt, fixed);
        const GMDSSTestLog g;
        QCOMPARE(g.date, fixed);
        QCOMPARE(g.createdAt, fixed);
        // Ids do not depend on the clock: two records built at the same pinned time still differ.
        QVERIFY(m.id != MarpolRecord().id);
    }
};

// No GUI is needed, so the tests also run where there is no display.
QTEST_GUILESS_MAIN(TestMarpolGmdss)
#include "tst_marpol_gmdss.moc"
