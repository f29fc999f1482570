#include "features/vessels/ProfileForms.h"
#include "features/vessels/VesselProfileView.h"

#include "app/ui/PillButton.h"
#include "features/vessels/OperatingHistorySection.h"
#include "features/vessels/VesselPhoto.h"
#include "model/AccountMember.h"
#include "store/support/StoreFixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestVesselProfileView : public QObject {
    Q_OBJECT
private slots:
    // Every text field of the profile is on exactly one section.
    void everyFieldOnce()
    {
        VesselProfile profile(QUuid::createUuid());
        QList<ProfileForm::Field> all;
        for (ProfileSection section : allCases<ProfileSection>()) {
            if (section == ProfileSection::hours || section == ProfileSection::history)
                continue;
            ProfileForm form(section, profile);
            all += form.fields();
        }
        QCOMPARE(all.size(), 106);
        for (const ProfileForm::Field field : all)
            QCOMPARE(all.count(field), 1);
    }

    void editSaveAndSwitch()
    {
        StoreFixture f;
        const Vessel aurora = f.addVessel(u"Aurora"_s);
        const Vessel borealis = f.addVessel(u"Borealis"_s);
        f.store->setSelectedVesselID(aurora.id);
        VesselSettingsView screen(*f.store);
        QVERIFY(!screen.isDirty());
        QVERIFY(screen.saveButton()->isHidden());

        screen.selectSection(ProfileSection::dimensions);
        QLineEdit *loa = screen.form(ProfileSection::dimensions)->editorOf(&VesselProfile::loaFt);
        QVERIFY(loa);
        QTest::keyClicks(loa, u"42.7"_s);
        QVERIFY(screen.isDirty());
        QVERIFY(!screen.saveButton()->isHidden());
        screen.save();
        QVERIFY(!screen.isDirty());
        QCOMPARE(f.store->vesselProfile(aurora.id).loaFt, u"42.7"_s);

        // Unsaved edits of one vessel are dropped when another is selected.
        QTest::keyClicks(screen.form(ProfileSection::registration)->editorOf(&VesselProfile::mmsi), u"123"_s);
        QVERIFY(screen.isDirty());
        f.store->setSelectedVesselID(borealis.id);
        QVERIFY(!screen.isDirty());
        QCOMPARE(loa->text(), QString());
        QCOMPARE(screen.selectedSection(), ProfileSection::dimensions);
        f.store->setSelectedVesselID(aurora.id);
        QCOMPARE(loa->text(), u"42.7"_s);
        QCOMPARE(f.store->vesselProfile(aurora.id).mmsi, QString());
    }

    void viewOnlyCannotSave()
    {
        StoreFixture f;
        const Vessel aurora = f.addVessel(u"Aurora"_s);
        f.store->setSelectedVesselID(aurora.id);
        const QString userID = u"6f1c0a9e-0000-4000-8000-000000000001"_s;
        f.signIn(userID);
        AccountMember member;
        member.role = TeamRole::viewOnly;
        member.userId = QUuid::fromString(userID);
        f.store->setAccountMembers({member});
        VesselSettingsView screen(*f.store);
        // The fields take no typing that could never be saved.
        QLineEdit *fuel = screen.form(ProfileSection::capacities)->editorOf(&VesselProfile::fuelCapacityGal);
        QVERIFY(fuel->isReadOnly());
        QTest::keyClicks(fuel, u"500"_s);
        QVERIFY(!screen.isDirty());
        QVERIFY(screen.saveButton()->isHidden());
        QVERIFY(screen.history()->addButton()->isHidden());
        QVERIFY(screen.photoButton()->isHidden());
        screen.save();
        QCOMPARE(f.store->vesselProfile(aurora.id).fuelCapacityGal, QString());

        // Given the right, the same member types and saves.
        member.role = TeamRole::editor;
        f.store->setAccountMembers({member});
        QVERIFY(!fuel->isReadOnly());
        QTest::keyClicks(fuel, u"500"_s);
        QVERIFY(screen.isDirty());
    }

    void photoIsScaledAndReencoded_data()
    {
        QTest::addColumn<QSize>("picked");
        QTest::addColumn<QSize>("kept");
        QTest::newRow("large") << QSize(4000, 3000) << QSize(1600, 1200);
        QTest::newRow("tall") << QSize(1000, 2400) << QSize(667, 1600);
        QTest::newRow("small") << QSize(1200, 800) << QSize(1200, 800);
    }

    void photoIsScaledAndReencoded()
    {
        QFETCH(QSize, picked);
        QFETCH(QSize, kept);
        StoreFixture f;
        f.store->setSelectedVesselID(f.addVessel(u"Aurora"_s).id);
        VesselSettingsView screen(*f.store);
        QCOMPARE(screen.photoButton()->text(), u"Add Photo…"_s);
        QVERIFY(screen.removePhotoButton()->isHidden());

        QImage image(picked, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = f.folder.filePath(u"picked.png"_s);
        QVERIFY(image.save(path));
        QVERIFY(screen.choosePhotoFile(path));
        QVERIFY(screen.isDirty());
        QVERIFY(screen.profile().photoData);
        QVERIFY(screen.profile().photoData->startsWith("\xFF\xD8")); // JPEG
        QCOMPARE(QImage::fromData(*screen.profile().photoData).size(), kept);
        QCOMPARE(screen.photoButton()->text(), u"Replace…"_s);
        QVERIFY(!screen.removePhotoButton()->isHidden());
        QVERIFY(!screen.profile().photoPath);
    }

    void noPictureChangesNothing()
    {
        StoreFixture f;
        f.store->setSelectedVesselID(f.addVessel(u"Aurora"_s).id);
        VesselSettingsView screen(*f.store);
        const QString path = f.folder.filePath(u"notes.png"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        QVERIFY(!screen.choosePhotoFile(path));
        QVERIFY(!screen.choosePhotoFile(f.folder.filePath(u"missing.jpg"_s)));
        QVERIFY(!screen.isDirty());
        QVERIFY(!screen.profile().photoData);
    }

    // Saved, the photo is a file the screen reads back; removed and saved, the card stays empty
    // even though the file is still there.
    void photoSavedAndRemoved()
    {
        StoreFixture f;
        const Vessel aurora = f.addVessel(u"Aurora"_s);
        f.store->setSelectedVesselID(aurora.id);
        auto screen = std::make_unique<VesselSettingsView>(*f.store);
        QImage image(QSize(300, 200), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = f.folder.filePath(u"picked.jpg"_s);
        QVERIFY(image.save(path));
        QVERIFY(screen->choosePhotoFile(path));
        screen->save();
        QVERIFY(!screen->isDirty());
        const QString fileName = aurora.id.toString(QUuid::WithoutBraces).toLower() + u".jpg"_s;
        QCOMPARE(f.store->vesselProfile(aurora.id).photoPath, std::optional(fileName));
        QVERIFY(!f.store->vesselProfile(aurora.id).photoData);

        screen = std::make_unique<VesselSettingsView>(*f.store);
        QVERIFY(screen->photoFrame()->hasPhoto());
        QCOMPARE(screen->photoButton()->text(), u"Replace…"_s);
        screen->removePhoto();
        QVERIFY(!screen->photoFrame()->hasPhoto());
        QCOMPARE(screen->photoButton()->text(), u"Add Photo…"_s);
        QVERIFY(screen->removePhotoButton()->isHidden());
        QVERIFY(screen->isDirty());
        screen->save();

        screen = std::make_unique<VesselSettingsView>(*f.store);
        QVERIFY(!screen->photoFrame()->hasPhoto());
        QVERIFY(f.files->loadAttachmentFile(fileName, u"vessel_photos"_s, u"local"_s));
    }

    // A photo that cannot reach its file is kept in the working copy, the user is told, and
    // "Save changes" stays so that saving again tries once more.
    void photoWriteFailureIsShown()
    {
        StoreFixture f;
        const Vessel aurora = f.addVessel(u"Aurora"_s);
        f.store->setSelectedVesselID(aurora.id);
        VesselSettingsView screen(*f.store);
        QImage image(QSize(30, 20), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = f.folder.filePath(u"picked.jpg"_s);
        QVERIFY(image.save(path));
        QVERIFY(screen.choosePhotoFile(path));
        QTest::keyClicks(screen.form(ProfileSection::registration)->editorOf(&VesselProfile::homePort), u"Palma"_s);

        QFile blocker(f.folder.filePath(u"local"_s)); // a file where the user's folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot create the attachment folder"_s));
        screen.save();
        QVERIFY(screen.isDirty());
        QVERIFY(!screen.saveButton()->isHidden());
        QVERIFY(screen.findChild<QMessageBox *>(u"photoNotSavedAlert"_s));
        QVERIFY(screen.profile().photoData);
        const VesselProfile stored = f.store->vesselProfile(aurora.id);
        QCOMPARE(stored.homePort, u"Palma"_s);
        QVERIFY(!stored.photoPath);

        blocker.remove();
        screen.save();
        QVERIFY(!screen.isDirty());
        QVERIFY(f.store->vesselProfile(aurora.id).photoPath);
    }

    void historyAndMetersAgainstTheDirtyFlag()
    {
        StoreFixture f;
        const Vessel aurora = f.addVessel(u"Aurora"_s);
        f.store->setSelectedVesselID(aurora.id);
        VesselSettingsView screen(*f.store);
        screen.selectSection(ProfileSection::hours);
        f.store->setEngine2Hours(1234.5);
        QVERIFY(!screen.isDirty());

        screen.selectSection(ProfileSection::history);
        VesselHistoryEvent refit;
        refit.type = VesselHistoryEventType::refit;
        refit.title = u"Refit"_s;
        refit.cost = 12500;
        refit.currency = u"EUR"_s;
        screen.history()->saveEvent(refit);
        QVERIFY(screen.isDirty());
        QVERIFY(!screen.saveButton()->isHidden());
        screen.save();
        QCOMPARE(f.store->vesselProfile(aurora.id).operatingHistory, QList<VesselHistoryEvent>({refit}));

        screen.history()->deleteEvent(refit.id);
        QVERIFY(screen.isDirty());
    }
};

QTEST_MAIN(TestVesselProfileView)
#include "tst_vessel_profile_view.moc"
