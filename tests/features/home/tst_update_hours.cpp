#include "features/home/UpdateHoursView.h"
#include "app/ui/NumberField.h"
#include "model/AccountMember.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/support/StoreFixture.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList shownRows(const UpdateHoursView &view)
{
    QStringList rows;
    for (HourSource source : {HourSource::engine, HourSource::engine2, HourSource::engine3, HourSource::generator1,
             HourSource::generator2, HourSource::hydraulic}) {
        if (view.isRowShown(source))
            rows.append(rawValue(source));
    }
    return rows;
}

} // namespace

class TestUpdateHours : public QObject {
    Q_OBJECT
private slots:
    void rowsFollowTheVesselsEquipment_data()
    {
        QTest::addColumn<int>("engines");
        QTest::addColumn<bool>("generator");
        QTest::addColumn<int>("generators");
        QTest::addColumn<bool>("hydraulic");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one engine only") << 1 << false << 0 << false << QStringList {u"Engine 1"_s};
        QTest::newRow("two engines, a generator")
            << 2 << true << 1 << false << QStringList {u"Engine 1"_s, u"Engine 2"_s, u"Generator 1"_s};
        QTest::newRow("no generator though two counted") << 1 << false << 2 << true
                                                         << QStringList {u"Engine 1"_s, u"Hydraulic"_s};
    }
    void rowsFollowTheVesselsEquipment()
    {
        QFETCH(int, engines);
        QFETCH(bool, generator);
        QFETCH(int, generators);
        QFETCH(bool, hydraulic);
        QFETCH(QStringList, rows);
        StoreFixture f;
        Vessel v(u"Aurora"_s, u"Motor yacht"_s, 80, 1000);
        v.numberOfEngines = engines;
        v.hasGenerator = generator;
        v.numberOfGenerators = generators;
        v.hasHydraulic = hydraulic;
        f.store->addVessel(v);
        UpdateHoursView view(*f.store, false);
        QCOMPARE(shownRows(view), rows);
    }

    void fieldsOpenWithTheReadings()
    {
        StoreFixture f;
        Vessel v(u"Aurora"_s, u"Motor yacht"_s, 80, 1250);
        v.engine2Hours = 1250.25;
        v.engine3Hours = 0;
        v.generator1Hours = -5;
        f.store->addVessel(v);
        UpdateHoursView view(*f.store, false);
        QCOMPARE(view.selectedVesselID(), std::optional(v.id));
        // Each reading as every screen shows hours (grouped, its decimal where it has one).
        QCOMPARE(view.field(HourSource::engine)->text(), LocaleFormat::hours(1250));
        QCOMPARE(view.field(HourSource::engine2)->text(), LocaleFormat::hours(1250.25));
        QCOMPARE(view.field(HourSource::engine3)->text(), QString());
        QCOMPARE(view.field(HourSource::generator1)->text(), QString());
    }

