/*
 * Drives two signed-in devices through a real server, with the interface of device A as the input
 * and device B as the witness. The first test builds a vessel and its profile through A's views,
 * reading the store back after each step, then syncs A before B and compares what arrived. The
 * second test checks that a deletion confirmed on A takes the vessel's task and log away from B
 * too. Both tests share one pair of devices and whatever their stores hold by then, so each works
 * on a vessel of its own.
 */
#include "SyncPair.h"
#include "store/UploadService.h"

#include "app/AddVesselView.h"
#include "app/export/ExportFile.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "features/vessels/EditVesselView.h"
#include "features/vessels/HistoryEventEditSheet.h"
#include "features/vessels/HourMetersSection.h"
#include "features/vessels/ManageVesselsView.h"
#include "features/vessels/OperatingHistorySection.h"
#include "features/vessels/VesselProfileView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString email = u"captain@example.com"_s;

// Finds a vessel by name because the add form creates the vessel itself and the test does not know
// its id yet; later steps use the id.
std::optional<Vessel> named(const QList<Vessel> &vessels, const QString &name)
{
    return SyncPair::findFirst(vessels, [&](const Vessel &vessel) { return vessel.name == name; });
}

} // namespace

// A vessel and its profile from start to finish through the vessel screens of one device and the
// real server: added, edited and switched to in Manage Vessels, a meter set, the profile filled
// with a photo and a refit, saved and exported, then found on a second device of the same account;
// a second vessel deleted after the alert leaves the other device with its tasks and records.
class TestVesselsEndToEnd : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this once before the tests. When it skips or fails, neither test runs, so both may
    // use the device pointers without checking them.
    void initTestCase();
    // Runs after each test, also one that stopped at a failed check. The presenter set by the
    // export step captures that test's local variables by reference, so it must not outlive the
    // test.
    void cleanup() { ExportFile::setPresenter({}); }
    void vesselAndProfileReachTheOtherDevice();
    void aDeletedVesselLeavesTheOtherDevice();

private:
    SyncPair m_pair;
    // Borrowed from m_pair, which owns both devices; set once in initTestCase.
    SyncDevice *a = nullptr;
    SyncDevice *b = nullptr;
    // Holds the picked photo and the exported file, and is removed together with the test object.
    QTemporaryDir m_files;
};

void TestVesselsEndToEnd::initTestCase()
{
    if (!m_pair.signIn(email))
        return m_pair.skipOrFail();
    a = m_pair.a.get();
    b = m_pair.b.get();
    // A resolves its account and sends its photos itself, as the application does.
    a->store->setCloudClient(a->client.get());
}

