#include "features/vessels/ProfileForms.h"
#include "features/vessels/VesselProfileView.h"

#include "app/ui/PillButton.h"
#include "model/AccountMember.h"
#include "store/support/StoreFixture.h"

#include <QLineEdit>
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
        QTest::keyClicks(screen.form(ProfileSection::capacities)->editorOf(&VesselProfile::fuelCapacityGal), u"500"_s);
        QVERIFY(screen.isDirty());
        QVERIFY(screen.saveButton()->isHidden());
        screen.save();
        QCOMPARE(f.store->vesselProfile(aurora.id).fuelCapacityGal, QString());
    }
};

QTEST_MAIN(TestVesselProfileView)
#include "tst_vessel_profile_view.moc"
