/*
 * Drives AddGuestView against a fixture store, with the photo upload and the removal of cloud
 * photos replaced by hooks that init() installs before each test and cleanup() takes out again. An
 * upload notes its path in m_storage and then waits, so a test can look at the form while the
 * request is out, choose the outcome and call release(). Removed cloud paths collect in m_removed.
 * What was saved is read back from the store, as the first guest in it.
 */
#include "GuestsFixture.h"
#include "app/ui/PillButton.h"
#include "cloud/StorageError.h"
#include "features/guests/AddGuestView.h"
#include "features/guests/GuestFiles.h"
#include "store/AttachedDocuments.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QImageWriter>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroSignal>

using namespace Qt::Literals::StringLiterals;

// Stands in for the photo storage: every upload waits until the test releases it, then succeeds
// or fails as the test says.
class FakeStorage : public QObject {
    Q_OBJECT
public:
    // Filled in call order and before the wait, so uploads that have no answer yet are listed too.
    QStringList paths;
    int released = 0;
    // Read after the wait, so the value at the time of release() decides the outcome of every
    // upload then waiting.
    QString refuseWith; // an upload failure body; empty: success

    // One call answers all the uploads waiting at that moment. An upload started later needs
    // another call.
    void release() { emit releasing(); }

signals:
    void releasing();
};

namespace {

// The format is handed to the writer explicitly, so the content follows that argument and not the
// extension in the name. The file lives only as long as the temporary folder.
QString writePicture(const QTemporaryDir &dir, const QString &name, QSize size, const char *format = "png")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    QImageWriter writer(path, format);
    writer.write(image);
    return path;
}

} // namespace

// The guest form: its starting values, chips and allergens, the photo's size, the save's vessel
// and dates, and the order of photo uploads against a storage that answers when told.
class TestGuestForm : public QObject {
    Q_OBJECT

    FakeStorage m_storage;
    // Cloud paths handed to the photo remover, in call order.
    QStringList m_removed;

private slots:
    // QTest calls this before each test function and each data row. The storage object and the
    // list are members that live through the whole run, so what an earlier test left in them has
    // to be cleared here.
    void init()
    {
        m_storage.paths.clear();
        m_storage.refuseWith.clear();
        FakeStorage *storage = &m_storage;
        // Captures live in the function object and not in the coroutine frame, so the object that
        // was called must still exist when release() resumes an upload. The path is a by-value
        // parameter and is kept in the frame.
        AddGuestView::setPhotoUploader([storage](QByteArray, QString path) -> QCoro::Task<QString> {
            // A QCoro task runs at once up to its first suspension, so the path is listed as soon
            // as the uploader has been called, without a turn of the event loop.
            storage->paths.append(path);
            co_await qCoro(storage, &FakeStorage::releasing);
            if (!storage->refuseWith.isEmpty())
                throw StorageError::uploadFailed(403, storage->refuseWith);
            co_return path;
        });
        m_removed.clear();
        QStringList *removed = &m_removed;
        GuestFiles::setPhotoRemover([removed](const QString &path) { removed->append(path); });
    }
    void cleanup()
    {
        // Both hooks hold pointers to members of this test object, so they are replaced by empty
        // functions and not left installed after the test.
        AddGuestView::setPhotoUploader({});
        GuestFiles::setPhotoRemover({});
    }

    void newGuestStartsEmpty()
    {
        GuestsFixture f;
        AddGuestView form(*f.store, std::nullopt);
        const GuestProfile &guest = form.guest();
        QCOMPARE(guest.vesselID, f.vessel.id);
        QCOMPARE(form.picker(u"SPICE LEVEL"_s)->currentText(), u"Medium"_s);
        QCOMPARE(form.picker(u"SEVERITY"_s)->currentText(), u"None known"_s);
        QCOMPARE(form.picker(u"SWIM ABILITY"_s)->currentText(), u"Good"_s);
        QVERIFY(!form.saveButton()->isEnabled());
        QCOMPARE(form.saveButton()->text(), u"Add Guest"_s);
        // isHidden() reads the widget's own flag and so works on a form that was never shown,
        // where isVisible() would be false for every child.
        QVERIFY(form.removePhotoButton()->isHidden());
        form.field(u"Title"_s)->setText(u"Dr."_s);
        // QLineEdit emits textEdited for key events but not for setText(), so the title is entered
        // both ways; neither may enable the button.
        QTest::keyClicks(form.field(u"Title"_s), u"x"_s);
        QVERIFY(!form.saveButton()->isEnabled()); // a title alone does not name a guest
        // A single space is enough, as the first name is not trimmed for this check.
        QTest::keyClicks(form.field(u"First name"_s), u" "_s);
        QVERIFY(form.saveButton()->isEnabled());
    }

