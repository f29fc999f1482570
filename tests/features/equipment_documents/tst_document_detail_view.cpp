/*
 * Checks the document sheet and the full-screen image viewer, using documents whose bytes are held
 * in memory, stored as files or absent. A view gets the fixture's store and one document, picks
 * its preview from the type and the bytes it can load, and is then driven through its methods, its
 * buttons or mouse events. Some documents are never added to the store, which the views accept;
 * the test of live updates adds its document first, since it relies on changes made through the
 * store. The presenter of ExportFile is static and is put back after use.
 */
#include "EquipmentFixture.h"
#include "app/export/ExportFile.h"
#include "features/equipment_documents/DocumentDetailView.h"
#include "features/equipment_documents/FullScreenImageView.h"
#include "store/ShipDocuments.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The document detail: the day count, the preview by file type, the zoom limits and Export File.
class TestDocumentDetailView : public QObject {
    Q_OBJECT

    static QByteArray png()
    {
        // Encodes a real picture, 40 by 20 pixels, because the image previews have to decode the
        // bytes, not just find some.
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
        // The sign chooses the wording: a negative count loses its minus and gains "ago". Only a
        // count of one takes the singular, so zero reads "0 days".
        QCOMPARE(DocumentDetailView::daysText(60), u"60 days"_s);
        QCOMPARE(DocumentDetailView::daysText(0), u"0 days"_s);
        QCOMPARE(DocumentDetailView::daysText(-1), u"1 day ago"_s);
    }

    void previewByType()
    {
        EquipmentFixture f;
        ShipDocument none = f.document(u"Nothing"_s, f.vessel.id);
        none.filePath = u"not-here.pdf"_s; // named, but not on this computer
        DocumentDetailView empty(*f.store, none);
        QCOMPARE(empty.previewKind(), u"none"_s);
        // The view is never shown, so isVisible() would be false for every child. isHidden() tells
        // whether the widget itself was hidden.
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
        // Twenty steps are more than the range holds, so the zoom has to stop exactly at its limit
        // instead of passing it.
        for (int i = 0; i < 20; ++i)
            imageView.zoomIn();
        QCOMPARE(imageView.zoom(), DocumentDetailView::maximumZoom);
        imageView.resetZoom();
        // One step out from the reset zoom gives 0.75; the later loop then runs into the lower
        // limit.
        imageView.zoomOut();
        QCOMPARE(imageView.zoom(), 0.75);
        for (int i = 0; i < 20; ++i)
            imageView.zoomOut();
        QCOMPARE(imageView.zoom(), DocumentDetailView::minimumZoom);
    }

    // The sheet shows the document as stored now: a file attached over it shows at once (not "No
    // file attached"), and a document deleted meanwhile closes the sheet.
    void showsTheStoredDocument()
    {
        EquipmentFixture f;
        ShipDocument document = f.document(u"Registry"_s, f.vessel.id);
        f.store->collection<ShipDocument>().add(document);
        DocumentDetailView sheet(*f.store, document);
        sheet.show();
        // Looks the labels up afresh on each call, because an update may replace them. Hidden
        // labels do not count, which is why the sheet is shown first.
        const auto shows = [&](const QString &text) {
            const QList<QLabel *> labels = sheet.findChildren<QLabel *>();
            return std::any_of(
                labels.cbegin(), labels.cend(), [&](const QLabel *l) { return l->isVisible() && l->text() == text; });
        };
        QVERIFY(shows(u"No file attached"_s));

        document.fileName = u"registry.png"_s;
        document.fileType = DocFileType::image;
        document.fileData = png();
        // The sheet is not told directly: the change reaches it through the store. The checks
        // follow without running the event loop, so the sheet has to refresh within this call.
        updateShipDocument(*f.store, document);
        QVERIFY(shows(u"registry.png"_s));
        QVERIFY(!shows(u"No file attached"_s));
        QCOMPARE(sheet.previewKind(), u"image"_s);
        QCOMPARE(sheet.document().fileName, u"registry.png"_s);

        deleteShipDocument(*f.store, *f.store->collection<ShipDocument>().find(document.id));
        QVERIFY(!sheet.isVisible());
    }

