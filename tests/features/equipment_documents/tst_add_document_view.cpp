/*
 * Takes AddDocumentView through adding, editing and re-filing a ship's document against a real
 * store and real files in temporary folders. Tests fill the fields by code, pass a path to
 * acceptChosenFile() where the file panel would, call save(), and compare the store's record with
 * the file on disk. The form holds the picked bytes in memory and builtDocument() shows what would
 * be handed over; saving lets the store write them and keep just a path. One test opens the real
 * panel, because its subject is which window receives the key.
 */
#include "EquipmentFixture.h"
#include "app/ui/PillButton.h"
#include "features/equipment_documents/AddDocumentView.h"
#include "model/JsonCoding.h"
#include "platform/AttachmentStore.h"
#include "store/ShipDocuments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The document form: what Save hands over, the file checks, the vessel of a new and an edited
// document, and a stored file that is kept, replaced or detached.
class TestAddDocumentView : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // Stops the whole run on failure, because QVERIFY cannot be used in a function that
        // returns a value. The full path is returned, ready for acceptChosenFile().
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("could not write the test file");
        return file.fileName();
    }

    // A document stored through the store, its file in the user's "ship_documents" folder.
    static ShipDocument storedWithFile(EquipmentFixture &f, const QByteArray &bytes, const QString &name)
    {
        // Returns the store's record and not the local one: storing writes the bytes to a file,
        // and callers need the path that was given to it.
        ShipDocument document = f.document(u"Registration"_s, f.vessel.id);
        document.fileName = name;
        document.fileType = DocFileType::pdf;
        document.fileData = bytes;
        addShipDocument(*f.store, document);
        return f.store->documents().constLast();
    }