// The steps build on each other: the vessel must exist before it can be edited and selected, and
// the profile must be saved before it is exported and synchronised.
void TestVesselsEndToEnd::vesselAndProfileReachTheOtherDevice()
{
    AppViewModel &storeA = *a->store;
    ManageVesselsView list(storeA);
    list.show();

    // --- Add "Aurora", edit it, switch to it ---------------------------------------------------
    list.addVessel();
    auto *add = list.findChild<AddVesselView *>();
    QVERIFY2(add, "\"Add vessel\" opened no form");
    add->nameField()->setText(u"Aurora"_s);
    add->typeField()->setText(u"Sailing yacht"_s);
    add->lengthField()->setText(u"42.7"_s);
    add->hoursField()->setText(u"1000"_s);
    QTest::mouseClick(add->addButton(), Qt::LeftButton);
    const std::optional<Vessel> added = named(storeA.vessels(), u"Aurora"_s);
    QVERIFY2(added, "the vessel was not added");
    QCOMPARE(added->lengthFeet, 42.7);

    list.edit(added->id);
    auto *edit = list.findChild<EditVesselView *>();
    QVERIFY2(edit, "edit opened no form");
    QCOMPARE(edit->lengthField()->text(), u"42.7"_s); // as stored
    edit->typeField()->setText(u"Motor yacht"_s);
    QTest::mouseClick(edit->saveButton(), Qt::LeftButton);
    // A copy taken after the edit. It does not follow later changes, so the meter check below
    // fetches the vessel from the store again.
    const Vessel aurora = *SyncPair::findByID(storeA.vessels(), added->id);
    QCOMPARE(aurora.type, u"Motor yacht"_s);
    QCOMPARE(aurora.lengthFeet, 42.7); // the untouched length stays unrounded

    list.switchTo(aurora.id);
    QCOMPARE(storeA.selectedVesselID(), std::optional(aurora.id));
    // Switching reloads the store for the user, which resolves the account again.
    QTRY_COMPARE_WITH_TIMEOUT(storeA.accountID(), a->account, 10000);

    // --- Meter, profile, photo and a refit, saved --------------------------------------------
    VesselSettingsView screen(storeA);
    screen.resize(1000, 760);
    screen.show();
    screen.selectSection(ProfileSection::hours);
    // Filling the field changes nothing in the store by itself; set() commits the reading. It
    // lands on the vessel record at once, not among the profile's unsaved changes, which is why
    // the screen must still be clean afterwards.
    screen.hourMeters()->field(HourMetersSection::engine2)->setText(u"1234.5"_s);
    screen.hourMeters()->set(HourMetersSection::engine2);
    QCOMPARE(SyncPair::findByID(storeA.vessels(), aurora.id)->engine2Hours, 1234.5);
    QVERIFY2(!screen.isDirty(), "a meter reading made the profile dirty");

    // Typed key by key, so the editors see real key events as they do from a user. Each editor is
    // looked up by the profile member it edits, which keeps the test independent of labels and
    // layout.
    QTest::keyClicks(screen.form(ProfileSection::registration)->editorOf(&VesselProfile::mmsi), u"366123456"_s);
    QTest::keyClicks(screen.form(ProfileSection::dimensions)->editorOf(&VesselProfile::loaFt), u"65.7"_s);
    QTest::keyClicks(
        screen.form(ProfileSection::generator1)->editorOf(&VesselProfile::gen1Make), u"Northern Lights"_s);
    // Larger than the stored photo may be: 2400 x 1600 comes back as 1600 x 1067, since 1600 *
    // 1600 / 2400 is 1066.7.
    QImage picture(QSize(2400, 1600), QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString picked = m_files.filePath(u"aurora.png"_s);
    QVERIFY(picture.save(picked));
    QVERIFY2(screen.choosePhotoFile(picked), "the picked photo was refused");

    screen.selectSection(ProfileSection::history);
    screen.history()->startAdd();
    HistoryEventEditSheet *sheet = screen.history()->openSheet();
    QVERIFY2(sheet, "\"Add Event\" opened no sheet");
    // findText gives -1 for a missing entry, which would clear the picker; the checks of type and
    // currency on device B would then fail.
    sheet->typePicker()->setCurrentIndex(sheet->typePicker()->findText(u"Refit"_s));
    sheet->titleField()->setText(u"Refit"_s);
    // Typed with a thousands separator; it has to arrive as the number 12500.
    sheet->costField()->setText(u"12,500"_s);
    sheet->currencyPicker()->setCurrentIndex(sheet->currencyPicker()->findText(u"EUR"_s));
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    QVERIFY(screen.isDirty());
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    QVERIFY2(!screen.isDirty(), "\"Save changes\" left unsaved changes");

    // Read back from the store, so the checks below see what was saved and not what the screen
    // still holds.
    const VesselProfile savedA = storeA.vesselProfile(aurora.id);
    QCOMPARE(savedA.mmsi, u"366123456"_s);
    // After saving, the record carries only the path; the image bytes have moved out of it into
    // the attachment file.
    QVERIFY2(savedA.photoPath && !savedA.photoData, "the photo did not reach its file");
    const QByteArray photoBytes = *storeA.attachments().loadAttachmentFile(
        *savedA.photoPath, u"vessel_photos"_s, storeA.currentStorageUserKey());
    QCOMPARE(QImage::fromData(photoBytes).size(), QSize(1600, 1067));

    // --- Export the profile -------------------------------------------------------------------
    const QString exported = m_files.filePath(u"profile.csv"_s);
    QString proposed;
    // Stands in for the save dialog. It calls done before returning, so the file can be read as
    // soon as exportCSV() comes back.
    ExportFile::setPresenter([&](QWidget *, const QString &name, const QString &, std::function<void(const QString &)> done) {
        proposed = name;
        done(exported);
    });
    screen.exportCSV();
    QCOMPARE(proposed, u"Aurora Vessel Profile.csv"_s);
    const QString csv = QString::fromUtf8(readFileBytes(exported));
    QVERIFY(csv.startsWith(u"Field,Value\n"_s));
    QVERIFY(csv.contains(u"\"MMSI\",\"366123456\""_s));
    // The reading is kept on the vessel, yet belongs in the profile's export.
    QVERIFY(csv.contains(u"\"Engine 2 Hours\",\"1234.5\""_s));

    // --- Both devices synchronise ------------------------------------------------------------
    // Saving started the photo's upload; awaiting one more makes sure it is there.
    run(storeA.uploads().uploadVesselPhoto(savedA, storeA.currentStorageUserKey()));
    // A goes first, because B can only fetch what A has already sent.
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    b->syncNow();
    QCOMPARE(b->sync->syncError(), std::nullopt);
    // The photo file arrives by a download of its own, so an error-free sync is not enough for the
    // file check below.
    QVERIFY2(b->downloadsDone(), "device B's downloads did not finish");

    const std::optional<Vessel> onB = SyncPair::findByID(b->store->vessels(), aurora.id);
    QVERIFY2(onB, "the vessel did not reach device B");
    QCOMPARE(onB->name, u"Aurora"_s);
    QCOMPARE(onB->type, u"Motor yacht"_s);
    QCOMPARE(onB->lengthFeet, 42.7);
    QCOMPARE(onB->engine2Hours, 1234.5);
    const VesselProfile profileB = b->store->vesselProfile(aurora.id);
    // The same id shows that B holds A's profile and not a fresh one made for the vessel.
    QCOMPARE(profileB.id, savedA.id);
    QCOMPARE(profileB.mmsi, u"366123456"_s);
    QCOMPARE(profileB.loaFt, u"65.7"_s);
    QCOMPARE(profileB.gen1Make, u"Northern Lights"_s);
    QCOMPARE(profileB.operatingHistory.size(), 1);
    const VesselHistoryEvent refit = profileB.operatingHistory.first();
    QCOMPARE(refit.type, VesselHistoryEventType::refit);
    QCOMPARE(refit.cost, std::optional(12500.0));
    QCOMPARE(refit.currency, u"EUR"_s);
    // Compared byte for byte with A's file: the photo must not be encoded again on its way.
    QCOMPARE(b->files->loadAttachmentFile(*savedA.photoPath, u"vessel_photos"_s, b->userID()),
        std::optional(photoBytes));

    // B's own screen shows the photo it downloaded.
    b->store->setSelectedVesselID(aurora.id);
    VesselSettingsView screenB(*b->store);
    QVERIFY2(screenB.photoFrame()->hasPhoto(), "device B's profile shows no photo");
}

void TestVesselsEndToEnd::aDeletedVesselLeavesTheOtherDevice()
{
    AppViewModel &storeA = *a->store;
    Vessel spare;
    spare.name = u"Borealis"_s;
    storeA.addVessel(spare);
    MaintenanceTask task;
    // The id exists from construction, so the task and the log can refer to the vessel without
    // reading it back.
    task.vesselID = spare.id;
    task.title = u"Antifouling"_s;
    storeA.addTask(task);
    ServiceLog log;
    log.vesselID = spare.id;
    log.taskTitle = u"Antifouling"_s;
    storeA.addServiceLog(log);
    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    // B must hold all three records first; otherwise their absence at the end would prove nothing.
    b->syncNow();
    QVERIFY2(SyncPair::findByID(b->store->vessels(), spare.id), "the second vessel did not reach device B");
    QVERIFY(SyncPair::findByID(b->store->tasks(), task.id));
    QVERIFY(SyncPair::findByID(b->store->logs(), log.id));

    ManageVesselsView list(storeA);
    list.askToDelete(spare.id);
    // askToDelete() returns with the alert still open, which lets the test look at the store
    // before answering.
    auto *alert = list.findChild<QMessageBox *>(u"deleteVesselAlert"_s);
    QVERIFY2(alert, "delete asked no question");
    QVERIFY(SyncPair::findByID(storeA.vessels(), spare.id)); // nothing goes before the answer
    // Found by role, so the wording of the button may change.
    QAbstractButton *remove = nullptr;
    for (QAbstractButton *button : alert->buttons()) {
        if (alert->buttonRole(button) == QMessageBox::DestructiveRole)
            remove = button;
    }
    QVERIFY(remove);
    remove->click();
    QVERIFY(!SyncPair::findByID(storeA.vessels(), spare.id));

    a->syncNow();
    QCOMPARE(a->sync->syncError(), std::nullopt);
    b->syncNow();
    QCOMPARE(b->sync->syncError(), std::nullopt);
    QVERIFY2(!SyncPair::findByID(b->store->vessels(), spare.id), "the deleted vessel stayed on device B");
    // Only the vessel was deleted by hand; its task and log have to follow on B as well.
    QVERIFY2(!SyncPair::findByID(b->store->tasks(), task.id), "the deleted vessel's task stayed on device B");
    QVERIFY2(!SyncPair::findByID(b->store->logs(), log.id), "the deleted vessel's record stayed on device B");
}

QTEST_MAIN(TestVesselsEndToEnd)
#include "tst_vessels_end_to_end.moc"
