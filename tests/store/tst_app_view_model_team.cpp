/*
 * Drives a store's team service through account resolution, invitations, changes of rights and
 * renewed reads of the member list, and checks what the store then holds. The earlier tests sign
 * real stores in to one server process that the whole class shares, so what one test leaves on the
 * server is there for the next. The later ones need no server: they set the member list by hand,
 * or put a client on a FakeTransport with prepared replies. Operations are coroutine tasks that
 * run() waits for, and QSignalSpy counts what they report. A signed-in store has no account until
 * resolve() has run.
 */
#include "store/TeamService.h"

#include "CloudServerProcess.h"
#include "CloudTestSupport.h"
#include "FakeTransport.h"
#include "StoreFixture.h"

#include "cloud/SupabaseClient.h"
#include "cloud/UserSentences.h"
#include "store/UserName.h"
#include "store/VesselRights.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The server is started with this user, so a store signs in as the owner without newUser.
const QString ownerEmail = u"owner@example.com"_s;
// Shared by all users here: the server's first user, the users added later and each sign-in take
// the same one.
const QString password = u"correct horse battery"_s;

// One signed-in user of the test server: a store on private services with its own cloud client.
struct SignedInStore {
    // Members are built in this order and destroyed in reverse: the session needs the fixture's
    // defaults, and the client points at the session, so neither may move above what it uses.
    StoreFixture f;
    std::unique_ptr<SessionStore> session = SessionStore::inMemory(f.defaults.get());
    std::unique_ptr<SupabaseClient> client;

    // A failure to add the user or to sign in only logs a warning here, so the test runs on and
    // its own checks have to show it.
    SignedInStore(CloudServerProcess &server, const QString &email, bool newUser = false)
    {
        client = std::make_unique<SupabaseClient>(
            CloudConfig {server.url(), server.anonKey()}, SupabaseClient::makeSession(), session.get());
        // A user of their own e-mail (confirmed): only such a user may take up an invitation.
        if (newUser && !server.addUser(email, password))
            qWarning() << "adding the user failed:" << server.why();
        // Runs to its end before the store gets the client, so the store meets a client whose
        // session is already filled.
        const auto signedIn = run(client->signIn(email, password));
        if (signedIn.error)
            qWarning() << "sign-in failed for" << email;
        f.store->setCloudClient(client.get());
        f.store->setAuthenticated(true);
    }
    AppViewModel &store() { return *f.store; }
    // Empty when the session holds no user id.
    QString userID() const { return session->userID().value_or(QString()); }
    // Each store keeps its own copy of the account, so after a change made through one store the
    // tests resolve the other before they look at it.
    void resolve() { run(f.store->team().resolveAccountAndMembership()); }
    // Looks by the invited e-mail and not by the user id, so it also finds an invitation that
    // nobody has taken up yet. Members without an invited e-mail are passed over, and the caller
    // gets a copy that it may change freely.
    std::optional<AccountMember> member(const QString &email) const
    {
        for (const AccountMember &m : f.store->accountMembers()) {
            if (m.invitedEmail && m.invitedEmail->compare(email, Qt::CaseInsensitive) == 0)
                return m;
        }
        return std::nullopt;
    }
};

// Without a user the member is nobody's yet, like an invitation still pending. Fields not set here
// keep their defaults.
AccountMember memberWith(std::optional<QUuid> user, bool owner = false, TeamRole role = TeamRole::editor)
{
    AccountMember m;
    m.userId = user;
    m.isOwner = owner;
    m.role = role;
    return m;
}
} // namespace

// The signed-in user's account and team: resolution, rights and member operations, against a
// running corvanta-cloud.
class TestAppViewModelTeam : public QObject {
    Q_OBJECT
private slots:
    // A QSKIP in initTestCase() skips the whole class, so without the server the tests that use
    // only fakes do not run either.
    void initTestCase()
    {
        if (!m_server.start(ownerEmail, password))
            QSKIP(qPrintable(m_server.why()));
    }

