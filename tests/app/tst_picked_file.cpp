#include "app/widgets/PickedFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// A picked file is refused by its size before it is read, and an unreadable one says why.
class TestPickedFile : public QObject {
    Q_OBJECT
private slots:
    void sizes_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << qint64(0) << QString();
        QTest::newRow("at the limit") << qint64(20'000'000) << QString();
        QTest::newRow("one byte more") << qint64(20'000'001) << u"File is too large (max 20 MB)."_s;
    }
    void sizes()
    {
        QFETCH(qint64, size);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"SCAN.PDF"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
        file.close();
        const PickedFile picked = PickedFile::read(file.fileName());
        QCOMPARE(picked.error, error);
        QCOMPARE(picked.fileName, u"SCAN.PDF"_s);
        QCOMPARE(picked.bytes.size(), error.isEmpty() ? size : 0);
    }

    void unreadable()
    {
        const PickedFile picked = PickedFile::read(u"/nonexistent/folder/x.pdf"_s);
        QVERIFY(!picked.isRead());
        QVERIFY(picked.error.startsWith(u"Could not read file: "_s));
        QVERIFY(picked.bytes.isEmpty());
    }
};

QTEST_MAIN(TestPickedFile)
#include "tst_picked_file.moc"