private slots:
    void canSave_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces and tabs") << u" \t  "_s << false;
        QTest::newRow("a word") << u"Permit"_s << true;
        // Only spaces and tabs are ignored when a title is judged, so a lone line break still
        // counts as one.
        QTest::newRow("a line break") << u"\n"_s << true;
    }

    void canSave()
    {
        QFETCH(QString, title);
        QFETCH(bool, expected);
        EquipmentFixture f;
        AddDocumentView form(*f.store);
        form.titleField()->setText(title);
        QCOMPARE(form.canSave(), expected);
        QCOMPARE(form.saveButton()->isEnabled(), expected);
        // Called directly, past the disabled button, so save() itself has to refuse an empty
        // title. The count of documents shows whether it did.
        form.save();
        QCOMPARE(f.store->documents().size(), expected ? 1 : 0);
    }

    void newDocumentWithATitleOnly()
    {
        EquipmentFixture f;
        AddDocumentView form(*f.store);
        // The title loses the spaces and tabs at its ends; the number below does not.
        form.titleField()->setText(u"  USCG Documentation \t"_s);
        form.numberField()->setText(u" 1234567 "_s);
        form.save();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(f.store->documents().size(), 1);
        const ShipDocument saved = f.store->documents().constFirst();
        QCOMPARE(saved.title, u"USCG Documentation"_s);
        QCOMPARE(saved.documentNumber, u" 1234567 "_s); // stored as typed
        QCOMPARE(saved.vesselID, f.vessel.id);
        // A category that was not chosen is stored as "other", and dates that were not ticked stay
        // absent.
        QCOMPARE(saved.category, DocumentCategory::other);
        QVERIFY(!saved.issueDate && !saved.expiryDate);
        QVERIFY(saved.fileName.isEmpty() && saved.filePath.isEmpty() && !saved.fileData);
        QCOMPARE(saved.dateAdded, EquipmentFixture::fixedNow());
    }

    void aTickedDateWithoutAPickIsTheOpeningMoment()
    {
        EquipmentFixture f;
        AddDocumentView form(*f.store);
        form.titleField()->setText(u"Survey"_s);
        form.issueDateSwitch()->setChecked(true);
        form.expiryDateSwitch()->setChecked(true);
        form.expiryDatePicker()->setDate(QDate(2027, 3, 4));
        emit form.expiryDatePicker()->userDateChanged(QDate(2027, 3, 4));
        // Builds the record without storing it, so the dates can be checked while the form is
        // still open.
        const ShipDocument built = form.builtDocument();
        QCOMPARE(built.issueDate, std::optional(EquipmentFixture::fixedNow()));
        // The picked day, at the time of day the form opened with.
        QCOMPARE(built.expiryDate, std::optional(QDateTime(QDate(2027, 3, 4), QTime(12, 0), Qt::UTC)));
        // Unticking drops the date even though the picker still holds the chosen day.
        form.expiryDateSwitch()->setChecked(false);
        QVERIFY(!form.builtDocument().expiryDate);
    }

    void newDocumentNeedsAVesselAnEditDoesNot()
    {
        EquipmentFixture f;
        ShipDocument stored = f.document(u"Insurance"_s, f.vessel.id);
        addShipDocument(*f.store, stored);
        // A new document takes its vessel from the store's selection, and here there is none.
        f.store->setSelectedVesselID(std::nullopt);

        AddDocumentView add(*f.store);
        add.titleField()->setText(u"Orphan"_s);
        add.save();
        QCOMPARE(f.store->documents().size(), 1);
        // Rejected is also the result a dialog starts with, so this shows that the form was not
        // accepted.
        QCOMPARE(add.result(), int(QDialog::Rejected)); // stays open, nothing stored

        // An edit keeps its own vessel, whatever is selected.
        const Vessel other = f.addVessel(u"Borealis"_s);
        f.store->setSelectedVesselID(other.id);
        // Passing a document makes this an edit: the fields start from the record, and saving
        // replaces it under the same ID.
        AddDocumentView edit(*f.store, stored);
        QCOMPARE(edit.titleField()->text(), u"Insurance"_s);
        edit.titleField()->setText(u"Hull Insurance"_s);
        edit.save();
        QCOMPARE(f.store->documents().constFirst().title, u"Hull Insurance"_s);
        QCOMPARE(f.store->documents().constFirst().vesselID, f.vessel.id);
    }

    void pickedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("type"); // DocFileType, when attached
        // The limit counts in decimal megabytes and includes its own value: 20,000,000 bytes are
        // attached, one more is refused.
        QTest::newRow("exactly the limit") << u"big.pdf"_s << qint64(20'000'000) << QString() << int(DocFileType::pdf);
        QTest::newRow("one byte more") << u"bigger.pdf"_s << qint64(20'000'001) << u"File is too large (max 20 MB)."_s
                                       << int(DocFileType::other);
        // The type follows from the extension, whatever its case. The files hold nothing but zero
        // bytes, so their content has no say in it.
        QTest::newRow("upper-case PDF") << u"SCAN.PDF"_s << qint64(10) << QString() << int(DocFileType::pdf);
        QTest::newRow("HEIC") << u"photo.heic"_s << qint64(10) << QString() << int(DocFileType::image);
        QTest::newRow("JPG") << u"photo.JPG"_s << qint64(10) << QString() << int(DocFileType::image);
        QTest::newRow("TIFF") << u"chart.tiff"_s << qint64(10) << QString() << int(DocFileType::image);
    }

    void pickedFiles()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, error);
        QFETCH(int, type);
        EquipmentFixture f;
        AddDocumentView form(*f.store);
        const QString path = m_dir.filePath(name);
        {
            // The inner block closes the file before the form reads it, and resize() gives it its
            // size without writing 20 MB.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(size));
        }
        form.acceptChosenFile(path);
        // Removed before the checks, so the size compared below comes from the bytes the form
        // holds and not from the disk. It also frees the space between rows.
        QFile::remove(path);
        QCOMPARE(form.fileError(), error);
        QCOMPARE(form.hasFile(), error.isEmpty());
        // A refused file leaves the type of a fresh form, "other", even though its name ends in
        // ".pdf".
        QCOMPARE(int(form.fileType()), type);
        if (form.hasFile()) {
            QCOMPARE(form.fileName(), name);
            QCOMPARE(form.fileData()->size(), size);
            QVERIFY(!form.fileCard()->isHidden());
        }
    }

    void unreadableAndEmptyFilesAttachNothing()
    {
        EquipmentFixture f;
        AddDocumentView form(*f.store);
        form.acceptChosenFile(writeFile(u"first.png"_s, "png bytes"));
        QVERIFY(form.hasFile());
        // A file that cannot be read sets the error but leaves the earlier choice alone.
        form.acceptChosenFile(m_dir.filePath(u"missing.pdf"_s));
        QVERIFY(form.fileError().startsWith(u"Could not read file: "_s));
        QCOMPARE(form.fileName(), u"first.png"_s); // the earlier file stays
        // An empty file attaches nothing and reports nothing. The error of the previous attempt is
        // cleared all the same, so the message always belongs to the latest choice.
        form.acceptChosenFile(writeFile(u"empty.pdf"_s, QByteArray()));
        QVERIFY(form.fileError().isEmpty());
        QCOMPARE(form.fileName(), u"first.png"_s);
        form.removeFile();
        QVERIFY(!form.hasFile());
        QCOMPARE(form.fileType(), DocFileType::other);
    }

    void newDocumentHandsItsBytesToTheStore()
    {
        EquipmentFixture f;
        AddDocumentView form(*f.store);
        form.titleField()->setText(u"Permit"_s);
        form.acceptChosenFile(writeFile(u"permit.pdf"_s, "%PDF-1.4 permit"));
        QCOMPARE(form.sizeText(2048), u"2 kB"_s);
        form.save();
        const ShipDocument saved = f.store->documents().constFirst();
        QCOMPARE(saved.fileName, u"permit.pdf"_s);
        QCOMPARE(saved.fileType, DocFileType::pdf);
        QVERIFY(!saved.filePath.isEmpty());
        // The record holds only the file's name; the folder and the user's storage key complete
        // the path when it is read back.
        QCOMPARE(f.store->attachments().loadAttachmentFile(
                     saved.filePath, u"ship_documents"_s, f.store->currentStorageUserKey()),
            std::optional(QByteArray("%PDF-1.4 permit")));
    }

    // The file panel is modal over the sheet: a Return typed while it is open never reaches the
    // sheet's Save (which saved the document without its file), and the file chosen with Return
    // in the panel is kept and saved.
    void returnInTheFilePanelKeepsTheFile()
    {
        EquipmentFixture f;
        AddDocumentView form(*f.store);
        form.titleField()->setText(u"Permit"_s);
        form.show();
        // Which window gets a key depends on real windows, so both the form and the panel must be
        // on screen before keys are sent.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.chooseFile();
        // The panel may be deleted when it closes. The QPointer then turns null, which the wait
        // further down accepts as closed.
        QPointer<QFileDialog> panel = form.findChild<QFileDialog *>();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // Sent to the window and not to a widget, so the key takes the usual way in, where a modal
        // panel can hold it back.
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        QVERIFY(f.store->documents().isEmpty());
        QVERIFY(form.isVisible());

        // This is the name of the input line in Qt's own file dialog; a native panel of the
        // platform would have no such child.
        auto *name = panel->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(name);
        name->setText(writeFile(u"permit.pdf"_s, "%PDF-1.4 permit"));
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(!panel || !panel->isVisible());
        // The same key on the same window now saves, which shows that it was the open panel that
        // stopped it before.
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        QCOMPARE(f.store->documents().size(), 1);
        const ShipDocument saved = f.store->documents().constFirst();
        QCOMPARE(saved.fileName, u"permit.pdf"_s);
        QVERIFY(!saved.filePath.isEmpty());
    }

    void anUnchangedStoredFileIsNotHandedOver()
    {
        EquipmentFixture f;
        const ShipDocument stored = storedWithFile(f, "%PDF-1.4 aaaa", u"reg.pdf"_s);
        QVERIFY(!stored.filePath.isEmpty() && !stored.fileData);
        AddDocumentView same(*f.store, stored);
        QVERIFY(same.hasFile()); // read back from the stored file
        // No bytes in the record tell the store that there is nothing to write, and the path stays
        // as it was.
        QVERIFY(!same.builtDocument().fileData);
        QCOMPARE(same.builtDocument().filePath, stored.filePath);

        // Another file of the same size is new content.
        AddDocumentView replaced(*f.store, stored);
        replaced.acceptChosenFile(writeFile(u"reg2.pdf"_s, "%PDF-1.4 bbbb"));
        QCOMPARE(replaced.builtDocument().fileData, std::optional(QByteArray("%PDF-1.4 bbbb")));
        replaced.save();
        // The new bytes are found under the old path: both files are PDFs, and the stored name is
        // made from the document's ID and the extension. Only the displayed name changes to
        // "reg2.pdf".
        QCOMPARE(f.store->attachments().loadAttachmentFile(
                     stored.filePath, u"ship_documents"_s, f.store->currentStorageUserKey()),
            std::optional(QByteArray("%PDF-1.4 bbbb")));
        QCOMPARE(f.store->documents().constFirst().fileName, u"reg2.pdf"_s);
    }

    void aStoredFileNotOnThisComputerIsKept()
    {
        EquipmentFixture f;
        ShipDocument document = f.document(u"Radio Licence"_s, f.vessel.id);
        document.fileName = u"licence.pdf"_s;
        document.fileType = DocFileType::pdf;
        // Names a file that is not in the user's folder, as with a record that came from another
        // computer.
        document.filePath = u"elsewhere.pdf"_s;
        addShipDocument(*f.store, document);
        AddDocumentView form(*f.store, document);
        QVERIFY(!form.hasFile());
        QVERIFY(!form.attachArea()->isHidden());
        // Saving with no file loaded must not be taken for a removal, or the record would lose a
        // file that exists elsewhere. Only removeFile() detaches one.
        form.save();
        const ShipDocument saved = f.store->documents().constFirst();
        QCOMPARE(saved.filePath, u"elsewhere.pdf"_s);
        QCOMPARE(saved.fileName, u"licence.pdf"_s);
        QCOMPARE(saved.fileType, DocFileType::pdf);
    }

    void removingTheFileDetachesIt()
    {
        EquipmentFixture f;
        const ShipDocument stored = storedWithFile(f, "%PDF-1.4 gone", u"old.pdf"_s);
        AddDocumentView form(*f.store, stored);
        form.removeFile();
        form.save();
        const ShipDocument saved = f.store->documents().constFirst();
        QVERIFY(saved.filePath.isEmpty());
        QVERIFY(saved.fileName.isEmpty());
        QCOMPARE(saved.fileType, DocFileType::other);
        // Saving deletes the file itself too, not just its mention in the record.
        QVERIFY(!f.store->attachments().loadAttachmentFile(
            stored.filePath, u"ship_documents"_s, f.store->currentStorageUserKey()));
    }

    void aFileThatCannotBeWrittenIsReportedAndKept_data()
    {
        QTest::addColumn<bool>("replacing");
        QTest::newRow("new document") << false;
        QTest::newRow("replacing the stored file") << true;
    }

    // The disk refuses the new file: the record keeps its earlier file and holds the new bytes,
    // the sheet stays open with the reason, and Save writes them once the disk takes them.
    void aFileThatCannotBeWrittenIsReportedAndKept()
    {
        QFETCH(bool, replacing);
        EquipmentFixture f;
        const QString user = f.store->currentStorageUserKey();
        std::optional<ShipDocument> stored;
        if (replacing)
            stored = storedWithFile(f, "%PDF-1.4 old", u"old.pdf"_s);
        // Something else where the file or, for a first file, the user's folder must go.
        const QString blocked = replacing ? f.folder.filePath(user + u"/ship_documents/"_s
                                                + JsonValues::uuidText(stored->id) + u".png"_s)
                                          : f.folder.filePath(user);
        // When replacing, a folder stands where the ".png" must go. For a new document a plain
        // file stands where the user's folder must go. The old file ends in ".pdf", so the
        // obstacle does not touch it.
        QVERIFY(replacing ? QDir().mkpath(blocked) : QFile(blocked).open(QIODevice::WriteOnly));

        // Without a stored document the optional is empty, and the form opens for a new one.
        AddDocumentView form(*f.store, stored);
        form.titleField()->setText(u"Registration"_s);
        form.acceptChosenFile(writeFile(u"scan.png"_s, "png bytes"));
        form.save();
        QVERIFY2(form.result() != QDialog::Accepted, "the sheet closed over a file that was not written");
        // The prefix is 21 characters long, so a longer text means that a reason follows it.
        QVERIFY2(form.fileError().startsWith(u"Could not save file: "_s) && form.fileError().size() > 21,
            qPrintable(form.fileError()));
        QCOMPARE(form.saveButton()->text(), u"Save"_s);
        // There is one record in both cases: a new document is already in the store although its
        // file is not, so the next save has to update it.
        QCOMPARE(f.store->documents().size(), 1);
        const ShipDocument kept = f.store->documents().constFirst();
        QCOMPARE(kept.filePath, stored ? stored->filePath : QString());
        // The record carries the bytes until they are on disk, so the failed write does not lose
        // them.
        QCOMPARE(kept.fileData, std::optional(QByteArray("png bytes")));
        if (stored)
            QCOMPARE(f.store->attachments().loadAttachmentFile(stored->filePath, u"ship_documents"_s, user),
                std::optional(QByteArray("%PDF-1.4 old")));

        QVERIFY(replacing ? QDir(blocked).removeRecursively() : QFile::remove(blocked));
        // The same form tries again without a new choice of file, now that the way is free.
        form.save();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(f.store->documents().size(), 1); // the same record, not a copy
        const ShipDocument saved = f.store->documents().constFirst();
        QCOMPARE(saved.id, kept.id);
        // The path now ends in ".png", after the new file, and the ID in front of it is the one
        // from the failed attempt.
        QCOMPARE(saved.filePath, JsonValues::uuidText(kept.id) + u".png"_s);
        // Once the file is written, the record drops its bytes and keeps just the path.
        QVERIFY(!saved.fileData);
        QCOMPARE(f.store->attachments().loadAttachmentFile(saved.filePath, u"ship_documents"_s, user),
            std::optional(QByteArray("png bytes")));
    }

    void reopeningShowsTheRecord()
    {
        EquipmentFixture f;
        ShipDocument document = f.document(u"Crew List"_s, f.vessel.id);
        document.category = DocumentCategory::crew;
        document.expiryDate = QDateTime(QDate(2026, 9, 1), QTime(8, 30), Qt::UTC);
        {
            // Typed into and then rejected in a block of its own: the change must die with this
            // form and not reach the record passed to it.
            AddDocumentView first(*f.store, document);
            first.titleField()->setText(u"typed and cancelled"_s);
            first.reject();
        }
        AddDocumentView second(*f.store, document);
        QCOMPARE(second.titleField()->text(), u"Crew List"_s);
        QCOMPARE(second.categoryPicker()->currentText(), u"Crew Document"_s);
        QVERIFY(second.expiryDateSwitch()->isChecked());
        QVERIFY(!second.issueDateSwitch()->isChecked());
        QCOMPARE(second.expiryDatePicker()->date(), QDate(2026, 9, 1));
        // The picker shows only the day, but the untouched date keeps its time: 08:30 comes back,
        // not midnight and not the clock's noon.
        QCOMPARE(second.builtDocument().expiryDate, document.expiryDate);
    }
};

// The form and the file panel are widgets, so this needs a full QApplication.
QTEST_MAIN(TestAddDocumentView)
#include "tst_add_document_view.moc"
