// A sheet made for a larger screen than the one it opens on keeps to that screen: made no larger
// than the screen's free area less the frame, a fixed size lowered, placed on the screen, its
// scrolling body taking the difference and its footer's buttons in view; once more after it
// grew. One that fits is left as it is. (The test platform's screen is 800 × 800.)
#include "app/ui/ScreenFit.h"
#include "app/ui/Style.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A form sheet as the application's are made: a scrolling body over a footer with its button.
struct Sheet {
    QWidget owner;
    QDialog *dialog = new QDialog(&owner);
    QPushButton *save = nullptr;

    explicit Sheet(QSize fixed)
    {
        owner.resize(400, 300);
        dialog->setFixedSize(fixed);
        auto *column = new QVBoxLayout(dialog);
        auto *scroll = new QScrollArea(dialog);
        auto *body = new QWidget;
        body->setMinimumHeight(1200);
        scroll->setWidget(body);
        scroll->setWidgetResizable(true);
        column->addWidget(scroll, 1);
        save = new QPushButton(u"Save"_s, dialog);
        column->addWidget(save);
    }

    // Shows the window the sheet belongs to, then the sheet over it.
    void open()
    {
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
    }
};

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::install(*qApp); }

    void aSheetTallerThanTheScreenKeepsToIt_data()
    {
        QTest::addColumn<QSize>("fixed");
        QTest::newRow("taller") << QSize(560, 1000);
        QTest::newRow("wider") << QSize(1100, 500);
        QTest::newRow("both") << QSize(1100, 1000);
    }
    void aSheetTallerThanTheScreenKeepsToIt()
    {
        QFETCH(QSize, fixed);
        Sheet sheet(fixed);
        sheet.open();
        QTRY_VERIFY(available().contains(sheet.dialog->frameGeometry()));
        QCOMPARE(sheet.dialog->size(), fixed.boundedTo(ui::ScreenFit::room(sheet.dialog).size()));
        // What the screen allows of the fixed size: the smaller side is the room's, the other kept.
        QVERIFY(sheet.dialog->height() < fixed.height() || sheet.dialog->width() < fixed.width());
        const QRect button(sheet.save->mapToGlobal(QPoint(0, 0)), sheet.save->size());
        QVERIFY(available().contains(button));
    }

    void aSheetThatFitsIsLeftAsItIs()
    {
        Sheet sheet(QSize(500, 600));
        sheet.open();
        QTest::qWait(0);
        QCOMPARE(sheet.dialog->size(), QSize(500, 600));
        QCOMPARE(sheet.dialog->minimumSize(), QSize(500, 600));
    }

    // A sheet that resizes itself once shown (to its contents, say) is fitted again.
    void aSheetThatGrowsIsFittedAgain()
    {
        Sheet sheet(QSize(500, 500));
        sheet.open();
        sheet.dialog->setFixedSize(500, 1500);
        QTRY_COMPARE(sheet.dialog->height(), ui::ScreenFit::room(sheet.dialog).height());
        QTRY_VERIFY(available().contains(sheet.dialog->frameGeometry()));
    }

    // A popup placed partly past the screen's edge (centred under a control near it) is moved back.
    void placeMovesAWindowBackOntoTheScreen()
    {
        QWidget popup(nullptr, Qt::Popup);
        popup.resize(300, 200);
        popup.move(available().right() - 100, available().top() + 50);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        ui::ScreenFit::place(&popup);
        QVERIFY(available().contains(popup.frameGeometry()));
        QCOMPARE(popup.frameGeometry().right(), available().right());
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screen_fit.moc"