    void fieldsFollowTheirSwitches()
    {
        GuestsFixture f;
        GuestProfile guest = f.guest(u"Ann"_s);
        // Both texts are stored while their switches are off. The two switches work in opposite
        // directions: avoiding alcohol hides its field, being an experienced diver shows the
        // certification.
        guest.beverages.alcoholPreferences = u"Wine"_s;
        guest.watersports.divingCertification = u"PADI"_s;
        f.add(guest);
        AddGuestView form(*f.store, guest);
        // isVisible() is true only when the parents are shown as well, so the form has to be on
        // screen for these checks.
        form.show();
        QVERIFY(form.field(u"Alcohol preferences"_s)->isVisible());
        QVERIFY(!form.field(u"Diving certification"_s)->isVisible());
        form.toggle(u"Avoids alcohol"_s)->setChecked(true);
        form.toggle(u"Experienced diver"_s)->setChecked(true);
        QVERIFY(!form.field(u"Alcohol preferences"_s)->isVisible());
        QVERIFY(form.field(u"Diving certification"_s)->isVisible());
        QCOMPARE(form.field(u"Diving certification"_s)->text(), u"PADI"_s);
        form.save();
        const GuestProfile saved = f.store->guestProfiles().constFirst();
        QVERIFY(saved.beverages.avoidsAlcohol);
        QCOMPARE(saved.beverages.alcoholPreferences, u"Wine"_s); // hidden, kept
    }

    void chipsKeepPickOrder()
    {
        GuestsFixture f;
        AddGuestView form(*f.store, std::nullopt);
        form.toggleDietaryRestriction(GuestDietaryRestriction::keto, true);
        form.toggleDietaryRestriction(GuestDietaryRestriction::vegan, true);
        QCOMPARE(form.guest().food.dietaryRestrictions,
            (QList {GuestDietaryRestriction::keto, GuestDietaryRestriction::vegan}));
        // Taking a chip off and picking it again moves it to the end: keto, vegan becomes vegan,
        // and then vegan, keto.
        form.toggleDietaryRestriction(GuestDietaryRestriction::keto, false);
        form.toggleDietaryRestriction(GuestDietaryRestriction::keto, true);
        QCOMPARE(form.guest().food.dietaryRestrictions,
            (QList {GuestDietaryRestriction::vegan, GuestDietaryRestriction::keto}));
    }

    void allergens()
    {
        GuestsFixture f;
        GuestProfile stored = f.guest(u"Ann"_s);
        // Stored duplicates stay as they are when the form opens; the check for an allergen
        // already listed applies to new entries only.
        stored.allergies.foodAllergies = {u"Milk"_s, u"milk"_s, u"Milk"_s};
        AddGuestView form(*f.store, stored);
        form.allergyInput()->setText(u"  Peanuts\t "_s);
        bool saved = false;
        connect(&form, &QDialog::accepted, this, [&saved] { saved = true; });
        // Return in a QDialog normally presses the default button, so the input has to use up the
        // key itself or the sheet would be accepted.
        QTest::keyClick(form.allergyInput(), Qt::Key_Return); // adds; never saves the sheet
        QVERIFY(!saved);
        QCOMPARE(form.guest().allergies.foodAllergies.last(), u"Peanuts"_s);
        QVERIFY(form.allergyInput()->text().isEmpty());
        form.allergyInput()->setText(u"peanuts"_s); // listed already, whatever the case
        form.addFoodAllergy();
        form.allergyInput()->setText(u" \t"_s);
        form.addFoodAllergy();
        // Three stored entries plus Peanuts. The lower-case repeat and the blank entry add
        // nothing, yet both still clear the input.
        QCOMPARE(form.guest().allergies.foodAllergies.size(), 4);
        QVERIFY(form.allergyInput()->text().isEmpty());
        // Both exact copies go at once: Milk, milk, Milk, Peanuts becomes milk, Peanuts.
        form.removeFoodAllergy(u"Milk"_s); // exact spelling only
        QCOMPARE(form.guest().allergies.foodAllergies, (QStringList {u"milk"_s, u"Peanuts"_s}));
    }

