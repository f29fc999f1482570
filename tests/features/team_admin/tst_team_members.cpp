/*
 * Checks who may invite, edit and remove team members, how members are labelled and ordered, and
 * how the sheets behave when the store refuses a request. The tests build AccountMember values
 * with member(), put them into a StoreFixture's store and open a sheet on it, so the store's
 * member list is the state that rules, model and sheets share. Several tests replace that list
 * while a sheet is open, to see that the sheet follows it without losing its own entries. The
 * data-driven tests compare the plain functions in TeamRules with what the widgets show, so that
 * the two cannot drift apart.
 */
#include "store/TeamService.h"
#include "features/team_admin/EditAccountMemberView.h"
#include "features/team_admin/InviteUserView.h"
#include "features/team_admin/ManageUsersView.h"
#include "features/team_admin/TeamMembersModel.h"
#include "features/team_admin/TeamRules.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "store/support/StoreFixture.h"

#include <QAbstractItemModelTester>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The signed-in user's id as text, the form in which visibility() hands it to StoreFixture. The
// same test parses it into a QUuid for the member records, and the match between the two is what
// makes a record the current member.
const QString meID = u"5b0d3a3e-9f4c-4e0b-8b7e-2a9c3d4e5f60"_s;

// The default for user is evaluated at every call, so two members made without it get different
// user ids and neither is taken for the signed-in user by accident. Pass std::nullopt for someone
// invited who has no account yet. The id field is left to AccountMember's own default, and the
// tests that find members by id depend on it differing between members.
AccountMember member(const QString &name, TeamRole role = TeamRole::editor, bool owner = false,
    std::optional<QUuid> user = QUuid::createUuid())
{
    AccountMember m;
    m.name = name;
    m.role = role;
    m.isOwner = owner;
    m.userId = user;
    return m;
}

// The position from which visibility() looks at the cards. With none, somebody is signed in but no
// record in the member list carries that user id, which is a different case from viewOnly.
enum class Viewer { owner, admin, editor, viewOnly, none };

} // namespace

class TestTeamMembers : public QObject {
    Q_OBJECT
private slots:
    // The rows walk down the fallbacks for a label: the name first, then the invited address, then
    // the text the caller supplies.
    void labels_data()
    {
        QTest::addColumn<AccountMember>("member");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("rules");
        // The tags are part of the name on purpose: label and prompt must return them character
        // for character, neither escaped nor stripped.
        AccountMember named = member(u"Kim <b>Lee</b>"_s, TeamRole::admin);
        QTest::newRow("named admin") << named << u"Kim <b>Lee</b>"_s
                                     << u"Kim <b>Lee</b> will lose access immediately. This can't be undone."_s
                                     << u"Admin"_s << 0;
        AccountMember invited = member(QString(), TeamRole::viewOnly, false, std::nullopt);
        invited.invitedEmail = u"deck@example.com"_s;
        // Three overrides are stored, but inherit is no rule of its own, so crew and ism count and
        // tasks does not: the expected number is 2.
        invited.moduleOverrides = {{AppTabPermissionKey::crew, ModuleAccess::readOnly},
            {AppTabPermissionKey::ism, ModuleAccess::hidden}, {AppTabPermissionKey::tasks, ModuleAccess::inherit}};
        QTest::newRow("invited, two rules") << invited << u"deck@example.com"_s
                                            << u"deck@example.com will lose access immediately. This can't be undone."_s
                                            << u"View Only"_s << 2;
        AccountMember nobody = member(QString(), TeamRole::editor);
        // An address that is set but empty must not become the label. The label then takes the
        // caller's "Unnamed User", while the removal prompt has its own wording, "This user".
        nobody.invitedEmail = QString();
        QTest::newRow("no name, empty address") << nobody << u"Unnamed User"_s
                                                << u"This user will lose access immediately. This can't be undone."_s
                                                << u"Editor"_s << 0;
        // isOwner outranks the stored role: this member is viewOnly and still reads "Owner ·
        // Admin". The override on an owner is counted like anyone else's, hence 1.
        AccountMember owner = member(u"Skipper"_s, TeamRole::viewOnly, true);
        owner.moduleOverrides = {{AppTabPermissionKey::crew, ModuleAccess::hidden}};
        QTest::newRow("owner whatever the role") << owner << u"Skipper"_s
                                                 << u"Skipper will lose access immediately. This can't be undone."_s
                                                 << u"Owner · Admin"_s << 1;
    }

