/*
 * Runs one guest through a sequence of stages on two devices, each stage building on the stores,
 * files and server rows the one before left behind. Data enters through the forms on device A,
 * passes from its store to the server by a sync and reaches device B's store by a second sync, so
 * the device that changed something has to sync first. Photo upload, photo removal and the
 * export's file choice go through static hooks, which the setup and the test fill and the cleanup
 * empties. Work that ends in the event loop is polled for with a time limit, while store changes
 * are checked at once.
 */
#include "SyncPair.h"
#include "store/UploadService.h"

#include "app/export/ExportFile.h"
#include "app/export/PdfAppend.h"
#include "app/widgets/PickedFile.h"
#include "features/guests/AddGuestDocumentView.h"
#include "features/guests/AddGuestView.h"
#include "features/guests/GuestDetailView.h"
#include "features/guests/GuestFiles.h"
#include "features/guests/GuestsView.h"
#include "platform/gui/PhotoImport.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString email = u"purser@example.com"_s;

// Looks the guest up afresh and returns a copy, so each check sees the store as it is now. The
// result is empty when the store has no such guest, which the checks after the deletion rely on.
std::optional<GuestProfile> guestOn(const AppViewModel &store, const QUuid &id)
{
    return SyncPair::findByID(store.guestProfiles(), id);
}

// Makes a document of exactly two pages, a number the page count of the exported PDF depends on.
// Ending the painter finishes the PDF in the buffer before the bytes are returned.
QByteArray twoPagePDF()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(100, 100, u"Passport, page 1"_s);
    writer.newPage();
    painter.drawText(100, 100, u"Passport, page 2"_s);
    painter.end();
    return bytes;
}

// Takes the path by value so that the coroutine keeps its own string while the removal is
// suspended; the hook that calls it has only a reference. The storage is borrowed and must outlive
// the request.
QCoro::Task<> removeWith(SupabaseStorage *storage, QString path)
{
    co_await storage->remove(path);
}

} // namespace

// A guest from start to finish on two devices of one account through the real server: device A
// adds a guest with a photo, dietary chips, a severe allergy and a passport PDF and exports the
// preferences PDF; device B syncs and has guest, photo and document file; B archives the
// document and A sees it; A deletes the guest and B loses it.
class TestGuestsEndToEnd : public QObject {
    Q_OBJECT
private slots:
    // The device pointers are set only after both devices could sign in; otherwise they stay null
    // and the setup returns before touching them.
    void initTestCase()
    {
        if (!m_pair.signIn(email))
            return m_pair.skipOrFail();
        a = m_pair.a.get();
        b = m_pair.b.get();
        a->store->setCloudClient(a->client.get());
        SupabaseStorage *photos = a->guestPhotos.get();
        // The hook is static and keeps a raw pointer to A's photo storage, which m_pair owns.
        // Bytes and path come by value, so they live in the coroutine until the upload ends.
        AddGuestView::setPhotoUploader([photos](QByteArray bytes, QString path) -> QCoro::Task<QString> {
            const QString type = u"image/jpeg"_s;
            const QString stored = co_await photos->upload(bytes, path, type);
            co_return stored;
        });
        GuestFiles::setPhotoRemover([photos](const QString &path) { removeWith(photos, path); });
    }
    // The hooks outlive the test function, yet the presenter refers to its local variables and the
    // other two to A's storage. Emptying them keeps a later call from reaching objects that are
    // gone.
    void cleanupTestCase()
    {
        AddGuestView::setPhotoUploader({});
        GuestFiles::setPhotoRemover({});
        ExportFile::setPresenter({});
    }

