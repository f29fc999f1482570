/*
 * Drives the compliance document form from code: a test sets fields or picks a file, calls save
 * and reads the document back from the store. A picked file enters the form's document as bytes.
 * After save the document has either a path and no bytes, or, when the write fails, the bytes and
 * no path. The last test covers the contact panel, which opens the form only when the member's
 * role allows it.
 */
#include "ContactsFixture.h"
#include "app/ui/PillButton.h"
#include "app/widgets/OptionalDateField.h"
#include "app/widgets/PickedFile.h"
#include "features/contacts/AddComplianceDocumentView.h"
#include "features/contacts/ContactDetailPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The compliance document form: its defaults, the file checks and what Add stores.
class TestComplianceDocument : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Makes a file of the given size, which resize fills with zero bytes. WriteOnly empties an
    // existing file, so tests can reuse a name in the shared folder. qFatal is used because
    // QVERIFY returns without a value and does not compile in a function that must return one.
    QString file(const QString &name, qint64 size)
    {
        QFile out(m_dir.filePath(name));
        if (!out.open(QIODevice::WriteOnly) || !out.resize(size))
            qFatal("could not write the test file");
        return out.fileName();
    }

private slots:
    void untouchedFormAddsAnInsuranceCertificate()
    {
        ContactsFixture f;
        const ShipContact vendor = f.add(f.contact(u"Vendor"_s));
        AddComplianceDocumentView form(*f.store, vendor);
        QCOMPARE(form.typePicker()->currentText(), u"Insurance Certificate"_s);
        QVERIFY(!form.issueDate()->toggle()->isChecked());
        QVERIFY(form.expiryDate()->toggle()->isChecked());
        // One year after the fixture's clock of 1 June 2026. The stored value checked below keeps
        // the time of day as well, 12:00 UTC.
        QCOMPARE(form.expiryDate()->picker()->date(), QDate(2027, 6, 1));
        QCOMPARE(form.fileRow()->button()->text(), u"Choose file…"_s);
        form.field(u"Issuing body"_s)->setText(u" Progressive "_s);
        form.save();
        const VendorComplianceDocument saved = f.store->contacts().constFirst().complianceDocuments.constFirst();
        QCOMPARE(saved.docType, VendorComplianceDocType::insuranceCertificate);
        // The spaces are stored as typed; save does not trim them.
        QCOMPARE(saved.issuingBody, u" Progressive "_s);
        QVERIFY(!saved.issueDate);
        QCOMPARE(saved.expiryDate, std::optional(ContactsFixture::fixedNow().addYears(1)));
        QVERIFY(saved.documentPath.isEmpty() && saved.documentName.isEmpty());
    }

    void files()
    {
        ContactsFixture f;
        const ShipContact vendor = f.add(f.contact(u"Vendor"_s));
        AddComplianceDocumentView form(*f.store, vendor);
        // The limit is inclusive: 20,000,000 bytes pass and one byte more is refused.
        form.fileRow()->pick(file(u"w9.pdf"_s, 20'000'000));
        QCOMPARE(form.fileRow()->fileName(), u"w9.pdf"_s);
        QCOMPARE(form.fileRow()->button()->text(), u"Replace file"_s);
        form.fileRow()->pick(file(u"huge.pdf"_s, 20'000'001));
        QCOMPARE(form.fileRow()->error(), u"File is too large (max 20 MB)."_s);
        QCOMPARE(form.fileRow()->fileName(), u"w9.pdf"_s); // the earlier choice stays
        form.fileRow()->pick(m_dir.filePath(u"missing.pdf"_s));
        QVERIFY(form.fileRow()->error().startsWith(u"Could not read file: "_s));

        AddComplianceDocumentView empty(*f.store, vendor);
        empty.fileRow()->pick(file(u"empty.pdf"_s, 0));
        QCOMPARE(empty.fileRow()->fileName(), u"empty.pdf"_s);
        QVERIFY(empty.builtDocument().documentName.isEmpty()); // no name without content
        QVERIFY(!empty.builtDocument().documentData);
    }

    void fileIsStoredByTheStore()
    {
        ContactsFixture f;
        const ShipContact vendor = f.add(f.contact(u"Vendor"_s));
        AddComplianceDocumentView form(*f.store, vendor);
        QFile out(m_dir.filePath(u"coi.pdf"_s));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("%PDF-1.4 coi");
        // QFile buffers what is written, so the file must be closed before the form reads it.
        out.close();
        form.fileRow()->pick(out.fileName());
        form.save();
        const VendorComplianceDocument saved = f.store->contacts().constFirst().complianceDocuments.constFirst();
        QCOMPARE(saved.documentName, u"coi.pdf"_s);
        QVERIFY(!saved.documentPath.isEmpty());
        // Once the file is stored under a path, the document no longer carries its bytes.
        QVERIFY(!saved.documentData);
    }

    // The disk refuses the file: the document is kept with its bytes, the sheet stays open with
    // the reason, and Add writes them into that document once the disk takes them.
    void aFileThatCannotBeWrittenIsReportedAndKept()
    {
        ContactsFixture f;
        const ShipContact vendor = f.add(f.contact(u"Vendor"_s));
        const QString user = f.store->currentStorageUserKey();
        // A folder cannot be created where a plain file has the same name, so the write fails
        // without a change of permissions.
        QFile blocker(f.folder.filePath(user)); // a file where the user's folder must go
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        AddComplianceDocumentView form(*f.store, vendor);
        form.fileRow()->pick(file(u"coi.pdf"_s, 64));
        form.save();
        QVERIFY2(form.result() != QDialog::Accepted, "the sheet closed over a file that was not written");
        QCOMPARE(form.fileRow()->error(),
            u"Could not save file: cannot create the folder "_s + f.folder.filePath(user + u"/vendor_compliance"_s));
        const VendorComplianceDocument kept = f.store->contacts().constFirst().complianceDocuments.constFirst();
        QVERIFY(kept.documentPath.isEmpty());
        QCOMPARE(kept.documentData, std::optional(QByteArray(64, '\0')));

        QVERIFY(blocker.remove());
        form.save();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const QList<VendorComplianceDocument> documents = f.store->contacts().constFirst().complianceDocuments;
        // The second save must complete the document kept by the first one, with the same id, and
        // not append another.
        QCOMPARE(documents.size(), 1);
        QCOMPARE(documents.constFirst().id, kept.id);
        QVERIFY(!documents.constFirst().documentData);
        // The document has let go of its bytes by now, so reading them through the attachments
        // shows that all 64 reached the disk.
        QCOMPARE(f.store->attachments().loadAttachmentFile(documents.constFirst().documentPath, u"vendor_compliance"_s, user),
            std::optional(QByteArray(64, '\0')));
    }

    void panelOpensTheFormWithTheRight()
    {
        ContactsFixture f;
        const ShipContact vendor = f.add(f.contact(u"Vendor"_s));
        AccountMember member;
        member.role = TeamRole::viewOnly;
        f.becomeMember(member);
        ContactDetailPanel panel(*f.store, vendor, {});
        // isHidden reads the button's own state; isVisible would be false for either role, as the
        // panel is never shown.
        QVERIFY(panel.findChild<QWidget *>(u"contactPanelAddDocument"_s)->isHidden());
        // Called directly to check that the method tests the right itself and does not rely on the
        // hidden button.
        panel.presentAddDocument();
        QVERIFY(!panel.documentSheet());
        member.role = TeamRole::editor;
        f.becomeMember(member);
        // The existing panel must follow the change of role without being rebuilt.
        QVERIFY(!panel.findChild<QWidget *>(u"contactPanelAddDocument"_s)->isHidden());
        panel.presentAddDocument();
        QVERIFY(panel.documentSheet());
    }
};

QTEST_MAIN(TestComplianceDocument)
#include "tst_compliance_document.moc"