    void labels()
    {
        QFETCH(AccountMember, member);
        QFETCH(QString, label);
        QFETCH(QString, prompt);
        QFETCH(QString, role);
        QFETCH(int, rules);
        QCOMPARE(TeamRules::memberLabel(member, u"Unnamed User"_s), label);
        QCOMPARE(ManageUsersView::removeMessage(member), prompt);
        QCOMPARE(TeamRules::roleText(member), role);
        QCOMPARE(TeamRules::customRuleCount(member), rules);
    }

    // Who may edit and remove which card, and whether the invite button shows.
    void visibility_data()
    {
        QTest::addColumn<Viewer>("viewer");
        QTest::addColumn<bool>("invite");
        QTest::addColumn<bool>("editOther");
        QTest::addColumn<bool>("removeOther");
        QTest::addColumn<bool>("editOwn");
        QTest::addColumn<bool>("removeOwn");
        QTest::addColumn<bool>("roleOwn");
        // The last three columns are placeholders in the owner row and in the "no member record"
        // row. The test compares them only when the viewer has a separate card of their own, which
        // these two viewers lack.
        QTest::newRow("owner") << Viewer::owner << true << true << true << false << false << false;
        // Administrators may open their own card, but can neither remove themselves nor change
        // their own role.
        QTest::newRow("admin") << Viewer::admin << true << true << true << true << false << false;
        QTest::newRow("editor") << Viewer::editor << false << false << false << false << false << false;
        QTest::newRow("view only") << Viewer::viewOnly << false << false << false << false << false << false;
        // A missing record does not lock the user out: without a current member, inviting, editing
        // and removing are offered just as they are to the owner.
        QTest::newRow("no member record") << Viewer::none << true << true << true << false << false << false;
    }

    void visibility()
    {
        QFETCH(Viewer, viewer);
        QFETCH(bool, invite);
        QFETCH(bool, editOther);
        QFETCH(bool, removeOther);
        QFETCH(bool, editOwn);
        QFETCH(bool, removeOwn);
        QFETCH(bool, roleOwn);
        const QUuid me = QUuid::fromString(meID);
        // The owner's record carries the signed-in id only in the owner row. In the other rows it
        // gets a random one, so that currentMember() cannot pick the owner by mistake.
        AccountMember owner = member(u"Skipper"_s, TeamRole::admin, true, viewer == Viewer::owner ? me : QUuid::createUuid());
        // The last branch also gives viewOnly to the owner and none viewers, which has no effect,
        // because self is not added to the list for them.
        AccountMember self = member(u"Me"_s,
            viewer == Viewer::admin ? TeamRole::admin : viewer == Viewer::editor ? TeamRole::editor : TeamRole::viewOnly,
            false, me);
        AccountMember other = member(u"Deckhand"_s);
        QList<AccountMember> members {other, owner};
        if (viewer != Viewer::owner && viewer != Viewer::none)
            members.append(self);
        StoreFixture f(meID);
        f.store->setAccountMembers(members);
        const std::optional<AccountMember> current = f.store->currentMember();
        // Confirms the setup before the rules are tested: the current member must be missing in
        // the none row and found in the other rows.
        QCOMPARE(current.has_value(), viewer != Viewer::none);

        const TeamRules::CardActions onOther = TeamRules::cardActions(other, current);
        QCOMPARE(onOther.edit, editOther);
        QCOMPARE(onOther.remove, removeOther);
        // On another member's card the role is open to change exactly when the card can be edited;
        // the two part only on one's own card.
        QCOMPARE(onOther.roleEditable, editOther);
        const TeamRules::CardActions onOwner = TeamRules::cardActions(owner, current);
        // The owner's card offers neither action to any of the five viewers, the owner included.
        QVERIFY(!onOwner.edit && !onOwner.remove);
        if (viewer != Viewer::owner && viewer != Viewer::none) {
            const TeamRules::CardActions onOwn = TeamRules::cardActions(self, current);
            QCOMPARE(onOwn.edit, editOwn);
            QCOMPARE(onOwn.remove, removeOwn);
            QCOMPARE(onOwn.roleEditable, roleOwn);
        }

        // The sheet is never shown here, so isVisible() would be false for its button in any case.
        // isHidden() tells whether the button itself was hidden, which is the question.
        ManageUsersView sheet(*f.store);
        QCOMPARE(!sheet.inviteButton()->isHidden(), invite);
        // The sheet ignores what the card does not offer.
        QVERIFY(!sheet.askToRemove(owner.id));
        // A null result means that no confirmation was opened. The check on the owner above must
        // give null for every row, this one only where removal is not offered.
        QCOMPARE(sheet.askToRemove(other.id) != nullptr, removeOther);
        // Calls the method directly, past the button. Where inviting is not allowed no
        // InviteUserView may appear among the sheet's children, so the method has to check the
        // permission itself and not rely on a hidden button.
        sheet.invite();
        QCOMPARE(sheet.findChild<InviteUserView *>() != nullptr, invite);
    }

