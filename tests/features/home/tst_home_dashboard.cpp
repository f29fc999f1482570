/*
 * Builds the dashboard over a store with known data at a fixed time and reads back the texts its
 * sections show, found by their object names. Expected values are either literals worked out from
 * seedFleet or the texts of a second dashboard made afresh over the same store. Changes reach an
 * open page through the event loop, so tests wait for them, or call tick() or redraw() to have
 * them at once. The clock, the default locale and the fill threshold are shared by the whole
 * process; a test that changes one has to put it back or hold it in a scoped object.
 */
#include "app/support/Pictures.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/home/HomeDashboardView.h"
#include "features/home/HomeTable.h"
#include "features/home/TodayOverviewModel.h"
#include "features/home/UpdateHoursView.h"
#include "model/Clock.h"
#include "store/support/NumberedTasks.h"
#include "store/support/StoreFixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Dates in the tests are offsets from this moment. Being in the morning, it also decides the
// greeting, and it leaves room for an event three hours later on the same day.
const QDateTime fixedNow(QDate(2026, 6, 10), QTime(10, 30), QTimeZone::utc());

// The texts a section shows: its labels, and the rows its tables and lists paint.
QStringList texts(const QWidget *root)
{
    // A missing section gives an empty list, so a check for a text fails in the ordinary way
    // instead of crashing.
    QStringList out;
    if (!root)
        return out;
    // isVisibleTo asks whether the label would show if root were shown. That lets tests read a
    // page they never put on screen and still leaves out what is hidden within it.
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->text().isEmpty() && label->isVisibleTo(root))
            out.append(label->text());
    }
    // Tables paint their cells without a label for each, so the label search above cannot find
    // those texts.
    for (const HomeTable *table : root->findChildren<HomeTable *>()) {
        if (table->isVisibleTo(root))
            out.append(table->texts());
    }
    for (const QListView *list : root->findChildren<QListView *>()) {
        if (!list->isVisibleTo(root))
            continue;
        // Reads the model, so rows scrolled out of sight count too. Each row adds two entries, its
        // title and its subtitle.
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            out.append(index.data().toString());
            out.append(index.data(TodayOverviewModel::SubtitleRole).toString());
        }
    }
    return out;
}

// Gives the first table below the section, or null when the section or the table is missing.
const HomeTable *table(const QWidget *section)
{
    return section ? section->findChild<HomeTable *>() : nullptr;
}

