/*
 * Checks how pictures are prepared for storage and imported from disk. Single images are scaled,
 * encoded as JPEG and decoded again, and the decoded size must equal the scaled one. The import
 * test writes real files to a temporary folder and passes their paths in one list, so that order
 * and skipping both show in the result.
 */
#include "platform/gui/PhotoImport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestPhotoImport : public QObject {
    Q_OBJECT

private slots:
    void scalesTheLongerSideDownToTheLimit_data()
    {
        QTest::addColumn<QSize>("input");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("wide") << QSize(2400, 1200) << QSize(1200, 600);
        QTest::newRow("tall") << QSize(1200, 3000) << QSize(480, 1200);
        QTest::newRow("exactly at the limit") << QSize(1200, 800) << QSize(1200, 800);
        QTest::newRow("small is never enlarged") << QSize(64, 48) << QSize(64, 48);
        // 1200 / 6000 is 0.2, which would make the height 0.4 and round it to 0. An image without
        // height is null and cannot be encoded, so the short side stops at 1.
        QTest::newRow("a sliver keeps one pixel") << QSize(6000, 2) << QSize(1200, 1);
    }
    void scalesTheLongerSideDownToTheLimit()
    {
        QFETCH(QSize, input);
        QFETCH(QSize, expected);
        QImage image(input, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QCOMPARE(PhotoImport::scaledForStorage(image).size(), expected);
        const std::optional<QByteArray> jpeg = PhotoImport::encodeForStorage(image);
        QVERIFY(jpeg);
        // A JPEG stream begins with the bytes FF D8, so this tells the format without decoding.
        QVERIFY(jpeg->startsWith("\xFF\xD8"));
        QCOMPARE(PhotoImport::readImage(*jpeg)->size(), expected);
    }

    void importKeepsOrderAndSkipsWhatIsNoPicture()
    {
        QTemporaryDir dir;
        // The file closes when the lambda returns, so the bytes are on disk before importFiles
        // reads them.
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        const auto png = [](QSize size, QColor colour) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(colour);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return bytes;
        };
        write(u"a.png"_s, png(QSize(300, 200), Qt::red));
        write(u"notes.txt"_s, "not a picture");
        write(u"empty.jpg"_s, {});
        write(u"b.png"_s, png(QSize(10, 20), Qt::transparent));

        const QList<QByteArray> photos
            = PhotoImport::importFiles({dir.filePath(u"a.png"_s), dir.filePath(u"notes.txt"_s),
                dir.filePath(u"missing.gif"_s), dir.filePath(u"empty.jpg"_s), dir.filePath(u"b.png"_s)});
        QCOMPARE(photos.size(), 2);
        QCOMPARE(PhotoImport::readImage(photos[0])->size(), QSize(300, 200));
        // Transparency becomes white, not black, in a JPEG.
        const QImage second = *PhotoImport::readImage(photos[1]);
        QCOMPARE(second.size(), QSize(10, 20));
        // White has a gray value of 255, and the margin down to 240 allows for JPEG loss. Black
        // would give 0.
        QVERIFY(qGray(second.pixel(5, 5)) > 240);
    }
};

QTEST_GUILESS_MAIN(TestPhotoImport)
#include "tst_photo_import.moc"
