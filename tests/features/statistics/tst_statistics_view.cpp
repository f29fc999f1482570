#include "app/support/Pictures.h"
#include "app/ui/Typography.h"
#include "features/statistics/DashboardView.h"
#include "features/statistics/StatisticsCards.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/support/StoreFixture.h"

#include <QAccessible>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QDateTime fixedNow(QDate(2026, 6, 10), QTime(15, 0), QTimeZone::utc());

// The texts shown: the labels' and those the category cards and rows paint.
QStringList texts(const QWidget *root)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>())
        out.append(label->text());
    QList<PaintedText> painted;
    for (const CategoryCountGrid *grid : root->findChildren<CategoryCountGrid *>())
        painted += grid->paintedTexts();
    for (const CategoryHealthView *health : root->findChildren<CategoryHealthView *>())
        painted += health->paintedTexts();
    for (const PaintedText &text : painted)
        out.append(text.text);
    return out;
}

double advance(const PaintedText &text)
{
    return QFontMetricsF(ui::font(text.style)).horizontalAdvance(text.text);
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

    // A fleet's counts (five digits) show whole in the table's round badges and the grid's small
    // ones: each figure's text fits inside its label, and the label inside its badge.
    void badgesFitFiveDigitCounts()
    {
        QList<StatisticsFigures::CategoryTaskCounts> counts;
        for (const auto &[category, overdue, soon] : {std::tuple {TaskCategory::engine, 88'474, 12'420},
                 std::tuple {TaskCategory::electrical, 8'474, 1'242}, std::tuple {TaskCategory::hull, 7, 99'999}}) {
            StatisticsFigures::CategoryTaskCounts c;
            c.category = category;
            c.overdue = overdue;
            c.dueSoon = soon;
            c.onSchedule = 45'678;
            c.completed = 23'456;
            c.open = overdue + soon + c.onSchedule;
            counts.append(c);
        }
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(new CategoryCountGrid(counts));
        layout->addWidget(new CategoryHealthView(counts));
        page.resize(1280, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        int badges = 0;
        for (const PaintedText &text : page.findChild<CategoryHealthView *>()->paintedTexts()) {
            if (text.badge.isNull())
                continue;
            QVERIFY2(advance(text) <= text.box.width(), qPrintable(text.text));
            QVERIFY2(text.badge.contains(text.box), qPrintable(text.text));
            // Round at the ends: as tall as the circle it was, never narrower.
            QCOMPARE(text.badge.height(), 24.0);
            QVERIFY(text.badge.width() >= 24);
            ++badges;
        }
        QCOMPARE(badges, 6); // overdue and due soon of three categories
        if (const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(page.grab().save(folder + u"/statistics-five-digit-counts.png"_s));
        }
        const QStringList shown = texts(&page);
        // Painted, the names and figures still reach a screen reader: each panel is named by its texts.
        QStringList spoken;
        for (QWidget *widget : page.findChildren<QWidget *>()) {
            if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget))
                spoken << accessible->text(QAccessible::Name);
        }
        const QString heard = spoken.join(u" | "_s);
        for (const int figure : {88'474, 12'420, 8'474, 1'242, 99'999, 45'678, 23'456}) {
            QVERIFY2(shown.contains(LocaleFormat::count(figure)), qPrintable(LocaleFormat::count(figure)));
            QVERIFY2(heard.contains(LocaleFormat::count(figure)), qPrintable(LocaleFormat::count(figure)));
        }
        // Every text of the grid's cards but the names (cut with "…" when long) shows whole too,
        // its small badges' figures inside the badge.
        for (const PaintedText &text : page.findChild<CategoryCountGrid *>()->paintedTexts()) {
            if (text.elided)
                continue;
            QVERIFY2(advance(text) <= text.box.width(), qPrintable(text.text));
            QVERIFY2(text.badge.isNull() || text.badge.contains(text.box), qPrintable(text.text));
        }
    }

    // An account too large to count in one turn fills in from a worker, with the same figures.
    void aFleetIsCountedAway()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        seed(f);
        AppViewModel &vm = *f.store;
        const QUuid vessel = *vm.selectedVesselID();
        QList<ServiceLog> logs = vm.logs();
        QList<MaintenanceTask> tasks = vm.tasks();
        for (int i = 0; i < int(DashboardView::countedInPlace); ++i) {
            ServiceLog log;
            log.vesselID = i % 2 ? vessel : QUuid::createUuid();
            log.category = TaskCategory::engine;
            log.completedDate = fixedNow.addDays(-i % 700);
            log.engineHoursAtService = 1000 + i;
            log.cost = 10;
            logs.append(log);
            MaintenanceTask task;
            task.vesselID = vessel;
            task.category = TaskCategory::hull;
            task.title = u"Hull %1"_s.arg(i);
            task.dueDate = fixedNow.addDays(-3);
            tasks.append(task);
        }
        vm.setLogs(logs);
        vm.setTasks(tasks);
        const auto expected
            = StatisticsFigures::summarize(vm.selectedVessel(), vessel, vm.logs(), vm.tasks(), QTimeZone::utc());
        DashboardView view(vm);
        QVERIFY(view.isCounting());
        QTRY_VERIFY(!view.isCounting());
        const QStringList shown = texts(&view);
        QVERIFY(shown.contains(LocaleFormat::money(expected.totalSpent)));
        QVERIFY(shown.contains(LocaleFormat::count(expected.services)));
        const auto hull = std::find_if(expected.categoryHealth.cbegin(), expected.categoryHealth.cend(),
            [](const StatisticsFigures::CategoryTaskCounts &c) { return c.category == TaskCategory::hull; });
        QVERIFY(hull != expected.categoryHealth.cend() && hull->overdue >= DashboardView::countedInPlace);
        QVERIFY(shown.contains(LocaleFormat::count(hull->overdue)));
        QCOMPARE(view.chartTitles().size(), 4);

        // A change while counting is counted again before anything shows.
        vm.setSelectedVesselID(std::nullopt);
        QTRY_VERIFY(view.findChild<QWidget *>(u"noCostData"_s));
        QVERIFY(!view.isCounting());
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
