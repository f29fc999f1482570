#include "app/ui/PillButton.h"
#include "features/bunkering/BunkeringForm.h"
#include "features/bunkering/BunkeringFormView.h"
#include "features/bunkering/BunkeringValues.h"
#include "features/bunkering/support/BunkeringFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestBunkeringForm : public QObject {
    Q_OBJECT
private slots:
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << u"12"_s << true << 12.0;
        QTest::newRow("point") << u"12.5"_s << true << 12.5;
        QTest::newRow("negative") << u"-3"_s << true << -3.0;
        QTest::newRow("exponent") << u"1e3"_s << true << 1000.0;
        QTest::newRow("decimal comma") << u"1,5"_s << false << 0.0;
        QTest::newRow("unit") << u"12 gal"_s << false << 0.0;
        QTest::newRow("leading blank") << u" 4.5"_s << false << 0.0;
        QTest::newRow("trailing blank") << u"4.5 "_s << false << 0.0;
        QTest::newRow("out of range") << u"1e999"_s << false << 0.0;
        QTest::newRow("infinity") << u"inf"_s << false << 0.0;
        QTest::newRow("not a number") << u"nan"_s << false << 0.0;
        QTest::newRow("hexadecimal") << u"0x10"_s << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const std::optional<double> read = BunkeringValues::typedNumber(text);
        QCOMPARE(read.has_value(), isNumber);
        if (read)
            QCOMPARE(*read, value);
    }

    void canSave_data()
    {
        QTest::addColumn<QString>("vessel");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("expected");
        QTest::newRow("all filled") << u"Aurora"_s << u"Nice"_s << u"12"_s << true;
        QTest::newRow("negative quantity") << u"Aurora"_s << u"Nice"_s << u"-3"_s << true;
        QTest::newRow("a blank is a name") << u" "_s << u"Nice"_s << u"12.5"_s << true;
        QTest::newRow("no vessel name") << QString() << u"Nice"_s << u"12"_s << false;
        QTest::newRow("no port") << u"Aurora"_s << QString() << u"12"_s << false;
        QTest::newRow("quantity 0") << u"Aurora"_s << u"Nice"_s << u"0.0"_s << false;
        QTest::newRow("quantity with a comma") << u"Aurora"_s << u"Nice"_s << u"1,5"_s << false;
        QTest::newRow("quantity with a unit") << u"Aurora"_s << u"Nice"_s << u"12 gal"_s << false;
    }
    void canSave()
    {
        QFETCH(QString, vessel);
        QFETCH(QString, port);
        QFETCH(QString, quantity);
        QFETCH(bool, expected);
        BunkeringForm form;
        form.vesselName = vessel;
        form.port = port;
        form.quantity = quantity;
        QCOMPARE(form.canSave(), expected);
    }

    void calculatedTotal_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no total typed") << u"100"_s << u"3.456"_s << QString() << u"USD 345.60"_s;
        QTest::newRow("total 0") << u"100"_s << u"3.456"_s << u"0"_s << u"USD 345.60"_s;
        QTest::newRow("total typed") << u"100"_s << u"3.456"_s << u"350"_s << QString();
        QTest::newRow("price 0") << u"100"_s << u"0"_s << QString() << QString();
        QTest::newRow("negative quantity") << u"-100"_s << u"3"_s << QString() << QString();
        QTest::newRow("price not a number") << u"100"_s << u"3,45"_s << QString() << QString();
    }
    void calculatedTotal()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, total);
        QFETCH(QString, expected);
        BunkeringForm form;
        form.quantity = quantity;
        form.price = price;
        form.totalCharge = total;
        QCOMPARE(form.calculatedTotal().value_or(QString()), expected);
    }

    void newRecord()
    {
        BunkeringFixture fx;
        const QDateTime now(QDate(2026, 6, 1), QTime(10, 30, 15), Qt::UTC);
        Clock::Override clock {now, QTimeZone(QByteArrayLiteral("UTC"))};
        BunkeringFormView sheet(*fx.store, std::nullopt);
        BunkeringForm form = sheet.form();
        QCOMPARE(form.vesselName, u"Aurora"_s);
        QVERIFY(form.vesselIMO.isEmpty());
        QCOMPARE(form.fuelType, FuelType::diesel);
        QCOMPARE(form.currency, u"USD"_s);
        QCOMPARE(form.date, now);
        QVERIFY(!sheet.saveButton()->isEnabled());

        sheet.findChild<QLineEdit *>(u"port"_s)->setText(u" Nice "_s);
        sheet.findChild<QLineEdit *>(u"quantity"_s)->setText(u"100"_s);
        sheet.findChild<QLineEdit *>(u"price"_s)->setText(u"3,45"_s);
        QVERIFY(sheet.saveButton()->isEnabled());
        QVERIFY(!sheet.showsCalculatedTotal());
        sheet.findChild<QLineEdit *>(u"price"_s)->setText(u"3.456"_s);
        QVERIFY(sheet.showsCalculatedTotal());
        QCOMPARE(sheet.calculatedTotalText(), u"USD 345.60"_s);
        sheet.findChild<QComboBox *>(u"currency"_s)->setCurrentText(u"EUR"_s);
        QCOMPARE(sheet.calculatedTotalText(), u"EUR 345.60"_s);

        // The selection moving away meanwhile does not move the record.
        fx.store->setSelectedVesselID(fx.other.id);
        sheet.save();
        QCOMPARE(fx.store->bunkeringRecords().size(), 1);
        const BunkeringRecord saved = fx.store->bunkeringRecords().first();
        QCOMPARE(saved.vesselID, fx.vessel.id);
        QCOMPARE(saved.port, u" Nice "_s); // as typed
        QCOMPARE(saved.totalCharge, 0.0); // the calculated total is never stored
        QCOMPARE(saved.pricePerGallon, 3.456);
        QCOMPARE(saved.currency, u"EUR"_s);
        QCOMPARE(saved.date, now); // the picker's minutes do not cut the untouched seconds
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
    }

    void newRecordWithoutVessel()
    {
        BunkeringFixture fx;
        fx.store->setSelectedVesselID(std::nullopt);
        BunkeringFormView sheet(*fx.store, std::nullopt);
        QVERIFY(sheet.form().vesselName.isEmpty());
        sheet.findChild<QLineEdit *>(u"vesselName"_s)->setText(u"Aurora"_s);
        sheet.findChild<QLineEdit *>(u"port"_s)->setText(u"Nice"_s);
        sheet.findChild<QLineEdit *>(u"quantity"_s)->setText(u"12"_s);
        QVERIFY(sheet.saveButton()->isEnabled());
        sheet.show();
        sheet.save();
        QVERIFY(fx.store->bunkeringRecords().isEmpty());
        QVERIFY(sheet.isVisible());
    }

    void edit()
    {
        BunkeringFixture fx;
        BunkeringRecord stored = fx.record(u"Nice"_s, 2, 250, 4);
        stored.currency = u"CHF"_s;
        stored.date = QDateTime(QDate(2026, 5, 2), QTime(9, 0, 42), Qt::UTC);
        fx.store->setBunkeringRecords({stored});
        // Another vessel selected, or none: the record keeps its own.
        fx.store->setSelectedVesselID(std::nullopt);

        BunkeringFormView sheet(*fx.store, stored);
        QCOMPARE(sheet.findChild<QLineEdit *>(u"quantity"_s)->text(), u"250.0"_s);
        QCOMPARE(sheet.findChild<QLineEdit *>(u"price"_s)->text(), u"4.0"_s);
        QVERIFY(sheet.findChild<QLineEdit *>(u"totalCharge"_s)->text().isEmpty());
        QCOMPARE(sheet.findChild<QComboBox *>(u"currency"_s)->currentIndex(), -1); // not in the list
        QVERIFY(sheet.showsCalculatedTotal());
        QCOMPARE(sheet.calculatedTotalText(), u"CHF 1000.00"_s);

        // Meanwhile another device changed the notes and a number the form did not touch.
        BunkeringRecord changed = stored;
        changed.notes = u"from the other device"_s;
        changed.pricePerGallon = 4.123456789;
        fx.store->updateBunkeringRecord(changed);

        sheet.findChild<QLineEdit *>(u"port"_s)->setText(u"Monaco"_s);
        sheet.save();
        const BunkeringRecord saved = fx.store->bunkeringRecords().first();
        QCOMPARE(saved.id, stored.id);
        QCOMPARE(saved.vesselID, fx.vessel.id);
        QCOMPARE(saved.port, u"Monaco"_s);
        QCOMPARE(saved.notes, u"from the other device"_s);
        QCOMPARE(saved.pricePerGallon, 4.123456789);
        QCOMPARE(saved.quantityGallons, 250.0);
        QCOMPARE(saved.totalCharge, 0.0);
        QCOMPARE(saved.currency, u"CHF"_s);
        QCOMPARE(saved.date, stored.date);
    }

    void editOfDeletedRecordStoresNothing()
    {
        BunkeringFixture fx;
        const BunkeringRecord stored = fx.record(u"Nice"_s, 2);
        fx.store->setBunkeringRecords({stored});
        BunkeringFormView sheet(*fx.store, stored);
        fx.store->setBunkeringRecords({});
        sheet.save();
        QVERIFY(fx.store->bunkeringRecords().isEmpty());
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
    }

    void editTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 250.0 << u"250.0"_s;
        QTest::newRow("decimals") << 3.456 << u"3.456"_s;
        QTest::newRow("zero") << 0.0 << QString();
        QTest::newRow("negative") << -3.0 << QString();
    }
    void editTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(BunkeringValues::editText(value), text);
    }
};

QTEST_MAIN(TestBunkeringForm)
#include "tst_bunkering_form.moc"
