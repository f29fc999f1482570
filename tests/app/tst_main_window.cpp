#include "ShellFixture.h"

#include "app/AboutWindow.h"
#include "app/CorvantaApp.h"
#include "app/ContentView.h"
#include "app/widgets/SplashView.h"

#include <QTest>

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
        QCOMPARE(window.size(), QSize(1400, 900));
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
