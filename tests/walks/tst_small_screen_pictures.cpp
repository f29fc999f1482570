// Draws every registered tab of the whole application, the calendar with a busy day's panel open
// and the tallest forms (a crew member, a guest, a work order) on a 1366 × 768 screen at 125 %, in
// the window as the application opens it there, into CORVANTA_PICTURES_DIR: what a user of a
// small laptop sees, for a person to look at.
#include "SmallScreen.h"
#include "WalkedWindow.h"

#include "app/ContentView.h"
#include "app/MainLayout.h"
#include "app/MainWindow.h"
#include "app/TabRouter.h"
#include "app/support/Pictures.h"
#include "features/calendar/CalendarFullView.h"
#include "features/crew/AddCrewView.h"
#include "features/guests/AddGuestView.h"
#include "features/yard/YardSheets.h"
#include "model/Clock.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestSmallScreenPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures();
};

void TestSmallScreenPictures::pictures()
{
    const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
    if (folder.isEmpty())
        QSKIP("CORVANTA_PICTURES_DIR is not set");
    QDir().mkpath(folder);
    preparePictures();
    WalkedWindow w(std::nullopt);
    if (QTest::currentTestFailed())
        return;
    // A busy day: fifteen tasks due on one date, beside the window's own records.
    const QDate busy = Clock::now().date().addDays(2);
    for (int i = 1; i <= 15; ++i) {
        MaintenanceTask task;
        task.vesselID = *w.store().selectedVesselID();
        task.title = u"Check %1"_s.arg(i);
        task.dueDate = QDateTime(busy, QTime(9, 0));
        w.store().addTask(task);
    }
    w.window->resize(MainWindow::openingSize(*QGuiApplication::primaryScreen()));
    w.window->move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    const QString appearance = qEnvironmentVariable("CORVANTA_APPEARANCE", u"light"_s);
    const auto save = [&](const QString &name) {
        QTest::qWait(30);
        QVERIFY(w.window->grab().save(QDir(folder).filePath(u"small-%1-%2.png"_s.arg(name, appearance))));
    };
    for (const AppTab tab : w.registeredTabs()) {
        w.show(tab);
        save(rawValue(tab));
    }
    auto *calendar = qobject_cast<CalendarFullView *>(w.show(AppTab::calendar));
    QVERIFY(calendar);
    if (calendar->displayedMonth().month() != busy.month())
        calendar->shiftMonth(1);
    calendar->selectDay(QDateTime(busy, QTime(12, 0)));
    save(u"calendar-day"_s);

    // Each sheet over the window, as a screen's button opens it.
    const auto saveSheet = [&](QDialog *sheet, const QString &name) {
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
        QTest::qWait(30);
        // The whole screen: the sheet may reach below the window.
        const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0);
        QVERIFY(picture.save(QDir(folder).filePath(u"small-%1-%2.png"_s.arg(name, appearance))));
        sheet->close();
    };
    saveSheet(new AddCrewView(w.store(), std::nullopt, w.window.get()), u"sheet-crew"_s);
    saveSheet(new AddGuestView(w.store(), std::nullopt, w.window.get()), u"sheet-guest"_s);
    YardPeriod period;
    period.vesselID = *w.store().selectedVesselID();
    period.name = u"Winter refit"_s;
    saveSheet(new WorkOrderEditSheet(w.store(), std::nullopt, period, [](const WorkOrder &) {}, w.window.get()),
        u"sheet-work-order"_s);

    // The first run's wizard, step by step, each step's fields filled in before going on.
    WalkedWindow first(std::nullopt, u"Aurora"_s, WalkedWindow::Start::firstRun);
    first.window->resize(MainWindow::openingSize(*QGuiApplication::primaryScreen()));
    first.window->move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    auto *forward = first.window->findChild<QPushButton *>(u"onboardingForward"_s);
    QVERIFY(forward);
    for (int step = 1; step <= 5 && forward->isVisible(); ++step) {
        QTest::qWait(30);
        QVERIFY(first.window->grab().save(QDir(folder).filePath(u"small-first-run-%1-%2.png"_s.arg(step).arg(appearance))));
        for (QLineEdit *field : first.window->findChildren<QLineEdit *>()) {
            if (field->isVisible() && field->text().isEmpty())
                field->setText(u"Aurora"_s);
        }
        if (step < 5)
            forward->click();
    }
}

SMALL_SCREEN_TEST_MAIN(TestSmallScreenPictures)

#include "tst_small_screen_pictures.moc"
