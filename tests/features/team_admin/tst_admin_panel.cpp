/*
 * Runs the admin panel and its user sheets against an AdminClient on a fake transport, with the
 * clock fixed. The helpers describe users as AdminUser values and turn them into the server's
 * JSON, so what the panel shows has passed through the real client and parser. Replies are queued
 * before the action that uses them up, one for each request in order. Failed loads and saves are
 * checked where the user meets them, in a signal, a stored error text or a sheet's label, because
 * the panel's own tasks end without an error.
 */
#include "features/team_admin/AdminClient.h"
#include "features/team_admin/AdminPanelView.h"
#include "features/team_admin/AdminUserList.h"
#include "features/team_admin/AdminUserSheets.h"
#include "features/team_admin/UserStatsSheet.h"

#include "CloudTestSupport.h"
#include "FakeTransport.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "model/Clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The signed-in admin's address. The panel leaves the user with exactly this email out of its list
// and its counts.
const QString adminEmail = u"ops@corvanta.test"_s;
// Expiry dates and the overridden clock both start from this time, so day counts in the expected
// texts are exact.
const QDateTime now(QDate(2026, 6, 10), QTime(12, 0), QTimeZone::utc());

// expiryHours counts from now: 48 is in two days, -72 was three days ago, and no value means no
// expiry.
AdminUser account(const QString &email, bool banned = false, std::optional<qint64> expiryHours = std::nullopt,
    bool confirmed = true, const QString &name = {})
{
    AdminUser u;
    u.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    u.email = email;
    u.displayName = name;
    u.isBanned = banned;
    u.isConfirmed = confirmed;
    if (expiryHours)
        u.expiresAt = now.addSecs(*expiryHours * 3600);
    return u;
}

// Writes the form AdminUser::parse reads. The confirmed and banned keys are added only when they
// apply, because parse takes a present confirmed_at as confirmed whatever its value.
QJsonObject json(const AdminUser &u)
{
    QJsonObject metadata {{u"display_name"_s, u.displayName}};
    if (u.expiresAt)
        metadata.insert(u"expires_at"_s, u.expiresAt->toUTC().toString(Qt::ISODate));
    QJsonObject o {{u"id"_s, u.id}, {u"email"_s, u.email}, {u"user_metadata"_s, metadata}};
    if (u.isConfirmed)
        o.insert(u"confirmed_at"_s, u"2026-01-01T00:00:00Z"_s);
    if (u.isBanned)
        o.insert(u"banned_until"_s, u"2126-01-01T00:00:00Z"_s);
    return o;
}

// The lists here are far below a full page of 100, so one reply answers a whole listing.
QByteArray usersReply(const QList<AdminUser> &users)
{
    QJsonArray array;
    for (const AdminUser &u : users)
        array.append(json(u));
    return QJsonDocument(QJsonObject {{u"users"_s, array}}).toJson();
}

struct PanelFixture {
    // First member, so it is set before the panel is built and lifted only after the panel is
    // gone.
    Clock::Override clock {now, QTimeZone::utc()};
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    AdminClient client {u"https://admin.example.com"_s, "key", transport, [] { return std::optional(u"t"_s); }};
    // This and summaryRows stand above panel because its loader uses them; declared after it, they
    // would not be initialised yet while the panel is being built.
    int summaryLoads = 0;
    QList<AdminAccountSummaryRow> summaryRows;
    // The loader counts its calls and returns summaryRows as they are at that moment, so a test
    // can change the answer between loads. It captures this, so the fixture must not be moved.
    AdminPanelView panel {client, adminEmail, [this]() -> QCoro::Task<QList<AdminAccountSummaryRow>> {
                              ++summaryLoads;
                              co_return summaryRows;
                          }};

    // Uses up one reply and one request, so in a test that calls it once the next request has
    // index 1.
    void load(const QList<AdminUser> &users)
    {
        transport->reply(200, usersReply(users));
        QVERIFY(!run(panel.loadUsers()).error);
    }
};

QStringList emails(const QList<AdminUser> &users)
{
    QStringList list;
    for (const AdminUser &u : users)
        list.append(u.email);
    return list;
}

} // namespace

