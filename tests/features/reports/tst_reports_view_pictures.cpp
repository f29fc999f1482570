/*
 * Fills one store with fixed records, then builds a separate reports view on it for each state
 * worth seeing: nothing chosen, filters set, a picker open, an export running, done or failed.
 * Each view is brought to its state through selectReport and edit, then saved as a PNG by one of
 * two lambdas, one with a given window height and one that first measures the page. No export is
 * run; the status pictures set the state fields by hand. Apart from the save succeeding nothing is
 * asserted, so a wrong drawing shows only to whoever opens the files.
 */
#include "app/support/Pictures.h"
#include "features/reports/ReportsView.h"
#include "model/Clock.h"
#include "store/support/StoreFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QScrollArea>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace reports;

// Draws the reports centre into the folder named by CORVANTA_PICTURES_DIR for a person to look
// at; skipped when it is not set.
class TestReportsViewPictures : public QObject {
    Q_OBJECT
private slots:
    // The store fixture is declared before the views that refer to its store, so it is destroyed
    // after them. Keep that order when adding a view.
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        // Saving an image does not create folders, so the folder has to exist before the first
        // picture.
        QDir().mkpath(folder);
        preparePictures();
        // Holds the time at noon UTC on 1 June 2026 until the function ends, so dates taken from
        // the clock are the same on each run.
        Clock::Override clock {
            QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC), QTimeZone(QByteArrayLiteral("UTC"))};

        StoreFixture fx;
        const Vessel aurora = fx.addVessel(u"Aurora"_s);
        // The tags are part of the name itself: a label that took it for rich text would draw
        // italics and lose them.
        fx.addVessel(u"M/Y <i>Borealis</i>"_s);
        fx.store->setSelectedVesselID(aurora.id);
        QList<MaintenanceTask> tasks;
        for (int i = 0; i < 14; ++i) {
            MaintenanceTask task;
            task.vesselID = aurora.id;
            task.title = u"Task %1"_s.arg(i);
            // Cycles through category values 0 to 5. With 14 tasks, values 0 and 1 get three tasks
            // each and the other four get two, so a category filter has something to keep and
            // something to drop.
            task.category = TaskCategory(i % 6);
            tasks.append(task);
        }
        fx.store->setTasks(tasks);
        fx.store->setCrewMembers({CrewMember(aurora.id, u"Ana"_s, u"Silva"_s, CrewRole::captain),
            CrewMember(aurora.id, u"Ben"_s, u"Ode"_s, CrewRole::chef)});
        QList<ShipsLogEntry> log;
        for (int i = 0; i < 3; ++i) {
            ShipsLogEntry entry;
            entry.vesselID = aurora.id;
            // One week apart, going back from the fixed clock: 1 June, 25 May and 18 May.
            entry.date = Clock::now().addDays(-7 * i);
            // The oldest entry has no departure port, which gives the trip picker an incomplete
            // trip to draw.
            entry.departurePort = i == 2 ? QString() : u"Antibes"_s;
            entry.arrivalPort = u"Portofino"_s;
            entry.skipper = i ? u"J. Moreau"_s : u"A. Silva"_s;
            log.append(entry);
        }
        fx.store->setShipsLog(log);
        GuestProfile vip(aurora.id);
        vip.firstName = u"Zoe"_s;
        vip.lastName = u"Adams"_s;
        vip.isVIP = true;
        vip.partyGroup = u"Adams family"_s;
        GuestProfile other(aurora.id);
        other.firstName = u"Anna"_s;
        other.lastName = u"Zeller"_s;
        fx.store->setGuestProfiles({vip, other});

        // Events are processed twice because handling the first round, such as show and layout,
        // can post more. QVERIFY returns only from this lambda by default, so a picture that
        // cannot be saved fails the test while the ones after it are still drawn.
        const auto save = [&](ReportsView &view, const QString &name, int height = 860) {
            view.resize(1120, height);
            view.show();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QVERIFY(view.grab().save(folder + u'/' + name));
        };
        // The whole page, however long: drawn at its own height.
        const auto savePage = [&](ReportsView &view, const QString &name) {
            // Shown once at the ordinary size so that the scroll area is laid out and its viewport
            // has its real width. The width must match the one save uses, or the height measured
            // here would belong to other line breaks.
            view.resize(1120, 860);
            view.show();
            QCoreApplication::processEvents();
            auto *scroll = view.findChild<QScrollArea *>(u"reportPageScroll"_s);
            QWidget *page = scroll->widget();
            const int width = scroll->viewport()->width();
            // Wrapped text makes the height depend on the width, so the size hint is used only
            // when the layout has no such dependence.
            const int height = page->layout()->hasHeightForWidth() ? page->layout()->totalHeightForWidth(width)
                                                                   : page->sizeHint().height();
            // The window is 60 higher than the page and at least 860: a page of 1000 gives 1060,
            // one of 500 gives 860.
            save(view, name, std::max(860, height + 60));
        };

        ReportsView empty(*fx.store);
        save(empty, u"reports-empty.png"_s);

        ReportsView maintenance(*fx.store);
        maintenance.selectReport(ReportType::maintenanceTasks);
        maintenance.edit([](ReportsState &state) {
            state.useDateFilter = true;
            state.selectedCategories = {TaskCategory::engine, TaskCategory::generator};
            state.taskShowCompleted = false;
        });
        savePage(maintenance, u"reports-maintenance-filtered.png"_s);

        ReportsView crew(*fx.store);
        crew.selectReport(ReportType::crewReport);
        crew.edit([](ReportsState &state) {
            state.crewReportKind = CrewReportKind::profile;
            state.crewProfileDetailed = true;
            state.crewProfileSections = {CrewProfileSection::contact, CrewProfileSection::passport};
            state.selectedRoles = {CrewRole::captain};
        });
        savePage(crew, u"reports-crew-sections.png"_s);

        ReportsView fleet(*fx.store);
        fleet.selectReport(ReportType::fullFleet);
        savePage(fleet, u"reports-full-fleet.png"_s);

        ReportsView yard(*fx.store);
        yard.selectReport(ReportType::yardWorkOrders);
        yard.edit([](ReportsState &state) {
            state.yardStatuses = {WorkOrderStatus::pending, WorkOrderStatus::approved};
            state.yardTrades = {WorkOrderTrade::electrical};
        });
        save(yard, u"reports-yard-work-orders.png"_s);

        ReportsView success(*fx.store);
        success.selectReport(ReportType::equipment);
        // Sets the message an export would leave, so the success status is drawn without writing a
        // file.
        success.edit(
            [](ReportsState &state) { state.statusMessage = u"✅ Exported to Aurora — Equipment Register.csv"_s; });
        save(success, u"reports-status-success.png"_s);

        ReportsView failure(*fx.store);
        failure.selectReport(ReportType::documents);
        failure.edit([](ReportsState &state) {
            state.isGenerating = false;
            state.statusMessage = u"⚠️ Permission denied"_s;
        });
        save(failure, u"reports-status-failure.png"_s);

        ReportsView busy(*fx.store);
        busy.selectReport(ReportType::contacts);
        // No export is under way to clear the flag, so the view stays in its generating state
        // while the picture is taken.
        busy.edit([](ReportsState &state) { state.isGenerating = true; });
        save(busy, u"reports-generating.png"_s);

        ReportsView trip(*fx.store);
        trip.selectReport(ReportType::tripReport);
        save(trip, u"reports-trip-picker.png"_s);

        ReportsView guests(*fx.store);
        guests.selectReport(ReportType::guestPreferences);
        save(guests, u"reports-guest-picker.png"_s);

        // Passes a callback that does nothing as the second argument, which the other views leave
        // out, and is drawn at 600 instead of the default 860.
        ReportsView sheet(*fx.store, [] {});
        sheet.selectReport(ReportType::yardRefit);
        save(sheet, u"reports-sheet-yard.png"_s, 600);
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is declared in a source file
// rather than a header.
QTEST_MAIN(TestReportsViewPictures)
#include "tst_reports_view_pictures.moc"
