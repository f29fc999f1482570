#include "ShellFixture.h"

#include "app/AboutWindow.h"
#include "app/ContentView.h"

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

    void aboutWindowKeepsItsSize()
    {
        AboutWindow about;
        QCOMPARE(about.size(), QSize(480, 520));
        QCOMPARE(about.windowTitle(), QStringLiteral("About Corvanta"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
