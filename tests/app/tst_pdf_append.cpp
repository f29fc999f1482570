/*
 * Builds small PDFs in memory, joins them through PdfAppend and reads the saved bytes back with
 * qpdf, so page order and size are checked on the finished document and not only on the counts
 * PdfAppend reports. Bad bytes go in at two places: as an appended document, which must leave the
 * object usable, and as the base, after which nothing may be appended or saved. The attachment
 * symbol rows stand apart from this and check a name both as a string and as a file URL.
 */
#include "app/export/PdfAppend.h"
#include "app/widgets/AttachmentSymbol.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

// Only qpdf's std::shared_ptr interface, without its old PointerHolder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

using namespace Qt::Literals::StringLiterals;

namespace {

// A PDF of `pages` pages of `size`, each with its number written on it.
QByteArray makePdf(int pages, const QPageSize &size = QPageSize(QPageSize::Letter))
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Set before the painter begins, since beginning it starts the first page; a later change
    // would count only from the next page on.
    writer.setPageSize(size);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The painter has already opened page 1, so three pages take two calls of newPage().
        if (page > 0)
            writer.newPage();
        painter.drawText(100, 100, u"Page %1"_s.arg(page + 1));
    }
    // Ending the painter writes the closing parts of the PDF; the buffer holds no complete
    // document before that.
    painter.end();
    return buffer.data();
}

// The width of each page's media box, in points, as a reader sees the document.
QList<int> pageWidths(const QByteArray &pdf)
{
    QPDF reader;
    // qpdf reads from this memory without copying it, so `pdf` has to outlive `reader`.
    reader.processMemoryFile("result", pdf.constData(), size_t(pdf.size()));
    QList<int> widths;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(reader).getAllPages()) {
        const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
        widths.append(qRound(box.urx - box.llx));
    }
    return widths;
}

} // namespace

class TestPdfAppend : public QObject {
    Q_OBJECT
private slots:
    void appendsEveryPageInOrderKeepingTheirSize()
    {
        PdfAppend combined(makePdf(2));
        QVERIFY2(combined.isOpen(), qPrintable(combined.error()));
        QCOMPARE(combined.pageCount(), 2);
        // The A4 pages go between Letter ones, so a wrong order shows in the widths and not just a
        // wrong count.
        QCOMPARE(combined.appendPages(makePdf(3, QPageSize(QPageSize::A4))), 3);
        QCOMPARE(combined.appendPages(makePdf(1)), 1);
        const QByteArray result = combined.save();
        QVERIFY2(!result.isEmpty(), qPrintable(combined.error()));
        // Letter is 612 points wide, A4 595: the attached pages keep their own size.
        QCOMPARE(pageWidths(result), (QList<int>{612, 612, 595, 595, 595, 612}));
        // The result reads again as a PDF and can itself be appended to.
        PdfAppend again(result);
        QCOMPARE(again.pageCount(), 6);
    }

    void unreadableDocumentsAddNothing_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a PDF") << QByteArray("GIF89a this is a picture, not a document");
        QByteArray cut = makePdf(3);
        // The end of a PDF holds its cross-reference data and trailer; the first third keeps the
        // header but loses both.
        cut.truncate(cut.size() / 3);
        QTest::newRow("cut short") << cut;
        QByteArray scrambled = makePdf(2);
        // The first 20 bytes stay, so the data still starts like a PDF and the damage is met only
        // further in.
        for (qsizetype i = 20; i < scrambled.size(); i += 7)
            scrambled[i] = char(scrambled[i] ^ 0x5A);
        QTest::newRow("scrambled") << scrambled;
    }
    void unreadableDocumentsAddNothing()
    {
        QFETCH(QByteArray, document);
        PdfAppend combined(makePdf(1));
        QCOMPARE(combined.appendPages(document), 0);
        QVERIFY(!combined.error().isEmpty());
        // A good document after the bad one is still appended, and the result is whole.
        QCOMPARE(combined.appendPages(makePdf(2)), 2);
        // error() speaks of the latest append: a success clears what the failure before it left.
        QVERIFY(combined.error().isEmpty());
        const QByteArray result = combined.save();
        QVERIFY2(!result.isEmpty(), qPrintable(combined.error()));
        QCOMPARE(pageWidths(result).size(), 3);
    }

    void anUnreadableBaseRefusesEverything()
    {
        PdfAppend combined(QByteArray("not a pdf"));
        QVERIFY(!combined.isOpen());
        QVERIFY(!combined.error().isEmpty());
        QCOMPARE(combined.pageCount(), 0);
        // A good document does not take the place of the base that could not be read.
        QCOMPARE(combined.appendPages(makePdf(1)), 0);
        QVERIFY(combined.save().isEmpty());
        QVERIFY(!combined.error().isEmpty());
    }

    void attachmentSymbolName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("pdf") << u"scan.pdf"_s << u"doc.richtext.fill"_s;
        QTest::newRow("capital PDF") << u"SCAN.PDF"_s << u"doc.richtext.fill"_s;
        for (const QString &picture : {u"jpg"_s, u"JPEG"_s, u"png"_s, u"heic"_s, u"gif"_s, u"tiff"_s})
            QTest::newRow(qPrintable(picture)) << u"photo."_s + picture << u"photo.fill"_s;
        QTest::newRow("doc") << u"letter.doc"_s << u"doc.text.fill"_s;
        QTest::newRow("docx") << u"letter.Docx"_s << u"doc.text.fill"_s;
        QTest::newRow("other") << u"sheet.xlsx"_s << u"doc.fill"_s;
        QTest::newRow("tif is not tiff") << u"scan.tif"_s << u"doc.fill"_s;
        QTest::newRow("none") << u"README"_s << u"doc.fill"_s;
        QTest::newRow("dot in a folder only") << u"/home/a.pdf/notes"_s << u"doc.fill"_s;
        QTest::newRow("empty") << QString() << u"doc.fill"_s;
    }
    void attachmentSymbolName()
    {
        QFETCH(QString, name);
        QFETCH(QString, symbol);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        QCOMPARE(::attachmentSymbolName(name), symbol);
        QCOMPARE(::attachmentSymbolName(QUrl::fromLocalFile(u"/tmp/"_s + name)), symbol);
    }
};

QTEST_MAIN(TestPdfAppend)
#include "tst_pdf_append.moc"
