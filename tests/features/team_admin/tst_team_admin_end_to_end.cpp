/*
 * Runs the team features and the administrator panel over HTTP against a test server, so that a
 * rule is checked in the client and at the server. initTestCase runs first and creates the users,
 * the account and the vessel that both tests rely on. The team test uses two Installation objects
 * with separate stores and sessions, which pick up each other's changes by resolving their
 * membership again. Calls made directly are awaited with run(), while work started by a view is
 * followed through a signal or a polled condition.
 */
#include "store/TeamService.h"
#include "features/team_admin/AdminClient.h"
#include "features/team_admin/AdminPanelView.h"
#include "features/team_admin/EditAccountMemberView.h"
#include "features/team_admin/InviteUserView.h"
#include "features/team_admin/ManageUsersView.h"

#include "CloudTestServer.h"
#include "CloudTestSupport.h"
#include "cloud/CloudError.h"
#include "cloud/SBError.h"
#include "cloud/SessionStore.h"
#include "cloud/SupabaseClient.h"
#include "store/support/StoreFixture.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The server reads this key from a file and the AdminClient sends it, so both sides have to use
// the same bytes.
const QByteArray adminKey = "e2e-admin-key-0123456789";

// One signed-in installation: a store on private services with its own cloud client.
struct Installation {
    // The client keeps working with the session it was given by pointer, so the session is
    // declared before it and outlives it.
    StoreFixture f;
    std::unique_ptr<SessionStore> session = SessionStore::inMemory(f.defaults.get());
    std::unique_ptr<SupabaseClient> client;

    // Signing in comes first because resolving the membership needs the session. The run() calls
    // block until each step has finished, so a caller can read the account id as soon as the
    // constructor returns. A failed sign-in is only logged and the setup goes on; the caller's
    // first check on the account then fails.
    Installation(CloudTestServer &server, const QString &email, const QString &password)
    {
        client = std::make_unique<SupabaseClient>(
            CloudConfig {server.baseUrl(), server.anonKey()}, SupabaseClient::makeSession(), session.get());
        if (run(client->signIn(email, password)).error)
            qWarning() << "sign-in failed for" << email;
        f.store->setCloudClient(client.get());
        f.store->team().setBackendBaseURL(server.baseUrl());
        f.store->setAuthenticated(true);
        run(f.store->team().resolveAccountAndMembership());
    }
    AppViewModel &store() { return *f.store; }
    // Compares addresses without regard to case and skips members that have no invited address.
    // The record is returned as a copy, so it stays usable after the member list has been reloaded
    // or the member removed.
    std::optional<AccountMember> member(const QString &email) const
    {
        for (const AccountMember &m : f.store->accountMembers()) {
            if (m.invitedEmail && m.invitedEmail->compare(email, Qt::CaseInsensitive) == 0)
                return m;
        }
        return std::nullopt;
    }
};

} // namespace

// The team and the administrator panel against a running corvanta-cloud: an invitation taken up,
// a narrowed module refused by the server, a removal, and the administrator's users.
class TestTeamAdminEndToEnd : public QObject {
    Q_OBJECT
    QTemporaryDir keyDir;
    // Declared after the key folder, so the server goes away before the folder holding its key
    // file is deleted.
    std::unique_ptr<CloudTestServer> server;
    QString account;
    QString vessel;

private slots:
    void initTestCase()
    {
        QFile key(keyDir.path() + u"/admin.key"_s);
        QVERIFY(key.open(QIODevice::WriteOnly));
        // The file ends in a newline that the client's key does not have, so the server has to
        // take the key without it. Closing the file writes it out before the server starts.
        key.write(adminKey + '\n');
        key.close();
        server = std::make_unique<CloudTestServer>(
            QStringList {u"--admin-email"_s, u"admin@corvanta.test"_s, u"--admin-key-file"_s, key.fileName()});
        QVERIFY(server->start());
        server->newOwner(u"admin@corvanta.test"_s, nullptr);
        const TestSession owner = server->newOwner(u"owner@example.com"_s, &account);
        vessel = newId();
        // The vessel belongs to the owner's account. The invitee later has to see exactly this
        // one, and the refused yard row refers to it.
        QCOMPARE(server->upsert(u"vessels"_s, vesselRow(vessel, owner.userId, account, u"Aurora"_s), owner.accessToken)
                     .status,
            201);
    }

