#include "EquipmentFixture.h"
#include "app/export/ExportFile.h"
#include "features/equipment_documents/DocumentDetailView.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The document detail: the day count, the preview by file type, the zoom limits and Export File.
class TestDocumentDetailView : public QObject {
    Q_OBJECT

    static QByteArray png()
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private slots:
    void daysTexts()
    {
        QCOMPARE(DocumentDetailView::daysText(60), u"60 days"_s);
        QCOMPARE(DocumentDetailView::daysText(0), u"0 days"_s);
        QCOMPARE(DocumentDetailView::daysText(-1), u"1 days ago"_s);
    }

    void previewByType()
    {
        EquipmentFixture f;
        ShipDocument none = f.document(u"Nothing"_s, f.vessel.id);
        none.filePath = u"not-here.pdf"_s; // named, but not on this computer
        DocumentDetailView empty(*f.store, none);
        QCOMPARE(empty.previewKind(), u"none"_s);
        QVERIFY(empty.findChild<QPushButton *>(u"documentExportFile"_s)->isHidden());
        QVERIFY(empty.findChild<QWidget *>(u"fileSize"_s)->isHidden());

        ShipDocument pdf = f.document(u"Scan"_s, f.vessel.id);
        pdf.fileType = DocFileType::pdf;
        pdf.fileData = QByteArray("%PDF-1.4 damaged");
        DocumentDetailView pdfView(*f.store, pdf);
        QCOMPARE(pdfView.previewKind(), u"pdf"_s); // a damaged PDF shows an empty view, nothing else

        ShipDocument picture = f.document(u"Photo"_s, f.vessel.id);
        picture.fileType = DocFileType::image;
        picture.filePath = u"photo.png"_s;
        QVERIFY(f.store->attachments().writeAttachmentFile(
            picture.filePath, u"ship_documents"_s, f.store->currentStorageUserKey(), png()));
        DocumentDetailView imageView(*f.store, picture);
        QCOMPARE(imageView.previewKind(), u"image"_s);
        QVERIFY(!imageView.findChild<QLabel *>(u"documentImage"_s)->pixmap().isNull());
        for (int i = 0; i < 20; ++i)
            imageView.zoomIn();
        QCOMPARE(imageView.zoom(), DocumentDetailView::maximumZoom);
        imageView.resetZoom();
        imageView.zoomOut();
        QCOMPARE(imageView.zoom(), 0.75);
        for (int i = 0; i < 20; ++i)
            imageView.zoomOut();
        QCOMPARE(imageView.zoom(), DocumentDetailView::minimumZoom);
    }

    void daysUntilExpiryRow()
    {
        EquipmentFixture f;
        ShipDocument document = f.document(u"x"_s, f.vessel.id);
        DocumentDetailView undated(*f.store, document);
        QVERIFY(!undated.findChild<QWidget *>(u"daysUntilExpiry"_s));
        document.expiryDate = EquipmentFixture::fixedNow().addSecs(-30 * 3600);
        DocumentDetailView expired(*f.store, document);
        QWidget *row = expired.findChild<QWidget *>(u"daysUntilExpiry"_s);
        QVERIFY(row);
        bool found = false;
        for (QLabel *label : row->findChildren<QLabel *>())
            found = found || label->text() == u"1 days ago"_s;
        QVERIFY(found);
    }

    void exportFileWritesTheBytes()
    {
        EquipmentFixture f;
        ShipDocument document = f.document(u"Scan"_s, f.vessel.id);
        document.fileName = u"../scan.pdf"_s;
        document.fileType = DocFileType::pdf;
        document.fileData = QByteArray("%PDF-1.4");
        DocumentDetailView view(*f.store, document);
        QTemporaryDir dir;
        QString proposed;
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            proposed = name;
            done(dir.filePath(u"out.pdf"_s));
        });
        view.exportFile();
        ExportFile::setPresenter({});
        QCOMPARE(proposed, u"-scan.pdf"_s);
        QFile file(dir.filePath(u"out.pdf"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("%PDF-1.4"));
    }
};

QTEST_MAIN(TestDocumentDetailView)
#include "tst_document_detail_view.moc"
