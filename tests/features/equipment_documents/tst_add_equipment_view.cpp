/*
 * Runs the equipment form against the fixture's store and reads the outcome from the store, from
 * builtItem() or from the widgets. Each form borrows the fixture's store, so the fixture is
 * declared first and outlives it. Tests that call save() cover the path from field to stored item,
 * while builtItem() gives the item as the fields stand. Expected times come from the fixture's
 * fixed clock, not from the day of the run. The launcher of AttachmentOpener is static state, so
 * the test that replaces it also clears it.
 */
#include "EquipmentFixture.h"
#include "app/ui/PillButton.h"
#include "features/equipment_documents/AddEquipmentView.h"
#include "platform/gui/AttachmentOpener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

// The equipment form: what it saves for a new item and an edit, the warranty switches and the
// linked documents.
class TestAddEquipmentView : public QObject {
    Q_OBJECT

private slots:
    // Only the component is trimmed. A component of just spaces and tabs counts as empty and keeps
    // the button disabled, while the make is stored with its outer blanks, so trimming both fields
    // would fail here.
    void newItemTakesTheTrimmedComponentAndDefaults()
    {
        EquipmentFixture f;
        AddEquipmentView form(*f.store);
        QVERIFY(!form.isEditing());
        QCOMPARE(form.saveButton()->text(), u"Add"_s);
        QVERIFY(!form.historyButton());
        QVERIFY(!form.saveButton()->isEnabled());
        form.componentField()->setText(u" \t "_s);
        QVERIFY(!form.saveButton()->isEnabled());
        form.componentField()->setText(u"  Main Engine\t"_s);
        form.makeField()->setText(u"  Caterpillar\t"_s);
        QVERIFY(form.saveButton()->isEnabled());
        // A spy counts only signals emitted after it is made, so it has to exist before save()
        // runs.
        QSignalSpy accepted(&form, &QDialog::accepted);
        form.save();
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(f.store->equipment().size(), 1);
        const EquipmentItem item = f.store->equipment().constFirst();
        QCOMPARE(item.component, u"Main Engine"_s);
        QCOMPARE(item.make, u"  Caterpillar\t"_s);
        QCOMPARE(item.system, EquipmentSystem::other);
        QVERIFY(!item.isCritical);
        QVERIFY(!item.warrantyStart && !item.warrantyExpiry && !item.purchaseDate);
        QVERIFY(item.documentIDs.isEmpty());
        QCOMPARE(item.vesselID, f.vessel.id);
        QCOMPARE(item.dateAdded, EquipmentFixture::fixedNow());
    }

    // Spaces and tabs go from both ends, but trimming stops at any other character, and a line
    // break is one. Here the leading tab and space go and the very last space goes, while the
    // space before the final break stays.
    void blankTrimKeepsLineBreaks() { QCOMPARE(AddEquipmentView::blankTrimmed(u"\t a\nb \n "_s), u"a\nb \n"_s); }

    // With no vessel to own the item, save() neither stores it nor accepts the dialog, even though
    // the component is filled in.
    void newItemWithoutVesselSavesNothing()
    {
        EquipmentFixture f;
        f.store->setSelectedVesselID(std::nullopt);
        AddEquipmentView form(*f.store);
        form.componentField()->setText(u"Radar"_s);
        QSignalSpy accepted(&form, &QDialog::accepted);
        form.save();
        QCOMPARE(accepted.size(), 0);
        QVERIFY(f.store->equipment().isEmpty());
    }

