/*
 * Builds each screen over a fixture, lets it lay out and saves a grab of it as a PNG. The checks
 * cover just whether the files could be saved; how the screens look is left to the person viewing
 * them. Dates are offsets from the fixture's fixed time, so they do not shift from run to run. The
 * empty registers come first, in a fixture of their own, followed by the filled registers, forms
 * and detail views, which share a second fixture. samplePDF() and samplePicture() make the
 * attached files in memory.
 */
#include "EquipmentFixture.h"
#include "app/support/Pictures.h"
#include "features/equipment_documents/AddDocumentView.h"
#include "features/equipment_documents/AddEquipmentView.h"
#include "features/equipment_documents/DocumentDetailView.h"
#include "features/equipment_documents/FullScreenImageView.h"
#include "features/equipment_documents/DocumentDatabaseView.h"
#include "features/equipment_documents/EquipmentDatabaseView.h"
#include "features/equipment_documents/EquipmentRowList.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Draws the equipment and document registers and the equipment form over fixed data into the
// folder named by CORVANTA_PICTURES_DIR, for a person to look at; skipped when it is not set.
class TestRegisterPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures()
    {
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        // QSKIP returns from the test, so nothing below runs and no folder is created.
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        // Creates missing parent folders too and accepts an existing folder. If the folder cannot
        // be made, the first save() below fails the test.
        QDir().mkpath(folder);
        preparePictures();
        {
            // The block ends the life of the empty fixture and its two views before the filled one
            // is built.
            EquipmentFixture none;
            EquipmentDatabaseView equipment(*none.store);
            equipment.resize(1200, 520);
            equipment.show();
            // Handles the pending layout and paint events so that the grab shows the settled
            // window.
            QCoreApplication::processEvents();
            QVERIFY(equipment.grab().save(folder + u"/equipment-register-empty.png"_s));
            DocumentDatabaseView documents(*none.store);
            documents.resize(1250, 520);
            documents.show();
            QCoreApplication::processEvents();
            QVERIFY(documents.grab().save(folder + u"/document-register-empty.png"_s));
        }
        EquipmentFixture f;
        EquipmentItem engine = f.item(u"Main Engine"_s, EquipmentSystem::propulsion, u"Caterpillar"_s, true);
        engine.model = u"C18 ACERT"_s;
        engine.serialNumber = u"CAT-2019-00421"_s;
        engine.yearInstalled = u"2019"_s;
        engine.location = u"Engine room, port side"_s;
        f.add(engine);
        EquipmentItem watermaker = f.item(u"Watermaker"_s, EquipmentSystem::plumbing, u"Spectra"_s);
        watermaker.location = u"Lazarette"_s;
        f.add(watermaker);
        f.add(f.item(u"Radar"_s, EquipmentSystem::navigation, u"Furuno"_s));
        // An item without a name, to show how the list draws a row whose component is empty.
        f.add(f.item(QString(), EquipmentSystem::galley));

        constexpr qint64 day = 86400;
        // The expiry is an offset in seconds from the fixed time; nullopt leaves the document
        // without an expiry date.
        const auto document = [&](const QString &title, DocumentCategory category, std::optional<qint64> expiry) {
            ShipDocument d = f.document(title, f.vessel.id);
            d.category = category;
            d.documentNumber = u"No. 4471"_s;
            d.issuingAuthority = u"Coast Guard"_s;
            d.issueDate = EquipmentFixture::fixedNow().addYears(-1);
            if (expiry)
                d.expiryDate = EquipmentFixture::fixedNow().addSecs(*expiry);
            d.fileName = u"scan.pdf"_s;
            // Just the signature, not a readable PDF. It gives the document some file data for the
            // register; the detail view further down gets real pages from samplePDF().
            d.fileData = QByteArray("%PDF");
            f.store->collection<ShipDocument>().add(d);
            return d;
        };
        // The four documents cover the expiry cases: 30 days ahead, 400 days ahead, 5 days past
        // and none. This one is kept because the equipment form and the certificate below build on
        // it.
        const ShipDocument insurance = document(u"Hull insurance"_s, DocumentCategory::insurance, 30 * day);
        document(u"Registration"_s, DocumentCategory::registration, 400 * day);
        document(u"Radio licence"_s, DocumentCategory::radio, -5 * day);
        document(u"Engine manual"_s, DocumentCategory::manual, std::nullopt);

        EquipmentDatabaseView equipment(*f.store);
        equipment.resize(1200, 520);
        equipment.show();
        QCoreApplication::processEvents();
        // Puts the pointer over the second row so that the picture includes its hover state. The
        // events are processed again afterwards to let the row repaint.
        QTest::mouseMove(equipment.list()->viewport(),
            equipment.list()->visualRect(equipment.list()->model()->index(1, 0)).center());
        QCoreApplication::processEvents();
        QVERIFY(equipment.grab().save(folder + u"/equipment-register.png"_s));

        // Links a document that is already in the store, giving the form a linked entry to draw.
        engine.documentIDs = {insurance.id};
        AddEquipmentView form(*f.store, engine);
        form.show();
        QCoreApplication::processEvents();
        QVERIFY(form.grab().save(folder + u"/equipment-form.png"_s));

        DocumentDatabaseView documents(*f.store);
        documents.resize(1250, 520);
        documents.show();
        QCoreApplication::processEvents();
        QVERIFY(documents.grab().save(folder + u"/document-register.png"_s));

        // The detail with a two-page PDF, and with a picture.
        ShipDocument certificate = insurance;
        // Changes a local copy, so the insurance document in the store keeps its short file data.
        certificate.fileData = samplePDF();
        certificate.fileType = DocFileType::pdf;
        certificate.notes = u"Renewal quote requested from the broker; survey due before renewal."_s;
        DocumentDetailView pdfDetail(*f.store, certificate);
        pdfDetail.show();
        // One processEvents() pass handles just what is pending. Waiting with the event loop
        // running leaves time for the PDF pages to be drawn.
        QTest::qWait(300);
        QVERIFY(pdfDetail.grab().save(folder + u"/document-detail-pdf.png"_s));

        // Not added to the store here: the detail and full-screen views receive the document
        // itself.
        ShipDocument photo = f.document(u"Survey photo"_s, f.vessel.id);
        photo.category = DocumentCategory::survey;
        photo.fileName = u"hull.png"_s;
        photo.fileType = DocFileType::image;
        photo.fileData = samplePicture();
        DocumentDetailView imageDetail(*f.store, photo);
        imageDetail.show();
        QCoreApplication::processEvents();
        // Zoomed after the view is shown and laid out, so that the step starts from the size on
        // screen.
        imageDetail.zoomIn();
        QCoreApplication::processEvents();
        QVERIFY(imageDetail.grab().save(folder + u"/document-detail-image.png"_s));

        FullScreenImageView viewer(*f.store, photo);
        viewer.show();
        QCoreApplication::processEvents();
        viewer.zoomIn();
        QVERIFY(viewer.grab().save(folder + u"/document-full-screen.png"_s));

        // Given a document, the form opens on its values; the one further down gets none and
        // starts as a new document.
        AddDocumentView documentForm(*f.store, certificate);
        documentForm.show();
        QCoreApplication::processEvents();
        QVERIFY(documentForm.grab().save(folder + u"/document-form.png"_s));
        QTemporaryDir dir;
        AddDocumentView newDocument(*f.store);
        // The temporary directory is new and empty, so this file cannot exist and the picture
        // shows the form after a choice it could not read.
        newDocument.acceptChosenFile(dir.filePath(u"missing.pdf"_s));
        newDocument.show();
        QCoreApplication::processEvents();
        QVERIFY(newDocument.grab().save(folder + u"/document-form-new.png"_s));
    }

