#include "app/MainWindow.h"

#include <QTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void opensAtDefaultSizeWithTitle()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Corvanta"));
        QCOMPARE(window.size(), QSize(1400, 900));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