    void daysUntilExpiryRow()
    {
        EquipmentFixture f;
        ShipDocument document = f.document(u"x"_s, f.vessel.id);
        DocumentDetailView undated(*f.store, document);
        // Without an expiry date the row is not created at all, so the lookup gives null rather
        // than a hidden widget.
        QVERIFY(!undated.findChild<QWidget *>(u"daysUntilExpiry"_s));
        // Thirty hours back from the fixed clock falls on the previous calendar day, so the count
        // is -1 and the row reads "1 day ago".
        document.expiryDate = EquipmentFixture::fixedNow().addSecs(-30 * 3600);
        DocumentDetailView expired(*f.store, document);
        QWidget *row = expired.findChild<QWidget *>(u"daysUntilExpiry"_s);
        QVERIFY(row);
        bool found = false;
        for (QLabel *label : row->findChildren<QLabel *>())
            found = found || label->text() == u"1 day ago"_s;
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
        // Takes the place of the save dialog: it notes the proposed name and answers at once with
        // a path in the temporary folder, so the bytes are written before exportFile() returns.
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, auto done) {
            proposed = name;
            done(dir.filePath(u"out.pdf"_s));
        });
        view.exportFile();
        // Cleared before the checks, because a failing check leaves the method at once and the
        // presenter refers to its local variables.
        ExportFile::setPresenter({});
        // The slash becomes a hyphen and the leading dots go, so "../scan.pdf" is offered as
        // "-scan.pdf" and the name cannot lead to another folder.
        QCOMPARE(proposed, u"-scan.pdf"_s);
        QFile file(dir.filePath(u"out.pdf"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("%PDF-1.4"));
    }

    void editNeedsTheRight_data()
    {
        QTest::addColumn<int>("role"); // -1: no member
        QTest::addColumn<bool>("opens");
        QTest::newRow("no member") << -1 << true;
        QTest::newRow("editor") << int(TeamRole::editor) << true;
        QTest::newRow("view only") << int(TeamRole::viewOnly) << false;
    }

    void editNeedsTheRight()
    {
        QFETCH(int, role);
        QFETCH(bool, opens);
        EquipmentFixture f;
        // The row with -1 skips this block: with no membership in force, editing is open.
        if (role >= 0) {
            AccountMember member;
            member.role = TeamRole(role);
            f.becomeMember(member);
        }
        DocumentDetailView view(*f.store, f.document(u"No file"_s, f.vessel.id));
        view.findChild<QPushButton *>(u"documentEditDocument"_s)->click();
        QCOMPARE(view.editSheet() != nullptr, opens);
        if (view.editSheet())
            view.editSheet()->close();
        // Closing may clear the sheet only once events have run, so this waits. Otherwise the
        // second button could be judged by the first button's sheet. In the view-only row there is
        // no sheet and it passes at once.
        QTRY_VERIFY(!view.editSheet());
        view.findChild<QPushButton *>(u"documentEdit"_s)->click();
        QCOMPARE(view.editSheet() != nullptr, opens);
    }

    void fullScreenZoom()
    {
        EquipmentFixture f;
        ShipDocument picture = f.document(QString(), f.vessel.id);
        picture.fileType = DocFileType::image;
        picture.fileData = png();
        FullScreenImageView viewer(*f.store, picture);
        QVERIFY(viewer.hasImage());
        QCOMPARE(viewer.findChild<QLabel *>(u"fullScreenTitle"_s)->text(), u"Untitled Document"_s);
        QCOMPARE(viewer.percentText(), u"100%"_s);
        // Each step is 0.25, so three steps from 1.0 reach the floor of 0.25 and a fourth changes
        // nothing.
        for (int i = 0; i < 3; ++i)
            viewer.zoomOut();
        QCOMPARE(viewer.percentText(), u"25%"_s);
        viewer.zoomOut();
        QCOMPARE(viewer.zoom(), 0.25);
        viewer.resetView();
        // From 1.0, 28 steps of 0.25 add 7 and land exactly on the ceiling of 8.0.
        for (int i = 0; i < 28; ++i)
            viewer.zoomIn();
        QCOMPARE(viewer.percentText(), u"800%"_s);
        viewer.zoomIn();
        QCOMPARE(viewer.zoom(), 8.0);
        // The value given to pinch() is the new zoom, not a factor on the current one: from 8.0 a
        // factor of 0.1 would give 0.8, but the result is 0.1 raised to the floor. Likewise 12 is
        // cut to 8.0 and 1.5 shows as 150%.
        viewer.pinch(0.1);
        QCOMPARE(viewer.zoom(), 0.25);
        viewer.pinch(12);
        QCOMPARE(viewer.zoom(), 8.0);
        viewer.pinch(1.5);
        QCOMPARE(viewer.findChild<QLabel *>(u"fullScreenPercent"_s)->text(), u"150%"_s);
    }

    void fullScreenDrag()
    {
        EquipmentFixture f;
        ShipDocument picture = f.document(u"Chart"_s, f.vessel.id);
        picture.fileType = DocFileType::image;
        picture.fileData = png();
        FullScreenImageView viewer(*f.store, picture);
        viewer.show();
        // The centred rectangle and the mouse positions depend on the canvas's final size, so the
        // window must be on screen before they are read.
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QWidget *canvas = viewer.canvas();
        const QRectF centred = viewer.imageRect();
        const QPoint start = canvas->rect().center();
        QTest::mousePress(canvas, Qt::LeftButton, {}, start);
        QTest::mouseMove(canvas, start + QPoint(6, 0));
        QCOMPARE(viewer.dragOffset(), QPointF()); // under the threshold
        // Once past the threshold, the whole distance from the press counts. The first 6 pixels
        // are not lost, so the offset is the full (40, 30).
        QTest::mouseMove(canvas, start + QPoint(40, 30));
        QCOMPARE(viewer.dragOffset(), QPointF(40, 30));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + QPoint(40, 30));
        // Release moves the running drag into the lasting offset and zeroes the drag. If both kept
        // the value, the picture would be shifted twice.
        QCOMPARE(viewer.offset(), QPointF(40, 30));
        QCOMPARE(viewer.dragOffset(), QPointF());
        QCOMPARE(viewer.imageRect(), centred.translated(40, 30));
        viewer.zoomIn();
        // The reset has to undo both the zoom step and the earlier drag to bring back the first
        // rectangle.
        viewer.resetView();
        QCOMPARE(viewer.imageRect(), centred);
        QCOMPARE(viewer.percentText(), u"100%"_s);
    }

    void fullScreenWithoutAFile()
    {
        EquipmentFixture f;
        ShipDocument missing = f.document(u"Gone"_s, f.vessel.id);
        missing.fileType = DocFileType::image;
        missing.filePath = u"not-here.png"_s;
        FullScreenImageView viewer(*f.store, missing);
        QVERIFY(!viewer.hasImage());
        // Zooming works on the number alone, so it goes on even with no picture to draw.
        viewer.zoomIn();
        QCOMPARE(viewer.percentText(), u"125%"_s);
    }

    void fullScreenOpensFromThePreview()
    {
        EquipmentFixture f;
        ShipDocument picture = f.document(u"Photo"_s, f.vessel.id);
        picture.fileType = DocFileType::image;
        picture.fileData = png();
        DocumentDetailView view(*f.store, picture);
        // The cast gives null both when no sheet was opened and when it is of another type, so one
        // check covers both.
        view.openFullScreen();
        QVERIFY(qobject_cast<FullScreenImageView *>(view.fullScreenSheet()));
    }
};

QTEST_MAIN(TestDocumentDetailView)
#include "tst_document_detail_view.moc"
