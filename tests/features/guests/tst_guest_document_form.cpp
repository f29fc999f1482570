/*
 * Opens AddGuestDocumentView on a store from GuestsFixture, works it through its own widgets and
 * reads the outcome from the form or the saved record. Passing std::nullopt gives a form for a new
 * document, passing a stored one gives edit mode. The tests that save look at the first document
 * of the first guest, so adding another guest or document to one of them means changing that
 * lookup.
 */
#include "GuestsFixture.h"
#include "app/ui/PillButton.h"
#include "app/widgets/OptionalDateField.h"
#include "app/widgets/PickedFile.h"
#include "features/guests/AddGuestDocumentView.h"
#include "model/GuestDocumentDefaults.h"
#include "store/AttachedDocuments.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Registers the enum as a meta-type, so that it can be a column type for addColumn() and QFETCH().
Q_DECLARE_METATYPE(GuestDocumentCategory)

// The document form: the expiry switch per category, edit mode, the picked file's checks and the
// record it builds.
class TestGuestDocumentForm : public QObject {
    Q_OBJECT

private slots:
    // QTest finds this table by the _data suffix and runs expiryDefaults() once per row, so a
    // category without a row here goes untested by it.
    void expiryDefaults_data()
    {
        QTest::addColumn<GuestDocumentCategory>("category");
        QTest::addColumn<bool>("expires");
        QTest::newRow("passport") << GuestDocumentCategory::passport << true;
        QTest::newRow("licence") << GuestDocumentCategory::driversLicense << true;
        QTest::newRow("visa") << GuestDocumentCategory::visa << true;
        QTest::newRow("insurance") << GuestDocumentCategory::insurance << true;
        QTest::newRow("medical") << GuestDocumentCategory::medical << false;
        QTest::newRow("waiver") << GuestDocumentCategory::waiver << false;
        QTest::newRow("watersports") << GuestDocumentCategory::watersportsCert << true;
        QTest::newRow("other") << GuestDocumentCategory::other << false;
    }

    void expiryDefaults()
    {
        QFETCH(GuestDocumentCategory, category);
        QFETCH(bool, expires);
        QCOMPARE(expiresByDefault(category), expires);
        GuestsFixture f;
        const GuestProfile guest = f.add(f.guest(u"Ann"_s));
        AddGuestDocumentView form(*f.store, guest, std::nullopt);
        form.expiryDate()->toggle()->setChecked(!expires); // the user's choice gives way to the category's
        // A new form starts on passport, so the detour through other makes the passport row see a
        // real change. In the medical row the switch is set on by hand, then goes off for other,
        // on for passport and off again for medical.
        form.setCategory(GuestDocumentCategory::other);
        form.setCategory(GuestDocumentCategory::passport);
        form.setCategory(category);
        QCOMPARE(form.expiryDate()->toggle()->isChecked(), expires);
        QCOMPARE(form.nameCaption(), category == GuestDocumentCategory::other ? u"Name"_s : u"Custom name (optional)"_s);
        // Edit mode: the category never moves the switch.
        GuestDocument stored;
        // The record gets no expiry date, so the switch starts off even for a visa, which would
        // expire in a new form.
        stored.category = category;
        AddGuestDocumentView edit(*f.store, guest, stored);
        QVERIFY(!edit.expiryDate()->toggle()->isChecked());
        edit.setCategory(GuestDocumentCategory::passport);
        QVERIFY(!edit.expiryDate()->toggle()->isChecked());
    }

    void newDocument()
    {
        GuestsFixture f;
        const GuestProfile guest = f.add(f.guest(u"Ann"_s));
        AddGuestDocumentView form(*f.store, guest, std::nullopt);
        QCOMPARE(form.fileRow()->button()->text(), u"Choose file…"_s);
        // Saved untouched, so the record shows the form's own defaults: passport, no issue date
        // and, as passports expire, a date five years after the fixture's clock.
        form.save();
        const GuestDocument saved = f.store->guestProfiles().constFirst().documents.constFirst();
        QCOMPARE(saved.category, GuestDocumentCategory::passport);
        QVERIFY(!saved.issueDate);
        QCOMPARE(saved.expiryDate, std::optional(GuestsFixture::fixedNow().addYears(5)));
        QVERIFY(!saved.hasAttachment());
    }

