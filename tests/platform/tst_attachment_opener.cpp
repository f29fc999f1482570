/*
 * Checks AttachmentOpener through its static functions: two tables cover how a name is classified
 * and how it is reduced to a plain file name, and the last test follows open() to its outcome, the
 * launched address and the file on disk. A launcher that only records addresses takes the
 * desktop's place, so no viewer starts.
 */
#include "platform/gui/AttachmentOpener.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using AttachmentOpener::Kind;
using AttachmentOpener::Outcome;

// Copies of attachments go into the run's private folder under plain names; only PDFs and
// pictures are handed to the desktop.
class TestAttachmentOpener : public QObject {
    Q_OBJECT
private slots:
    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("pdf") << u"report.pdf"_s << Kind::pdf;
        QTest::newRow("upper case") << u"SCAN.PDF"_s << Kind::pdf;
        QTest::newRow("heic") << u"IMG_0001.HEIC"_s << Kind::image;
        QTest::newRow("jpeg") << u"a.jpeg"_s << Kind::image;
        QTest::newRow("desktop entry") << u"../x.desktop"_s << Kind::other;
        QTest::newRow("script") << u"run.sh"_s << Kind::other;
        // A bare "pdf" has no dot, so it is a name and not a suffix.
        QTest::newRow("no suffix") << u"pdf"_s << Kind::other;
    }
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(Kind, kind);
        QCOMPARE(AttachmentOpener::kindOf(name), kind);
    }

    void plainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain") << u"manual.pdf"_s << u"manual.pdf"_s;
        QTest::newRow("parent") << u"../x.desktop"_s << u"x.desktop"_s;
        // Backslashes separate folders too, so only the part after the last one stays.
        QTest::newRow("windows path") << u"C:\\docs\\a.pdf"_s << u"a.pdf"_s;
        QTest::newRow("hidden") << u"..hidden.pdf"_s << u"hidden.pdf"_s;
        // The colon and the line break each become a hyphen.
        QTest::newRow("control and colon") << u"a:b\n.pdf"_s << u"a-b-.pdf"_s;
        QTest::newRow("empty") << QString() << u"document.bin"_s;
        // Nothing is left once the dots are gone, so the fallback name applies as for an empty
        // one.
        QTest::newRow("only dots") << u".."_s << u"document.bin"_s;
    }
    void plainNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, plain);
        QCOMPARE(AttachmentOpener::plainName(name), plain);
    }

    void opensOnlyPdfsAndPicturesFromThePrivateFolder()
    {
        QList<QUrl> launched;
        AttachmentOpener::setLauncher([&launched](const QUrl &url) {
            launched.append(url);
            return true;
        });
        const QString folder = AttachmentOpener::folder();
        QVERIFY(!folder.isEmpty());
        QVERIFY(!(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ReadOther)));

        // The name decides here: there is content to write, yet the kind is refused.
        QCOMPARE(AttachmentOpener::open("#!/bin/sh", u"../x.desktop"_s), Outcome::notOpenable);
        QString error;
        // A PDF name is not enough: empty content fails, with the reason given through the last
        // argument.
        QCOMPARE(AttachmentOpener::open(QByteArray(), u"a.pdf"_s, {}, &error), Outcome::failed);
        QVERIFY(!error.isEmpty());
        QVERIFY(launched.isEmpty());

        // The folders in the name are dropped before the prefix is added, so "../../etc/a.pdf"
        // with "doc-" becomes "doc-a.pdf" directly in the private folder.
        QCOMPARE(AttachmentOpener::open("%PDF", u"../../etc/a.pdf"_s, u"doc-"_s), Outcome::opened);
        QCOMPARE(launched.size(), 1);
        const QFileInfo copy(launched.constFirst().toLocalFile());
        QCOMPARE(copy.fileName(), u"doc-a.pdf"_s);
        QCOMPARE(copy.absolutePath(), QFileInfo(folder).absoluteFilePath());
        // Opening again replaces the copy.
        QCOMPARE(AttachmentOpener::open("%PDF-2", u"a.pdf"_s, u"doc-"_s), Outcome::opened);
        // Uses the path from the first launch, so finding the second content there shows that the
        // same file was reused.
        QFile file(copy.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("%PDF-2"));
        // The launcher holds a reference to the local list and must not outlive this function.
        AttachmentOpener::setLauncher({});
    }
};

QTEST_MAIN(TestAttachmentOpener)
#include "tst_attachment_opener.moc"