private:
    // Declared under private rather than private slots, so QtTest does not run the two helpers as
    // tests.
    static QByteArray samplePDF()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one unit is one point, so the positions and line steps below are in
        // points.
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setFont(QFont(u"Inter"_s, 18));
        painter.drawText(QPointF(60, 90), u"CERTIFICATE OF INSURANCE"_s);
        painter.setFont(QFont(u"Inter"_s, 11));
        // The 30 lines run from y = 140 to 140 + 29 * 18 = 662, filling much of the first page
        // without running off it.
        for (int line = 0; line < 30; ++line)
            painter.drawText(QPointF(60, 140 + line * 18), u"Clause %1: cover for hull, machinery and equipment."_s.arg(line + 1));
        writer.newPage();
        painter.drawText(QPointF(60, 90), u"Schedule of vessels"_s);
        // Ending the painter writes the closing parts of the PDF, so it must come before the bytes
        // are returned.
        painter.end();
        return bytes;
    }

    static QByteArray samplePicture()
    {
        // A new QImage has undefined pixels; the gradient fill below covers its whole area.
        QImage image(800, 500, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, 500);
        sky.setColorAt(0, QColor(70, 130, 180));
        sky.setColorAt(1, QColor(20, 50, 90));
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor(235, 235, 230));
        painter.drawEllipse(QPointF(400, 300), 260, 70);
        // The painter must let go of the image before it is saved.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The format is named because a buffer has no file extension to derive it from.
        image.save(&buffer, "PNG");
        return bytes;
    }
};

QTEST_MAIN(TestRegisterPictures)
#include "tst_register_pictures.moc"
