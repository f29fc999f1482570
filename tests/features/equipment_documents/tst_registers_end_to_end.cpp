/*
 * Drives the equipment and ship-document registers through their widgets on device A, then checks
 * what reaches device B through the server. It is one long scenario whose steps feed each other:
 * the document saved first supplies the id the equipment item links to, and the copies taken right
 * after saving are later compared with B's records and used to open the edits. Data goes from form
 * to store, from there to an upload and a sync, and is read back through B's store and views. The
 * device pair and the temporary folder belong to the test object, so they outlive the views built
 * on the stores.
 */
#include "store/UploadService.h"
#include "SyncPair.h"

#include "app/ui/PillButton.h"
#include "features/equipment_documents/AddDocumentView.h"
#include "features/equipment_documents/AddEquipmentView.h"
#include "features/equipment_documents/DocumentDatabaseView.h"
#include "features/equipment_documents/DocumentDetailView.h"
#include "features/equipment_documents/EquipmentDatabaseView.h"
#include "model/Clock.h"
#include "model/JsonCoding.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Typed into the form and expected back from the store, the link menu, the CSV and device B.
const QString documentTitle = u"Certificate of Registry"_s;
const QString component = u"Watermaker"_s;

// A one-page PDF, as a scanner would give it.
QByteArray surveyPDF()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // Locals are destroyed in reverse order, so at the end of this block the painter finishes
        // the page first and the writer then completes the PDF. Returning from inside the block
        // could hand back bytes without the end of the document.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawText(QRect(0, 0, 4000, 1000), u"Certificate of Registry — Sea Breeze"_s);
    }
    return bytes;
}