    // Readings typed as the user's locale writes them are saved as those numbers; readings left
    // as they opened are saved exactly as stored.
    void readingsAsTheLocaleWritesThem_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("saved");
        QTest::newRow("German comma and grouping") << u"de_DE"_s << u"1.240,5"_s << 1240.5;
        QTest::newRow("a point under German") << u"de_DE"_s << u"1240.5"_s << 1240.5;
        QTest::newRow("English grouping") << u"en_US"_s << u"1,240.5"_s << 1240.5;
    }
    void readingsAsTheLocaleWritesThem()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, saved);
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        StoreFixture f;
        Vessel v(u"Aurora"_s, u"Motor yacht"_s, 80, 1000);
        v.numberOfEngines = 2;
        v.engine2Hours = 1250.46;
        v.hasGenerator = true;
        v.generator1Hours = 300.07;
        f.store->addVessel(v);
        UpdateHoursView view(*f.store, false);
        QCOMPARE(view.field(HourSource::engine2)->text(), LocaleFormat::hours(1250.46)); // "1.250,46"
        view.field(HourSource::engine)->selectAll();
        QTest::keyClicks(view.field(HourSource::engine), typed);
        QCOMPARE(view.save(), UpdateHoursView::SaveResult::saved);
        const Vessel stored = f.store->vessels().first();
        QCOMPARE(stored.engineHours, saved);
        QCOMPARE(stored.engine2Hours, 1250.46);
        QCOMPARE(stored.generator1Hours, 300.07);
    }

    void saveWritesValidReadingsAndStamps()
    {
        StoreFixture f;
        const QDateTime now(QDate(2026, 6, 10), QTime(12, 0), QTimeZone::utc());
        Clock::Override clock(now);
        Vessel v(u"Aurora"_s, u"Motor yacht"_s, 80, 1000);
        v.engine2Hours = 900;
        f.store->addVessel(v);
        UpdateHoursView view(*f.store, false);
        view.field(HourSource::engine)->setText(u"1100.5"_s);
        view.field(HourSource::engine2)->clear(); // blank: unchanged
        view.field(HourSource::hydraulic)->setText(u"12"_s);
        QCOMPARE(view.save(), UpdateHoursView::SaveResult::saved);
        const Vessel saved = f.store->vessels().first();
        QCOMPARE(saved.engineHours, 1100.5);
        QCOMPARE(saved.engine2Hours, 900.0);
        QCOMPARE(saved.hydraulicHours, 12.0);
        QCOMPARE(saved.engineHoursUpdatedAt, std::optional(now));
        QVERIFY(view.alert());
        QCOMPARE(view.alert()->windowTitle(), u"Hours Updated"_s);
    }

    void invalidReadingsSaveNothing()
    {
        StoreFixture f;
        Vessel v(u"Aurora"_s, u"Motor yacht"_s, 80, 1000);
        f.store->addVessel(v);
        UpdateHoursView view(*f.store, false);
        view.field(HourSource::engine)->setText(u"1100"_s);
        view.field(HourSource::engine2)->setText(u"1250 h"_s);
        view.field(HourSource::generator1)->setText(u"-5"_s);
        QCOMPARE(view.save(), UpdateHoursView::SaveResult::invalid);
        QCOMPARE(f.store->vessels().first().engineHours, 1000.0);
        QVERIFY(!f.store->vessels().first().engineHoursUpdatedAt);
        QCOMPARE(view.alert()->windowTitle(), u"Hours Not Saved"_s);
        QCOMPARE(view.alert()->text(),
            u"These fields are not valid readings: Engine 2 Hours, Generator 1 Hours"_s);
    }

    void sheetClosesAfterSaving()
    {
        StoreFixture f;
        f.addVessel();
        int closed = 0;
        UpdateHoursView view(*f.store, true, [&closed] { ++closed; });
        QCOMPARE(view.save(), UpdateHoursView::SaveResult::saved);
        QCOMPARE(closed, 1);
        QVERIFY(!view.alert());
        QVERIFY(f.store->vessels().first().engineHoursUpdatedAt); // stamped though nothing changed
    }

    void noVesselDisablesSaving()
    {
        StoreFixture f;
        UpdateHoursView view(*f.store, false);
        QVERIFY(!view.saveButton()->isEnabled());
        QCOMPARE(shownRows(view).size(), 6);
        QCOMPARE(view.save(), UpdateHoursView::SaveResult::noVessel);
    }

    void followsTheApplicationsSelection()
    {
        StoreFixture f;
        const Vessel a = f.addVessel(u"A"_s, 100);
        const Vessel b = f.addVessel(u"B"_s, 200);
        f.store->setSelectedVesselID(a.id);
        UpdateHoursView view(*f.store, false);
        QCOMPARE(view.field(HourSource::engine)->text(), u"100"_s);
        view.field(HourSource::engine)->setText(u"150"_s);
        f.store->setSelectedVesselID(b.id);
        QCOMPARE(view.selectedVesselID(), std::optional(b.id));
        QCOMPARE(view.field(HourSource::engine)->text(), u"200"_s);
        f.store->setSelectedVesselID(std::nullopt);
        QCOMPARE(view.selectedVesselID(), std::optional(b.id));
    }

    void viewOnlyMembersCannotSetMeters()
    {
        StoreFixture f;
        f.addVessel();
        const QString userID = u"6f1c0a9e-0000-4000-8000-000000000001"_s;
        f.signIn(userID);
        AccountMember member;
        member.role = TeamRole::viewOnly;
        member.userId = QUuid::fromString(userID);
        f.store->setAccountMembers({member});
        UpdateHoursView view(*f.store, false);
        QVERIFY(!view.saveButton()->isEnabled());
        QVERIFY(view.field(HourSource::engine)->isReadOnly()); // no typing that could never be saved
        QCOMPARE(view.save(), UpdateHoursView::SaveResult::notAllowed);
        QVERIFY(!f.store->vessels().first().engineHoursUpdatedAt);

        member.role = TeamRole::editor;
        f.store->setAccountMembers({member});
        QVERIFY(!view.field(HourSource::engine)->isReadOnly());
    }
};

QTEST_MAIN(TestUpdateHours)
#include "tst_update_hours.moc"
