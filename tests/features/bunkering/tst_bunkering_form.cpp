#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "features/bunkering/BunkeringForm.h"
#include "features/bunkering/BunkeringFormView.h"
#include "features/bunkering/support/BunkeringFixture.h"
#include "model/LocaleFormat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestBunkeringForm : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // What is typed is read as the user's locale writes it, a point read too; a price or total
    // that reads as no number keeps the record from being saved.
    void typedNumbersAreStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::newRow("quantity grouped") << u"quantity"_s << u"1.234,5"_s << 1234.5;
        QTest::newRow("quantity with a point") << u"quantity"_s << u"1234.5"_s << 1234.5;
        QTest::newRow("negative quantity") << u"quantity"_s << u"-3"_s << -3.0;
        QTest::newRow("price with a comma") << u"price"_s << u"1,859"_s << 1.859;
        QTest::newRow("price with a point") << u"price"_s << u"3.45"_s << 3.45;
        QTest::newRow("total grouped") << u"totalCharge"_s << u"2.295,00"_s << 2295.0;
        QTest::newRow("price with a unit") << u"price"_s << u"3,45 $"_s << 0.0;
        QTest::newRow("total in hexadecimal") << u"totalCharge"_s << u"0x10"_s << 0.0;
    }
    void typedNumbersAreStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(double, stored);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        BunkeringFixture fx;
        BunkeringFormView sheet(*fx.store, std::nullopt);
        sheet.findChild<QLineEdit *>(u"port"_s)->setText(u"Nice"_s);
        if (field != u"quantity"_s)
            sheet.findChild<QLineEdit *>(u"quantity"_s)->setText(u"100"_s);
        auto *edit = sheet.findChild<ui::NumberField *>(field);
        QTest::keyClicks(edit, text);
        QCOMPARE(edit->isAcceptable(), stored != 0);
        sheet.save();
        // A text that is no number saves nothing: the field keeps it and says why.
        if (stored == 0) {
            QVERIFY(fx.store->bunkeringRecords().isEmpty());
            QCOMPARE(edit->text(), text);
            return;
        }
        QCOMPARE(fx.store->bunkeringRecords().size(), 1);
        const BunkeringRecord &saved = fx.store->bunkeringRecords().first();
        QCOMPARE(field == u"quantity"_s ? saved.quantityGallons
                : field == u"price"_s   ? saved.pricePerGallon
                                        : saved.totalCharge,
            stored);
    }

    // While the quantity keeps Add off, the button says why.
    void addSaysWhyTheQuantityKeepsItOff_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("no number") << u"12 gal"_s << false << u"The quantity is not a number"_s;
        QTest::newRow("zero") << u"0,0"_s << false << u"The quantity cannot be 0"_s;
        QTest::newRow("a number") << u"12,5"_s << true << QString();
    }
    void addSaysWhyTheQuantityKeepsItOff()
    {
        QFETCH(QString, quantity);
        QFETCH(bool, enabled);
        QFETCH(QString, toolTip);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        BunkeringFixture fx;
        BunkeringFormView sheet(*fx.store, std::nullopt);
        sheet.findChild<QLineEdit *>(u"port"_s)->setText(u"Nice"_s);
        QTest::keyClicks(sheet.findChild<QLineEdit *>(u"quantity"_s), quantity);
        QCOMPARE(sheet.saveButton()->isEnabled(), enabled);
        QCOMPARE(sheet.saveButton()->toolTip(), toolTip);
    }

    void canSave_data()
    {
        QTest::addColumn<QString>("vessel");
        QTest::addColumn<QString>("port");
        QTest::addColumn<std::optional<double>>("quantity");
        QTest::addColumn<bool>("expected");
        QTest::newRow("all filled") << u"Aurora"_s << u"Nice"_s << std::optional(12.0) << true;
        QTest::newRow("negative quantity") << u"Aurora"_s << u"Nice"_s << std::optional(-3.0) << true;
        QTest::newRow("a blank is a name") << u" "_s << u"Nice"_s << std::optional(12.5) << true;
        QTest::newRow("no vessel name") << QString() << u"Nice"_s << std::optional(12.0) << false;
        QTest::newRow("no port") << u"Aurora"_s << QString() << std::optional(12.0) << false;
        QTest::newRow("quantity 0") << u"Aurora"_s << u"Nice"_s << std::optional(0.0) << false;
        QTest::newRow("no quantity") << u"Aurora"_s << u"Nice"_s << std::optional<double>() << false;
    }
    void canSave()
    {
        QFETCH(QString, vessel);
        QFETCH(QString, port);
        QFETCH(std::optional<double>, quantity);
        QFETCH(bool, expected);
        BunkeringForm form;
        form.vesselName = vessel;
        form.port = port;
        form.quantity = quantity;
        QCOMPARE(form.canSave(), expected);
    }

    void calculatedTotal_data()
    {
        QTest::addColumn<std::optional<double>>("quantity");
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<std::optional<double>>("total");
        QTest::addColumn<QString>("expected");
        const std::optional<double> none;
        QTest::newRow("no total typed") << std::optional(100.0) << std::optional(3.456) << none << u"$345.60"_s;
        QTest::newRow("total 0") << std::optional(100.0) << std::optional(3.456) << std::optional(0.0) << u"$345.60"_s;
        QTest::newRow("total typed") << std::optional(100.0) << std::optional(3.456) << std::optional(350.0) << QString();
        QTest::newRow("price 0") << std::optional(100.0) << std::optional(0.0) << none << QString();
        QTest::newRow("negative quantity") << std::optional(-100.0) << std::optional(3.0) << none << QString();
        QTest::newRow("price not a number") << std::optional(100.0) << none << none << QString();
    }
    void calculatedTotal()
    {
        QFETCH(std::optional<double>, quantity);
        QFETCH(std::optional<double>, price);
        QFETCH(std::optional<double>, total);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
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
        sheet.findChild<QLineEdit *>(u"price"_s)->setText(u"3 dollars"_s);
        QVERIFY(sheet.saveButton()->isEnabled());
        QVERIFY(!sheet.showsCalculatedTotal());
        sheet.findChild<QLineEdit *>(u"price"_s)->setText(LocaleFormat::fieldText(3.456));
        QVERIFY(sheet.showsCalculatedTotal());
        QCOMPARE(sheet.calculatedTotalText(), LocaleFormat::money(345.6, u"USD"));
        sheet.findChild<QComboBox *>(u"currency"_s)->setCurrentText(u"EUR"_s);
        QCOMPARE(sheet.calculatedTotalText(), LocaleFormat::money(345.6, u"EUR"));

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
        QCOMPARE(sheet.findChild<QLineEdit *>(u"quantity"_s)->text(), LocaleFormat::fieldText(250, 1));
        QCOMPARE(sheet.findChild<QLineEdit *>(u"price"_s)->text(), LocaleFormat::fieldText(4, 1));
        QVERIFY(sheet.findChild<QLineEdit *>(u"totalCharge"_s)->text().isEmpty());
        QCOMPARE(sheet.findChild<QComboBox *>(u"currency"_s)->currentIndex(), -1); // not in the list
        QVERIFY(sheet.showsCalculatedTotal());
        QCOMPARE(sheet.calculatedTotalText(), LocaleFormat::money(1000, u"CHF"));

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

    // A stored number above 0 shows in the locale with at least one decimal and, left as shown,
    // is saved back exactly; one of 0 or less shows empty and is kept.
    void prefilledNumbersSaveBackExactly_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 250.0 << u"250,0"_s;
        QTest::newRow("decimals") << 3.456 << u"3,456"_s;
        QTest::newRow("many decimals") << 1234.123456789 << u"1234,123456789"_s;
        QTest::newRow("zero") << 0.0 << QString();
        QTest::newRow("negative") << -3.0 << QString();
    }
    void prefilledNumbersSaveBackExactly()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        BunkeringFixture fx;
        BunkeringRecord stored = fx.record(u"Nice"_s, 2, 100, value);
        stored.totalCharge = value;
        fx.store->setBunkeringRecords({stored});
        BunkeringFormView sheet(*fx.store, stored);
        QCOMPARE(sheet.findChild<QLineEdit *>(u"price"_s)->text(), text);
        QCOMPARE(sheet.findChild<QLineEdit *>(u"totalCharge"_s)->text(), text);
        sheet.save();
        const BunkeringRecord &saved = fx.store->bunkeringRecords().first();
        QCOMPARE(saved.pricePerGallon, value);
        QCOMPARE(saved.totalCharge, value);
    }
};

QTEST_MAIN(TestBunkeringForm)
#include "tst_bunkering_form.moc"