    void listOrder()
    {
        StoreFixture f;
        const AccountMember a = member(u"A"_s);
        const AccountMember owner = member(u"Owner"_s, TeamRole::admin, true);
        const AccountMember second = member(u"Second owner"_s, TeamRole::admin, true);
        const AccountMember b = member(u"B"_s);
        // The four members make three rows. The first owner moves to the top, the others keep
        // their order, and the second owner gets no row: {A, Owner, B, Second owner} is listed as
        // Owner, A, B.
        f.store->setAccountMembers({a, owner, b, second});
        ManageUsersView sheet(*f.store);
        // Stays attached for the rest of the test and reports a failure if the model's signals and
        // row counts contradict each other during the updates below.
        QAbstractItemModelTester tester(sheet.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(sheet.model()->rowCount(), 3);
        QCOMPARE(sheet.model()->at(0).id, owner.id);
        QCOMPARE(sheet.model()->at(1).id, a.id);
        QCOMPARE(sheet.model()->at(2).id, b.id);

        // One member leaves, one changes: one row removed, one row changed, nothing reset.
        QSignalSpy removed(sheet.model(), &QAbstractItemModel::rowsRemoved);
        // The spies are attached after the first fill, so they count nothing but the update that
        // follows.
        QSignalSpy changed(sheet.model(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(sheet.model(), &QAbstractItemModel::modelReset);
        // A copy keeps the id of b, which lets the model see the same member with a new name
        // instead of one removal and one insertion.
        AccountMember renamed = b;
        renamed.name = u"Bea"_s;
        // Against the rows Owner, A, B this list lacks A and has a new name for B. A reset would
        // also show the right rows, but views would lose selection and scroll position, so the
        // signal counts matter as much as the content.
        f.store->setAccountMembers({owner, renamed});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(sheet.model()->data(sheet.model()->index(1)).toString(), u"Bea"_s);

        // An empty team: no rows; without a member record the invite button stays.
        f.store->setAccountMembers({});
        QCOMPARE(sheet.model()->rowCount(), 0);
        QVERIFY(!sheet.inviteButton()->isHidden());
    }

    void inviteCondition_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no dot") << u"kim@example"_s << false;
        QTest::newRow("no at") << u"kim.example.com"_s << false;
        // The condition asks for an at sign and a dot somewhere, not for a dot in the domain, so
        // "a.b@c" passes. It is a check against slips while typing, not a proof that the address
        // exists.
        QTest::newRow("dot before at") << u"a.b@c"_s << true;
        // Spaces and tabs around the address do not block sending.
        QTest::newRow("padded") << u"  Kim@Example.com\t"_s << true;
    }

    void inviteCondition()
    {
        QFETCH(QString, email);
        QFETCH(bool, enabled);
        StoreFixture f;
        InviteUserView sheet(*f.store);
        // setText() emits textChanged() but not textEdited(), so the button has to follow the
        // former for this test to pass.
        sheet.emailField()->setText(email);
        QCOMPARE(sheet.sendButton()->isEnabled(), enabled);
        QCOMPARE(TeamRules::inviteCanSend(email), enabled);
    }

    void inviteDefaultsAndRoleDescriptions()
    {
        StoreFixture f;
        InviteUserView sheet(*f.store);
        QCOMPARE(sheet.role(), TeamRole::editor);
        QCOMPARE(sheet.roleDescription()->text(), u"Can add and edit content, but can't delete it."_s);
        // The picker's button ids are the integer values of TeamRole. click() takes the same path
        // as a user's click, so the description must change through the signal.
        sheet.rolePicker()->group()->button(int(TeamRole::admin))->click();
        QCOMPARE(sheet.roleDescription()->text(),
            u"Full access — can add, edit, and delete everywhere, and manage other users."_s);
        QCOMPARE(TeamRules::trimSpacesAndTabs(u" \tKim@Example.com \t"_s), u"Kim@Example.com"_s);
        // A trailing line break stays: from " a\n" just the leading space goes. QString::trimmed()
        // would remove the line break as well, so it cannot stand in for this function.
        QCOMPARE(TeamRules::trimSpacesAndTabs(u" a\n"_s), u"a\n"_s);
    }

    // A refused invitation keeps the sheet open with its message and the entries as typed.
    void inviteRefused()
    {
        StoreFixture f; // no cloud client: every invitation is refused
        InviteUserView sheet(*f.store);
        sheet.show();
        sheet.emailField()->setText(u"kim@example.com"_s);
        sheet.nameField()->setText(u"Kim"_s);
        QSignalSpy finished(&sheet, &InviteUserView::sendFinished);
        sheet.send();
        // The result may arrive after send() has returned, so the test runs the event loop until
        // the signal has come.
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(sheet.isVisible());
        QVERIFY(!sheet.errorLabel()->isHidden());
        QCOMPARE(sheet.errorLabel()->text(), InviteUserView::failureMessage);
        QCOMPARE(sheet.emailField()->text(), u"kim@example.com"_s);
        QVERIFY(sheet.sendButton()->isEnabled());
        QCOMPARE(sheet.sendButton()->text(), u"Send Invite"_s);
    }

    // The invitation stands, but the sheet says its e-mail did not go out.
    void inviteEmailFailureShown()
    {
        StoreFixture f;
        ManageUsersView sheet(*f.store);
        QVERIFY(sheet.errorLabel()->isHidden());
        // waitFor() runs the event loop until the coroutine is done, and false means that no mail
        // was sent. No InviteUserView is involved: the failure has to reach the open
        // ManageUsersView through the store's team service.
        QVERIFY(!QCoro::waitFor(f.store->team().sendInviteEmail(u"kim@example.com"_s, TeamRole::editor)));
        QVERIFY(!sheet.errorLabel()->isHidden());
        QVERIFY(sheet.errorLabel()->text().startsWith(u"The invitation for kim@example.com was recorded"_s));
    }

    void editorOverrides()
    {
        StoreFixture f;
        AccountMember m = member(u"  Kim "_s);
        // The admin key has an override although the editor offers no picker for it. Such an entry
        // must come through an edit untouched.
        m.moduleOverrides = {{AppTabPermissionKey::crew, ModuleAccess::hidden},
            {AppTabPermissionKey::admin, ModuleAccess::hidden}};
        EditAccountMemberView editor(*f.store, m, true);
        QCOMPARE(EditAccountMemberView::overridableKeys().size(), 18);
        QVERIFY(!EditAccountMemberView::overridableKeys().contains(AppTabPermissionKey::admin));
        QVERIFY(!editor.overridePicker(AppTabPermissionKey::admin));
        // The member has no invited address, so the editor makes no label for one and returns
        // null.
        QVERIFY(!editor.emailLabel());
        QCOMPARE(editor.overridePicker(AppTabPermissionKey::crew)->group()->checkedId(), int(ModuleAccess::hidden));
        // A module without a stored override is shown as inherit.
        QCOMPARE(editor.overridePicker(AppTabPermissionKey::ism)->group()->checkedId(), int(ModuleAccess::inherit));

        editor.overridePicker(AppTabPermissionKey::crew)->group()->button(int(ModuleAccess::inherit))->click();
        editor.overridePicker(AppTabPermissionKey::gmdss)->group()->button(int(ModuleAccess::readOnly))->click();
        editor.setRole(TeamRole::viewOnly);
        editor.activeBox()->setChecked(false);
        // edited() collects the widgets' state into a member without sending anything. The name
        // loses its outer spaces on the way.
        const AccountMember saved = editor.edited();
        QCOMPARE(saved.name, u"Kim"_s);
        QCOMPARE(saved.role, TeamRole::viewOnly);
        QCOMPARE(saved.isActive, false);
        QCOMPARE(saved.moduleOverrides.value(AppTabPermissionKey::crew), ModuleAccess::inherit);
        QCOMPARE(saved.moduleOverrides.value(AppTabPermissionKey::gmdss), ModuleAccess::readOnly);
        QCOMPARE(saved.moduleOverrides.value(AppTabPermissionKey::admin), ModuleAccess::hidden);
        // crew is back to inherit and no longer counts; gmdss and the untouched admin entry
        // remain, which makes 2.
        QCOMPARE(TeamRules::customRuleCount(saved), 2);
        // Fields without a widget must be carried over from the member the editor was opened with.
        QCOMPARE(saved.id, m.id);
        QCOMPARE(saved.userId, m.userId);
        QCOMPARE(saved.createdAt, m.createdAt);
    }

    void editorOwnCardKeepsRole()
    {
        StoreFixture f;
        AccountMember m = member(u"Me"_s, TeamRole::admin);
        m.invitedEmail = u"me@example.com"_s;
        // The third argument decides whether the role may be changed. With false the picker is
        // disabled but still shows the role, and edited() returns it unchanged.
        EditAccountMemberView editor(*f.store, m, false);
        QVERIFY(!editor.rolePicker()->isEnabled());
        QCOMPARE(editor.rolePicker()->group()->checkedId(), int(TeamRole::admin));
        QCOMPARE(editor.emailLabel()->text(), u"me@example.com"_s);
        QCOMPARE(editor.edited().role, TeamRole::admin);
    }

    // A save sends the sheet's changes over the member as the list holds it now (another
    // administrator's change meanwhile stays); a member who has left the list is not sent again.
    void editorSendsOnlyItsChanges()
    {
        StoreFixture f;
        AccountMember m = member(u"Kim"_s);
        f.store->setAccountMembers({m});
        EditAccountMemberView editor(*f.store, m, true);
        editor.show();
        editor.nameField()->setText(u"Kim Lee"_s);
        // A copy with the same id stands for a newer state of the same member, changed while the
        // editor is open.
        AccountMember elsewhere = m;
        elsewhere.moduleOverrides.insert(AppTabPermissionKey::crew, ModuleAccess::readOnly);
        elsewhere.role = TeamRole::viewOnly;
        f.store->setAccountMembers({elsewhere});
        // toSave() combines three states: the member at opening, the widgets now and the list now.
        // The name differs from the opening state, so the sheet's value is taken; role and crew
        // were not touched in the sheet, so the list's newer values win. Sending edited() as it is
        // would undo the other change.
        const std::optional<AccountMember> sent = editor.toSave();
        QVERIFY(sent);
        QCOMPARE(sent->name, u"Kim Lee"_s);
        QCOMPARE(sent->role, TeamRole::viewOnly);
        QCOMPARE(sent->moduleOverrides.value(AppTabPermissionKey::crew), ModuleAccess::readOnly);

        f.store->setAccountMembers({});
        QVERIFY(!editor.toSave());
        QSignalSpy finished(&editor, &EditAccountMemberView::saveFinished);
        // With the member gone, save() just closes the editor.
        editor.save();
        QVERIFY(!editor.isVisible());
        QCOMPARE(finished.size(), 0); // nothing was sent
    }

    // A refused update keeps the editor open with the reason.
    void editorRefused()
    {
        StoreFixture f; // no cloud client
        const AccountMember m = member(u"Kim"_s);
        // The member has to be in the list, otherwise save() would close the editor without trying
        // to send, as the test before this one shows.
        f.store->setAccountMembers({m});
        EditAccountMemberView editor(*f.store, m, true);
        editor.show();
        editor.nameField()->setText(u"Kim Lee"_s);
        QSignalSpy finished(&editor, &EditAccountMemberView::saveFinished);
        editor.save();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(editor.isVisible());
        QVERIFY(!editor.errorLabel()->isHidden());
        QCOMPARE(editor.errorLabel()->text(), u"Not signed in."_s);
        // The refused name must not reach the store either: the list still has the old one.
        QCOMPARE(f.store->accountMembers().first().name, u"Kim"_s);
    }
};

QTEST_MAIN(TestTeamMembers)
#include "tst_team_members.moc"
