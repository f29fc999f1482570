/*
 * Checks the photo thumbnail, which reports taps and deletions through callbacks, and the
 * full-screen viewer, which steps through a list of encoded pictures. Both get generated JPEG
 * bytes, so no picture files are needed. The viewer is driven by its buttons and the arrow keys,
 * and its index, counter and button states are then compared.
 */
#include "TaskTestData.h"
#include "features/tasks/PhotoFullscreenView.h"
#include "features/tasks/PhotoThumbnailView.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using TaskTestData::jpeg;

// The hue advances by 60 degrees, so six photos differ in colour and the seventh repeats the first
// (6 × 60 % 360 = 0).
QList<QByteArray> photos(int count)
{
    QList<QByteArray> list;
    for (int n = 0; n < count; ++n)
        list.append(jpeg(QColor::fromHsv(n * 60 % 360, 200, 200)));
    return list;
}

} // namespace

class TestTaskPhotos : public QObject {
    Q_OBJECT
private slots:
    void thumbnailReportsTapAndDelete()
    {
        // The callbacks capture these by reference, so they are declared before the view and
        // outlive it.
        int taps = 0, deletes = 0;
        PhotoThumbnailView view(
            jpeg(Qt::red), [&] { ++taps; }, [&] { ++deletes; });
        view.show();
        QVERIFY(view.hasPicture());
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(30, 60));
        QCOMPARE(taps, 1);
        QCOMPARE(deletes, 0);
        // The button lies within the thumbnail, so its click must count as a deletion without also
        // counting as a tap.
        view.deleteButton()->click();
        QCOMPARE(deletes, 1);
        QCOMPARE(taps, 1);
    }

    void thumbnailOfUndecodableBytesShowsNothing()
    {
        int taps = 0;
        PhotoThumbnailView view(
            "not a picture"_ba, [&] { ++taps; }, [] {});
        QVERIFY(!view.hasPicture());
        QVERIFY(view.isHidden());
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(30, 60));
        QCOMPARE(taps, 0);
    }

    void viewerMovesWithinLimits_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("moves"); // p = previous, n = next, < and > the arrow keys
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("counter");

        QTest::newRow("second of five, back once") << 5 << 1 << u"p"_s << 0 << u"1 / 5"_s;
        QTest::newRow("no wrap before the first") << 5 << 0 << u"pp<"_s << 0 << u"1 / 5"_s;
        QTest::newRow("no wrap after the last") << 3 << 1 << u"nnn>"_s << 2 << u"3 / 3"_s;
        QTest::newRow("arrow keys move") << 4 << 0 << u">>"_s << 2 << u"3 / 4"_s;
        // Traced from index 2: n goes to 3, < back to 2 and p to 1, which the one-based counter
        // shows as 2 / 4.
        QTest::newRow("there and back") << 4 << 2 << u"n<p"_s << 1 << u"2 / 4"_s;
    }
    void viewerMovesWithinLimits()
    {
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(QString, moves);
        QFETCH(int, expected);
        QFETCH(QString, counter);

        PhotoFullscreenView viewer(photos(count), start);
        for (QChar move : moves) {
            if (move == u'p')
                viewer.previousButton()->click();
            else if (move == u'n')
                viewer.nextButton()->click();
            else
                QTest::keyClick(&viewer, move == u'<' ? Qt::Key_Left : Qt::Key_Right);
        }
        QCOMPARE(viewer.currentIndex(), expected);
        QCOMPARE(viewer.counterLabel()->text(), counter);
        QCOMPARE(viewer.previousButton()->isEnabled(), expected > 0);
        QCOMPARE(viewer.nextButton()->isEnabled(), expected < count - 1);
    }

    void viewerWithOnePhotoHasOnlyTheCloseButton()
    {
        PhotoFullscreenView viewer(photos(1), 0);
        // Child widgets report isVisible() as false until their window is shown, so the checks
        // below mean something only after this.
        viewer.show();
        QVERIFY(!viewer.previousButton()->isVisible());
        QVERIFY(!viewer.nextButton()->isVisible());
        QVERIFY(!viewer.counterLabel()->isVisible());
        QVERIFY(viewer.closeButton()->isVisible());
        QTest::keyClick(&viewer, Qt::Key_Right);
        QCOMPARE(viewer.currentIndex(), 0);
        viewer.closeButton()->click();
        QVERIFY(!viewer.isVisible());
    }
};

QTEST_MAIN(TestTaskPhotos)
#include "tst_task_photos.moc"