// A fleet as an owner would have it: two yachts with tasks, trips, fuel, documents and checks.
void seedFleet(StoreFixture &f)
{
    AppViewModel &vm = *f.store;
    // The meter readings add up to the total that the statistics check expects: 4,210.5 + 1,875 =
    // 6,085.5.
    Vessel aurora(u"Aurora"_s, u"Motor yacht"_s, 92, 4210.5);
    aurora.engineHoursUpdatedAt = fixedNow.addDays(-3);
    // The tags in the name let the tests tell a name shown as typed from one read as markup.
    Vessel tern(u"Sea <b>Tern</b>"_s, u"Sailing yacht"_s, 64, 1875);
    tern.numberOfEngines = 1;
    // Of the two yachts only this one is old enough for a stale notice, 42 days against Aurora's
    // 3. Tests that look for a single notice or a single update button depend on it.
    tern.engineHoursUpdatedAt = fixedNow.addDays(-42);
    vm.addVessel(aurora);
    vm.addVessel(tern);
    vm.setSelectedVesselID(aurora.id);
    auto addTask = [&vm](const Vessel &v, const QString &title, int dueInDays) {
        MaintenanceTask t;
        t.vesselID = v.id;
        t.title = title;
        t.dueDate = fixedNow.addDays(dueInDays);
        vm.addTask(t);
    };
    // Five open tasks: one overdue, two due within days and two far ahead. Aurora's come first, so
    // the first task in the store is the overdue impeller.
    addTask(aurora, u"Replace raw-water impeller"_s, -2);
    addTask(aurora, u"Service watermaker membranes"_s, 4);
    addTask(aurora, u"Check anchor windlass"_s, 40);
    addTask(tern, u"Rig inspection"_s, 3);
    addTask(tern, u"Antifouling"_s, 120);
    // Trips alternate between the yachts, Aurora taking the even ones. The distances run from 42.5
    // to 92.5 and sum to 405, the hours from 5.5 to 10.5 and sum to 48. Only Aurora's trips note
    // fuel: 120 + 150 + 180 = 450.
    for (int i = 0; i < 6; ++i) {
        ShipsLogEntry e;
        e.vesselID = i % 2 ? tern.id : aurora.id;
        e.distanceNM = 42.5 + i * 10;
        e.hoursUnderway = 5.5 + i;
        if (i % 2 == 0)
            e.fuelUsedGallons = 120 + i * 15;
        vm.collection<ShipsLogEntry>().add(e);
    }
    BunkeringRecord fuel;
    fuel.vesselID = aurora.id;
    fuel.quantityGallons = 1800;
    fuel.pricePerGallon = 4.25;
    fuel.currency = u"USD"_s;
    vm.collection<BunkeringRecord>().add(fuel);
    BunkeringRecord euro = fuel;
    // The copy carries the first record's id, so it needs a new one to count as a record of its
    // own.
    euro.id = QUuid::createUuid();
    euro.vesselID = tern.id;
    euro.quantityGallons = 300;
    euro.pricePerGallon = 1.9;
    euro.currency = u"EUR"_s;
    vm.collection<BunkeringRecord>().add(euro);
    auto addDocument = [&vm](const Vessel &v, const QString &title, DocumentCategory category, int days) {
        ShipDocument d;
        d.vesselID = v.id;
        d.title = title;
        d.category = category;
        d.expiryDate = fixedNow.addDays(days);
        vm.collection<ShipDocument>().add(d);
    };
    // One document about to expire, one expired and one so far ahead that the expiry section
    // leaves it out.
    addDocument(aurora, u"Hull & Machinery Insurance"_s, DocumentCategory::insurance, 21);
    addDocument(tern, u"Radio licence"_s, DocumentCategory::other, -4);
    addDocument(aurora, u"Certificate of Registry"_s, DocumentCategory::registration, 300);
    CalendarEvent survey;
    survey.vesselID = aurora.id;
    survey.title = u"Flag state survey"_s;
    survey.location = u"Antibes, quay 3"_s;
    // At 13:30 on the fixed day, so it belongs to today's overview.
    survey.startDate = fixedNow.addSecs(3 * 3600);
    vm.collection<CalendarEvent>().add(survey);
}

} // namespace

class TestHomeDashboard : public QObject {
    Q_OBJECT
private slots:
    // The figures below are written in US English; the user's locale decides them in the app.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Without data the stale notices have no section at all, so section() gives null, while the
    // other eight exist and say in words that they are empty.
    void emptyFleetShowsEverySectionsEmptyState()
    {
        StoreFixture f;
        // Declared before the view, so it is destroyed after it and the view spends its whole life
        // under the fixed time.
        Clock::Override clock(fixedNow, QTimeZone::utc());
        HomeDashboardView view(*f.store);
        QVERIFY(!view.section(u"staleNotices"_s));
        for (const QString &name : {u"fleetTiles"_s, u"summaryCards"_s, u"vesselStatistics"_s, u"openMaintenance"_s,
                 u"taskStatus"_s, u"expiringDocuments"_s, u"fuelBunkering"_s, u"ismStatus"_s})
            QVERIFY2(view.section(name), qPrintable(name));
        QVERIFY(texts(view.section(u"openMaintenance"_s)).contains(u"No vessels added yet"_s));
        QVERIFY(texts(view.section(u"expiringDocuments"_s)).contains(u"All documents are current ✓"_s));
        QVERIFY(texts(view.section(u"summaryCards"_s)).contains(u"Nothing scheduled today"_s));
        QVERIFY(texts(view.section(u"summaryCards"_s)).contains(u"No active announcements"_s));
        QVERIFY(texts(view.section(u"summaryCards"_s)).contains(u"No open tasks"_s));
        QVERIFY(!view.findChild<QWidget *>(u"vesselCard"_s));
        // contains() on a list compares whole entries. Joining the texts first lets the check find
        // these words inside a longer sentence.
        QVERIFY(texts(view.section(u"ismStatus"_s)).join(u' ').contains(u"No vessels currently use ISM"_s));
        // With no vessels there is nothing to add up, so the table has no totals row.
        QVERIFY(!table(view.section(u"vesselStatistics"_s))->totals());
    }