    void aNewUserGetsAnAccountOfTheirOwn()
    {
        SignedInStore owner(m_server, ownerEmail);
        QVERIFY(owner.store().accountID().isEmpty());
        owner.resolve();
        const QString account = owner.store().accountID();
        // QUuid::fromString() gives a null id for empty and for malformed text, so this one check
        // covers both.
        QVERIFY(!QUuid::fromString(account).isNull());
        // Holds because test functions run in the order they are declared: no test before this one
        // has invited anybody into the owner's account.
        QCOMPARE(owner.store().accountMembers().size(), 1);
        const std::optional<AccountMember> me = owner.store().currentMember();
        QVERIFY(me && me->isOwner);
        QCOMPARE(owner.store().accountOwner(), me);

        // Resolving again finds the membership and never makes a second account.
        owner.resolve();
        QCOMPARE(owner.store().accountID(), account);
        QCOMPARE(owner.store().accountMembers().size(), 1);
    }

    void anInvitedUserClaimsTheInvitationAndTheOwnerManagesThem()
    {
        // The mate has a login but no account yet (the invitation mail would otherwise make one).
        SignedInStore mate(m_server, u"mate@example.com"_s, true);
        SignedInStore owner(m_server, ownerEmail);
        owner.resolve();
        // Made before the invitation, since a spy counts only the signals sent after it was
        // connected.
        QSignalSpy mailFailures(&owner.store().team(), &TeamService::inviteEmailFailed);
        // The result tells whether the invitation was made. A mail that could not be sent is told
        // by the signal alone, so both are checked.
        QVERIFY(*runValue(owner.store().team().inviteTeamMember(u"mate@example.com"_s, u"First Mate"_s, TeamRole::editor)));
        QCOMPARE(mailFailures.count(), 0);
        // Read without another resolve(): inviting has already put the pending member into the
        // owner's own list.
        const std::optional<AccountMember> pending = owner.member(u"mate@example.com"_s);
        QVERIFY(pending && pending->isInvitePending());

        // Resolving finds the invitation by the mate's e-mail and joins the owner's account,
        // instead of making an account as it does for a user nobody invited.
        mate.resolve();
        // Lowered on both sides because the letter case of a UUID carries no meaning.
        QCOMPARE(mate.store().accountID().toLower(), owner.store().accountID().toLower());
        std::optional<AccountMember> me = mate.store().currentMember();
        QVERIFY(me);
        QCOMPARE(me->name, u"First Mate"_s);
        QCOMPARE(me->role, TeamRole::editor);
        QVERIFY(mate.store().canAdd(AppTabPermissionKey::tasks));

        // The owner narrows the mate's rights; the mate's screens hide what is withheld.
        owner.resolve();
        // Copied after the owner has resolved again, so the change is built on the member as
        // claimed and not on the pending invitation.
        AccountMember changed = *owner.member(u"mate@example.com"_s);
        changed.role = TeamRole::viewOnly;
        changed.moduleOverrides.insert(AppTabPermissionKey::crew, ModuleAccess::hidden);
        QVERIFY(*runValue(owner.store().team().updateAccountMember(changed)));
        mate.resolve();
        me = mate.store().currentMember();
        QCOMPARE(me->role, TeamRole::viewOnly);
        // Two rules meet here. The override takes crew off the mate's screens, while the viewOnly
        // role leaves tasks in sight and only forbids adding to them.
        QVERIFY(!mate.store().isModuleVisible(AppTabPermissionKey::crew));
        QVERIFY(mate.store().isModuleVisible(AppTabPermissionKey::tasks));
        QVERIFY(!mate.store().canAdd(AppTabPermissionKey::tasks));

        // A view-only member's change is refused by the server, reported, and changes nothing.
        QSignalSpy updateFailures(&mate.store().team(), &TeamService::accountMemberUpdateFailed);
        QSignalSpy removalFailures(&mate.store().team(), &TeamService::teamMemberRemovalFailed);
        // Taken before both refused calls, so the comparison at the end shows that neither left a
        // trace in the local list.
        const QList<AccountMember> before = mate.store().accountMembers();
        // The mate's own row with a higher role, sent with the mate's own sign-in: the attempt to
        // raise oneself.
        AccountMember raised = *me;
        raised.role = TeamRole::admin;
        QVERIFY(!*runValue(mate.store().team().updateAccountMember(raised)));
        QCOMPARE(updateFailures.count(), 1);
        QVERIFY(!*runValue(mate.store().team().removeTeamMember(me->id))); // refused: the mate stays listed
        QCOMPARE(removalFailures.count(), 1);
        QCOMPARE(mate.store().accountMembers(), before);

        // The owner removes the mate: gone from the list once the server confirmed.
        QVERIFY(*runValue(owner.store().team().removeTeamMember(changed.id)));
        // Checked before and after resolving: first that the removal itself updates the local
        // list, then that the server's list agrees.
        QVERIFY(!owner.member(u"mate@example.com"_s));
        owner.resolve();
        QVERIFY(!owner.member(u"mate@example.com"_s));
    }