    // The longer side is brought down to 600 and the other follows in proportion, whichever way
    // the picture lies. A picture already within 600 is not enlarged.
    void downscaledSizes_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("stored");
        QTest::newRow("landscape") << QSize(1200, 800) << QSize(600, 400);
        // The factor is 600 / 1000, and 333 * 0.6 = 199.8 is cut to 199, where rounding would give
        // 200.
        QTest::newRow("truncated") << QSize(1000, 333) << QSize(600, 199);
        QTest::newRow("small stays") << QSize(300, 200) << QSize(300, 200);
        QTest::newRow("portrait") << QSize(900, 1800) << QSize(300, 600);
    }

    void downscaledSizes()
    {
        QFETCH(QSize, original);
        QFETCH(QSize, stored);
        QImage image(original, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const std::optional<QByteArray> bytes = AddGuestView::downscaledJPEG(image);
        QVERIFY(bytes);
        // fromData() recognises several formats, so the size check alone would also pass for a
        // PNG; the leading bytes pin the format.
        QVERIFY(bytes->startsWith("\xFF\xD8"));
        QCOMPARE(QImage::fromData(*bytes).size(), stored);
    }

    // The rule in order: a vessel the store knows is kept, even when another one is selected;
    // otherwise the selected vessel is taken; with none selected, the first. Aurora is both the
    // selected and the first vessel, so the last row clears the selection to reach the third step.
    void saveRepairsTheVessel_data()
    {
        QTest::addColumn<int>("given"); // 0 the selected vessel's, 1 another vessel's, 2 unknown, 3 all zero
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("expected"); // 0 Aurora, 1 Borealis
        QTest::newRow("own vessel kept") << 1 << true << 1;
        QTest::newRow("unknown to selected") << 2 << true << 0;
        QTest::newRow("zero to selected") << 3 << true << 0;
        QTest::newRow("unknown to first, none selected") << 2 << false << 0;
    }

    void saveRepairsTheVessel()
    {
        QFETCH(int, given);
        QFETCH(bool, selected);
        QFETCH(int, expected);
        GuestsFixture f;
        const Vessel borealis = f.addVessel(u"Borealis"_s);
        GuestProfile guest = f.guest(u"Ann"_s);
        // A fresh random id belongs to no vessel, while QUuid() is the null id; the two are
        // separate cases because a check for null alone would miss the first.
        guest.vesselID = given == 1 ? borealis.id : given == 2 ? QUuid::createUuid() : given == 3 ? QUuid() : f.vessel.id;
        f.add(guest);
        if (!selected)
            f.store->setSelectedVesselID(std::nullopt);
        AddGuestView form(*f.store, guest);
        form.save();
        QCOMPARE(f.store->guestProfiles().constFirst().vesselID, expected == 1 ? borealis.id : f.vessel.id);
    }

    void datesAndEdit()
    {
        GuestsFixture f;
        GuestProfile guest = f.guest(u"Ann"_s);
        guest.dateOfBirth = GuestsFixture::fixedNow().addYears(-30);
        f.add(guest);
        AddGuestView form(*f.store, *f.store->collection<GuestProfile>().find(guest.id));
        QCOMPARE(form.saveButton()->text(), u"Save Changes"_s);
        QVERIFY(form.toggle(u"Date of Birth"_s)->isChecked());
        // Switching a date off must save an empty value and not leave the old one behind.
        form.toggle(u"Date of Birth"_s)->setChecked(false);
        form.toggle(u"Passport Expiry"_s)->setChecked(true);
        form.notesEditor(u"Notes"_s)->setPlainText(u"line one\nline two"_s);
        form.save();
        const GuestProfile saved = f.store->guestProfiles().constFirst();
        QVERIFY(!saved.dateOfBirth);
        QCOMPARE(saved.passportExpiry, std::optional(GuestsFixture::fixedNow())); // the moment the form opened
        QCOMPARE(saved.notes, u"line one\nline two"_s);
    }

    void editAppliesToTheStoredGuest()
    {
        GuestsFixture f;
        GuestProfile guest = f.guest(u"Ann"_s);
        guest.food.favoriteFoods = u"Sushi"_s;
        f.add(guest);
        AddGuestView form(*f.store, *f.store->collection<GuestProfile>().find(guest.id));
        form.field(u"Last name"_s)->setText(u"Lee"_s);
        // Meanwhile a sync brings a document and another device's change of another field.
        GuestDocument visa;
        visa.category = GuestDocumentCategory::visa;
        addGuestDocument(*f.store, visa, guest.id);
        // Fetched after the document was added: a copy taken earlier would not carry the visa, and
        // storing it could lose the document again.
        GuestProfile elsewhere = *f.store->collection<GuestProfile>().find(guest.id);
        elsewhere.food.favoriteFoods = u"Sushi, oysters"_s;
        f.store->updateGuestProfile(elsewhere);
        // The form was opened with Sushi and never touched that field, so only the last name may
        // be written over the newer record. Saving the form's whole copy would drop the visa and
        // put Sushi back.
        form.save();
        const GuestProfile saved = f.store->guestProfiles().constFirst();
        QCOMPARE(saved.lastName, u"Lee"_s);
        QCOMPARE(saved.documents.size(), 1);
        QCOMPARE(saved.food.favoriteFoods, u"Sushi, oysters"_s);
    }

    void photoUploads()
    {
        GuestsFixture f(u"6f1c0a9e-0000-4000-8000-0000000000aa"_s);
        // Uploads start only for a signed-in user; without this the picks below would end in an
        // error and no path would be listed.
        f.store->setAuthenticated(true);
        QTemporaryDir pictures;
        const QString first = writePicture(pictures, u"one.png"_s, QSize(1200, 800));
        const QString second = writePicture(pictures, u"two.png"_s, QSize(100, 100));
        GuestProfile guest = f.guest(u"Ann"_s);
        guest.photoPath = u"acct/OLD/old-photo.jpg"_s;
        f.add(guest);

        // Two picks: the first reply is dropped; Save waits for the second and stores its path.
        AddGuestView form(*f.store, *f.store->collection<GuestProfile>().find(guest.id));
        form.acceptPhotoFile(first);
        form.acceptPhotoFile(second);
        QCOMPARE(m_storage.paths.size(), 2);
        // Each pick gets its own object name, though guest and file type are the same, so a late
        // upload of the first picture cannot overwrite the second.
        QVERIFY(m_storage.paths[0] != m_storage.paths[1]);
        // The folder is named by the guest's id in upper case without braces. QUuid::toString()
        // gives lower case, hence toUpper().
        const QString prefix = f.store->storageObjectPrefix(f.store->currentStorageUserKey()) + u'/'
            + guest.id.toString(QUuid::WithoutBraces).toUpper() + u'/';
        QVERIFY(m_storage.paths[1].startsWith(prefix));
        QVERIFY(m_storage.paths[1].endsWith(u"-photo.jpg"_s));
        QVERIFY(form.isUploading());
        form.save();
        QVERIFY(form.isWaitingToSave());
        QVERIFY(!form.saveButton()->isEnabled());
        // While the upload is out the record keeps the old path and the old object is not removed.
        // Removing it first would leave the guest pointing at a missing photo if the upload then
        // failed.
        QCOMPARE(f.store->guestProfiles().constFirst().photoPath, u"acct/OLD/old-photo.jpg"_s);
        QVERIFY(m_removed.isEmpty());
        m_storage.release();
        // The waiting save goes on only once the upload has answered, so the check runs the event
        // loop until the new path is in the store.
        QTRY_COMPARE(f.store->guestProfiles().constFirst().photoPath, m_storage.paths[1]);
        QCOMPARE(m_removed, QStringList {u"acct/OLD/old-photo.jpg"_s});
        // The photo reached its file; the old cloud object is no longer named.
        QVERIFY(f.files->loadAttachmentFile(
            GuestFiles::photoFileName(guest.id), u"guest_photos"_s, f.store->currentStorageUserKey()));

        // A refusal keeps the photo locally and shows the reason; the path stays.
        m_storage.paths.clear();
        m_storage.refuseWith = u"{\"error\":\"denied\"}"_s;
        AddGuestView refused(*f.store, *f.store->collection<GuestProfile>().find(guest.id));
        refused.acceptPhotoFile(first);
        m_storage.release();
        QTRY_VERIFY(!refused.isUploading());
        // The 403 is put into words for the user; the raw body with its error text is not shown.
        QCOMPARE(refused.uploadError(), u"Photo upload failed: Your role in this account does not allow this."_s);
        // Taken from the store, as m_storage.paths was cleared and no longer holds the second
        // picture's path. The steps below compare against it.
        const QString kept = f.store->guestProfiles().constFirst().photoPath;
        refused.save();
        QCOMPARE(f.store->guestProfiles().constFirst().photoPath, kept);

        // Remove, then Cancel: nothing changes.
        AddGuestView cancelled(*f.store, *f.store->collection<GuestProfile>().find(guest.id));
        cancelled.removePhoto();
        cancelled.reject();
        QCOMPARE(f.store->guestProfiles().constFirst().photoPath, kept);
        // Still the single removal from the first save: neither the refused upload nor the
        // cancelled form added one.
        QCOMPARE(m_removed.size(), 1);
        QVERIFY(f.files->loadAttachmentFile(
            GuestFiles::photoFileName(guest.id), u"guest_photos"_s, f.store->currentStorageUserKey()));
        // Remove, then Save: the path and the local file go.
        AddGuestView removed(*f.store, *f.store->collection<GuestProfile>().find(guest.id));
        // Removing only changes the form. The stored path, the cloud object and the local file are
        // dealt with in save(), which is why Cancel above could leave all three alone.
        removed.removePhoto();
        removed.save();
        QVERIFY(f.store->guestProfiles().constFirst().photoPath.isEmpty());
        QCOMPARE(m_removed.last(), kept);
        QVERIFY(!f.files->loadAttachmentFile(
            GuestFiles::photoFileName(guest.id), u"guest_photos"_s, f.store->currentStorageUserKey()));
    }

    void photoThatCannotBeWrittenIsKeptAndReported()
    {
        GuestsFixture f;
        // A file where the photo folder should be: no photo can be written.
        QDir(f.folder.path()).mkpath(u"local"_s);
        // A plain file in the folder's place fails the write whatever rights the tests run with; a
        // read-only folder would not stop an administrator.
        QFile blocker(f.folder.filePath(u"local/guest_photos"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTemporaryDir pictures;
        QWidget owner;
        // The owner deletes the form, and the form is not used after save(). The message is
        // searched for in the whole tree below the owner, so it is found there whether it hangs on
        // the owner or on the form.
        auto *form = new AddGuestView(*f.store, std::nullopt, &owner);
        form->field(u"First name"_s)->setText(u"Ann"_s);
        form->acceptPhotoFile(writePicture(pictures, u"one.png"_s, QSize(40, 40)));
        form->save();
        const GuestProfile saved = f.store->guestProfiles().constFirst();
        // With no file to hold them, the bytes have to stay in the record itself, or the picture
        // would be lost.
        QVERIFY2(saved.photoData && !saved.photoData->isEmpty(), "the photo was dropped");
        QVERIFY(owner.findChild<QMessageBox *>(u"guestPhotoWriteError"_s));
    }

    void signedOutSendsNothing()
    {
        GuestsFixture f;
        QTemporaryDir pictures;
        AddGuestView form(*f.store, std::nullopt);
        form.acceptPhotoFile(writePicture(pictures, u"one.png"_s, QSize(40, 40)));
        // The uploader was not even called, so there is nothing to release here; the picture is
        // still taken into the form.
        QVERIFY(m_storage.paths.isEmpty());
        QCOMPARE(form.uploadError(), u"Photo upload failed: You must be signed in to manage files."_s);
        QVERIFY(form.guest().photoData);
        // Not a picture: nothing changes.
        const QString text = pictures.filePath(u"note.jpg"_s);
        // The name ends in .jpg but the content is text, so the refusal has to come from decoding
        // the file and not from its extension.
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        const QByteArray before = *form.guest().photoData;
        form.acceptPhotoFile(text);
        QCOMPARE(*form.guest().photoData, before);
    }
};

QTEST_MAIN(TestGuestForm)
#include "tst_guest_form.moc"