    void editKeepsTheFile()
    {
        GuestsFixture f;
        const GuestProfile guest = f.add(f.guest(u"Ann"_s));
        GuestDocument stored;
        stored.category = GuestDocumentCategory::visa;
        stored.documentData = QByteArray("%PDF-1.4");
        stored.documentName = u"visa.pdf"_s;
        stored.expiryDate = GuestsFixture::fixedNow().addDays(90);
        addGuestDocument(*f.store, stored, guest.id);
        // Read back from the store because the local copy has no documentPath, which the form and
        // the checks below need.
        const GuestDocument onDisk = f.store->guestProfiles().constFirst().documents.constFirst();
        AddGuestDocumentView form(*f.store, guest, onDisk);
        QCOMPARE(form.fileRow()->button()->text(), u"Replace file"_s);
        QCOMPARE(form.fileRow()->line(), u"Current: "_s + onDisk.documentPath);
        form.expiryDate()->toggle()->setChecked(false);
        form.field(u"Issuing body"_s)->setText(u" Home Office "_s);
        // The form still holds a copy that is not archived. Writing that whole copy back would
        // undo this change, so save() has to apply its edits to the record as it is stored now.
        setGuestDocumentArchived(*f.store, onDisk.id, true, guest.id); // meanwhile, elsewhere
        form.save();
        const GuestDocument saved = f.store->guestProfiles().constFirst().documents.constFirst();
        QCOMPARE(saved.id, onDisk.id);
        QCOMPARE(saved.documentPath, onDisk.documentPath);
        QCOMPARE(saved.documentName, u"visa.pdf"_s);
        QVERIFY(!saved.expiryDate);
        // The spaces at both ends stay: this field is not trimmed.
        QCOMPARE(saved.issuingBody, u" Home Office "_s);
        QVERIFY(saved.isArchived);
    }

    void pickedFiles()
    {
        GuestsFixture f;
        const GuestProfile guest = f.add(f.guest(u"Ann"_s));
        QTemporaryDir dir;
        AddGuestDocumentView form(*f.store, guest, std::nullopt);
        const QString good = dir.filePath(u"scan.pdf"_s);
        QFile file(good);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 scan");
        // Closing flushes the buffered bytes, so that pick() reads the whole file.
        file.close();
        form.fileRow()->pick(good);
        QCOMPARE(form.fileRow()->line(), u"scan.pdf"_s);
        // Too large: refused by size before reading; the earlier choice stays.
        const QString large = dir.filePath(u"large.pdf"_s);
        QFile big(large);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // One byte over 20,000,000, as the limit counts decimal megabytes. resize() sets the
        // length without the test writing that much data.
        QVERIFY(big.resize(20'000'001));
        big.close();
        form.fileRow()->pick(large);
        QCOMPARE(form.fileRow()->error(), u"File is too large (max 20 MB)."_s);
        QCOMPARE(form.fileRow()->fileName(), u"scan.pdf"_s);
        // Unreadable: the reason is shown.
        form.fileRow()->pick(dir.filePath(u"missing.pdf"_s));
        QVERIFY(form.fileRow()->error().startsWith(u"Could not read file: "_s));
        // Two picks have failed since scan.pdf was chosen; neither may clear that choice or block
        // saving.
        form.save();
        const GuestDocument saved = f.store->guestProfiles().constFirst().documents.constFirst();
        QCOMPARE(saved.documentName, u"scan.pdf"_s);
        QVERIFY(saved.documentPath.endsWith(u".pdf"_s));
    }
};

QTEST_MAIN(TestGuestDocumentForm)
#include "tst_guest_document_form.moc"