    void aGuestTravelsBetweenDevices()
    {
        AppViewModel &storeA = *a->store;
        Vessel vessel;
        vessel.name = u"Aurora"_s;
        storeA.addVessel(vessel);
        storeA.setSelectedVesselID(vessel.id);

        // --- A adds the guest with a photo, chips and a severe allergy -----------------------------
        AddGuestView form(storeA, std::nullopt);
        form.field(u"First name"_s)->setText(u"Charlotte"_s);
        // Typing sends key events and so also raises textEdited, while setText raises textChanged
        // alone; the two name fields cover both ways in.
        QTest::keyClicks(form.field(u"Last name"_s), u"Ashford"_s);
        form.toggleDietaryRestriction(GuestDietaryRestriction::glutenFree, true);
        form.toggleDietaryRestriction(GuestDietaryRestriction::pescatarian, true);
        // findText gives -1 for an unknown text, which would leave the box without a choice. A
        // changed wording therefore shows up only later, in the severity check on B.
        form.picker(u"SEVERITY"_s)->setCurrentIndex(form.picker(u"SEVERITY"_s)->findText(u"Severe / Anaphylaxis"_s));
        form.allergyInput()->setText(u"Peanuts"_s);
        form.addFoodAllergy();
        QImage picture(QSize(1200, 900), QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString picked = m_files.filePath(u"charlotte.png"_s);
        QVERIFY(picture.save(picked));
        form.acceptPhotoFile(picked);
        // The id is read before saving, since it is the key by which the guest is found in both
        // stores from here on.
        const QUuid guestID = form.guest().id;
        form.save();
        QTRY_VERIFY_WITH_TIMEOUT(guestOn(storeA, guestID).has_value(), 15000);
        const GuestProfile savedA = *guestOn(storeA, guestID);
        QVERIFY2(form.uploadError().isEmpty(), qPrintable(form.uploadError()));
        QVERIFY2(savedA.photoPath.startsWith(a->account + u'/'), qPrintable(savedA.photoPath));
        // Once saved, the profile refers to the photo by its path, which starts with the account's
        // own folder, and no longer carries the bytes.
        QVERIFY2(!savedA.photoData, "the photo did not reach its file");

        // --- A adds a passport PDF -------------------------------------------------------------
        const QString scan = m_files.filePath(u"passport.pdf"_s);
        {
            // The inner scope closes the file, so its content is written out before the form picks
            // it.
            QFile file(scan);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(twoPagePDF());
        }
        AddGuestDocumentView documentForm(storeA, savedA, std::nullopt);
        documentForm.fileRow()->pick(scan);
        documentForm.save();
        // Read from the store again because savedA was copied before the document existed.
        // constFirst needs a list that is not empty, so save() must have added the document by
        // now.
        const GuestDocument passport = guestOn(storeA, guestID)->documents.constFirst();
        QVERIFY(!passport.documentPath.isEmpty());
        // The file goes up before either device syncs, so it is on the server when B starts its
        // downloads.
        run(storeA.uploads().uploadGuestDocument(passport, storeA.currentStorageUserKey()));

        // --- A exports the preferences PDF with the passport appended --------------------------
        const QString exported = m_files.filePath(u"preferences.pdf"_s);
        QString proposed;
        // Answers in place of a file dialog: it notes the proposed name and hands back a fixed
        // path. The name is compared straight after exportPDF(), so the presenter must be called
        // within that call, whereas the file may come later.
        ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, std::function<void(const QString &)> done) {
            proposed = name;
            done(exported);
        });
        GuestDetailView pane(storeA, *guestOn(storeA, guestID), {}, {});
        pane.exportPDF();
        QCOMPARE(proposed, u"Guest Preferences — Charlotte Ashford.pdf"_s);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(exported), 10000);
        QFile written(exported);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Four pages in all: the last 2 are those of the passport, the other two come from the
        // export itself.
        QCOMPARE(PdfAppend(written.readAll()).pageCount(), 1 + 1 + 2);

        // --- Both synchronise; B has the guest, its photo and the document's file --------------
        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        b->syncNow();
        QCOMPARE(b->sync->syncError(), std::nullopt);
        QVERIFY2(b->downloadsDone(), "device B's downloads did not finish");
        // The && keeps the arrow from being used on an empty result while B has no guest yet. The
        // wait also asks for the photo's bytes, which come separately from the row.
        QTRY_VERIFY_WITH_TIMEOUT(guestOn(*b->store, guestID) && guestOn(*b->store, guestID)->photoData, 10000);
        const GuestProfile onB = *guestOn(*b->store, guestID);
        QCOMPARE(onB.displayName(), u"Charlotte Ashford"_s);
        // The lists are compared in order: gluten free was ticked before pescatarian.
        QCOMPARE(onB.food.dietaryRestrictions,
            (QList {GuestDietaryRestriction::glutenFree, GuestDietaryRestriction::pescatarian}));
        QCOMPARE(onB.allergies.severity, GuestAllergySeverity::severe);
        QCOMPARE(onB.allergies.foodAllergies, QStringList {u"Peanuts"_s});
        const std::optional<QImage> photoB = GuestFiles::photo(*b->store, onB);
        QVERIFY2(photoB, "device B shows no photo");
        // The 1200 x 900 picture arrives at half its size, still 4:3.
        QCOMPARE(photoB->size(), QSize(600, 450));
        QCOMPARE(onB.documents.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(GuestFiles::localDocumentPath(*b->store, onB.documents.first()).has_value(), 10000);

        // --- B archives the document from its menu; A sees it -----------------------------------
        GuestDetailView paneB(*b->store, onB, {}, {});
        // Locals go in reverse order, so the menu is deleted before paneB; a QObject deleted first
        // leaves its parent's children and is not deleted twice.
        std::unique_ptr<QMenu> menu(paneB.documentMenu(onB.documents.first(), &paneB));
        QAction *archive = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == u"Archive"_s)
                archive = action;
        }
        QVERIFY(archive);
        archive->trigger();
        QVERIFY(guestOn(*b->store, guestID)->documents.first().isArchived);
        // B syncs first to send its change; in the other order A would have nothing new to fetch.
        b->syncNow();
        QCOMPARE(b->sync->syncError(), std::nullopt);
        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        QVERIFY(guestOn(storeA, guestID)->documents.first().isArchived);

        // --- A deletes the guest; B loses it ----------------------------------------------------
        GuestsView list(storeA);
        list.select(*guestOn(storeA, guestID));
        list.requestDelete();
        QVERIFY(!guestOn(storeA, guestID));
        a->syncNow();
        QCOMPARE(a->sync->syncError(), std::nullopt);
        b->syncNow();
        QCOMPARE(b->sync->syncError(), std::nullopt);
        QVERIFY(!guestOn(*b->store, guestID));
    }

private:
    SyncPair m_pair;
    // Borrowed from m_pair, which owns both devices.
    SyncDevice *a = nullptr;
    SyncDevice *b = nullptr;
    // Holds the picture, the scan and the export; the folder is removed with the test object.
    QTemporaryDir m_files;
};

QTEST_MAIN(TestGuestsEndToEnd)
#include "tst_guests_end_to_end.moc"