    void inviteNarrowAndRemove()
    {
        Installation owner(*server, u"owner@example.com"_s, u"secret-pass-1"_s);
        QCOMPARE(owner.store().accountID().toLower(), account.toLower());

        // The owner invites an editor; the server mails a set-password link.
        InviteUserView invite(owner.store());
        // The spaces are deliberate: the member and the mail are looked up below under the bare
        // address, so the view has to trim what was typed.
        invite.emailField()->setText(u"  deck@example.com "_s);
        invite.nameField()->setText(u"Deck"_s);
        // The spy is attached before send() so that the signal cannot slip past. The long timeout
        // allows for a server that has to answer and write the mail.
        QSignalSpy sent(&invite, &InviteUserView::sendFinished);
        invite.send();
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, 20000);
        QCOMPARE(sent.first().first().toBool(), true);
        QVERIFY(owner.member(u"deck@example.com"_s));
        const QString link = server->mailedLink(u"deck@example.com"_s, u"invite"_s);
        QVERIFY(link.contains(u"type=recovery"_s));
        const HttpResult opened = server->follow(link);
        // Takes what follows the marker and cuts it at the next ampersand: from
        // access_token=T&type=x the first step leaves T&type=x and the second T. Without the
        // marker the result is empty, which the next check catches.
        const QString token = QString::fromUtf8(opened.header("Location")).section(u"access_token="_s, 1).section(u'&', 0, 0);
        QVERIFY(!token.isEmpty());
        // The invitee has no known password until this request sets one with the token from the
        // link; the sign-in below depends on it.
        QCOMPARE(server->request("PUT", u"/auth/v1/user"_s, R"({"password":"deck-password-1"})", server->authHeaders(token))
                     .status,
            200);

        // The invitee signs in, takes up the invitation and sees the account's vessel.
        Installation deck(*server, u"deck@example.com"_s, u"deck-password-1"_s);
        QCOMPARE(deck.store().accountID().toLower(), account.toLower());
        QVERIFY(deck.store().canAdd(AppTabPermissionKey::yardRefit));
        const QString deckToken = deck.session->accessToken().value_or(QString());
        QCOMPARE(server->get(u"vessels"_s, deckToken).array().size(), 1);