    // The literals below follow from seedFleet; changing a number there means working them out
    // again here.
    void seededFleetFigures()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        seedFleet(f);
        HomeDashboardView view(*f.store);
        const QStringList stale = texts(view.section(u"staleNotices"_s));
        // Aurora's reading is three days old and raises no notice, which leaves the one for the
        // second yacht.
        QCOMPARE(stale.filter(u"engine hours"_s).size(), 1);
        // The name shows as typed, in bold, not as markup.
        QVERIFY(stale.contains(u"<b>Sea &lt;b&gt;Tern&lt;/b&gt;</b> — engine hours last updated 42 days ago"_s));
        QStringList tiles;
        for (const QLabel *value : view.section(u"fleetTiles"_s)->findChildren<QLabel *>(u"tileValue"_s))
            tiles.append(value->text());
        // In the order the tiles were made: 2 vessels, 5 tasks, 6 trips, then the trips' sums of
        // 405 for distance, 450 for fuel and 48 for hours.
        QCOMPARE(tiles, (QStringList {u"2"_s, u"5"_s, u"6"_s, u"405"_s, u"450"_s, u"48"_s}));
        const QStringList stats = texts(view.section(u"vesselStatistics"_s));
        // Table cells are painted as plain text, so here the name stands unescaped, unlike in the
        // rich text of the notice.
        QVERIFY(stats.contains(u"Sea <b>Tern</b>"_s));
        QVERIFY(stats.contains(u"6,085.5 hrs"_s)); // the meters added up
        QVERIFY(table(view.section(u"vesselStatistics"_s))->totals());
        const QStringList fuel = texts(view.section(u"fuelBunkering"_s));
        // Unit prices have three decimals and keep their own currency; dollars and euros are not
        // merged into one price.
        QVERIFY(fuel.contains(u"$4.250"_s));
        QVERIFY(fuel.contains(u"€1.900"_s));
        QVERIFY(fuel.contains(u"—"_s));
        const QStringList documents = texts(view.section(u"expiringDocuments"_s));
        QVERIFY(documents.contains(u"4d expired"_s));
        QVERIFY(documents.contains(u"21d left"_s));
        // It expires in 300 days, beyond what the section lists.
        QVERIFY(!documents.contains(u"Certificate of Registry"_s));
        QVERIFY(view.findChild<QWidget *>(u"vesselCard"_s));
        const QStringList today = texts(view.section(u"summaryCards"_s));
        // The card follows the selected vessel, Aurora: its event of the day and its overdue task
        // appear.
        QVERIFY(today.contains(u"Flag state survey"_s));
        QVERIFY(today.contains(u"Replace raw-water impeller"_s));
        QVERIFY(!today.contains(u"Rig inspection"_s)); // another vessel's task
    }

    // A pull that edits, removes and adds tasks while Home is up (an edit waiting to be shown
    // first) leaves it showing what a Home made afresh over the same tasks shows.
    void aPullOfTasksShowsWhatAFreshHomeShows()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        const Vessel vessel(u"Aurora"_s, u"Motor yacht"_s, 80, 1000);
        f.store->addVessel(vessel);
        f.store->setSelectedVesselID(vessel.id);
        QList<MaintenanceTask> tasks;
        for (int i = 0; i < 40; ++i) {
            MaintenanceTask t;
            t.vesselID = vessel.id;
            t.title = u"Task %1"_s.arg(i);
            // Each fourth task is overdue, by one day more than its number: Task 0 by 1 day, Task
            // 4 by 5. The others lie ahead by their number, so Task 5 is due in 5 days.
            t.dueDate = fixedNow.addDays(i % 4 == 0 ? -(i + 1) : i);
            tasks.append(t);
        }
        f.store->setTasks(tasks);
        HomeDashboardView view(*f.store);
        view.resize(1280, 1500);
        view.show();
        // Lets the page settle with the first list, so that what follows is an update and not the
        // first fill.
        QCoreApplication::processEvents();

        MaintenanceTask edited = tasks[5];
        edited.dueDate = fixedNow.addDays(-2);
        f.store->updateTask(edited); // shown on the next turn, after the pull below
        QList<MaintenanceTask> pulled = tasks;
        // The pulled list includes the local edit; without it the pull would undo the change just
        // made.
        pulled[5] = edited;
        pulled[9].dueDate = fixedNow.addDays(-9); // changed elsewhere
        // Task 12 was 13 days overdue, so completing it takes a row out of the overview.
        pulled[12].isCompleted = true;
        // Removes from the back first. Taking out index 2 before this would move the later tasks
        // down by one, and the range would hit others than 20 to 22.
        pulled.remove(20, 3); // removed elsewhere
        pulled.remove(2, 1);
        for (int i = 0; i < 3; ++i) {
            MaintenanceTask t;
            t.vesselID = vessel.id;
            t.title = u"Added elsewhere %1"_s.arg(i);
            // Due 1, 2 and 3 days ago, so all three are overdue and belong in the overview.
            t.dueDate = fixedNow.addDays(-i - 1);
            pulled.insert(i * 7, t); // before, among and after the others
        }
        f.store->applyRemote([&] { f.store->setTasks(pulled); });
        QCoreApplication::processEvents();

        // Built over the same store after the pull, this page has no earlier state to carry along.
        // A difference between the two therefore comes from the update of the open page.
        HomeDashboardView fresh(*f.store);
        fresh.resize(1280, 1500);
        fresh.show();
        QCoreApplication::processEvents();
        QCOMPARE(view.todayOverview()->rowCount(), fresh.todayOverview()->rowCount());
        for (const QString &section : {u"fleetTiles"_s, u"summaryCards"_s, u"maintenanceRow"_s})
            QCOMPARE(texts(view.section(section)), texts(fresh.section(section)));
    }

    // A fleet's page filled away shows its sections only once their figures have come, and then
    // what a page filled at once shows, changes made while they were worked out included.
    void aPageFilledAwayShowsWhatOneFilledAtOnceShows_data()
    {
        // The number picks the case in the test's switch; 0 matches none of them and leaves the
        // data alone.
        QTest::addColumn<int>("change");
        QTest::newRow("nothing meanwhile") << 0;
        QTest::newRow("a task edited meanwhile") << 1;
        QTest::newRow("a task added meanwhile") << 2;
        QTest::newRow("fuel bunkered meanwhile") << 3;
        QTest::newRow("the vessel's meter moved meanwhile") << 4;
    }
    void aPageFilledAwayShowsWhatOneFilledAtOnceShows()
    {
        QFETCH(int, change);
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        seedFleet(f);
        AppViewModel &vm = *f.store;
        // A static threshold: with 1 this fleet is filled away, with the largest int further down
        // it is filled at once.
        HomeDashboardView::setFilledAwayFrom(1);
        // A failed check returns from the test early; the guard puts the setting back even then,
        // so later tests are not affected.
        const auto reset = qScopeGuard([] { HomeDashboardView::setFilledAwayFrom(0); });
        HomeDashboardView away(vm);
        away.resize(1280, 1500);
        away.show();
        // Nothing has run the event loop since the page was shown, so the filling cannot have been
        // completed yet. The change below is made before the loop runs too, and so falls into that
        // time.
        QVERIFY(away.isFilling());
        // The section already exists at this point but stays hidden until its figures have come.
        QVERIFY(!away.section(u"fleetTiles"_s)->isVisible());
        const Vessel aurora = vm.vessels().constFirst();
        switch (change) {
        case 1: {
            MaintenanceTask task = vm.tasks().constFirst();
            // Overdue by 30 days instead of 2.
            task.dueDate = fixedNow.addDays(-30);
            vm.updateTask(task);
            break;
        }
        case 2: {
            MaintenanceTask task;
            task.vesselID = aurora.id;
            task.title = u"Added meanwhile"_s;
            task.dueDate = fixedNow.addDays(-1);
            vm.addTask(task);
            break;
        }
        case 3: {
            BunkeringRecord fuel;
            fuel.vesselID = aurora.id;
            fuel.quantityGallons = 500;
            fuel.pricePerGallon = 4.5;
            fuel.currency = u"USD"_s;
            vm.collection<BunkeringRecord>().add(fuel);
            break;
        }
        case 4: {
            Vessel moved = aurora;
            // Moves the meter from 4,210.5 to 9,210.5, which also changes the fleet's total.
            moved.engineHours += 5000;
            vm.updateVessel(moved);
            break;
        }
        default: break;
        }
        // Runs the event loop until the figures are in; only then can the two pages be compared.
        QTRY_VERIFY(!away.isFilling());
        QCoreApplication::processEvents();
        QVERIFY(away.section(u"fleetTiles"_s)->isVisible());

        // The second page must not be filled away, as it is the measure for the first one.
        HomeDashboardView::setFilledAwayFrom(std::numeric_limits<int>::max());
        HomeDashboardView atOnce(vm);
        atOnce.resize(1280, 1500);
        atOnce.show();
        QVERIFY(!atOnce.isFilling());
        QCoreApplication::processEvents();
        QCOMPARE(away.todayOverview()->rowCount(), atOnce.todayOverview()->rowCount());
        // A section missing on both pages gives two empty lists and compares equal; one missing on
        // a single page fails as soon as the other shows a text.
        for (const QString &section : {u"staleNotices"_s, u"fleetTiles"_s, u"summaryCards"_s, u"vesselStatistics"_s,
                 u"maintenanceRow"_s, u"expiringDocuments"_s, u"fuelBunkering"_s, u"ismStatus"_s})
            QCOMPARE(texts(away.section(section)), texts(atOnce.section(section)));
    }

    // A count of thousands is grouped as the figures beside it are, in the user's locale.
    void countsAreWrittenInTheLocale()
    {
        // Set before the page is made, since the figures are turned into text while it is filled.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        const Vessel vessel(u"Aurora"_s, u"Motor yacht"_s, 80, 1000);
        f.store->addVessel(vessel);
        f.store->setTasks(numberedTasks(vessel.id, 1'200));
        HomeDashboardView view(*f.store);
        // Put back before the first check, because a failed check would leave the test at once and
        // the later tests would run with German figures. The labels keep the text they already
        // have.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QStringList tiles;
        for (const QLabel *value : view.section(u"fleetTiles"_s)->findChildren<QLabel *>(u"tileValue"_s))
            tiles.append(value->text());
        // The second tile counts the tasks, and German groups thousands with a point. value()
        // gives an empty string for a missing tile, so the check fails instead of crashing.
        QCOMPARE(tiles.value(1), u"1.200"_s);
        QVERIFY(texts(view.findChild<QWidget *>(u"tasksCard"_s)).contains(u"1.200"_s));
    }

    // Bringing the second yacht's reading up to date removes the only stale notice, and the whole
    // section goes with it. The page updates later through the event loop, hence the wait.
    void redrawsAfterAChange()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        seedFleet(f);
        HomeDashboardView view(*f.store);
        Vessel tern = f.store->vessels().at(1);
        tern.engineHoursUpdatedAt = fixedNow;
        f.store->updateVessel(tern);
        QTRY_VERIFY(!view.section(u"staleNotices"_s));
    }

    void updateButtonSelectsTheVessel()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        seedFleet(f);
        HomeDashboardView view(*f.store);
        const QUuid tern = f.store->vessels().at(1).id;
        // There is just one stale notice, so the first button found is the one for the second
        // yacht. seedFleet selected Aurora, so the click has to change the selection for the check
        // to pass.
        auto *update = view.section(u"staleNotices"_s)->findChild<ui::PillButton *>();
        QVERIFY(update);
        update->click();
        QCOMPARE(f.store->selectedVesselID(), std::optional(tern));
    }

    void crewBoardNoticesShowOnTheCard()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        HomeDashboardView view(*f.store);
        CrewBoardPost post;
        post.title = u"Fire drill <i>14:00</i>"_s;
        post.createdAt = fixedNow.addSecs(-600);
        post.isPinned = true;
        // Posts are handed to the view itself and not through the store, here after the page was
        // already filled.
        view.setCrewBoardPosts({post});
        QTRY_VERIFY(texts(view.section(u"summaryCards"_s)).contains(u"Fire drill <i>14:00</i>"_s));
        // The post is ten minutes old by the fixed clock, so the mark does not depend on when the
        // test runs.
        QVERIFY(view.section(u"summaryCards"_s)->findChild<QLabel *>(u"newMark"_s));
    }

    void vesselCardReadsThePhotoFile()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        const Vessel v = f.addVessel();
        f.store->setSelectedVesselID(v.id);
        // The photo is found by its file name: the vessel's id without braces, in lower case, with
        // the extension .jpg.
        const QString name = v.id.toString(QUuid::WithoutBraces).toLower() + u".jpg"_s;
        const QString user = f.store->currentStorageUserKey();
        QVERIFY(f.files->writeAttachmentFile(name, u"vessel_photos"_s, user, "not an image"));
        HomeDashboardView view(*f.store);
        QVERIFY(view.findChild<QWidget *>(u"vesselPhotoPlaceholder"_s)); // undecodable: the placeholder
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(photo.save(&buffer, "JPG"));
        // Replaces the unreadable file under the same name.
        QVERIFY(f.files->writeAttachmentFile(name, u"vessel_photos"_s, user, jpeg));
        f.store->bumpVesselPhotoCacheVersion(); // a downloaded photo was stored
        // Until the event loop has run, the card may still show the placeholder.
        QTRY_VERIFY(view.findChild<QWidget *>(u"vesselPhoto"_s));
    }

    // Today's overview lists every urgent task of the selected vessel in a list that draws only the
    // rows in sight: the page has as many widgets with five hundred such tasks as with five.
    void todaysOverviewScalesWithoutWidgets()
    {
        Clock::Override clock(fixedNow, QTimeZone::utc());
        // Returns the number of widgets on the whole page for a given number of overdue tasks.
        // Each call has its own store and page, so the two counts do not influence each other.
        const auto widgetsWith = [](int overdueTasks) {
            StoreFixture f;
            const Vessel v = f.addVessel();
            f.store->setSelectedVesselID(v.id);
            QList<MaintenanceTask> tasks;
            for (int i = 0; i < overdueTasks; ++i) {
                MaintenanceTask t;
                t.vesselID = v.id;
                t.title = u"Overdue %1"_s.arg(i);
                t.dueDate = fixedNow.addDays(-3);
                tasks.append(t);
            }
            f.store->setTasks(tasks);
            HomeDashboardView view(*f.store);
            view.resize(1280, 1500);
            view.show();
            QCoreApplication::processEvents();
            // A failed QCOMPARE leaves its function with a plain return, which does not compile in
            // a lambda that returns a number. The inner lambda gives it a void function to leave;
            // the failure is recorded all the same.
            [&] { QCOMPARE(view.todayOverview()->rowCount(), overdueTasks); }();
            const auto *list = view.section(u"summaryCards"_s)->findChild<QListView *>(u"todayList"_s);
            [&] {
                QVERIFY(list);
                QVERIFY(list->height() < 6 * 60); // six rows in sight, the others scroll
            }();
            return view.findChildren<QWidget *>().size();
        };
        const qsizetype few = widgetsWith(5);
        // The counts must be equal, not merely close, so even one extra widget for a long list
        // fails.
        QCOMPARE(widgetsWith(500), few);
    }

    // The ISM table colours its counts as specified: overdue and open non-conformities red, due
    // soon amber when above 0, the last 30 days never; the totals row follows the same rules.
    void ismCountsAreColouredByWhatTheyCount()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        seedFleet(f);
        // The seeded fleet has no ISM records, so this failed check from yesterday is the only one
        // that can be counted.
        ISMRecord failed;
        failed.vesselID = f.store->vessels().first().id;
        failed.checkTitle = u"Fire drill"_s;
        failed.completedDate = fixedNow.addDays(-1);
        failed.passed = false;
        f.store->collection<ISMRecord>().add(failed);
        HomeDashboardView view(*f.store);
        const HomeTable *ism = table(view.section(u"ismStatus"_s));
        QVERIFY(ism && ism->totals());
        const HomeTable::Row &first = ism->rows().first(); // the vessel with the open non-conformity
        QCOMPARE(first[0].semibold, false);
        // The one failed record shows up twice: as 1 in column 3, in red, and as 1 in column 4,
        // the last 30 days, where a count above 0 keeps the plain text colour.
        QCOMPARE(first[3].text, u"1"_s);
        QVERIFY(first[3].ink == ui::Ink(ui::Tint::statusRed));
        QCOMPARE(first[4].text, u"1"_s);
        QVERIFY(first[4].ink == ui::Ink(ui::ColorRole::text));
        const HomeTable::Row &totals = *ism->totals();
        QVERIFY(totals[1].ink == ui::Ink(ui::Tint::statusRed));
        QVERIFY(totals[3].ink == ui::Ink(ui::Tint::statusRed));
        QVERIFY(totals[4].ink == ui::Ink(ui::ColorRole::text));
    }

    // A change shows again the sections that read the changed collection and leaves the others as
    // they were; the minute clock leaves sections whose content did not change alone.
    void aChangeShowsAgainOnlyWhatReadsIt()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        seedFleet(f);
        HomeDashboardView view(*f.store);
        // A QPointer turns null when its widget is deleted. As long as it is set, the section
        // still has its old widgets and was not built again.
        QPointer<QWidget> documentRow = view.section(u"expiringDocuments"_s)->findChildren<QLabel *>().last();
        QPointer<QWidget> staleNotice = view.section(u"staleNotices"_s)->findChild<QWidget *>(u"staleNotice"_s);
        QVERIFY(documentRow && staleNotice);

        MaintenanceTask task = f.store->tasks().first();
        task.title = u"Replace both impellers"_s;
        f.store->updateTask(task);
        // Waiting for the new title also makes sure the update has run, without which the check on
        // the documents below would prove nothing.
        QTRY_VERIFY(texts(view.section(u"summaryCards"_s)).contains(u"Replace both impellers"_s));
        QVERIFY(documentRow); // the documents were not built again
        // The clock has not moved, so no section has new content and the old widgets must survive.
        view.tick();
        QVERIFY(documentRow);
        QVERIFY(staleNotice);

        // The second document is the radio licence that expired four days ago. Renewed for 200
        // days, it leaves the expiry section, while the stale notice stays untouched.
        ShipDocument renewed = f.store->documents().at(1);
        renewed.expiryDate = fixedNow.addDays(200);
        f.store->collection<ShipDocument>().update(renewed);
        QTRY_VERIFY(!texts(view.section(u"expiringDocuments"_s)).contains(u"4d expired"_s));
        QVERIFY(staleNotice);
    }

    // A list read in from the local copy, announced by the list alone, shows again the sections
    // that read it.
    void aListReadInFromTheCopyShowsAgain()
    {
        StoreFixture f;
        Clock::Override clock(fixedNow, QTimeZone::utc());
        seedFleet(f);
        HomeDashboardView view(*f.store);
        QVERIFY(texts(view.section(u"expiringDocuments"_s)).contains(u"4d expired"_s));
        QList<ShipDocument> documents = f.store->documents();
        documents[1].expiryDate = fixedNow.addDays(200);
        QList<qint64> places;
        // One place for each document, counted from 1: three documents get 1, 2 and 3.
        for (qsizetype i = 0; i < documents.size(); ++i)
            places.append(i + 1);
        // Replaces the list as a whole instead of calling update() for the changed document, so
        // the page has to follow the list's own announcement.
        f.store->collection<ShipDocument>().setStored(documents, places, u"documents"_s);
        QTRY_VERIFY(!texts(view.section(u"expiringDocuments"_s)).contains(u"4d expired"_s));
    }

    // What depends on the time follows the minute clock: the day of today's overview, the stale
    // notices and the due statuses.
    void theMinuteClockMovesTimeDependentSections()
    {
        StoreFixture f;
        const QDateTime lateEvening(QDate(2026, 6, 10), QTime(23, 59), QTimeZone::utc());
        Clock::Override clock(lateEvening, QTimeZone::utc());
        Vessel v(u"Aurora"_s, u"Motor yacht"_s, 80, 1000);
        // Thirty seconds short of stale. The clock moves on by sixty below, which puts the reading
        // thirty seconds past the threshold.
        v.engineHoursUpdatedAt = lateEvening.addSecs(-HomeFigures::staleThresholdSeconds + 30);
        f.store->addVessel(v);
        f.store->setSelectedVesselID(v.id);
        CalendarEvent survey;
        survey.vesselID = v.id;
        survey.title = u"Flag state survey"_s;
        survey.startDate = lateEvening.addSecs(11 * 60); // ten past midnight
        f.store->collection<CalendarEvent>().add(survey);
        MaintenanceTask task;
        task.vesselID = v.id;
        task.title = u"Check the bilge alarms"_s;
        // After that minute 7 days, 23 hours, 59 minutes and 30 seconds remain, only seven whole
        // days, which is near enough for the overview.
        task.dueDate = lateEvening.addDays(8).addSecs(30); // eight whole days ahead until midnight
        f.store->addTask(task);
        HomeDashboardView view(*f.store);
        // Still the old day: the event belongs to tomorrow, the task is too far ahead and the
        // hours are not yet stale.
        QCOMPARE(view.todayOverview()->rowCount(), 0);
        QVERIFY(!view.section(u"staleNotices"_s));

        // Moves the clock to midnight exactly. tick() is called by hand, as the test does not wait
        // for a real minute to pass.
        clock.setNow(lateEvening.addSecs(60));
        view.tick();
        QStringList today;
        for (int row = 0; row < view.todayOverview()->rowCount(); ++row)
            today.append(view.todayOverview()->index(row).data().toString());
        // The task stands at the current time, before the event's ten past midnight.
        QCOMPARE(today, (QStringList {u"Check the bilge alarms"_s, u"Flag state survey"_s}));
        QVERIFY(view.section(u"staleNotices"_s));
    }

    // The greeting names the user by the display name, else by the full name typed at onboarding,
    // else by the e-mail address.
    void greetsTheUserByTheNameTheyGave_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("onboardingName");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("display name") << u"Marguerite"_s << u"Marguerite Okafor"_s << u"Good Morning, Marguerite"_s;
        // The blanks around the name are there to be trimmed off.
        QTest::newRow("onboarding name") << QString() << u" Marguerite Okafor "_s
                                         << u"Good Morning, Marguerite Okafor"_s;
        // A display name of blanks counts as none. With no onboarding name either, the part of the
        // address before the @ is used with a capital: skipper becomes Skipper.
        QTest::newRow("neither") << u"  "_s << QString() << u"Good Morning, Skipper"_s;
    }
    void greetsTheUserByTheNameTheyGave()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, onboardingName);
        QFETCH(QString, greeting);
        Clock::Override clock(fixedNow, QTimeZone::utc());
        // The user's key is part of the name under which the onboarding name is stored below, so
        // the two have to match.
        StoreFixture f(u"user-1"_s);
        f.defaults->setString(u"sb_user_email"_s, u"skipper@example.com"_s);
        f.store->setDisplayName(displayName);
        // Without an onboarding name no entry is written at all, so the last case meets a missing
        // value and not an empty one.
        if (!onboardingName.isEmpty())
            f.defaults->setString(u"userProfile_user-1_fullName"_s, onboardingName);
        HomeDashboardView view(*f.store);
        view.redraw();
        QStringList greetings = texts(&view).filter(u"Good "_s);
        // Exactly one text on the whole page may contain the greeting's first word.
        QCOMPARE(greetings.size(), 1);
        QVERIFY2(greetings.first().startsWith(greeting + u' '), qPrintable(greetings.first()));
    }

    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        Clock::Override clock(fixedNow, QTimeZone::utc());
        {
            // The empty page has a store of its own in an inner scope, gone before the seeded one
            // is made. The clock outside the scope holds for both.
            StoreFixture f;
            HomeDashboardView empty(*f.store);
            empty.resize(1280, 1500);
            empty.show();
            QCoreApplication::processEvents();
            QVERIFY(empty.grab().save(folder + u"/home-empty.png"_s));
        }
        StoreFixture f;
        seedFleet(f);
        f.store->setDisplayName(u"Marguerite"_s);
        HomeDashboardView view(*f.store);
        CrewBoardPost drill;
        drill.title = u"Fire drill after lunch"_s;
        drill.type = CrewBoardPost::PostType::safetyNotice;
        // Half an hour old, while the agenda below is two and a half hours old and not pinned, so
        // the card has two kinds of notice to show.
        drill.createdAt = fixedNow.addSecs(-1800);
        drill.isPinned = true;
        CrewBoardPost agenda;
        agenda.title = u"08:00 crew briefing"_s;
        agenda.type = CrewBoardPost::PostType::agenda;
        agenda.createdAt = fixedNow.addSecs(-9000);
        view.setCrewBoardPosts({drill, agenda});
        view.redraw(); // the notices now, before the page is laid out for the picture
        view.resize(1280, 1900);
        view.show();
        QCoreApplication::processEvents();
        QVERIFY(view.grab().save(folder + u"/home.png"_s));

        // Opened over the same seeded store as the page before it, under the same fixed time.
        UpdateHoursView sheet(*f.store, true);
        sheet.resize(460, 560);
        sheet.show();
        QCoreApplication::processEvents();
        QVERIFY(sheet.grab().save(folder + u"/update-hours.png"_s));
    }
};

QTEST_MAIN(TestHomeDashboard)
#include "tst_home_dashboard.moc"