    // The invitation e-mail begins with the inviter's name: the display name, else the full name
    // typed at onboarding, else the inviter's e-mail address; never an empty one.
    void theInvitationNamesTheInviter_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("onboardingName");
        QTest::addColumn<QString>("named");
        QTest::newRow("display name") << u"Skipper Jo"_s << u"Joanna Reyes"_s << u"Skipper Jo"_s;
        // The blanks around the onboarding name belong to the case: the mail must carry the name
        // without them.
        QTest::newRow("onboarding name") << QString() << u" Joanna Reyes "_s << u"Joanna Reyes"_s;
        // A display name of blanks alone counts as none, so the choice falls through to the e-mail
        // address.
        QTest::newRow("neither") << u"  "_s << QString() << ownerEmail;
    }
    // Sends the mail by itself, with no invitation before it, and reads the request back from the
    // fake transport.
    void theInvitationNamesTheInviter()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, onboardingName);
        QFETCH(QString, named);
        SignedInStore owner(m_server, ownerEmail);
        owner.store().setDisplayName(displayName);
        // Rows without an onboarding name leave the key unset rather than storing an empty text
        // under it.
        if (!onboardingName.isEmpty())
            owner.f.defaults->setString(
                UserName::onboardingProfileKey(*owner.f.defaults, u"fullName"_s), onboardingName);
        // Only the plain session, which carries the mail, is replaced. Signing in has already gone
        // to the real server. One reply is queued because one request is expected.
        auto mail = std::make_shared<FakeTransport>();
        mail->reply(200, R"({"ok":true})");
        owner.store().team().setPlainSession(mail);
        QVERIFY(*runValue(owner.store().team().sendInviteEmail(u"deck@example.com"_s, TeamRole::editor)));
        // Must stand before first(): a failed QCOMPARE leaves the function, so an empty list is
        // never read.
        QCOMPARE(mail->requests.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(mail->requests.first().body).object();
        QCOMPARE(body.value("name"_L1).toString(), named);
        QCOMPARE(body.value("accountName"_L1).toString(), named);
    }

    void refusedOperationsChangeNothing()
    {
        SignedInStore owner(m_server, ownerEmail);
        owner.resolve();
        // Taken from the server's current state, so the test does not depend on whom earlier tests
        // left in the account.
        const QList<AccountMember> before = owner.store().accountMembers();
        // Needs the resolve() above: without a current member there would be nothing to
        // dereference.
        const AccountMember me = *owner.store().currentMember();
        // The owner is never removed, and an unknown id sends nothing.
        QVERIFY(!*runValue(owner.store().team().removeTeamMember(me.id)));
        QVERIFY(!*runValue(owner.store().team().removeTeamMember(QUuid::createUuid())));
        // Inviting one's own e-mail is refused by the server: false, no reload, no mail.
        QSignalSpy mailFailures(&owner.store().team(), &TeamService::inviteEmailFailed);
        QVERIFY(!*runValue(owner.store().team().inviteTeamMember(ownerEmail, u"Me again"_s, TeamRole::admin)));
        QCOMPARE(mailFailures.count(), 0);
        QCOMPARE(owner.store().accountMembers(), before);
    }

    // The invitation and its mail go separate ways, the one through the cloud client and the other
    // to the backend's base URL. Pointing only the latter at a dead port makes the mail fail while
    // the invitation succeeds.
    void aFailedInvitationMailIsReported()
    {
        SignedInStore owner(m_server, ownerEmail);
        owner.resolve();
        owner.store().team().setBackendBaseURL(u"http://127.0.0.1:1"_s); // nothing listens there
        QSignalSpy mailFailures(&owner.store().team(), &TeamService::inviteEmailFailed);
        QVERIFY(*runValue(owner.store().team().inviteTeamMember(u"bosun@example.com"_s, u"Bosun"_s, TeamRole::viewOnly)));
        QCOMPARE(mailFailures.count(), 1);
        // The signal's first argument is the invited address, so the screen can say whose mail did
        // not go out.
        QCOMPARE(mailFailures.first().first().toString(), u"bosun@example.com"_s);
        QVERIFY(owner.member(u"bosun@example.com"_s)); // the invitation stands
    }

    void rightsFollowTheCurrentMember_data()
    {
        QTest::addColumn<QString>("storedUser");
        QTest::addColumn<QList<AccountMember>>("members");
        QTest::addColumn<int>("current"); // index into members, -1 for none
        // Fixed and with letters in it, so that upper and lower case really differ in the rows
        // below.
        const QUuid user = QUuid::fromString(u"6F1C0E52-0000-4000-8000-0000000000E2"_s);
        const QUuid other = QUuid::createUuid();
        // Has an e-mail but no user id, and the current member is found by user id.
        AccountMember pending = memberWith(std::nullopt);
        pending.invitedEmail = u"me@example.com"_s;
        // The list does hold a member, but an empty stored user matches nobody.
        QTest::newRow("signed out") << QString() << QList {memberWith(user)} << -1;
        // QUuid::toString() writes lower case, so the upper-cased id matches only if letter case
        // is ignored. The match stands second, hence index 1.
        QTest::newRow("any letter case") << user.toString(QUuid::WithoutBraces).toUpper()
                                         << QList {memberWith(other), memberWith(user)} << 1;
        QTest::newRow("pending never current") << user.toString(QUuid::WithoutBraces) << QList {pending} << -1;
        // With the user listed twice the first row counts, although the second one would give the
        // owner's rights.
        QTest::newRow("first of two") << user.toString(QUuid::WithoutBraces)
                                      << QList {memberWith(user, false, TeamRole::viewOnly), memberWith(user, true)}
                                      << 0;
        // The list holds somebody else only, so the user has no row in it yet.
        QTest::newRow("not loaded") << user.toString(QUuid::WithoutBraces) << QList {memberWith(other, true)} << -1;
    }

    void rightsFollowTheCurrentMember()
    {
        QFETCH(QString, storedUser);
        QFETCH(QList<AccountMember>, members);
        QFETCH(int, current);
        StoreFixture f(storedUser);
        f.store->setAccountMembers(members);
        // The list is indexed only when current is not negative; -1 expects an empty optional.
        QCOMPARE(f.store->currentMember(), current < 0 ? std::nullopt : std::optional(members[current]));
        if (current < 0) {
            // Nobody to ask: nothing is restricted.
            for (AppTabPermissionKey key : allCases<AppTabPermissionKey>()) {
                QVERIFY(f.store->isModuleVisible(key));
                QVERIFY(f.store->canDelete(key));
            }
        }
    }

    // A readOnly override leaves ism in sight, and a hidden one takes crew off the screen even for
    // the owner. Visibility and rights are separate questions, so the owner can still delete in
    // the module that is hidden.
    void onlyAHiddenOverrideHidesAModule()
    {
        const QUuid user = QUuid::createUuid();
        StoreFixture f(user.toString(QUuid::WithoutBraces));
        AccountMember owner = memberWith(user, true, TeamRole::admin);
        owner.moduleOverrides.insert(AppTabPermissionKey::ism, ModuleAccess::readOnly);
        owner.moduleOverrides.insert(AppTabPermissionKey::crew, ModuleAccess::hidden);
        f.store->setAccountMembers({owner, memberWith(QUuid::createUuid())});
        QVERIFY(f.store->isModuleVisible(AppTabPermissionKey::ism));
        QVERIFY(!f.store->isModuleVisible(AppTabPermissionKey::crew));
        QVERIFY(f.store->canDelete(AppTabPermissionKey::crew)); // the owner's rights reach everywhere
        QCOMPARE(f.store->accountOwner(), owner);
        // A list in which nobody is marked as owner yields no owner, not the first member.
        f.store->setAccountMembers({memberWith(QUuid::createUuid())});
        QVERIFY(!f.store->accountOwner());
    }

    // The member list read again: a change of role reaches the store (and its screens) once, an
    // unchanged list changes nothing, and the standing says what the list makes of the user.
    void theMemberListReadAgainGivesTheStanding_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("listed");
        // The standing travels through the table as an int, and the test turns it back into
        // MemberStanding.
        QTest::addColumn<int>("standing");
        QTest::addColumn<bool>("mayAdd");
        QTest::newRow("an editor") << u"editor"_s << true << int(MemberStanding::member) << true;
        QTest::newRow("view only") << u"viewOnly"_s << true << int(MemberStanding::member) << false;
        // The user is still listed, so the membership has not ended, but a role that cannot be
        // read gives no right to change anything.
        QTest::newRow("a role nobody knows") << u"captain"_s << true << int(MemberStanding::unknownRole) << false;
        QTest::newRow("no role at all") << QString() << true << int(MemberStanding::unknownRole) << false;
        // The role says admin, but the row is left out of the answer: being listed decides before
        // the role does.
        QTest::newRow("no longer listed") << u"admin"_s << false << int(MemberStanding::ended) << false;
    }
    void theMemberListReadAgainGivesTheStanding()
    {
        QFETCH(QString, role);
        QFETCH(bool, listed);
        QFETCH(int, standing);
        QFETCH(bool, mayAdd);
        const QString user = u"6f1c0e52-0000-4000-8000-0000000000e2"_s;
        const QString account = u"a11ce000-0000-4000-8000-000000000000"_s;
        StoreFixture f(user);
        std::unique_ptr<SessionStore> session = SessionStore::inMemory(f.defaults.get());
        // Token and user id are written by hand, so the client counts as signed in without a
        // request that would use up a prepared reply.
        session->write(SessionStore::accessTokenKey, tokenFor(user));
        session->write(SessionStore::userIDKey, user);
        auto transport = std::make_shared<FakeTransport>();
        SupabaseClient client(CloudConfig {u"http://cloud.test"_s, u"anon"_s}, transport, session.get());
        f.store->setCloudClient(&client);
        f.store->setAccountID(account);
        // Differs from each answer below, if only because that also lists the owner, so the first
        // read is a change even in the editor row.
        f.store->setAccountMembers({memberWith(QUuid::fromString(user), false, TeamRole::editor)});

        // Builds one member row as the server's JSON. All values go into a single arg() call,
        // which fills the places in one pass, so a value is never searched for places itself. An
        // empty role becomes an empty JSON text, not null.
        const auto rowOf = [&](const QString &id, const QString &who, const QString &roleText, bool owner) {
            return uR"({"id":"%1","account_id":"%2","user_id":"%3","invited_email":null,"name":"Mate","role":"%4",)"
                   uR"("is_owner":%5,"is_active":true,"module_overrides":{},"created_at":"2030-01-01T00:00:00Z"})"_s
                .arg(id, account, who, roleText, owner ? u"true"_s : u"false"_s);
        };
        const QString owner = rowOf(u"3e3e0000-0000-4000-8000-000000000001"_s,
            u"6f1c0e52-0000-4000-8000-0000000000e1"_s, u"admin"_s, true);
        const QString mine = rowOf(u"3e3e0000-0000-4000-8000-000000000002"_s, user, role, false);
        // The owner is in the answer either way, so "no longer listed" means a filled list without
        // the user and not an empty list.
        const QByteArray body = (u"["_s + owner + (listed ? u","_s + mine : QString()) + u"]"_s).toUtf8();
        // Made after the starting members are set, so that setting them is not counted.
        QSignalSpy changed(f.store.get(), &AppViewModel::accountMembersChanged);
        transport->reply(200, body);
        const std::optional<MemberStanding> read = *runValue(f.store->team().refreshMembership());
        QCOMPARE(transport->requests.size(), 1);
        // The request must ask for this account's members only. The query is decoded first, and
        // letter case is ignored as the id is a UUID.
        QVERIFY(transport->requests.first().url.query(QUrl::FullyDecoded).contains(
            u"account_id=eq."_s + account, Qt::CaseInsensitive));
        QCOMPARE(read, std::optional(MemberStanding(standing)));
        QCOMPARE(f.store->standing(), MemberStanding(standing));
        // One signal for the whole read, however many rows or rights it changes.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.store->canAdd(AppTabPermissionKey::tasks), mayAdd);
        QCOMPARE(f.store->canEdit(AppTabPermissionKey::guests), mayAdd);
        // An editor may add and edit but not delete. No row here has both mayAdd and the admin
        // role, so each expects false.
        QCOMPARE(f.store->canDelete(AppTabPermissionKey::crew), mayAdd && role == u"admin"_s);
        QCOMPARE(VesselRights::canChange(*f.store), mayAdd);
        // Whatever the account makes of the user, the records on this computer stay readable.
        for (AppTabPermissionKey key : allCases<AppTabPermissionKey>())
            QVERIFY(f.store->isModuleVisible(key));
        // A member in good standing gets no notice; an ended membership and an unknown role each
        // have a sentence of their own.
        if (MemberStanding(standing) == MemberStanding::member)
            QCOMPARE(f.store->standingNotice(), std::nullopt);
        else
            QCOMPARE(f.store->standingNotice(),
                std::optional(MemberStanding(standing) == MemberStanding::ended ? UserSentences::membershipEnded()
                                                                                 : UserSentences::unknownRole()));

        // The same list again: nothing changes, nothing is told.
        transport->reply(200, body);
        QCOMPARE(*runValue(f.store->team().refreshMembership()), std::optional(MemberStanding(standing)));
        QCOMPARE(changed.count(), 1);

        // An answer that does not come changes nothing either.
        transport->fail(TransportError::Kind::other, u"offline"_s);
        // The inner optional is empty because no answer was read. The standing of the last good
        // read stays, so being offline neither takes rights away nor gives them back.
        QCOMPARE(*runValue(f.store->team().refreshMembership()), std::nullopt);
        QCOMPARE(f.store->standing(), MemberStanding(standing));
        // The client is declared after the fixture and so is destroyed before it; the store must
        // not keep a pointer to it.
        f.store->setCloudClient(nullptr);
    }

    // Back after five minutes or more away, the member list is read again; after less, not.
    void theMemberListIsReadAgainAfterAWhileAway()
    {
        const QString user = u"6f1c0e52-0000-4000-8000-0000000000e2"_s;
        StoreFixture f(user);
        std::unique_ptr<SessionStore> session = SessionStore::inMemory(f.defaults.get());
        session->write(SessionStore::accessTokenKey, tokenFor(user));
        session->write(SessionStore::userIDKey, user);
        auto transport = std::make_shared<FakeTransport>();
        SupabaseClient client(CloudConfig {u"http://cloud.test"_s, u"anon"_s}, transport, session.get());
        f.store->setCloudClient(&client);
        f.store->setAccountID(u"a11ce000-0000-4000-8000-000000000000"_s);
        // Stands in for the real time, and is in place before the first applicationActive(), so
        // both leaving and coming back are timed by it.
        Clock::Override clock(QDateTime(QDate(2031, 3, 10), QTime(9, 0), Qt::UTC));
        TeamService &team = f.store->team();
        team.applicationActive(true); // never away: nothing to read
        team.applicationActive(false);
        // 299 seconds after leaving at 9:00, one short of the five minutes.
        clock.setNow(QDateTime(QDate(2031, 3, 10), QTime(9, 4, 59), Qt::UTC));
        team.applicationActive(true);
        QCOMPARE(transport->requests.size(), 0);
        team.applicationActive(false);
        // 301 seconds after the second leaving at 9:04:59, so this return is past the limit.
        clock.setNow(QDateTime(QDate(2031, 3, 10), QTime(9, 10), Qt::UTC));
        transport->reply(200, "[]");
        team.applicationActive(true);
        // applicationActive() gives nothing to wait for, so the check keeps the event loop turning
        // until the request has gone out.
        QTRY_COMPARE(transport->requests.size(), 1);
        QVERIFY(transport->requests.first().url.path().endsWith(u"/account_members"_s));
        f.store->setCloudClient(nullptr);
    }

private:
    // Waits for the task and keeps only its value, dropping the error. For refreshMembership() T
    // is itself an optional: the callers' star opens the outer one, and the inner one still tells
    // whether an answer came.
    template <typename T>
    static std::optional<T> runValue(QCoro::Task<T> task)
    {
        return run(std::move(task)).value;
    }

    // One process for the whole class; it belongs to the test object and so outlives each test
    // function.
    CloudServerProcess m_server;
};

// Runs on a QCoreApplication: the tasks and signals need an event loop but no screen. The moc file
// is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestAppViewModelTeam)
#include "tst_app_view_model_team.moc"