// Searches the menus below the button, nested ones included, for an action whose text matches
// exactly, and returns the first. The result is null when nothing matches, so the caller checks it
// before triggering.
QAction *menuAction(QWidget *button, const QString &text)
{
    const QList<QMenu *> menus = button->findChildren<QMenu *>();
    for (QMenu *menu : menus) {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

QDate today()
{
    // The moment is moved into the clock's zone before its date is taken, as is done when the
    // saved expiry is read back. Otherwise the two could differ by a day: 23:30 UTC is already
    // tomorrow in a zone two hours ahead.
    return Clock::now().toTimeZone(Clock::timeZone()).date();
}

void pickDate(QCheckBox *toggle, QDateEdit *picker, const QDate &day)
{
    toggle->setChecked(true);
    picker->setDate(day);
    // setDate() signals only when the date differs from the one shown. The explicit emit delivers
    // the day even if the picker already stood on it; in the other case listeners may hear the
    // same day twice.
    emit picker->userDateChanged(day);
}

} // namespace

// The equipment and ship-document registers from one device to another of the same account,
// through the real server: a document with its PDF, an item under warranty linked to it, both
// registers exported in their three formats, the document's file previewed on the second device,
// then the warranty switched off and the file removed on the first, which the second follows.
class TestRegistersEndToEnd : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot before the scenario, and a skip or failure here keeps the scenario
    // from running.
    void initTestCase()
    {
        // Fixes the default locale so that formatting based on it does not follow the machine the
        // test runs on.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Leaves before the pair's devices are used, since the next step dereferences device A.
        if (!m_pair.start(u"chief@example.com"_s))
            return m_pair.skipOrFail();
        // A sends its files and removes stored objects itself, as the application does.
        m_pair.a->store->setCloudClient(m_pair.a->client.get());
        QVERIFY(m_files.isValid());
    }

    void documentAndEquipmentExportedSyncedAndChanged()
    {
        // The two views on A stay open to the end: the edits in the last part go through the same
        // objects that created the records.
        AppViewModel &storeA = *m_pair.a->store;
        DocumentDatabaseView documents(storeA);
        documents.resize(1200, 700);
        documents.show();

        // --- The document, expiring in 30 days, with its PDF ------------------------------------
        const QString pdfPath = m_files.filePath(u"registry.pdf"_s);
        // Kept for the comparison on device B. A PDF carries its creation time, so calling
        // surveyPDF() a second time could give different bytes.
        const QByteArray pdf = surveyPDF();
        {
            // The file object lives in its own block, so it is flushed and closed before the form
            // is given the path.
            QFile out(pdfPath);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size());
        }
        QTest::mouseClick(documents.addButton(), Qt::LeftButton);
        // A QPointer becomes null when its object is deleted. That lets the wait after Save accept
        // either outcome, a form that is hidden or one that is destroyed, without touching a
        // dangling pointer.
        QPointer<AddDocumentView> documentForm = qobject_cast<AddDocumentView *>(documents.formSheet());
        QVERIFY2(documentForm, "\"Add Document\" did not open the form");
        QTest::keyClicks(documentForm->titleField(), documentTitle);
        QTest::keyClicks(documentForm->numberField(), u"REG-1187"_s);
        QTest::keyClicks(documentForm->authorityField(), u"Coast Guard NVDC"_s);
        pickDate(documentForm->expiryDateSwitch(), documentForm->expiryDatePicker(), today().addDays(30));
        documentForm->acceptChosenFile(pdfPath);
        QCOMPARE(documentForm->fileError(), QString());
        QCOMPARE(documentForm->fileType(), DocFileType::pdf);
        QTest::mouseClick(documentForm->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!documentForm || !documentForm->isVisible());

        QCOMPARE(storeA.documents().size(), 1);
        // A copy, not a reference: the store's record loses its file path later, while this one
        // keeps the id, the expiry and the path needed to find the file on both devices and on the
        // server.
        const ShipDocument document = storeA.documents().constFirst();
        QCOMPARE(document.title, documentTitle);
        QVERIFY(document.expiryDate);
        // The stored expiry is a moment, so it is turned back into a calendar day in the clock's
        // zone; its time of day is not checked.
        QCOMPARE(document.expiryDate->toTimeZone(Clock::timeZone()).date(), today().addDays(30));
        QCOMPARE(document.expiryStatus(), DocumentExpiryStatus::expiring);
        // After saving, the record must name a file and no longer hold the bytes itself.
        QVERIFY2(!document.filePath.isEmpty() && !document.fileData, "the PDF did not reach its file");

        // --- The item, under warranty, linked to the document ------------------------------------
        EquipmentDatabaseView equipment(storeA);
        equipment.resize(1200, 700);
        equipment.show();
        equipment.presentAdd();
        QPointer<AddEquipmentView> itemForm = qobject_cast<AddEquipmentView *>(equipment.formSheet());
        QVERIFY2(itemForm, "\"Add Equipment\" did not open the form");
        QTest::keyClicks(itemForm->componentField(), component);
        QTest::keyClicks(itemForm->makeField(), u"Spectra"_s);
        pickDate(itemForm->warrantyStartSwitch(), itemForm->warrantyStartPicker(), today().addDays(-10));
        pickDate(itemForm->warrantyExpirySwitch(), itemForm->warrantyExpiryPicker(), today().addDays(355));
        // value(0) gives a null action for an empty menu instead of reading past the end, so the
        // check below can report it. The store holds a single document at this point, so the first
        // entry must be that one.
        QAction *link = itemForm->linkMenuButton()->menu()->actions().value(0);
        QVERIFY2(link && link->text() == documentTitle, "the link menu does not offer the document");
        link->trigger();
        QCOMPARE(itemForm->linkedDocumentIDs(), QList<QUuid> {document.id});
        QTest::mouseClick(itemForm->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!itemForm || !itemForm->isVisible());
        QCOMPARE(storeA.equipment().size(), 1);
        // Copied for the same reason as the document: it is compared with B's record and later
        // handed to requestEdit().
        const EquipmentItem item = storeA.equipment().constFirst();
        QCOMPARE(item.component, component);
        QVERIFY(item.warrantyStart && item.warrantyExpiry);
        QCOMPARE(item.documentIDs, QList<QUuid> {document.id});

        // --- Both registers in their three formats, from their Export menus ---------------------
        {
            ExportsIntoFolder exports;
            // The order of these two loops fixes the indices used below: 0 to 2 are the equipment
            // register as CSV, Excel CSV and PDF, and 3 to 5 the documents in the same order. Two
            // registers times three formats gives the six expected names. The casts give the list
            // a single element type.
            for (QWidget *screen : {static_cast<QWidget *>(&equipment), static_cast<QWidget *>(&documents)}) {
                QWidget *button = screen->findChild<ui::PillButton *>(
                    screen == &equipment ? u"equipmentExport"_s : u"documentExport"_s);
                QVERIFY2(button, "a register has no Export button");
                for (const QString &format : {u"Export CSV"_s, u"Export for Excel (.csv)"_s, u"Export PDF"_s}) {
                    QAction *action = menuAction(button, format);
                    QVERIFY2(action, qPrintable(u"no \"%1\" in an Export menu"_s.arg(format)));
                    action->trigger();
                }
            }
            QCOMPARE(exports.proposed.size(), 6);
            QVERIFY2(!equipment.findChild<QMessageBox *>() && !documents.findChild<QMessageBox *>(),
                "an export reported a failure");
            const QString equipmentCSV = QString::fromUtf8(exports.waitFor(exports.proposed[0]));
            QVERIFY2(equipmentCSV.contains(component) && equipmentCSV.contains(u"Spectra"_s), qPrintable(equipmentCSV));
            // These three bytes are the UTF-8 byte order mark, by which Excel recognises the
            // encoding; the plain CSV is checked only for its contents.
            QVERIFY(exports.waitFor(exports.proposed[1]).startsWith("\xEF\xBB\xBF"));
            QVERIFY(!exports.waitFor(exports.proposed[2], "%PDF").isEmpty());
            const QString documentCSV = QString::fromUtf8(exports.waitFor(exports.proposed[3]));
            QVERIFY2(documentCSV.contains(documentTitle) && documentCSV.contains(u"REG-1187"_s), qPrintable(documentCSV));
            QVERIFY(exports.waitFor(exports.proposed[4]).startsWith("\xEF\xBB\xBF"));
            QVERIFY(!exports.waitFor(exports.proposed[5], "%PDF").isEmpty());
        }

        // --- Device B: both records, and the PDF in the document's preview ----------------------
        // Saving started the upload; awaiting one more makes sure the object is there.
        run(storeA.uploads().uploadShipDocumentFile(document, storeA.currentStorageUserKey()));
        // The upload is awaited before this sync, so the path that B receives already names a
        // stored object.
        QCOMPARE(m_pair.syncAThenB(), QString());
        AppViewModel &storeB = *m_pair.b->store;
        const std::optional<ShipDocument> documentOnB = SyncPair::findByID(storeB.documents(), document.id);
        QVERIFY2(documentOnB, "the document did not reach device B");
        QCOMPARE(documentOnB->documentNumber, u"REG-1187"_s);
        QVERIFY(SyncPair::sameMoment(document.expiryDate, documentOnB->expiryDate));
        // Both devices must use the same file name, because the object on the server is addressed
        // by it.
        QCOMPARE(documentOnB->filePath, document.filePath);
        const std::optional<EquipmentItem> itemOnB = SyncPair::findByID(storeB.equipment(), item.id);
        QVERIFY2(itemOnB, "the equipment item did not reach device B");
        QVERIFY(SyncPair::sameMoment(item.warrantyExpiry, itemOnB->warrantyExpiry));
        QCOMPARE(itemOnB->documentIDs, QList<QUuid> {document.id});

        EquipmentDatabaseView equipmentB(storeB);
        // This view is never shown; its model must already hold the row once the view is
        // constructed.
        QCOMPARE(equipmentB.model().rowCount(), 1);
        DocumentDatabaseView documentsB(storeB);
        documentsB.resize(1200, 700);
        documentsB.show();
        QCOMPARE(documentsB.model().rowCount(), 1);
        documentsB.openDetail(*documentOnB);
        auto *detail = qobject_cast<DocumentDetailView *>(documentsB.detailSheet());
        QVERIFY2(detail, "the document's detail did not open on device B");
        // Compares the whole file with the bytes generated at the start. There is no wait, so the
        // sheet must have the file as soon as it is open.
        QCOMPARE(detail->fileBytes(), std::optional(pdf));
        QCOMPARE(detail->previewKind(), u"pdf"_s);
        detail->reject();

        // --- A switches the warranty off and removes the file; B follows ------------------------
        equipment.requestEdit(item);
        // Points the same QPointer at the new sheet, so the wait after Save works as it did when
        // adding.
        itemForm = qobject_cast<AddEquipmentView *>(equipment.formSheet());
        QVERIFY2(itemForm, "editing did not open the form");
        // Start and expiry have separate switches, and both must go off: device B is later checked
        // for the absence of both dates.
        itemForm->warrantyStartSwitch()->setChecked(false);
        itemForm->warrantyExpirySwitch()->setChecked(false);
        QTest::mouseClick(itemForm->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!itemForm || !itemForm->isVisible());
        QVERIFY(!storeA.equipment().constFirst().warrantyExpiry);

        documents.requestEdit(document);
        documentForm = qobject_cast<AddDocumentView *>(documents.formSheet());
        QVERIFY2(documentForm, "editing did not open the document form");
        // The edit form must start with the file attached; otherwise removing it would prove
        // nothing.
        QVERIFY(documentForm->hasFile());
        documentForm->removeFile();
        QTest::mouseClick(documentForm->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!documentForm || !documentForm->isVisible());
        QVERIFY(storeA.documents().constFirst().filePath.isEmpty());
        // Looks the file up by the path in the earlier copy, since the stored record no longer has
        // one.
        QVERIFY2(!storeA.attachments().loadAttachmentFile(
                     document.filePath, u"ship_documents"_s, storeA.currentStorageUserKey()),
            "the removed file is still on device A");

        // The uploaded copy goes from the server too.
        const QString object = storeA.storageObjectPrefix(storeA.currentStorageUserKey()) + u'/'
            + JsonValues::uuidText(document.id) + u'/' + document.filePath;
        // Saving does not wait for the server's copy to be deleted, so the download is repeated
        // for up to five seconds until it returns an error. The object's name is the account
        // prefix, the document's id and the file name, joined by slashes.
        QTRY_VERIFY2_WITH_TIMEOUT(run(m_pair.b->client->downloadFile(u"ship_documents"_s, object)).error,
            "the removed file's object is still on the server", 5000);

        // This second sync has to carry cleared values: B already holds the dates and the path, so
        // a field merely left out would keep its old content there.
        QCOMPARE(m_pair.syncAThenB(), QString());
        const EquipmentItem itemAfter = *SyncPair::findByID(storeB.equipment(), item.id);
        QVERIFY2(!itemAfter.warrantyStart && !itemAfter.warrantyExpiry, "the warranty is still on for device B");
        // Switching the warranty off must leave the link to the document alone, just as removing
        // the file leaves the document and its title.
        QCOMPARE(itemAfter.documentIDs, QList<QUuid> {document.id});
        const ShipDocument documentAfter = *SyncPair::findByID(storeB.documents(), document.id);
        QVERIFY2(documentAfter.filePath.isEmpty(), "the document still names its file on device B");
        QCOMPARE(documentAfter.title, documentTitle);
    }

private:
    SyncPair m_pair;
    // The folder and the PDF in it are deleted together with the test object.
    QTemporaryDir m_files;
};

// The generated .moc has to be included after the class, because a Q_OBJECT class declared in a
// .cpp file has no header from which its meta-object code could be built.
QTEST_MAIN(TestRegistersEndToEnd)
#include "tst_registers_end_to_end.moc"