class TestAdminPanel : public QObject {
    Q_OBJECT
private slots:
    void orderSearchAndCounts()
    {
        PanelFixture f;
        // Names and states pull in opposite directions: by email alone the expired account would
        // come before cook and not after it. Usable accounts come first, then expired, then
        // suspended ones, and within a group the emails sort with capitals before small letters.
        f.load({account(u"zz-suspended@x.com"_s, true, 240), account(u"cook@x.com"_s),
            account(u"aa-expired@x.com"_s, false, -72), account(u"Alice@x.com"_s, false, std::nullopt, true, u"deck"_s),
            account(adminEmail), account(u"OPS@corvanta.test"_s)});
        // Six users were loaded and five remain: the admin's own entry is dropped, while the same
        // address with OPS in capitals stays, so the match is case-sensitive.
        QCOMPARE(emails(f.panel.filteredUsers()),
            (QStringList {u"Alice@x.com"_s, u"OPS@corvanta.test"_s, u"cook@x.com"_s, u"aa-expired@x.com"_s,
                u"zz-suspended@x.com"_s}));
        QCOMPARE(f.panel.table()->model()->rowCount(), 5);
        // Row 3 is the expired account, 72 hours past its date, which makes 3 whole days.
        QCOMPARE(f.panel.table()->model()->index(3, 5).data().toString(), u"Expired 3d ago"_s);
        QCOMPARE(f.panel.table()->model()->index(0, 2).data().toString(), u"deck"_s);
        QCOMPARE(f.panel.table()->model()->index(1, 2).data().toString(), u"—"_s);
        QCOMPARE(f.panel.table()->model()->index(1, 4).data().toString(), u"Never"_s);

        // A search in capitals finds a display name in small letters; counts stay over every user.
        const AdminUserList::Counts before = f.panel.counts();
        f.panel.searchField()->setText(u"DECK"_s);
        QCOMPARE(emails(f.panel.filteredUsers()), QStringList {u"Alice@x.com"_s});
        f.panel.searchField()->setText(u"nobody"_s);
        QCOMPARE(f.panel.table()->model()->rowCount(), 0);
        // The empty state is for a server without other users; a search without hits only leaves
        // the table blank.
        QVERIFY(!f.panel.showsEmptyState());
        QCOMPARE(f.panel.counts(), before);
        // Five users, three of them active. The suspended one is also the one expiring soon, since
        // its 240 hours are 10 days.
        QCOMPARE(before, (AdminUserList::Counts {5, 3, 1, 1}));
        QCOMPARE(f.panel.countLabel(3)->text(), u"1"_s);
    }

    void counts_data()
    {
        QTest::addColumn<AdminUser>("user");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("expiringSoon");
        // The limit is 30 whole days: 30 * 24 + 1 = 721 hours still round down to 30, while 745
        // hours in the next row make 31.
        QTest::newRow("30 days") << account(u"a"_s, false, 30 * 24 + 1) << true << true;
        QTest::newRow("31 days") << account(u"a"_s, false, 31 * 24 + 1) << true << false;
        // Five hours past rounds to 0 days, so the account is no longer active but still counts as
        // expiring soon; at -72 hours it is -3 days and counts as neither.
        QTest::newRow("passed 5 hours ago") << account(u"a"_s, false, -5) << false << true;
        QTest::newRow("passed 3 days ago") << account(u"a"_s, false, -72) << false << false;
        QTest::newRow("unconfirmed") << account(u"a"_s, false, std::nullopt, false) << false << false;
        // The two counts are independent: a suspension takes the user out of the active ones, not
        // out of those expiring soon.
        QTest::newRow("suspended, 10 days") << account(u"a"_s, true, 240) << false << true;
    }

    void counts()
    {
        QFETCH(AdminUser, user);
        QFETCH(bool, active);
        QFETCH(bool, expiringSoon);
        // The rows' expiry dates were computed from now in counts_data, so the clock has to stand
        // at that same time here.
        Clock::Override clock(now, QTimeZone::utc());
        const AdminUserList::Counts c = AdminUserList::counts({user});
        QCOMPARE(c.active, int(active));
        QCOMPARE(c.expiringSoon, int(expiringSoon));
    }

