#include "app/support/Pictures.h"
#include "features/statistics/DashboardView.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/support/StoreFixture.h"

#include <QDir>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QDateTime fixedNow(QDate(2026, 6, 10), QTime(15, 0), QTimeZone::utc());

QStringList texts(const QWidget *root)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>())
        out.append(label->text());
    return out;
}

void seed(StoreFixture &f)
{
    AppViewModel &vm = *f.store;
    const Vessel v = f.addVessel(u"Aurora"_s, 4200);
    vm.setSelectedVesselID(v.id);
    const std::array categories {TaskCategory::engine, TaskCategory::electrical, TaskCategory::hull,
        TaskCategory::waterMaker, TaskCategory::safety};
    for (int i = 0; i < 14; ++i) {
        ServiceLog log;
        log.vesselID = v.id;
        log.category = categories[size_t(i) % categories.size()];
        log.completedDate = fixedNow.addDays(-25 * i);
        log.engineHoursAtService = 4200 - 60 * i;
        if (i % 4 != 3)
            log.cost = 180 + 97.5 * (i % 5) + 40 * i;
        vm.addServiceLog(log);
    }
    for (int i = 0; i < 9; ++i) {
        MaintenanceTask t;
        t.vesselID = v.id;
        t.title = u"Task %1"_s.arg(i);
        t.category = categories[size_t(i) % categories.size()];
        t.dueDate = fixedNow.addDays(i * 6 - 10);
        t.isCompleted = i == 8;
        vm.addTask(t);
    }
    EquipmentItem pump;
    pump.vesselID = v.id;
    pump.component = u"Fire pump"_s;
    pump.make = u"Jabsco"_s;
    pump.isCritical = true;
    pump.system = EquipmentSystem::safety;
    vm.collection<EquipmentItem>().add(pump);
    ShipDocument registry;
    registry.vesselID = v.id;
    registry.title = u"Certificate of Registry"_s;
    registry.expiryDate = fixedNow.addDays(45);
    vm.collection<ShipDocument>().add(registry);
    ShipContact coastGuard;
    coastGuard.vesselID = v.id;
    coastGuard.company = u"MRCC Falmouth"_s;
    coastGuard.role = ContactRole::coastGuard;
    coastGuard.phone = u"+44 1326 317575"_s;
    vm.collection<ShipContact>().add(coastGuard);
}

} // namespace

class TestStatisticsView : public QObject {
    Q_OBJECT
private slots:
    void noVesselShowsTheEmptyState()
    {
        StoreFixture f;
        DashboardView view(*f.store);
        QVERIFY(view.findChild<QWidget *>(u"noCostData"_s));
        QVERIFY(view.chartTitles().isEmpty());
        const QStringList shown = texts(&view);
        QVERIFY(shown.contains(LocaleFormat::money(0))); // total spent and the average
        QVERIFY(shown.contains(u"—"_s));
        QVERIFY(shown.contains(u"Add tasks to see category counts"_s));
        QVERIFY(shown.contains(u"Add tasks to see category health"_s));
        QVERIFY(shown.contains(u"0 items"_s));
    }

    void seededVesselShowsFourCharts()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        seed(f);
        DashboardView view(*f.store);
        QCOMPARE(view.chartTitles().size(), 4);
        QVERIFY(!view.findChild<QWidget *>(u"noCostData"_s));
        QVERIFY(texts(&view).contains(u"1 item"_s));
    }

    void followsTheSelection()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        seed(f);
        DashboardView view(*f.store);
        f.store->setSelectedVesselID(std::nullopt);
        QTRY_VERIFY(view.findChild<QWidget *>(u"noCostData"_s));
    }

    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        Clock::Override clock(fixedNow, QTimeZone::utc());
        StoreFixture f;
        seed(f);
        f.defaults->setString(u"sb_user_email"_s, u"marguerite@aurora.example"_s);
        DashboardView view(*f.store);
        view.resize(1280, 1900);
        view.show();
        QCoreApplication::processEvents();
        QVERIFY(view.grab().save(folder + u"/statistics.png"_s));
    }
};

QTEST_MAIN(TestStatisticsView)
#include "tst_statistics_view.moc"
