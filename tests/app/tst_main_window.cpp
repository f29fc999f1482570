#include "ShellFixture.h"

#include "app/AboutWindow.h"
#include "app/CorvantaApp.h"
#include "app/ContentView.h"
#include "app/widgets/SplashView.h"
#include "platform/DesktopNotifications.h"
#include "store/DueAlerts.h"

#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void opensAtDefaultSizeWithTitle()
    {
        ShellFixture f;
        MainWindow window(f.windowParts());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Corvanta"));
        // 1400 × 900 where the screen has room for it; on a smaller one (the test platform's is
        // 800 × 800) what its free area leaves for a window with a title bar and borders.
        const QSize free = window.screen()->availableGeometry().size();
        QCOMPARE(window.size(), QSize(1400, 900).boundedTo(free - QSize(8, 44)));
        QCOMPARE(window.contentView()->shownGate(), ContentView::Gate::welcome);
    }

    void splashHandsOverToTheContent()
    {
        ShellFixture f;
        MainWindow::Parts parts = f.windowParts();
        parts.showSplash = true;
        MainWindow window(std::move(parts));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.splash());
        QVERIFY(!window.contentView()->isVisible());
        // The card stays 3.75 s; then the content appears and runs its start-up.
        QTRY_VERIFY_WITH_TIMEOUT(window.splash()->isFinished(), 8000);
        QVERIFY(window.contentView()->isVisible());
        QCOMPARE(window.contentView()->shownGate(), ContentView::Gate::welcome);
    }

    // A click on a due-date alert brings the minimised window up: one task's on that task,
    // highlighted on its vessel's task screen; the count of those missed on the task screen.
    void alertClickOpensItsTask_data()
    {
        QTest::addColumn<bool>("summary");
        QTest::newRow("one task's") << false;
        QTest::newRow("summary of missed alerts") << true;
    }
    void alertClickOpensItsTask()
    {
        QFETCH(bool, summary);
        ShellFixture f;
        f.signIn(u"user-1"_s);
        f.store->reloadForUser();
        f.defaults->setBoolean(u"termsAccepted_user-1"_s, true);
        f.defaults->setBoolean(ContentView::featureTourKey, true);
        const Vessel aurora = f.addVessel(u"Aurora"_s);
        const Vessel borealis = f.addVessel(u"Borealis"_s);
        MaintenanceTask impeller;
        impeller.vesselID = borealis.id;
        impeller.title = u"Replace raw-water impeller"_s;
        f.store->addTask(impeller);
        f.store->setSelectedVesselID(aurora.id);
        MainWindow window(f.windowParts());
        DesktopNotifications alerts([](const LocalNotification &) { return true; });
        window.openTasksOnAlertClick(alerts);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ContentView &content = *window.contentView();
        QCOMPARE(content.shownGate(), ContentView::Gate::main);
        content.selectTab(AppTab::crew);
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());

        emit alerts.activated(
            summary ? DueAlerts::summaryIdentifier : DueAlerts::notificationFor(impeller, &borealis).identifier);
        QCOMPARE(content.tab(), AppTab::tasks);
        QTRY_VERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
        if (summary) {
            QCOMPARE(f.store->selectedVesselID(), std::optional(aurora.id));
            QCOMPARE(f.store->spotlightHighlightID(), std::nullopt);
        } else {
            QCOMPARE(f.store->selectedVesselID(), std::optional(borealis.id));
            QCOMPARE(f.store->spotlightHighlightID(), std::optional(impeller.id));
        }
    }

    void aboutWindowKeepsItsSize()
    {
        AboutWindow about;
        QCOMPARE(about.size(), QSize(480, 520));
        QCOMPARE(about.windowTitle(), QStringLiteral("About Corvanta"));
    }

    // A desktop without a locale (LANG=C.UTF-8) formats as US English: "$230", as the rows that
    // write "$" themselves do, not the C locale's "230$". A real locale is the user's choice.
    void displayLocale()
    {
        QCOMPARE(CorvantaApp::displayLocale(QLocale::c()).toCurrencyString(230.0, QStringLiteral("$"), 0),
            QStringLiteral("$230"));
        const QLocale german(QLocale::German, QLocale::Germany);
        QCOMPARE(CorvantaApp::displayLocale(german), german);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