    void emptyAndFailedLoads()
    {
        PanelFixture f;
        f.load({account(adminEmail)});
        // The admin's own account does not count, so a list with nobody else is an empty one.
        QVERIFY(f.panel.showsEmptyState());
        QCOMPARE(f.panel.counts(), AdminUserList::Counts {});

        f.load({account(u"a@x.com"_s)});
        QSignalSpy errors(&f.panel, &AdminPanelView::errorShown);
        f.transport->reply(200, R"({"message":"no"})");
        // The task itself ends without an error even though the load failed; the failure reaches
        // the user through errorShown.
        QVERIFY(!run(f.panel.loadUsers()).error);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(), u"The cloud server’s answer could not be read."_s);
        QCOMPARE(f.panel.users().size(), 1); // the previous list stays
        f.transport->reply(403, "forbidden");
        QVERIFY(!run(f.panel.loadUsers()).error);
        QCOMPARE(errors.last().first().toString(), u"Your role in this account does not allow this."_s);
        // The loading flag has to be cleared on the failing path too, or the panel would go on
        // showing a load that is over.
        QVERIFY(!f.panel.isLoading());
    }

    void suspendReloads()
    {
        PanelFixture f;
        AdminUser user = account(u"a@x.com"_s);
        user.id = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
        f.load({user});
        f.transport->reply(200);
        AdminUser suspended = user;
        suspended.isBanned = true;
        // toggleSuspension needs two replies: one for the update and one for the list it loads
        // again afterwards.
        f.transport->reply(200, usersReply({suspended}));
        QVERIFY(!run(f.panel.toggleSuspension(user)).error);
        // Request 0 was the first listing, so the update is request 1.
        const QJsonObject sent = QJsonDocument::fromJson(f.transport->requests.at(1).body).object();
        QCOMPARE(sent.value(u"body"_s).toObject(), (QJsonObject {{u"ban_duration"_s, u"876600h"_s}}));
        // The status comes from the reloaded list: the user object handed to toggleSuspension was
        // never changed.
        QCOMPARE(f.panel.users().first().statusLabel(), u"Suspended"_s);
    }

    void usageSheet()
    {
        PanelFixture f;
        AdminUser user = account(u"a@x.com"_s, false, std::nullopt, true, u"Kim"_s);
        // Keeps the reply back, so the loading state can be looked at before any figures arrive.
        f.transport->hold();
        f.transport->reply(200, R"({"vessels": 3, "tasks": 0})");
        // A QCoro task starts running when it is called and returns at its first wait, so the
        // sheet already exists on the next line. The task is kept and waited for after the
        // release.
        QCoro::Task<> opening = f.panel.openUserStats(user);
        auto *sheet = f.panel.findChild<UserStatsSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->shownView(), 0); // loading before anything arrived
        QVERIFY(f.panel.userStatsLoading());
        f.transport->release();
        QCoro::waitFor(std::move(opening));
        // The sheet has three views: 0 while loading, 1 after a failure and 2 with the figures.
        QCOMPARE(sheet->shownView(), 2);
        QCOMPARE(sheet->tileValue(u"Vessels"_s), u"3"_s);
        QCOMPARE(UserStatsSheet::subtitle(user), u"Kim · a@x.com"_s);
        user.displayName.clear();
        QCOMPARE(UserStatsSheet::subtitle(user), u"a@x.com"_s);
        UserStatsSheet failed(user);
        // No stats means that the load failed, which is not the same as figures that are all 0.
        failed.setStats(std::nullopt);
        QCOMPARE(failed.shownView(), 1);
    }

    void statsAndBreakdown()
    {
        PanelFixture f;
        QVERIFY(f.panel.showGlobalStats());
        QVERIFY(!f.panel.showAccountBreakdown());
        f.transport->reply(200, R"({"platform": {"total_users": 12500}, "generated_at": "2026-06-10T11:00:00Z"})");
        QVERIFY(!run(f.panel.loadGlobalStats()).error);
        QCOMPARE(f.panel.stats()->totalUsers, 12500);
        f.transport->reply(500, "down");
        QVERIFY(!run(f.panel.loadGlobalStats()).error);
        QCOMPARE(*f.panel.statsError(), u"The cloud server ran into a problem."_s);
        QCOMPARE(f.panel.stats()->totalUsers, 12500); // a failure keeps the earlier figures

        // The breakdown loads when first expanded; an empty answer loads again on the next expansion.
        f.panel.toggleAccountBreakdown();
        // The toggle starts the load without handing back a task to wait for, so the count is
        // polled.
        QTRY_COMPARE(f.summaryLoads, 1);
        // The first of these two calls collapses the breakdown and the second expands it again.
        // The first answer held no rows, so the second expansion asks anew.
        f.panel.toggleAccountBreakdown();
        f.panel.toggleAccountBreakdown();
        QTRY_COMPARE(f.summaryLoads, 2);
        AdminAccountSummaryRow row;
        row.accountId = u"acc"_s;
        row.ownerUserId = u"user-1"_s;
        row.vessels = 2;
        f.summaryRows = {row};
        QVERIFY(!run(f.panel.loadAccountRows()).error);
        // The row has no owner email, so the owner's id stands in the first column.
        QCOMPARE(f.panel.breakdownTable()->model()->index(0, 0).data().toString(), u"user-1"_s);
        QCOMPARE(f.panel.breakdownTable()->model()->index(0, 1).data().toString(), u"—"_s);
        // Collapses and expands once more. The count of 3 is made up of the two expansions above
        // and the direct loadAccountRows call.
        f.panel.toggleAccountBreakdown();
        f.panel.toggleAccountBreakdown();
        QCOMPARE(f.summaryLoads, 3); // rows present: no reload
    }

    void addUserValidation_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("error"); // empty: sent
        QTest::newRow("five characters") << u"abcde"_s << u"abcde"_s << u"Password must be at least 6 characters."_s;
        // Both rules are broken here; the mismatch is reported first.
        QTest::newRow("short and different") << u"abc"_s << u"abd"_s << u"Passwords don't match."_s;
        QTest::newRow("confirmation empty") << u"abcdef"_s << QString() << u"Passwords don't match."_s;
        // Five characters as a user counts them, but eight UTF-16 units, since each emoji takes
        // two. A check on QString's size would let it through.
        QTest::newRow("emoji count once") << u"ab😀😀😀"_s << u"ab😀😀😀"_s << u"Password must be at least 6 characters."_s;
        QTest::newRow("six characters") << u"abcdef"_s << u"abcdef"_s << QString();
    }

    void addUserValidation()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, error);
        PanelFixture f;
        int done = 0;
        AddUserSheet sheet(f.client, [&] { ++done; });
        QVERIFY(!sheet.primaryButton()->isEnabled());
        sheet.emailField()->setText(u"  "_s); // blanks count as filled
        sheet.passwordField()->setText(password);
        sheet.confirmField()->setText(confirm);
        QVERIFY(sheet.primaryButton()->isEnabled());
        // Queued for the rejected rows as well, so an empty request list shows that the sheet
        // itself stopped them.
        f.transport->reply(200, QJsonDocument(json(account(u"n@x.com"_s))).toJson());
        // Has to be connected before createUser runs, or an early signal would be missed.
        QSignalSpy finished(&sheet, &AdminUserSheetBase::finished);
        sheet.createUser();
        if (!error.isEmpty()) {
            QCOMPARE(sheet.errorLabel()->text(), error);
            QVERIFY(f.transport->requests.isEmpty());
            return;
        }
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(done, 1);
        const QJsonObject body
            = QJsonDocument::fromJson(f.transport->requests.first().body).object().value(u"body"_s).toObject();
        // The email goes out as typed: the blanks are neither trimmed nor refused by the sheet.
        QCOMPARE(body.value(u"email"_s).toString(), u"  "_s);
        QVERIFY(!body.value(u"user_metadata"_s).toObject().contains(u"expires_at"_s));
    }

    void addUserDefaultExpiry()
    {
        PanelFixture f;
        AddUserSheet sheet(f.client, {});
        // Switching the expiry on proposes a date 365 days ahead of the clock.
        sheet.expiryToggle()->setChecked(true);
        QCOMPARE(sheet.dayCountLabel()->text(), u"Access expires in 365 days"_s);
        sheet.setExpiryDate(now.addDays(-3));
        // This sheet prints a past date as a negative count, where the edit sheet has a text of
        // its own for expired accounts.
        QCOMPARE(sheet.dayCountLabel()->text(), u"Access expires in -3 days"_s);
    }

    void editUserChange()
    {
        PanelFixture f;
        AdminUser user = account(u"a@x.com"_s, false, 48, true, u"Kim"_s);
        user.id = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
        EditUserSheet sheet(f.client, user, {});
        QVERIFY(sheet.expiryToggle()->isChecked());
        QCOMPARE(sheet.displayNameField()->text(), u"Kim"_s);
        AdminClient::UserChange change = sheet.change();
        QCOMPARE(change.displayName, u"Kim"_s);
        // The outer optional says that the expiry is part of the change, the inner one that there
        // is a date.
        QVERIFY(change.expiresAt && *change.expiresAt);
        QVERIFY(!change.password && !change.suspend);

        // Emptied name and expiry switched off: both are cleared on the server.
        sheet.displayNameField()->clear();
        sheet.expiryToggle()->setChecked(false);
        change = sheet.change();
        // Set to an empty text and not left unset: the user had a name before, so emptying the
        // field is a change that must be sent.
        QCOMPARE(change.displayName, QString());
        QVERIFY(change.expiresAt && !*change.expiresAt);

        sheet.newPasswordField()->setText(u"abc"_s);
        sheet.saveChanges();
        // The new password is checked before anything is sent, so the other edits on the sheet
        // wait as well.
        QCOMPARE(sheet.errorLabel()->text(), u"Password must be at least 6 characters."_s);
        QVERIFY(f.transport->requests.isEmpty());

        sheet.expiryToggle()->setChecked(true);
        sheet.setExpiryDate(now.addDays(-2));
        QCOMPARE(sheet.dayCountLabel()->text(), u"⚠️ Account already expired"_s);
        sheet.setExpiryDate(now.addSecs(-5 * 3600));
        // Five hours past rounds to 0 whole days, so the label does not call the account expired
        // yet; two days past, above, does.
        QCOMPARE(sheet.dayCountLabel()->text(), u"Access expires in 0 days"_s);
    }

    void editUserWithoutExpiryOrName()
    {
        PanelFixture f;
        const AdminUser user = account(u"a@x.com"_s);
        EditUserSheet sheet(f.client, user, {});
        const AdminClient::UserChange change = sheet.change();
        // Nothing was there and nothing was entered, so both fields stay unset. Compare the
        // emptied name in editUserChange, which is set to an empty text.
        QVERIFY(!change.displayName);
        QVERIFY(!change.expiresAt);
    }

    void editUserFailureStaysOpen()
    {
        PanelFixture f;
        AdminUser user = account(u"a@x.com"_s);
        user.id = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
        int done = 0;
        EditUserSheet sheet(f.client, user, [&] { ++done; });
        // isVisible is false for a widget that was never shown, so without this the check that the
        // sheet stays open would prove nothing.
        sheet.show();
        f.transport->reply(422, "email exists");
        QSignalSpy finished(&sheet, &AdminUserSheetBase::finished);
        sheet.saveChanges();
        // The signal marks the end of the attempt, failed or not; only the done callback, checked
        // last, stands for success.
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(sheet.isVisible());
        QCOMPARE(sheet.errorLabel()->text(), u"The cloud server did not accept the data that was sent."_s);
        // The button works again after the failure, so the user can correct the input and save
        // once more.
        QVERIFY(sheet.primaryButton()->isEnabled());
        QCOMPARE(done, 0);
    }
};

QTEST_MAIN(TestAdminPanel)
#include "tst_admin_panel.moc"
