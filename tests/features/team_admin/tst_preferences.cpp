/*
 * Drives the preferences window through its own widgets and checks what ends up in the user
 * defaults, the store and the view options. Each window test fills a PreferencesFixture with
 * defaults, vessels or members first and then calls open(), because the view takes its starting
 * state from what is there at that moment. Changes made to the sync status or the view options
 * afterwards must reach the open view by themselves. Two things go another way: the coordinate
 * rows call the formatter with no window, and one test opens the window through the Shell.
 */
#include "features/team_admin/PreferencesView.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "features/team_admin/ManageUsersView.h"
#include "features/team_admin/TeamAdminFeature.h"

#include "app/SyncStatus.h"
#include "app/ViewOptionsStore.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "model/Clock.h"
#include "model/CoordinateFormat.h"
#include "model/Coordinates.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "platform/UserDefaults.h"
#include "platform/UserKeyPrefix.h"
#include "store/support/StoreFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace {

// The fixture's signed-in user and the member record in usersSection both use this text, which is
// what makes that record the user's own.
const QString userID = u"5B0D3A3E-9F4C-4E0B-8B7E-2A9C3D4E5F60"_s;

// A preferences window on a private store, view options and sync state.
struct PreferencesFixture {
    // The order of the members matters. The view options are built on the defaults inside f, and
    // the view refers to the store, the options and the sync status, so it stands last and is
    // destroyed first.
    StoreFixture f {userID};
    ViewOptionsStore viewOptions {*f.defaults};
    SyncStatus sync;
    int closed = 0;
    std::unique_ptr<PreferencesView> view;

    // May be called again to see how a fresh window starts: the new view is built first, then
    // replaces and destroys the old one. The short duration lets a test wait for the save
    // confirmation to vanish, while a check straight after the save still finds it.
    void open()
    {
        view = std::make_unique<PreferencesView>(*f.store, [this] { ++closed; }, viewOptions, sync);
        view->setSavedDuration(50);
    }
};

// Collects every checked button instead of asking the group for one id, so an empty list plainly
// means that the stored value matches no segment.
QList<int> checkedSegments(ui::SegmentedControl *control)
{
    QList<int> ids;
    for (QAbstractButton *button : control->group()->buttons()) {
        if (button->isChecked())
            ids.append(control->group()->id(button));
    }
    return ids;
}