    void editKeepsItsVesselWhateverIsSelected()
    {
        EquipmentFixture f;
        EquipmentItem item = f.item(u"Radar"_s, EquipmentSystem::navigation);
        item.purchaseDate = EquipmentFixture::fixedNow().addYears(-3);
        item.dateAdded = EquipmentFixture::fixedNow().addYears(-2);
        item.warrantyStart = EquipmentFixture::fixedNow().addYears(-1);
        f.add(item);
        // An edit takes its vessel from the item. With the selection cleared, a form that read the
        // selected vessel instead would have none to save under.
        f.store->setSelectedVesselID(std::nullopt);
        bool historyRan = false;
        AddEquipmentView form(*f.store, item, [&historyRan] { historyRan = true; });
        QCOMPARE(form.saveButton()->text(), u"Save"_s);
        QVERIFY(form.historyButton());
        QCOMPARE(form.componentField()->text(), u"Radar"_s);
        QVERIFY(form.warrantyStartSwitch()->isChecked());
        QVERIFY(!form.warrantyExpirySwitch()->isChecked());
        form.componentField()->setText(u"Radar 2"_s);
        form.warrantyStartSwitch()->setChecked(false);
        form.warrantyExpirySwitch()->setChecked(true); // on, no date picked: the moment of saving
        form.save();
        const EquipmentItem saved = f.store->equipment().constFirst();
        QCOMPARE(saved.component, u"Radar 2"_s);
        QCOMPARE(saved.vesselID, f.vessel.id);
        QVERIFY(saved.purchaseDate == item.purchaseDate);
        QCOMPARE(saved.dateAdded, item.dateAdded);
        QVERIFY(!saved.warrantyStart);
        QVERIFY(saved.warrantyExpiry == std::optional(EquipmentFixture::fixedNow()));
        // Saving must not run the history callback; the click on the history button further down
        // does.
        QVERIFY(!historyRan);

        AddEquipmentView again(*f.store, saved, [&historyRan] { historyRan = true; });
        QVERIFY(again.warrantyExpirySwitch()->isChecked());
        QCOMPARE(again.warrantyExpiryPicker()->date(), EquipmentFixture::fixedNow().date());
        again.historyButton()->click();
        QVERIFY(historyRan);
        QCOMPARE(f.store->equipment().constFirst().component, u"Radar 2"_s);
    }

    void warrantySwitchKeepsTheDateWhileOff()
    {
        EquipmentFixture f;
        AddEquipmentView form(*f.store);
        // The form has to be on screen for the isVisible() check below to mean anything: a child
        // of a window that was never shown reports false in every case.
        form.show();
        form.warrantyStartSwitch()->setChecked(true);
        QCOMPARE(form.warrantyStartPicker()->date(), EquipmentFixture::fixedNow().date());
        const QDate picked(2024, 3, 9);
        form.warrantyStartPicker()->setDate(picked);
        // Sent by hand with the same date, to stand in for a user's pick in the picker.
        emit form.warrantyStartPicker()->userDateChanged(picked);
        form.warrantyStartSwitch()->setChecked(false);
        QVERIFY(!form.warrantyStartPicker()->isVisible());
        // Switching on again must bring back 9 March 2024, not the clock's date that the first
        // switch-on gave.
        form.warrantyStartSwitch()->setChecked(true);
        QCOMPARE(form.warrantyStartPicker()->date(), picked);
        QCOMPARE(form.builtItem().warrantyStart->date(), picked);
    }

