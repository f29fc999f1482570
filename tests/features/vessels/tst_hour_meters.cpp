#include "features/vessels/HourMetersSection.h"
#include "features/vessels/VesselProfileView.h"

#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "model/LocaleFormat.h"
#include "store/support/StoreFixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestHourMeters : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void readings_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored"); // the vessel starts at 1000
        QTest::addColumn<bool>("cleared");
        QTest::newRow("decimal") << u"en_US"_s << u"1234.5"_s << 1234.5 << true;
        QTest::newRow("German comma") << u"de_DE"_s << u"512,5"_s << 512.5 << true;
        QTest::newRow("German grouping") << u"de_DE"_s << u"1.234,5"_s << 1234.5 << true;
        QTest::newRow("a comma under English refused") << u"en_US"_s << u"1,5"_s << 1000.0 << false;
        QTest::newRow("below the current") << u"en_US"_s << u"10"_s << 10.0 << true;
        QTest::newRow("zero") << u"en_US"_s << u"0"_s << 0.0 << true;
        QTest::newRow("exponent") << u"en_US"_s << u"1e3"_s << 1000.0 << true;
        QTest::newRow("negative refused") << u"en_US"_s << u"-1"_s << 1000.0 << false;
        QTest::newRow("inf refused") << u"en_US"_s << u"inf"_s << 1000.0 << false;
        QTest::newRow("nan refused") << u"en_US"_s << u"nan"_s << 1000.0 << false;
        QTest::newRow("hex refused") << u"en_US"_s << u"0x10"_s << 1000.0 << false;
        QTest::newRow("out of range refused") << u"en_US"_s << u"1e999"_s << 1000.0 << false;
        QTest::newRow("blanks around") << u"en_US"_s << u" 5 "_s << 5.0 << true;
    }

    void readings()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(bool, cleared);
        QLocale::setDefault(QLocale(locale));
        StoreFixture f;
        const Vessel vessel = f.addVessel(u"Aurora"_s, 1000);
        f.store->setSelectedVesselID(vessel.id);
        VesselSettingsView screen(*f.store);
        screen.show();
        HourMetersSection *meters = screen.hourMeters();
        meters->field(HourMetersSection::engine2)->setText(typed);
        QTest::keyClick(meters->field(HourMetersSection::engine2), Qt::Key_Return);
        // Engine 2 started at 0; a refused text leaves it there and stays typed.
        const Vessel *saved = f.store->collection<Vessel>().find(vessel.id);
        QCOMPARE(saved->engine2Hours, cleared ? stored : 0.0);
        QCOMPARE(meters->field(HourMetersSection::engine2)->text().isEmpty(), cleared);
        QCOMPARE(meters->field(HourMetersSection::engine2)->isAcceptable(), cleared);
        QCOMPARE(saved->engineHours, 1000.0);
        if (cleared)
            QCOMPARE(meters->reading(HourMetersSection::engine2)->text(), LocaleFormat::hours(stored) + u" hrs"_s);
    }

    void deleteAsksAndNeverTheOnlyVessel()
    {
        StoreFixture f;
        const Vessel aurora = f.addVessel(u"Aurora"_s);
        f.store->setSelectedVesselID(aurora.id);
        HourMetersSection meters(*f.store);
        QVERIFY(!meters.deleteButton()->isEnabled());
        QCOMPARE(meters.deleteButton()->toolTip(), u"Cannot delete the only vessel"_s);
        meters.askToDelete();
        QVERIFY(!meters.findChild<QMessageBox *>(u"deleteVesselAlert"_s));

        f.addVessel(u"Borealis"_s);
        QVERIFY(meters.deleteButton()->isEnabled());
        meters.askToDelete();
        auto *alert = meters.findChild<QMessageBox *>(u"deleteVesselAlert"_s);
        QVERIFY(alert);
        QCOMPARE(alert->text(), u"All data for \"Aurora\" will be permanently deleted. This cannot be undone."_s);
        for (QAbstractButton *button : alert->buttons()) {
            if (button->text() == u"Delete"_s)
                button->click();
        }
        QCOMPARE(f.store->vessels().size(), 1);
        QCOMPARE(f.store->vessels().first().name, u"Borealis"_s);
    }
};

QTEST_MAIN(TestHourMeters)
#include "tst_hour_meters.moc"