// Only the fields that usersSection varies are set; the rest keep their defaults. Text that is not
// a valid UUID would give a null id, and the record would then match nobody.
AccountMember member(const QString &user, bool owner, TeamRole role)
{
    AccountMember m;
    m.userId = QUuid::fromString(user);
    m.isOwner = owner;
    m.role = role;
    return m;
}

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name, which then runs once per row.
class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void dms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("latitude");
        QTest::addColumn<QString>("text");
        // The fraction 0.0089048 is 32.05728 seconds of arc, which rounds to 32.06 with no whole
        // minute.
        QTest::newRow("example latitude") << 26.0089048 << true << u"26°00'32.06\"N"_s;
        QTest::newRow("example longitude") << -79.4314156 << false << u"079°25'53.10\"W"_s;
        // 0.99999999 of a degree is 3599.999964 seconds. Rounding to two places gives 3600.00, so
        // the carry has to run through the minutes into the degrees and never print 60 seconds.
        QTest::newRow("carries into degrees") << 26.99999999 << true << u"27°00'00.00\"N"_s;
        // Here the fraction is 59.99999976 seconds, which rounds to 60.00 and becomes one full
        // minute; the degrees stay at 10.
        QTest::newRow("carries into minutes") << 10.0166666666 << true << u"10°01'00.00\"N"_s;
        // Zero belongs to the north and the east. Latitudes pad the degrees to two digits,
        // longitudes to three.
        QTest::newRow("zero latitude") << 0.0 << true << u"00°00'00.00\"N"_s;
        QTest::newRow("zero longitude") << 0.0 << false << u"000°00'00.00\"E"_s;
        // The sign only picks the letter; the magnitude is split, so half a degree gives 30
        // minutes and no minus sign.
        QTest::newRow("south") << -0.5 << true << u"00°30'00.00\"S"_s;
        // Rounding up reaches exactly 180 and stays east; it must not wrap round to the western
        // side.
        QTest::newRow("dateline") << 179.9999999 << false << u"180°00'00.00\"E"_s;
    }

    void dms()
    {
        QFETCH(double, value);
        QFETCH(bool, latitude);
        QFETCH(QString, text);
        QCOMPARE(formatCoordinateDMS(value, latitude), text);
    }

    void coordinateFormat()
    {
        PreferencesFixture p;
        p.f.defaults->setString(u"coordinateFormat"_s, u"feet"_s);
        p.open();
        // An unknown stored format: no button on, the decimal example.
        QVERIFY(!p.view->formatButton(0)->isChecked() && !p.view->formatButton(1)->isChecked());
        QCOMPARE(p.view->exampleText(), Coordinates::formatDecimalPair(26.0089, -79.4314, 4));
        // A click writes the setting at once; there is no separate save step to call.
        p.view->formatButton(1)->click();
        QCOMPARE(p.f.defaults->string(u"coordinateFormat"_s), u"dms"_s);
        // The decimal example shows four places, but this text needs the full example position:
        // 26.0089 alone would give 32.04 seconds, and only 26.0089048 gives 32.06.
        QCOMPARE(p.view->exampleText(), u"26°00'32.06\"N  079°25'53.10\"W"_s);
        p.view->formatButton(0)->click();
        QCOMPARE(p.f.defaults->string(u"coordinateFormat"_s), u"decimal"_s);
        QCOMPARE(p.view->exampleText(), Coordinates::formatDecimalPair(26.0089, -79.4314, 4));
    }

    void displayNameStoredAsTyped()
    {
        PreferencesFixture p;
        p.open();
        // The spaces around the name must survive, both in the store and in the defaults.
        // keyClicks sends real key events, so the field's own edit handling does the storing.
        QTest::keyClicks(p.view->displayNameField(), u" Kim "_s);
        QCOMPARE(p.f.store->displayName(), u" Kim "_s);
        const QString key = UserKeyPrefix::key(*p.f.defaults, u"user_display_name"_s);
        QCOMPARE(p.f.defaults->string(key), u" Kim "_s);
        p.view->displayNameField()->selectAll();
        QTest::keyClick(p.view->displayNameField(), Qt::Key_Backspace);
        // An optional equals a plain string only when it holds a value, so clearing the field has
        // to leave an empty name stored, not remove the key.
        QCOMPARE(p.f.defaults->string(key), QString());
    }

    void hiddenModules()
    {
        PreferencesFixture p;
        p.open();
        for (AppTab tab : PreferencesView::hideableModules())
            p.view->moduleBox(tab)->click();
        // The setting is one comma-separated string. Both lists are sorted before they are
        // compared, so the order of storing does not matter.
        QStringList stored = p.f.defaults->string(ViewOptionsStore::storageKey).value_or(QString()).split(u',');
        stored.sort();
        QStringList all;
        for (AppTab tab : PreferencesView::hideableModules())
            all.append(rawValue(tab));
        all.sort();
        QCOMPARE(stored, all);
        QVERIFY(p.viewOptions.isHidden(AppTab::pantry));
        for (AppTab tab : PreferencesView::hideableModules())
            p.view->moduleBox(tab)->click();
        // With every box ticked again the key must still exist and hold an empty string; a missing
        // key would yield the x and fail.
        QCOMPARE(p.f.defaults->string(ViewOptionsStore::storageKey).value_or(u"x"_s), QString());
        // A tab hidden elsewhere unticks its box.
        p.viewOptions.setHidden(AppTab::gmdss, true);
        QVERIFY(!p.view->moduleBox(AppTab::gmdss)->isChecked());
    }

    void equipmentWithoutVessels()
    {
        PreferencesFixture p;
        p.open();
        QCOMPARE(p.view->vesselMenu()->count(), 0);
        QVERIFY(!p.view->configVesselID());
        // The tests ask isHidden and not isVisible because this window is never shown, and
        // isVisible is false for every child of an unshown window.
        QVERIFY(p.view->equipmentControls()->isHidden());
        p.view->saveVesselConfig(); // nothing to save, nothing happens
        QVERIFY(!p.view->vesselConfigSaved());
    }

    void equipmentPreselectsAndSaves()
    {
        PreferencesFixture p;
        const Vessel first = p.f.addVessel(u"Aurora"_s);
        Vessel tender = p.f.addVessel(u"Tender"_s);
        // This only changes the local copy; the store learns of it through updateVessel below.
        tender.numberOfEngines = 9; // outside the segments
        tender.hasGenerator = true;
        tender.numberOfGenerators = 2;
        p.f.store->updateVessel(tender);

        // With no vessel selected the window falls back to the first one. The selection is cleared
        // explicitly so that this fallback is what gets tested.
        p.f.store->setSelectedVesselID(std::nullopt);
        p.open();
        QCOMPARE(p.view->configVesselID(), first.id);
        p.f.store->setSelectedVesselID(tender.id);
        p.open();
        QCOMPARE(p.view->configVesselID(), tender.id);
        QCOMPARE(p.view->vesselMenu()->currentText(), u"Tender"_s);
        // Nine engines match no segment, so none may be checked. Showing a nearest match would
        // make a later save look like the user's choice.
        QVERIFY(checkedSegments(p.view->enginesControl()).isEmpty());

        // Generator off hides the count but keeps it; the untouched engine count goes back as stored.
        p.view->generatorBox()->click();
        QVERIFY(p.view->generatorRow()->isHidden());
        p.view->hydraulicBox()->click();
        p.view->saveVesselConfig();
        const Vessel *saved = p.f.store->collection<Vessel>().find(tender.id);
        QCOMPARE(saved->numberOfEngines, 9);
        QCOMPARE(saved->hasGenerator, false);
        QCOMPARE(saved->numberOfGenerators, 2);
        QCOMPARE(saved->hasHydraulic, false);
        QCOMPARE(saved->name, u"Tender"_s);
        QVERIFY(p.view->vesselConfigSaved());
        QTRY_VERIFY(!p.view->vesselConfigSaved());

        // Picking another vessel reloads the drafts and drops the confirmation at once.
        p.view->enginesControl()->group()->button(2)->click();
        QCOMPARE(p.view->draftNumberOfEngines(), 2);
        p.view->saveVesselConfig();
        QVERIFY(p.view->vesselConfigSaved());
        p.view->selectVessel(first.id);
        QVERIFY(!p.view->vesselConfigSaved());
        QCOMPARE(p.view->draftNumberOfEngines(), first.numberOfEngines);
        // The tender keeps the 2 from its own save; loading the first vessel's drafts must not
        // write them to the tender.
        QCOMPARE(p.f.store->collection<Vessel>().find(tender.id)->numberOfEngines, 2);
    }

    void equipmentVesselGoneMeanwhile()
    {
        PreferencesFixture p;
        const Vessel vessel = p.f.addVessel(u"Aurora"_s);
        p.f.addVessel(u"Borealis"_s);
        p.open();
        p.view->selectVessel(vessel.id);
        // The view still has this vessel picked when it disappears. Saving must neither confirm
        // nor bring the deleted record back.
        p.f.store->deleteVessel(vessel.id);
        p.view->saveVesselConfig();
        QVERIFY(!p.view->vesselConfigSaved());
        QVERIFY(!p.f.store->collection<Vessel>().find(vessel.id));
    }

    void usersSection_data()
    {
        QTest::addColumn<bool>("hasMember");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<TeamRole>("role");
        QTest::addColumn<bool>("shown");
        // Ownership decides, not the role: an admin who is not the owner does not see the section,
        // while an owner with the editor role does. A user without any member record sees it too.
        QTest::newRow("no member record") << false << false << TeamRole::viewOnly << true;
        QTest::newRow("owner") << true << true << TeamRole::editor << true;
        QTest::newRow("admin, not owner") << true << false << TeamRole::admin << false;
        QTest::newRow("editor") << true << false << TeamRole::editor << false;
        QTest::newRow("view only") << true << false << TeamRole::viewOnly << false;
    }

    void usersSection()
    {
        QFETCH(bool, hasMember);
        QFETCH(bool, owner);
        QFETCH(TeamRole, role);
        QFETCH(bool, shown);
        PreferencesFixture p;
        if (hasMember)
            p.f.store->setAccountMembers({member(userID, owner, role)});
        p.open();
        QCOMPARE(!p.view->usersSection()->isHidden(), shown);
    }

    // The shell opens the window as its preferences sheet; its team button opens the team sheet.
    void openedByTheShell()
    {
        PreferencesFixture p;
        // The shared options are a second object on the same defaults. They must be reset before
        // the fixture, and with it those defaults, goes away at the end of the test.
        ViewOptionsStore::setShared(std::make_unique<ViewOptionsStore>(*p.f.defaults));
        QWidget window;
        Shell shell(*p.f.store, &window);
        TeamAdminFeature().registerWith(shell);
        QDialog *sheet = shell.openSheet(SheetName::preferences, {}, &window);
        QVERIFY(sheet);
        auto *view = sheet->findChild<PreferencesView *>();
        QVERIFY(view);
        view->manageUsers();
        QVERIFY(view->findChild<ManageUsersView *>());
        QVERIFY(shell.tabScreen(AppTab::admin));
        sheet->close();
        ViewOptionsStore::setShared(nullptr);
    }

    void syncLines()
    {
        // Two objects are in play: p.sync is the status the window displays, while p.f.sync counts
        // the full syncs requested through the store.
        PreferencesFixture p;
        p.open();
        QVERIFY(p.view->lastSyncedLabel()->isHidden());
        QVERIFY(p.view->syncErrorLabel()->isHidden());
        p.view->syncButton()->click();
        QCOMPARE(p.f.sync.fullSyncs, 1);

        p.sync.setSyncing(true);
        QVERIFY(!p.view->syncButton()->isEnabled());
        QCOMPARE(p.view->syncButton()->text(), u"Syncing…"_s);
        // Calls the method directly because a disabled button ignores click(), which would prove
        // nothing about syncNow itself. The count staying at 1 shows that a second request is
        // dropped while a sync runs.
        p.view->syncNow();
        QCOMPARE(p.f.sync.fullSyncs, 1);

        p.sync.setLastError(u"The cloud server ran into a problem.\nThe cloud server took too long to answer."_s);
        p.sync.setSyncing(false);
        QVERIFY(p.view->syncButton()->isEnabled());
        QCOMPARE(p.view->syncButton()->text(), u"Sync Now"_s);
        QVERIFY(!p.view->syncErrorLabel()->isHidden());
        QVERIFY(p.view->syncErrorLabel()->text().contains(u"The cloud server took too long to answer."_s));

        p.sync.setLastSyncDate(QDateTime::currentDateTime());
        QVERIFY(!p.view->lastSyncedLabel()->isHidden());
        QVERIFY(p.view->lastSyncedLabel()->text().startsWith(u"Last synced "_s));
    }

    // The stamp is UTC; the line gives the user's date and time, in the user's date style.
    void lastSyncedIsInTheUsersZone()
    {
        const QTimeZone zone(QByteArrayLiteral("Pacific/Auckland"));
        const QDateTime stamp(QDate(2026, 3, 14), QTime(23, 30), QTimeZone::utc());
        // Declared before the fixture so that the fixed time and zone cover the window's whole
        // life.
        const Clock::Override clock(stamp, zone);
        PreferencesFixture p;
        p.open();
        p.sync.setLastSyncDate(stamp);
        const QDateTime local = stamp.toTimeZone(zone); // 12:30 on the 15th
        // The same default locale builds the expected text, so the test does not depend on the
        // language of the machine.
        const QLocale locale;
        QCOMPARE(p.view->lastSyncedLabel()->text(),
            u"Last synced "_s + Formatting::mediumDate(stamp, locale, zone) + u", "_s
                + LocaleFormat::timeText(local.time(), locale));
        // Neither the year 2026 nor the time 12:30 contains 14, so only a wrong day could put it
        // there.
        QVERIFY(!p.view->lastSyncedLabel()->text().contains(u"14"_s)); // not the UTC day
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