    void linkedDocumentsFollowStoreOrder()
    {
        EquipmentFixture f;
        const Vessel other = f.addVessel(u"Borealis"_s);
        const ShipDocument a = f.document(u"A manual"_s, f.vessel.id);
        const ShipDocument elsewhere = f.document(u"Elsewhere"_s, other.id);
        // With an empty title, displayName() falls back to the file name.
        ShipDocument c = f.document(QString(), f.vessel.id);
        c.fileName = u"wiring.pdf"_s;
        for (const ShipDocument &document : {a, elsewhere, c})
            f.store->collection<ShipDocument>().add(document);

        EquipmentItem item = f.item(u"Radar"_s);
        // No stored document has this id, so it stays in the item's id list without showing up in
        // linkedDocuments().
        const QUuid gone = QUuid::createUuid();
        item.documentIDs = {gone};
        f.add(item);
        f.store->setSelectedVesselID(other.id); // an edit offers its own vessel's documents
        AddEquipmentView form(*f.store, item);
        QCOMPARE(form.vesselDocuments().size(), 2);
        QCOMPARE(AddEquipmentView::displayName(c), u"wiring.pdf"_s);
        // Linked as c then a, yet listed as a then c, because the store received them in that
        // order.
        form.linkDocument(c);
        form.linkDocument(a);
        QCOMPARE(form.linkedDocuments().size(), 2);
        QCOMPARE(form.linkedDocuments().at(0).id, a.id);
        QCOMPARE(form.linkedDocuments().at(1).id, c.id);
        // With nothing left to link, the menu still holds one entry, a plain message, so a single
        // action does not mean that one document is on offer.
        QCOMPARE(form.linkMenuButton()->menu()->actions().size(), 1);
        QCOMPARE(form.linkMenuButton()->menu()->actions().constFirst()->text(), u"All documents are linked"_s);
        // The id list began with the missing id and then took c and a; removing c must leave the
        // other two in that order.
        form.unlinkDocument(c);
        // A link to a deleted document is kept and saved.
        QCOMPARE(form.builtItem().documentIDs, (QList<QUuid> {gone, a.id}));

        // A new item without a selected vessel offers every vessel's documents.
        f.store->setSelectedVesselID(std::nullopt);
        AddEquipmentView fresh(*f.store);
        QCOMPARE(fresh.vesselDocuments().size(), 3);
    }

    void openingByType()
    {
        EquipmentFixture f;
        QList<QUrl> launched;
        // Replaces the real opening of files with a list of the URLs, so the test can count the
        // launches and inspect their paths.
        AttachmentOpener::setLauncher([&launched](const QUrl &url) {
            launched.append(url);
            return true;
        });
        AddEquipmentView form(*f.store);
        ShipDocument pdf = f.document(u"Manual"_s, f.vessel.id);
        pdf.fileName = u"SCAN.PDF"_s;
        pdf.fileData = QByteArray("%PDF-1.4");
        form.openLinkedDocument(pdf);
        QCOMPARE(launched.size(), 1);
        // The opened file's name joins a prefix, the document's id in capitals without braces, and
        // the original name with its case kept. The id keeps two documents with the same file name
        // apart.
        const QString uid = pdf.id.toString(QUuid::WithoutBraces).toUpper();
        QCOMPARE(QFileInfo(launched.constFirst().toLocalFile()).fileName(), u"corvanta-doc-"_s + uid + u"-SCAN.PDF"_s);
        QCOMPARE(QFileInfo(launched.constFirst().toLocalFile()).absolutePath(),
            QFileInfo(AttachmentOpener::folder()).absoluteFilePath());

        // Present but empty bytes count as an attachment yet open nothing.
        ShipDocument empty = pdf;
        empty.fileData = QByteArray();
        QVERIFY(empty.hasAttachment());
        form.openLinkedDocument(empty);
        QCOMPARE(launched.size(), 1);

        // A stored file of the user's folder opens; a missing one does not.
        ShipDocument stored = f.document(u"Photo"_s, f.vessel.id);
        // Only a path is set, with no bytes. The first attempt finds no file and leaves the count
        // at 1; once the file is written under the same folder and user key, the same call raises
        // it to 2.
        stored.filePath = u"photo.png"_s;
        form.openLinkedDocument(stored);
        QCOMPARE(launched.size(), 1);
        QVERIFY(f.store->attachments().writeAttachmentFile(
            u"photo.png"_s, u"ship_documents"_s, f.store->currentStorageUserKey(), QByteArray("png")));
        form.openLinkedDocument(stored);
        QCOMPARE(launched.size(), 2);
        // The launcher refers to the local list, so it must not stay in place after this method
        // ends.
        AttachmentOpener::setLauncher({});
    }
};

QTEST_MAIN(TestAddEquipmentView)
#include "tst_add_equipment_view.moc"
