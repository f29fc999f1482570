#include "model/BunkeringRecord.h"

#include "JsonTestSupport.h"

#include <QLocale>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestBunkeringRecord : public QObject {
    Q_OBJECT

    static BunkeringRecord sample()
    {
        BunkeringRecord b;
        b.vesselID = QUuid::fromString(u"11111111-2222-3333-4444-555555555555"_s);
        b.vesselName = u"Aurora"_s;
        b.vesselIMO = u"9876543"_s;
        b.supplierName = u"Harbour Fuels"_s;
        b.supplierContact = u"+1 555 0100"_s;
        b.date = QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC);
        b.port = u"Fort Lauderdale"_s;
        b.location = u"Pier 66"_s;
        b.fuelType = FuelType::mgo;
        b.quantityGallons = 100;
        b.pricePerGallon = 3.5;
        b.totalCharge = 0;
        b.currency = u"USD"_s;
        b.invoiceNumber = u"INV-7"_s;
        b.notes = u"topped up"_s;
        return b;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void headerLine()
    {
        QCOMPARE(BunkeringRecord::csvHeader(),
            u"Date,Vessel Name,Vessel IMO,Supplier,Supplier Contact,Port,Location,Fuel Type,Quantity (Gal),"
            "Price/Gal,Currency,Total Cost,Invoice Number,Notes"_s);
    }

    void csvRow_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("totalCharge");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("tail"); // the last six values as written

        QTest::newRow("no total: quantity times price") << 100.0 << 3.5 << 0.0 << u"USD"_s << u"ok"_s
                                                        << u"\"100.0\",\"3.500\",\"USD\",\"350.00\",\"INV-7\",\"ok\""_s;
        QTest::newRow("entered total wins") << 100.0 << 3.5 << 420.0 << u"USD"_s << u"ok"_s
                                            << u"\"100.0\",\"3.500\",\"USD\",\"420.00\",\"INV-7\",\"ok\""_s;
        QTest::newRow("negative total counts as not entered")
            << 100.0 << 3.5 << -5.0 << u"USD"_s << u"ok"_s
            << u"\"100.0\",\"3.500\",\"USD\",\"350.00\",\"INV-7\",\"ok\""_s;
        // 12.34 * 0.5 = 6.17
        // Quantity and price as stored, with at least one and three decimals; the amount in cents.
        QTest::newRow("figures as stored")
            << 12.34 << 0.5 << 0.0 << u"EUR"_s << u"ok"_s << u"\"12.34\",\"0.500\",\"EUR\",\"6.17\",\"INV-7\",\"ok\""_s;
        QTest::newRow("a price of four decimals") << 800.25 << 3.8595 << 0.0 << u"EUR"_s << u"ok"_s
                                                  << u"\"800.25\",\"3.8595\",\"EUR\",\"3088.56\",\"INV-7\",\"ok\""_s;
        QTest::newRow("empty currency stays empty")
            << 100.0 << 3.5 << 0.0 << QString() << u"ok"_s << u"\"100.0\",\"3.500\",\"\",\"350.00\",\"INV-7\",\"ok\""_s;
        QTest::newRow("comma in notes kept inside quotes, quote doubled")
            << 100.0 << 3.5 << 0.0 << u"USD"_s << u"filter \"new\", Dichte 0,845 kg/l"_s
            << u"\"100.0\",\"3.500\",\"USD\",\"350.00\",\"INV-7\",\"filter \"\"new\"\", Dichte 0,845 kg/l\""_s;
        QTest::newRow("line break in notes kept inside quotes")
            << 100.0 << 3.5 << 0.0 << u"USD"_s << u"line 1\nline 2"_s
            << u"\"100.0\",\"3.500\",\"USD\",\"350.00\",\"INV-7\",\"line 1\nline 2\""_s;
    }
    void csvRow()
    {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, totalCharge);
        QFETCH(QString, currency);
        QFETCH(QString, notes);
        QFETCH(QString, tail);
        const Clock::Override clock(QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC), QTimeZone("UTC"));
        BunkeringRecord b = sample();
        b.quantityGallons = quantity;
        b.pricePerGallon = price;
        b.totalCharge = totalCharge;
        b.currency = currency;
        b.notes = notes;
        QCOMPARE(b.csvRow(),
            u"\"2026-03-05\",\"Aurora\",\"9876543\",\"Harbour Fuels\",\"+1 555 0100\",\"Fort Lauderdale\","
            "\"Pier 66\",\"MGO\","_s
                + tail);
    }

    void commaAndQuoteInOtherValuesAreKept()
    {
        BunkeringRecord b = sample();
        b.supplierName = u"Fuel, \"Best\" Co"_s;
        QVERIFY(b.csvRow().contains(u",\"Fuel, \"\"Best\"\" Co\","_s));
    }

    void numbersIgnoreTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        BunkeringRecord b = sample();
        b.quantityGallons = 1234.56;
        const QString row = b.csvRow();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // 1234.56 * 3.5 = 4320.96
        QVERIFY2(row.contains(u"\"1234.56\",\"3.500\",\"USD\",\"4320.96\""_s), qPrintable(row));
    }

    void formattedTotal_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("totalCharge");
        QTest::addColumn<QString>("expected");

        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("dollars") << us << u"USD"_s << 0.0 << u"$350.00"_s;
        QTest::newRow("empty currency formats as USD") << us << QString() << 0.0 << u"$350.00"_s;
        QTest::newRow("euro symbol in English") << us << u"EUR"_s << 1420.5 << u"€1,420.50"_s;
        QTest::newRow("German euro") << QLocale(QLocale::German, QLocale::Germany) << u"EUR"_s << 0.0
                                     << u"350,00\u00A0€"_s;
        QTest::newRow("unknown code set apart from the digits") << us << u"XBT"_s << 0.0 << u"XBT\u00A0350.00"_s;
    }
    void formattedTotal()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, currency);
        QFETCH(double, totalCharge);
        QFETCH(QString, expected);
        QLocale::setDefault(locale);
        BunkeringRecord b = sample();
        b.currency = currency;
        b.totalCharge = totalCharge;
        const QString text = b.formattedTotal();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(text, expected);
    }

    void writesAllKeysInOrderAndRoundTrips()
    {
        const BunkeringRecord b = sample();
        QCOMPARE(JsonTest::keysInOrder(JsonTest::encode(b)),
            QStringList({u"id"_s, u"vesselID"_s, u"vesselName"_s, u"vesselIMO"_s, u"supplierName"_s,
                u"supplierContact"_s, u"date"_s, u"port"_s, u"location"_s, u"fuelType"_s, u"quantityGallons"_s,
                u"pricePerGallon"_s, u"totalCharge"_s, u"currency"_s, u"invoiceNumber"_s, u"notes"_s}));
        QCOMPARE(JsonTest::encodeObject(b).value(u"fuelType"_s).toString(), u"MGO"_s);
        const auto read = JsonTest::roundTrip(b);
        QVERIFY(read.ok());
        // Equality is by id only, so the whole form is compared.
        QCOMPARE(JsonTest::encode(read.value()), JsonTest::encode(b));
    }

    void strictReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("replacement"); // undefined: the key is removed

        QTest::newRow("missing invoiceNumber") << u"invoiceNumber"_s << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null notes") << u"notes"_s << QJsonValue(QJsonValue::Null);
        QTest::newRow("fuel type in lower case") << u"fuelType"_s << QJsonValue(u"diesel"_s);
        QTest::newRow("fuel type as number") << u"fuelType"_s << QJsonValue(1);
        QTest::newRow("quantity as text") << u"quantityGallons"_s << QJsonValue(u"100"_s);
        QTest::newRow("date as text") << u"date"_s << QJsonValue(u"2026-03-05"_s);
        QTest::newRow("vessel id not a UUID") << u"vesselID"_s << QJsonValue(u"aurora"_s);
        QTest::newRow("missing currency") << u"currency"_s << QJsonValue(QJsonValue::Undefined);
    }
    void strictReading()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, replacement);
        QJsonObject o = JsonTest::encodeObject(sample());
        o = JsonTest::replaced(o, key, replacement);
        const auto read = JsonTest::decode<BunkeringRecord>(o);
        QVERIFY(!read.ok());
        QCOMPARE(read.error().key, key);
    }

    void oneBadRecordFailsTheCachedArray()
    {
        QJsonObject bad = JsonTest::encodeObject(sample());
        bad.remove(u"invoiceNumber"_s);
        const QJsonArray array {JsonTest::encodeObject(sample()), bad};
        QVERIFY(!decodeJSONArray<BunkeringRecord>(QJsonValue(array)).ok());
    }

    void equalByIdAlone()
    {
        const BunkeringRecord a = sample();
        BunkeringRecord b = a;
        b.quantityGallons = 999;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(a != sample());
    }

    void fuelTypeLookupIsExact()
    {
        QCOMPARE(fromRawValue<FuelType>(u"VLSFO"), FuelType::vlsfo);
        QVERIFY(!fromRawValue<FuelType>(u"Vlsfo"));
        QCOMPARE(allCases<FuelType>().size(), 8);
    }
};

QTEST_GUILESS_MAIN(TestBunkeringRecord)
#include "tst_bunkering_record.moc"