        // A view-only override on the yard: the client stops offering it and the server refuses.
        run(owner.store().team().resolveAccountAndMembership());
        const std::optional<AccountMember> member = owner.member(u"deck@example.com"_s);
        QVERIFY(member && !member->isInvitePending());
        EditAccountMemberView editor(owner.store(), *member, true);
        editor.setOverride(AppTabPermissionKey::yardRefit, ModuleAccess::readOnly);
        QSignalSpy saved(&editor, &EditAccountMemberView::saveFinished);
        editor.save();
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 20000);
        QCOMPARE(saved.first().first().toBool(), true);
        // The invitee's store still holds the old rights until it asks the server again.
        run(deck.store().team().resolveAccountAndMembership());
        QVERIFY(!deck.store().canAdd(AppTabPermissionKey::yardRefit));
        const QJsonObject period {{"id"_L1, newId()}, {"user_id"_L1, deck.session->userID().value_or(QString())},
            {"account_id"_L1, account}, {"vessel_id"_L1, vessel}, {"name"_L1, "Refit"_L1},
            {"yard_name"_L1, "Yard"_L1}, {"location"_L1, "Port"_L1}, {"status"_L1, "Planning"_L1},
            {"currency"_L1, "USD"_L1}, {"notes"_L1, ""_L1}, {"updated_at"_L1, "2025-01-01T00:00:00Z"_L1}};
        // Goes to the server with the invitee's own token and past the client's canAdd check, so a
        // refusal here can only come from the server.
        const int forced = server->upsert(u"yard_periods"_s, period, deckToken).status;
        QVERIFY2(forced >= 400, qPrintable(QString::number(forced)));

        // The editor cannot manage the team, whatever it sends; the owner removes the invitee.
        AccountMember raised = *deck.store().currentMember();
        raised.role = TeamRole::admin;
        // A missing answer counts as true and fails the test; only an explicit false passes.
        QVERIFY(!run(deck.store().team().updateAccountMember(raised)).value.value_or(true));
        ManageUsersView team(owner.store());
        // The owner cannot be put up for removal, so asking has to return false.
        QVERIFY(!team.askToRemove(owner.store().accountOwner()->id));
        team.remove(member->id);
        QTRY_VERIFY_WITH_TIMEOUT(!owner.member(u"deck@example.com"_s), 20000);
        // The member has already gone from the local list. Loading the list from the server again
        // shows that the removal happened there too.
        run(owner.store().team().resolveAccountAndMembership());
        QVERIFY(!owner.member(u"deck@example.com"_s));
    }

    void administratorPanel()
    {
        const TestSession admin = server->signIn(u"admin@corvanta.test"_s);
        // The client needs both the key and a signed-in administrator; the callback hands it the
        // access token, which it holds as its own copy.
        AdminClient client(server->baseUrl(), adminKey, SupabaseClient::makeSession(),
            [token = admin.accessToken] { return std::optional(token); });
        // More users than one page holds.
        for (int i = 0; i < 100; ++i) {
            // The number is padded to three digits, so the first user is crew000, the one
            // suspended below.
            const auto created = run(client.createUser(
                u"crew%1@fleet.example"_s.arg(i, 3, 10, QChar(u'0')), u"crew-password-1"_s, std::nullopt, QString()));
            if (created.error) {
                try {
                    // The error arrives as an exception pointer, and rethrowing it is the way to
                    // reach its message.
                    std::rethrow_exception(created.error);
                } catch (const std::exception &e) {
                    QFAIL(e.what());
                }
            }
        }
        AdminPanelView panel(client, u"admin@corvanta.test"_s, {});
        QVERIFY(!run(panel.loadUsers()).error);
        // The hundred new users plus the administrator and the owner exceed 100, so loadUsers has
        // to go on past the first page.
        QVERIFY(panel.users().size() > 100);
        QVERIFY(!run(panel.loadGlobalStats()).error);
        QVERIFY(panel.stats() && panel.stats()->vessels >= 1);

        // A suspended user's session ends at its next request.
        const TestSession crew = server->signIn(u"crew000@fleet.example"_s, u"crew-password-1"_s);
        // Shows that the token works beforehand, so the 401 after the suspension is due to the
        // suspension alone.
        QCOMPARE(server->get(u"vessels"_s, crew.accessToken).status, 200);
        const auto found = std::find_if(panel.users().cbegin(), panel.users().cend(),
            [](const AdminUser &u) { return u.email == "crew000@fleet.example"_L1; });
        QVERIFY(found != panel.users().cend());
        QVERIFY(!run(panel.toggleSuspension(*found)).error);
        QCOMPARE(server->get(u"vessels"_s, crew.accessToken).status, 401);
        // Searches again because toggling may replace the list, which would leave the earlier
        // iterator dangling.
        const auto after = std::find_if(panel.users().cbegin(), panel.users().cend(),
            [](const AdminUser &u) { return u.email == "crew000@fleet.example"_L1; });
        QCOMPARE(after->statusLabel(), u"Suspended"_s);

        // Anybody else with the key is refused.
        const TestSession owner = server->signIn(u"owner@example.com"_s);
        // The key is the right one and the token is valid, but it belongs to a user who is no
        // administrator. The 403 shows that the key alone is not enough.
        AdminClient intruder(server->baseUrl(), adminKey, SupabaseClient::makeSession(),
            [token = owner.accessToken] { return std::optional(token); });
        const auto refused = run(intruder.listUsers());
        QCOMPARE(errorOf<SBError>(refused.error)->code(), 403);
    }
};

QTEST_MAIN(TestTeamAdminEndToEnd)
#include "tst_team_admin_end_to_end.moc"
